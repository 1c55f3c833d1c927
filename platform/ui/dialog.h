// A dialog built from a dialog template of the resources: its controls by
// id, data exchange (UpdateData/DoDataExchange), Enter and Escape as the
// default button and Cancel, modal (DoModal runs a nested loop until
// EndDialog and answers its result) or modeless (Create). A dialog whose
// template has WS_CHILD is a page inside another window.
#pragma once
#include "data_exchange.h"
#include "dialog_template.h"
#include "dialog_units.h"
#include "window.h"
#include <functional>
#include <memory>

class Font;
class ModalLoop;

class Dialog : public Window {
    KV_DECLARE_DYNAMIC(Dialog)
public:
    Dialog();
    explicit Dialog(UINT templateId, Window *parent = nullptr);
    ~Dialog() override;

    // Runs the dialog modally; the id that ended it, or -1 when it could not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog (or a page, for a WS_CHILD template).
    virtual BOOL Create(UINT templateId, Window *parent = nullptr);
    BOOL CreateIndirect(const DialogTemplate &dialogTemplate, Window *parent = nullptr);
    // Ends a modal dialog with the result; hides a modeless one.
    void EndDialog(int result);

    virtual BOOL OnInitDialog(); // UpdateData(FALSE); TRUE gives the focus to the first control
    virtual void OnOK(); // UpdateData(TRUE), then EndDialog(IDOK)
    virtual void OnCancel(); // EndDialog(IDCANCEL)
    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(DataExchange *dx);

    // The first control the Tab key stops at (enabled and shown), or null.
    Window *FirstTabStop() const;
    void NextDlgCtrl();
    void PrevDlgCtrl();
    void GotoDlgCtrl(Window *control);
    void SetDefID(UINT id);
    DWORD GetDefID() const; // MAKELONG(id, DC_HASDEFID)
    // Dialog units of this dialog's font to pixels.
    void MapDialogRect(RECT *rect) const;
    DialogBaseUnits GetBaseUnits() const { return baseUnits; }
    UINT GetTemplateId() const { return templateId; }
    BOOL IsModal() const { return modal; }

    // Enter and Escape inside the dialog.
    BOOL PreTranslateMessage(MSG *msg) override;
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // Builds the dialog from the template and runs it until EndDialog.
    INT_PTR RunModal(const DialogTemplate &dialogTemplate);
    QWidget *CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget) override;
    bool PaintsItself() const override;
    LRESULT OnInitDialogMessage(WPARAM, LPARAM);
    void OnOKCommand();
    void OnCancelCommand();
    KV_DECLARE_MESSAGE_MAP()

    UINT templateId = 0;
    Window *parentWindow = nullptr; // the owner given at construction

private:
    BOOL Build(const DialogTemplate &dialogTemplate, Window *parent);
    Window *DefaultButton() const;

    std::unique_ptr<Font> font;
    DialogBaseUnits baseUnits;
    BOOL modal = FALSE;
    ModalLoop *loop = nullptr;
    UINT defaultId = 0;
};

// Called with every modal dialog once it is built, before its loop runs:
// tests answer modal dialogs with it (pressing a button ends the dialog).
// Empty to run them as usual.
using ModalDialogScript = std::function<void(Dialog &dialog)>;
void SetModalDialogScript(ModalDialogScript script);

constexpr WORD DC_HASDEFID = 0x534B;
constexpr UINT DM_GETDEFID = WM_USER + 0, DM_SETDEFID = WM_USER + 1;

// Creates the controls of a template as children of host, in template
// order, in the font given.
void CreateDialogControls(Window *host, const DialogTemplate &dialogTemplate, DialogBaseUnits units, Font *font);
BOOL MapDialogRect(HWND dialog, RECT *rect);
