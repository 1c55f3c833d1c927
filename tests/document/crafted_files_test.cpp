// Small crafted documents that once made the program run away: each is
// refused with the program's own message or read within what the program
// can print, export and lay out.
#include "common/test_util.h"
#include "document/metafile_exporter.h"
#include "document/outline_text_export.h"
#include "document/vanto_doc.h"
#include "model/page_breaks.h"
#include "platform/ui/message_box.h"
#include <filesystem>
#include "common/message_recorder.h"
#include <gtest/gtest.h>

namespace {

class CraftedFiles : public kvtest::MessageRecorderTest {
protected:
    static std::string Input(const char *name) { return std::string(KV_DOCUMENT_INPUTS "/") + name; }

};

} // namespace

// A line of the outline at level 1,946,157,056 would make the text export
// and the copy write gigabytes of indent.
TEST_F(CraftedFiles, AnOutlineLevelBeyondAnyOutlineIsRefused)
{
    const std::string path = Input("deep-outline-level.kvm");
    VANTO_DOC document;
    EXPECT_FALSE(document.OnOpenDocument(path.c_str()));
    EXPECT_EQ(messages, std::vector<std::string>{"The document " + path + " could not be opened.\nUnexpected file format."});
    EXPECT_EQ(document.model.outline.FirstLine(), nullptr);
}

// A stored grid of 20000 x 20000 pages is held within the largest grid, so
// printing and a per-page export walk a bounded number of pages.
TEST_F(CraftedFiles, AStoredPageGridIsHeldWithinTheLargestGrid)
{
    const std::string path = Input("huge-page-grid.kvm");
    VANTO_DOC document;
    ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
    const PAGE_BREAKS &grid = document.model.pageBreaks;
    EXPECT_LE(grid.pagesAcross, PAGE_BREAKS::MAX_GRID_PAGES);
    EXPECT_LE(grid.pagesDown, PAGE_BREAKS::MAX_GRID_PAGES);
    EXPECT_LE(int64_t{grid.pagesAcross} * grid.pagesDown, PAGE_BREAKS::MAX_PAGE_COUNT);
    EXPECT_LE(grid.pageCount, PAGE_BREAKS::MAX_PAGE_COUNT);
    EXPECT_EQ(grid.GridPageCount(), grid.pagesAcross * grid.pagesDown);
    // As the diagram's extent gives it, the grid is one page again.
    document.model.Rebuild(0);
    EXPECT_EQ(grid.GridPageCount(), 1);
}

// A box distance of 2,000,000,000 spread the diagram over 65,535 pages.
TEST_F(CraftedFiles, ABoxDistanceIsReadWithinWhatTheWindowTakes)
{
    const std::string path = Input("huge-box-distance.kvm");
    VANTO_DOC document;
    ASSERT_TRUE(document.OnOpenDocument(path.c_str()));
    EXPECT_EQ(document.model.settings.boxDistanceX, 100); // the window's largest
    EXPECT_EQ(document.model.settings.boxDistanceY, 100);
    document.model.Rebuild(0);
    EXPECT_LE(document.model.pageBreaks.GridPageCount(), 4);
    kvtest::TempFolder folder;
    ASSERT_TRUE(METAFILE_EXPORTER(document.model).SaveWmf(folder.File("plan.wmf"), 1));
    const auto files = std::distance(std::filesystem::directory_iterator(folder.Path()), {});
    EXPECT_EQ(files, document.model.pageBreaks.GridPageCount());
}
