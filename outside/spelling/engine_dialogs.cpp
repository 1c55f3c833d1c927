/*
 * Runs the spelling engine's two modal dialogs, one for its options and one for the user's word
 * lists, from templates built in code. The options dialog reads the flags when it opens and stores
 * them only on OK. The word list dialog has nothing to confirm: each Add or Remove loads the
 * chosen list from its path, changes it, has the engine reload it and fills the list box again.
 * The entry functions at the end wrap a window handle and run a dialog to its close.
 */
#include "engine_dialogs.h"
#include "engine_settings.h"
#include "hunspell_dictionary.h"
#include "spell_session.h"
#include "word_lexicon.h"
#include "platform/ui/control_styles.h"
#include "platform/ui/controls.h"
#include "platform/ui/window_styles.h"
#include <algorithm>
#include <sstream>

namespace {

// The index ties three things together: a flag's name here, its text in OPTION_TEXTS and its check
// box, whose id is IDC_CAPITALIZED plus the index. A new option needs an entry in both arrays, the
// next id in sequence and a higher count in the three loops that run to 4.
constexpr const char *OPTION_NAMES[] = {"IgnoreCapitalizedWords", "IgnoreAllCapsWords", "IgnoreWordsWithDigits",
                                        "ReportDoubledWords"};
constexpr const char *OPTION_TEXTS[] = {"Ignore words that begin with a &capital", "Ignore words in c&apitals",
                                        "Ignore words with &digits", "Report &doubled words"};

// Empty pieces are dropped, so "a.tlx,,b.tlx" gives two names. Blanks around a comma stay part of
// the name.
std::vector<std::string> SplitList(const std::string &list)
{
    std::vector<std::string> names;
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty())
            names.push_back(name);
    return names;
}

DialogItemTemplate Item(const char *className, const char *text, int id, DWORD style, short x, short y, short cx,
                        short cy)
{
    DialogItemTemplate item;
    item.className = className;
    item.text = text;
    item.id = id;
    // Callers pass only the styles that differ; child and visible are added for each item.
    item.style = WS_CHILD | WS_VISIBLE | style;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    return item;
}

DialogTemplate Frame(const char *caption, short cx, short cy)
{
    DialogTemplate frame;
    // DS_SETFONT makes the point size and face below count. Positions and sizes are in dialog
    // units, which scale with that font.
    frame.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    frame.caption = caption;
    frame.pointSize = 8;
    frame.face = "MS Shell Dlg";
    frame.cx = cx;
    frame.cy = cy;
    return frame;
}

} // namespace

std::vector<std::string> MainDictionaryStatus(const std::string &mainLexFiles)
{
    std::vector<std::string> lines;
    for (const std::string &name : SplitList(mainLexFiles)) {
        // An empty language means the name stands for no known language, and must be sorted out
        // before a system dictionary is looked up by language.
        const std::string language = LexiconLanguage(name);
        if (language.empty())
            lines.push_back(name + ": a dictionary file of its own");
        else if (FindSystemDictionary(language).empty())
            lines.push_back(name + ": " + language + ", the system has no dictionary for this language");
        else
            lines.push_back(name + ": " + language + ", installed");
    }
    return lines;
}

// ---- options --------------------------------------------------------------

INT_PTR SpellOptionsDialog::DoModal()
{
    // RunModal is given only the template, so the parent has to be set before it.
    parentWindow = owner;
    return RunModal(Template());
}

DialogTemplate SpellOptionsDialog::Template() const
{
    DialogTemplate frame = Frame("Spelling Options", 220, 150);
    // The boxes stand at 8, 22, 36 and 50; the last ends at 60, just above the label at 66. A
    // fifth would run into the label, so the items below would have to move.
    for (int i = 0; i < 4; ++i)
        frame.items.push_back(Item("Button", OPTION_TEXTS[i], int(IDC_CAPITALIZED) + i, BS_AUTOCHECKBOX | WS_TABSTOP,
                                   8, short(8 + 14 * i), 200, 10));
    frame.items.push_back(Item("Static", "Main dictionaries:", -1, SS_LEFT, 8, 66, 200, 8));
    frame.items.push_back(Item("Static", "", IDC_DICTIONARIES, SS_LEFT | SS_SUNKEN, 8, 78, 204, 44));
    frame.items.push_back(Item("Button", "OK", IDOK, BS_DEFPUSHBUTTON | WS_TABSTOP, 104, 128, 50, 14));
    frame.items.push_back(Item("Button", "Cancel", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 162, 128, 50, 14));
    return frame;
}

BOOL SpellOptionsDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    for (int i = 0; i < 4; ++i)
        CheckDlgButton(int(IDC_CAPITALIZED) + i, EngineFlag(OPTION_NAMES[i]) ? BST_CHECKED : BST_UNCHECKED);
    // The lines are joined with a break between them and none at the end, since one static control
    // shows them all.
    std::string status;
    for (const std::string &line : MainDictionaryStatus(EngineSetting(true, "MainLexFiles", "en_US.dic")))
        status += (status.empty() ? "" : "\n") + line;
    SetDlgItemText(IDC_DICTIONARIES, status.c_str());
    return TRUE;
}

void SpellOptionsDialog::OnOK()
{
    // All four flags are written, changed or not, and before the dialog ends, while the check
    // boxes can still be read.
    for (int i = 0; i < 4; ++i)
        SetEngineFlag(OPTION_NAMES[i], IsDlgButtonChecked(int(IDC_CAPITALIZED) + i) == BST_CHECKED);
    EndDialog(IDOK);
}

// ---- dictionaries ---------------------------------------------------------

KV_BEGIN_MESSAGE_MAP(LexiconDialog, Dialog)
    MapControl(CBN_SELCHANGE, IDC_LEXICON, &LexiconDialog::OnLexiconChosen),
    MapCommand(IDC_ADD_WORD, &LexiconDialog::OnAddWord),
    MapCommand(IDC_REMOVE_WORD, &LexiconDialog::OnRemoveWord),
KV_END_MESSAGE_MAP()

INT_PTR LexiconDialog::DoModal()
{
    parentWindow = owner;
    return RunModal(Template());
}

DialogTemplate LexiconDialog::Template() const
{
    DialogTemplate frame = Frame("Dictionaries", 230, 160);
    frame.items.push_back(Item("Static", "&Word list:", -1, SS_LEFT, 8, 9, 50, 8));
    frame.items.push_back(Item("ComboBox", "", IDC_LEXICON, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 60, 7, 162, 80));
    frame.items.push_back(Item("ListBox", "", IDC_WORDS, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 8, 24, 156, 110));
    frame.items.push_back(Item("Edit", "", IDC_WORD, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 8, 140, 156, 12));
    // Add has the default button style, so that Enter after typing a word adds it instead of
    // closing the dialog.
    frame.items.push_back(Item("Button", "&Add", IDC_ADD_WORD, BS_DEFPUSHBUTTON | WS_TABSTOP, 172, 138, 50, 14));
    frame.items.push_back(Item("Button", "&Remove", IDC_REMOVE_WORD, BS_PUSHBUTTON | WS_TABSTOP, 172, 24, 50, 14));
    frame.items.push_back(Item("Button", "Close", IDCANCEL, BS_PUSHBUTTON | WS_TABSTOP, 172, 42, 50, 14));
    return frame;
}

BOOL LexiconDialog::OnInitDialog()
{
    Dialog::OnInitDialog();
    char folder[4096] = {};
    SSCE_GetUserLexPath(folder, sizeof folder);
    auto *lexicons = static_cast<ComboBox *>(GetDlgItem(IDC_LEXICON));
    for (const std::string &name : SplitList(EngineSetting(false, "UserLexFiles", "user.tlx"))) {
        // A name with a slash of either kind is used as a path of its own; a bare name is put in
        // the user's folder. With the folder "/home/lex", "user.tlx" becomes "/home/lex/user.tlx".
        const bool hasFolder = name.find('/') != std::string::npos || name.find('\\') != std::string::npos;
        std::string path = hasFolder ? name : std::string(folder) + "/" + name;
        // Done after the joining, so that backslashes in the folder are turned as well.
        std::replace(path.begin(), path.end(), '\\', '/');
        // paths and the combo box are filled in the same order, and CurrentPath uses the selected
        // index for both. Sorting the combo box would make it pick the wrong file.
        paths.push_back(path);
        if (lexicons)
            lexicons->AddString(name.c_str());
    }
    if (lexicons && !paths.empty())
        lexicons->SetCurSel(0);
    // Setting the selection from code sends no CBN_SELCHANGE, so the first list's words have to be
    // filled in here.
    FillWords();
    return TRUE;
}

std::string LexiconDialog::CurrentPath() const
{
    const auto *lexicons = static_cast<ComboBox *>(GetDlgItem(IDC_LEXICON));
    const int index = lexicons ? lexicons->GetCurSel() : -1;
    // An empty string stands for no selection or no combo box; the callers test for it before they
    // open a lexicon.
    return index >= 0 && size_t(index) < paths.size() ? paths[size_t(index)] : std::string();
}

// A change entry shows its change after an arrow.
void LexiconDialog::FillWords()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_WORDS));
    if (!list)
        return;
    // Cleared before the path is tested, so that without a chosen list no old words stay on show.
    list->ResetContent();
    const std::string path = CurrentPath();
    if (path.empty())
        return;
    WordLexicon lexicon(path);
    lexicon.Load();
    for (const auto &[word, entry] : lexicon.Entries()) {
        const std::string shown = entry.otherWord.empty() ? word : word + " -> " + entry.otherWord;
        list->AddString(shown.c_str());
    }
}

void LexiconDialog::OnLexiconChosen()
{
    FillWords();
}

void LexiconDialog::OnAddWord()
{
    std::string word;
    GetDlgItemText(IDC_WORD, word);
    const std::string path = CurrentPath();
    if (word.empty() || path.empty() || word.find_first_of("\t\r\n") != std::string::npos)
        return;
    WordLexicon lexicon(path);
    // Any load result but loaded stops the change. On this return the typed word stays in its
    // field, which is cleared only after a successful add.
    if (lexicon.Load() != WordLexicon::LoadResult::loaded || !lexicon.Add(word, SSCE_IGNORE_ACTION, ""))
        return;
    // The change was made through this method's own WordLexicon, so the engine has to be told to
    // read the list again.
    ReloadEngineWordList(path);
    SetDlgItemText(IDC_WORD, "");
    FillWords();
}

void LexiconDialog::OnRemoveWord()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_WORDS));
    const std::string path = CurrentPath();
    if (!list || list->GetCurSel() < 0 || path.empty())
        return;
    std::string shown;
    list->GetText(list->GetCurSel(), shown);
    // Undoes the form FillWords gives a change entry: "teh -> the" yields "teh". Without an arrow
    // find returns npos, and substr then keeps the whole text.
    const std::string word = shown.substr(0, shown.find(" -> "));
    WordLexicon lexicon(path);
    if (lexicon.Load() != WordLexicon::LoadResult::loaded || !lexicon.Remove(word))
        return;
    ReloadEngineWordList(path);
    FillWords();
}

S16 RunOptionsDialog(HWND parent)
{
    SpellOptionsDialog dialog(Window::FromHandle(parent));
    // The dialog's result is dropped: the caller gets 0 after Cancel as well as after OK.
    dialog.DoModal();
    return 0;
}

S16 RunLexiconDialog(HWND parent)
{
    LexiconDialog dialog(Window::FromHandle(parent));
    dialog.DoModal();
    return 0;
}
