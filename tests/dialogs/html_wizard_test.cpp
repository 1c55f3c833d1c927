// The HTML wizard run as the user runs it: its pages in and out of the
// export options, the pages passed over, the destination folder's checks
// and the folders it creates and removes.
#include "dialog_fixture.h"
#include "dialogs/html_export_dialogs.h"
#include "dialogs/html_wizard.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_box.h"
#include "platform/ui/window_styles.h"
#include <filesystem>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Runs the wizard modally while a script plays the user. Run builds a wizard from options, and the
// modal script calls the test's steps, which press buttons and click controls through the helpers;
// the visited pages are noted on the way. The wizard object stays alive after DoModal, so tests
// read its Options and CreatedFolders afterwards, but whatever depends on a page's controls has to
// be captured inside the steps. Message boxes are collected in boxes, and yes/no questions get the
// reply held in answer.
class HtmlWizardTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        folder = fs::temp_directory_path() / ("kv_html_wizard_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        fs::create_directories(folder);
        SetMessageBoxScript([this](const MessageBoxRequest &request) {
            boxes.push_back(request.text);
            // The low four bits hold the button set, so the mask drops icon and other flags: a
            // yes/no box with a question icon is 0x24, and 0x24 & 0xF is 4, MB_YESNO. Other boxes
            // get IDOK.
            return (request.type & 0xF) == MB_YESNO ? answer : IDOK;
        });
        // The starting destination exists, so Next on the first page raises no question unless a
        // test types another folder.
        options.DestinationFolder = folder.string();
    }
    void TearDown() override
    {
        // Run clears its own script, but a test may set one directly and leave it in place; such a
        // script refers to locals that are gone by now.
        SetModalDialogScript({});
        fs::remove_all(folder);
        DialogTest::TearDown();
    }

    // Runs the wizard modally on the options; steps act in it as the user.
    INT_PTR Run(std::function<void(HTML_WIZARD &)> steps)
    {
        wizard = std::make_unique<HTML_WIZARD>(&frame);
        wizard->LoadOptions(options);
        visited.clear();
        SetModalDialogScript([&](Dialog &dialog) {
            // The script may be called for other dialogs too; only the wizard gets the steps.
            if (auto *sheet = dynamic_cast<HTML_WIZARD *>(&dialog)) {
                // The first page appears without a button press, so it is noted here. A run with
                // five presses of Next therefore gives six entries.
                Note();
                steps(*sheet);
            }
        });
        const INT_PTR result = wizard->DoModal();
        SetModalDialogScript({});
        return result;
    }
    void Note() { visited.push_back(wizard->GetActivePage()->GetTemplateId()); }
    // The page is noted after the button has been handled, so a Next that is refused adds the same
    // page again. Cancel and Finish close the wizard and are not noted.
    void Press(UINT id)
    {
        wizard->SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0);
        if (id != IDCANCEL && id != ID_WIZFINISH)
            Note();
    }
    void Next() { Press(ID_WIZNEXT); }
    void Back() { Press(ID_WIZBACK); }
    void Click(int id) { wizard->GetActivePage()->SendDlgItemMessage(id, BM_CLICK); }
    // Works only while the first page is active, because the folder field is looked up on the
    // active page.
    void Type(const std::string &text)
    {
        wizard->GetActivePage()->SetDlgItemText(HTML_WIZARD_PAGE1::IDC_FOLDER, text.c_str());
    }
    // Works only while the summary page is active, so it has to be called before Finish.
    std::string Summary() { return TextOf(wizard->GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE5::IDC_SUMMARY)); }

    fs::path folder;
    HTML_OPTIONS options;
    std::unique_ptr<HTML_WIZARD> wizard;
    std::vector<UINT> visited; // the template of each page shown, in order
    // Read at each question, so it can be changed between runs.
    int answer = IDYES;
};

TEST_F(HtmlWizardTest, EveryPageCarriesItsOptionsThroughUnchanged)
{
    // With all three set no page is passed over, so each option goes through the page that edits
    // it.
    options.HasAttachments = options.HasAttachedDiagrams = options.HasWorksheets = 1;
    options.CreateImageMap = 1;
    options.ExportAttachedDiagrams = 0;
    options.UnderlineAttachedBoxes = 1;
    options.UsePng = 0;
    options.JpegQuality = 75;
    options.FilePerPage = 1;
    options.Thumbnails = 0;
    options.PageMapTemplate = 2;
    // The middle value differs from its neighbours, so mixing it up with either of them would
    // show.
    options.IncludeDataSheet = 0;
    options.IncludeAnalysisSheet = 1;
    options.IncludeWorkSheet = 0;
    // The comparison is made against this copy, taken before the wizard sees the options.
    const HTML_OPTIONS loaded = options;
    const INT_PTR result = Run([&](HTML_WIZARD &) {
        for (int step = 0; step < 5; ++step)
            Next();
        Press(ID_WIZFINISH);
    });
    EXPECT_NE(result, IDCANCEL);
    // The pages are not in the order of their template numbers: the worksheets page, 214, comes
    // before the summary, 213.
    EXPECT_EQ(visited, (std::vector<UINT>{209, 210, 211, 212, 214, 213}));
    const HTML_OPTIONS &out = wizard->Options;
    EXPECT_EQ(out.DestinationFolder, loaded.DestinationFolder);
    const std::pair<int32_t, int32_t> fields[] = {
        {out.CreateImageMap, loaded.CreateImageMap},       {out.ExportAttachedDiagrams, loaded.ExportAttachedDiagrams},
        {out.UnderlineAttachedBoxes, loaded.UnderlineAttachedBoxes}, {out.UsePng, loaded.UsePng},
        {out.JpegQuality, loaded.JpegQuality},             {out.FilePerPage, loaded.FilePerPage},
        {out.Thumbnails, loaded.Thumbnails},               {out.PageMapTemplate, loaded.PageMapTemplate},
        {out.IncludeDataSheet, loaded.IncludeDataSheet},   {out.IncludeAnalysisSheet, loaded.IncludeAnalysisSheet},
        {out.IncludeWorkSheet, loaded.IncludeWorkSheet}};
    // The index in the message tells which pair of the table differs.
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(fields[i].first, fields[i].second) << "field " << i;
}

// The user's choices on each page reach the options, the controls follow
// each other as they should, and the summary lists the choices.
TEST_F(HtmlWizardTest, TheChoicesOnThePagesBecomeTheOptions)
{
    options.HasAttachments = options.HasAttachedDiagrams = options.HasWorksheets = 1;
    std::string summary;
    // Enabled states can only be read while their page is up, so the steps store them and the
    // checks follow after the run.
    bool mapOptionsOff = false, qualityOff = false, qualityOn = false, templateOff = false;
    Run([&](HTML_WIZARD &sheet) {
        Next();
        // This click turns underlining off. The image map is then switched off and on again, and
        // the options must come out as 1 for the map, 1 for attached diagrams and 0 for
        // underlining, so the detour leaves the other two choices alone.
        Click(HTML_WIZARD_PAGE2::IDC_UNDERLINE);
        Click(HTML_WIZARD_PAGE2::IDC_IMAGE_MAP); // off: the other two follow
        mapOptionsOff = !sheet.GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE2::IDC_ATTACHED)->IsWindowEnabled();
        Click(HTML_WIZARD_PAGE2::IDC_IMAGE_MAP);
        Next();
        // PNG has no quality, so Low must be disabled; going back to JPG must enable it again
        // before it is clicked. Low ends up as a JpegQuality of 50.
        Click(HTML_WIZARD_PAGE3::IDC_PNG);
        qualityOff = !sheet.GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE3::IDC_LOW)->IsWindowEnabled();
        Click(HTML_WIZARD_PAGE3::IDC_JPG);
        qualityOn = sheet.GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE3::IDC_LOW)->IsWindowEnabled() != FALSE;
        Click(HTML_WIZARD_PAGE3::IDC_LOW);
        Next();
        Click(HTML_WIZARD_PAGE4::IDC_TEXT_LABELS);
        // One file for all pages leaves the template list without use, so it is disabled. File per
        // page is chosen again afterwards so that a template can be picked.
        Click(HTML_WIZARD_PAGE4::IDC_ONE_FILE);
        templateOff = !sheet.GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE4::IDC_TEMPLATE)->IsWindowEnabled();
        Click(HTML_WIZARD_PAGE4::IDC_FILE_PER_PAGE);
        sheet.GetActivePage()->SendDlgItemMessage(HTML_WIZARD_PAGE4::IDC_TEMPLATE, CB_SETCURSEL, 3);
        Window *list = sheet.GetActivePage()->GetDlgItem(HTML_WIZARD_PAGE4::IDC_TEMPLATE);
        // CB_SETCURSEL does not send CBN_SELCHANGE by itself, so the notification a user's pick
        // would cause is sent by hand. Index 3 becomes PageMapTemplate 3, listed in the summary as
        // First Page Map.
        sheet.GetActivePage()->SendMessage(WM_COMMAND, MAKEWPARAM(HTML_WIZARD_PAGE4::IDC_TEMPLATE, CBN_SELCHANGE),
                                           reinterpret_cast<LPARAM>(list->GetSafeHwnd()));
        Next();
        Click(HTML_WIZARD_PAGEDATA::IDC_ANALYSIS);
        Next();
        summary = Summary();
        Press(ID_WIZFINISH);
    });
    EXPECT_TRUE(mapOptionsOff);
    EXPECT_TRUE(qualityOff);
    EXPECT_TRUE(qualityOn);
    EXPECT_TRUE(templateOff);
    const HTML_OPTIONS &out = wizard->Options;
    EXPECT_EQ(out.CreateImageMap, 1);
    EXPECT_EQ(out.ExportAttachedDiagrams, 1);
    EXPECT_EQ(out.UnderlineAttachedBoxes, 0);
    EXPECT_EQ(out.UsePng, 0);
    EXPECT_EQ(out.JpegQuality, 50);
    EXPECT_EQ(out.FilePerPage, 1);
    EXPECT_EQ(out.Thumbnails, 0);
    EXPECT_EQ(out.PageMapTemplate, 3);
    EXPECT_EQ(out.IncludeDataSheet, 1);
    EXPECT_EQ(out.IncludeAnalysisSheet, 0);
    EXPECT_EQ(out.IncludeWorkSheet, 1);
    // Only choices that are on get a line under the box attachment heading, so underlining is
    // absent. The worksheet choices have no section, although two of them are on.
    EXPECT_EQ(summary, "Destination Directory:\r\n    " + folder.string() +
                           "\r\n\r\nBox Attachment Options:\r\n"
                           "    Create Image Map\r\n"
                           "    Generate HTML for All Attached Diagrams\r\n"
                           "\r\nGraphics Files Options:\r\n"
                           "    JPG Format\r\n"
                           "    Quality: Low\r\n"
                           "\r\nMulti-Page Options:\r\n"
                           "    File per Page\r\n"
                           "\r\nPage Map Style:\r\n"
                           "    Text Labels\r\n"
                           "\r\nTemplate:\r\n"
                           "    First Page Map\r\n");
}

// No attachments, one page, no worksheet data: pages 1, 3 and the summary,
// both ways; the skipped pages' choices end as off.
TEST_F(HtmlWizardTest, PagesThatDoNotApplyArePassedOverBothWays)
{
    options.HasAttachments = options.HasAttachedDiagrams = options.HasWorksheets = 0;
    options.UsePng = 1;
    std::string summary;
    Run([&](HTML_WIZARD &) {
        Next();
        Next();
        summary = Summary();
        Back();
        Back();
        Next();
        Next();
        Press(ID_WIZFINISH);
    });
    // Seven entries: the first page and one for each of the six presses. Back from 213 goes to 211
    // and then to 209, so the pages passed over going forward are also passed over going back.
    EXPECT_EQ(visited, (std::vector<UINT>{209, 211, 213, 211, 209, 211, 213}));
    EXPECT_EQ(wizard->Options.ExportAttachedDiagrams, 0);
    EXPECT_EQ(wizard->Options.FilePerPage, 0);
    EXPECT_EQ(summary, "Destination Directory:\r\n    " + folder.string() +
                           "\r\n\r\nBox Attachment Options:\r\n    None\r\n"
                           "\r\nGraphics Files Options:\r\n    PNG Format\r\n"
                           "\r\nMulti-Page Options:\r\n    All Pages in One File\r\n");
}

// Which pages a document brings: attachments bring page 2, worksheet data
// the worksheets page, more than one page or an attached diagram page 4.
TEST_F(HtmlWizardTest, TheDocumentDecidesWhichPagesAreShown)
{
    const struct {
        int32_t attachments, attachedDiagrams, worksheets, pagesAcross, pagesDown;
        std::vector<UINT> pages;
        // In the first row there is one page and no attached diagram, so page 212 is left out and
        // the value ends as 0.
        int32_t filePerPage; // as loaded (1) unless the multi-page choices do not apply
    } cases[] = {
        {1, 0, 1, 1, 1, {209, 210, 211, 214, 213}, 0},
        {0, 0, 0, 2, 1, {209, 211, 212, 213}, 1},
        {0, 0, 0, 1, 3, {209, 211, 212, 213}, 1},
        {1, 1, 0, 1, 1, {209, 210, 211, 212, 213}, 1},
    };
    for (const auto &c : cases) {
        VANTO_DOC document;
        document.model.pageBreaks.pagesAcross = c.pagesAcross;
        document.model.pageBreaks.pagesDown = c.pagesDown;
        options.Document = &document;
        options.HasAttachments = c.attachments;
        options.HasAttachedDiagrams = c.attachedDiagrams;
        options.HasWorksheets = c.worksheets;
        Run([&](HTML_WIZARD &) {
            // Counting starts at 1 because the first page is already shown; five pages need four
            // presses.
            for (size_t step = 1; step < c.pages.size(); ++step)
                Next();
            Press(ID_WIZFINISH);
        });
        EXPECT_EQ(visited, c.pages);
        EXPECT_EQ(wizard->Options.FilePerPage, c.filePerPage);
        // The document is local to this pass of the loop, so the pointer is dropped before the
        // document goes away.
        options.Document = nullptr;
    }
}

TEST_F(HtmlWizardTest, TheDestinationFolderIsCheckedBeforeTheWizardMovesOn)
{
    const std::string file = (folder / "notes.txt").string();
    std::ofstream(file) << "x";
    const std::string missing = (folder / "site").string();
    const struct {
        std::string typed;
        int answer;
        UINT page;           // where the wizard is after Next
        std::string shown;   // the folder field after Next
        std::string message; // the start of the one message shown, or empty
        bool created;
    } cases[] = {
        {folder.string(), IDYES, 211, folder.string(), "", false},
        {"   ", IDYES, 211, folder.string(), "Destination Directory is blank:", false},
        {missing, IDNO, 209, missing, "Directory " + missing + " doesn't exist.", false},
        {missing, IDYES, 211, missing, "Directory " + missing + " doesn't exist.", true},
        {"exports/site", IDYES, 209, "exports/site", "Directory exports/site is not a full path.", false},
        {file, IDYES, 209, file, file + " is a file", false},
    };
    // Without attachments page 210 is passed over, so a successful Next lands on 211 and a refused
    // one stays on 209.
    options.HasAttachments = 0;
    for (const auto &c : cases) {
        // The folder is removed so that each case starts without it.
        fs::remove(missing);
        boxes.clear();
        answer = c.answer;
        std::string shown;
        UINT page = 0;
        bool made = false;
        std::vector<std::string> messages, created;
        Run([&](HTML_WIZARD &sheet) {
            Type(c.typed);
            Next();
            page = sheet.GetActivePage()->GetTemplateId();
            // The field is read through page1 because the first page is no longer the active one
            // after a successful Next.
            shown = TextOf(sheet.page1.GetDlgItem(HTML_WIZARD_PAGE1::IDC_FOLDER));
            // The list, the messages and the folder's presence are taken before Cancel, which
            // removes created folders, empties the list and may add messages of its own.
            created = sheet.CreatedFolders;
            messages = boxes;
            made = fs::is_directory(missing);
            Press(IDCANCEL);
        });
        EXPECT_EQ(page, c.page) << c.typed;
        EXPECT_EQ(shown, c.shown) << c.typed;
        if (!c.message.empty()) {
            ASSERT_EQ(messages.size(), 1u) << c.typed;
            // Only the start is compared. For a path that names a file, the message begins with
            // the path itself.
            EXPECT_EQ(messages[0].rfind(c.message, 0), 0u) << messages[0];
        } else {
            EXPECT_TRUE(messages.empty()) << c.typed;
        }
        EXPECT_EQ(made, c.created) << c.typed;
        // A folder counts as created only in the row where it was missing and the answer was yes.
        EXPECT_EQ(created, c.created ? std::vector<std::string>{missing} : std::vector<std::string>{}) << c.typed;
    }
}

// Browse starts at the folder typed and puts the folder picked in its place.
TEST_F(HtmlWizardTest, BrowsePutsThePickedFolderInTheField)
{
    const std::string picked = (folder / "chosen").string();
    std::string start, title;
    SetCommonDialogScript([&](CommonDialog &dialog) -> INT_PTR {
        auto *picker = dynamic_cast<FolderDialog *>(&dialog);
        if (!picker)
            return IDCANCEL;
        // The same member carries the starting folder in and the picked folder out, so it has to
        // be read before it is overwritten.
        start = picker->folder;
        title = picker->title;
        picker->folder = picked;
        return IDOK;
    });
    std::string shown;
    Run([&](HTML_WIZARD &sheet) {
        Type("/tmp/typed");
        // The picker is run and answered by the script within this click, so the field can be read
        // on the next line. The picked folder does not exist, which does not matter here because
        // Next is not pressed.
        sheet.GetActivePage()->SendDlgItemMessage(HTML_WIZARD_PAGE1::IDC_BROWSE, BM_CLICK);
        shown = TextOf(sheet.page1.GetDlgItem(HTML_WIZARD_PAGE1::IDC_FOLDER));
        Press(IDCANCEL);
    });
    SetCommonDialogScript({});
    EXPECT_EQ(start, "/tmp/typed");
    EXPECT_EQ(title, "Select Destination Directory");
    EXPECT_EQ(shown, picked);
}

// Cancel removes the folders this run created, newest first, and nothing
// else; one the user has put a file into stays, and the user is told.
TEST_F(HtmlWizardTest, CancelRemovesExactlyTheFoldersTheWizardCreated)
{
    const fs::path before = folder / "before", site = folder / "site", inner = site / "inner", kept = folder / "kept";
    fs::create_directory(before);
    std::vector<std::string> created;
    const INT_PTR result = Run([&](HTML_WIZARD &sheet) {
        // The order matters: site has to exist before inner can be made in it. The folder before
        // is already there, so it raises no question and must not be listed as created.
        for (const fs::path &typed : {before, site, inner, kept}) {
            Type(typed.string());
            Next();
            Back();
        }
        // A file in kept makes it impossible to remove as an empty directory.
        std::ofstream(kept / "page.html") << "<html></html>";
        created = sheet.CreatedFolders;
        Press(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    // The newest folder comes first, so removal from the front takes inner before site, which
    // could not be removed while inner was in it.
    EXPECT_EQ(created, (std::vector<std::string>{kept.string(), inner.string(), site.string()}));
    EXPECT_TRUE(fs::is_directory(before));
    EXPECT_FALSE(fs::exists(site));
    EXPECT_TRUE(fs::exists(kept / "page.html"));
    ASSERT_EQ(boxes.size(), 4u); // three questions, then the folder that stays
    EXPECT_EQ(boxes[3], "Unable to remove new directory\n" + kept.string());
    // The list is emptied even though kept is still on the disk.
    EXPECT_TRUE(wizard->CreatedFolders.empty());
}

TEST_F(HtmlWizardTest, FinishKeepsTheCreatedFolders)
{
    const fs::path site = folder / "site";
    Run([&](HTML_WIZARD &) {
        Type(site.string());
        Next();
        // Finish is pressed on the page after the first, without going on to the summary, and must
        // still take over the typed folder.
        Press(ID_WIZFINISH);
    });
    EXPECT_TRUE(fs::is_directory(site));
    EXPECT_EQ(wizard->Options.DestinationFolder, site.string());
    // With the list empty, nothing is left for a later removal to act on.
    EXPECT_TRUE(wizard->CreatedFolders.empty());
}

// A folder that cannot be made ends the wizard as Cancel does, taking the
// folders made before it.
TEST_F(HtmlWizardTest, AFolderThatCannotBeCreatedCancelsTheWizard)
{
    const fs::path site = folder / "site";
    const INT_PTR result = Run([&](HTML_WIZARD &) {
        Type(site.string());
        Next();
        Back();
        // The parent no/such does not exist, so making place fails after the question has been
        // answered with yes.
        Type((folder / "no" / "such" / "place").string());
        Next();
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_FALSE(fs::exists(site));
    // The three boxes are the question for site, the question for place and the failure itself.
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[2], "Unable to create directory");
}

// The engine's copy of the options changes on Finish only.
TEST_F(HtmlWizardTest, TheEngineGetsTheChoicesOnFinishOnly)
{
    HTML_EXPORT_DIALOGS windows;
    for (const UINT button : {UINT(IDCANCEL), UINT(ID_WIZFINISH)}) {
        // A fresh copy for each button, so the first pass cannot influence the second.
        HTML_OPTIONS edited = options;
        // Without attachments Next leads straight to the graphics page, where the PNG button is.
        edited.HasAttachments = 0;
        edited.UsePng = 0;
        // RunWizard makes its own wizard, so the fixture's Run and its helpers cannot be used and
        // the script sends the messages to the sheet it is given.
        SetModalDialogScript([&](Dialog &dialog) {
            if (auto *sheet = dynamic_cast<HTML_WIZARD *>(&dialog)) {
                sheet->SendMessage(WM_COMMAND, MAKEWPARAM(ID_WIZNEXT, BN_CLICKED), 0);
                sheet->GetActivePage()->SendDlgItemMessage(HTML_WIZARD_PAGE3::IDC_PNG, BM_CLICK);
                sheet->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
            }
        });
        const bool finished = windows.RunWizard(edited);
        EXPECT_EQ(finished, button == ID_WIZFINISH);
        // UsePng went in as 0 and PNG was clicked in both passes, so a 1 after Cancel would mean
        // that the choice had leaked into the caller's options.
        EXPECT_EQ(edited.UsePng, finished ? 1 : 0);
    }
}

} // namespace
