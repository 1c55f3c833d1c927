// The progress record and the status callback of a graphics conversion.
#include "filter_status.h"
#include "filter_status_dlg.h"
#include "graphics_filter.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/resources.h"
#include "platform/ui/window.h"
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr UINT IDS_TRANSLATING = 4012, IDS_TRANSLATING_END = 4013, IDS_TO = 4014, IDS_TO_END = 4015;
constexpr UINT IDS_CONVERSION = 4018, IDS_VERSION = 4030;
constexpr UINT IDS_ERROR_CAPTION = 4057, IDS_NOTICE_CAPTION = 4058, IDS_WARNING_CAPTION = 4059,
               IDS_OTHER_CAPTION = 4060;
constexpr UINT IDS_NOTIFY_CODE = 2966, IDS_WARNING_CODE = 2967, IDS_ERROR_CODE = 2968;
constexpr size_t TEXT_MAX = 360;
constexpr size_t MESSAGE_MAX = 60;

// A handle of 0 gives null, which FilterStatusClose and FilterStatusCallback test for.
FILTER_STATUS *StatusOf(intptr_t handle) { return reinterpret_cast<FILTER_STATUS *>(handle); }

std::string Text(UINT id, size_t max = TEXT_MAX)
{
    std::string text = LoadResourceString(id);
    if (text.size() > max)
        text.resize(max);
    return text;
}

// The format with up to ten integer arguments; a format that asks for any
// other kind of argument is shown as it stands, never read as a pointer.
std::string FormatIntegers(const std::string &format, const int32_t *args)
{
    int used = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        size_t j = i + 1;
        // Skips flags, width and precision. A '*' or a length letter is not in the set, so "%*d"
        // or "%ld" fails the test below and the whole format comes back unformatted.
        while (j < format.size() && std::strchr("-+ #0123456789.", format[j]))
            ++j;
        // Text may have cut the format right after a '%'.
        if (j >= format.size())
            return format;
        if (format[j] == '%') {
            i = j;
            continue;
        }
        if (!std::strchr("diuxXc", format[j]) || ++used > 10)
            return format;
        i = j;
    }
    // All ten values are read below whatever the format uses, so args must point to at least ten;
    // zeros serve when there are none.
    const int32_t none[10] = {};
    const int32_t *a = args ? args : none;
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format.c_str(), a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
    return buffer;
}

// Maps a filter's own progress to the whole bar. The first stage starts at r1a and spans r1b, both
// in percent of r2a; the second starts at r2a and spans r2b. With r1a 20, r1b 50, r2a 100 and
// value1 40 the result is 20 + 20 = 40, in mode 1 it is 20% of 40 = 8. With r2a 60, r2b 40 and
// value2 50 it is 20 + 60 = 80. A positive value1 wins over value2; with neither positive the
// result is 0.
int Percent(const FILTER_STATUS &s, int32_t value1, int32_t value2)
{
    if (s.nestedFlag)
        return 0;
    double percent = 0;
    if (value1 > 0) {
        if (s.percentMode == 1)
            percent = s.r1a * 0.01 * s.r2a * 0.01 * value1;
        else
            percent = s.r1b * 0.01 * s.r2a * 0.01 * value1 + s.r1a * s.r2a / 100.0;
    } else if (value2 > 0) {
        percent = s.r2b * 0.01 * value2 + s.r2a;
    }
    return int16_t(int32_t(percent));
}

// Kind 0 reports progress; the negative kinds only set up how later values are scaled and answer
// 0.
int32_t OnProgress(FILTER_STATUS &s, int32_t kind, int32_t value1, int32_t value2)
{
    switch (kind) {
    case 0: {
        const int percent = Percent(s, value1, value2);
        // A flag that is already set is answered once and cleared. One set while
        // FilterStatusProgress pumps messages is answered there but stays set, so the next
        // progress report answers 1 as well.
        if (s.cancelFlag) {
            s.cancelFlag = 0;
            return 1;
        }
        return s.window && FilterStatusProgress(&s, percent) ? 1 : 0;
    }
    case -1:
        if (!s.nestedFlag) {
            s.r1a = value1;
            s.r1b = value2;
            // A new first range also ends mode 1, so kind -3 takes effect only when sent after
            // kind -1.
            s.percentMode = 0;
        }
        return 0;
    case -2:
        if (!s.nestedFlag) {
            s.r2a = value1;
            s.r2b = value2;
        }
        return 0;
    case -3:
    case -4:
        if (!s.nestedFlag)
            s.percentMode = kind == -3 ? 1 : 0;
        return 0;
    case -7:
    case -8:
        // Not guarded by the flag itself, since -8 must get through to end the nested stretch.
        s.nestedFlag = kind == -7 ? 1 : 0;
        return 0;
    default:
        return 0;
    }
}

std::string Lower(std::string text)
{
    for (char &c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string DoubleAmpersands(const std::string &text)
{
    std::string out;
    for (char c : text) {
        out += c;
        // In a control's label a single '&' marks the next character as a shortcut instead of
        // showing.
        if (c == '&')
            out += '&';
    }
    return out;
}

// Cuts the end of a name to "..." three characters at a time until it
// fits or is shorter than 8 characters.
std::string CutEnd(std::string name, int room, const std::function<int(const std::string &)> &measure)
{
    // Each pass drops six characters and adds three dots: "drawing.cgm" becomes "drawi..." and
    // then "dr...", where the length of 5 ends the loop even if the room is still too small or
    // negative.
    while (measure(name) >= room && name.size() >= 8)
        name = name.substr(0, name.size() - 6) + "...";
    return name;
}

std::string ShortenPath(const std::string &path, int room, const std::function<int(const std::string &)> &measure)
{
    const size_t first = path.find('/');
    if (first == std::string::npos)
        return CutEnd(path, room, measure);
    // Everything up to the first '/' stays. "/home/u/a.wmf" gives the head "/.../", and the loop
    // tries "/.../u/a.wmf", then "/.../a.wmf".
    const std::string head = path.substr(0, first + 1) + ".../";
    std::string rest = path.substr(first + 1);
    for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/')) {
        rest = rest.substr(slash + 1);
        if (measure(head + rest) < room)
            return head + rest;
    }
    // No folder is left in rest, so only the file name itself can still be cut, to the room beside
    // the head.
    return head + CutEnd(rest, room - measure(head), measure);
}

} // namespace

std::string FitPathToWidth(const std::string &prefix, const std::string &path, const std::string &suffix,
                           int width, const std::function<int(const std::string &)> &measure)
{
    const std::string lower = Lower(path);
    // Widths are measured on the undoubled text, as it will appear; doubling comes last so that
    // cutting cannot split a pair.
    if (measure(prefix) + measure(lower) + measure(suffix) < width)
        return DoubleAmpersands(prefix + lower + suffix);
    const int frame = measure(prefix) + measure(suffix);
    if (frame >= width)
        return DoubleAmpersands(prefix + ShortenPath(lower, width - measure(prefix), measure));
    return DoubleAmpersands(prefix + ShortenPath(lower, width - frame, measure) + suffix);
}

intptr_t FilterStatusOpen(const FILTER_STATUS_REQUEST &request, const std::string &source,
                          const std::string &target, const std::string &exportName, uint32_t version)
{
    auto *s = new (std::nothrow) FILTER_STATUS;
    if (!s)
        return 0;
    s->owner = request.owner;
    s->instance = request.instance;
    s->resourceInstance = request.resourceInstance;
    s->showFlag = request.size < 36 ? 1 : request.showFlag;
    if (!s->showFlag)
        return reinterpret_cast<intptr_t>(s);
    auto *window = new FILTER_STATUS_DLG(s);
    // A window that cannot be created does not stop the conversion: the record is handed out
    // without one, and progress is then neither drawn nor pumped.
    if (!window->Create(FILTER_STATUS_DLG::IDD, request.owner)) {
        delete window;
        return reinterpret_cast<intptr_t>(s);
    }
    // Linked only after Create succeeded, so FilterStatusClose enables the owner and destroys the
    // window just when both steps were done here.
    s->window = window;
    if (s->owner)
        s->owner->EnableWindow(FALSE);
    window->SetPathLine(FILTER_STATUS_DLG::IDC_SOURCE, Text(IDS_TRANSLATING), source, Text(IDS_TRANSLATING_END));
    window->SetPathLine(FILTER_STATUS_DLG::IDC_TARGET, Text(IDS_TO), target, Text(IDS_TO_END));
    char names[TEXT_MAX + 64];
    std::snprintf(names, sizeof names, "%sConversion to %s ", FilterNameOf("").c_str(), exportName.c_str());
    char bottom[TEXT_MAX * 2];
    // The version holds two bytes and a 16-bit word: 0x01020003 shows as 1.2.3.
    std::snprintf(bottom, sizeof bottom, "%s - Version %u.%u.%u", names, version >> 24, (version >> 16) & 0xFF,
                  version & 0xFFFF);
    window->SetDlgItemText(FILTER_STATUS_DLG::IDC_BOTTOM, bottom);
    window->ShowWindow(SW_SHOW);
    return reinterpret_cast<intptr_t>(s);
}

void FilterStatusClose(intptr_t status)
{
    FILTER_STATUS *s = StatusOf(status);
    if (!s)
        return;
    if (s->window) {
        // The owner is enabled before the window goes; while it is disabled, Windows would
        // activate some other window instead.
        if (s->owner)
            s->owner->EnableWindow(TRUE);
        // The dialog's PostNcDestroy is empty, so destroying the window leaves the object to be
        // deleted here.
        s->window->DestroyWindow();
        delete s->window;
    }
    delete s;
}

int32_t FilterStatusProgress(FILTER_STATUS *status, int percent)
{
    // After 10, a report of 11 is skipped and 12 is drawn. Falling values are skipped too, and a
    // skipped report does not run the message pump.
    if (percent <= status->lastPercent + 1)
        return 0;
    status->lastPercent = int16_t(percent);
    if (status->window)
        status->window->DrawProgress();
    // The pump delivers a click on Cancel to the dialog, so the flag must be read after it.
    PumpWaitingMessages();
    return status->cancelFlag;
}

int32_t FilterStatusMessage(FILTER_STATUS *status, int32_t type, int32_t code, const int32_t *args,
                            UINT fallbackId)
{
    const uint32_t id = FilterErrorToMessageId(uint32_t(code));
    // For a warning this answer counts as a refusal in FilterStatusCallback, so without a window
    // warnings stop the filter.
    if (!status->window || id == 0)
        return 1;
    std::string text;
    const std::string format = Text(id, MESSAGE_MAX);
    // The code's own text comes first, then the fallback text with the code as its argument, then
    // the bare number.
    if (!format.empty()) {
        text = FormatIntegers(format, args);
    } else if (std::string fallback = Text(fallbackId); !fallback.empty()) {
        const int32_t codeArg[10] = {code};
        text = FormatIntegers(fallback, codeArg);
    } else {
        text = std::to_string(code);
    }
    const UINT captionId = type == FILTER_REPORT_ERROR     ? IDS_ERROR_CAPTION
                           : type == FILTER_REPORT_NOTICE  ? IDS_NOTICE_CAPTION
                           : type == FILTER_REPORT_WARNING ? IDS_WARNING_CAPTION
                                                           : IDS_OTHER_CAPTION;
    const std::string caption = Text(captionId);
    // Only a warning offers Cancel, and only its answer is used by the callback.
    const UINT style = type == FILTER_REPORT_NOTICE    ? MB_ICONINFORMATION
                       : type == FILTER_REPORT_WARNING ? MB_ICONQUESTION | MB_OKCANCEL
                                                       : MB_ICONEXCLAMATION;
    return ShowMessageBox(status->window, text, caption.empty() ? "!" : caption.c_str(), style) == IDOK ? 0 : 1;
}

int32_t FilterStatusCallback(intptr_t status, int32_t type, int32_t kind, int32_t value1, int32_t value2, int32_t,
                             const int32_t *args)
{
    FILTER_STATUS *s = StatusOf(status);
    if (!s)
        return 0;
    switch (type) {
    case FILTER_REPORT_PROGRESS:
        return OnProgress(*s, kind, value1, value2);
    case FILTER_REPORT_NOTICE:
        if (!s->cancelFlag)
            FilterStatusMessage(s, type, kind, args, IDS_NOTIFY_CODE);
        return s->cancelFlag;
    case FILTER_REPORT_WARNING:
        if (s->cancelFlag)
            return 1;
        if (FilterStatusMessage(s, type, kind, args, IDS_WARNING_CODE) == 0)
            return 0;
        // A refusal is noted apart from cancelFlag, which stays 0 here; the filter learns of it
        // through the answer 1.
        s->refusedFlag = 1;
        return 1;
    case FILTER_REPORT_ERROR:
        if (s->cancelFlag)
            return 1;
        // Set before the message is shown. Later notices, warnings and errors then show nothing,
        // until a progress report answers the flag and clears it.
        s->cancelFlag = 1;
        FilterStatusMessage(s, type, kind, args, IDS_ERROR_CODE);
        return 1;
    default:
        return s->cancelFlag;
    }
}
