// The Options dialog: every page hands back what it was given and what its
// controls changed, and nothing else; the symbol fields hold one character
// and refuse what would break the outline's parsing; OK refuses blank
// symbols; the animation delay shows in tens of milliseconds; the folder
// list shows five kinds and Modify takes only an existing folder.
#include "dialog_fixture.h"
#include "dialogs/change_dir_dlg.h"
#include "dialogs/preferences_dlg.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/pre_translate.h"
#include "platform/ui/resources.h"
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// Delivers a press and a release straight to the widget, before returning and without needing the
// keyboard focus. The text is what the keystroke would enter; the key code alone does not carry
// it.
void Key(QWidget *target, int key, const QString &text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

// Every field of the record different from its default.
PREFERENCES Sample()
{
    PREFERENCES p;
    // Several control cases rely on these starting values: units go from 1 to 2, scope from 1 to 0
    // and the startup dialog from 0 to 1. Changing a value here can make such a case pass without
    // the control having done anything.
    p.general = {"Ann Lee", "Lee & Co", "ann@example.com", 1, 1, 0};
    // Each folder gets its own number, so two folders that are swapped or shifted show up as
    // differences. The directories test also reads these numbers back.
    for (size_t k = 0; k < p.directories.folders.size(); ++k)
        p.directories.folders[k] = "/srv/kestrova/folder" + std::to_string(k);
    OUTLINE_PREFS &o = p.outline;
    o.showBoxIds = 1;
    o.showLineNumbers = 0;
    o.activateKeyboardMacros = 0;
    o.newOnEnter = 0;
    o.backgroundColor = 5;
    o.selectionColor = 6;
    o.textColor = 7;
    o.font.lfHeight = -16;
    o.font.lfWeight = FW_BOLD;
    o.font.lfItalic = 1;
    std::strcpy(o.font.lfFaceName, "Liberation Serif");
    // All six symbols are single, non-blank and different from each other, so OK accepts the
    // sample as it stands. A blank one would make every test that presses OK stop at the refusal
    // message.
    o.commentStart = "<";
    o.commentEnd = ">";
    o.newTextArea = "~";
    o.newTextLine = "/";
    o.textSelectStart = "(";
    o.textSelEnd = ")";
    DATA_DIALOG_PREFS &d = p.dataDialogs;
    d.notesBackColor = 9;
    d.notesTextColor = 10;
    d.notesFont.lfHeight = -13;
    d.dataBackColor = 11;
    d.dataTextColor = 12;
    d.dataFont.lfUnderline = 1;
    d.spreadsheet.SetFaceName("Courier");
    d.autoRowHeight = 0;
    d.diagrammerOpen = 0;
    ANALYSIS_SETTINGS &a = p.analysis;
    // The values are assigned by position, in the order in which ANALYSIS_SETTINGS declares its
    // members. A member inserted there shifts all that follow.
    a = {2, 1, 1, 1, 5, 6, 1, 1, 1, 1, 13, 14, 0, 0, 0, 0, 0, 0, 0, 70};
    // Warning numbers start at 1 and COUNT itself is included. Odd numbers get 1 and even ones 0,
    // so neighbours always differ and a flag stored one place off is noticed.
    for (int n = 1; n <= WARNING_FLAGS::COUNT; ++n)
        p.warnings[n] = n % 2;
    return p;
}

// Compares every byte of the structure, including those after the face name's terminator. Two
// fonts that look alike but differ in those leftover bytes count as different.
bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The names of the fields that differ.
std::string Differences(const PREFERENCES &a, const PREFERENCES &b)
{
    // An empty result means that the two records agree. Otherwise the text lists the groups that
    // differ, so a failed comparison says where to look.
    std::ostringstream out;
    auto check = [&](bool same, const char *name) {
        if (!same)
            out << name << " ";
    };
    check(a.general.userName == b.general.userName && a.general.companyName == b.general.companyName &&
              a.general.eMail == b.general.eMail,
          "owner");
    check(a.general.units == b.general.units, "units");
    check(a.general.scope == b.general.scope, "scope");
    check(a.general.showStartupDialog == b.general.showStartupDialog, "startup");
    // The folders are reported one by one, for example "folder3", because the directories test
    // changes a single one of them. The temporary string lives until the call has returned, so
    // passing its characters is fine.
    for (size_t k = 0; k < a.directories.folders.size(); ++k)
        check(a.directories.folders[k] == b.directories.folders[k], ("folder" + std::to_string(k)).c_str());
    const OUTLINE_PREFS &o = a.outline, &q = b.outline;
    check(o.showBoxIds == q.showBoxIds && o.showLineNumbers == q.showLineNumbers &&
              o.activateKeyboardMacros == q.activateKeyboardMacros && o.newOnEnter == q.newOnEnter,
          "outline-flags");
    check(o.backgroundColor == q.backgroundColor && o.selectionColor == q.selectionColor &&
              o.textColor == q.textColor,
          "outline-colours");
    check(SameFont(o.font, q.font), "outline-font");
    check(o.commentStart == q.commentStart && o.commentEnd == q.commentEnd && o.newTextArea == q.newTextArea &&
              o.newTextLine == q.newTextLine && o.textSelectStart == q.textSelectStart && o.textSelEnd == q.textSelEnd,
          "symbols");
    const DATA_DIALOG_PREFS &d = a.dataDialogs, &e = b.dataDialogs;
    check(d.notesBackColor == e.notesBackColor && d.notesTextColor == e.notesTextColor &&
              d.dataBackColor == e.dataBackColor && d.dataTextColor == e.dataTextColor,
          "data-colours");
    check(SameFont(d.notesFont, e.notesFont) && SameFont(d.dataFont, e.dataFont), "data-fonts");
    // These values are compared as one group under the name "data-carried"; like the others they
    // must come back unchanged from the dialog.
    check(d.spreadsheet.bytes == e.spreadsheet.bytes && d.autoRowHeight == e.autoRowHeight &&
              d.diagrammerOpen == e.diagrammerOpen,
          "data-carried");
    // Analysis settings and warnings are compared whole, so a new member is covered at once. The
    // groups above name their members, and a new one there has to be added by hand to be noticed.
    check(std::memcmp(&a.analysis, &b.analysis, sizeof a.analysis) == 0, "analysis");
    check(a.warnings.flags == b.warnings.flags, "warnings");
    return out.str();
}

class PreferencesTest : public DialogTest {
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        EnsureMessagePump();
        folder = testing::TempDir() + "kv_pref_folder";
        // Creating a folder that is already there is not an error, so one left by an earlier run
        // does no harm.
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        // Both scripts hold references to a test's local variables or to the fixture. They are
        // replaced by empty ones before the base fixture closes down, so that no later dialog can
        // call into a finished test.
        SetModalDialogScript({});
        SetCommonDialogScript({});
        DialogTest::TearDown();
    }
    // Runs the dialog on preferences at a start page; script acts on it
    // once it is built and its deferred work is done.
    bool Run(PREFERENCES &preferences, int startPage, std::function<void(PREFERENCES_DLG &)> script)
    {
        // The script has to be installed before the dialog runs, since the modal call returns only
        // when the dialog has closed. It is captured by value, so it stays valid for as long as it
        // is installed.
        SetModalDialogScript([script](Dialog &dialog) {
            // Modal dialogs other than the Options sheet get past this test untouched, so the
            // caller's script acts on the sheet alone.
            if (auto *sheet = dynamic_cast<PREFERENCES_DLG *>(&dialog)) {
                sheet->ShowWindow(SW_SHOW);
                // Lets the work queued by building and showing the sheet finish, so that the
                // script sees its controls in their final state.
                Pump();
                script(*sheet);
            }
        });
        // The answer is true after an accepted OK and false after Cancel. Each script in these
        // tests therefore ends by pressing one of the two.
        return RunPreferencesDialog(preferences, startPage);
    }
    static void Show(PREFERENCES_DLG &sheet, int page)
    {
        sheet.SetActivePage(page);
        // Work that the page change has queued is done here, so the caller can use the page at
        // once.
        Pump();
    }
    // Sends the click notice to the window that owns the button, a page or the sheet itself, with
    // no control handle. The button's own enabled state is not consulted.
    static void Press(Window &window, UINT id) { window.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
    // The folder picker answers with path.
    static void PickFolder(const std::string &path)
    {
        // The answer stays installed until another one replaces it, so a test calls this just
        // before each Modify. The path is copied into the script and does not depend on the
        // caller's string.
        SetCommonDialogScript([path](CommonDialog &dialog) {
            auto *picker = dynamic_cast<FolderDialog *>(&dialog);
            // Any common dialog that is not a folder picker is cancelled, so an unexpected one
            // changes nothing.
            if (!picker)
                return INT_PTR(IDCANCEL);
            picker->folder = path;
            return INT_PTR(IDOK);
        });
    }
    // Types a character into a symbol field, as the keyboard does.
    static void Type(SYMBOL_EDIT &field, int key, const char *text) { Key(field.Widget(), key, text); }
    // Qt delivers a real Backspace with the control character as its text, so the field sees the
    // same here as from a keyboard.
    static void Backspace(SYMBOL_EDIT &field) { Key(field.Widget(), Qt::Key_Backspace, "\b"); }

    std::string folder;
};

TEST_F(PreferencesTest, EveryPageHandsBackWhatItWasGiven)
{
    // The first pass shows only page 0, the second every page. Both must return the sample: pages
    // the user never opened have to hand their values back just like those that filled their
    // controls.
    for (bool visitAll : {false, true}) {
        PREFERENCES p = Sample();
        ASSERT_TRUE(Run(p, 0, [&](PREFERENCES_DLG &sheet) {
            EXPECT_EQ(TextOf(&sheet), "Options");
            EXPECT_NE(sheet.GetDlgItem(IDHELP), nullptr);
            EXPECT_EQ(sheet.GetDlgItem(ID_APPLY_NOW), nullptr);
            // With visitAll false the condition fails at once and no other page is activated.
            for (int page = 0; visitAll && page < sheet.GetPageCount(); ++page)
                Show(sheet, page);
            Press(sheet, IDOK);
        }));
        EXPECT_EQ(Differences(p, Sample()), "") << (visitAll ? "every page shown" : "the first page only");
    }
    // Neither pass may have brought up a message box.
    EXPECT_TRUE(boxes.empty());
}

// Each control changes its own field and no other.
struct ControlCase {
    // Names the case in the failure messages; it has no part in the check itself.
    const char *what;
    int page;
    // Works on the live page as a user would, while expect makes the matching change to a fresh
    // sample. Whatever else differs between the two records afterwards is a side effect.
    std::function<void(PropertyPage &)> act;
    std::function<void(PREFERENCES &)> expect;
};

// Sets the mark without sending a click, so the cases that use this rely on the page reading its
// boxes when OK is pressed.
void Check(PropertyPage &page, int id, bool on)
{
    page.CheckDlgButton(id, on ? BST_CHECKED : BST_UNCHECKED);
}

// Page numbers are zero-based, and a case that casts its page to a class must name the number of
// that class's page. The units case picks its entry by text and expects the unit's value, whatever
// row sorting gave it. On the warnings page the boxes do not all have the same sense: unchecking
// 2000 stores 0, while unchecking 2007 stores 1.
const ControlCase CONTROL_CASES[] = {
    {"user name", 0, [](PropertyPage &p) { p.SetDlgItemText(2002, "Bo"); },
     [](PREFERENCES &r) { r.general.userName = "Bo"; }},
    {"e-mail", 0, [](PropertyPage &p) { p.SetDlgItemText(2004, "bo@example.org"); },
     [](PREFERENCES &r) { r.general.eMail = "bo@example.org"; }},
    {"units by name in a sorted list", 0,
     [](PropertyPage &p) { p.SendDlgItemMessage(2001, CB_SELECTSTRING, WPARAM(-1), LPARAM("Points")); },
     [](PREFERENCES &r) { r.general.units = 2; }},
    {"scope", 0,
     [](PropertyPage &p) {
         // Moving the radio mark from code sends no notice, so the click is sent separately, as a
         // user's choice would send it.
         p.CheckRadioButton(2005, 2006, 2005);
         p.SendMessage(WM_COMMAND, MAKEWPARAM(2005, BN_CLICKED), 0);
     },
     [](PREFERENCES &r) { r.general.scope = 0; }},
    {"startup dialog", 0, [](PropertyPage &p) { Check(p, 2000, true); },
     [](PREFERENCES &r) { r.general.showStartupDialog = 1; }},
    {"line numbers", 2, [](PropertyPage &p) { Check(p, 2009, true); },
     [](PREFERENCES &r) { r.outline.showLineNumbers = 1; }},
    {"macros", 2, [](PropertyPage &p) { Check(p, 2014, true); },
     [](PREFERENCES &r) { r.outline.activateKeyboardMacros = 1; }},
    {"outline text colour", 2, [](PropertyPage &p) { static_cast<PREF_PAGE_OUTLINE &>(p).textColor = 20; },
     [](PREFERENCES &r) { r.outline.textColor = 20; }},
    {"outline font size", 2,
     [](PropertyPage &p) {
         p.SetDlgItemText(500, "20");
         // The typed size is taken over when the field loses the focus. At 96 dots per inch 20
         // points are 20 * 96 / 72 = 26.7, rounded to 27 pixels, and the minus sign marks a
         // character height in the Win32 font record.
         p.SendDlgItemMessage(500, WM_KILLFOCUS);
     },
     [](PREFERENCES &r) { r.outline.font.lfHeight = -27; }},
    {"notes colour", 3, [](PropertyPage &p) { static_cast<PREF_PAGE_BOXINFO &>(p).notesBackColor = 30; },
     [](PREFERENCES &r) { r.dataDialogs.notesBackColor = 30; }},
    {"analysis view flag", 4, [](PropertyPage &p) { Check(p, 2037, true); },
     [](PREFERENCES &r) { r.analysis.showPathIds = 1; }},
    {"animation delay", 4, [](PropertyPage &p) { p.SetDlgItemText(2041, "12"); },
     [](PREFERENCES &r) { r.analysis.animationDelay = 120; }},
    {"unfitted-box warning shown", 5, [](PropertyPage &p) { Check(p, 2000, false); },
     [](PREFERENCES &r) { r.warnings[9] = 0; }},
    {"no-data-fields warning shown", 5, [](PropertyPage &p) { Check(p, 2001, true); },
     [](PREFERENCES &r) { r.warnings[10] = 0; }},
    {"simulate warning hidden", 5, [](PropertyPage &p) { Check(p, 2007, false); },
     [](PREFERENCES &r) { r.warnings[7] = 1; }},
};

TEST_F(PreferencesTest, EachControlChangesItsOwnField)
{
    for (const ControlCase &c : CONTROL_CASES) {
        PREFERENCES p = Sample();
        ASSERT_TRUE(Run(p, c.page, [&](PREFERENCES_DLG &sheet) {
            // The sheet was opened at this same page, so its controls exist when act looks for
            // them.
            c.act(*sheet.GetPage(c.page));
            Pump();
            Press(sheet, IDOK);
        })) << c.what;
        // The expectation starts from an untouched sample and differs in one field only. An empty
        // difference thus proves both that the field changed and that the others did not.
        PREFERENCES expected = Sample();
        c.expect(expected);
        EXPECT_EQ(Differences(p, expected), "") << c.what;
    }
}

TEST_F(PreferencesTest, CancelChangesNothing)
{
    settings.GetPreferences() = Sample();
    // The editor is installed for the whole program and captures this test, which is why it is
    // taken out again at the end.
    APP_SETTINGS::SetPreferencesEditor([this](PREFERENCES &p, int page) {
        return Run(p, page, [](PREFERENCES_DLG &sheet) {
            EXPECT_EQ(sheet.GetActiveIndex(), PREFERENCES_DLG::PAGE_DIRS);
            // The name is changed on a page that is not the active one, which is then shown before
            // Cancel. The edit must be dropped all the same.
            sheet.GetPage(0)->SetDlgItemText(2002, "Changed");
            Show(sheet, 0);
            Press(sheet, IDCANCEL);
        });
    });
    EXPECT_EQ(settings.EditPreferences(1), 0);
    EXPECT_EQ(Differences(settings.GetPreferences(), Sample()), "");
    // A cancelled dialog leaves no kind of change recorded, so nothing is announced for it.
    EXPECT_EQ(settings.changeKind, 0);

    // OK with a change answers 1 and changes the program's preferences.
    APP_SETTINGS::SetPreferencesEditor([this](PREFERENCES &p, int page) {
        return Run(p, page, [](PREFERENCES_DLG &sheet) {
            sheet.GetPage(0)->SetDlgItemText(2002, "Changed");
            Press(sheet, IDOK);
        });
    });
    EXPECT_EQ(settings.EditPreferences(0), 1);
    EXPECT_EQ(settings.GetPreferences().general.userName, "Changed");
    // Only the user name was edited, so the kind names the general page alone.
    EXPECT_EQ(settings.changeKind, CHANGE_GENERAL);
    APP_SETTINGS::SetPreferencesEditor(nullptr);
}

TEST_F(PreferencesTest, SymbolFieldsHoldOneCharacterUntilEmptied)
{
    PREFERENCES p = Sample();
    ASSERT_TRUE(Run(p, 2, [&](PREFERENCES_DLG &sheet) {
        // The first character typed replaces the loaded text. After that the field is full and
        // ignores further characters until Backspace has emptied it.
        SYMBOL_EDIT &line = sheet.outline.Symbol(PREF_PAGE_OUTLINE::IDC_NEW_TEXT_LINE);
        Type(line, Qt::Key_Bar, "|"); // replaces the shown "/"
        Type(line, Qt::Key_A, "a");   // a second character is ignored
        EXPECT_EQ(TextOf(&line), "|");
        Backspace(line);
        EXPECT_EQ(TextOf(&line), "");
        Type(line, Qt::Key_NumberSign, "#");
        EXPECT_EQ(TextOf(&line), "#");
        Press(sheet, IDOK);
    }));
    EXPECT_EQ(p.outline.newTextLine, "#");
    // The field was empty for a moment without any message; emptiness is judged when OK is
    // pressed, not while typing.
    EXPECT_TRUE(boxes.empty());
}

// A pair's two symbols cannot be the same, nor a symbol a blank: the field
// shows its text from before the keystroke again, with the message.
TEST_F(PreferencesTest, PairRulesPutTheOldTextBack)
{
    PREFERENCES p = Sample();
    // Sets the comment pair to braces, so that the opening brace typed below collides with the
    // start symbol.
    p.outline.commentStart = "{";
    p.outline.commentEnd = "}";
    ASSERT_TRUE(Run(p, 2, [&](PREFERENCES_DLG &sheet) {
        SYMBOL_EDIT &end = sheet.outline.Symbol(PREF_PAGE_OUTLINE::IDC_COMMENT_END);
        SYMBOL_EDIT &select = sheet.outline.Symbol(PREF_PAGE_OUTLINE::IDC_SELECT_START);
        // Emptying the field first means that a refused keystroke has to restore the empty text,
        // not the old closing brace.
        Backspace(end);
        Type(end, Qt::Key_BraceLeft, "{");
        EXPECT_EQ(TextOf(&end), "");
        Type(end, Qt::Key_Space, " ");
        EXPECT_EQ(TextOf(&end), "");
        Type(end, Qt::Key_BracketRight, "]");
        EXPECT_EQ(TextOf(&end), "]");
        Backspace(select);
        // The sample's text-select end is this same character, so the rule is also tested from the
        // start field's side.
        Type(select, Qt::Key_ParenRight, ")"); // the same as the text-select end
        EXPECT_EQ(TextOf(&select), "");
        Type(select, Qt::Key_BracketLeft, "[");
        Press(sheet, IDOK);
    }));
    // One message for each of the three refused keystrokes, in the order typed. The accepted ones
    // and the Backspaces add none.
    EXPECT_EQ(boxes, (std::vector<std::string>{"Start and end Comment symbols \ncannot be identical.",
                                               "Text control symbols cannot \ncontain spaces only.",
                                               "Start and end Text Select \nsymbols cannot be identical."}));
    EXPECT_EQ(p.outline.commentEnd, "]");
    EXPECT_EQ(p.outline.textSelectStart, "[");
}

// OK refuses an empty or blank symbol: the last failing field in the order
// text select, comment, text area, text line chooses the message and gets
// the focus; the dialog stays open, on the Outline page even when OK was
// pressed on another.
std::string &SymbolOf(PREFERENCES &p, int id)
{
    // The order of this array follows the control ids, which run on from IDC_NEW_TEXT_LINE without
    // a gap: 2016 is the text line, 2018 the comment start and 2021 the text-select end. An id
    // outside 2016 to 2021 would index past the array. The returned reference points into p.
    std::string *fields[] = {&p.outline.newTextLine, &p.outline.newTextArea,     &p.outline.commentStart,
                             &p.outline.commentEnd,  &p.outline.textSelectStart, &p.outline.textSelEnd};
    return *fields[id - PREF_PAGE_OUTLINE::IDC_NEW_TEXT_LINE];
}

struct BlankCase {
    std::vector<int> blank; // symbols stored blank
    int typedAway;          // a symbol emptied with Backspace, 0 for none
    int okPage;
    UINT message;
    int field;
};

// In the second case both text-select symbols are blank and the end field, 2021, wins as the later
// one. In the third, text area comes after text select, so 2017 wins although 2021 is listed
// first. The last case empties the comment start and presses OK on page 0, which must bring the
// Outline page back.
const BlankCase BLANK_CASES[] = {
    {{2016}, 0, 2, 1791, 2016},
    {{2020, 2021}, 0, 2, 1789, 2021},
    {{2021, 2017}, 0, 2, 1790, 2017},
    {{}, 2018, 0, 1789, 2018},
};

TEST_F(PreferencesTest, OkRefusesBlankSymbols)
{
    for (const BlankCase &c : BLANK_CASES) {
        // Every case expects exactly one message, so those of the case before are dropped.
        boxes.clear();
        PREFERENCES p = Sample();
        // The blank goes straight into the record because the field itself would refuse a typed
        // one.
        for (int id : c.blank)
            SymbolOf(p, id).assign(1, ' ');
        const bool ok = Run(p, 2, [&](PREFERENCES_DLG &sheet) {
            if (c.typedAway)
                Backspace(sheet.outline.Symbol(c.typedAway));
            // Shown after the typing, so that OK is pressed from the page that the case names.
            Show(sheet, c.okPage);
            Press(sheet, IDOK);
            EXPECT_TRUE(sheet.IsWindowVisible()) << c.message;
            EXPECT_EQ(sheet.GetActivePage(), &sheet.outline) << c.message;
            EXPECT_EQ(GetFocus(), sheet.outline.Symbol(c.field).GetSafeHwnd()) << c.message;
            // The refused OK left the dialog open, and Cancel is what ends it; hence the false
            // answer below.
            Press(sheet, IDCANCEL);
        });
        EXPECT_FALSE(ok);
        ASSERT_EQ(boxes.size(), 1u) << c.message << ": " << boxes[0];
        EXPECT_EQ(boxes[0], LoadResourceString(c.message));
    }
}

TEST_F(PreferencesTest, AnimationDelayShowsInTensOfMilliseconds)
{
    PREFERENCES p = Sample();
    p.analysis.animationDelay = 25;
    ASSERT_TRUE(Run(p, 4, [&](PREFERENCES_DLG &sheet) {
        // The display divides by ten and drops the remainder, so 25 shows as 2. OK multiplies it
        // back to 20, even though nobody touched the field: only multiples of ten survive the
        // dialog unchanged.
        EXPECT_EQ(TextOf(sheet.analysis.GetDlgItem(2041)), "2");
        Press(sheet, IDOK);
    }));
    EXPECT_EQ(p.analysis.animationDelay, 20);

    // A delay out of range is refused with a message and the dialog stays.
    ASSERT_TRUE(Run(p, 4, [&](PREFERENCES_DLG &sheet) {
        // 500 would mean 5000 milliseconds and is refused, whereas 100 means 1000 and is accepted.
        // Run still answers true, because the second OK succeeds.
        sheet.analysis.SetDlgItemText(2041, "500");
        Press(sheet, IDOK);
        EXPECT_TRUE(sheet.IsWindowVisible());
        EXPECT_EQ(boxes.size(), 1u);
        sheet.analysis.SetDlgItemText(2041, "100");
        Press(sheet, IDOK);
    }));
    EXPECT_EQ(p.analysis.animationDelay, 1000);
}

TEST_F(PreferencesTest, DirectoriesListFiveKindsAndModifyTakesAnExistingFolder)
{
    PREFERENCES p = Sample();
    ASSERT_TRUE(Run(p, 1, [&](PREFERENCES_DLG &sheet) {
        ListCtrl &list = sheet.dirs.list;
        ASSERT_EQ(list.GetItemCount(), 5);
        EXPECT_EQ(list.GetItemText(0, 0), "Diagrams");
        EXPECT_EQ(list.GetItemText(4, 0), "Clip Art Files");
        // Rows are not folder numbers: row 0 shows folder 1, row 2 folder 3 and row 3 folder 5.
        EXPECT_EQ(list.GetItemText(3, 1), "/srv/kestrova/folder5"); // temporary files
        // The first row is already selected at opening, so the Modify below needs no click in the
        // list first.
        EXPECT_EQ(list.GetNextItem(-1, LVNI_SELECTED), 0);
        // The picker answers OK with a folder that does not exist, and the row must keep its old
        // path.
        PickFolder(folder + "/missing");
        Press(sheet.dirs, 2008);
        EXPECT_EQ(list.GetItemText(0, 1), "/srv/kestrova/folder1");
        // Row 0 is deselected explicitly before row 2 is selected, so that Modify finds just one
        // selected row.
        list.SetItemState(0, 0, LVIS_SELECTED | LVIS_FOCUSED);
        list.SetItemState(2, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        PickFolder(folder);
        Press(sheet.dirs, 2008);
        EXPECT_EQ(list.GetItemText(2, 1), folder);
        Press(sheet, IDOK);
    }));
    PREFERENCES expected = Sample();
    // Row 2 was modified, and its path belongs to entry 3 of the record. No other folder may have
    // changed.
    expected.directories.folders[3] = folder; // diagram templates
    EXPECT_EQ(Differences(p, expected), "");
}

TEST_F(PreferencesTest, ChangeDirectoryAnswersTheChosenFolder)
{
    std::string path = "/srv/kestrova/shapes";
    SetModalDialogScript([&](Dialog &dialog) {
        // The cast to a reference throws if any other dialog comes up, so the script cannot
        // quietly act on the wrong one.
        auto &change = dynamic_cast<CHANGE_DIR_DLG &>(dialog);
        EXPECT_EQ(change.list.GetItemText(0, 0), "Shapes");
        // The caller's string still has its first value while the dialog is open, and the list
        // shows that value.
        EXPECT_EQ(change.list.GetItemText(0, 1), path);
        // Installed before Modify is pressed, because that click opens the picker and needs its
        // answer at once.
        PickFolder(folder);
        change.SendMessage(WM_COMMAND, MAKEWPARAM(CHANGE_DIR_DLG::IDC_MODIFY, BN_CLICKED), 0);
        change.SendMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    });
    EXPECT_TRUE(ChangeDirectory(1712, path));
    // The picked folder is handed back through the same argument that supplied the starting one.
    EXPECT_EQ(path, folder);
}

} // namespace
