// Driving the query wizard while its modal loop runs, as a user would:
// actions queued one after another on the event loop, each finding the
// wizard's current step through the windowing layer.
#pragma once
#include "platform/ui/controls.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/tree_ctrl.h"
#include "platform/ui/window_state.h"
#include <QApplication>
#include <QTimer>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kvtest {

// The wizard's window while it runs, and a control of its current step.
inline Window *WizardSheet()
{
    QWidget *modal = QApplication::activeModalWidget();
    return modal ? WindowAtOrAbove(modal) : nullptr;
}

inline Window *StepControl(int id)
{
    Window *sheet = WizardSheet();
    if (!sheet)
        return nullptr;
    for (Window *child : sheet->GetChildren())
        if (child->IsWindowVisible())
            if (Window *control = child->GetDlgItem(id))
                return control;
    return nullptr;
}

inline void PressWizardButton(UINT button)
{
    if (Window *sheet = WizardSheet())
        sheet->SendMessage(WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
}

// Runs the actions one after another while the wizard's modal loop runs.
inline void WizardScript(std::vector<std::function<void()>> actions)
{
    auto shared = std::make_shared<std::vector<std::function<void()>>>(std::move(actions));
    auto step = std::make_shared<std::function<void(size_t)>>();
    // The wizard becomes the active window a moment after it shows.
    *step = [shared, step](size_t index) {
        if (index >= shared->size())
            return;
        if (!WizardSheet()) {
            QTimer::singleShot(10, qApp, [step, index] { (*step)(index); });
            return;
        }
        (*shared)[index]();
        QTimer::singleShot(0, qApp, [step, index] { (*step)(index + 1); });
    };
    QTimer::singleShot(0, qApp, [step] { (*step)(0); });
}

// Step 1: the data source of that name chosen in the list.
inline void ChooseDataSource(const char *name)
{
    auto *sources = dynamic_cast<ListCtrl *>(StepControl(1011));
    if (!sources)
        return;
    LVFINDINFO find;
    find.flags = LVFI_STRING;
    find.psz = name;
    sources->SetItemState(sources->FindItem(&find), LVIS_SELECTED, LVIS_SELECTED);
}

// Step 2: a double-click on the first table of the tree.
inline void PickFirstTable()
{
    auto *tree = dynamic_cast<TreeCtrl *>(StepControl(1000));
    if (!tree)
        return;
    tree->SelectItem(tree->GetRootItem());
    NMHDR click;
    click.hwndFrom = tree->GetSafeHwnd();
    click.idFrom = 1000;
    click.code = NM_DBLCLK;
    tree->GetParent()->SendMessage(WM_NOTIFY, 1000, reinterpret_cast<LPARAM>(&click));
}

} // namespace kvtest
