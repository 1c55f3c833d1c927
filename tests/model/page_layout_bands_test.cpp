// The header and footer bands on the devices that print them: printer pages
// of several resolutions and the preview's pages (which the PDF writer
// measures too). Every text of a band shows whole, inside the band, clear
// of the other texts and of the separators, however much the band holds.
#include "model/page_layout.h"
#include "model/diagram_model.h"
#include "model/document_link.h"
#include "page_layout_fixture.h"
#include "settings/preferences.h"
#include "platform/gdi/qt_device.h"
#include "platform/gdi/recording_dc.h"
#include "platform/ui/print_dc.h"
#include <QImage>
#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Call = RecordingDC::Call;
using kvtest::ApplyLetter;

// A document that answers its title.
class TitledDocument : public DocumentLink {
public:
    void SetModified() override {}
    void UpdateExtent() override {}
    void RecordUndoStep(OBJ_LIST *, int) override {}
    int32_t IsCenteringOn() const override { return 0; }
    std::string GetDocumentTitle() const override { return "fulfilment.kvm"; }
    void ItemDeleted(const DIAGRAM_ITEM *) override {}
    void MakeCurrent(int, DIAGRAM_ITEM *) override {}
    void RefreshCommandFlags() override {}
};

// Notes every text with the stretch it covers as it is drawn, measured by
// the context that draws it, with the font it draws it in.
class TextRunDC : public RecordingDC {
public:
    struct Run {
        int left, right;
        std::string text;
    };

    explicit TextRunDC(const DeviceContext &drawOn) : RecordingDC(drawOn) {}

    BOOL TextOut(int x, int y, const char *text, int count) override
    {
        const std::string_view shown(text, size_t(std::max(0, count)));
        runs.push_back({x, x + GetTextExtent(shown).cx, std::string(shown)});
        return RecordingDC::TextOut(x, y, text, count);
    }

    std::vector<Run> runs;
};

// A printer page of the given resolution: the paper's top inch, where the
// header prints.
struct ImagePage {
    explicit ImagePage(int dpi) : image(dpi * 17 / 2, dpi, QImage::Format_RGB32), surface(&image, true)
    {
        image.setDotsPerMeterX(int(dpi / 0.0254 + 0.5));
        image.setDotsPerMeterY(int(dpi / 0.0254 + 0.5));
        image.fill(Qt::white);
    }
    QImage image;
    SurfaceDC surface;
};

// Draws one band of page 1 of a two-page diagram through the device, as a
// print job does: the page mapped onto the paper, then the band.
void DrawBandOn(DIAGRAM_MODEL &model, bool footer, TextRunDC &dc)
{
    model.pageLayout.PreparePrintDC(dc);
    dc.Clear();
    if (footer)
        model.pageLayout.DrawFooter(dc);
    else
        model.pageLayout.DrawHeader(dc);
}

// The height of the font the band's texts are drawn in.
int TextFontHeight(const TextRunDC &dc)
{
    int height = 0;
    for (const Call &call : dc.Calls()) {
        if (call.op == "SelectFont")
            height = call.args[0];
        if (call.op == "TextOut")
            break;
    }
    return height;
}

// The texts lie inside the band, each clear of the next and of every
// separator line.
void ExpectWholeTexts(const TextRunDC &dc)
{
    const std::vector<Call> rects = dc.CallsNamed("Rectangle");
    ASSERT_EQ(rects.size(), 1u);
    const int left = rects[0].args[0], right = rects[0].args[2];
    std::vector<TextRunDC::Run> runs = dc.runs;
    std::sort(runs.begin(), runs.end(), [](const auto &a, const auto &b) { return a.left < b.left; });
    for (size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].text);
        EXPECT_GE(runs[i].left, left);
        EXPECT_LE(runs[i].right, right);
        if (i + 1 < runs.size()) {
            EXPECT_LE(runs[i].right, runs[i + 1].left) << "runs into " << runs[i + 1].text;
        }
        for (const Call &line : dc.CallsNamed("LineTo"))
            EXPECT_FALSE(line.args[0] > runs[i].left && line.args[0] < runs[i].right) << "line at " << line.args[0];
    }
}

class PageLayoutBands : public testing::Test {
protected:
    void SetUp() override
    {
        PREFERENCES &preferences = GetProgramPreferences();
        savedUser = preferences.general.userName;
        savedCompany = preferences.general.companyName;
        preferences.general.userName = "Anna Lindqvist";
        preferences.general.companyName = "Kestrel Logistics";
        model.document = &document;
        ApplyLetter(model.pageLayout);
        model.pageBreaks.pagesAcross = 2;
        model.pageBreaks.pagesDown = 1;
        model.pageBreaks.pageWidth = model.pageLayout.GetPageSize().cx;
        model.pageBreaks.pageHeight = model.pageLayout.GetPageSize().cy;
        model.pageLayout.SetPageCount(2);
        model.pageLayout.SetCurrentPage(1, {0, 0});
        for (PAGE_HEADER *band : {&model.pageLayout.settings.header, &model.pageLayout.settings.footer})
            band->description = "Order fulfilment: picking, packing and dispatch";
    }
    void TearDown() override
    {
        GetProgramPreferences().general.userName = savedUser;
        GetProgramPreferences().general.companyName = savedCompany;
    }

    // Draws the band through each device and checks it.
    void ForEachDevice(bool footer, const std::function<void(const TextRunDC &)> &check)
    {
        for (const int dpi : {96, 200, 300, 600}) {
            SCOPED_TRACE(dpi);
            ImagePage page(dpi);
            TextRunDC dc(page.surface);
            DrawBandOn(model, footer, dc);
            check(dc);
        }
        SCOPED_TRACE("preview");
        PrintDC preview(PrintDC::Output::preview, "", PrintPaper{});
        ASSERT_GT(preview.StartDoc(nullptr), 0);
        ASSERT_GT(preview.StartPage(), 0);
        {
            TextRunDC dc(preview);
            DrawBandOn(model, footer, dc);
            check(dc);
        }
        preview.EndDoc();
    }

    TitledDocument document;
    DIAGRAM_MODEL model;
    std::string savedUser, savedCompany;
};

// Description, user, company, date and time, file name, the page number
// and the label of the page to the right: more than the stored 9-point font
// fits across the page. The file name used to end under the page number.
TEST_F(PageLayoutBands, AFullBandShowsEveryTextWholeOnEveryDevice)
{
    for (const bool footer : {false, true}) {
        SCOPED_TRACE(footer ? "footer" : "header");
        ForEachDevice(footer, [](const TextRunDC &dc) {
            ASSERT_EQ(dc.runs.size(), 7u);
            EXPECT_EQ(dc.runs[4].text, "fulfilment.kvm");
            EXPECT_EQ(dc.runs[5].text, "Page 1 of 2");
            EXPECT_EQ(dc.runs[6].text, "R2");
            ExpectWholeTexts(dc);
            // Smaller, yet still legible.
            EXPECT_GT(TextFontHeight(dc), -12);
            EXPECT_LE(TextFontHeight(dc), -6);
        });
    }
}

// What fits keeps the stored font and its places.
TEST_F(PageLayoutBands, ABandThatFitsKeepsItsFont)
{
    model.pageLayout.settings.header.description.clear();
    ForEachDevice(false, [](const TextRunDC &dc) {
        ASSERT_EQ(dc.runs.size(), 6u);
        ExpectWholeTexts(dc);
        EXPECT_EQ(TextFontHeight(dc), -12);
    });
}

// A description far longer than any page still leaves the page number
// and the labels untouched: the items keep to their room.
TEST_F(PageLayoutBands, AnEndlessDescriptionStaysClearOfThePageNumber)
{
    model.pageLayout.settings.header.description = std::string(4000, 'W');
    ImagePage page(200);
    TextRunDC dc(page.surface);
    DrawBandOn(model, false, dc);
    ASSERT_EQ(dc.runs.size(), 7u);
    const std::vector<Call> clips = dc.CallsNamed("IntersectClipRect");
    ASSERT_EQ(clips.size(), 1u);
    const int limit = clips[0].args[2];
    EXPECT_LE(limit, dc.runs[6].left); // the label R2, leftmost on the right
    EXPECT_GE(dc.runs[5].left, limit);
}

} // namespace
