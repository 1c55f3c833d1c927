/*
 * Fills a read-only edit view with the text of a report file, read in blocks up to a size limit,
 * and offers it for printing. SetFilePath has to come before LoadFile.
 */
#include "reports_view.h"
#include "platform/exceptions.h"
#include "platform/file.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/message_box.h"
#include <algorithm>
#include <vector>

namespace {

// Larger logs are shown up to here: an export of a few thousand files
// stays far below it.
constexpr uint64_t MAX_REPORT_BYTES = 16u << 20;
constexpr size_t BUFFER_BYTES = 4096;

} // namespace

KV_IMPLEMENT_DYNCREATE(REPORTS_VIEW, EDIT_VIEW)

BOOL REPORTS_VIEW::CreateIn(Window *parent, const RECT &rect, UINT id)
{
    if (!EDIT_VIEW::CreateIn(parent, rect, id))
        return FALSE;
    // Sent after the base call, which creates the text control.
    SendDlgItemMessage(IDC_TEXT, EM_SETREADONLY, TRUE, 0);
    return TRUE;
}

BOOL REPORTS_VIEW::LoadFile()
{
    std::string text;
    try {
        File file(filePath, File::modeRead);
        const uint64_t length = std::min(file.GetLength(), MAX_REPORT_BYTES);
        text.reserve(static_cast<size_t>(length));
        std::vector<char> buffer(BUFFER_BYTES);
        // Read may return less than asked, so the loop counts what arrived: 10000 bytes come as
        // 4096, 4096 and 1808. A read of 0 ends it early if the file has become shorter.
        while (text.size() < length) {
            const size_t got = file.Read(buffer.data(), std::min<size_t>(buffer.size(), length - text.size()));
            if (got == 0)
                break;
            text.append(buffer.data(), got);
        }
    } catch (const FileException &error) {
        // Text from an earlier load is removed, so it cannot pass for this file's.
        SetText("");
        AppMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    SetText(text);
    return TRUE;
}

BOOL REPORTS_VIEW::OnPreparePrinting(PrintInfo *info)
{
    return DoPreparePrinting(info);
}
