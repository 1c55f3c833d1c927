// The modeless "Word Not Found In Dictionary" dialog of a spell check: it
// takes the walk over the active document's texts step by step, hiding
// while the walk runs and showing each word the engine stops at with its
// suggestions and the usual choices. At most one exists; it owns the walk,
// opens where it was last closed in the run and deletes itself when its
// window is gone.
#pragma once
#include "platform/ui/dialog.h"
#include <memory>
#include <string>

class SPELL_ENGINE;
class SPELL_TEXT_SOURCE;

class SPELL_CHECK_DLG : public Dialog {
    KV_DECLARE_DYNAMIC(SPELL_CHECK_DLG)
public:
    static constexpr UINT IDD = 205;
    static constexpr int32_t TOOL_ID = 363;
    enum CONTROL : UINT {
        IDC_CHANGE_TO = 314,
        IDC_NOT_IN_DICTIONARY = 315,
        IDC_SUGGESTIONS = 316,
        IDC_ADD_TO = 318,
        IDC_CHANGE = 321,
        IDC_CHANGE_ALL = 322,
        IDC_IGNORE = 326,
        IDC_IGNORE_ALL = 327,
        IDC_OPTIONS = 328,
        IDC_ADD = 330,
        IDC_HELP_BUTTON = 331,
        IDC_DICTIONARIES = 332,
    };

    // The Spelling command: unless the spell checker is missing or the
    // dialog is open, opens the engine when needed and starts the walk.
    static SPELL_CHECK_DLG *Start();

    SPELL_CHECK_DLG(SPELL_ENGINE &engine, std::unique_ptr<SPELL_TEXT_SOURCE> source, Window *parent);
    ~SPELL_CHECK_DLG() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    // The next word the walk stops at, or the end of the walk.
    void CheckNextWord();

    void OnIgnore();
    void OnIgnoreAll();
    void OnChange();
    void OnChangeAll();
    void OnAdd();
    void OnSuggestionChosen();
    void OnOptions();
    void OnDictionaries();
    void OnHelpButton();
    void OnCancel() override;
    void OnOK() override;

    SPELL_TEXT_SOURCE &Source() { return *source; }

protected:
    void FillSuggestions();
    LRESULT OnRefreshFromSelection(WPARAM wParam, LPARAM lParam);
    LRESULT OnActivateMessage(WPARAM wParam, LPARAM lParam);
    void OnDestroy();
    void PostNcDestroy() override;
    KV_DECLARE_MESSAGE_MAP()

private:
    SPELL_ENGINE &engine;
    std::unique_ptr<SPELL_TEXT_SOURCE> source;
    std::string word, otherWord, proposal;
    std::string changeTo;
    int lexiconIndex = -1;
};
