// The document's undo history: steps in memory, snapshots in the document's
// undo file, and the Undo command that takes the last step back.
#include "vanto_doc.h"
#include "worksheet_link.h"
#include "wmu_messages.h"
#include "model/canvas_link.h"
#include "model/command_flags.h"
#include "platform/archive.h"
#include "platform/file.h"
#include "platform/mem_file.h"
#include "platform/ui/app.h"
#include "platform/ui/message_box.h"
#include "platform/ui/view.h"

namespace {

// Snapshots of large diagrams run to megabytes: they go to and come from the
// undo file in large pieces rather than the usual 4096 bytes.
constexpr size_t UNDO_BUFFER_SIZE = size_t(1) << 19;

constexpr const char *UNDO_DAMAGED_TEXT =
    "The undo file of this diagram is damaged, so undo has been turned off for it.\n"
    "The diagram is left as it was.";

bool IsSnapshotCode(int code)
{
    return code == UNDO_FULL || code == UNDO_DEPLOY_SNAPSHOT || code == UNDO_CANVAS_SNAPSHOT;
}

// Every command is disabled while a snapshot is written or a step undone.
class CommandFlagsOff {
public:
    CommandFlagsOff() { COMMAND_FLAGS::SetValid(0); }
    ~CommandFlagsOff() { COMMAND_FLAGS::SetValid(1); }
    CommandFlagsOff(const CommandFlagsOff &) = delete;
    CommandFlagsOff &operator=(const CommandFlagsOff &) = delete;
};

void PostToMainFrame(UINT message)
{
    if (Window *frame = GetMainWnd())
        frame->PostMessage(message, 0, 0);
}

} // namespace

void VANTO_DOC::SaveUndoFull()
{
    AppendUndoSnapshot(UNDO_FULL);
}

void VANTO_DOC::KeepItemDefaultsForUndo()
{
    auto *step = static_cast<UNDO_STEP *>(undoSteps.GetTail());
    if (step && step->action == UNDO_FULL && !step->owner && step->records.GetCount() == 0)
        step->records.AddTail(new UNDO_ITEM_DEFAULTS(model.itemDefaults));
}

// Hangs the page grid as it stands on the step just recorded, when that is
// a full snapshot (none is recorded while undo is off).
void VANTO_DOC::KeepPageGridForUndo()
{
    auto *step = static_cast<UNDO_STEP *>(undoSteps.GetTail());
    if (step && step->action == UNDO_FULL && !step->owner && step->records.GetCount() == 0)
        step->records.AddTail(new UNDO_PAGE_GRID(model.pageLayout.grid));
}

void VANTO_DOC::SaveUndoCanvas()
{
    AppendUndoSnapshot(UNDO_CANVAS_SNAPSHOT);
}

// The page layout goes beside a canvas snapshot, which holds the boxes as
// they stood before the new page size lays them out again.
void VANTO_DOC::SaveUndoPageLayout()
{
    if (!AppendUndoSnapshot(UNDO_CANVAS_SNAPSHOT))
        return;
    PAGE_LAYOUT_SETTINGS settings;
    model.pageLayout.GetSettings(settings);
    static_cast<UNDO_STEP *>(undoSteps.GetTail())->records.AddTail(new UNDO_PAGE_LAYOUT(settings));
}

// What a snapshot step keeps in memory beside its snapshot.
void VANTO_DOC::RestoreKeptRecords(UNDO_STEP &step)
{
    for (UNDO_RECORD *record : Elements<UNDO_RECORD>(step.records)) {
        if (auto *grid = dynamic_cast<UNDO_PAGE_GRID *>(record))
            model.pageLayout.grid = grid->grid;
        if (auto *defaults = dynamic_cast<UNDO_ITEM_DEFAULTS *>(record))
            model.itemDefaults = defaults->defaults;
        if (auto *layout = dynamic_cast<UNDO_PAGE_LAYOUT *>(record)) {
            model.pageLayout.SetSettings(layout->settings);
            model.pageLayout.UpdatePageSize();
            const SIZE page = model.pageLayout.GetPageSize();
            model.pageBreaks.SetPageSize(page);
        }
    }
}

void VANTO_DOC::SaveUndoDeployment()
{
    if (model.deployTables.GetCount() > 0)
        AppendUndoSnapshot(UNDO_DEPLOY_SNAPSHOT);
}

// Snapshot codes take their snapshot: a step of such a code without one
// would restore whatever lies at the file's start.
void VANTO_DOC::RecordUndoStep(OBJ_LIST *owner, int code)
{
    if (undoHeld)
        return;
    if (IsSnapshotCode(code)) {
        AppendUndoSnapshot(code);
        return;
    }
    if (undoDisabled)
        return;
    auto *step = new UNDO_STEP(owner);
    undoSteps.AddTail(step);
    ++undoGeneration;
    step->SetAction(code);
}

// FIXME: a program started by OLE without an active in-place frame records
// nothing, once the OLE server exists. The worksheet's box rows are
// compacted and its references numbered around a full snapshot once the
// worksheet view exists.
bool VANTO_DOC::AppendUndoSnapshot(int code)
{
    if (undoDisabled || undoFilePath.empty())
        return false;
    const CommandFlagsOff flagsOff;
    File file;
    if (!file.Open(undoFilePath, File::modeReadWrite | File::shareExclusive))
        return false;
    const uint64_t oldLength = file.GetLength();
    int32_t position = -1;
    try {
        Archive ar(file, Archive::store, UNDO_BUFFER_SIZE);
        if (code == UNDO_FULL)
            position = model.WriteUndoFull(ar);
        else if (code == UNDO_CANVAS_SNAPSHOT)
            position = model.WriteUndoCanvas(ar);
        else
            position = model.WriteUndoDeployment(ar);
        ar.Close();
        file.Close();
    } catch (const std::exception &) {
        // A snapshot written in part records no step and leaves no tail.
        try {
            file.SetLength(oldLength);
        } catch (const std::exception &) {
        }
        return false;
    }
    auto *step = new UNDO_STEP(nullptr);
    step->SetAction(code);
    step->undoFilePosition = position;
    undoSteps.AddTail(step);
    ++undoGeneration;
    return true;
}

// An Undo moves the diagram away from what was last saved (a save may lie
// between the step and its Undo): the document counts as modified.
void VANTO_DOC::OnEditUndo()
{
    if (analysisMode && worksheet) {
        if (worksheet->CanUndo()) {
            worksheet->Undo();
            SetModified();
        }
        return;
    }
    auto *step = static_cast<UNDO_STEP *>(undoSteps.GetTail());
    if (!step)
        return;
    const int code = step->action;
    bool rebuilt = false;
    bool restored = true;
    {
        const CommandFlagsOff flagsOff;
        View *outlineView = FindView(VIEW_KIND_OUTLINE);
        if ((code >= UNDO_CREATED && code <= UNDO_SIZES) || (code >= UNDO_CLUSTERS && code <= UNDO_DEPLOYMENT)) {
            // Undoing a creation deletes items: none of them stays current.
            if (code == UNDO_CREATED)
                currentObject.Set(0, nullptr);
            rebuilt = step->Restore();
            if (rebuilt && outlineView)
                outlineView->SendMessage(WMU_OUTLINE_CHANGED, 0, 0);
        } else if (IsSnapshotCode(code)) {
            // A snapshot replaces items: none of them stays current.
            currentObject.Set(0, nullptr);
            restored = RestoreSnapshot(*step);
            if (restored)
                RestoreKeptRecords(*step);
            if (restored && code == UNDO_DEPLOY_SNAPSHOT && outlineView)
                outlineView->SendMessage(WMU_OUTLINE_CHANGED, 0, 0);
        }
        if (restored)
            AfterUndo(code, rebuilt);
    }
    if (!restored) {
        DisableUndo();
        return;
    }
    delete step;
    ++undoGeneration;
    SetModified();
    PostToMainFrame(WMU_SELECTION_CHANGED);
}

// What the views redraw after a step was taken back.
void VANTO_DOC::AfterUndo(int code, bool rebuilt)
{
    View *outlineView = FindView(VIEW_KIND_OUTLINE);
    if (code == UNDO_TEXT_CHANGED) {
        if (outlineView)
            outlineView->SendMessage(WMU_EDIT_TEXT, 0, 0);
    } else if (code == UNDO_OUTLINE || code == UNDO_OUTLINE_EDIT) {
        if (outlineView)
            outlineView->PostMessage(WMU_EDIT_TEXT, 0, 0);
    } else if (code == UNDO_LOOK) {
        if (!rebuilt && outlineView) {
            outlineView->SendMessage(WMU_OUTLINE_CHANGED, 0, 0);
            outlineView->UpdateWindow();
        }
    } else if (model.canvas) {
        model.canvas->InvalidateRect(nullptr, TRUE);
        model.canvas->UpdateWindow();
    }
}

// The restore works on a copy of what it replaces, kept in memory: a
// snapshot that turns out damaged part way puts that copy back, so the
// diagram is never left half read. False when the snapshot was damaged.
bool VANTO_DOC::RestoreSnapshot(const UNDO_STEP &step)
{
    File file;
    if (!file.Open(undoFilePath, File::modeRead | File::shareExclusive))
        return true; // the step goes, the diagram stays as it is
    MemFile backup;
    {
        Archive out(backup, Archive::store, UNDO_BUFFER_SIZE);
        model.WriteUndoFull(out);
        out.Close();
    }
    try {
        if (step.undoFilePosition < 0 || uint64_t(step.undoFilePosition) >= file.GetLength())
            throw ArchiveException(ArchiveException::badIndex, undoFilePath);
        Archive ar(file, Archive::load, UNDO_BUFFER_SIZE);
        ar.Seek(step.undoFilePosition);
        ApplySnapshot(ar, step.action);
        return true;
    } catch (const std::exception &) {
        backup.SeekToBegin();
        Archive in(backup, Archive::load, UNDO_BUFFER_SIZE);
        ApplySnapshot(in, UNDO_FULL);
        return false;
    }
}

// A full restore ends as a load does: the tree numbered, the boxes' flags
// in their nodes, the expand states back and the root expanded. The
// snapshot's outline, tree and boxes agree, so no rebuild is asked for.
// (The outline view lets go of its lines when the outline's lines go.)
void VANTO_DOC::ApplySnapshot(Archive &ar, int code)
{
    View *outlineView = FindView(VIEW_KIND_OUTLINE);
    if (code == UNDO_CANVAS_SNAPSHOT) {
        model.ReadUndoCanvas(ar);
        // The boxes stand where they stood: the objects glued to them too.
        model.glueLinks.FollowBoxes();
        // The outline's lines show the boxes' and title's texts, which the
        // snapshot may have given back.
        if (outlineView)
            outlineView->SendMessage(WMU_EDIT_TEXT, 0, 0);
        UpdateAllViews(nullptr);
        return;
    }
    if (code == UNDO_DEPLOY_SNAPSHOT) {
        model.ReadUndoDeployment(ar);
        return;
    }
    // The box rows go with the boxes; the snapshot's workbook comes back
    // with them, or every box gets a new row.
    if (worksheet)
        worksheet->DeleteBoxRows();
    model.ReadUndoFull(ar);
    model.glueLinks.FollowBoxes();
    model.outline.needsRebuild = 0;
    if (model.workbookBlock.empty())
        model.AnnounceAllToSheet();
    else if (worksheet)
        worksheet->ReloadWorkbook();
    UpdateExtent();
    int counter = -1;
    model.treeRoot.NumberPreorder(counter);
    model.SyncTreeNodeFlags();
    model.treeRoot.RestoreExpandStates();
    model.treeRoot.SetExpandState(1);
    model.outline.UpdateVisibility();
    if (outlineView)
        outlineView->SendMessage(WMU_EDIT_TEXT, 0, 0);
    UpdateAllViews(nullptr);
}

void VANTO_DOC::ResetUndoHistory()
{
    undoSteps.DeleteAll();
    ++undoGeneration;
    if (undoFilePath.empty())
        return;
    try {
        File::Remove(undoFilePath);
    } catch (const std::exception &) {
    }
    File file;
    if (file.Open(undoFilePath, File::modeCreate | File::modeWrite | File::shareExclusive)) {
        file.Close();
        undoDisabled = false;
    }
}

void VANTO_DOC::DisableUndo()
{
    undoSteps.DeleteAll();
    ++undoGeneration;
    undoDisabled = true;
    AppMessageBox(UNDO_DAMAGED_TEXT, MB_OK | MB_ICONEXCLAMATION);
    PostToMainFrame(WMU_SELECTION_CHANGED);
}
