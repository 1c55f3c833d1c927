// Every item of Dorvin's menu bar and every button of its toolbars, in each
// state a user meets: no document; the outline pane or the canvas active
// with nothing, a box, a line or the title current; analysis mode with
// either pane active. An item that no target of the frame's routing
// handles fails, unless it is listed below with the reason it has no
// behaviour.
#include "canvas_fixture.h"
#include "common/menu_walk.h"
#include "document/analysis_commands.h"
#include "model/connection_line.h"
#include "model/diagram_title.h"
#include "model/outline_item.h"
#include "resources/dorvin/resource_ids.h"
#include "document/document_file.h"
#include "model/box.h"
#include "platform/archive.h"
#include "platform/mem_file.h"
#include "platform/ui/mdi_child.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/common_dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/print_preview.h"
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTimer>
#include <QMimeData>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <sstream>

namespace {

// Items of Dorvin's menus and bars that have no behaviour of their own here.
const std::map<UINT, std::string> LEFT_ALONE = {
    {57616, "the recent-file list's place holder: the framework puts the files there"},
    {32867, "the Formatting bar's first four buttons have neither a text nor a command, and the bar stays hidden"},
    {32868, "as 32867"},
    {32869, "as 32867"},
    {32870, "as 32867"},
    {57856, "Insert Object: the system's insert-object dialog of OLE, which Linux has not (README)"},
    {57857, "Links: OLE links, which Linux has not (README)"},
    {57872, "the OLE verbs' place: shown grayed, as embedded objects are never activated (README)"},
};

class MenuWalkTest : public CanvasTest {
protected:
    // The menu bar's items and the buttons of the bars the frame shows in
    // the document's mode; without a document, the menu bar alone (the
    // Standard bar's buttons are then disabled, having no target).
    std::set<UINT> Commands(bool documentBars = true)
    {
        Window *frame = app->GetMainWnd();
        std::set<UINT> ids;
        kvtest::CollectMenuCommands(frame->GetMenu(), ids);
        if (!documentBars)
            return ids;
        const std::vector<UINT> diagramBars = {IDR_MAINFRAME,   IDR_CONNECT_BAR,    IDR_DRAWING_BAR,
                                               IDR_SMART_TOOLS_BAR, IDR_OUTLINE_BAR, IDR_FORMATTING_BAR,
                                               IDR_BOX_BAR,     IDR_ALIGN_SUB_BAR,  IDR_DEPLOYMENT_BAR};
        const std::vector<UINT> analysisBars = {IDR_MAINFRAME, IDR_ANALYSIS_BAR, IDR_DATA_BAR};
        for (UINT bar : document && document->analysisMode ? analysisBars : diagramBars)
            kvtest::CollectToolbarCommands(frame, bar, ids);
        return ids;
    }
    std::string Report(const std::vector<UINT> &ids)
    {
        std::ostringstream out;
        for (UINT id : ids)
            out << id << ' ';
        return out.str();
    }
    void Activate(int viewKind, DIAGRAM_ITEM *current)
    {
        if (View *view = document->FindView(viewKind)) {
            window->SetActiveView(view);
            view->SetFocus();
        }
        if (viewKind == VIEW_KIND_OUTLINE && current && current->kind == ITEM_BOX)
            current = Model().outline.FindItemOfObject(current);
        document->currentObject.Set(0, current);
    }
};

TEST_F(MenuWalkTest, EveryItemHasATargetInEveryState)
{
    OpenSample();
    Window *frame = app->GetMainWnd();
    struct STATE {
        const char *name;
        int view;
        DIAGRAM_ITEM *current;
    };
    DIAGRAM_ITEM *box = Model().Boxes()[1];
    DIAGRAM_ITEM *line = Model().flowConnections.GoTo(0);
    DIAGRAM_ITEM *title = Model().titles.Head();
    const STATE diagram[] = {
        {"outline, nothing", VIEW_KIND_OUTLINE, nullptr}, {"outline, box", VIEW_KIND_OUTLINE, box},
        {"outline, line", VIEW_KIND_OUTLINE, line},        {"outline, title", VIEW_KIND_OUTLINE, title},
        {"canvas, nothing", VIEW_KIND_CANVAS, nullptr},    {"canvas, box", VIEW_KIND_CANVAS, box},
        {"canvas, line", VIEW_KIND_CANVAS, line},          {"canvas, title", VIEW_KIND_CANVAS, title},
    };
    for (const STATE &state : diagram) {
        Activate(state.view, state.current);
        EXPECT_EQ(Report(kvtest::Unhandled(frame, Commands(), LEFT_ALONE)), "") << state.name;
    }
    frame->SendMessage(WM_COMMAND, ID_TO_ANALYSIS_MODE);
    ASSERT_EQ(document->analysisMode, 1);
    for (int view : {VIEW_KIND_OUTLINE, VIEW_KIND_CANVAS, VIEW_KIND_SHEET}) {
        Activate(view, box);
        EXPECT_EQ(Report(kvtest::Unhandled(frame, Commands(), LEFT_ALONE)), "") << "analysis, view " << view;
    }
    frame->SendMessage(WM_COMMAND, ID_TO_FLOW_CHART_MODE);
    // No document: the frame's own menu.
    app->CloseAllDocuments(FALSE);
    PumpWaitingMessages();
    document = nullptr;
    EXPECT_EQ(Report(kvtest::Unhandled(frame, Commands(false), LEFT_ALONE)), "") << "no document";
}

} // namespace

namespace {

// What a command can visibly do: ask something (a dialog, a file dialog, a
// message), open a window, change what is stored of the diagram, what is
// current or shown, the mode, the documents, the bars or the clipboard.
struct EFFECTS {
    size_t asked = 0;
    size_t topWindows = 0;
    size_t documents = 0, windows = 0;
    int tool = 0;
    std::vector<uint8_t> diagram;
    const void *current = nullptr;
    int zoom = 0, mode = 0, walk = 0, modified = 0, undoSteps = 0, selected = 0, bars = 0;
    std::string clipboard;
    bool operator==(const EFFECTS &) const = default;
};

// Items that may be enabled and still show no effect in the probe's states,
// with the reason.
const std::map<UINT, std::string> NO_VISIBLE_EFFECT = {
    {32823, "Top-to-Bottom: the orientation the sample diagram has already"},
    {57649, "Arrange Icons: the one document window is maximised, nothing to arrange"},
    {57650, "Cascade: as Arrange Icons"},
    {57651, "Tile: as Arrange Icons"},
    {57653, "Split: starts the splitter's keyboard tracking, which keys then move; the probe sends none"},
};

// Commands the probe does not run: they end the program or the document it
// watches.
const std::set<UINT> NOT_RUN = {57665, 57602, 32991};

} // namespace

class MenuProbeTest : public MenuWalkTest {
protected:
    void SetUp() override
    {
        MenuWalkTest::SetUp();
        SetModalDialogScript([this](Dialog &dialog) {
            ++asked;
            dialog.SendMessage(WM_COMMAND, IDCANCEL);
        });
        SetCommonDialogScript([this](CommonDialog &) -> INT_PTR {
            ++asked;
            return IDCANCEL;
        });
    }
    void TearDown() override
    {
        SetCommonDialogScript(nullptr);
        MenuWalkTest::TearDown();
    }
    // The stored diagram is written only when asked: it is the dearest part.
    std::vector<uint8_t> StoredDiagram()
    {
        MemFile file;
        Archive ar(file, Archive::store);
        WriteDocumentFile(ar, Model());
        ar.Close();
        return file.Detach();
    }
    EFFECTS Effects(bool withDiagram)
    {
        EFFECTS e;
        e.asked = asked + boxes.size();
        for (QWidget *widget : QApplication::topLevelWidgets())
            e.topWindows += widget->isVisible();
        e.documents = app->GetDocTemplates().front()->GetDocuments().size();
        if (withDiagram)
            e.diagram = StoredDiagram();
        e.current = document->currentObject.Get();
        e.zoom = canvas->zoomMapper.zoom;
        e.mode = document->analysisMode;
        e.walk = document->walkState;
        e.modified = document->IsModified();
        e.undoSteps = document->undoSteps.GetCount();
        for (BOX *box : Model().Boxes())
            e.selected += box && box->selected;
        for (QToolBar *bar : app->GetMainWnd()->Widget()->findChildren<QToolBar *>())
            e.bars = e.bars * 2 + bar->isVisible();
        for (QStatusBar *bar : app->GetMainWnd()->Widget()->findChildren<QStatusBar *>())
            e.bars = e.bars * 2 + bar->isVisible();
        e.windows = dynamic_cast<MdiFrame *>(app->GetMainWnd())->GetChildFrames().size();
        e.tool = canvas->tracker.toolCommand * 4 + canvas->tracker.mode;
        if (const QMimeData *data = QGuiApplication::clipboard()->mimeData())
            e.clipboard = data->formats().join(",").toStdString() + data->text().toStdString();
        return e;
    }
    // Runs every enabled item once; answers those that changed nothing.
    std::vector<UINT> WithoutEffect(const std::function<void()> &restore)
    {
        std::vector<UINT> idle;
        Window *frame = app->GetMainWnd();
        // Dialogs of the spreadsheet control and the system's print
        // dialogs run their own loops: they are answered Cancel, and count.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [this] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                ++asked;
                dialog->reject();
            }
        });
        closer.start(5);
        for (UINT id : Commands()) {
            if (NOT_RUN.count(id) || LEFT_ALONE.count(id))
                continue;
            restore();
            if (!kvtest::AskCommand(frame, id).enabled)
                continue;
            QGuiApplication::clipboard()->setText("probe");
            const EFFECTS before = Effects(true);
            frame->SendMessage(WM_COMMAND, id, 0);
            if (PrintPreview *preview = PrintPreview::Of(canvas)) {
                preview->Close();
                ++asked;
            }
            PumpWaitingMessages();
            EFFECTS after = Effects(false);
            after.diagram = before.diagram;
            if (after == before && StoredDiagram() == before.diagram && !NO_VISIBLE_EFFECT.count(id))
                idle.push_back(id);
            for (QWidget *widget : QApplication::topLevelWidgets())
                if (widget->isVisible() && widget != frame->Widget())
                    widget->close();
            KeepOnlyTheSample();
        }
        return idle;
    }

    // New documents and windows go, so that the next command acts on the
    // sample's window again.
    void KeepOnlyTheSample()
    {
        for (Document *other : app->GetDocTemplates().front()->GetDocuments())
            if (other != document) {
                other->SetModifiedFlag(FALSE);
                other->OnCloseDocument();
            }
        auto *mdi = dynamic_cast<MdiFrame *>(app->GetMainWnd());
        for (MdiChild *child : mdi->GetChildFrames())
            if (child != window)
                child->DestroyWindow();
        mdi->MDIActivate(window);
        PumpWaitingMessages();
    }

    size_t asked = 0;
};

TEST_F(MenuProbeTest, EveryEnabledItemDoesSomething)
{
    OpenSample();
    const auto inStock = [&]() -> DIAGRAM_ITEM * {
        for (BOX *box : Model().Boxes())
            if (box && box->GetText() && std::string(box->GetText()) == "In stock?")
                return box;
        return Model().Boxes().empty() ? nullptr : Model().Boxes()[0];
    };
    for (int view : {VIEW_KIND_CANVAS, VIEW_KIND_OUTLINE}) {
        const auto restore = [&] {
            if (document->analysisMode)
                app->GetMainWnd()->SendMessage(WM_COMMAND, ID_TO_FLOW_CHART_MODE);
            Activate(view, inStock());
        };
        EXPECT_EQ(Report(WithoutEffect(restore)), "") << "view " << view;
    }
    const auto analysis = [&] {
        if (!document->analysisMode)
            app->GetMainWnd()->SendMessage(WM_COMMAND, ID_TO_ANALYSIS_MODE);
        Activate(VIEW_KIND_SHEET, inStock());
    };
    EXPECT_EQ(Report(WithoutEffect(analysis)), "") << "analysis";
}
