// The hidden workbook carrying copied boxes' data fields between documents:
// names and rows out of one document and into another, and the check that
// refuses a document whose fields differ in count or name.
#include "sheet_document_fixture.h"
#include "document/diagram_clipboard.h"
#include "document/hidden_book_dlg.h"
#include "platform/ui/window.h"

using namespace kvtest;

namespace {

class HiddenBookTest : public SheetDocumentTest {
protected:
    void SetUp() override
    {
        SheetDocumentTest::SetUp();
        owner = new FrameWnd; // a frame deletes itself with its window
        owner->Create(nullptr, "Main", WS_OVERLAPPEDWINDOW, RECT{0, 0, 300, 200}, nullptr, 0);
        ASSERT_TRUE(hidden.CreateHidden(owner));
    }
    void TearDown() override
    {
        hidden.DestroyWindow();
        owner->DestroyWindow();
        SheetDocumentTest::TearDown();
    }
    void SetFields(std::initializer_list<const char *> names)
    {
        view->SelectSheet(1);
        Book().ClearRange(DATA_HEADER_ROW, FIRST_FIELD_COL, DATA_HEADER_ROW, LAST_FIELD_COL, WB_CLEAR_ALL);
        int col = FIRST_FIELD_COL;
        for (const char *name : names)
            Book().SetText(DATA_HEADER_ROW, col++, name);
        view->UpdateDataColumns();
    }

    FrameWnd *owner = nullptr;
    HIDDEN_BOOK_DLG hidden;
};

} // namespace

TEST_F(HiddenBookTest, CarriesFieldRowsAndChecksTheNames)
{
    AddCostField();
    view->SelectSheet(1);
    Book().SetText(DATA_HEADER_ROW, FIRST_FIELD_COL + 1, "Owner");
    view->UpdateDataColumns();
    BOX *ship = Box("Ship it");
    BOX *reorder = Box("Reorder");
    Book().SetEntry(ship->sheetRow, FIRST_FIELD_COL, "$2.50");
    Book().SetText(ship->sheetRow, FIRST_FIELD_COL + 1, "Ann");
    view->SelectSheet(3); // the copy works whatever sheet is current

    hidden.Attach(&doc);
    hidden.ClearSheet();
    ASSERT_EQ(hidden.CopyFieldNames(), 1);
    EXPECT_EQ(hidden.fieldCount, 2);
    hidden.CopyBoxRowOut(0, ship->sheetRow);
    CF1Book &carried = hidden.GetBook()->Book();
    EXPECT_EQ(carried.Text(1, FIRST_FIELD_COL + 1), "Owner");
    EXPECT_EQ(carried.Number(2, 1), 0);
    EXPECT_EQ(carried.FormattedText(2, FIRST_FIELD_COL), "$2.50");
    EXPECT_EQ(hidden.FieldNamesMatch(), 1);

    hidden.CopyBoxRowIn(reorder->sheetRow, 0);
    EXPECT_EQ(Book().CurrentSheet(), 3);
    EXPECT_EQ(Book().TextOnSheet(1, reorder->sheetRow, FIRST_FIELD_COL + 1), "Ann");
    EXPECT_EQ(Book().NumberOnSheet(1, reorder->sheetRow, FIRST_FIELD_COL), 2.5);

    // A document whose fields differ in count or in name refuses the rows.
    SetFields({"Cost"});
    EXPECT_EQ(hidden.FieldNamesMatch(), 0);
    SetFields({"Cost", "owner"});
    EXPECT_EQ(hidden.FieldNamesMatch(), 0);
    SetFields({"Cost", "Owner"});
    EXPECT_EQ(hidden.FieldNamesMatch(), 1);

    SetFields({});
    hidden.ClearSheet();
    EXPECT_EQ(hidden.CopyFieldNames(), 0);
    EXPECT_EQ(carried.LastUsedRow(), 0);
}

// Copied boxes take their data fields into a document whose fields have the
// same names; into one whose fields differ the boxes come without them.
TEST_F(HiddenBookTest, CopiedBoxesCarryTheirFieldsBetweenDocuments)
{
    VANTO_DOC::ClipboardHolder().hiddenBook.CreateHidden(owner);
    AddCostField();
    BOX *ship = Box("Ship it");
    Book().SetEntry(ship->sheetRow, FIRST_FIELD_COL, "$7.25");
    ship->outlineLine->selected = 1;
    ASSERT_TRUE(doc.CopySelection());

    auto paste = [&](std::initializer_list<const char *> fields) {
        VANTO_DOC other;
        other.autoDelete = FALSE;
        EXPECT_TRUE(other.OnNewDocument());
        TypeDiagram(other, "Other\n  Start here\n");
        FrameWnd *otherFrame = nullptr;
        MAIN_SS_VIEW *otherView = OpenSheetView(other, otherFrame);
        otherView->SelectSheet(1);
        int col = FIRST_FIELD_COL;
        for (const char *name : fields)
            otherView->Book()->SetText(DATA_HEADER_ROW, col++, name);
        otherView->UpdateDataColumns();
        EXPECT_TRUE(other.PasteFromClipboard());
        std::string value = "none";
        for (BOX *box : other.model.Boxes())
            if (box->GetText() && std::string(box->GetText()).ends_with("Ship it"))
                value = otherView->Book()->FormattedText(box->sheetRow, FIRST_FIELD_COL);
        otherFrame->DestroyWindow();
        PumpWaitingMessages();
        return value;
    };
    EXPECT_EQ(paste({"Cost"}), "$7.25");
    EXPECT_EQ(paste({"Price"}), "");
    EXPECT_EQ(paste({"Cost", "Owner"}), "");
    VANTO_DOC::ClipboardHolder().hiddenBook.DestroyWindow();
}
