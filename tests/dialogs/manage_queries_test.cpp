// Manage Data Queries on a copy of a document's list: the current sheet's
// queries by name, the details of one, Delete and Rename together reaching
// the right queries, and empty names refused.
#include "dialog_fixture.h"
#include "dialogs/manage_queries_dlg.h"
#include "model/query_list.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog.h"
#include <functional>

namespace {

// Each test runs the modal dialog over a list of four records, with a script in the place of the
// user. Run registers the script before DoModal, which calls it on the live dialog, so controls
// are checked inside the lambda and the list only after Run returns. A script ends with OnOK or
// OnCancel to close the dialog. The list belongs to the fixture and outlives the dialog, so what
// OK stored can be read from it.
constexpr int WORK = 5;

class ManageQueriesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        // The record of sheet 1 sits between those of sheet 5, so dialog rows and list indexes
        // differ: rows 0, 1, 2 are the records at 0, 2, 3.
        for (const auto &[name, sheet] : std::vector<std::pair<std::string, int>>{
                 {"a", WORK}, {"b", 1}, {"c", WORK}, {"d", WORK}}) {
            auto record = std::make_unique<QUERY_RECORD>();
            record->queryName = name;
            record->sheet = sheet;
            record->connectString = "DSN=Shop;UID=ann;pwd=s3cret;";
            record->sqlText = "SELECT " + name + " FROM t";
            record->range = "Work!$A$1:$A$3";
            copy.Add(std::move(record));
        }
    }
    void TearDown() override
    {
        // An empty script replaces this test's steps, so they cannot run in a later test's dialog.
        SetModalDialogScript({});
        DialogTest::TearDown();
    }
    // Runs the dialog with the steps; its result.
    INT_PTR Run(std::function<void(MANAGE_QUERIES_DLG &)> steps)
    {
        // The script stays registered after Run has returned, so it holds its own copy of the
        // steps. The cast passes over a modal dialog of another class.
        SetModalDialogScript([steps](Dialog &dialog) {
            if (auto *manage = dynamic_cast<MANAGE_QUERIES_DLG *>(&dialog))
                steps(*manage);
        });
        MANAGE_QUERIES_DLG dialog(&frame, nullptr, copy, WORK);
        return dialog.DoModal();
    }
    static void SelectOnly(ListCtrl &list, int item)
    {
        // Every row is written, so an earlier selection goes too; the mask limits the change to
        // the selected bit.
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, i == item ? LVIS_SELECTED : 0, LVIS_SELECTED);
    }
    static std::string Text(Window &dialog, int id)
    {
        std::string text;
        dialog.GetDlgItemText(id, text);
        return text;
    }

    QUERY_LIST copy;
};

} // namespace

TEST_F(ManageQueriesTest, OneSelectedQueryShowsWhatItRunsWithoutItsPassword)
{
    Run([](MANAGE_QUERIES_DLG &dialog) {
        ListCtrl &list = dialog.List();
        ASSERT_EQ(list.GetItemCount(), 3);
        EXPECT_EQ(list.GetItemText(0, 0), "a");
        EXPECT_EQ(list.GetItemText(2, 0), "d");
        // The script has selected nothing yet: the dialog itself opens with the first row
        // selected.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
        EXPECT_EQ(Text(dialog, MANAGE_QUERIES_DLG::IDC_PARAMETERS),
                  "DSN=Shop;UID=ann;pwd=******;\r\nSELECT a FROM t");
        EXPECT_EQ(Text(dialog, MANAGE_QUERIES_DLG::IDC_RANGE), "Work!$A$1:$A$3");
        EXPECT_FALSE(dialog.GetDlgItem(MANAGE_QUERIES_DLG::IDC_MESSAGE)->IsWindowVisible());
        EXPECT_TRUE(dialog.GetDlgItem(MANAGE_QUERIES_DLG::IDC_RENAME)->IsWindowEnabled());

        // This adds row 1 and leaves row 0 selected, so two rows are selected now. Rename needs
        // exactly one, while Delete also takes several.
        list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED);
        EXPECT_EQ(Text(dialog, MANAGE_QUERIES_DLG::IDC_MESSAGE), "Multiple queries selected.");
        EXPECT_FALSE(dialog.GetDlgItem(MANAGE_QUERIES_DLG::IDC_PARAMETERS)->IsWindowVisible());
        EXPECT_FALSE(dialog.GetDlgItem(MANAGE_QUERIES_DLG::IDC_RENAME)->IsWindowEnabled());
        EXPECT_TRUE(dialog.GetDlgItem(MANAGE_QUERIES_DLG::IDC_DELETE)->IsWindowEnabled());
        dialog.OnCancel();
    });
    EXPECT_EQ(copy.GetCount(), 4);
}

// The renamed item's query takes the name although a query before it was
// deleted in the same dialog; the other sheet's query stays.
TEST_F(ManageQueriesTest, DeleteAndRenameReachTheirOwnQueries)
{
    // The rows start as a, c, d. Row 1 (c) becomes Stock, then row 0 (a) is deleted, which moves
    // Stock up to row 0. A rename applied by row number alone would miss its record.
    const INT_PTR result = Run([](MANAGE_QUERIES_DLG &dialog) {
        ListCtrl &list = dialog.List();
        SelectOnly(list, 1);
        list.SetItemText(1, 0, "Stock"); // an accepted in-place edit
        SelectOnly(list, 0);
        dialog.OnDelete();
        ASSERT_EQ(list.GetItemCount(), 2);
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
        dialog.OnOK();
    });
    EXPECT_EQ(result, IDOK);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.Get(0)->queryName, "b");
    EXPECT_EQ(copy.Get(1)->queryName, "Stock");
    // The SQL text still names c, which proves that the record was renamed and not another one
    // given its name.
    EXPECT_EQ(copy.Get(1)->sqlText, "SELECT c FROM t");
    EXPECT_EQ(copy.Get(2)->queryName, "d");
}

TEST_F(ManageQueriesTest, AnEmptyNameIsRefused)
{
    Run([](MANAGE_QUERIES_DLG &dialog) {
        // The result of LVN_ENDLABELEDIT decides the edit: TRUE lets the list take the text, FALSE
        // keeps the old label.
        for (const auto &[text, accepted] : std::vector<std::pair<const char *, LRESULT>>{{"", FALSE}, {"New", TRUE}}) {
            NMLVDISPINFO info{};
            info.hdr.hwndFrom = dialog.List().GetSafeHwnd();
            info.hdr.idFrom = MANAGE_QUERIES_DLG::IDC_LIST;
            info.hdr.code = LVN_ENDLABELEDIT;
            info.item.iItem = 0;
            info.item.pszText = const_cast<char *>(text);
            EXPECT_EQ(dialog.SendMessage(WM_NOTIFY, MANAGE_QUERIES_DLG::IDC_LIST, reinterpret_cast<LPARAM>(&info)),
                      accepted)
                << text;
        }
        dialog.OnCancel();
    });
}
