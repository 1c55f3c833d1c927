/*
 * Keeps a toolbar as a list of TBBUTTON records and shows it through a Qt toolbar. The records are
 * the truth: most changes edit them and then call Rebuild, which throws away the Qt actions and
 * makes new ones, while SetState can update a shown button in place. Clicks, hovering and
 * drop-downs come back from Qt by command id or button index and go to the owner as Win32
 * messages. Idle updates reach the same state methods through a CmdUI adapter, and DefWindowProc
 * offers the operations as TB_ messages. A layout can be saved to and restored from the registry.
 */
#include "tool_bar.h"
#include "cmd_ui.h"
#include "frame_wnd.h"
#include "resource_images.h"
#include "resource_reader.h"
#include "resources.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QGridLayout>
#include <QMenu>
#include <QTimer>
#include <QEvent>
#include <QToolBar>
#include <QToolButton>
#include <QWidgetAction>
#include <cstring>
#include <map>

namespace {

// A button's icon. Its disabled form is the image in grey at two fifths of
// its strength: the toolkit's own greying leaves dark grey line drawings
// nearly as they were, and a button that does nothing must not look as if
// it would.
QIcon ButtonIcon(const QImage &image)
{
    QIcon icon(QPixmap::fromImage(image));
    // Format_ARGB32 stores colour and alpha independently, so each can be set without rescaling
    // the other, and each pixel is one QRgb that can be written through the scan line.
    QImage faded = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < faded.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(faded.scanLine(y));
        for (int x = 0; x < faded.width(); ++x) {
            const int gray = qGray(line[x]);
            // Transparency inside the image is kept in proportion: alpha 255 becomes 102, 100
            // becomes 40, and 0 stays 0.
            line[x] = qRgba(gray, gray, gray, qAlpha(line[x]) * 2 / 5);
        }
    }
    icon.addPixmap(QPixmap::fromImage(faded), QIcon::Disabled);
    return icon;
}

// The toolkit's bar; its size comes from the window's CalcDynamicLayout.
class ToolBarWidget : public QToolBar {
public:
    ToolBarWidget(HWND handle, QWidget *parent) : QToolBar(parent), handle(handle) {}
    // Qt's own size, without asking the ToolBar. CalcFixedLayout needs this one, because
    // sizeHint() calls back into the window's layout.
    QSize BaseSizeHint() const { return QToolBar::sizeHint(); }
    QSize sizeHint() const override
    {
        auto *bar = dynamic_cast<ToolBar *>(Window::FromHandle(handle));
        // While the window is working out its layout, a nested request for the hint gets Qt's own
        // size; without the flag the two would call each other without end. The same answer serves
        // before the widget knows its window.
        if (!bar || asking)
            return QToolBar::sizeHint();
        asking = true;
        const bool vertical = orientation() == Qt::Vertical;
        const SIZE size = bar->CalcDynamicLayout(-1, vertical ? LM_VERTDOCK : (LM_HORZ | LM_HORZDOCK));
        asking = false;
        return QSize(size.cx, size.cy);
    }
    // Null until the window is attached; OnChildCreated or Rebuild fills it in. The window is
    // looked up from the handle at each use instead of being kept as a pointer.
    HWND handle;
    mutable bool asking = false;

protected:
    // The mouse leaving the bar takes its button's prompt off the status
    // bar, as the control does.
    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::Leave)
            NoButtonHot();
        return QToolBar::event(event);
    }
    // So does the mouse moving from a button onto a control on the bar
    // (the zoom box): the bar itself sees no leave then.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Enter)
            NoButtonHot();
        return QToolBar::eventFilter(watched, event);
    }

private:
    void NoButtonHot()
    {
        // Index -1 stands for no button: the owner then gets a hot item change to id 0 and a
        // status message of 0.
        if (auto *bar = dynamic_cast<ToolBar *>(Window::FromHandle(handle)))
            bar->Hovered(-1);
    }
};

// The toolbar as this layer's notification of a button: index and record.
NMTOOLBAR Record(const ToolBar &bar, int index)
{
    NMTOOLBAR info;
    info.iItem = index;
    // When the index is out of range GetButton copies nothing, so tbButton stays as it was
    // constructed.
    bar.GetButton(index, &info.tbButton);
    return info;
}

} // namespace

struct ToolBar::Impl {
    ToolBarWidget *widget = nullptr;
    std::vector<QImage> images;
    // These actions survive a rebuild and must not be put in made, whose entries Rebuild deletes;
    // deleting one would take the program's control with it.
    std::map<UINT, QWidgetAction *> embedded; // controls on separators, by their id
    std::vector<QAction *> made; // the actions the last rebuild made
};

KV_IMPLEMENT_DYNAMIC(ToolBar, ControlBar)

ToolBar::ToolBar() : impl(std::make_unique<Impl>()) {}

// Defined here, where Impl is complete, because the unique_ptr has to be able to delete it.
ToolBar::~ToolBar() = default;

BOOL ToolBar::Create(Window *parent, DWORD style, UINT id)
{
    return CreateEx(parent, 0, style, RECT{}, id);
}

BOOL ToolBar::CreateEx(Window *parent, DWORD ctrlStyle, DWORD style, RECT, UINT id)
{
    controlStyle = ctrlStyle;
    // Bits 8 to 15 are dropped from the remembered bar style: 0x50002034 is kept as 0x50000034.
    barStyle = style & 0xFFFF00FF;
    const RECT rect{0, 0, 100, 30};
    // Of the caller's style only visibility and the disabled flag reach the window, so bar flags
    // are not mistaken for window styles. The rectangle is a starting size until a layout is made.
    return Window::CreateEx(0, nullptr, nullptr, (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD, rect, parent, id);
}

QWidget *ToolBar::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    // The handle is not known yet; the widget learns it once attached.
    impl->widget = new ToolBarWidget(nullptr, parentWidget);
    impl->widget->setIconSize(QSize(imageSize.cx, imageSize.cy));
    impl->widget->setMovable(false);
    QObject::connect(impl->widget, &QToolBar::actionTriggered, impl->widget, [this](QAction *action) {
        // Only command buttons carry an id as data. Actions that wrap a control or the button grid
        // have none, and so send no command.
        if (action->data().isValid())
            Clicked(action->data().toUInt());
    });
    return impl->widget;
}

void ToolBar::OnChildCreated(Window *child)
{
    // A child can arrive before a Rebuild has given the widget its handle. The handle is needed
    // for the event filter installed below, which reports to the ToolBar found through it.
    if (impl->widget && !impl->widget->handle)
        impl->widget->handle = GetSafeHwnd();
    // The action takes ownership of the child's widget. The control is filed under its id and
    // shows where a separator with the same idCommand stands, so the child needs its final id by
    // now; Rebuild then puts it in place.
    auto *action = new QWidgetAction(impl->widget);
    action->setDefaultWidget(child->Widget());
    child->Widget()->installEventFilter(impl->widget);
    impl->embedded[static_cast<UINT>(child->GetDlgCtrlID())] = action;
    Rebuild();
}

int ToolBar::GetImageCount() const
{
    return static_cast<int>(impl->images.size());
}

// --- Loading

BOOL ToolBar::LoadToolBar(UINT id)
{
    const auto bytes = FindResourceData(RT_TOOLBAR, id);
    if (bytes.empty())
        return FALSE;
    ResourceReader in(bytes);
    // The resource starts with four 16-bit fields, read in this order, followed by one 16-bit
    // command id per button.
    const uint16_t version = in.U16(), width = in.U16(), height = in.U16(), count = in.U16();
    // The count is checked against the bytes left before it is used: 3 buttons need at least 6
    // more bytes. A rejected resource leaves the bar as it was.
    if (!in.ok || version != 1 || count > in.Remaining() / 2)
        return FALSE;
    std::vector<UINT> ids(count);
    for (auto &command : ids)
        command = in.U16();
    // Must be set before LoadBitmap, which cuts the strip into pieces of this size. The button
    // gets 7 pixels more each way, so 16 by 15 images give buttons of 23 by 22.
    imageSize = SIZE{width, height};
    buttonSize = SIZE{width + 7, height + 7};
    if (impl->widget)
        impl->widget->setIconSize(QSize(width, height));
    impl->images.clear();
    if (!LoadBitmap(id))
        return FALSE;
    return SetButtons(ids.data(), static_cast<int>(ids.size()));
}

BOOL ToolBar::LoadBitmap(UINT bitmapId)
{
    impl->images.clear();
    // With the list emptied first, the new images count from 0, as the numbers given out by
    // SetButtons expect.
    return AddBitmap(0, bitmapId) >= 0;
}

BOOL ToolBar::SetButtons(const UINT *ids, int count)
{
    buttons.clear();
    // Separators use up no image. Ids 100, 0, 101 give image 0, a separator, then image 1.
    int image = 0;
    for (int i = 0; i < count; ++i) {
        TBBUTTON button;
        button.idCommand = static_cast<int>(ids[i]);
        if (ids[i] == 0) {
            button.fsStyle = TBSTYLE_SEP;
            // For a separator iBitmap is not an image number but its width in pixels.
            button.iBitmap = 6;
        } else {
            button.fsStyle = TBSTYLE_BUTTON;
            button.fsState = TBSTATE_ENABLED;
            button.iBitmap = image++;
        }
        buttons.push_back(button);
    }
    Rebuild();
    return TRUE;
}

void ToolBar::SetSizes(SIZE button, SIZE image)
{
    // Images already loaded are not cut again, so the size has to be set before the bitmap is
    // added.
    buttonSize = button;
    imageSize = image;
    if (impl->widget)
        impl->widget->setIconSize(QSize(image.cx, image.cy));
}

int ToolBar::AddBitmap(int, UINT bitmapId)
{
    const QImage strip = LoadResourceImage(RT_BITMAP, bitmapId);
    // A width of zero would keep the loop below from advancing, so it is refused along with a
    // missing bitmap.
    if (strip.isNull() || imageSize.cx <= 0)
        return -1;
    const int first = static_cast<int>(impl->images.size());
    // Only whole images are taken: a strip 50 wide with images of 16 gives three, and the last 2
    // pixels are left out. A strip lower than the image height gives lower images.
    for (int x = 0; x + imageSize.cx <= strip.width(); x += imageSize.cx)
        impl->images.push_back(strip.copy(x, 0, imageSize.cx, std::min<int>(imageSize.cy, strip.height())));
    // Buttons may already refer to image numbers that exist only from now on, so their icons are
    // made anew.
    Rebuild();
    return first;
}

// --- Buttons

int ToolBar::IndexOf(UINT id) const
{
    // The first match wins when an id occurs twice. Separators are searched too, so a control's
    // placeholder is found by the control's id, and id 0 finds the first plain separator.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (static_cast<UINT>(buttons[i].idCommand) == id)
            return static_cast<int>(i);
    return -1;
}

int ToolBar::CommandToIndex(UINT id) const
{
    return IndexOf(id);
}

UINT ToolBar::GetItemID(int index) const
{
    // 0 is returned for a bad index as well as for a plain separator.
    return index >= 0 && index < GetButtonCount() ? static_cast<UINT>(buttons[static_cast<size_t>(index)].idCommand) : 0;
}

void ToolBar::GetItemRect(int index, RECT *rect) const
{
    if (!rect)
        return;
    *rect = RECT{};
    if (index < 0 || index >= GetButtonCount() || !impl->widget)
        return;
    // The action is found by the record index Rebuild stored on it, not by its position, since
    // hidden buttons have no action. A button that is not shown leaves the rectangle empty.
    for (QAction *action : impl->widget->actions()) {
        if (action->property("kvIndex").toInt() != index || !action->isVisible())
            continue;
        if (QWidget *w = impl->widget->widgetForAction(action)) {
            const QRect r = w->geometry();
            *rect = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
        }
        return;
    }
}

UINT ToolBar::GetButtonStyle(int index) const
{
    if (index < 0 || index >= GetButtonCount())
        return 0;
    // Merges style and state into one TBBS_ value. Disabled is the reverse of the stored flag: a
    // state without TBSTATE_ENABLED yields TBBS_DISABLED. SetButtonStyle takes the value apart
    // again.
    const TBBUTTON &b = buttons[static_cast<size_t>(index)];
    UINT style = b.fsStyle;
    if (b.fsState & TBSTATE_CHECKED) style |= TBBS_CHECKED;
    if (b.fsState & TBSTATE_PRESSED) style |= TBBS_PRESSED;
    if (!(b.fsState & TBSTATE_ENABLED)) style |= TBBS_DISABLED;
    if (b.fsState & TBSTATE_INDETERMINATE) style |= TBBS_INDETERMINATE;
    if (b.fsState & TBSTATE_HIDDEN) style |= TBBS_HIDDEN;
    return style;
}

void ToolBar::SetButtonStyle(int index, UINT style)
{
    if (index < 0 || index >= GetButtonCount())
        return;
    TBBUTTON &b = buttons[static_cast<size_t>(index)];
    b.fsStyle = static_cast<BYTE>(style & 0xFF);
    // The state is built anew from the TBBS_ bits, with enabled as the default. TBSTATE_WRAP has
    // no counterpart among the bits handled here, so it is carried over from the old state and not
    // lost.
    b.fsState = static_cast<BYTE>((style & TBBS_CHECKED ? TBSTATE_CHECKED : 0) |
                                  (style & TBBS_PRESSED ? TBSTATE_PRESSED : 0) |
                                  (style & TBBS_DISABLED ? 0 : TBSTATE_ENABLED) |
                                  (style & TBBS_INDETERMINATE ? TBSTATE_INDETERMINATE : 0) |
                                  (style & TBBS_HIDDEN ? TBSTATE_HIDDEN : 0) | (b.fsState & TBSTATE_WRAP));
    Rebuild();
}

void ToolBar::GetButtonInfo(int index, UINT &id, UINT &style, int &image) const
{
    id = GetItemID(index);
    style = GetButtonStyle(index);
    // For a separator this is its width, as in the record. A bad index gives 0 for the id, style
    // and image.
    image = index >= 0 && index < GetButtonCount() ? buttons[static_cast<size_t>(index)].iBitmap : 0;
}

void ToolBar::SetButtonInfo(int index, UINT id, UINT style, int image)
{
    if (index < 0 || index >= GetButtonCount())
        return;
    // Id and image are written first because SetButtonStyle ends in the one Rebuild that shows the
    // three changes together.
    buttons[static_cast<size_t>(index)].idCommand = static_cast<int>(id);
    buttons[static_cast<size_t>(index)].iBitmap = image;
    SetButtonStyle(index, style);
}

int ToolBar::GetButtonCount() const
{
    return static_cast<int>(buttons.size());
}

BOOL ToolBar::GetButton(int index, TBBUTTON *button) const
{
    if (!button || index < 0 || index >= GetButtonCount())
        return FALSE;
    *button = buttons[static_cast<size_t>(index)];
    return TRUE;
}

BOOL ToolBar::InsertButton(int index, const TBBUTTON *button)
{
    if (!button || index < 0)
        return FALSE;
    // A position past the end appends, so inserting at 99 in a bar of four makes button 4.
    buttons.insert(buttons.begin() + std::min(index, GetButtonCount()), *button);
    Rebuild();
    return TRUE;
}

BOOL ToolBar::DeleteButton(int index)
{
    if (index < 0 || index >= GetButtonCount())
        return FALSE;
    buttons.erase(buttons.begin() + index);
    Rebuild();
    return TRUE;
}

BOOL ToolBar::AddButtons(int count, const TBBUTTON *added)
{
    if (!added || count < 0)
        return FALSE;
    // The caller must supply at least count records, as the pointer is read that far.
    buttons.insert(buttons.end(), added, added + count);
    Rebuild();
    return TRUE;
}

// A button that stays shown is changed in place, so that it keeps the
// keyboard focus; showing or hiding one lays the bar out again.
BOOL ToolBar::SetState(UINT id, UINT newState)
{
    const int index = IndexOf(id);
    if (index < 0)
        return FALSE;
    BYTE &state = buttons[static_cast<size_t>(index)].fsState;
    // Compared before the state is overwritten. The exclusive or leaves the hidden bit set only
    // when the old and new states differ in it.
    const bool hiddenChanged = (state ^ newState) & TBSTATE_HIDDEN;
    state = static_cast<BYTE>(newState);
    if (!hiddenChanged)
        for (QAction *action : impl->made)
            if (action->property("kvIndex").toInt() == index && !action->isSeparator()) {
                // The record already holds the new state. Without the blocker, setChecked would
                // emit toggled, whose handler writes the record as if the user had clicked.
                const QSignalBlocker blocker(action);
                action->setChecked(newState & TBSTATE_CHECKED);
                action->setEnabled(newState & TBSTATE_ENABLED);
                return TRUE;
            }
    // Reached when visibility changed, or when the button has no action of its own to update, as
    // with a hidden button or a separator.
    Rebuild();
    return TRUE;
}

int ToolBar::GetState(UINT id) const
{
    const int index = IndexOf(id);
    // -1 means no such button. It has to stay distinct from 0, which is the state of a button that
    // is present but disabled and has no other flag.
    return index < 0 ? -1 : buttons[static_cast<size_t>(index)].fsState;
}

BOOL ToolBar::EnableButton(UINT id, BOOL enable)
{
    const int state = GetState(id);
    if (state < 0)
        return FALSE;
    const UINT wanted = enable ? (state | TBSTATE_ENABLED) : (state & ~TBSTATE_ENABLED);
    // An unchanged state succeeds without touching the widget, so setting the same value again and
    // again costs no rebuild.
    return static_cast<UINT>(state) == wanted ? TRUE : SetState(id, wanted);
}

BOOL ToolBar::CheckButton(UINT id, BOOL check)
{
    const int state = GetState(id);
    if (state < 0)
        return FALSE;
    const UINT wanted = check ? (state | TBSTATE_CHECKED) : (state & ~TBSTATE_CHECKED);
    return static_cast<UINT>(state) == wanted ? TRUE : SetState(id, wanted);
}

BOOL ToolBar::HideButton(UINT id, BOOL hide)
{
    const int state = GetState(id);
    if (state < 0)
        return FALSE;
    return SetState(id, hide ? (state | TBSTATE_HIDDEN) : (state & ~TBSTATE_HIDDEN));
}

BOOL ToolBar::IsButtonEnabled(UINT id) const
{
    const int state = GetState(id);
    return state >= 0 && (state & TBSTATE_ENABLED);
}

BOOL ToolBar::IsButtonChecked(UINT id) const
{
    const int state = GetState(id);
    return state >= 0 && (state & TBSTATE_CHECKED);
}

BOOL ToolBar::SetButtonInfo(UINT id, const TBBUTTONINFO *info)
{
    // With TBIF_BYINDEX the first argument is a position, otherwise a command id.
    const int index = info && (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(id) : IndexOf(id);
    if (!info || index < 0 || index >= GetButtonCount())
        return FALSE;
    TBBUTTON &b = buttons[static_cast<size_t>(index)];
    if (info->dwMask & TBIF_COMMAND) b.idCommand = info->idCommand;
    if (info->dwMask & TBIF_IMAGE) b.iBitmap = info->iImage;
    if (info->dwMask & TBIF_STATE) b.fsState = info->fsState;
    // The style must be stored before the size is looked at, since only a separator takes a width.
    // The width also comes after the image because both live in iBitmap: for a separator given
    // image 3 and cx 120, 120 remains.
    if (info->dwMask & TBIF_STYLE) b.fsStyle = info->fsStyle;
    if (info->dwMask & TBIF_LPARAM) b.dwData = info->lParam;
    if ((info->dwMask & TBIF_SIZE) && (b.fsStyle & TBSTYLE_SEP)) b.iBitmap = info->cx;
    Rebuild();
    return TRUE;
}

int ToolBar::GetButtonInfo(UINT id, TBBUTTONINFO *info) const
{
    const int index = info && (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(id) : IndexOf(id);
    if (!info || index < 0 || index >= GetButtonCount())
        return -1;
    const TBBUTTON &b = buttons[static_cast<size_t>(index)];
    info->idCommand = b.idCommand;
    info->iImage = b.iBitmap;
    info->fsState = b.fsState;
    info->fsStyle = b.fsStyle;
    info->lParam = b.dwData;
    // A separator reports the width kept in iBitmap; other buttons report the bar's common button
    // width.
    info->cx = static_cast<WORD>((b.fsStyle & TBSTYLE_SEP) ? b.iBitmap : buttonSize.cx);
    return index;
}

void ToolBar::SetRows(int count, BOOL, RECT *)
{
    // Zero or negative counts become one row, so Rebuild can divide by the number of rows.
    rows = std::max(1, count);
    Rebuild();
}

DWORD ToolBar::SetExtendedStyle(DWORD style)
{
    const DWORD previous = extendedStyle;
    extendedStyle = style;
    // Rebuild reads TBSTYLE_EX_DRAWDDARROWS to decide which buttons get an arrow, so a changed
    // style shows only after it.
    Rebuild();
    return previous;
}

void ToolBar::SetControlStyle(DWORD style)
{
    controlStyle = style;
}

SIZE ToolBar::CalcFixedLayout(BOOL, BOOL)
{
    // Without a widget this is an invalid QSize, whose width and height are both -1.
    const QSize size = impl->widget ? impl->widget->BaseSizeHint() : QSize();
    return SIZE{size.width(), size.height()};
}

// --- The toolkit's view of the buttons

void ToolBar::Rebuild()
{
    // Makes the Qt actions again from the records. Before the widget exists there is nothing to
    // show, so buttons may be set up early and appear with the first rebuild after it is created.
    ToolBarWidget *w = impl->widget;
    if (!w)
        return;
    if (!w->handle)
        w->handle = GetSafeHwnd();
    // The actions are taken off the bar first, including those of embedded controls, which stay
    // alive in embedded and are added again at their separators.
    for (QAction *action : w->actions())
        w->removeAction(action);
    for (QAction *action : impl->made)
        action->deleteLater();
    impl->made.clear();
    QWidget *grid = nullptr;
    QGridLayout *gridLayout = nullptr;
    // Rounded up so that the buttons fit in the asked rows: 7 records in 2 rows give (7 + 1) / 2 =
    // 4 columns. Hidden buttons and separators count here but take no cell, so the last row may
    // stay short.
    const int columns = rows > 1 ? (GetButtonCount() + rows - 1) / rows : 0;
    if (rows > 1) {
        grid = new QWidget;
        gridLayout = new QGridLayout(grid);
        gridLayout->setContentsMargins(0, 0, 0, 0);
        gridLayout->setSpacing(0);
    }
    int cell = 0;
    for (int i = 0; i < GetButtonCount(); ++i) {
        const TBBUTTON &b = buttons[static_cast<size_t>(i)];
        if (b.fsState & TBSTATE_HIDDEN)
            continue;
        QAction *action = nullptr;
        if (b.fsStyle & TBSTYLE_SEP) {
            const auto found = impl->embedded.find(static_cast<UINT>(b.idCommand));
            // An id of 0 marks a plain gap and never a control. A separator whose control has not
            // been created yet is also drawn as a gap, until OnChildCreated rebuilds the bar.
            if (b.idCommand && found != impl->embedded.end() && IsWindow(GetSafeHwnd())) {
                action = found->second;
                if (QWidget *control = found->second->defaultWidget())
                    control->setFixedWidth(std::max(1, b.iBitmap));
            } else {
                action = new QAction(w);
                action->setSeparator(true);
                impl->made.push_back(action);
            }
        } else {
            action = new QAction(w);
            impl->made.push_back(action);
            action->setData(static_cast<UINT>(b.idCommand));
            // An image number outside the loaded list leaves the button without an icon; AddBitmap
            // rebuilds once more images arrive.
            if (b.iBitmap >= 0 && b.iBitmap < GetImageCount())
                action->setIcon(ButtonIcon(impl->images[static_cast<size_t>(b.iBitmap)]));
            std::string prompt, tip;
            LoadResourceString(static_cast<UINT>(b.idCommand), prompt);
            ExtractSubString(tip, prompt, 1);
            action->setToolTip(AnsiToQString(tip));
            action->setEnabled(b.fsState & TBSTATE_ENABLED);
            // Must come before setChecked, which has no effect on an action that is not checkable.
            // A button that is checked now becomes checkable even without the check style.
            action->setCheckable(b.fsStyle & TBSTYLE_CHECK || b.fsState & TBSTATE_CHECKED);
            action->setChecked(b.fsState & TBSTATE_CHECKED);
            // The lambdas keep the index and not a reference to the record, because the vector may
            // move its records when it grows.
            QObject::connect(action, &QAction::hovered, w, [this, i]() { Hovered(i); });
            // A click checks or releases the button as the control does.
            QObject::connect(action, &QAction::toggled, w, [this, i](bool on) {
                // An old action lives on until the event loop deletes it, and the list may have
                // become shorter by then.
                if (i < GetButtonCount()) {
                    BYTE &state = buttons[static_cast<size_t>(i)].fsState;
                    state = static_cast<BYTE>(on ? (state | TBSTATE_CHECKED) : (state & ~TBSTATE_CHECKED));
                }
            });
        }
        // Ties the action to its record. With the second of three buttons hidden, the third has
        // the second action but index 2.
        action->setProperty("kvIndex", i);
        if (grid && !action->isSeparator()) {
            auto *button = new QToolButton(grid);
            button->setDefaultAction(action);
            button->setAutoRaise(true);
            button->setIconSize(QSize(imageSize.cx, imageSize.cy));
            // Buttons in the grid are not actions of the toolbar itself, so its actionTriggered
            // does not report them and they need their own way to Clicked.
            QObject::connect(button, &QToolButton::triggered, w, [this](QAction *a) {
                if (a->data().isValid())
                    Clicked(a->data().toUInt());
            });
            // Cells fill row by row: with 4 columns, cell 5 lands in row 1, column 1.
            gridLayout->addWidget(button, cell / columns, cell % columns);
            ++cell;
            continue;
        }
        if (!grid)
            w->addAction(action);
        // The toolbar makes a button's widget when the action is added, so it can be asked for
        // only now. An arrow needs both the button's drop-down style and the bar's extended style.
        if (QWidget *buttonWidget = w->widgetForAction(action);
            buttonWidget && (b.fsStyle & TBSTYLE_DROPDOWN) && (extendedStyle & TBSTYLE_EX_DRAWDDARROWS)) {
            if (auto *toolButton = qobject_cast<QToolButton *>(buttonWidget)) {
                // The menu stays empty and serves only to learn that the arrow was pressed; what
                // drops down is up to the owner, who is told through TBN_DROPDOWN.
                auto *menu = new QMenu(toolButton);
                toolButton->setMenu(menu);
                toolButton->setPopupMode(QToolButton::MenuButtonPopup);
                QObject::connect(menu, &QMenu::aboutToShow, w, [this, menu, i]() {
                    // Queued before the owner is notified, so the empty menu closes as soon as
                    // events run again, even if the owner is still busy in a menu loop of its own.
                    QTimer::singleShot(0, menu, &QMenu::close);
                    DroppedDown(i);
                });
            }
        }
    }
    // The filled grid goes onto the bar as a single action. That action owns the grid and is
    // listed in made, so the next rebuild removes both.
    if (grid) {
        auto *action = new QWidgetAction(w);
        action->setDefaultWidget(grid);
        w->addAction(action);
        impl->made.push_back(action);
    }
    // Tells the surrounding layout that the size hint may have changed, which leads it back to
    // sizeHint().
    w->updateGeometry();
}

// --- Notifications

LRESULT ToolBar::Notify(UINT code, NMHDR *header)
{
    // The header has to be the one inside the full notification record, since the owner gets only
    // its address and reaches the other fields from there. Without an owner the answer is 0, which
    // RestoreState takes as the end of the list.
    header->hwndFrom = GetSafeHwnd();
    header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
    header->code = code;
    Window *owner = GetOwner();
    return owner ? owner->SendMessage(WM_NOTIFY, header->idFrom, reinterpret_cast<LPARAM>(header)) : 0;
}

void ToolBar::Clicked(UINT id)
{
    if (Window *owner = GetOwner())
        owner->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                           reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

void ToolBar::Hovered(int index)
{
    NMTBHOTITEM hot;
    // The remembered index may point past the end if buttons were removed since, so it is checked
    // like the new one; either side becomes 0 when there is no button.
    hot.idOld = hotIndex >= 0 && hotIndex < GetButtonCount() ? buttons[static_cast<size_t>(hotIndex)].idCommand : 0;
    hot.idNew = index >= 0 && index < GetButtonCount() ? buttons[static_cast<size_t>(index)].idCommand : 0;
    // Updated before the owner is told, so a handler that sends TB_GETHOTITEM already sees the new
    // button.
    hotIndex = index;
    Notify(TBN_HOTITEMCHANGE, &hot.hdr);
    if (Window *owner = GetOwner())
        owner->SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(hot.idNew));
}

void ToolBar::DroppedDown(int index)
{
    NMTOOLBAR info = Record(*this, index);
    // Record stores the index, but this notification names the button by its command id.
    info.iItem = info.tbButton.idCommand;
    GetItemRect(index, &info.rcButton);
    Notify(TBN_DROPDOWN, &info.hdr);
}

// --- Idle update

namespace {

// Lets command handlers set a button's state through the general CmdUI interface. Its other member
// must point to a ToolBar, as the casts here are unchecked; OnUpdateCmdUI sees to that.
class ToolCmdUI : public CmdUI {
public:
    void Enable(BOOL on) override
    {
        // Noted even when the button already has the wanted state, so it records that a handler
        // decided and not that something changed.
        enableChanged = TRUE;
        auto *bar = static_cast<ToolBar *>(other);
        const int state = bar->GetState(id);
        if (state >= 0 && static_cast<bool>(state & TBSTATE_ENABLED) != static_cast<bool>(on))
            bar->EnableButton(id, on);
    }
    void SetCheck(int check) override
    {
        auto *bar = static_cast<ToolBar *>(other);
        const int state = bar->GetState(id);
        // A check value other than 0 counts as checked, so 2 looks the same as 1.
        if (state >= 0 && static_cast<bool>(state & TBSTATE_CHECKED) != (check != 0))
            bar->CheckButton(id, check != 0);
    }
    void SetRadio(BOOL on) override { SetCheck(on ? 1 : 0); }
    void SetText(const char *) override {}
};

} // namespace

void ToolBar::OnUpdateCmdUI(FrameWnd *target, BOOL disableIfNoHandler)
{
    ToolCmdUI state;
    state.other = this;
    state.indexMax = static_cast<UINT>(GetButtonCount());
    for (state.index = 0; state.index < state.indexMax; ++state.index) {
        // The reference is taken anew on each pass and not used after DoUpdate, because a handler
        // may add or delete buttons and so move the records.
        const TBBUTTON &b = buttons[state.index];
        if (b.fsStyle & TBSTYLE_SEP)
            continue;
        state.id = static_cast<UINT>(b.idCommand);
        state.DoUpdate(target, disableIfNoHandler);
        // Read again for the same reason: if a handler removed buttons, the loop must stop at the
        // new end.
        state.indexMax = static_cast<UINT>(GetButtonCount());
    }
}

// --- Saved layouts

void ToolBar::SaveState(HKEY root, const char *subKey, const char *valueName) const
{
    std::vector<BYTE> data;
    for (const TBBUTTON &b : buttons) {
        // Each button is saved as four bytes, lowest first. Command 0x8001 becomes 01 80 00 00 and
        // a separator FF FF 00 00, so 0xFFFF cannot serve as a command id here. Only the order is
        // saved, not states, images or widths.
        const DWORD entry = (b.fsStyle & TBSTYLE_SEP) ? 0xFFFF : (static_cast<DWORD>(b.idCommand) & 0xFFFF);
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<BYTE>(entry >> shift));
    }
    HKEY key = nullptr;
    if (RegCreateKeyEx(root, subKey, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_WRITE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueEx(key, valueName, 0, REG_BINARY, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
}

BOOL ToolBar::RestoreState(HKEY root, const char *subKey, const char *valueName)
{
    HKEY key = nullptr;
    if (RegOpenKeyEx(root, subKey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return FALSE;
    DWORD type = 0, size = 0;
    std::vector<BYTE> data;
    // The first query gets only type and size. Values of another type or above 16384 bytes, that
    // is 4096 buttons, are passed over, and data then stays empty.
    if (RegQueryValueEx(key, valueName, nullptr, &type, nullptr, &size) == ERROR_SUCCESS && type == REG_BINARY &&
        size <= 4 * 4096) {
        data.resize(size);
        if (RegQueryValueEx(key, valueName, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
            data.clear();
    }
    RegCloseKey(key);
    // Less than one entry counts as nothing saved, and the bar keeps its buttons.
    if (data.size() < 4)
        return FALSE;
    // The search runs on a copy because the owner is called during the loop and might change the
    // bar. Known buttons come back with their present state and image.
    std::vector<TBBUTTON> known = buttons;
    std::vector<TBBUTTON> restored;
    // A tail shorter than four bytes is ignored: 10 bytes give two entries.
    for (size_t offset = 0; offset + 4 <= data.size(); offset += 4) {
        // Puts the id together from its two low bytes: 01 80 gives 0x8001. The upper two are not
        // read.
        const UINT id = data[offset] | (data[offset + 1] << 8);
        if (id == 0xFFFF) {
            TBBUTTON separator;
            separator.fsStyle = TBSTYLE_SEP;
            separator.iBitmap = 6;
            restored.push_back(separator);
            continue;
        }
        auto found = std::find_if(known.begin(), known.end(),
                                  [id](const TBBUTTON &b) { return static_cast<UINT>(b.idCommand) == id; });
        if (found != known.end()) {
            restored.push_back(*found);
            continue;
        }
        for (int index = 0;; ++index) { // commands the bar does not show come from its owner
            NMTOOLBAR info;
            info.iItem = index;
            // The owner is asked for button 0, 1, 2 and so on until it returns the wanted command
            // or answers 0. It must therefore answer 0 after its last button; a command it does
            // not offer is left out of the restored bar.
            if (!Notify(TBN_GETBUTTONINFO, &info.hdr))
                break;
            if (static_cast<UINT>(info.tbButton.idCommand) == id) {
                restored.push_back(info.tbButton);
                break;
            }
        }
    }
    // Replaced in one step after the owner has been asked for the last time, so the bar shows the
    // old buttons until the new list is complete.
    buttons = std::move(restored);
    Rebuild();
    return TRUE;
}

// --- Messages

LRESULT ToolBar::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The message form of the methods above, with the same range checks and return values, so code
    // that holds only the window handle can drive the bar. Flags and states travel in the low word
    // of lParam.
    switch (message) {
    case TB_BUTTONCOUNT: return GetButtonCount();
    case TB_GETBUTTON: return GetButton(static_cast<int>(wParam), reinterpret_cast<TBBUTTON *>(lParam));
    case TB_INSERTBUTTON: return InsertButton(static_cast<int>(wParam), reinterpret_cast<const TBBUTTON *>(lParam));
    case TB_DELETEBUTTON: return DeleteButton(static_cast<int>(wParam));
    case TB_ADDBUTTONS: return AddButtons(static_cast<int>(wParam), reinterpret_cast<const TBBUTTON *>(lParam));
    case TB_ADDBITMAP: {
        auto *bitmap = reinterpret_cast<const TBADDBITMAP *>(lParam);
        // The record's nID is taken as a bitmap resource id. A null record returns -1, like a
        // bitmap that cannot be loaded.
        return bitmap ? AddBitmap(static_cast<int>(wParam), static_cast<UINT>(bitmap->nID)) : -1;
    }
    case TB_COMMANDTOINDEX: return CommandToIndex(static_cast<UINT>(wParam));
    case TB_ENABLEBUTTON: return EnableButton(static_cast<UINT>(wParam), LOWORD(lParam));
    case TB_CHECKBUTTON: return CheckButton(static_cast<UINT>(wParam), LOWORD(lParam));
    case TB_HIDEBUTTON: return HideButton(static_cast<UINT>(wParam), LOWORD(lParam));
    case TB_ISBUTTONENABLED: return IsButtonEnabled(static_cast<UINT>(wParam));
    case TB_ISBUTTONCHECKED: return IsButtonChecked(static_cast<UINT>(wParam));
    case TB_SETSTATE: return SetState(static_cast<UINT>(wParam), LOWORD(lParam));
    case TB_GETSTATE: return GetState(static_cast<UINT>(wParam));
    case TB_GETITEMRECT: GetItemRect(static_cast<int>(wParam), reinterpret_cast<RECT *>(lParam)); return TRUE;
    case TB_SETBUTTONINFO: return SetButtonInfo(static_cast<UINT>(wParam), reinterpret_cast<const TBBUTTONINFO *>(lParam));
    case TB_GETBUTTONINFO: return GetButtonInfo(static_cast<UINT>(wParam), reinterpret_cast<TBBUTTONINFO *>(lParam));
    // Both values are packed in wParam: the number of rows in the low word, the flag in the high
    // word.
    case TB_SETROWS: SetRows(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<RECT *>(lParam)); return 0;
    case TB_GETROWS: return GetRows();
    case TB_SETEXTENDEDSTYLE: return static_cast<LRESULT>(SetExtendedStyle(static_cast<DWORD>(lParam)));
    case TB_GETEXTENDEDSTYLE: return static_cast<LRESULT>(GetExtendedStyle());
    case TB_SETSTYLE: SetControlStyle(static_cast<DWORD>(lParam)); return 0;
    case TB_GETSTYLE: return static_cast<LRESULT>(GetControlStyle());
    case TB_GETHOTITEM: return hotIndex;
    case TB_CUSTOMIZE: Customize(); return 0;
    case TB_SAVERESTORE: {
        auto *params = reinterpret_cast<const TBSAVEPARAMS *>(lParam);
        if (!params)
            return 0;
        // A nonzero wParam saves the layout and zero restores it; the result of restoring is not
        // passed on, as the message answers 0 either way.
        if (wParam)
            SaveState(params->hkr, params->pszSubKey, params->pszValueName);
        else
            RestoreState(params->hkr, params->pszSubKey, params->pszValueName);
        return 0;
    }
    default: return ControlBar::DefWindowProc(message, wParam, lParam);
    }
}
