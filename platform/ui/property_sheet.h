// Property sheets: pages (child dialogs from templates) under a row of
// tabs, with OK, Cancel and Apply; or, in wizard mode, one page after
// another with Back, Next and Finish. Pages are made when first shown.
#pragma once
#include "dialog.h"
#include <string>
#include <vector>

class PropertySheet;
class TabCtrl;

constexpr DWORD PSWIZB_BACK = 0x1, PSWIZB_NEXT = 0x2, PSWIZB_FINISH = 0x4, PSWIZB_DISABLEDFINISH = 0x8;
constexpr int PSBTN_BACK = 0, PSBTN_NEXT = 1, PSBTN_FINISH = 2, PSBTN_OK = 3, PSBTN_APPLYNOW = 4, PSBTN_CANCEL = 5;
// The sheet's own buttons: no Apply; a Help button (IDHELP) beside Cancel
// (in wizard mode too).
constexpr DWORD PSH_NOAPPLYNOW = 0x80, PSH_HASHELP = 0x200;
constexpr UINT ID_APPLY_NOW = 0x3021, ID_WIZBACK = 0x3023, ID_WIZNEXT = 0x3024, ID_WIZFINISH = 0x3025;

class PropertyPage : public Dialog {
    KV_DECLARE_DYNAMIC(PropertyPage)
public:
    explicit PropertyPage(UINT templateId, UINT captionId = 0);

    virtual BOOL OnSetActive(); // TRUE
    virtual BOOL OnKillActive(); // UpdateData(TRUE)
    virtual BOOL OnApply(); // OnOK, TRUE
    void OnOK() override; // nothing: the sheet ends
    void OnCancel() override; // nothing
    virtual void OnReset();
    virtual BOOL OnQueryCancel(); // TRUE
    // 0: the next page in order; -1: stay; another value: the page with that template id.
    virtual LRESULT OnWizardBack();
    virtual LRESULT OnWizardNext();
    virtual BOOL OnWizardFinish(); // TRUE ends the wizard
    // Enables Apply while any page is modified.
    void SetModified(BOOL changed = TRUE);
    BOOL IsModified() const { return modified; }
    PropertySheet *GetSheet() const { return sheet; }
    // Enter and Escape belong to the sheet.
    BOOL PreTranslateMessage(MSG *) override { return FALSE; }
    const std::string &GetCaption() const { return caption; }

private:
    friend class PropertySheet;
    PropertySheet *sheet = nullptr;
    std::string caption;
    BOOL modified = FALSE;
};

class PropertySheet : public Dialog {
    KV_DECLARE_DYNAMIC(PropertySheet)
public:
    explicit PropertySheet(const char *caption, Window *parent = nullptr, UINT selectPage = 0);
    explicit PropertySheet(UINT captionId, Window *parent = nullptr, UINT selectPage = 0);
    ~PropertySheet() override;

    void AddPage(PropertyPage *page); // the caller keeps the page
    void RemovePage(int index);
    int GetPageCount() const { return static_cast<int>(pages.size()); }
    PropertyPage *GetPage(int index) const;
    PropertyPage *GetActivePage() const { return GetPage(active); }
    int GetActiveIndex() const { return active; }
    BOOL SetActivePage(int index);
    // The page the sheet shows first when it opens next (while it has no window).
    void SetStartPage(int index) { active = index; }
    TabCtrl *GetTabControl() const;

    INT_PTR DoModal() override;
    BOOL Create(Window *parent = nullptr);
    void SetWizardMode() { wizard = true; }
    // PSH_NOAPPLYNOW, PSH_HASHELP; before the sheet has its window.
    void SetSheetFlags(DWORD flags) { sheetFlags = flags; }
    void SetWizardButtons(DWORD flags);
    void SetTitle(const char *text);
    // Acts as the user pressing a button (PSBTN_...).
    BOOL PressButton(int button);

    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;
    void OnApplyNow();
    void OnWizardBack();
    void OnWizardNext();
    void OnWizardFinish();
    void OnTabChanging(NMHDR *header, LRESULT *result);
    void OnTabChanged(NMHDR *header, LRESULT *result);

    // --- Layer internals
    void PageModified();

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    DialogTemplate SheetTemplate() const;
    BOOL ShowPage(int index);
    bool FocusActivePage();
    bool ApplyAll();

    std::string caption;
    std::vector<PropertyPage *> pages;
    int active = 0;
    bool wizard = false;
    DWORD sheetFlags = 0;
    DWORD wizardButtons = PSWIZB_BACK | PSWIZB_NEXT;
};
