/*
 * Shows a row of text panes in a QStatusBar. The data of a pane sits in panes and its QLabel at
 * the same index of impl->labels; SetIndicators rebuilds both lists together, and the setters
 * change a Pane and then call Show to bring its label up to date. OnUpdateCmdUI asks the target
 * about each pane but the separators, and PaneCmdUI turns the answers into style and text changes.
 * CreateWidget must have made the bar before SetIndicators runs, since the labels are added to it.
 */
#include "status_bar.h"
#include "cmd_ui.h"
#include "frame_wnd.h"
#include "resources.h"
#include "window_state.h"
#include "../text_codec.h"
#include <QLabel>
#include <QMainWindow>
#include <QStatusBar>

// Plain pointers, because Qt parents own the widgets: the labels are children of the bar.
struct StatusBar::Impl {
    QStatusBar *bar = nullptr;
    std::vector<QLabel *> labels;
};

KV_IMPLEMENT_DYNAMIC(StatusBar, ControlBar)

StatusBar::StatusBar() : impl(std::make_unique<Impl>()) {}

StatusBar::~StatusBar() = default;

BOOL StatusBar::Create(Window *parent, DWORD style, UINT id)
{
    // Clears bits 8 to 15 of the style. The window itself gets only the visible and disabled bits,
    // plus WS_CHILD.
    barStyle = style & 0xFFFF00FF;
    const RECT rect{0, 0, 100, 20};
    return Window::CreateEx(0, nullptr, nullptr, (style & (WS_VISIBLE | WS_DISABLED)) | WS_CHILD, rect, parent, id);
}

QWidget *StatusBar::CreateWidget(const CREATESTRUCT &, QWidget *parentWidget)
{
    impl->bar = new QStatusBar(parentWidget);
    impl->bar->setSizeGripEnabled(false);
    return impl->bar;
}

void StatusBar::PlaceInFrame(FrameWnd *frame)
{
    frameHandle = frame->GetSafeHwnd();
    if (auto *main = qobject_cast<QMainWindow *>(frame->Widget())) {
        // Read before setStatusBar, because giving a Qt widget a new parent can hide it; the
        // earlier state is then put back.
        const bool hidden = impl->bar->isHidden();
        main->setStatusBar(impl->bar);
        impl->bar->setVisible(!hidden);
    }
}

BOOL StatusBar::SetIndicators(const UINT *ids, int count)
{
    for (QLabel *label : impl->labels)
        delete label;
    impl->labels.clear();
    panes.clear();
    for (int i = 0; i < count; ++i) {
        Pane pane;
        pane.id = ids ? ids[i] : 0;
        // Only a separator in first place stretches; one further along becomes an ordinary pane
        // without text.
        pane.style = pane.id == ID_SEPARATOR && i == 0 ? SBPS_STRETCH | SBPS_NOBORDERS : SBPS_NORMAL;
        if (pane.id != ID_SEPARATOR)
            LoadResourceString(pane.id, pane.text);
        auto *label = new QLabel(impl->bar);
        if (pane.style & SBPS_STRETCH) {
            impl->bar->addWidget(label, 1);
        } else {
            impl->bar->addPermanentWidget(label);
            // The minimum width comes from the full text, so the pane keeps its place while a
            // disabled indicator is blank. A text 30 pixels wide gives 38.
            pane.width = label->fontMetrics().horizontalAdvance(AnsiToQString(pane.text)) + 8;
            label->setMinimumWidth(pane.width);
        }
        // Both lists must have their new entry before Show, which reads them by index.
        panes.push_back(pane);
        impl->labels.push_back(label);
        Show(i);
    }
    return TRUE;
}

void StatusBar::Show(int index)
{
    // Disabling blanks only the label; the text stays in the Pane and returns when the pane is
    // enabled.
    const Pane &pane = panes[static_cast<size_t>(index)];
    impl->labels[static_cast<size_t>(index)]->setText((pane.style & SBPS_DISABLED) ? QString() : AnsiToQString(pane.text));
}

int StatusBar::CommandToIndex(UINT id) const
{
    for (size_t i = 0; i < panes.size(); ++i)
        if (panes[i].id == id)
            return static_cast<int>(i);
    return -1;
}

UINT StatusBar::GetItemID(int index) const
{
    return index >= 0 && index < GetCount() ? panes[static_cast<size_t>(index)].id : 0;
}

// The label changes at once, whatever the last argument says. A null text counts as empty.
BOOL StatusBar::SetPaneText(int index, const char *text, BOOL)
{
    if (index < 0 || index >= GetCount())
        return FALSE;
    panes[static_cast<size_t>(index)].text = text ? text : "";
    Show(index);
    return TRUE;
}

std::string StatusBar::GetPaneText(int index) const
{
    return index >= 0 && index < GetCount() ? panes[static_cast<size_t>(index)].text : std::string();
}

void StatusBar::SetPaneInfo(int index, UINT id, UINT style, int width)
{
    if (index < 0 || index >= GetCount())
        return;
    Pane &pane = panes[static_cast<size_t>(index)];
    pane.id = id;
    pane.style = style;
    pane.width = width;
    if (!(style & SBPS_STRETCH))
        impl->labels[static_cast<size_t>(index)]->setMinimumWidth(width);
    Show(index);
}

// An index out of range gives 0 for all three values.
void StatusBar::GetPaneInfo(int index, UINT &id, UINT &style, int &width) const
{
    id = GetItemID(index);
    style = GetPaneStyle(index);
    width = index >= 0 && index < GetCount() ? panes[static_cast<size_t>(index)].width : 0;
}

UINT StatusBar::GetPaneStyle(int index) const
{
    return index >= 0 && index < GetCount() ? panes[static_cast<size_t>(index)].style : 0;
}

void StatusBar::SetPaneStyle(int index, UINT style)
{
    if (index < 0 || index >= GetCount())
        return;
    panes[static_cast<size_t>(index)].style = style;
    Show(index);
}

namespace {

// Relies on OnUpdateCmdUI having set other to a StatusBar and index to one of its panes, as the
// casts are unchecked.
class PaneCmdUI : public CmdUI {
public:
    void Enable(BOOL on) override
    {
        enableChanged = TRUE;
        auto *bar = static_cast<StatusBar *>(other);
        const UINT style = bar->GetPaneStyle(static_cast<int>(index));
        const UINT wanted = on ? (style & ~SBPS_DISABLED) : (style | SBPS_DISABLED);
        // Updates come round repeatedly, so an unchanged pane does not have its label set again.
        if (wanted != style)
            bar->SetPaneStyle(static_cast<int>(index), wanted);
    }
    void SetCheck(int check) override
    {
        auto *bar = static_cast<StatusBar *>(other);
        const UINT style = bar->GetPaneStyle(static_cast<int>(index));
        bar->SetPaneStyle(static_cast<int>(index), check ? (style | SBPS_POPOUT) : (style & ~SBPS_POPOUT));
    }
    void SetText(const char *text) override
    {
        auto *bar = static_cast<StatusBar *>(other);
        if (bar->GetPaneText(static_cast<int>(index)) != (text ? text : ""))
            bar->SetPaneText(static_cast<int>(index), text);
    }
};

} // namespace

void StatusBar::OnUpdateCmdUI(FrameWnd *target, BOOL disableIfNoHandler)
{
    PaneCmdUI state;
    state.other = this;
    state.indexMax = static_cast<UINT>(GetCount());
    for (state.index = 0; state.index < state.indexMax; ++state.index) {
        state.id = panes[state.index].id;
        if (state.id == ID_SEPARATOR)
            continue;
        // Indicators without a handler stay as they are.
        if (!state.DoUpdate(target, FALSE) && disableIfNoHandler) {
            // DoUpdate was passed FALSE, so disabling is decided here: only a pane for which the
            // target reports neither a command handler nor an update handler is disabled.
            CmdHandlerInfo info;
            if (!target->OnCmdMsg(state.id, CN_COMMAND, &state, &info) &&
                !target->OnCmdMsg(state.id, CN_UPDATE_COMMAND_UI, &state, &info))
                state.Enable(FALSE);
        }
    }
}
