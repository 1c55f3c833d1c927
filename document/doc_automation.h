// A document as an Automation object: the 78 methods of its dispatch
// interface, by name and dispatch id (the method's place in the table,
// from 1), served on the session bus while the program runs for
// Automation. A script builds and edits a diagram with them as a user
// would: menu commands, outline positions for boxes, texts, layout
// switches, files.
//
// Box ids are outline positions: the 0-based place of a line in the
// outline, counting lines of every type. A method given an id or a path
// that names nothing answers its failure value (-1, 0, an empty string) or
// does nothing, and changes nothing. Paths must be absolute; a file to open
// must exist and a file to write must go into an existing folder.
//
// Sources: doc_automation.cpp (the table, reading, selecting, editing),
// doc_automation_files.cpp (files, documents, windows, layout control).
#pragma once
#include "platform/ui/automation_bus.h"
#include "platform/win_types.h"
#include <string>
#include <vector>

class BOX;
class DIAGRAM_ITEM;
class OUTLINE_ITEM;
class VANTO_DOC;

class DOC_AUTOMATION : public Dispatch {
public:
    static constexpr const char *INTERFACE_NAME = "org.kestrova.Dorvin.Document";

    explicit DOC_AUTOMATION(VANTO_DOC &document) : document(document) {}

    const std::vector<DispatchMethod> &Methods() const override;
    AutoValue Invoke(int dispid, const std::vector<AutoValue> &args) override;

    // --- Reading the current box
    int32_t GetBoxID();
    int32_t GetBoxPosX();
    int32_t GetBoxPosY();
    std::string GetText();
    std::string GetBoxTextByID(int32_t position);
    // --- Selecting
    void SelectBoxByID(int32_t position);
    void UnselectAll();
    void SelectAllBoxes();
    void ClearAll();
    int32_t SelectLine(int32_t from, int32_t to);
    // --- Editing the current box or line
    int32_t SetText(const std::string &text);
    void AssignShapeToBox(int32_t shape);
    void SetBoxSize(int32_t halfWidth, int32_t halfHeight);
    void MoveBox(int32_t dx, int32_t dy);
    void SetColor(int32_t rgb);
    void SetFontColor(int32_t rgb);
    int32_t SetLineStyle(int32_t style);
    int32_t SetLineType(int32_t type);
    void AdjustBox(int32_t how, int32_t mode);
    void AdjustText(int32_t how);
    int32_t ConnectBoxes(int32_t from, int32_t to);
    void SetGoToLineText(int32_t from, int32_t to, const std::string &text, bool first);
    void SetDiagramTitle(const std::string &text);
    // --- Layout control (doc_automation_files.cpp)
    void RebuildDiagram();
    void SetRebuildOnOff(int32_t on);
    void SetDrawOnOff(int32_t on);
    void SetDiagramCenteringOnOff(int32_t on);
    void SetPagination(int32_t on);
    void ChangeArtist(int32_t command);
    void StartBoxPositionTransfer();
    void SetBoxPosition(int32_t x, int32_t y);
    void EndBoxPositionTransfer();
    // --- Files, documents and windows (doc_automation_files.cpp)
    int32_t OpenDoc(const std::string &path);
    void NewDoc();
    // The saves answer false when the path is refused (not absolute, of a
    // type no writer takes, or in a folder that does not exist) or, for
    // the saves that run at once, when the file could not be written.
    bool FileSaveAs(const std::string &path, int pageFlag);
    bool FileSaveAsEx(const std::string &path);
    bool SaveAsGraphics(const std::string &path, int32_t pageFlag);
    int32_t SaveAsHTML(const std::string &dest, int32_t png, int32_t filePerPage, int32_t thumbnails,
                       int32_t pageMap, int32_t quality);
    int32_t Import(const std::string &path);
    int32_t PrintOutline();
    int32_t PrintDiagram(int32_t fit);
    void Close();
    void ExitApp();
    void ShowViews();
    void SetVisible(int32_t visible);
    void AppSetFocus();
    // Sends the command to the main frame, as a menu choice.
    void MenuCommand(unsigned id);
    void CutSelection();

    // A path a method may read (mustExist) or write: absolute, of sane
    // length and characters, the file a regular one or its folder existing.
    static bool IsUsablePath(const std::string &path, bool mustExist);
    // Shows or hides every open tool window (set by the application, which
    // keeps them).
    static void SetToolWindowShower(void (*shower)(int command));

private:
    BOX *CurrentBox() const;
    // The line at an outline position, or null.
    OUTLINE_ITEM *LineAt(int32_t position) const;
    // The object the line stands for (its box, or the line itself when it
    // has none), or null.
    DIAGRAM_ITEM *ObjectOf(OUTLINE_ITEM *line) const;
    // The palette index of a Windows colour value; -1 when none is equal.
    static int PaletteIndexOf(int32_t rgb);
    void Repaint();

    VANTO_DOC &document;
    std::vector<POINT> savedPositions; // by box index, from Start to End of a transfer
    bool transferring = false;
};
