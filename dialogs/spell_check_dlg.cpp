/*
 * Runs a spell check as a loop driven by the user's choices. Start opens the engine, creates the
 * window and calls CheckNextWord, which either shows the next word the walk stops at or reports
 * the end and destroys the window. The ignore, change and add handlers act on the walk and then
 * return to CheckNextWord, so nothing waits on the stack while the user decides. The open flag and
 * the last rectangle sit in the shared find options, where OnDestroy leaves them for the next
 * Start.
 */
#include "spell_check_dlg.h"
#include "tab_dialog.h"
#include "tool_window_list.h"
#include "document/find_hit_display.h"
#include "document/find_options.h"
#include "document/spell_engine.h"
#include "document/spell_text_source.h"
#include "document/vanto_doc.h"
#include "document/wmu_messages.h"
#include "outside/spelling/ssce.h"
#include "platform/ui/app.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include "settings/app_settings.h"
#include <vector>

namespace {

constexpr UINT IDS_COMPLETED = 4312;     // "Spell checking completed."
constexpr UINT IDS_ENGINE_FAILED = 4320; // the walk stopped on an engine failure
constexpr int SUGGESTION_BYTES = 4096;
constexpr int SUGGESTION_SCORES = 4096;
constexpr DWORD HELP_CONTEXT_WORD = 100;

bool SpellCheckerPresent()
{
    // Without a settings object the checker counts as present; only settings that deny it block
    // the command.
    const APP_SETTINGS *settings = APP_SETTINGS::Current();
    return !settings || settings->spellCheckerPresent;
}

} // namespace

KV_IMPLEMENT_DYNAMIC(SPELL_CHECK_DLG, Dialog)

KV_BEGIN_MESSAGE_MAP(SPELL_CHECK_DLG, Dialog)
    MapCommand(IDC_IGNORE, &SPELL_CHECK_DLG::OnIgnore),
    MapCommand(IDC_IGNORE_ALL, &SPELL_CHECK_DLG::OnIgnoreAll),
    MapCommand(IDC_CHANGE, &SPELL_CHECK_DLG::OnChange),
    MapCommand(IDC_CHANGE_ALL, &SPELL_CHECK_DLG::OnChangeAll),
    MapCommand(IDC_ADD, &SPELL_CHECK_DLG::OnAdd),
    MapCommand(IDC_OPTIONS, &SPELL_CHECK_DLG::OnOptions),
    MapCommand(IDC_DICTIONARIES, &SPELL_CHECK_DLG::OnDictionaries),
    MapCommand(IDC_HELP_BUTTON, &SPELL_CHECK_DLG::OnHelpButton),
    MapControl(LBN_SELCHANGE, IDC_SUGGESTIONS, &SPELL_CHECK_DLG::OnSuggestionChosen),
    MapMessage(WMU_REFRESH_FROM_SELECTION, &SPELL_CHECK_DLG::OnRefreshFromSelection),
    MapMessage(WM_ACTIVATE, &SPELL_CHECK_DLG::OnActivateMessage),
    MapWm<WM_DESTROY>(&SPELL_CHECK_DLG::OnDestroy),
KV_END_MESSAGE_MAP()

SPELL_CHECK_DLG *SPELL_CHECK_DLG::Start()
{
    FIND_OPTIONS &options = GetFindOptions();
    if (!SpellCheckerPresent() || options.spellDialogOpen || !GetActiveDocument())
        return nullptr;
    SPELL_ENGINE &engine = GetSpellEngine();
    SPELL_ENGINE::NameSettingsTree();
    if (!engine.IsOpen())
        engine.Open();
    // Success is read back through IsOpen, so a failed opening ends here, before any window
    // exists.
    if (!engine.IsOpen())
        return nullptr;
    // The walk gets a function instead of a pointer, so each call yields the document active at
    // that moment.
    auto source = std::make_unique<SPELL_TEXT_SOURCE>(engine, [] { return GetActiveDocument(); });
    Window *main = GetMainWnd();
    auto *dialog = new SPELL_CHECK_DLG(engine, std::move(source), main);
    if (!dialog->Create(IDD, main)) {
        delete dialog;
        return nullptr;
    }
    // Must be set before CheckNextWord: a walk that finds nothing destroys the window inside that
    // call, and OnDestroy clears the flag. Set afterwards, it would stay at 1 with no window and
    // block later starts. The return tests the flag because the object may be deleted by then.
    options.spellDialogOpen = 1;
    if (IsSavedRect(options.spellDialogRect))
        dialog->SetWindowPos(nullptr, options.spellDialogRect.left, options.spellDialogRect.top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    dialog->ShowWindow(SW_SHOW);
    dialog->CheckNextWord();
    // A walk that found nothing has closed the dialog already.
    return options.spellDialogOpen ? dialog : nullptr;
}

SPELL_CHECK_DLG::SPELL_CHECK_DLG(SPELL_ENGINE &spellEngine, std::unique_ptr<SPELL_TEXT_SOURCE> walk, Window *parent)
    : Dialog(IDD, parent), engine(spellEngine), source(std::move(walk))
{
}

SPELL_CHECK_DLG::~SPELL_CHECK_DLG() = default;

BOOL SPELL_CHECK_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Add(this, TOOL_ID);
    return TRUE;
}

// Runs both ways: UpdateData(FALSE) in FillSuggestions writes the members to the controls, and
// UpdateData(TRUE) in the change and add handlers reads them back. otherWord and proposal take no
// part.
void SPELL_CHECK_DLG::DoDataExchange(DataExchange *dx)
{
    ExchangeText(dx, IDC_NOT_IN_DICTIONARY, word);
    ExchangeText(dx, IDC_CHANGE_TO, changeTo);
    ExchangeComboIndex(dx, IDC_ADD_TO, lexiconIndex);
}

void SPELL_CHECK_DLG::CheckNextWord()
{
    ShowWindow(SW_HIDE);
    if (source->HasMoreWords()) {
        word = source->Word();
        otherWord = source->OtherWord();
        // An empty proposal makes FillSuggestions fall back to the first suggestion.
        proposal = source->Proposed() ? otherWord : std::string();
        FillSuggestions();
        ShowWindow(SW_SHOW);
        source->SelectCurrentWord();
        return;
    }
    // HasMoreWords is false both at the end of the texts and after an engine failure; Failed tells
    // the two apart.
    AppMessageBox(source->Failed() ? IDS_ENGINE_FAILED : IDS_COMPLETED, MB_OK | MB_ICONINFORMATION);
    if (VANTO_DOC *document = GetActiveDocument())
        document->GetFindContext().EndTextEditing();
    // This leads to PostNcDestroy, which deletes the object, so neither this method nor a handler
    // that called it may touch a member afterwards.
    DestroyWindow();
}

void SPELL_CHECK_DLG::FillSuggestions()
{
    std::vector<char> words(SUGGESTION_BYTES, '\0');
    std::vector<S16> scores(SUGGESTION_SCORES, 0);
    // Both buffers start zeroed, so a call that writes nothing leaves an empty list.
    SSCE_Suggest(S16(engine.engineId), word.c_str(), SSCE_GetMinSuggestDepth(), words.data(), SUGGESTION_BYTES,
                 scores.data(), SUGGESTION_SCORES);
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_SUGGESTIONS));
    std::string first;
    if (list) {
        list->ResetContent();
        size_t at = 0;
        // The suggestions lie end to end, each closed by a zero byte. With "cat" and "cart", at
        // goes from 0 to 4 to 9, where another zero byte or a score of 0 ends the loop.
        for (size_t i = 0; i < scores.size() && scores[i] > 0 && at < words.size() && words[at]; ++i) {
            const std::string suggestion(&words[at]);
            list->AddString(suggestion.c_str());
            if (first.empty())
                first = suggestion;
            at += suggestion.size() + 1;
        }
    }
    changeTo = !proposal.empty() ? proposal : first;
    // Highlighted only when the field was filled from the suggestions, not from a proposal.
    if (list && proposal.empty() && !first.empty())
        list->SetCurSel(0);
    if (auto *lexicons = static_cast<ComboBox *>(GetDlgItem(IDC_ADD_TO))) {
        lexicons->ResetContent();
        for (const std::string &name : engine.userLexNames)
            lexicons->AddString(name.c_str());
    }
    // Each new word goes back to the first user lexicon; -1 means there is none. UpdateData comes
    // after the combo box is filled, since an index can only select an entry that exists.
    lexiconIndex = engine.userLexNames.empty() ? -1 : 0;
    UpdateData(FALSE);
}

void SPELL_CHECK_DLG::OnSuggestionChosen()
{
    auto *list = static_cast<ListBox *>(GetDlgItem(IDC_SUGGESTIONS));
    if (!list || list->GetCurSel() < 0)
        return;
    // Only the edit field is written. OnChange reads it again, so typing after a choice wins over
    // the choice.
    list->GetText(list->GetCurSel(), changeTo);
    SetDlgItemText(IDC_CHANGE_TO, changeTo.c_str());
}

void SPELL_CHECK_DLG::OnIgnore()
{
    source->SkipWord();
    CheckNextWord();
}

void SPELL_CHECK_DLG::OnIgnoreAll()
{
    source->AddWord(engine.temporaryLex, SSCE_IGNORE_ACTION, otherWord);
    OnIgnore();
}

void SPELL_CHECK_DLG::OnChange()
{
    UpdateData(TRUE);
    source->ReplaceWord(changeTo);
    CheckNextWord();
}

void SPELL_CHECK_DLG::OnChangeAll()
{
    UpdateData(TRUE);
    // AddWord is given only the replacement, so it runs while the walk still stands on the word,
    // before OnChange replaces it and moves on.
    source->AddWord(engine.temporaryLex, SSCE_AUTO_CHANGE_ACTION, changeTo);
    OnChange();
}

void SPELL_CHECK_DLG::OnAdd()
{
    UpdateData(TRUE);
    // The index comes from a combo box filled from userLexNames but is used on userLexIds, so the
    // two must keep the same order. With no valid index nothing is stored and the button acts as
    // Ignore.
    if (lexiconIndex >= 0 && size_t(lexiconIndex) < engine.userLexIds.size())
        source->AddWord(engine.userLexIds[size_t(lexiconIndex)], SSCE_IGNORE_ACTION, otherWord);
    OnIgnore();
}

void SPELL_CHECK_DLG::OnOptions()
{
    Window *owner = parentWindow;
    SSCE_OptionsDlg(owner ? owner->GetSafeHwnd() : HWND{});
}

void SPELL_CHECK_DLG::OnDictionaries()
{
    Window *owner = parentWindow;
    SSCE_EditLexDlg(owner ? owner->GetSafeHwnd() : HWND{});
}

void SPELL_CHECK_DLG::OnHelpButton()
{
    char helpFile[200] = {};
    SSCE_GetHelpFile(helpFile, sizeof helpFile);
    if (App *app = GetApp(); app && helpFile[0])
        app->WinHelp(HELP_CONTEXT_WORD, HELP_CONTEXT);
}

void SPELL_CHECK_DLG::OnCancel()
{
    // A modeless dialog ends by destroying its window; OnDestroy and PostNcDestroy then do the
    // rest.
    DestroyWindow();
}

// Enter takes the default button, Ignore.
void SPELL_CHECK_DLG::OnOK()
{
    OnIgnore();
}

LRESULT SPELL_CHECK_DLG::OnRefreshFromSelection(WPARAM, LPARAM)
{
    if (GetActiveAnalysisMode() == 1)
        OnCancel();
    return 0;
}

LRESULT SPELL_CHECK_DLG::OnActivateMessage(WPARAM wParam, LPARAM)
{
    const LRESULT result = Default();
    FIND_OPTIONS &options = GetFindOptions();
    // Losing activation ends text editing unless editStartedByFind is set. The flag spares one
    // message at most, as it is cleared below on every activation change, gaining included.
    if (LOWORD(wParam) == WA_INACTIVE && !options.editStartedByFind)
        if (VANTO_DOC *document = GetActiveDocument())
            if (FIND_HIT_DISPLAY *display = FIND_HIT_DISPLAY::Installed())
                display->EndTextEditing(*document);
    options.editStartedByFind = 0;
    return result;
}

void SPELL_CHECK_DLG::OnDestroy()
{
    FIND_OPTIONS &options = GetFindOptions();
    options.spellDialogOpen = 0;
    // The window still exists during WM_DESTROY, so this is the last good place to read its
    // position.
    GetWindowRect(&options.spellDialogRect);
    if (TOOL_WINDOW_LIST *list = TOOL_WINDOW_LIST::Current())
        list->Remove(this);
    Default();
}

void SPELL_CHECK_DLG::PostNcDestroy()
{
    // Start creates the dialog with new and nobody else frees it, so it must never be built on the
    // stack.
    delete this;
}
