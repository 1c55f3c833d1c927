// The two pages of the Find and Replace sheet, both bound to the program's
// FIND_OPTIONS and working on the text walker of the active document: the
// Find page (Find Next) and the Find and Replace page (Find Next, Replace,
// Replace All). Each is listed among the tool windows while it exists, so
// that a selection change reaches it.
#pragma once
#include "document/text_search.h"
#include "platform/ui/property_sheet.h"
#include <string>

class DOC_FIND_CONTEXT;
class FIND_OPTIONS;
class VANTO_DOC;

class VT_FindPage : public PropertyPage {
    KV_DECLARE_DYNAMIC(VT_FindPage)
public:
    static constexpr UINT IDD = 201;
    static constexpr int32_t TOOL_ID = 361;
    enum CONTROL : UINT {
        IDC_FIND_TEXT = 310,
        IDC_WHERE = 311,
        IDC_DIRECTION = 312,
        IDC_REPLACE_TEXT = 314,
        IDC_MATCH_CASE = 4,
        IDC_FIND_NEXT = 320,
        IDC_REPLACE = 321,
        IDC_REPLACE_ALL = 322,
        IDC_CANCEL_BUTTON = 323,
        IDC_HELP_BUTTON = 324,
    };

    explicit VT_FindPage(FIND_OPTIONS &options) : VT_FindPage(options, IDD, TOOL_ID, TEXT_SEARCH::REVISIT_START) {}
    ~VT_FindPage() override;

    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;
    // The options into the controls, and the controls into the options.
    virtual void LoadOptions();
    void StoreOptions();
    // The next hit from the active document's place; 0 for none.
    int FindNext(bool select);

    void OnFindNext();
    virtual void OnCancelButton();
    void OnHelpButton();
    void OnScopeChanged();
    LRESULT OnRefreshFromSelection(WPARAM wParam, LPARAM lParam);

protected:
    VT_FindPage(FIND_OPTIONS &options, UINT templateId, int32_t toolId, TEXT_SEARCH::WRAP wrap);
    void OnDestroy();
    // The program closing its tool windows closes the sheet.
    void OnClose();
    // The list of the combo from the history: entries until the first empty one.
    void FillHistory(UINT comboId, bool replaceHistory);
    // The active document's walker, or null.
    static DOC_FIND_CONTEXT *Context(VANTO_DOC **document = nullptr);
    KV_DECLARE_MESSAGE_MAP()

    FIND_OPTIONS &options;
    std::string findText, replaceText;
    int scope = 0, direction = 0, matchCase = 0;
    int32_t toolId;
    TEXT_SEARCH::WRAP wrap;
};

class VT_FindReplacePage : public VT_FindPage {
    KV_DECLARE_DYNAMIC(VT_FindReplacePage)
public:
    static constexpr UINT IDD = 202;
    static constexpr int32_t TOOL_ID = 362;

    explicit VT_FindReplacePage(FIND_OPTIONS &options)
        : VT_FindPage(options, IDD, TOOL_ID, TEXT_SEARCH::STOP_AT_START)
    {
    }

    // Also the replacement and, with an active document, Replace enabled
    // exactly while the walker's place holds a hit, Replace All while there
    // is a text to find.
    void LoadOptions() override;
    void OnCancelButton() override;
    void OnReplace();
    // All hits from the walker's place as one undo step, the first found
    // first when the place holds none; the end tells how many.
    void OnReplaceAll();
    void OnFindTextChanged();
    void OnFindTextPicked();

protected:
    KV_DECLARE_MESSAGE_MAP()
};
