/*
 * Builds message box requests and answers them. Present tries the ways in a fixed order:
 * unattended output to standard error, the script, the default answer on the offscreen platform,
 * and last a real QMessageBox. Answers is shared by the real box and the automatic answers, so a
 * position in its list means the same button in both. The script, the unattended flag and the
 * opening hook are program-wide state kept in function statics. AppMessageBox hands the box to the
 * App object when there is one.
 */
#include "message_box.h"
#include "message_box_window.h"
#include "app.h"
#include "message_loop.h"
#include "resources.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <cstdio>

namespace {

MessageBoxScript &Script()
{
    static MessageBoxScript script;
    return script;
}

bool &Unattended()
{
    static bool unattended = false;
    return unattended;
}

std::function<void()> &OpeningHook()
{
    static std::function<void()> hook;
    return hook;
}

struct ButtonSet {
    std::vector<std::pair<int, QMessageBox::ButtonRole>> answers;
};

std::vector<int> Answers(UINT type)
{
    // The order is the one the buttons are added in, and MB_DEFMASK counts in it. The list is
    // never empty, so size() - 1 cannot wrap below zero.
    switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
    }
}

QString Label(int answer)
{
    switch (answer) {
    case IDOK: return QStringLiteral("OK");
    case IDCANCEL: return QStringLiteral("Cancel");
    case IDABORT: return QStringLiteral("&Abort");
    case IDRETRY: return QStringLiteral("&Retry");
    case IDIGNORE: return QStringLiteral("&Ignore");
    case IDYES: return QStringLiteral("&Yes");
    case IDNO: return QStringLiteral("&No");
    default: return QStringLiteral("OK");
    }
}

QMessageBox::Icon IconOf(UINT type)
{
    // The masked value is compared whole, since the codes share bits: MB_ICONEXCLAMATION (0x30)
    // contains those of MB_ICONHAND (0x10) and MB_ICONQUESTION (0x20).
    switch (type & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

// Escape answers Cancel where there is one: with No beside it the toolkit
// would find two buttons that reject and let Escape do nothing.
int ShowMessageBoxWindow(const MessageBoxRequest &request)
{
    Window *owner = Window::FromHandle(request.owner);
    const QString text =
        request.utf8 ? QString::fromUtf8(request.text.data(), qsizetype(request.text.size())) : AnsiToQString(request.text);
    QMessageBox box(IconOf(request.type), AnsiToQString(request.caption), text,
                    QMessageBox::NoButton, owner && owner->Widget() ? owner->Widget()->window() : nullptr);
    const std::vector<int> answers = Answers(request.type);
    std::vector<QPushButton *> buttons;
    for (int answer : answers)
        buttons.push_back(box.addButton(Label(answer), answer == IDCANCEL || answer == IDNO ? QMessageBox::RejectRole
                                                                                             : QMessageBox::AcceptRole));
    // MB_DEFBUTTON1, 2 and 3 are 0, 0x100 and 0x200, so the shift gives index 0, 1 or 2. The cap
    // keeps it in the list: MB_YESNO with MB_DEFBUTTON3 gives min(2, 1) = 1, which is No.
    const size_t defaultIndex = std::min<size_t>((request.type & MB_DEFMASK) >> 8, answers.size() - 1);
    box.setDefaultButton(buttons[defaultIndex]);
    for (size_t i = 0; i < answers.size(); ++i)
        if (answers[i] == IDCANCEL)
            box.setEscapeButton(buttons[i]);
    // Counts the box as a nested loop, so idle processing pauses and a quit can end it.
    ModalScope modal;
    box.exec();
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i])
            return answers[i];
    // No button was clicked, for example because a quit ended the loop: Cancel stands in where it
    // exists, otherwise the default button's answer.
    return std::count(answers.begin(), answers.end(), IDCANCEL) ? IDCANCEL : answers[defaultIndex];
}

void SetMessageBoxScript(MessageBoxScript script)
{
    Script() = std::move(script);
}

void SetModalOpeningHook(std::function<void()> hook)
{
    OpeningHook() = std::move(hook);
}

void NotifyModalOpening()
{
    if (OpeningHook())
        OpeningHook()();
}

void SetMessageBoxesUnattended(bool unattended)
{
    Unattended() = unattended;
}

bool MessageBoxesUnattended()
{
    return Unattended();
}

// No one is there to say yes: a question is answered with its way out.
int UnattendedMessageBoxAnswer(UINT type)
{
    const std::vector<int> answers = Answers(type);
    // MB_YESNOCANCEL gives IDCANCEL, MB_YESNO IDNO and MB_ABORTRETRYIGNORE IDABORT; MB_OK has none
    // of them and falls through to IDOK.
    for (int way : {IDCANCEL, IDNO, IDABORT})
        if (std::count(answers.begin(), answers.end(), way))
            return way;
    return answers.front();
}

int DefaultMessageBoxAnswer(UINT type)
{
    const std::vector<int> answers = Answers(type);
    // The same cap as in the real box: MB_OK with MB_DEFBUTTON2 gives min(1, 0) = 0, so IDOK.
    return answers[std::min<size_t>((type & MB_DEFMASK) >> 8, answers.size() - 1)];
}

namespace {

int Present(const MessageBoxRequest &request)
{
    const UINT type = request.type;
    // Comes before the hook and the script, so neither runs while unattended.
    if (Unattended()) {
        std::fprintf(stderr, "%s: %s\n", GetApp() ? GetApp()->exeName.c_str() : request.caption.c_str(),
                     request.text.c_str());
        return UnattendedMessageBoxAnswer(type);
    }
    NotifyModalOpening();
    if (Script())
        return Script()(request);
    if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
        std::fprintf(stderr, "message box (answered %d): %s\n", DefaultMessageBoxAnswer(type), request.text.c_str());
        return DefaultMessageBoxAnswer(type);
    }
    return ShowMessageBoxWindow(request);
}

MessageBoxRequest Request(Window *owner, std::string_view text, const char *caption, UINT type)
{
    MessageBoxRequest request;
    request.text = std::string(text);
    // Only a null caption takes the application's name; an empty string stays an empty caption.
    request.caption = caption ? caption : (GetApp() ? GetApp()->appName : std::string());
    request.type = type;
    request.owner = owner ? owner->GetSafeHwnd() : nullptr;
    return request;
}

} // namespace

int ShowMessageBox(Window *owner, std::string_view text, const char *caption, UINT type)
{
    return Present(Request(owner, text, caption, type));
}

int ShowUtf8MessageBox(Window *owner, std::string_view text, UINT type)
{
    MessageBoxRequest request = Request(owner, text, nullptr, type);
    request.utf8 = true;
    return Present(request);
}

int MessageBox(HWND owner, const char *text, const char *caption, UINT type)
{
    // A string_view must not be built from a null pointer, hence the empty text.
    return ShowMessageBox(Window::FromHandle(owner), text ? text : "", caption, type);
}

int AppMessageBox(const char *text, UINT type, UINT helpId)
{
    if (App *app = GetApp())
        return app->DoMessageBox(text ? text : "", type, helpId);
    return ShowMessageBox(nullptr, text ? text : "", nullptr, type);
}

int AppMessageBox(UINT stringId, UINT type, UINT helpId)
{
    const std::string text = LoadResourceString(stringId);
    // -1 is the default argument and means that the string's own number serves as the help id too.
    return AppMessageBox(text.c_str(), type, helpId == static_cast<UINT>(-1) ? stringId : helpId);
}
