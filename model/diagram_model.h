// Everything one diagram holds: it is the list of the diagram's boxes and
// owns, as members, every other list and record the diagram stores. Every
// member list and the tree root point back to the model.
// The analysis engine belongs to the layer above the model: the model
// holds it through EngineLink and the analysis layer makes it when first
// needed.
//
// Sources: diagram_model.cpp (references between members),
// diagram_model_file.cpp (emptying, custom colours, old positions),
// diagram_model_query.cpp (extents, hit tests, gluing),
// diagram_model_space.cpp (page breaks, space tools),
// diagram_model_rebuild.cpp (the rebuild and its switch),
// diagram_model_walk.cpp (saved paths from the trace, walk animation).
#pragma once
#include "page_layout.h"
#include "query_list.h"
#include "diagram_settings.h"
#include "engine_link.h"
#include "model/box_list.h"
#include "model/box_node.h"
#include "model/command_flags.h"
#include "model/connection_list.h"
#include "model/deploy_table_list.h"
#include "model/line_attrs.h"
#include "model/marker_display.h"
#include "model/fitted_text_cache.h"
#include "model/font_table.h"
#include "model/free_object_list.h"
#include "model/glue_list.h"
#include "model/page_breaks.h"
#include "model/title_list.h"
#include "outline_list.h"
#include "path_list.h"
#include "path_trace.h"
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class AnalysisLink;
class Archive;
class CanvasLink;
class SheetLink;
class CONNECTION_LINE;
class DIAGRAM_ITEM;
class OWNED_LINK_LIST;
class DocumentLink;

class DIAGRAM_MODEL : public BOX_LIST {
public:
    DIAGRAM_MODEL();
    // Deletes the boxes, then the tree's nodes.
    ~DIAGRAM_MODEL() override;

    // Deletes every glue link that refers to the item; every diagram item's
    // destructor calls it.
    void RemoveGlueLinksOf(DIAGRAM_ITEM *item);
    // Removes the references to an object about to be deleted: a box's
    // flow and goto connections go with it.
    void ForgetObject(DIAGRAM_ITEM *item, int flag = 0);
    // Tells the document that an item is about to be deleted, so that its
    // current object never names a deleted item.
    void TellItemDeleted(const DIAGRAM_ITEM *item);
    // A goto connection is deleted: its outline line goes, and the label
    // lines no other goto line names.
    void RemoveGotoOfLine(CONNECTION_LINE *line);
    // Removes the label lines of the goto text's target unless a goto line
    // still names it.
    void RemoveOrphanLabelLines(const std::string &gotoText);
    // The goto and label lines of every goto connection, for a diagram read
    // without an outline.
    void AddGotoOutlineLines();
    // Toggles the expansion of the line's box and shows the boxes and
    // outline lines anew.
    void ShowItem(OUTLINE_ITEM *line);
    // Forwards an undo step for the object list to the document.
    void SaveUndo(OBJ_LIST *owner, int action);
    // Lays the diagram out again (keeping the top-level boxes where they
    // stand when asked), unless the rebuild switch is off.
    int Rebuild(int keepPositions);
    // The rebuild switch (Automation SetRebuildOnOff): one for the whole
    // program, on at start.
    static void SetRebuildOnOff(bool on);
    static bool IsRebuildOn();
    // The layout a rebuild runs: it prepares the diagram, calls
    // beforeRun once it is ready to lay out, lays it out and answers
    // whether it ran and whether it had to halve every box size. The
    // layout layer installs it at start; without one a rebuild lays
    // nothing out.
    using LayoutRunner = bool (*)(DIAGRAM_MODEL &diagram, int keepPositions,
                                  const std::function<void()> &beforeRun, bool &sizesReduced);
    static void SetLayoutRunner(LayoutRunner runner);
    // A drag from (x2, y2) to (x1, y1) in diagram coordinates for the
    // orientation: 0 (dx, dy), 1 (dy, x2 - x1), 2 (dx, y2 - y1), 3 (dy, dx)
    // with dx = x1 - x2, dy = y1 - y2; any other orientation (x1, y1).
    POINT OrientOffset(int x1, int y1, int x2, int y2) const;
    // The document's diagram-centring switch; 0 without a document.
    int IsCenteringOn() const;

    // Deletes the diagram's items before a load: boxes, titles, the flow,
    // goto and drawing-tool lines, glue links, the first free objects, the
    // deployment tables and the tree below the root. Fonts, outline,
    // settings, page layout and the second free objects stay.
    void Empty();
    void FreeWorkbookBlob();
    // Section 26: the program's 16 custom colours.
    void WriteCustomColors(Archive &ar) const;
    void ReadCustomColors(Archive &ar);
    // The boxes' positions in list order, kept from a file older than
    // version 6266 until its load is done.
    void SaveOldPositions();
    void FreeOldPositions();
    // A new diagram's page layout, and its page size for the page breaks.
    void ApplyPrinterPageLayout();
    // After the page layout's paper changed: the page breaks take the new
    // page size, the diagram is laid out again and the layout's scaling
    // records the pages it now takes.
    void RepaginateForPageLayout();
    // The page takes the room the header and footer bands leave, measured
    // as printing measures them; when the page breaks followed the old page
    // size the diagram is laid out on the new one.
    void FitPageToBands();

    // The largest right and bottom over the visible boxes, the free
    // objects, tables, titles, drawing-tool lines, visible flow lines and
    // goto lines; 0, 0 for none. (GetExtent() is the box list's stored
    // extent in whole pages.)
    void GetExtent(int &width, int &height);
    using BOX_LIST::GetExtent;
    // The same over the free objects, tables, titles and drawing-tool lines
    // alone, for a caller that has the boxes' and connections' part at hand.
    void GetObjectExtent(int &width, int &height);
    // The same items' bounds; inverted (32000, 32000, 0, 0) for none.
    RECT GetBoundingRect();
    // The topmost item at the point over all layers, or a lane label.
    DIAGRAM_ITEM *HitTest(POINT pt);
    // 1 when no item touches the rectangle (an empty print page).
    int IsAreaEmpty(const RECT &rect);
    // With an item given, appends a reference to every item that touches
    // the page grid.
    void CollectInPageArea(OWNED_LINK_LIST &list, DIAGRAM_ITEM *item);
    void DeselectAll();
    // One free object or drawing-tool line selected, not glued yet, and a
    // box to glue it to.
    int CanGlue();
    // One such object selected, and glued.
    int CanUnglue();
    // Pushes the boxes off the page breaks when the settings ask for it.
    // It first clears every box's pushed mark (bit 11), unless the caller
    // did so in a pass of its own over the boxes.
    void AvoidPageBreaks(bool pushMarksCleared = false);
    // Inserts (kinds 1, 2) or removes (3, 4) space at a dragged rectangle.
    void MoveEdge(int kind, RECT rect);
    // Section 10: rebuilds the tree under the root from node records in
    // pre-order; the boxes are read already. A damaged section throws
    // ArchiveException and leaves no node of it behind.
    void ReadBoxTree(Archive &ar);
    // Undo snapshots (diagram_model_undo.cpp): each writer appends one
    // snapshot of its kind at the end of the archive's file and returns its
    // position; each reader restores one from the archive standing at its
    // position. A damaged snapshot throws ArchiveException.
    int32_t WriteUndoFull(Archive &ar);
    int32_t WriteUndoCanvas(Archive &ar);
    int32_t WriteUndoDeployment(Archive &ar);
    void ReadUndoFull(Archive &ar);
    void ReadUndoCanvas(Archive &ar);
    void ReadUndoDeployment(Archive &ar);

    // Saved paths and the walk (diagram_model_walk.cpp). SaveCurrentPath
    // appends the trace as a new saved path (or the record given, which a
    // simulation run makes from the boxes it visited) and has the document
    // count it on the progress dialog. ShowWalkStep and ShowWalkBoxes
    // animate a run on the canvas: the box (or the frontier's boxes)
    // selected and repainted with the lines into it, then a pause of the
    // analysis preferences' animation delay.
    PATH_RECORD *SaveCurrentPath(PATH_RECORD *made = nullptr);
    void ShowWalkStep(BOX *previous, BOX *box);
    void ShowWalkBoxes(std::span<BOX *const> frontier);

    CONNECTION_LIST flowConnections{this}; // file section 3
    GLUE_LIST glueLinks{this}; // file section 21
    FONT_TABLE fonts;          // file section 6
    // The fitted texts of the boxes a full undo replaced, until the next
    // paint fits the boxes that came back.
    FITTED_TEXT_CACHE fittedTexts;
    FREE_OBJECT_LIST freeObjects{this}; // file section 19
    CONNECTION_LIST drawingLines{this};    // kind 5, file section 20
    CONNECTION_LIST gotoConnections{this}; // file section 14
    TITLE_LIST titles{this};   // file section 5; only the first is used
    DEPLOY_TABLE_LIST deployTables{this}; // file section 18; the commands allow one table
    FREE_OBJECT_LIST freeObjects2{this}; // embedded objects; no file section
    BOX_NODE treeRoot;         // file section 10
    DIAGRAM_SETTINGS settings; // file section 11
    PAGE_BREAKS pageBreaks;    // file section 1
    PAGE_LAYOUT pageLayout;    // file section 15
    ITEM_DEFAULTS itemDefaults; // file section 16
    CanvasLink *canvas = nullptr; // the canvas view showing the diagram, if any
    RECT paintRect{};             // canvas units; lines outside it are not drawn
    // The busy flag: while an analysis or simulation runs, lines between
    // walk-marked boxes are highlighted.
    bool pathDisplay = false;
    // The document's mode, which the document sets when it switches:
    // selected boxes then show the walk highlight and no grips.
    bool analysisMode = false;
    SheetLink *sheet = nullptr;   // the document's worksheet view, if any
    MARKER_DISPLAY markerDisplay; // file section 23
    OUTLINE_LIST outline{this};   // file section 25
    COMMAND_FLAGS commandFlags;
    AUX_OBJ_LIST pictureList{this}; // bitmap items by picture number; nothing adds any
    // File section 12 as the worksheet gives it: n + 4 bytes beginning with
    // n; empty for none.
    std::vector<uint8_t> workbookBlock;
    // The file's worksheet block was damaged and left out: the worksheet
    // view says so when it starts with empty sheets.
    bool workbookDamaged = false;
    QUERY_LIST queries;                // the data queries, file section 28
    PATH_TRACE pathTrace{this};        // the path being built
    PATH_LIST paths{this};             // the saved paths, file section 27
    // The analysis engine (made by the analysis layer when first needed;
    // none before) and what runs ask of the document (none in a scratch
    // diagram).
    std::unique_ptr<EngineLink> engine;
    AnalysisLink *analysisLink = nullptr;
    std::vector<POINT> oldPositions;   // during the load of a file older than 6266
    SectionBytes templatePreview;      // section 17: enhanced-metafile bits, while saving a template
    int32_t savingTemplate = 0;        // 1 while saving as a template
    int32_t loadStatus = 0;            // 0 after a read, -1 during one or after a failed one
    int32_t codePage = 1252;           // file section 24
    DocumentLink *document = nullptr;  // the document holding the diagram; null in a scratch diagram
    // The member lists in the order hit tests and the stacking commands
    // walk them: titles, flow lines, goto lines, boxes, free objects,
    // drawing-tool lines, second free objects, pictures, deployment tables.
    std::vector<OBJ_LIST *> layerList;
};

// Section 10: a record (node index, -1 for the root; child count; the
// children's box indexes) for each written node with children, parents
// before children. The caller numbers the boxes first and ends the section
// with -332.
void WriteBoxTree(Archive &ar, const BOX_NODE *node);
