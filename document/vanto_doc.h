// The diagram document, one per open file or new diagram: it owns its
// diagram model and keeps it in a main document file, a compound file whose
// "Contents" stream holds the sectioned data and the list of embedded
// items. Each document has its own undo file, "undo%d.und" in the private
// temporary folder, from its construction to its destruction.
// Embedding in other programs' documents is not served: there is no OLE
// system to serve it through.
#pragma once
#include "analysis_commands.h"
#include "current_object.h"
#include "doc_automation.h"
#include "doc_find_context.h"
#include "metafile_exporter.h"
#include "model/analysis_link.h"
#include "model/diagram_model.h"
#include "model/document_link.h"
#include "model/undo_step.h"
#include "platform/ui/document.h"
#include "platform/ui/menu.h"
#include <chrono>
#include <string>

class AnalysisProgress;
class BOX;
class CmdUI;
class CONNECTION_LINE;
class CompoundStorage;
class DIAGRAM_CLIPBOARD;
class DIAGRAM_ITEM;
class DIAGRAM_TITLE;
class FREE_OBJECT;
class MACRO_LIBRARY;
class DIAGRAM_ATTR_SET;
class PAIR_ATTR_SET;
struct ATTRIBUTE_CHANGES;
struct RUN_SUMMARY;
struct LINE_ATTR_SET;
struct SHOW_ITEMS;
class BOX;
class View;
class Window;

// What a view answers to WMU_GET_VIEW_KIND.
constexpr int32_t VIEW_KIND_CANVAS = 1;
constexpr int32_t VIEW_KIND_SHEET = 2;
constexpr int32_t VIEW_KIND_OUTLINE = 3;

class DEPLOY_TABLE;
struct DEPLOY_TABLE_SETTINGS;
struct LABEL_ATTRIBUTE_CHANGES;
class LANE_LABEL;
class WorksheetLink;
class VANTO_DOC : public Document, public DocumentLink, public AnalysisLink {
    KV_DECLARE_DYNCREATE(VANTO_DOC)
public:
    // Creates the empty undo file; when that fails the document cannot be
    // made new or opened.
    VANTO_DOC();
    // Deletes the undo file.
    ~VANTO_DOC() override;

    // The application's template for the next new document: a flag that
    // asks for it and its path, both reset once a new document is made.
    static void BindPendingTemplate(int32_t *useTemplate, std::string *path);

    // A new diagram: its title, and the pending template or else the
    // default fonts and the printer's page layout.
    BOOL OnNewDocument() override;
    // Loads the pending template into this new document, once. A template
    // that opens but is refused or damaged is reported by its path, and
    // false answered: the new document is not made.
    bool LoadTemplate();
    // The first view whose answer to WMU_GET_VIEW_KIND is the kind; null
    // when none.
    View *FindView(int32_t kind) const;
    // The analysis-mode menu in analysis mode; the template's otherwise.
    Menu *GetDefaultMenu() override;
    // The keys of that menu in analysis mode (Ctrl+D fills down there, it
    // does not open the diagram's properties); the template's otherwise.
    HACCEL GetDefaultAccelerator() override;
    // A percentage for the canvas, or 1: fit in window, and the main window
    // shows the zoom that gave.
    void SetZoom(int percent);
    // Saves under the path by the extension of its file name (.KVM the
    // document, .KVT a template, .TXT the outline text); a type that cannot
    // be saved is refused with a message. Then the pending path is emptied.
    // Answers whether it saved (vanto_doc_save.cpp).
    BOOL SaveByExtension(const char *path, int pageFlag);
    // The diagram as a plain main document file; throws when it cannot be written.
    void WriteTemplateFile(const std::string &path);
    // --- Pictures (vanto_doc_picture.cpp).
    // Command 32944: the whole diagram on the clipboard as a metafile.
    void OnCopyAsMetafile();
    void OnUpdateCopyAsMetafile(CmdUI *cmdUI);
    // The diagram as a .WMF (enhanced false) or .EMF file, or one file per
    // page with page flag 1; the page-break option is off during a
    // whole-diagram export. The modified state is kept.
    BOOL SaveMetafile(const std::string &path, int pageFlag, bool enhanced);
    // The diagram (page flag 0) or each page (1) as a raster file through
    // the export filter registered for the extension. FALSE when no filter
    // is registered for it or no file was made.
    BOOL SaveGraphics(const std::string &path, int pageFlag, bool quiet = false);
    // --- HTML export (vanto_doc_html.cpp).
    static constexpr UINT ID_SAVE_AS_HTML = 32997, ID_SAVE_AS_HTML_DEFAULT = 32998;
    // Save As HTML: the wizard, then the run of the application's engine.
    void OnSaveAsHtml();
    void OnUpdateSaveAsHtml(CmdUI *cmdUI);
    // The export with the default settings, then an offer to preview it.
    void OnSaveAsHtmlDefault();
    // One document of a run: its pictures and pages; the main frame is told
    // to go on with the next document. TRUE when a picture was made.
    BOOL ExportHtmlToPath(const std::string &path, int pageFlag);
    // Save As under a page's name: outside a wizard run the export is a
    // run of its own, its log and main page named after the path.
    BOOL SaveHtmlPages(const std::string &path, int pageFlag);
    BOOL ExportHtmlPictures(class HTML_OUTPUT &html, const std::string &path, int pageFlag);
    void CopyNavigationImagesFor(const class HTML_OUTPUT &html, const std::string &path, int pageFlag) const;
    // The document's path; one never saved is the current folder, its
    // title and ".KVM".
    std::string ExportFilePath() const;
    // Set by Automation for its next save: a graphics export then asks
    // nothing and shows no progress.
    int32_t automationSave = 0;
    // Set by Automation around a direct print of the outline view: the
    // outline prints, not the diagram.
    int32_t outlinePrint = 0;
    // Off: a save writes the contents as a plain file, not a compound file.
    int32_t compoundFile = 1;
    // Sets the page-break option and lays the diagram out again, unless
    // skip is set or the option has that value already.
    void SetPaginationForExport(int value, int skip);
    // Insert Picture: the file's picture as a new free object at the
    // point (canvas units), current and selected, as one undo step. Null,
    // after a message, when the file gives no picture.
    FREE_OBJECT *InsertPicture(const std::string &path, POINT topLeft);
    // The whole diagram's picture for the template preview section.
    void MakeTemplatePreview();
    // The outline as its text export writes it (outline_text_export.h).
    std::string OutlineText() const;
    // File, Print, Diagram (32999) and Outline (33000): the print command to
    // the canvas, resp. the outline view (vanto_doc_print.cpp).
    static constexpr UINT ID_PRINT_DIAGRAM = 32999, ID_PRINT_OUTLINE = 33000;
    void OnPrintDiagram();
    void OnPrintOutline();
    // The extension of the path's file name from its last '.', upper-cased;
    // empty when the name has none. Dots in folder names do not count.
    static std::string FinalExtension(const std::string &path);
    // The application's pending path is used up.
    static void ClearPendingPath();
    // The path the document window saves under at WMU_SAVE_TO_PATH.
    static void SetPendingPath(const std::string &path);

    // Reads the file as a compound file (a plain file is taken as its
    // "Contents" stream). An empty "Contents" stream makes a new diagram
    // that keeps the file's path. A file of no bytes, or data that is not a
    // diagram, is reported as "Unexpected file format." with the file's
    // name and opens nothing.
    BOOL OnOpenDocument(const char *path) override;
    // Writes a new compound file (a plain file of the contents when
    // compoundFile is off) and puts it in the old one's place only when it
    // is complete.
    BOOL OnSaveDocument(const char *path) override;
    // Asks to save a modified document, as every document does.
    BOOL SaveModified() override;
    // Typing in a view that no commit has taken yet goes into the diagram,
    // so that a save or the question to save has it.
    void CommitTyping();
    // Without its undo file a document cannot be made new or opened.
    bool LacksUndoFile() const;
    void DeleteContents() override;
    // The sectioned data, then the embedded items when a compound file is
    // being read or written. A file that is refused or damaged throws
    // ArchiveException (badIndex).
    void Serialize(Archive &ar) override;
    // The workbook block of a plain file (a template) into the model, for
    // the worksheet view; a file that does not open or holds no block
    // changes nothing.
    void LoadWorkbookOnly(const std::string &path);
    // Marks the document modified after a change of the diagram.
    void SetModified() override;
    // Stores the diagram's extent in the page breaks (a changed extent marks
    // the document modified) and tells the canvas to size its scroll bars.
    void UpdateExtent() override;

    // --- Undo (vanto_doc_undo.cpp). The recorders append a snapshot of
    // their kind to the undo file and record a step; they do nothing while
    // undo is disabled or the file does not open. Undo restores the last
    // step; a damaged undo file leaves the diagram as it was, disables undo
    // and says so.
    void SaveUndoFull();
    void KeepPageGridForUndo();
    // The same for the item defaults, which a full snapshot does not hold.
    void KeepItemDefaultsForUndo();
    void SaveUndoCanvas();
    // A canvas snapshot with the page layout as it stands beside it.
    void SaveUndoPageLayout();
    // Only for a diagram with a deployment table.
    void SaveUndoDeployment();
    // A step whose records the owner makes for the code.
    void RecordUndoStep(OBJ_LIST *owner, int code) override;
    int32_t IsCenteringOn() const override { return diagramCentering; }
    std::string GetDocumentTitle() const override { return GetTitle(); }
    void ItemDeleted(const DIAGRAM_ITEM *item) override { currentObject.Forget(item); }
    void MakeCurrent(int flags, DIAGRAM_ITEM *item) override { currentObject.Set(flags, item); }
    void RefreshCommandFlags() override { currentObject.UpdateCommandFlags(); }

    // --- The property windows' change sets (vanto_doc_apply.cpp).
    // A box's or free object's look: the values that differ from the
    // current object's own go to every selected object of its kind as one
    // undo step; -1 without a current box, outline line or free object.
    int ApplyItemFormat(const ATTRIBUTE_CHANGES &changes, int redraw);
    // The same for the selected lines of the current line's kind; -1 unless
    // a connection or drawing-tool line is current.
    int ApplyLineFormat(const LINE_ATTR_SET &set);
    // The title's look (the Title Properties window): what differs from the
    // current title's own goes to it and the other selected titles; the
    // titles are fitted again, and a first title whose height changed lays
    // the diagram out again. -1 unless a title, or an outline line standing
    // for one, is current.
    int ApplyTitleFormat(const ATTRIBUTE_CHANGES &changes);
    // The title an object stands for: a title, or the title of an outline
    // line; null for anything else.
    static DIAGRAM_TITLE *TitleOf(DIAGRAM_ITEM *item);
    // The Diagram Properties window's change sets: the settings' values that
    // are not ATTR_UNCHANGED and the page background where it differs. A
    // change is one undo step and lays the diagram out again (its flow
    // levels numbered anew first when the level rule changed); values out of
    // range take their defaults. -1 when a set is missing, else 0.
    int ApplyDiagramProperties(const DIAGRAM_ATTR_SET *settingsSet, const PAIR_ATTR_SET *backgroundSet);
    // The box the current object stands for: the current box, or the box
    // of the current outline line; null otherwise.
    BOX *GetCurrentBox() const;
    // The index of the font in the diagram's font table, added when new
    // (which marks the document modified); -1 for none.
    int AddFont(const LOGFONT &logFont);
    // The shown items go to every selected box when they differ from the
    // current box's; true when they did.
    bool ApplyShowItems(const SHOW_ITEMS &items);
    // Every selected box gets the half size, then the diagram is rebuilt.
    void ApplyBoxSize(int halfWidth, int halfHeight);
    // The Box Properties window's Apply as one undo step: the look (as
    // ApplyItemFormat), the shown items, and, when halfSize is given, the
    // size. -1 without a current box.
    int ApplyBoxProperties(const ATTRIBUTE_CHANGES &changes, const SHOW_ITEMS &items, const SIZE *halfSize);
    // The cluster layout chosen by command: stored in the settings and
    // given to the clusters of the selected heads of its family, then the
    // diagram is rebuilt, as one undo step. Values outside 0 to 32 are
    // refused (-1).
    int SetClusterLayout(int layout);
    // The defaults dialogs' results: the settings' fields of the set that
    // are not ATTR_UNCHANGED, or the default box look and half size. Only
    // new boxes take them; a change is one undo step and marks the
    // document modified, so that it is saved. False when nothing changed.
    bool ApplyDefaultSettings(const DIAGRAM_ATTR_SET &set);
    bool ApplyDefaultBoxProperties(const ATTRIBUTE_CHANGES &changes, SIZE halfSize);
    // The set's values that are not ATTR_UNCHANGED become the default look
    // of new connection lines, under the same rules.
    bool ApplyDefaultLineProperties(const LINE_ATTR_SET &set);

    // --- Deployment tables (vanto_doc_deploy.cpp).
    // A new table from the insert dialog's settings, as one undo step: the
    // stored defaults' row, column and border styles, the insert style's
    // shown sides and forced count, sized to the pages (and around the
    // hierarchy, which moves clear of the table's labels), made current.
    // A hierarchy inside it is associated at once, in the same step.
    // Its settings become the stored defaults. Null while the diagram
    // already has a table.
    DEPLOY_TABLE *InsertDeployTable(DEPLOY_TABLE_SETTINGS settings);
    // The Deployment Table Properties window's sets for the column, row and
    // border slots (the values that differ from the table's reach every
    // table) and the cell paddings, as one undo step; every label and grid
    // line takes the new styles and the settings become the stored
    // defaults. An associate flag (0 or 1; -1 leaves it) that differs from
    // the first table's association toggles it within the same step.
    // 0 when nothing changed, else 1.
    int ApplyDeployTableLook(DEPLOY_TABLE &table, const LABEL_ATTRIBUTE_CHANGES &columns,
                             const LABEL_ATTRIBUTE_CHANGES &rows, const LABEL_ATTRIBUTE_CHANGES &border,
                             int verticalPadding, int horizontalPadding, int associate = -1);
    // The Row/Column Properties window's set for the selected lanes of the
    // label's table: the values that differ from the lane-selection slot
    // restyle the selected lanes' labels and grid lines, as one undo step.
    // The shown sides stay. 0 when nothing changed, else 1.
    int ApplyDeployLaneLook(DEPLOY_TABLE &table, LANE_LABEL *label, const LABEL_ATTRIBUTE_CHANGES &set);

    // --- Deployment table commands (vanto_doc_deploy_commands.cpp). Each
    // answers 1 when it changed the diagram, else 0.
    // The first table lets go of its hierarchy (the members keep their
    // places), or takes the first hierarchy inside its lanes, grows to hold
    // it and lays it out in the lanes; with several hierarchies a warning
    // asks first. recordUndo false: the caller's undo step covers it.
    int ToggleDeployAssociation(bool recordUndo);
    // Adjust to Diagram: the first table's lanes shrink to the padding and
    // grow around their members again.
    int AdjustDeployTable();
    // A lane before each selected label's, in the first selected label's
    // table; nothing unless that label is a row label (rows) or a column one.
    int InsertDeployLanes(bool rows);
    // The selected labels' rows (32981), columns (32982) or both (32978);
    // the last lane of a direction stays.
    int DeleteDeployLanes(UINT id);
    // The table of the selected label, or the last table, made current.
    int SelectDeployTable();
    // The selected tables, after a full undo snapshot; boxes leave their lanes.
    int DeleteDeployTables();
    // One table and its labels out of the diagram and every reference to
    // them; the caller takes the undo snapshot and releases the lanes.
    void RemoveDeployTable(DEPLOY_TABLE *table);
    void OnDeployCommand(UINT id);
    void OnUpdateDeployCommand(CmdUI *cmdUI);
    void OnEditUndo();
    void OnUpdateEditUndo(CmdUI *cmdUI);
    // The Edit menu's place for an embedded object's verbs.
    void OnUpdateObjectVerbMenu(CmdUI *cmdUI);
    // Deletes every step and empties the undo file (undo works again).
    void ResetUndoHistory();
    bool CanUndo() const { return !undoSteps.IsEmpty(); }
    // The last step and a count that every step recorded or taken back
    // moves on: together they tell a recorder whether the last step is still
    // the one it recorded.
    const UNDO_STEP *LastUndoStep() const { return static_cast<const UNDO_STEP *>(undoSteps.GetTail()); }
    uint64_t UndoGeneration() const { return undoGeneration; }
    // The canvas's own commands (tools, stacking, text editing) reach the
    // canvas also while another view of the document is active.
    BOOL OnCmdMsg(UINT id, int code, void *extra, CmdHandlerInfo *info) override;

    // --- Cut, Copy and Paste (vanto_doc_clipboard.cpp). The holder and the
    // private format are the application's, set at start; a document
    // without an application uses a holder of its own.
    static DIAGRAM_CLIPBOARD *clipboardHolder;
    static UINT clipboardFormat;
    static DIAGRAM_CLIPBOARD &ClipboardHolder();
    static UINT ClipboardFormat();
    void OnEditCopy();
    void OnEditCut();
    void OnEditDelete();
    void OnEditPaste();
    void OnUpdateEditCopy(CmdUI *cmdUI);
    void OnUpdateEditPaste(CmdUI *cmdUI);
    // The selected outline lines (or boxes), else the first selected
    // drawing-tool line or free object, to the holder and the system
    // clipboard; false when nothing is selected.
    bool CopySelection();
    // Deletes the selected outline lines with their boxes, or the selected
    // free objects or drawing-tool lines, by the current object's kind.
    void DeleteCurrent();
    // Pastes the held or clipboard piece. False when the clipboard holds
    // another program's text, which the outline pastes as lines.
    bool PasteFromClipboard();
    // Another program's text as outline lines after the current line, or
    // at the outline's end with nothing current.
    void PasteText();
    // Another program's picture as a free object; false when there is none.
    bool PastePicture();
    // The current object's outline line, or the outline's cursor line.
    OUTLINE_ITEM *CurrentOutlineLine();

    // --- Insert commands (vanto_doc_insert.cpp): Insert New Item, the new
    // starts, the Tree, If, Case and Loop macros and Close If Case. The macro library is
    // the application's, set at start.
    static MACRO_LIBRARY *macroLibrary;
    static MACRO_LIBRARY &MacroLibrary();
    void OnInsertCommand(UINT id);
    void OnUpdateInsertCommand(CmdUI *cmdUI);
    // Inserts the macro library's holder after the outline's cursor line:
    // type 0 after the line at its level (as a choice below an If or Case
    // head), 1 as the line's construct, 2 as a new first item of the line's
    // branch, 3 as the step that closes the construct the line ends. Without
    // a line the items start a flow at the outline's end.
    void InsertItem(OUTLINE_ITEM *line, int type);
    // The line editor's macro after a construct head was typed: the If (0),
    // Case (2), Loop (6) or Tree (8) template below the line. 1 inserted.
    int InsertItemFromOutline(OUTLINE_ITEM *line, int kind);
    // A palette drop passed on by the canvas or the outline, on the current
    // object (vanto_doc_insert_place.cpp): flag 2 shows the menu of
    // insertion places, 4 (Shift) makes a plain box the new construct's
    // head, 8 (Ctrl) carries the drop point (x, y) in canvas units.
    void DropPaletteItem(WPARAM flags, int x, int y);
    void ShowInsertMenu();
    // A palette drop on an outline line (null: below the last line); flag
    // 4 (Shift) makes a plain box the new construct's head.
    void DropOnOutline(OUTLINE_ITEM *target, WPARAM flags);
    // The menu ShowInsertMenu shows for the current object and request.
    UINT InsertMenuFor();
    // Next Step, Child, Last Child, New Choice, Last Choice, the line's
    // place, New Start, Cancel and Close Step (34169 to 34180).
    void OnInsertPlaceCommand(UINT id);
    // The current object's box: a box, or the box of an outline line.
    BOX *CurrentBox();

    // --- Diagram commands (vanto_doc_layout_commands.cpp,
    // vanto_doc_select_commands.cpp) and their enabling
    // (vanto_doc_enabling.cpp).
    // Invalidates the canvas and paints it at once.
    void Repaint();
    // The outline view measures its lines again and, with the tree marked
    // changed, rebuilds the box tree and the diagram.
    void RefreshOutline();
    // Box Type: If, Case, Tree, Flow Step set the construct type and its
    // cluster kind; Stop and Assistant toggle their mark and text marker.
    void OnBoxType(UINT id);
    // Forgets the layout of the selection (or, after a warning, of the
    // whole diagram) and lays it out again; -1 when the warning stopped it.
    int OnRebuild();
    void OnRebuildCommand() { OnRebuild(); }
    void OnOrientation(UINT id);
    // After a warning: the next preset, or the one the command names.
    void OnStylePreset(UINT id);
    // Stores the preset number; a diagram with boxes gets the preset's
    // cluster kinds on its construct heads and a new layout.
    void ApplyStylePreset(int preset);
    // Grow, fit or font-fit the selected boxes; without a current box every
    // box after a warning. -1 when the warning stopped it.
    int OnFitCommand(UINT id);
    void OnFitMenuCommand(UINT id) { OnFitCommand(id); }
    void OnAlign(UINT id);
    void OnConnect(UINT id);
    void OnSelectCommand(UINT id);
    void OnSelectGluedObjects();
    void OnSelectGluedBox();
    void OnUnglue();
    void OnExpandAll();
    // Parent, previous sibling, next sibling or first child of the current
    // box in the box tree becomes current; a beep when there is none (the
    // root, which has no box, never becomes current).
    void OnTreeNavigate(UINT id);
    void OnOutlineCommand(UINT id);
    void OnHideLine();
    void OnCentreTitle(UINT id);
    void OnUpdateTitleCommand(CmdUI *cmdUI);
    void OnHidePunctuation(UINT id);
    // Nothing current, every box selected, the first current.
    void SelectEveryBox();

    void OnUpdateFlagCommand(CmdUI *cmdUI);
    void OnUpdateBoxType(CmdUI *cmdUI);
    void OnUpdateBoxMarker(CmdUI *cmdUI);
    void OnUpdateOrientation(CmdUI *cmdUI);
    void OnUpdateGrowToText(CmdUI *cmdUI);
    void OnUpdateStylePreset(CmdUI *cmdUI);
    void OnUpdateHidePunctuation(CmdUI *cmdUI);
    void OnUpdateNeedsBox(CmdUI *cmdUI);
    void OnUpdateHideLine(CmdUI *cmdUI);

    // The walker over the diagram's texts that find and replace and the
    // spell check use; it keeps the place of the last hit.
    DOC_FIND_CONTEXT &GetFindContext() { return findContext; }
    // --- Analysis mode, runs and paths (vanto_doc_analysis.cpp) and the
    // manual walk (vanto_doc_walk.cpp). The commands follow their menu
    // texts; those that act on the workbook are the worksheet view's.
    // Switches the mode (1 analysis, 0 diagram): the engine's nodes are
    // built or dropped, undo history is discarded, the frames are told.
    void SetAnalysisMode(int32_t mode);
    void OnToAnalysisMode() { SetAnalysisMode(1); }
    void OnToFlowChartMode() { SetAnalysisMode(0); }
    void OnAnalyzeProcess();
    // Sets the simulation-running flag and has the document window run
    // the simulation once the menu has closed (RunSimulation).
    void OnSimulateProcess();
    void RunSimulation();
    void OnPlayPath();
    void OnAnalysisSettings();
    void OnStartNewPath();
    void OnNextStep();
    void OnCancelPrevStep();
    void OnClearPath();
    void OnSavePath();
    // Save Path As New (33033): the walk as a new path (an edited path
    // stays as it was), then Edit Path on it; without a walk, the selected
    // saved path copied by the worksheet view.
    void OnSavePathAsNew();
    void OnEditPath();
    void OnEndEditPath();
    void OnUpdateToFlowChartMode(CmdUI *cmdUI);
    void OnUpdateRunCommand(CmdUI *cmdUI); // Analyze, Simulate
    void OnUpdatePlayPath(CmdUI *cmdUI);
    void OnUpdateStartNewPath(CmdUI *cmdUI);
    void OnUpdateNextStep(CmdUI *cmdUI);
    void OnUpdateStepBack(CmdUI *cmdUI); // Cancel Prev Step, Clear Path
    void OnUpdateSavePath(CmdUI *cmdUI);
    void OnUpdateSavePathAsNew(CmdUI *cmdUI);
    void OnUpdateEditPath(CmdUI *cmdUI);
    void OnUpdateEndEditPath(CmdUI *cmdUI);
    void OnUpdateAlways(CmdUI *cmdUI);

    // n < 0 resets every box's visit marks; otherwise, with saved paths,
    // marks the boxes of path n. Repaints; 0 when there are no saved paths.
    int HighlightPath(int32_t n);
    // The saved paths' sync states checked again against the diagram as it
    // now is and shown in the Analysis sheet (analysis mode only).
    void RecheckPathSync();
    // A path out of sync cannot be played or edited: the user is told so.
    bool PathUsable(const PATH_RECORD &record);
    // The box becomes the walk's next step (a click on it during a walk,
    // or a choice of the Walk Navigator); then the tool windows refresh.
    void WalkTo(BOX *box);
    // The progress counter: restarted at 1 or raised by one, and shown as
    // the current path of the running progress window.
    void StepProgressCounter(bool restart);
    // The worksheet's answers the commands depend on.
    // Without a worksheet view the Path sheet counts as current and the
    // path selected is the one the last run or walk left selected
    // (selectedPathId).
    int CurrentSheet() const;
    int32_t SelectedPathId() const;
    bool CanWalk() const; // a walk is on and its steps show on the Path sheet
    bool IsWalking() const { return walkState != 0; }

    // --- Data queries (vanto_doc_queries.cpp): Create New Query (33050)
    // and Run Database Query (33051) place a query built in the query
    // wizard library into the worksheet; Manage Data Queries (33064) and
    // Refresh All (33086).
    void OnNewQuery(UINT id);
    void OnManageQueries();
    void OnRefreshAll();
    void OnUpdateNewQuery(CmdUI *cmdUI);
    // Records a query that ran into range on sheet and names it and its
    // range; answers its index in the list.
    int AddQuery(const std::string &connect, const std::string &sql, const std::string &queryFile,
                 const std::string &range, int sheet);
    // The "Manage Data Queries" dialog lives with the dialogs, which set it
    // here: it edits the copy of the list (the queries of sheet) and
    // answers whether the user pressed OK.
    using ManageQueriesDialog = bool (*)(VANTO_DOC &doc, QUERY_LIST &copy, int sheet);
    static void SetManageQueriesDialog(ManageQueriesDialog dialog);

    // AnalysisLink: the running progress window and the message pump.
    void PumpMessages() override;
    void ShowStepsProcessed(int steps) override;
    void CountSavedPath() override;
    void WarnInfiniteLoop() override;
    // Posted to the worksheet view, which scrolls to the row.
    void ShowSheetRow(int row) override;
    // The worksheet's Path sheet counts the walk's visits and holds the
    // termination condition; without a worksheet the boxes' visit
    // counters, which the walk's steps raise, stand for its counters.
    int LowerPathCounter(BOX &box) override;
    void RaisePathCounter(BOX &box) override;
    void ClearPathCounters() override;
    bool HasTerminationCondition() override;
    bool TerminationConditionHolds() override;
    int TerminationConditionState() override;

    DIAGRAM_MODEL model;
    METAFILE_EXPORTER metafileExporter{model};
    // The document's Automation object, served on the session bus at
    // automationPath while the program serves Automation.
    DOC_AUTOMATION automation{*this};
    std::string automationPath;
    CURRENT_OBJECT currentObject{this};
    DOC_FIND_CONTEXT findContext{this};
    UNDO_LIST undoSteps;      // oldest first
    std::string undoFilePath; // this document's "undo%d.und"
    bool undoDisabled = false; // set when the undo file was found damaged
    uint64_t undoGeneration = 0; // see UndoGeneration
    int32_t analysisMode = 0; // 1 analysis mode, 0 diagram mode
    int32_t walkState = 0;    // WALK_NONE, WALK_NEW_PATH or WALK_EDIT_PATH
    int32_t editedPathId = -1; // the saved path being edited; -1 none
    int32_t walkPathType = 1;  // the walk's path type (manual)
    bool walkChanged = false;  // the walk took or lost steps since it began
    bool simulationRunning = false; // from Simulate Process until its run ended
    int32_t selectedPathId = -1; // the worksheet's selected path (stand-in)
    AnalysisProgress *progress = nullptr; // the running progress window
    int32_t progressCounter = 0;
    // How often the runs' steps handle the waiting messages at most (tests
    // take every step).
    static std::chrono::milliseconds pumpInterval;
    int32_t undoHeld = 0;     // while set, the lists' own undo steps are not recorded (one step is already taken)
    int32_t diagramCentering = 1; // the layout centres the diagram
    int32_t templateLoaded = 0;   // a template was loaded into this new document
    Window *docWindow = nullptr;  // the document window, which its commands post to
    WorksheetLink *worksheet = nullptr; // the worksheet view, set by it
    // The level rule new diagrams start with (DIAGRAM_SETTINGS::levelRule).
    static int32_t newDiagramLevelRule;

protected:
    KV_DECLARE_MESSAGE_MAP()

private:
    std::chrono::steady_clock::time_point lastPump{}; // the runs' last message pump
    int stepsShown = 0; // the steps the runs reported last
    // The run's end: the progress window goes, and a run that was not
    // stopped shows its result; a run cut short at a bound says so.
    void FinishRun(unsigned templateId, RUN_SUMMARY summary, int status);
    // After a run, a walk saved or the totals recalculated: the document is
    // modified when the saved paths changed or the worksheet's sheets did.
    void MarkModifiedByRun(bool pathsChanged);
    void RepaintCanvas();
    // After a load: the canvas takes the stored zoom and the zoom box shows it.
    void RestoreCanvasZoom();
    // After a deployment edit: an associated table's diagram is laid out
    // again; the extent, the modified mark and the canvas follow.
    void AfterDeployChange(DEPLOY_TABLE *table);
    void PostSelectionChanged();
    void StoreWalkAsNewPath(const std::string &name = {}, const std::string &description = {});
    // The walk as a new path named in the Save Path As New window; false
    // when the window was cancelled.
    bool SaveNewWalk();
    // The edited path takes the walk; the History logs it.
    void SaveEditedWalk();

    bool TakeClipboardPiece();
    bool FillInsertRequest(UINT id, OUTLINE_ITEM *line, int &type);
    int InsertionLevel(OUTLINE_ITEM &line, int type, bool &merge);
    void ExpandIfFolded(OUTLINE_ITEM *line);
    OUTLINE_ITEM *LastBoxLineOfConstruct(OUTLINE_ITEM *head);
    void AddLoopGoto(OUTLINE_ITEM &head);
    void MoveToDropPoint(int firstNewBox, POINT at);
    void InsertAt(OUTLINE_ITEM *cursor, OUTLINE_ITEM *line, int type);
    void InsertAfterConstruct(OUTLINE_ITEM *head);
    void InsertBeforeBranchStep(CONNECTION_LINE &connection);
    void MarkConstructHead(UINT id, OUTLINE_ITEM *line);
    void PasteLines(DIAGRAM_CLIPBOARD &holder);
    void DropStrayBranchTexts(OUTLINE_ITEM *first, int count);
    void CopyDataRowsOut(DIAGRAM_CLIPBOARD &holder);
    void CopyDataRowsIn(DIAGRAM_CLIPBOARD &holder, size_t first);
    void PasteObject(DIAGRAM_CLIPBOARD &holder);
    // The diagram rebuilt from its changed outline (by the outline view
    // when there is one).
    void AfterOutlineChange();
    void AfterPieceChange();

    void LoadDiagram(Archive &ar);
    void StoreDiagram(Archive &ar);
    // Writes the document file; the worksheet gives box numbers for the
    // write and takes its references back after it.
    void WriteDiagramFile(Archive &ar);
    // What a file of length zero opens as: an empty diagram with its title.
    // False when the pending template was refused.
    bool MakeNewDiagram();
    // The snapshot writer's common frame: false when nothing was recorded.
    bool AppendUndoSnapshot(int code);
    bool RestoreSnapshot(const UNDO_STEP &step);
    void ApplySnapshot(Archive &ar, int code);
    void AfterUndo(int code, bool rebuilt);
    void RestoreKeptRecords(UNDO_STEP &step);
    void DisableUndo();

    int Flag(int entry) const;
    bool AnyUnfittedBox();
    bool IsFlagCommandEnabled(UINT id, bool &known) const;
    void ToggleBoxMarker(BOX &box, bool stop);
    void PostSelectionChanged(WPARAM wParam);
    void SelectLinesOfSelection(bool outgoing);
    void SelectEveryLine();
    void SelectUnfittedBoxes();
    // The hide switch of a punctuation command but ";", or null.
    int32_t *HideSwitch(UINT id);

    BOOL SaveTemplateFile(const std::string &path);
    BOOL SaveOutlineText(const std::string &path);
    BOOL SaveWorkbookExport(const std::string &path);
    // The worksheet pages a run asked for, with their links in its options.
    void WriteWorksheetPages(class HTML_OUTPUT &html);

    // The load's rebuild of a file older than 6266, keeping where its boxes were.
    void ApplyOldPositions();
    // Without a template: the two default fonts and the printer's page layout.
    void ApplyDefaultLook();

    CompoundStorage *storage = nullptr; // the file's root storage while it is read or written
    Menu analysisMenu; // loaded when first needed
};
