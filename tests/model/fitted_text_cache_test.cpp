#include "model/fitted_text_cache.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include "text_fit_fixture.h"
#include <functional>
#include <string>

using namespace kvtest;

namespace {

class FittedTextCacheTest : public TextFitTest {
protected:
    void FitAll()
    {
        const uint64_t context = BOX_TEXT_FITTER::ContextKey(dc);
        for (BOX *box : model.Boxes())
            if (box->textLines.empty())
                FitBoxText(dc, *box, model.fittedTexts, context);
        model.fittedTexts.Clear();
    }
    // A full undo snapshot of the diagram as it is, the change made, then
    // the snapshot read back over it, as Undo does.
    void UndoAfter(const std::function<void()> &change)
    {
        MemFile memory;
        {
            Archive out(memory, Archive::store);
            model.WriteUndoFull(out);
            out.Close();
        }
        change();
        FitAll();
        memory.SeekToBegin();
        Archive in(memory, Archive::load);
        model.ReadUndoFull(in);
    }
    BOX *Only() { return model.Boxes().front(); }
};

// The kept lines are told apart from a fresh fit by a mark put on them.
TEST_F(FittedTextCacheTest, UndoGivesBackTheLinesOfAnUnchangedBox)
{
    AddBox("Ship the order", SHAPE_RECT);
    FitAll();
    ASSERT_FALSE(Only()->textLines.empty());
    Only()->textLines.front().text = "KEPT";
    UndoAfter([] {});
    EXPECT_TRUE(Only()->textLines.empty());
    FitAll();
    EXPECT_EQ(Only()->textLines.front().text, "KEPT");
    EXPECT_TRUE(Only()->attributes.TextFits());
}

// A box that comes back different from the one whose lines were kept is
// fitted again: here the undo itself takes the change back, so the kept
// lines are those of the changed box.
TEST_F(FittedTextCacheTest, ABoxThatComesBackDifferentIsFittedAgain)
{
    const struct {
        const char *what;
        std::function<void(BOX &)> change;
    } cases[] = {
        {"text", [](BOX &box) { box.SetText("Hold the order"); }},
        {"width", [](BOX &box) { box.width = 70; }},
        {"place", [](BOX &box) { box.x += 1; }},
        {"shape", [](BOX &box) { box.attributes.shape = SHAPE_DIAMOND; }},
        {"font", [](BOX &box) { box.attributes.fontIndex = 1; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model.DeleteAll();
        AddBox("Ship the order", SHAPE_RECT);
        FitAll();
        const std::vector<BOX_TEXT_LINE> fresh = Only()->textLines;
        UndoAfter([&] {
            c.change(*Only());
            Only()->Recalc();
            FitAll();
            Only()->textLines.front().text = "KEPT";
        });
        FitAll();
        ASSERT_EQ(Only()->textLines.size(), fresh.size());
        EXPECT_EQ(Only()->textLines.front().text, fresh.front().text);
    }
}

// Lines fitted elsewhere (a fit command, printing) carry no key and are
// never given to another box.
TEST_F(FittedTextCacheTest, LinesWithoutAKeyAreNotKept)
{
    AddBox("Ship the order", SHAPE_RECT);
    Fit(Only());
    Only()->textLines.front().text = "KEPT";
    UndoAfter([] {});
    FitAll();
    EXPECT_NE(Only()->textLines.front().text, "KEPT");
}

} // namespace
