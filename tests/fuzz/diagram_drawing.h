// What the diagram targets do with a diagram once it is read, as the
// program would: paint it as the canvas and a printed page paint it, take
// undo snapshots and undo them, save it and open it again, lay it out anew.
// Each step restores the program-wide drawing state it sets.
#pragma once

class DIAGRAM_MODEL;
class VANTO_DOC;

namespace kvfuzz {

// The delivered shape palettes as the program's shape library, loaded on
// the first call and kept for the run (the targets only read it).
void LoadProgramShapesOnce();
// The program-wide state the diagram code reads or a file sets, back to
// how the program starts: drawing target and layer, shape scales and frame,
// custom colours, the rebuild switch, the command flags' validity.
void ResetDiagramState();

// The canvas's paint: box texts fitted, then the page background, the
// eleven layers and the decorations, once zoomed to fit the whole diagram
// and once at the stored zoom; then the first and the last printed page.
void DrawDiagram(DIAGRAM_MODEL &model);
// A full, a canvas and a deployment snapshot into the undo file, each undone.
void UndoSnapshots(VANTO_DOC &document);
// Saves the document into the private folder and opens the file again:
// what the program writes, it must read. Stops the run when it does not.
void SaveAndReopen(VANTO_DOC &document);
// Lays the diagram out again and paints the result.
void RebuildAndDraw(DIAGRAM_MODEL &model);

} // namespace kvfuzz
