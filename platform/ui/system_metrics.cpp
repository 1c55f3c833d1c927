/*
 * Answers Win32 queries about screen sizes, system colours, the work area and elapsed time from
 * Qt's primary screen, style and palette. Sizes pass through two helpers that fall back to fixed
 * values when there is no screen or style, so callers still get a usable number. Metrics and
 * colours are read afresh on each call, so a changed theme or screen shows at the next query. The
 * one piece of replaceable state is the tick source, which GetTickCount asks before its own clock.
 */
#include "system_metrics.h"
#include "../gdi/gdi_to_qt.h"
#include <QApplication>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <chrono>

namespace {

// A function-local static is built on first use, so another file's static initializer may already
// set or read it. While it is empty, the steady clock is used.
std::function<DWORD()> &TickSource()
{
    static std::function<DWORD()> source;
    return source;
}

QRect ScreenRect(bool available)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return QRect(0, 0, 1024, 768);
    return available ? screen->availableGeometry() : screen->geometry();
}

int StyleMetric(QStyle::PixelMetric metric)
{
    return QApplication::style() ? QApplication::style()->pixelMetric(metric) : 16;
}

} // namespace

int GetSystemMetrics(int index)
{
    switch (index) {
    case SM_CXSCREEN: return ScreenRect(false).width();
    case SM_CYSCREEN: return ScreenRect(false).height();
    case SM_CXFULLSCREEN: return ScreenRect(true).width();
    // The work area less one caption: 1040 available pixels with a 24-pixel title bar give 1016.
    case SM_CYFULLSCREEN: return ScreenRect(true).height() - StyleMetric(QStyle::PM_TitleBarHeight);
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL: return StyleMetric(QStyle::PM_ScrollBarExtent);
    case SM_CYCAPTION: return StyleMetric(QStyle::PM_TitleBarHeight);
    case SM_CYMENU: return StyleMetric(QStyle::PM_MenuBarItemSpacing) + 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME: return StyleMetric(QStyle::PM_DefaultFrameWidth) + 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXDRAG:
    case SM_CYDRAG: return QApplication::startDragDistance();
    default: return 0;
    }
}

COLORREF GetSysColor(int index)
{
    const QPalette palette = QApplication::palette();
    auto color = [&](QPalette::ColorRole role) { return FromQRgb(palette.color(role).rgb()); };
    switch (index) {
    case COLOR_WINDOW: return color(QPalette::Base);
    case COLOR_WINDOWTEXT:
    case COLOR_MENUTEXT: return color(QPalette::Text);
    case COLOR_HIGHLIGHT: return color(QPalette::Highlight);
    case COLOR_HIGHLIGHTTEXT: return color(QPalette::HighlightedText);
    case COLOR_BTNFACE:
    case COLOR_MENU:
    case COLOR_SCROLLBAR: return color(QPalette::Button);
    case COLOR_BTNTEXT: return color(QPalette::ButtonText);
    case COLOR_BTNSHADOW: return color(QPalette::Mid);
    case COLOR_BTNHIGHLIGHT: return color(QPalette::Light);
    case COLOR_3DDKSHADOW: return color(QPalette::Shadow);
    case COLOR_3DLIGHT: return color(QPalette::Midlight);
    // Taken from the palette's Disabled group, where the other colours come from its current
    // group.
    case COLOR_GRAYTEXT: return FromQRgb(palette.color(QPalette::Disabled, QPalette::Text).rgb());
    case COLOR_INFOTEXT: return color(QPalette::ToolTipText);
    case COLOR_INFOBK: return color(QPalette::ToolTipBase);
    case COLOR_ACTIVECAPTION: return color(QPalette::Highlight);
    case COLOR_CAPTIONTEXT: return color(QPalette::HighlightedText);
    case COLOR_WINDOWFRAME: return color(QPalette::Shadow);
    // Indexes without a case, such as COLOR_BACKGROUND and COLOR_INACTIVECAPTION, get the window
    // colour.
    default: return color(QPalette::Window);
    }
}

BOOL SystemParametersInfo(UINT action, UINT, void *data, UINT)
{
    if (action != SPI_GETWORKAREA || !data)
        return FALSE;
    *static_cast<RECT *>(data) = ToRECT(ScreenRect(true));
    return TRUE;
}

DWORD GetTickCount()
{
    if (TickSource())
        return TickSource()();
    // Zero is the first call that gets this far. The cast keeps the low 32 bits, so the count
    // wraps after about 49.7 days; unsigned subtraction of two readings still gives the right
    // interval across the wrap.
    static const auto start = std::chrono::steady_clock::now();
    return static_cast<DWORD>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
}

void SetTickCountSource(std::function<DWORD()> source)
{
    TickSource() = std::move(source);
}

BOOL MessageBeep(UINT)
{
    QApplication::beep();
    return TRUE;
}
