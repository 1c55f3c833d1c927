/*
 * Shows the progress record in a window: painting reads lastPercent from it and Cancel sets its
 * cancelFlag, so the record must outlive the window. FilterStatusProgress stores the percent
 * before it calls DrawProgress, which has the bar repainted at once. The window never closes or
 * frees itself; FilterStatusClose does both.
 */
#include "filter_status_dlg.h"
#include "filter_status.h"
#include "platform/ui/paint_dc.h"
#include <cstdio>

KV_BEGIN_MESSAGE_MAP(FILTER_STATUS_DLG, Dialog)
    MapWm<WM_PAINT>(&FILTER_STATUS_DLG::OnPaint),
KV_END_MESSAGE_MAP()

namespace {

// The framed progress area, in dialog units.
constexpr RECT BAR_UNITS{8, 36, 176, 50};
constexpr COLORREF BLUE = RGB(0, 0, 255);
constexpr COLORREF WHITE = RGB(255, 255, 255);

} // namespace

BOOL FILTER_STATUS_DLG::OnInitDialog()
{
    Dialog::OnInitDialog();
    CenterWindow();
    if (Window *cancel = GetDlgItem(IDCANCEL))
        GotoDlgCtrl(cancel);
    // FALSE keeps the focus just set; TRUE would let Windows choose the control.
    return FALSE;
}

void FILTER_STATUS_DLG::OnCancel()
{
    // The base is not called, so the window stays open until the conversion ends.
    status->cancelFlag = 1;
}

RECT FILTER_STATUS_DLG::BarArea() const
{
    RECT area = BAR_UNITS;
    MapDialogRect(&area);
    return area;
}

void FILTER_STATUS_DLG::SetPathLine(int id, const std::string &prefix, const std::string &path,
                                    const std::string &suffix)
{
    Window *line = GetDlgItem(id);
    if (!line)
        return;
    RECT rect;
    line->GetClientRect(&rect);
    ClientDC dc(line);
    auto measure = [&dc](const std::string &text) { return int(dc.GetTextExtent(text).cx); };
    SetDlgItemText(id, FitPathToWidth(prefix, path, suffix, rect.right - rect.left, measure).c_str());
}

void FILTER_STATUS_DLG::DrawProgress()
{
    const RECT area = BarArea();
    // FALSE leaves the background unerased, which avoids flicker, as OnPaint fills the whole area.
    InvalidateRect(&area, FALSE);
    UpdateWindow();
}

// The frame, then the bar: the percent in white over the blue part and in
// blue over the white part.
void FILTER_STATUS_DLG::OnPaint()
{
    PaintDC dc(this);
    const RECT frame = BarArea();
    dc.FillSolidRect(&frame, RGB(0, 0, 0));
    const RECT inside{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
    const int width = inside.right - inside.left;
    // With 200 pixels inside and 45 percent the bar ends 90 pixels from the left.
    const RECT bar{inside.left, inside.top, inside.left + status->lastPercent * width / 100, inside.bottom};
    const RECT rest{bar.right, inside.top, inside.right, inside.bottom};
    char text[16];
    std::snprintf(text, sizeof text, "%d%%", int(status->lastPercent));
    dc.SetBkMode(TRANSPARENT);
    for (const auto &[part, fill, ink] : {std::tuple{bar, BLUE, WHITE}, std::tuple{rest, WHITE, BLUE}}) {
        // Clipping can only shrink, so without the restore the second part would be clipped to
        // nothing.
        const int saved = dc.SaveDC();
        dc.IntersectClipRect(&part);
        dc.FillSolidRect(&inside, fill);
        dc.SetTextColor(ink);
        RECT textRect = inside;
        dc.DrawText(text, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        dc.RestoreDC(saved);
    }
}
