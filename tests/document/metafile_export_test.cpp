// The diagram's metafiles: the exports of Save As read back through our own
// readers and player, Copy Diagram as Metafile, and the picture files
// Insert Picture reads.
#include "common/test_util.h"
#include "document/diagram_clipboard.h"
#include "document/sample_diagram.h"
#include "document/vanto_doc.h"
#include "model/box.h"
#include "model/free_object.h"
#include "model/program_shapes.h"
#include "platform/win_math.h"
#include "platform/gdi/bitmap.h"
#include "platform/gdi/device_context.h"
#include "platform/metafile/enh_metafile_dc.h"
#include "platform/metafile/placeable_header.h"
#include "platform/metafile/win_metafile_dc.h"
#include "platform/ui/clipboard.h"
#include "platform/ui/message_box.h"
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

namespace {

using kvtest::TempFolder;
using kvtest::TypeDiagram;

bool Exists(const std::string &path)
{
    return std::filesystem::exists(path);
}

// The dark pixels of a picture played into a white bitmap of the size.
int DarkPixels(HENHMETAFILE picture, int width, int height)
{
    DeviceContext dc;
    dc.CreateCompatibleDC(nullptr);
    Bitmap bitmap;
    bitmap.CreateCompatibleBitmap(&dc, width, height);
    Bitmap *old = dc.SelectObject(&bitmap);
    dc.BitBlt(0, 0, width, height, nullptr, 0, 0, WHITENESS);
    const RECT rect{0, 0, width, height};
    EXPECT_TRUE(PlayEnhMetaFile(&dc, picture, &rect));
    int dark = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const COLORREF c = dc.GetPixel(x, y);
            dark += GetRValue(c) < 128 && GetGValue(c) < 128 && GetBValue(c) < 128;
        }
    dc.SelectObject(old);
    return dark;
}

class MetafileExport : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(document.OnNewDocument());
        TypeDiagram(document);
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            messages.push_back(request.text);
            return IDOK;
        });
    }
    void TearDown() override { SetMessageBoxScript({}); }

    VANTO_DOC document;
    TempFolder folder;
    std::vector<std::string> messages;
};

// Both kinds of whole-diagram file read back through our readers and draw
// the diagram; the placeable header carries the area from 0, 0 at 96 units
// per inch with a sound checksum. Neither export touches the modified state;
// the page-break option, off during a whole-diagram export, is given back.
TEST_F(MetafileExport, WholeDiagramFilesReadBackAndKeepTheDocumentAsItWas)
{
    const RECT area = document.metafileExporter.DiagramArea();
    const int width = area.right - area.left, height = area.bottom - area.top;
    for (const bool modified : {true, false}) {
        document.model.settings.avoidPageBreaks = modified ? 1 : 0;
        document.SetModifiedFlag(modified);
        const std::string emf = folder.File("Flow.emf"), wmf = folder.File("Flow.WMF");
        ASSERT_TRUE(document.SaveByExtension(emf.c_str(), 0));
        ASSERT_TRUE(document.SaveByExtension(wmf.c_str(), 0));
        EXPECT_EQ(document.IsModified(), modified ? TRUE : FALSE);
        EXPECT_EQ(document.model.settings.avoidPageBreaks, modified ? 1 : 0);

        HENHMETAFILE enhanced = GetEnhMetaFile(emf.c_str());
        ASSERT_NE(enhanced, nullptr);
        EXPECT_GT(DarkPixels(enhanced, width, height), 100);
        DeleteEnhMetaFile(enhanced);

        const std::vector<uint8_t> bytes = kvtest::ReadBytes(wmf);
        PlaceableHeader header;
        ASSERT_TRUE(ReadPlaceableHeader(bytes.data(), bytes.size(), &header));
        EXPECT_EQ(header.left, 0);
        EXPECT_EQ(header.top, 0);
        EXPECT_EQ(header.right, width);
        EXPECT_EQ(header.bottom, height);
        EXPECT_EQ(header.inch, 96);
        EXPECT_EQ(header.checksum, PlaceableChecksum(header));
        HENHMETAFILE converted = document.metafileExporter.LoadPicture(wmf);
        ASSERT_NE(converted, nullptr);
        EXPECT_EQ(document.metafileExporter.pictureKind, METAFILE_EXPORTER::PICTURE_WMF);
        EXPECT_GT(DarkPixels(converted, width, height), 100);
        DeleteEnhMetaFile(converted);
    }
    EXPECT_TRUE(messages.empty());
}

// The exported files open in other programs' readers where those are
// installed: the SVG each converter writes holds the boxes' texts (written
// a character at a time, since the texts carry their advances).
TEST_F(MetafileExport, ExportsOpenInOutsideConverters)
{
    const struct {
        const char *program;
        const char *file;
        QStringList (*arguments)(const QString &in, const QString &out);
    } converters[] = {
        {"emf2svg-conv", "Flow.emf", [](const QString &in, const QString &out) { return QStringList{"-i", in, "-o", out}; }},
        {"wmf2svg", "Flow.wmf", [](const QString &in, const QString &out) { return QStringList{"-o", out, in}; }},
    };
    // The boxes' texts go where their shapes say.
    LoadProgramShapes(std::string(std::getenv("KV_PROGRAM_DIR")) + "/shapes");
    for (BOX *box : document.model.Boxes())
        box->textLines.clear();
    int ran = 0;
    for (const auto &c : converters) {
        SCOPED_TRACE(c.program);
        const QString program = QStandardPaths::findExecutable(c.program);
        if (program.isEmpty())
            continue;
        ++ran;
        const std::string path = folder.File(c.file), svgPath = path + ".svg";
        ASSERT_TRUE(document.SaveByExtension(path.c_str(), 0));
        QProcess converter;
        converter.start(program, c.arguments(QString::fromStdString(path), QString::fromStdString(svgPath)));
        ASSERT_TRUE(converter.waitForFinished(30000));
        EXPECT_EQ(converter.exitCode(), 0);
        QFile svg(QString::fromStdString(svgPath));
        ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(svg.readAll());
        EXPECT_TRUE(text.contains("<svg"));
        QString characters = text;
        characters.remove("<![CDATA[").remove("]]>").remove(QRegularExpression("<[^>]*>")).remove(QRegularExpression("\\s"));
        EXPECT_TRUE(characters.contains("Taketheorder"));
        EXPECT_TRUE(characters.contains("Sendtheinvoice"));
    }
    FreeProgramShapes();
    if (ran == 0)
        GTEST_SKIP() << "neither emf2svg-conv nor wmf2svg is installed";
}

// A grid of 2 by 2 pages gives four files named after the path, numbered
// across, then down; each placeable page carries its own rectangle.
TEST_F(MetafileExport, OneFilePerPageAcrossThenDown)
{
    PAGE_BREAKS &pages = document.model.pageBreaks;
    pages.pagesAcross = 2;
    pages.pagesDown = 2;
    const int w = pages.pageWidth, h = pages.pageHeight;
    ASSERT_TRUE(document.SaveByExtension(folder.File("Flow.WMF").c_str(), 1));
    ASSERT_TRUE(document.SaveByExtension(folder.File("Flow.emf").c_str(), 1));
    EXPECT_FALSE(Exists(folder.File("Flow.WMF")));
    const RECT expected[] = {{0, 0, w, h}, {w, 0, 2 * w, h}, {0, h, w, 2 * h}, {w, h, 2 * w, 2 * h}};
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        const std::vector<uint8_t> bytes = kvtest::ReadBytes(folder.File("Flow_page" + std::to_string(n) + ".WMF"));
        PlaceableHeader header;
        ASSERT_TRUE(ReadPlaceableHeader(bytes.data(), bytes.size(), &header));
        const RECT &r = expected[n - 1];
        EXPECT_EQ((RECT{header.left, header.top, header.right, header.bottom}), r);
        HENHMETAFILE page = GetEnhMetaFile(folder.File("Flow_page" + std::to_string(n) + ".emf").c_str());
        EXPECT_NE(page, nullptr);
        DeleteEnhMetaFile(page);
    }
    EXPECT_FALSE(Exists(folder.File("Flow_page5.WMF")));
    EXPECT_EQ(METAFILE_EXPORTER::PagePath("/out/a.b/Flow", 3), "/out/a.b/Flow_page3");
}

// The clipboard gets the whole diagram's picture, and the holder of Cut,
// Copy and Paste is emptied, so that Paste no longer takes its piece.
TEST_F(MetafileExport, CopyDiagramAsMetafileEmptiesTheHolder)
{
    document.model.DeselectAll();
    document.currentObject.Set(0, document.model.Boxes()[0]);
    document.model.Boxes()[0]->Select(1);
    ASSERT_TRUE(document.CopySelection());
    ASSERT_FALSE(VANTO_DOC::ClipboardHolder().IsEmpty());
    document.OnCopyAsMetafile();
    EXPECT_TRUE(VANTO_DOC::ClipboardHolder().IsEmpty());
    const std::vector<uint8_t> bits = GetClipboardBytes(CF_ENHMETAFILE);
    HENHMETAFILE picture = SetEnhMetaFileBits(UINT(bits.size()), bits.data());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(GetClipboardBytes(VANTO_DOC::ClipboardFormat()).empty());
    DeleteEnhMetaFile(picture);
}

// The picture of a selection covers the selected boxes with half the least
// box distance around them; with nothing selected there is none.
TEST_F(MetafileExport, SelectionPictureCoversTheSelectedBoxes)
{
    METAFILE_EXPORTER &exporter = document.metafileExporter;
    document.model.DeselectAll();
    EXPECT_EQ(exporter.MakeSelectionEmf(true), nullptr);
    BOX *first = document.model.Boxes()[0], *last = document.model.Boxes().back();
    first->Select(1);
    last->Select(1);
    HENHMETAFILE picture = exporter.MakeSelectionEmf(true);
    ASSERT_NE(picture, nullptr);
    RECT expected{};
    const RECT a = first->GetRect(), b = last->GetRect();
    UnionRect(&expected, &a, &b);
    InflateRect(&expected, document.model.settings.boxDistanceX / 2, document.model.settings.boxDistanceY / 2);
    EXPECT_EQ(exporter.renderMode, METAFILE_EXPORTER::RENDER_RECT);
    EXPECT_EQ(exporter.area, expected);
    const RECT bounds = picture->Header().rclBounds;
    // Drawn from the area's corner, within its size.
    EXPECT_GE(bounds.left, 0);
    EXPECT_GE(bounds.top, 0);
    EXPECT_LE(bounds.right, expected.right - expected.left);
    EXPECT_LE(bounds.bottom, expected.bottom - expected.top);
    EXPECT_GT(DarkPixels(picture, 200, 400), 50);
    DeleteEnhMetaFile(picture);
}

// Picture files: what each kind reads as, the size it is inserted at, and
// the message of each file that cannot be read.
TEST_F(MetafileExport, PictureFilesAndTheirFailures)
{
    // An enhanced metafile of a 200 x 100 rectangle.
    EnhMetaFileDC emf;
    emf.Rectangle(0, 0, 200, 100);
    HENHMETAFILE drawn = emf.Close();
    kvtest::WriteBytes(folder.File("box.emf"), drawn->Bits());
    const RECT bounds = drawn->Header().rclBounds;
    DeleteEnhMetaFile(drawn);
    // A placeable metafile 1440 units wide at 1440 units per inch.
    MetaFileDC wmf;
    wmf.Rectangle(0, 0, 1440, 720);
    HMETAFILE standard = wmf.Close();
    ASSERT_NE(standard, nullptr);
    const RECT placeableBounds{0, 0, 1440, 720};
    METAFILE_EXPORTER::htmlExportRunning = true;
    EXPECT_EQ(document.metafileExporter.WritePlaceableWmf(standard, folder.File("inch.wmf"), placeableBounds), 0);
    METAFILE_EXPORTER::htmlExportRunning = false;
    // The same with 0 units per inch.
    std::vector<uint8_t> zeroInch = kvtest::ReadBytes(folder.File("inch.wmf"));
    zeroInch[14] = zeroInch[15] = 0;
    kvtest::WriteBytes(folder.File("zero.wmf"), zeroInch);
    // The same cut short of the length its header names.
    std::vector<uint8_t> cut = kvtest::ReadBytes(folder.File("inch.wmf"));
    cut.resize(cut.size() - 8);
    kvtest::WriteBytes(folder.File("cut.wmf"), cut);
    DeleteMetaFile(standard);
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::black);
    ASSERT_TRUE(image.save(QString::fromStdString(folder.File("dots.png"))));
    kvtest::WriteBytes(folder.File("notes.wmf"), {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'});

    const struct {
        const char *name;
        int kind;
        SIZE size;
        const char *message; // with the path for %s
    } cases[] = {
        {"box.emf", METAFILE_EXPORTER::PICTURE_EMF, {bounds.right - bounds.left, bounds.bottom - bounds.top}, nullptr},
        {"inch.wmf", METAFILE_EXPORTER::PICTURE_WMF, {1440, 720}, nullptr},
        {"dots.png", METAFILE_EXPORTER::PICTURE_EMF, {29, 19}, nullptr},
        {"notes.wmf", METAFILE_EXPORTER::PICTURE_NONE, {}, "File %s is not in metafile format."},
        {"zero.wmf", METAFILE_EXPORTER::PICTURE_NONE, {}, "Failed to create metaFile from bits."},
        {"cut.wmf", METAFILE_EXPORTER::PICTURE_NONE, {}, "Failed to create metaFile from bits."},
        {"missing.emf", METAFILE_EXPORTER::PICTURE_NONE, {}, "Error opening file %s"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        const std::string path = folder.File(c.name);
        const int objects = document.model.freeObjects.GetCount();
        FREE_OBJECT *object = document.InsertPicture(path, POINT{300, 200});
        EXPECT_EQ(document.metafileExporter.pictureKind, c.kind);
        if (c.message) {
            EXPECT_EQ(object, nullptr);
            EXPECT_EQ(document.model.freeObjects.GetCount(), objects);
            std::string text = c.message;
            if (const size_t at = text.find("%s"); at != std::string::npos)
                text.replace(at, 2, path);
            EXPECT_EQ(messages, std::vector<std::string>{text});
            continue;
        }
        ASSERT_NE(object, nullptr);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(object->GetRect(), (RECT{300, 200, 300 + c.size.cx, 200 + c.size.cy}));
        EXPECT_NE(object->GetPicture(), nullptr);
        EXPECT_EQ(document.currentObject.Get(), object);
        EXPECT_EQ(document.model.freeObjects.GetCount(), objects + 1);
    }
    // The inserted pictures go with one undo step each.
    document.OnEditUndo();
    EXPECT_EQ(document.model.freeObjects.GetCount(), 2);
}

} // namespace
