// The base of the controls, and the control classes of dialog templates.
#include "controls.h"
#include "header_ctrl.h"
#include "list_ctrl.h"
#include "plain_widget.h"
#include "tree_ctrl.h"
#include "window_state.h"
#include <cstring>
#include <map>

// Answers the text, focus and owner-draw messages that controls share, and makes control objects
// from class names. Text set by message is kept in the window's state and handed to ApplyText,
// while both text queries go through ReadText, so a derived control whose widget holds the live
// text overrides those two and leaves the messages alone. Other messages fall through to Window.
// The factory table is consulted on each creation, so a class must be registered before an object
// of it is requested.
KV_IMPLEMENT_DYNAMIC(Control, Window)

namespace {

std::map<std::string, ControlFactory> &Factories()
{
    // Built on first use, so a registration made during static initialization in another source
    // finds the table ready.
    static std::map<std::string, ControlFactory> factories;
    return factories;
}

} // namespace

bool Control::PaintsItself() const
{
    return FindMessageEntry(WM_PAINT) != nullptr;
}

void Control::ApplyText(const std::string &) {}

std::string Control::ReadText() const
{
    return State().text;
}

LRESULT Control::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_SETTEXT:
        // A null pointer clears the text. The state is set before ApplyText because the base
        // ReadText answers from it.
        State().text = lParam ? reinterpret_cast<const char *>(lParam) : "";
        ApplyText(State().text);
        return TRUE;
    case WM_GETTEXT: {
        auto *buffer = reinterpret_cast<char *>(lParam);
        if (!buffer || wParam == 0)
            return 0;
        const std::string text = ReadText();
        // wParam counts the terminator too: with "Hello" and a size of 5, four characters and the
        // null are written and 4 is returned. The zero check above keeps the unsigned subtraction
        // from wrapping.
        const size_t copied = std::min(text.size(), static_cast<size_t>(wParam - 1));
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
        return static_cast<LRESULT>(copied);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(ReadText().size());
    case WM_SETFOCUS:
        if (const UINT code = SetFocusCode())
            NotifyParent(code);
        return 0;
    case WM_KILLFOCUS:
        if (const UINT code = KillFocusCode())
            NotifyParent(code);
        return 0;
    default:
        return Window::DefWindowProc(message, wParam, lParam);
    }
}

void Control::NotifyParent(UINT code)
{
    // The id takes the low word and the code the high word: id 100 with code 5 is sent as
    // 0x00050064.
    if (Window *parent = GetParent())
        parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), static_cast<WORD>(code)),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

LRESULT Control::NotifyParent(UINT code, NMHDR *header)
{
    // The parent receives the header's own address, so a caller with more data passes a larger
    // structure that begins with the NMHDR.
    header->hwndFrom = GetSafeHwnd();
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    Window *parent = GetParent();
    return parent ? parent->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

void Control::DrawItem(DRAWITEMSTRUCT *) {}

void Control::MeasureItem(MEASUREITEMSTRUCT *) {}

int Control::CompareItem(COMPAREITEMSTRUCT *)
{
    return 0;
}

// TRUE means the message was handled and its answer is in result, which for a comparison is the
// item order, not a success flag.
BOOL Control::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT *result)
{
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<DRAWITEMSTRUCT *>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<MEASUREITEMSTRUCT *>(lParam));
        *result = TRUE;
        return TRUE;
    case WM_COMPAREITEM:
        *result = CompareItem(reinterpret_cast<COMPAREITEMSTRUCT *>(lParam));
        return TRUE;
    default:
        return Window::OnChildNotify(message, wParam, lParam, result);
    }
}

void RegisterControlClass(const std::string &className, ControlFactory factory)
{
    Factories()[className] = std::move(factory);
}

Window *CreateControlObject(const std::string &className)
{
    // Registered classes come first, so registering "Edit" replaces the built-in one.
    if (const auto found = Factories().find(className); found != Factories().end())
        return found->second();
    if (className == "Static") return new Static;
    if (className == "Button") return new Button;
    if (className == "Edit") return new Edit;
    if (className == "ComboBox") return new ComboBox;
    if (className == "ListBox") return new ListBox;
    if (className == "ScrollBar") return new ScrollBar;
    if (className == "msctls_updown32") return new SpinButton;
    if (className == "SysTabControl32") return new TabCtrl;
    if (className == "msctls_progress32") return new ProgressCtrl;
    if (className == "SysListView32") return new ListCtrl;
    if (className == "SysTreeView32") return new TreeCtrl;
    if (className == "SysHeader32") return new HeaderCtrl;
    return new Window; // an unknown class: a plain window keeps the place and the id
}
