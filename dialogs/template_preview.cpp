/*
 * Reads the picture stored in a template file and draws it centred in a child window. Load drops
 * the old picture, has ReadPreviewBits find the stored bytes through the file's section table,
 * turns them into a metafile handle and asks for a repaint. OnPaint then plays that handle into
 * the rectangle worked out by PictureRect. The handle is the state they share; it is null whenever
 * there is nothing to show.
 */
#include "template_preview.h"
#include "document/doc_file_header.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/paint_dc.h"
#include "platform/win_math.h"
#include <algorithm>
#include <fstream>

namespace {

// Lowest byte first, whatever the machine's own order: 01 02 00 00 gives 513. Each byte is widened
// to unsigned before its shift, so a high top byte cannot overflow a signed int.
int32_t ReadInt32(const uint8_t *bytes)
{
    return static_cast<int32_t>(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                uint32_t(bytes[3]) << 24);
}

} // namespace

KV_BEGIN_MESSAGE_MAP(TEMPLATE_PREVIEW, Window)
    MapWm<WM_PAINT>(&TEMPLATE_PREVIEW::OnPaint),
KV_END_MESSAGE_MAP()

TEMPLATE_PREVIEW::~TEMPLATE_PREVIEW()
{
    Clear();
}

BOOL TEMPLATE_PREVIEW::Create(const RECT &rect, Window *parent, UINT id)
{
    return Window::Create(nullptr, "", WS_CHILD | WS_VISIBLE, rect, parent, id);
}

void TEMPLATE_PREVIEW::Clear()
{
    if (picture)
        DeleteEnhMetaFile(picture);
    picture = nullptr;
}

// The section table is read pre-filled with -1, so a short file reads as
// absent sections; the preview's offset and count are checked against the
// file before anything is read.
std::vector<uint8_t> TEMPLATE_PREVIEW::ReadPreviewBits(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return {};
    file.seekg(0, std::ios::end);
    const std::streamoff length = file.tellg();
    file.seekg(0);
    uint8_t table[DOC_FILE_HEADER::SIZE];
    std::fill(std::begin(table), std::end(table), uint8_t(0xFF));
    file.read(reinterpret_cast<char *>(table), sizeof table);
    // Slot 17 is the four bytes from 68 on; a slot the file is too short to fill stays FF FF FF FF
    // and reads as -1, which the next test rejects.
    const int32_t offset = ReadInt32(table + 4 * PREVIEW_SLOT);
    if (offset <= 0 || offset < DOC_FILE_HEADER::SIZE || std::streamoff(offset) + 4 > length)
        return {};
    file.clear();
    file.seekg(offset);
    uint8_t countBytes[4];
    if (!file.read(reinterpret_cast<char *>(countBytes), 4))
        return {};
    const int32_t count = ReadInt32(countBytes);
    // In a file of 1000 bytes with offset 600, the count may be at most 396.
    if (count <= 0 || std::streamoff(count) > length - offset - 4)
        return {};
    std::vector<uint8_t> bits(static_cast<size_t>(count));
    if (!file.read(reinterpret_cast<char *>(bits.data()), count))
        return {};
    return bits;
}

bool TEMPLATE_PREVIEW::Load(const std::string &path)
{
    Clear();
    const std::vector<uint8_t> bits = ReadPreviewBits(path);
    if (!bits.empty())
        picture = SetEnhMetaFileBits(static_cast<UINT>(bits.size()), bits.data());
    // Without a window there is nothing to repaint, so a template may be loaded before Create.
    if (GetSafeHwnd())
        InvalidateRect(nullptr);
    return picture != nullptr;
}

RECT TEMPLATE_PREVIEW::PictureRect(int cw, int ch) const
{
    RECT rect{0, 0, cw, ch};
    if (!picture)
        return rect;
    const RECT &bounds = picture->Header().rclBounds;
    const int w = bounds.right - bounds.left, h = bounds.bottom - bounds.top;
    if (w <= 0 || h <= 0 || cw <= 0)
        return rect;
    // The ratios are compared exactly (cross-multiplied): compared as whole
    // numbers, a tall picture in a square window would be scaled by the
    // width and run out of the window.
    const double scale = int64_t(ch) * w < int64_t(h) * cw ? double(ch) / h : double(cw) / w;
    rect.right = static_cast<LONG>(w * scale);
    rect.bottom = static_cast<LONG>(h * scale);
    if (rect.right != cw)
        OffsetRect(&rect, (cw - rect.right) / 2, 0);
    if (rect.bottom - rect.top != ch)
        OffsetRect(&rect, 0, (ch - (rect.bottom - rect.top)) / 2);
    InflateRect(&rect, -2, -2);
    return rect;
}

void TEMPLATE_PREVIEW::OnPaint()
{
    PaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.Rectangle(&client);
    if (!picture)
        return;
    const RECT place = PictureRect(client.right, client.bottom);
    dc.Rectangle(&place);
    PlayEnhMetaFile(&dc, picture, &place);
}
