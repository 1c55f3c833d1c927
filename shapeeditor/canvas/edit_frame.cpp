/*
 * Runs one shape editor window: a frame of fixed size around a canvas that edits a private copy of
 * a shape. Open hands the shape to the frame, and OnCreate passes it on to the canvas. Saving goes
 * the other way: SavedCopy scales the edited shape back, and SaveShape appends it to the
 * document's list or puts it in place of the old one. The document is reached only through
 * PaletteDocLink, which is told of new thumbnails, changed indexes, saves and closing. EditorCopy
 * and SavedCopy are a pair, one multiplying the coordinates and the other dividing them.
 */
#include "edit_frame.h"
#include "edit_win.h"
#include "shape_canvas_resources.h"
#include "shape_editor_ids.h"
#include "shapes/shape.h"
#include "shapes/shape_list.h"
#include "platform/gdi/device_context.h"
#include "platform/ui/app.h"
#include "platform/ui/cmd_ui.h"
#include "platform/ui/framework_ids.h"
#include "platform/ui/mdi_frame.h"
#include "platform/ui/message_box.h"
#include "platform/ui/resources.h"
#include <cstdio>

KV_IMPLEMENT_DYNAMIC(EDIT_FRAME, MdiChild)

KV_BEGIN_MESSAGE_MAP(EDIT_FRAME, MdiChild)
    MapWm<WM_CREATE>(&EDIT_FRAME::OnCreate),
    MapWm<WM_CLOSE>(&EDIT_FRAME::OnClose),
    MapWm<WM_ERASEBKGND>(&EDIT_FRAME::OnEraseBkgnd),
    MapMessage(WMU_QUERY_SAVE_SHAPE, &EDIT_FRAME::OnQuerySaveShape),
    MapCommandRange(ID_SELECT_CURSOR, ID_TOOL_PICTURE, &EDIT_FRAME::OnTool),
    MapCommandRange(ID_JOIN_OR, ID_JOIN_NEGATE, &EDIT_FRAME::OnJoin),
    MapCommand(ID_BREAK, &EDIT_FRAME::OnBreak),
    MapCommandRange(ID_BRING_TO_FRONT, ID_SEND_BACKWARD, &EDIT_FRAME::OnStacking),
    MapCommand(ID_FILE_SAVE, &EDIT_FRAME::SaveShape),
    MapCommand(ID_EDIT_COPY, &EDIT_FRAME::OnCopy),
    MapCommand(ID_EDIT_CUT, &EDIT_FRAME::OnCut),
    MapCommand(ID_EDIT_PASTE, &EDIT_FRAME::OnPaste),
    MapCommand(ID_EDIT_DELETE, &EDIT_FRAME::OnDelete),
    MapCommand(ID_EDIT_SELECT_ALL, &EDIT_FRAME::OnSelectAll),
    MapUpdateRange(ID_SELECT_CURSOR, ID_TOOL_PICTURE, &EDIT_FRAME::OnUpdateAlways),
    MapUpdate(ID_FILE_SAVE, &EDIT_FRAME::OnUpdateAlways),
    MapUpdate(ID_EDIT_COPY, &EDIT_FRAME::OnUpdateAlways),
    MapUpdate(ID_EDIT_CUT, &EDIT_FRAME::OnUpdateAlways),
    MapUpdate(ID_EDIT_PASTE, &EDIT_FRAME::OnUpdateAlways),
    MapUpdate(ID_EDIT_DELETE, &EDIT_FRAME::OnUpdateAlways),
    MapUpdateRange(ID_JOIN_OR, ID_JOIN_NEGATE, &EDIT_FRAME::OnUpdateJoin),
    MapUpdate(ID_BREAK, &EDIT_FRAME::OnUpdateBreak),
    MapUpdateRange(ID_BRING_TO_FRONT, ID_SEND_BACKWARD, &EDIT_FRAME::OnUpdateStacking),
KV_END_MESSAGE_MAP()

namespace {
// The canvas's client size for a square and a rectangular shape.
constexpr int CANVAS_HEIGHT = 385;
// The shape's square flag picks the width, both when the canvas is created and when the frame is
// fitted; the two must use the same values.
constexpr int CANVAS_WIDTH_SQUARE = 385, CANVAS_WIDTH_RECTANGLE = 673;
constexpr int CANVAS_MARGIN = 10;
constexpr UINT CANVAS_ID = 1;

// The region mode of each join command.
int JoinMode(UINT id)
{
    // The command range ends with ID_JOIN_NEGATE, which has no case of its own and takes the
    // default, 4.
    switch (id) {
    case ID_JOIN_OR: return 2;
    case ID_JOIN_AND: return 1;
    case ID_JOIN_XOR: return 3;
    default: return 4;
    }
}

std::string Formatted(UINT stringId, int index)
{
    const std::string format = LoadResourceString(stringId);
    // The 16 extra characters leave room for the longest int, 11 characters with its sign, and for
    // the closing zero that snprintf writes. The text is then cut to the length reported, or to
    // nothing on an error.
    std::string text(format.size() + 16, '\0');
    const int n = std::snprintf(text.data(), text.size(), format.c_str(), index);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return text;
}
} // namespace

EDIT_FRAME *EDIT_FRAME::Open(PaletteDocLink *doc, int index, bool isNew, std::unique_ptr<SHAPE> shape,
                             MdiFrame *parent)
{
    RegisterShapeCanvasResources();
    if (!parent)
        parent = dynamic_cast<MdiFrame *>(GetMainWnd());
    // With no frame to sit in or no shape to edit, nothing is created, and a shape passed in is
    // freed with its pointer.
    if (!parent || !shape)
        return nullptr;
    // The square flag is read here, before the next statement moves the shape away.
    auto *frame = new EDIT_FRAME(doc, index, isNew, shape->square != 0);
    // Create sends WM_CREATE before it returns, and OnCreate takes the shape from here, so it has
    // to be in place first.
    frame->pendingShape = std::move(shape);
    const RECT rect{CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT};
    if (!frame->Create(nullptr, "Frame Window", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, rect, parent, 0))
        return nullptr; // a frame whose creation failed has been destroyed
    frame->SetTitle();
    // Fitting needs a real window, because the border sizes are measured from it.
    frame->FitToCanvas();
    frame->ShowWindow(SW_SHOW);
    frame->MDIActivate();
    return frame;
}

// Makes the copy an editor works on, so the shape in the list stays untouched until a save.
std::unique_ptr<SHAPE> EDIT_FRAME::EditorCopy(SHAPE &source)
{
    auto copy = std::make_unique<SHAPE>();
    const int shown = source.showTextAreas;
    // The source's text areas are switched on just for the copying and then set back, which is why
    // the source is not const.
    source.showTextAreas = 1;
    copy->CopyFrom(source);
    source.showTextAreas = shown;
    copy->showTextAreas = 1;
    copy->MultiplyAll();
    return copy;
}

EDIT_FRAME::EDIT_FRAME(PaletteDocLink *document, int index, bool isNew, bool isSquare)
    : doc(document), shapeIndex(index), newFlag(isNew), square(isSquare)
{
}

EDIT_FRAME::~EDIT_FRAME() = default;

bool EDIT_FRAME::IsModified() const
{
    // False as long as no canvas exists, so a frame that was never fully created has nothing to
    // save.
    return canvas && canvas->IsModified();
}

BOOL EDIT_FRAME::PreCreateWindow(CREATESTRUCT &cs)
{
    // The canvas does not grow with the frame, so maximizing and resizing by the border are taken
    // away.
    cs.style &= ~(WS_MAXIMIZEBOX | WS_THICKFRAME);
    return MdiChild::PreCreateWindow(cs);
}

int EDIT_FRAME::OnCreate(CREATESTRUCT *cs)
{
    if (MdiChild::OnCreate(cs) == -1)
        return -1;
    // Ownership passes to the canvas; the frame's own pointer is empty from here on.
    canvas = std::make_unique<EDIT_WIN>(std::move(pendingShape));
    const RECT rect{CANVAS_MARGIN, CANVAS_MARGIN,
                    CANVAS_MARGIN + (square ? CANVAS_WIDTH_SQUARE : CANVAS_WIDTH_RECTANGLE),
                    CANVAS_MARGIN + CANVAS_HEIGHT};
    if (!canvas->CreateEx(WS_EX_TRANSPARENT, nullptr, "shape", WS_CHILD | WS_VISIBLE, rect, this, CANVAS_ID))
        return -1;
    return 0;
}

// The frame's client area holds the canvas with a margin around it.
void EDIT_FRAME::FitToCanvas()
{
    RECT outer, client;
    GetWindowRect(&outer);
    GetClientRect(&client);
    const int width = 2 * CANVAS_MARGIN + (square ? CANVAS_WIDTH_SQUARE : CANVAS_WIDTH_RECTANGLE);
    const int height = 2 * CANVAS_MARGIN + CANVAS_HEIGHT;
    // The difference between window and client size is what borders and caption take. For a
    // rectangular shape the client should be 20 + 673 = 693 wide; if the window is 300 wide and
    // its client 284, the frame becomes 693 + 16 = 709.
    MoveWindow(0, 0, width + (outer.right - outer.left) - client.right,
               height + (outer.bottom - outer.top) - client.bottom);
}

BOOL EDIT_FRAME::OnEraseBkgnd(DeviceContext *dc)
{
    RECT client;
    GetClientRect(&client);
    dc->FillSolidRect(&client, RGB(255, 255, 255));
    // TRUE says the background is done, so no other erasing follows.
    return TRUE;
}

void EDIT_FRAME::SetTitle()
{
    SetWindowText(("SHAPE#" + std::to_string(shapeIndex)).c_str());
}

// Needs a canvas. The shape being edited keeps its scale and its text area setting, so editing can
// go on after a save.
std::unique_ptr<SHAPE> EDIT_FRAME::SavedCopy() const
{
    SHAPE &edited = canvas->GetShape();
    auto copy = std::make_unique<SHAPE>();
    const int shown = edited.showTextAreas;
    edited.showTextAreas = 1;
    copy->CopyFrom(edited);
    edited.showTextAreas = shown;
    // The stored shape has its text areas hidden, whatever the editor showed.
    copy->showTextAreas = 0;
    copy->DivideAll();
    return copy;
}

// The copy takes the old shape's place and number; the old shape goes.
void EDIT_FRAME::ReplaceShapeAt(SHAPE_LIST &list, std::unique_ptr<SHAPE> copy)
{
    // The index must name a shape in the list; SaveShape checks this before calling.
    SHAPE *old = list.GetAt(shapeIndex);
    copy->number = old->number;
    SHAPE *raw = copy.release();
    // The copy is placed while the old shape is still linked, since its neighbours mark the spot:
    // after the previous one, or before the next one when the old shape is first. A shape alone in
    // the list has neither, so adding at the end is enough.
    if (old->GetPrev()) {
        list.Seek(old->GetPrev());
        list.InsertAtCursor(raw, false);
    } else if (old->GetNext()) {
        list.Seek(old->GetNext());
        list.InsertAtCursor(raw, true);
    } else {
        list.AddTail(raw);
    }
    list.Remove(old);
    delete old;
}

void EDIT_FRAME::SaveShape()
{
    if (!canvas || !doc)
        return;
    SHAPE_LIST &list = doc->GetShapeList();
    std::unique_ptr<SHAPE> copy = SavedCopy();
    // A new shape, or one whose place is gone from the list, is appended; it
    // takes its index now, so that two new shapes never share one.
    if (newFlag || shapeIndex < 0 || shapeIndex >= list.GetCount()) {
        // Two editors opened on new shapes while the list held 7 both start with index 7. The
        // first one saved keeps 7; the second finds 8 shapes, takes 8 and reports the change to
        // the document.
        const int index = list.GetCount();
        copy->number = index;
        // The list owns the shape from here. The thumbnail is added after it, under the same
        // index.
        list.AddTail(copy.release());
        doc->AddThumbnail(index);
        if (index != shapeIndex) {
            shapeIndex = index;
            doc->EditorIndexChanged(GetSafeHwnd(), index);
        }
        // Without this the next save would append the shape a second time instead of replacing it.
        newFlag = false;
        SetTitle();
    } else {
        ReplaceShapeAt(list, std::move(copy));
    }
    list.GetArray();
    canvas->SetModified(false);
    doc->ShapesSaved();
}

int EDIT_FRAME::QuerySaveShape()
{
    // An unchanged shape answers Yes without asking or saving, so callers need only look for
    // IDCANCEL.
    if (!IsModified())
        return IDYES;
    // A new shape is named by the index its first save gives it.
    const int index = newFlag && doc ? doc->GetShapeList().GetCount() : shapeIndex;
    const std::string text = Formatted(newFlag ? IDS_SAVE_NEW_SHAPE : IDS_SAVE_SHAPE_QUESTION, index);
    const std::string caption = LoadResourceString(IDS_MESSAGE_CAPTION);
    const int answer = ShowMessageBox(this, text, caption.c_str(), MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDYES)
        SaveShape();
    // No clears the flag as well, so a close that follows the document's own save questions does
    // not ask again. Cancel leaves the flag set.
    if (answer == IDYES || answer == IDNO)
        canvas->SetModified(false);
    return answer;
}

LRESULT EDIT_FRAME::OnQuerySaveShape(WPARAM, LPARAM)
{
    return QuerySaveShape();
}

void EDIT_FRAME::OnClose()
{
    if (QuerySaveShape() == IDCANCEL)
        return;
    // The document finds its record by the window handle, so it is told before DestroyWindow makes
    // the handle invalid.
    if (doc)
        doc->EditorClosed(GetSafeHwnd());
    if (Window *main = GetMainWnd())
        main->PostMessage(WMU_SHOW_POSITION, 0, 0);
    DestroyWindow();
}

void EDIT_FRAME::OnTool(UINT id)
{
    constexpr UINT unused = 32789; // inside the range, no tool
    if (id != unused)
        canvas->ChooseTool(id);
}

void EDIT_FRAME::OnJoin(UINT id)
{
    canvas->Join(JoinMode(id));
}

void EDIT_FRAME::OnBreak()
{
    canvas->Break();
}

void EDIT_FRAME::OnStacking(UINT id)
{
    canvas->Stack(id);
}

void EDIT_FRAME::OnCopy()
{
    canvas->CopyParts();
}

void EDIT_FRAME::OnCut()
{
    // The parts must be copied before they are deleted, or there would be nothing left to copy.
    canvas->CopyParts();
    canvas->DeleteCurrent();
}

void EDIT_FRAME::OnPaste()
{
    canvas->PasteParts();
}

void EDIT_FRAME::OnDelete()
{
    canvas->DeleteCurrent();
}

void EDIT_FRAME::OnUpdateAlways(CmdUI *cmdUI)
{
    // These commands stay enabled even with nothing selected; whether there is something to do is
    // left to the canvas.
    cmdUI->Enable(TRUE);
}

void EDIT_FRAME::OnUpdateJoin(CmdUI *cmdUI)
{
    // Join, break and stacking depend on what is selected, so the canvas is asked each time the
    // command's state is updated.
    cmdUI->Enable(canvas->CanJoin());
}

void EDIT_FRAME::OnUpdateBreak(CmdUI *cmdUI)
{
    cmdUI->Enable(canvas->CanBreak());
}

void EDIT_FRAME::OnUpdateStacking(CmdUI *cmdUI)
{
    cmdUI->Enable(canvas->CanStack());
}
