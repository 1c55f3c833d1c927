/*
 * Runs a drop-down that lives hidden between uses: ShowAt reads the owner's colour afresh, marks
 * it as the hot cell and takes the mouse, and Hide gives mouse and focus back. Mouse moves and
 * arrow keys change only the hot index. A pick hides the popup first, then writes the colour
 * through the shared pointer and posts WMU_COLOR_CHOSEN to the owner. That order matters, because
 * a repaint of the owner reloads the shared colour and would overwrite a choice not yet handled.
 */
#include "color_grid_popup.h"
#include "frame_3d.h"
#include "document/wmu_messages.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/color_palette.h"
#include "platform/gdi/stock_objects.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/paint_dc.h"
#include "platform/ui/resources.h"
#include "platform/ui/system_metrics.h"
#include "platform/win_math.h"
#include <algorithm>

KV_IMPLEMENT_DYNAMIC(COLOR_GRID_POPUP, Window)

KV_BEGIN_MESSAGE_MAP(COLOR_GRID_POPUP, Window)
    MapWm<WM_CREATE>(&COLOR_GRID_POPUP::OnCreate),
    MapWm<WM_PAINT>(&COLOR_GRID_POPUP::OnPaint),
    MapWm<WM_MOUSEMOVE>(&COLOR_GRID_POPUP::OnMouseMove),
    MapWm<WM_LBUTTONUP>(&COLOR_GRID_POPUP::OnLButtonUp),
    MapWm<WM_KEYDOWN>(&COLOR_GRID_POPUP::OnKeyDown),
    MapWm<WM_CHAR>(&COLOR_GRID_POPUP::OnChar),
    MapWm<WM_ACTIVATE>(&COLOR_GRID_POPUP::OnActivate),
    MapCommand(COLOR_GRID_POPUP::IDC_OTHER, &COLOR_GRID_POPUP::OnOther),
KV_END_MESSAGE_MAP()

// Row by row; with the palette's first values these are the entries
// 47, 40, 45, 43 / 8, 24, 9, 41 / 18, 26, 12, 19 / 28, 36, 15, 30 / 38, 44, 23, 35.
const COLORREF COLOR_GRID_POPUP::GRID_COLORS[ROWS * COLUMNS] = {
    RGB(255, 255, 255), RGB(0, 0, 0),     RGB(192, 192, 192), RGB(128, 128, 128),
    RGB(255, 0, 0),     RGB(128, 0, 0),   RGB(255, 255, 0),   RGB(128, 128, 0),
    RGB(0, 255, 0),     RGB(0, 128, 0),   RGB(0, 255, 255),   RGB(0, 128, 128),
    RGB(0, 0, 255),     RGB(0, 0, 128),   RGB(255, 0, 255),   RGB(128, 0, 128),
    RGB(64, 0, 64),     RGB(64, 128, 128), RGB(255, 0, 128),  RGB(0, 64, 64),
};

namespace {

// Distinct from -1, which stands for the swatch both in HitTest and in the hot index.
constexpr int NOTHING = -2;
constexpr int CUSTOM_COUNT = COLOR_COUNT - FIRST_CUSTOM_COLOR;

// PtInRect leaves out the right and bottom edges, so a point on a shared border belongs to one
// cell only.
bool Contains(const RECT &r, POINT p)
{
    return PtInRect(&r, p) != FALSE;
}

} // namespace

COLOR_GRID_POPUP::COLOR_GRID_POPUP(Window *ownerButton, COLORREF *currentColor)
    : owner(ownerButton), current(currentColor)
{
}

BOOL COLOR_GRID_POPUP::CreatePopup(const RECT &screenRect)
{
    // Without WS_VISIBLE the window stays hidden until ShowAt; OnCreate replaces the size given
    // here.
    return CreateEx(WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST, nullptr, "", WS_POPUP | WS_DLGFRAME,
                    screenRect, owner, 0);
}

int COLOR_GRID_POPUP::GridIndexOf(COLORREF color)
{
    const auto *end = GRID_COLORS + ROWS * COLUMNS;
    const auto *found = std::find(GRID_COLORS, end, color);
    return found == end ? -1 : static_cast<int>(found - GRID_COLORS);
}

RECT COLOR_GRID_POPUP::CellRect(int index) const
{
    // Index 6 is column 2 of row 1: left 2 + 36 = 38, top 2 + 18 = 20.
    const int left = ORIGIN + (index % COLUMNS) * CELL, top = ORIGIN + (index / COLUMNS) * CELL;
    return RECT{left, top, left + CELL, top + CELL};
}

RECT COLOR_GRID_POPUP::SwatchRect() const
{
    // Gives left 72 - 16 = 56 and top 90 + 8 = 98; the right edge, 74, lines up with that of the
    // last grid column.
    const int left = COLUMNS * CELL - 16, top = ROWS * CELL + 8;
    return RECT{left, top, left + CELL, top + CELL};
}

int COLOR_GRID_POPUP::HitTest(POINT point) const
{
    for (int i = 0; i < ROWS * COLUMNS; ++i)
        if (Contains(CellRect(i), point))
            return i;
    return notInGrid && Contains(SwatchRect(), point) ? -1 : NOTHING;
}

// The size holds the grid, the line below it and the row of "Other...";
// the popup is then moved onto the screen.
int COLOR_GRID_POPUP::OnCreate(CREATESTRUCT *cs)
{
    const int width = COLUMNS * CELL + 4 * GetSystemMetrics(SM_CXBORDER) + 4;
    const int height = SwatchRect().bottom + 4 * GetSystemMetrics(SM_CYBORDER) + 2;
    // The inner max keeps the upper bound from falling below 0 on a screen smaller than the popup;
    // std::clamp needs its bounds in order.
    const int left = std::clamp(cs->x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::clamp(cs->y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    MoveWindow(left, top, width, height, FALSE);
    notInGrid = GridIndexOf(*current) < 0;
    const RECT swatch = SwatchRect();
    other.Create(LoadResourceString(IDS_OTHER).c_str(), BS_PUSHBUTTON | WS_VISIBLE | WS_TABSTOP,
                 RECT{ORIGIN, swatch.top, notInGrid ? swatch.left - 2 : swatch.right, swatch.bottom}, this, IDC_OTHER);
    if (Window *page = owner->GetParent())
        other.SetFont(page->GetFont(), FALSE);
    return 0;
}

// "Other..." reaches the swatch when there is none to show.
void COLOR_GRID_POPUP::PlaceOtherButton()
{
    const RECT swatch = SwatchRect();
    // Done at each showing, since the current colour may have entered or left the grid. MoveWindow
    // takes a width: 54 - 2 = 52 beside the swatch, 74 - 2 = 72 without it.
    other.MoveWindow(ORIGIN, swatch.top, (notInGrid ? swatch.left - 2 : swatch.right) - ORIGIN,
                     swatch.bottom - swatch.top, FALSE);
}

void COLOR_GRID_POPUP::ShowAt(POINT topLeft)
{
    RECT r;
    GetWindowRect(&r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    const int left = std::clamp(int(topLeft.x), 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - width));
    const int top = std::clamp(int(topLeft.y), 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - height));
    SetWindowPos(wndTopMost, left, top, 0, 0, SWP_NOSIZE);
    const int index = GridIndexOf(*current);
    notInGrid = index < 0;
    hot = index;
    PlaceOtherButton();
    Invalidate(TRUE);
    ShowWindow(SW_SHOW);
    SetActiveWindow();
    SetFocus();
    // With the capture, a release outside the popup also reaches OnLButtonUp and closes it.
    SetCapture();
}

void COLOR_GRID_POPUP::Hide()
{
    if (GetCapture() == this)
        ReleaseCapture();
    // Asked before hiding, because hiding the window can take the focus away from it.
    const bool hadFocus = GetFocus() == this || IsChild(GetFocus());
    ShowWindow(SW_HIDE);
    if (hadFocus && IsWindow(owner->GetSafeHwnd()))
        owner->SetFocus();
}

// The colour starts two pixels inside the cell in both cases, so an 18-pixel cell leaves 14 by 14
// for it and nothing shifts when the hot cell changes.
void COLOR_GRID_POPUP::DrawCell(DeviceContext &dc, const RECT &cell, COLORREF color, bool isHot)
{
    RECT r = cell;
    InflateRect(&r, -1, -1);
    if (isHot) {
        Brush white(RGB(255, 255, 255));
        Brush *oldBrush = dc.SelectObject(&white);
        GdiObject *oldPen = dc.SelectObject(GetStockObject(BLACK_PEN));
        dc.Rectangle(&r);
        dc.SelectObject(oldPen);
        dc.SelectObject(oldBrush);
    } else {
        dc.FillSolidRect(&cell, GetSysColor(COLOR_BTNFACE));
    }
    InflateRect(&r, -1, -1);
    DrawSunkenSwatch(dc, r, color);
}

void COLOR_GRID_POPUP::OnPaint()
{
    PaintDC dc(this);
    RECT client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
    Draw3dRect(dc, client, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_3DDKSHADOW));
    for (int i = 0; i < ROWS * COLUMNS; ++i)
        DrawCell(dc, CellRect(i), GRID_COLORS[i], i == hot);
    const int below = ORIGIN + ROWS * CELL + 2;
    dc.FillSolidRect(client.left + 1, below, client.right - client.left - 2, 1, GetSysColor(COLOR_3DDKSHADOW));
    dc.FillSolidRect(client.left + 1, below + 1, client.right - client.left - 2, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
    if (notInGrid)
        DrawCell(dc, SwatchRect(), *current, hot == -1);
}

void COLOR_GRID_POPUP::SetHot(int index)
{
    if (index == hot)
        return;
    hot = index;
    Invalidate(FALSE);
}

void COLOR_GRID_POPUP::OnMouseMove(UINT, POINT point)
{
    const int index = HitTest(point);
    // Between the cells and outside the popup the last hot cell stays, so Enter still has
    // something to pick.
    if (index != NOTHING)
        SetHot(index);
}

// The capture sends a release over "Other..." here and not to that button, so its rectangle is
// tested by hand. A release on the swatch gives -1 and only closes the popup, whereas Enter on the
// swatch chooses the current colour again.
void COLOR_GRID_POPUP::OnLButtonUp(UINT, POINT point)
{
    const int index = HitTest(point);
    RECT otherRect;
    other.GetWindowRect(&otherRect);
    ScreenToClient(&otherRect);
    Hide();
    if (index >= 0)
        Choose(GRID_COLORS[index]);
    else if (Contains(otherRect, point))
        ChooseOther();
}

void COLOR_GRID_POPUP::Choose(COLORREF chosen)
{
    *current = chosen;
    // Posted after the write, since the message carries no colour: the owner reads it from the
    // shared variable.
    owner->PostMessage(WMU_COLOR_CHOSEN);
}

// The arrows move the hot cell within the grid (Down from the last row
// reaches the swatch while it is shown); Enter and Space pick it.
void COLOR_GRID_POPUP::OnKeyDown(UINT key, UINT, UINT)
{
    const int count = ROWS * COLUMNS;
    // While the keys are worked out, 20 stands for the swatch; SetHot gets it back as -1.
    int index = hot < 0 ? (notInGrid ? count : 0) : hot;
    switch (key) {
    case VK_ESCAPE: Hide(); return;
    case VK_RETURN:
    case VK_SPACE:
        Hide();
        Choose(hot >= 0 ? GRID_COLORS[hot] : *current);
        return;
    case VK_LEFT: index = index == count ? count - 1 : std::max(0, index - 1); break;
    case VK_RIGHT: index = index == count ? count : std::min(count - 1, index + 1); break;
    case VK_UP: index = index == count ? count - COLUMNS : std::max(index % COLUMNS, index - COLUMNS); break;
    // From 17, Down gives 21, past the grid, so it goes to the swatch or stays at 17. Up from the
    // swatch lands on 16, Left on 19.
    case VK_DOWN: index = index + COLUMNS < count ? index + COLUMNS : (notInGrid ? count : index); break;
    default: return;
    }
    SetHot(index == count ? -1 : index);
}

BOOL COLOR_GRID_POPUP::PreTranslateMessage(MSG *msg)
{
    if (msg->message == WM_KEYDOWN && msg->wParam == VK_ESCAPE && IsWindowVisible()) {
        Hide();
        return TRUE;
    }
    return Window::PreTranslateMessage(msg);
}

void COLOR_GRID_POPUP::OnChar(UINT character, UINT, UINT)
{
    // These key codes equal the character codes. OnKeyDown has already dealt with the keys, so
    // their characters must not move the focus into a popup that may just have been hidden.
    if (character == VK_ESCAPE || character == VK_RETURN || character == VK_SPACE)
        return;
    other.SetFocus();
}

void COLOR_GRID_POPUP::OnActivate(UINT state, Window *, BOOL)
{
    // Takes the mouse again when the popup becomes active; the visibility test keeps a hidden
    // popup from capturing it.
    if (state != WA_INACTIVE && IsWindowVisible())
        SetCapture();
}

// Reached by the button's own command, for example when it is pressed from the keyboard.
void COLOR_GRID_POPUP::OnOther()
{
    Hide();
    ChooseOther();
}

// The dialog's custom colours are the palette's custom entries; when the
// user picks one of them, all sixteen go back into the palette, so that the
// choice has an index of its own.
void COLOR_GRID_POPUP::ChooseOther()
{
    COLORREF *custom = ColorDialog::GetSavedCustomColors();
    std::copy(COLOR_PALETTE + FIRST_CUSTOM_COLOR, COLOR_PALETTE + COLOR_COUNT, custom);
    ColorDialog dialog(*current, CC_FULLOPEN | CC_RGBINIT, owner->GetParent());
    if (dialog.DoModal() == IDOK)
        *current = dialog.GetColor();
    // Tested after Cancel too. A colour outside the custom entries leaves the palette alone, and
    // the owner then takes the nearest entry.
    if (std::find(custom, custom + CUSTOM_COUNT, *current) != custom + CUSTOM_COUNT)
        std::copy(custom, custom + CUSTOM_COUNT, COLOR_PALETTE + FIRST_CUSTOM_COLOR);
    // The owner's window may have gone while the dialog ran its message loop. The message is also
    // posted after Cancel, with the colour unchanged.
    if (IsWindow(owner->GetSafeHwnd()))
        owner->PostMessage(WMU_COLOR_CHOSEN);
}
