/*
 * Creates dialogs from templates, runs them modally or modelessly, and gives them their keyboard
 * and default-button behaviour. Create, CreateIndirect and RunModal all go through Build, which
 * makes the window, then its controls, then sends WM_INITDIALOG, whose default handler loads the
 * members into the controls. OK saves them back through UpdateData and ends the dialog only when
 * that succeeds. For a modal dialog EndDialog ends the loop that RunModal waits in, and RunModal
 * then destroys the window.
 */
#include "dialog.h"
#include "app.h"
#include "controls.h"
#include "message_loop.h"
#include "menu.h"
#include "message_box.h"
#include "window_state.h"
#include "../gdi/font.h"
#include <QApplication>
#include <QWidget>

KV_IMPLEMENT_DYNAMIC(Dialog, Window)

KV_BEGIN_MESSAGE_MAP(Dialog, Window)
    MapMessage(WM_INITDIALOG, &Dialog::OnInitDialogMessage),
    MapCommand(IDOK, &Dialog::OnOKCommand),
    MapCommand(IDCANCEL, &Dialog::OnCancelCommand),
KV_END_MESSAGE_MAP()

Dialog::Dialog() = default;

// Only stores the arguments; the window is made later, by DoModal for example.
Dialog::Dialog(UINT id, Window *parent) : templateId(id), parentWindow(parent) {}

Dialog::~Dialog()
{
    if (GetSafeHwnd())
        DestroyWindow();
}

bool Dialog::PaintsItself() const
{
    // A handler for either message in the class's map is enough.
    return FindMessageEntry(WM_PAINT) != nullptr || FindMessageEntry(WM_ERASEBKGND) != nullptr;
}

QWidget *Dialog::CreateWidget(const CREATESTRUCT &cs, QWidget *parentWidget)
{
    // A child dialog keeps empty flags and is embedded in its parent instead of being a window of
    // its own.
    Qt::WindowFlags flags;
    if (!(cs.style & WS_CHILD)) {
        flags = Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
        if (cs.style & WS_MINIMIZEBOX)
            flags |= Qt::WindowMinimizeButtonHint;
        if (cs.style & WS_MAXIMIZEBOX)
            flags |= Qt::WindowMaximizeButtonHint;
        // Replaces the flags gathered so far, so a dialog without a caption loses the minimize and
        // maximize buttons too. The topmost flag has to be added after this.
        if (!(cs.style & WS_CAPTION))
            flags = Qt::Dialog | Qt::FramelessWindowHint;
        if (cs.dwExStyle & WS_EX_TOPMOST)
            flags |= Qt::WindowStaysOnTopHint;
    }
    auto *widget = new QWidget(parentWidget, flags);
    widget->setAutoFillBackground(true);
    return widget;
}

BOOL Dialog::Create(UINT id, Window *parent)
{
    templateId = id;
    // A null parent keeps the one given to the constructor.
    if (parent)
        parentWindow = parent;
    DialogTemplate dialogTemplate;
    if (!LoadDialogTemplate(id, dialogTemplate))
        return FALSE;
    return Build(dialogTemplate, parentWindow);
}

BOOL Dialog::CreateIndirect(const DialogTemplate &dialogTemplate, Window *parent)
{
    if (parent)
        parentWindow = parent;
    return Build(dialogTemplate, parentWindow);
}

// The order matters: the font gives the base units, the units give the pixel sizes, and the
// controls must exist before WM_INITDIALOG is sent.
BOOL Dialog::Build(const DialogTemplate &t, Window *parent)
{
    const LOGFONT logFont = DialogFontOf(t);
    baseUnits = ComputeDialogBaseUnits(logFont);
    font = std::make_unique<Font>();
    font->CreateFontIndirect(&logFont);
    const bool child = t.style & WS_CHILD;
    // A dialog that is not a child falls back to the main window as its owner.
    if (!child && !parent && GetApp())
        parent = GetApp()->GetMainWnd();
    RECT rect = DialogUnitsToPixels(RECT{t.x, t.y, t.x + t.cx, t.y + t.cy}, baseUnits);
    // The template's position counts from the parent's client area, unless DS_ABSALIGN makes it a
    // screen position. With the client area at 200,100 on the screen, a left edge of 30 becomes
    // 230.
    if (!child && parent && !(t.style & DS_ABSALIGN) && parent->ClientWidget()) {
        POINT origin{0, 0};
        parent->ClientToScreen(&origin);
        rect = RECT{rect.left + origin.x, rect.top + origin.y, rect.right + origin.x, rect.bottom + origin.y};
    }
    // Created hidden, so that nothing shows before the controls are filled and the window is in
    // place.
    if (!CreateEx(t.exStyle, nullptr, t.caption.c_str(), t.style & ~WS_VISIBLE, rect, parent, 0))
        return FALSE;
    const HWND handle = GetSafeHwnd();
    SetFont(font.get(), FALSE);
    CreateDialogControls(this, t, baseUnits, font.get());
    // FIXME: a template's MENU statement is not shown.
    Window *first = FirstTabStop();
    // The initialisation may hand the control to another object (a page
    // subclassing its edits), so the control is found again by its handle.
    const HWND firstHandle = first ? first->GetSafeHwnd() : nullptr;
    const LRESULT focusDefault = SendMessage(WM_INITDIALOG, reinterpret_cast<WPARAM>(firstHandle));
    // The handler may have destroyed the window, so the test uses the local copy of the handle.
    if (!IsWindow(handle))
        return FALSE;
    // A nonzero answer asks for the default focus; zero means the handler has set the focus
    // itself.
    if (focusDefault && firstHandle && IsWindow(firstHandle))
        if (Window *control = FromHandle(firstHandle))
            control->SetFocus();
    // A template placed at 0,0 is taken as having no position of its own.
    if (!child && ((t.style & DS_CENTER) || (t.x == 0 && t.y == 0)))
        CenterWindow();
    // RunModal shows a modal dialog itself, after it has set the modality.
    if ((t.style & WS_VISIBLE) && !modal)
        ShowWindow(SW_SHOW);
    return TRUE;
}

namespace {

ModalDialogScript &ModalScript()
{
    static ModalDialogScript script;
    return script;
}

} // namespace

void SetModalDialogScript(ModalDialogScript script)
{
    // An empty script switches scripting off again.
    ModalScript() = std::move(script);
}

INT_PTR Dialog::DoModal()
{
    DialogTemplate dialogTemplate;
    if (!LoadDialogTemplate(templateId, dialogTemplate))
        return -1;
    return RunModal(dialogTemplate);
}

// While no one is at the screen (printing from the command line) a modal
// dialog is not shown: it would wait for good. It answers Cancel.
INT_PTR Dialog::RunModal(const DialogTemplate &dialogTemplate)
{
    if (MessageBoxesUnattended())
        return IDCANCEL;
    NotifyModalOpening();
    ModalLoop modalLoop;
    // The loop lives on this call's stack and EndDialog reaches it through the member, so both
    // ways out below must clear the pointer. The two members are set before Build because
    // WM_INITDIALOG may already end the dialog.
    loop = &modalLoop;
    modal = TRUE;
    Window *owner = parentWindow ? parentWindow : (GetApp() ? GetApp()->GetMainWnd() : nullptr);
    if (!Build(dialogTemplate, owner)) {
        loop = nullptr;
        modal = FALSE;
        return -1;
    }
    // The script gets a dialog that is complete but not yet shown, and it may end it.
    if (ModalScript() && GetSafeHwnd())
        ModalScript()(*this);
    // When the initialisation or the script has already ended the loop, the window is not shown,
    // and Run below still supplies the result.
    if (!modalLoop.IsRunning() && GetSafeHwnd()) {
        Widget()->setWindowModality(Qt::ApplicationModal);
        ShowWindow(SW_SHOW);
    }
    const int result = modalLoop.Run();
    loop = nullptr;
    modal = FALSE;
    // Only the window goes; the object and its exchanged members stay for the caller to read.
    if (GetSafeHwnd())
        DestroyWindow();
    return result;
}

void Dialog::EndDialog(int result)
{
    // Hides the window and does not destroy it, since the handler that called this may still use
    // it. A modeless dialog stays hidden until it is destroyed elsewhere, at the latest by the
    // destructor.
    if (GetSafeHwnd())
        ShowWindow(SW_HIDE);
    if (modal && loop)
        loop->End(result);
}

LRESULT Dialog::OnInitDialogMessage(WPARAM, LPARAM)
{
    // The answer travels back to Build, where it decides about the default focus.
    return OnInitDialog();
}

BOOL Dialog::OnInitDialog()
{
    // Also attaches the controls bound with ExchangeControl, so an override must call this before
    // it uses them.
    UpdateData(FALSE);
    return TRUE;
}

void Dialog::OnOKCommand()
{
    OnOK();
}

void Dialog::OnCancelCommand()
{
    OnCancel();
}

void Dialog::OnOK()
{
    // The user has been told by now and the focus is on the bad control, so the dialog just stays
    // open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void Dialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

BOOL Dialog::UpdateData(BOOL saveAndValidate)
{
    DataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (const DataExchangeFailure &) {
        return FALSE;
    }
    return TRUE;
}

// A dialog without exchanged members needs no override; UpdateData then succeeds.
void Dialog::DoDataExchange(DataExchange *) {}

Window *Dialog::FirstTabStop() const
{
    for (Window *control : GetChildren())
        if ((control->GetStyle() & WS_TABSTOP) && control->IsWindowEnabled() && (control->GetStyle() & WS_VISIBLE))
            return control;
    return nullptr;
}

void Dialog::NextDlgCtrl()
{
    // Moves the focus only when it is already inside this dialog.
    if (QWidget *focus = QApplication::focusWidget(); focus && ClientWidget() && ClientWidget()->isAncestorOf(focus))
        if (QWidget *next = focus->nextInFocusChain())
            next->setFocus(Qt::TabFocusReason);
}

void Dialog::PrevDlgCtrl()
{
    if (QWidget *focus = QApplication::focusWidget(); focus && ClientWidget() && ClientWidget()->isAncestorOf(focus))
        if (QWidget *previous = focus->previousInFocusChain())
            previous->setFocus(Qt::BacktabFocusReason);
}

void Dialog::GotoDlgCtrl(Window *control)
{
    if (!control)
        return;
    control->SetFocus();
    if (dynamic_cast<Edit *>(control))
        control->SendMessage(EM_SETSEL, 0, -1);
}

void Dialog::SetDefID(UINT id)
{
    SendMessage(DM_SETDEFID, id);
}

DWORD Dialog::GetDefID() const
{
    // SendMessage is not const, hence the cast; the query itself changes no member here.
    return static_cast<DWORD>(const_cast<Dialog *>(this)->SendMessage(DM_GETDEFID));
}

void Dialog::MapDialogRect(RECT *rect) const
{
    // Uses the units Build computed from the dialog's font, so the result means something only
    // after creation.
    if (rect)
        *rect = DialogUnitsToPixels(*rect, baseUnits);
}

Window *Dialog::DefaultButton() const
{
    // An id set by DM_SETDEFID wins over the button styles; a control missing under that id gives
    // null, without a search by style.
    if (defaultId)
        return GetDlgItem(static_cast<int>(defaultId));
    for (Window *control : GetChildren())
        if (dynamic_cast<Button *>(control) && (control->GetStyle() & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
            return control;
    return nullptr;
}

// Turns Enter and Escape into button commands before the focused control sees them. FALSE lets the
// message go on as usual, and TRUE uses it up.
BOOL Dialog::PreTranslateMessage(MSG *msg)
{
    if (msg->message != WM_KEYDOWN || (msg->wParam != VK_RETURN && msg->wParam != VK_ESCAPE))
        return FALSE;
    Window *focus = Window::FromHandle(msg->hwnd);
    if (auto *combo = dynamic_cast<ComboBox *>(focus); combo && combo->GetDroppedState())
        return FALSE; // the open list takes the key
    if (focus && (focus->SendMessage(WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) & DLGC_WANTALLKEYS))
        return FALSE; // a control that takes every key (an in-place label editor)
    if (msg->wParam == VK_ESCAPE) {
        Window *cancel = GetDlgItem(IDCANCEL);
        // A disabled Cancel button blocks Escape as well; the key is swallowed.
        if (cancel && !cancel->IsWindowEnabled())
            return TRUE;
        // Sent as a click even without a Cancel button, so the dialog's own IDCANCEL command still
        // runs.
        SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
        return TRUE;
    }
    // Such an edit takes Enter as a new line.
    if (focus && dynamic_cast<Edit *>(focus) && (focus->GetStyle() & ES_MULTILINE) && (focus->GetStyle() & ES_WANTRETURN))
        return FALSE;
    // BS_PUSHBUTTON is 0 and BS_DEFPUSHBUTTON is 1, so the comparison picks push buttons. On a
    // focused check box Enter goes to the default button.
    Window *button = dynamic_cast<Button *>(focus) && (focus->GetStyle() & BS_TYPEMASK) <= BS_DEFPUSHBUTTON ? focus
                                                                                                           : DefaultButton();
    // Without a default button the command is IDOK, and the OK button, if there is one, is fetched
    // only for its enabled state and handle.
    const int id = button ? button->GetDlgCtrlID() : IDOK;
    if (!button)
        button = GetDlgItem(IDOK);
    if (button && !button->IsWindowEnabled())
        return TRUE;
    SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                reinterpret_cast<LPARAM>(button ? button->GetSafeHwnd() : nullptr));
    return TRUE;
}

LRESULT Dialog::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_CLOSE: {
        Window *cancel = GetDlgItem(IDCANCEL);
        // Closing the window counts as pressing Cancel, so OnCancel decides what happens, and a
        // disabled Cancel button keeps the dialog open.
        if (!cancel || cancel->IsWindowEnabled())
            SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel ? cancel->GetSafeHwnd() : nullptr));
        return 0;
    }
    case DM_GETDEFID: {
        Window *button = DefaultButton();
        // The id is in the low word and DC_HASDEFID in the high word; IDOK is the answer when
        // there is no default button.
        return button ? MAKELRESULT(static_cast<WORD>(button->GetDlgCtrlID()), DC_HASDEFID)
                      : MAKELRESULT(IDOK, DC_HASDEFID);
    }
    case DM_SETDEFID:
        for (Window *control : GetChildren())
            if (dynamic_cast<Button *>(control)) {
                const DWORD kind = control->GetStyle() & BS_TYPEMASK;
                // Only the two push button styles are exchanged, so a check box or radio button
                // keeps its kind even when its id is given.
                if (static_cast<UINT>(control->GetDlgCtrlID()) == wParam && kind == BS_PUSHBUTTON)
                    control->SendMessage(BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
                else if (static_cast<UINT>(control->GetDlgCtrlID()) != wParam && kind == BS_DEFPUSHBUTTON)
                    control->SendMessage(BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
            }
        defaultId = static_cast<UINT>(wParam);
        return TRUE;
    default:
        return Window::DefWindowProc(message, wParam, lParam);
    }
}

// --- Building controls

void CreateDialogControls(Window *host, const DialogTemplate &t, DialogBaseUnits units, Font *font)
{
    for (const DialogItemTemplate &item : t.items) {
        Window *control = CreateControlObject(item.className);
        // Set before creation, because no one else keeps a pointer to the object and it has to go
        // with its window.
        control->State().autoDelete = true;
        const RECT rect =
            DialogUnitsToPixels(RECT{item.x, item.y, item.x + item.cx, item.y + item.cy}, units);
        if (!control->CreateEx(item.exStyle, item.className.c_str(), nullptr, item.style, rect, host,
                               static_cast<UINT>(item.id))) {
            // Without a window the automatic deletion has nothing to act on, so the object is
            // deleted here. The remaining items are still created.
            if (!control->GetSafeHwnd())
                delete control;
            continue;
        }
        control->SetFont(font, FALSE);
        if (item.helpId)
            control->SetWindowContextHelpId(item.helpId);
        if (!item.text.empty())
            control->SetWindowText(item.text.c_str());
        if (item.imageId) {
            const bool icon = (item.style & SS_TYPEMASK) == SS_ICON;
            // The last parameter carries the image's resource id, not an image handle.
            control->SendMessage(item.className == "Button" ? BM_SETIMAGE : STM_SETIMAGE,
                                 icon ? IMAGE_ICON : IMAGE_BITMAP, item.imageId);
        }
    }
}

BOOL MapDialogRect(HWND dialog, RECT *rect)
{
    // The cast gives null for a window that is not a Dialog, since only a Dialog has base units to
    // convert with.
    auto *d = dynamic_cast<Dialog *>(Window::FromHandle(dialog));
    if (!d || !rect)
        return FALSE;
    d->MapDialogRect(rect);
    return TRUE;
}
