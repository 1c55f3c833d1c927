// Items pasted from a piece name fonts of the piece's table; in the target
// diagram they name the same fonts in its own table, added when missing.
#pragma once

class DEPLOY_TABLE;
class DIAGRAM_MODEL;

// The boxes from the first new one on, with the flow lines that leave them.
void MapPieceFonts(DIAGRAM_MODEL &piece, DIAGRAM_MODEL &target, int firstNewBox);
// A pasted table's labels.
void MapPieceFonts(DIAGRAM_MODEL &piece, DIAGRAM_MODEL &target, DEPLOY_TABLE &table);
