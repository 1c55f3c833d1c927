// The wizard driven step by step through the windowing layer's messages,
// against a SQLite data source.
#include "querywizard/connect_login_dialog.h"
#include "querywizard/database_open.h"
#include "querywizard/odbc_session.h"
#include "querywizard/query_file.h"
#include "querywizard/sql_exception.h"
#include "querywizard/sql_field.h"
#include "querywizard/sql_table.h"
#include "querywizard/string_table.h"
#include "odbc_fixture.h"
#include "qw_test_util.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

// A source that takes only ann's login (refusing any other as a driver
// does, with state 28000), and a user who answers the login question with
// the given logins in turn, then cancels. Records what each side saw.
class LoginScript {
public:
    explicit LoginScript(std::vector<std::pair<std::string, std::string>> logins) : logins(std::move(logins))
    {
        SetConnectCheck([this](const std::string &connect) {
            connects.push_back(connect);
            if (connect.find("UID=ann;PWD=s3cret;") == std::string::npos)
                throw CSQLException("[shop] Login failed for user", "28000", 18456);
        });
        SetConnectLoginAsker([this](const std::string &message, std::string &user, std::string &password) {
            asked.push_back(message + " / " + user);
            if (answered >= this->logins.size())
                return false;
            user = this->logins[answered].first;
            password = this->logins[answered++].second;
            return true;
        });
    }
    ~LoginScript()
    {
        SetConnectCheck({});
        SetConnectLoginAsker({});
    }
    std::vector<std::string> connects, asked;

private:
    std::vector<std::pair<std::string, std::string>> logins;
    size_t answered = 0;
};

class Wizard : public testing::Test {
protected:
    void SetUp() override
    {
        if (!qwtest::OdbcFixture::DriverInstalled())
            GTEST_SKIP() << "the SQLite ODBC driver is not installed";
        odbc = std::make_unique<qwtest::OdbcFixture>();
        odbc->AddDataSource("QwShop", "shop.db");
        std::string failed;
        ASSERT_TRUE(odbc->Execute("QwShop",
                                  {"CREATE TABLE Customers (CustId INTEGER, Name TEXT, Town TEXT)",
                                   "CREATE TABLE Orders (OrderId INTEGER, Amount NUMERIC(10,2))",
                                   "INSERT INTO Customers VALUES (1, 'Byrne', 'Cork')"},
                                  failed))
            << failed;
        query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 0);
        ASSERT_TRUE(query->Create());
    }

    void Press(UINT button) { query->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0); }
    bool Shown(UINT id) const { return query->GetDlgItem(static_cast<int>(id))->IsWindowVisible(); }
    bool Enabled(UINT id) const { return query->GetDlgItem(static_cast<int>(id))->IsWindowEnabled(); }

    // Step 1 with the shop (or another source) chosen, then Next.
    void OpenShop(const char *source = "QwShop")
    {
        ListCtrl &sources = query->GetDataSourceStep().GetList();
        LVFINDINFO find;
        find.flags = LVFI_STRING;
        find.psz = source;
        const int item = sources.FindItem(&find);
        ASSERT_GE(item, 0);
        sources.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        Press(ID_WIZNEXT);
        ASSERT_EQ(query->GetActiveIndex(), 1);
    }

    HTREEITEM TreeItem(const char *text)
    {
        CDatabaseTreeCtrl &tree = query->GetTableSelectStep().GetTree();
        for (HTREEITEM item = tree.GetRootItem(); item; item = tree.GetNextSiblingItem(item))
            if (tree.GetItemText(item) == text)
                return item;
        return nullptr;
    }

    std::vector<std::string> ListTexts()
    {
        CSelectedListCtrl &list = query->GetTableSelectStep().GetList();
        std::vector<std::string> texts;
        for (int i = 0; i < list.GetItemCount(); ++i)
            texts.push_back(list.GetItemText(i, 0));
        return texts;
    }

    std::vector<std::string> SelectedNames()
    {
        std::vector<std::string> names;
        for (const CSQLField *field : query->GetSelectedFields())
            names.push_back(field->GetTable()->GetName() + ": " + field->GetName());
        return names;
    }

    // A point of the window in the client coordinates of another.
    static POINT Centre(Window &over, Window &client)
    {
        RECT rect;
        over.GetWindowRect(&rect);
        POINT point{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
        client.ScreenToClient(&point);
        return point;
    }

    // Drags the tree item and lets it go over the window.
    void DragTreeItem(HTREEITEM item, Window &target)
    {
        CDatabaseTreeCtrl &tree = query->GetTableSelectStep().GetTree();
        RECT text;
        ASSERT_TRUE(tree.GetItemRect(item, &text, TRUE));
        NMTREEVIEW notice;
        notice.hdr.hwndFrom = tree.GetSafeHwnd();
        notice.hdr.idFrom = IDC_TABLE_TREE;
        notice.hdr.code = TVN_BEGINDRAG;
        notice.itemNew.hItem = item;
        notice.ptDrag = POINT{text.left + 1, text.top + 1};
        query->GetTableSelectStep().SendMessage(WM_NOTIFY, IDC_TABLE_TREE, reinterpret_cast<LPARAM>(&notice));
        ASSERT_TRUE(tree.IsDragging());
        // The drop point is the cursor less the grip inside the item.
        POINT over = Centre(target, tree);
        over = POINT{over.x + 1, over.y + 1};
        tree.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(over.x, over.y));
        tree.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(over.x, over.y));
        EXPECT_FALSE(tree.IsDragging());
    }

    // Selects the list's items, drags them and lets go at the client point.
    void DragListItems(std::vector<int> items, POINT releaseAt)
    {
        CSelectedListCtrl &list = query->GetTableSelectStep().GetList();
        for (int i = 0; i < list.GetItemCount(); ++i)
            list.SetItemState(i, 0, LVIS_SELECTED);
        for (int i : items)
            list.SetItemState(i, LVIS_SELECTED, LVIS_SELECTED);
        RECT rect;
        list.GetItemRect(items.front(), &rect, LVIR_BOUNDS);
        NMLISTVIEW notice;
        notice.hdr.hwndFrom = list.GetSafeHwnd();
        notice.hdr.idFrom = IDC_SELECTED_FIELDS;
        notice.hdr.code = LVN_BEGINDRAG;
        notice.iItem = items.front();
        notice.ptAction = POINT{rect.left + 2, rect.top + 2};
        query->GetTableSelectStep().SendMessage(WM_NOTIFY, IDC_SELECTED_FIELDS, reinterpret_cast<LPARAM>(&notice));
        list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(releaseAt.x, releaseAt.y));
    }

    POINT ListItemCentre(int index)
    {
        RECT rect;
        query->GetTableSelectStep().GetList().GetItemRect(index, &rect, LVIR_BOUNDS);
        return POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
    }

    // On the last step: Finish on the edited text says that it is no single
    // SELECT and stays; Back and Next build the text afresh, and Finish on
    // it runs the statement and ends the wizard.
    void FinishRefusesThenRuns(const char *edited)
    {
        query->GetResultsStep().SetDlgItemText(IDC_COMMAND_TEXT, edited);
        Press(ID_WIZFINISH);
        EXPECT_FALSE(query->IsFinished());
        EXPECT_EQ(messages.texts,
                  std::vector<std::string>{"The query is not a single SELECT statement, so it is not run."});
        messages.texts.clear();
        Press(ID_WIZBACK);
        Press(ID_WIZNEXT);
        Press(ID_WIZFINISH);
        EXPECT_TRUE(query->IsFinished());
        EXPECT_TRUE(messages.texts.empty()) << messages.texts.front();
    }

    std::unique_ptr<qwtest::OdbcFixture> odbc;
    qwtest::MessageRecorder messages;
    std::unique_ptr<CDatabaseOpen> query;
};

TEST_F(Wizard, StepOneListsTheSourcesAndConnectsOnNext)
{
    EXPECT_EQ(query->GetActiveIndex(), 0);
    EXPECT_EQ(query->GetPageCount(), 6);
    // Nothing chosen yet: no Next, Finish shown but disabled.
    EXPECT_FALSE(Enabled(ID_WIZNEXT));
    EXPECT_TRUE(Shown(ID_WIZFINISH));
    EXPECT_FALSE(Enabled(ID_WIZFINISH));
    OpenShop();
    EXPECT_TRUE(query->GetSession().IsOpen());
    EXPECT_EQ(query->GetStepData().dataSource.rememberedName, "QwShop");
    EXPECT_NE(TreeItem("Customers"), nullptr);
    EXPECT_NE(TreeItem("Orders"), nullptr);
    // No field chosen: Back only.
    EXPECT_TRUE(Enabled(ID_WIZBACK));
    EXPECT_FALSE(Enabled(ID_WIZNEXT));
    EXPECT_FALSE(Enabled(ID_WIZFINISH));
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 1);
    EXPECT_TRUE(messages.texts.empty());
}

TEST_F(Wizard, ASourceThatFailsToConnectShowsTheDriversMessageAndCannotBeChosenAgain)
{
    odbc->AddDataSource("QwBroken", "broken.db");
    std::ofstream(odbc->Folder() + "/odbc.ini", std::ios::app) << "[QwNoDriver]\nDriver=/nonexistent/libnone.so\n";
    query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 0);
    ASSERT_TRUE(query->Create());
    ListCtrl &sources = query->GetDataSourceStep().GetList();
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = "QwNoDriver";
    const int item = sources.FindItem(&find);
    ASSERT_GE(item, 0);
    sources.SetItemState(item, LVIS_SELECTED, LVIS_SELECTED);
    EXPECT_TRUE(Enabled(ID_WIZNEXT));
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 0);
    ASSERT_EQ(messages.texts.size(), 1u);
    EXPECT_NE(messages.texts[0].find("libnone.so"), std::string::npos) << messages.texts[0];
    EXPECT_FALSE(Enabled(ID_WIZNEXT));
    EXPECT_FALSE(Enabled(ID_WIZBACK));
    EXPECT_FALSE(query->GetSession().IsOpen());
    sources.SetItemState(item, 0, LVIS_SELECTED);
    OpenShop();
}

TEST_F(Wizard, FieldsAreDraggedInReorderedAndDraggedOut)
{
    OpenShop();
    CTableSelect &step = query->GetTableSelectStep();
    // A table brings its fields, each in front of the one before it.
    DragTreeItem(TreeItem("Customers"), step.GetList());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Customers: Town", "Customers: Name", "Customers: CustId"}));
    EXPECT_EQ(SelectedNames(), ListTexts());
    EXPECT_TRUE(Enabled(ID_WIZFINISH));

    // A block of two dropped on the third goes in front of it, reversed.
    DragListItems({0, 1}, ListItemCentre(2));
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Customers: Name", "Customers: Town", "Customers: CustId"}));
    EXPECT_EQ(SelectedNames(), ListTexts());

    // Dragged onto the tree, a field leaves the query; dropping the table
    // again brings back only that one.
    DragListItems({1}, Centre(step.GetTree(), step.GetList()));
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Customers: Name", "Customers: CustId"}));
    DragTreeItem(TreeItem("Customers"), step.GetList());
    EXPECT_EQ(ListTexts(), (std::vector<std::string>{"Customers: Name", "Customers: CustId", "Customers: Town"}));
    EXPECT_EQ(SelectedNames(), ListTexts());

    // A double-click in the tree adds the item at the end; fields of two
    // tables without a join cannot finish yet.
    step.GetTree().SelectItem(TreeItem("Orders"));
    NMHDR click;
    click.hwndFrom = step.GetTree().GetSafeHwnd();
    click.idFrom = IDC_TABLE_TREE;
    click.code = NM_DBLCLK;
    step.SendMessage(WM_NOTIFY, IDC_TABLE_TREE, reinterpret_cast<LPARAM>(&click));
    EXPECT_EQ(ListTexts().size(), 5u);
    EXPECT_EQ(ListTexts().back(), "Orders: OrderId");
    EXPECT_TRUE(Enabled(ID_WIZNEXT));
    EXPECT_FALSE(Enabled(ID_WIZFINISH));
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 2); // two tables: the relationships step

    // Delete takes the selected fields out, tables with their last field.
    Press(ID_WIZBACK);
    CSelectedListCtrl &list = step.GetList();
    for (int i = 0; i < list.GetItemCount(); ++i)
        list.SetItemState(i, i >= 3 ? LVIS_SELECTED : 0, LVIS_SELECTED);
    list.DeleteSelection();
    EXPECT_EQ(ListTexts().size(), 3u);
    EXPECT_EQ(query->GetTableSelectStep().CountSelectedTables(), 1);
}

TEST_F(Wizard, SortingFieldNamesReopensTheOpenTables)
{
    OpenShop();
    CTableSelect &step = query->GetTableSelectStep();
    CDatabaseTreeCtrl &tree = step.GetTree();
    HTREEITEM customers = TreeItem("Customers");
    NMTREEVIEW notice;
    notice.hdr.hwndFrom = tree.GetSafeHwnd();
    notice.hdr.idFrom = IDC_TABLE_TREE;
    notice.hdr.code = TVN_ITEMEXPANDING;
    notice.action = TVE_EXPAND;
    notice.itemNew.hItem = customers;
    step.SendMessage(WM_NOTIFY, IDC_TABLE_TREE, reinterpret_cast<LPARAM>(&notice));
    tree.Expand(customers, TVE_EXPAND);
    auto fields = [&] {
        std::vector<std::string> names;
        for (HTREEITEM child = tree.GetChildItem(customers); child; child = tree.GetNextSiblingItem(child))
            names.push_back(tree.GetItemText(child));
        return names;
    };
    auto setSort = [&](UINT check) {
        step.CheckDlgButton(IDC_SORT_FIELDS, check);
        step.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_SORT_FIELDS, BN_CLICKED), 0);
    };
    setSort(BST_CHECKED);
    EXPECT_EQ(fields(), (std::vector<std::string>{"CustId", "Name", "Town"}));
    // Unsorted, each field goes in first: the enumeration order reversed.
    setSort(BST_UNCHECKED);
    EXPECT_EQ(fields(), (std::vector<std::string>{"Town", "Name", "CustId"}));
    setSort(BST_CHECKED);
    EXPECT_EQ(fields(), (std::vector<std::string>{"CustId", "Name", "Town"}));
}

TEST_F(Wizard, OneTableSkipsTheRelationshipsAndTheLastStepShowsTheText)
{
    OpenShop();
    DragTreeItem(TreeItem("Customers"), query->GetTableSelectStep().GetList());
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 3); // one table: straight to the criteria
    Press(ID_WIZNEXT);
    Press(ID_WIZNEXT);
    ASSERT_EQ(query->GetActiveIndex(), 5);
    EXPECT_TRUE(Enabled(ID_WIZBACK));
    EXPECT_FALSE(Enabled(ID_WIZNEXT));
    EXPECT_TRUE(Shown(ID_WIZFINISH));
    EXPECT_TRUE(Enabled(ID_WIZFINISH));

    std::string shown;
    query->GetResultsStep().GetDlgItemText(IDC_COMMAND_TEXT, shown);
    const std::string text = query->GetStepData().results.commandText;
    EXPECT_EQ(shown, text);
    const std::string alias = query->GetSelectedFields().GetAt(0)->GetTable()->GetAliasQuoted();
    const std::string expectedEnd = "' /SELECT  " + alias + ".\"Town\" AS \"Town\",  " + alias + ".\"Name\" AS \"Name\",  " +
                                    alias + ".\"CustId\" AS \"CustId\"\r\n FROM  \"Customers\" " + alias + ".";
    EXPECT_EQ(text.rfind("GET CAPTURE ODBC /CONNECT='", 0), 0u) << text;
    EXPECT_NE(text.find("QwShop"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - std::min(text.size(), expectedEnd.size())), expectedEnd) << text;

    // An edit stands until Back, which builds the text afresh next time.
    query->GetResultsStep().SetDlgItemText(IDC_COMMAND_TEXT, "edited");
    query->GetResultsStep().UpdateData(TRUE);
    EXPECT_EQ(query->GetSyntax(), "edited");
    Press(ID_WIZBACK);
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetSyntax(), text);

    // A text that is more than one SELECT (as a query file from elsewhere
    // may hold) is not run; the text built afresh is, its table still there.
    FinishRefusesThenRuns("GET CAPTURE ODBC /CONNECT='DSN=QwShop' /SELECT 1 FROM \"Customers\"; "
                          "DROP TABLE \"Customers\".");
}

// The statement is found by its marker, not by the word SELECT in the
// connect string; a SELECT that writes a table is refused.
TEST_F(Wizard, FinishRunsTheStatementAfterItsMarkerAndRefusesSelectInto)
{
    std::filesystem::create_directory(odbc->Folder() + "/SELECTED");
    odbc->AddDataSource("QwSelected", "SELECTED/picked.db");
    std::string failed;
    ASSERT_TRUE(odbc->Execute("QwSelected", {"CREATE TABLE Picks (Name TEXT)"}, failed)) << failed;
    query = std::make_unique<CDatabaseOpen>(IDS_QUERY_WIZARD, nullptr, 0);
    ASSERT_TRUE(query->Create());
    OpenShop("QwSelected");
    DragTreeItem(TreeItem("Picks"), query->GetTableSelectStep().GetList());
    query->SetActivePage(5);
    ASSERT_NE(query->GetSyntax().find("/SELECTED/picked.db"), std::string::npos) << query->GetSyntax();

    FinishRefusesThenRuns("GET CAPTURE ODBC /CONNECT='DSN=QwSelected' /SELECT \"Name\" INTO \"Copied\" FROM "
                          "\"Picks\".");
}

TEST_F(Wizard, TheQueryFileIsWrittenOnFinishAndAnExistingOneOnlyWhenAllowed)
{
    OpenShop();
    DragTreeItem(TreeItem("Customers"), query->GetTableSelectStep().GetList());
    query->SetActivePage(5);
    const std::string path = odbc->Folder() + "/saved";
    query->GetResultsStep().SetDlgItemText(IDC_QUERY_PATH, path.c_str());
    Press(ID_WIZFINISH);
    EXPECT_TRUE(std::filesystem::exists(path + ".kmq"));
    EXPECT_EQ(query->GetStepData().results.outputPath, path + ".kmq");
    // Read back, the query hands over the same text and labels.
    std::unique_ptr<CDatabaseOpen> read = ReadQueryFile(path + ".kmq");
    EXPECT_EQ(read->GetSyntax(), query->GetStepData().results.commandText);
    EXPECT_EQ(read->GetLabelsText(), "VARIABLE LABELS Town \"Town\" Name \"Name\" CustId \"CustId\" .\n");

    // Cancel at the overwrite question keeps the wizard on the last step.
    int asked = 0;
    SetAnswerHandler([&](std::string_view) {
        ++asked;
        return IDCANCEL;
    });
    query->ShowWindow(SW_SHOW);
    query->SetActivePage(5);
    query->GetResultsStep().SetDlgItemText(IDC_QUERY_PATH, (path + ".kmq").c_str());
    EXPECT_FALSE(query->GetResultsStep().OnWizardFinish());
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(query->GetActiveIndex(), 5);
    SetAnswerHandler({});
}

TEST_F(Wizard, ASourceThatRefusesTheLoginIsAskedAgainUntilItTakesOne)
{
    LoginScript login({{"ann", "wrong"}, {"ann", "s3cret"}});
    OpenShop();
    // Each refusal shows the driver's message, with the user id typed last.
    EXPECT_EQ(login.asked, (std::vector<std::string>{"[shop] Login failed for user / ",
                                                     "[shop] Login failed for user / ann"}));
    ASSERT_EQ(login.connects.size(), 3u);
    EXPECT_EQ(login.connects[0].find("UID="), std::string::npos) << login.connects[0];
    EXPECT_NE(login.connects[1].find("UID=ann;PWD=wrong;"), std::string::npos) << login.connects[1];
    EXPECT_NE(login.connects[2].find("UID=ann;PWD=s3cret;"), std::string::npos) << login.connects[2];
    EXPECT_TRUE(query->GetSession().IsOpen());
    EXPECT_EQ(query->GetSession().GetUserId(), "ann");
    EXPECT_NE(TreeItem("Customers"), nullptr);
    EXPECT_TRUE(messages.texts.empty());

    // The query file holds the password only scrambled, and gives it back.
    DragTreeItem(TreeItem("Customers"), query->GetTableSelectStep().GetList());
    query->SetActivePage(5);
    const std::string path = odbc->Folder() + "/login.kmq";
    query->GetResultsStep().SetDlgItemText(IDC_QUERY_PATH, path.c_str());
    Press(ID_WIZFINISH);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(file), {}};
    ASSERT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("s3cret"), std::string::npos);
    EXPECT_NE(bytes.find("ann"), std::string::npos);
    std::unique_ptr<CDatabaseOpen> read = ReadQueryFile(path);
    EXPECT_EQ(read->GetSession().GetPassword(), "s3cret");
}

TEST_F(Wizard, CancellingTheLoginKeepsStepOneAndConnectsNothing)
{
    LoginScript login({});
    ListCtrl &sources = query->GetDataSourceStep().GetList();
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = "QwShop";
    const int item = sources.FindItem(&find);
    ASSERT_GE(item, 0);
    sources.SetItemState(item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    Press(ID_WIZNEXT);
    EXPECT_EQ(query->GetActiveIndex(), 0);
    EXPECT_EQ(login.asked.size(), 1u);
    EXPECT_EQ(login.connects.size(), 1u);
    EXPECT_FALSE(query->GetSession().IsOpen());
    EXPECT_TRUE(messages.texts.empty());
    // The refused source is not offered again in this run of the wizard.
    EXPECT_FALSE(Enabled(ID_WIZNEXT));
}

} // namespace
