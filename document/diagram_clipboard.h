// The holder of Cut, Copy and Paste. The application owns one, and so does
// the macro library (which builds new items into it). The piece is kept as a
// small diagram of its own: its outline's first line is a title line and the
// lines after it are the copied lines, its boxes the copied boxes, its flow
// connections the lines between them, and its free objects and drawing-tool
// lines the copied ones. Other programs get the piece's text and picture;
// the private format carries the piece packed, so that another of our
// windows or processes can paste it, and a damaged pack pastes nothing.
#pragma once
#include "hidden_book_dlg.h"
#include "platform/ui/ui_types.h"
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class BOX;
class CONNECTION_LIST;
class DIAGRAM_MODEL;
class FREE_OBJECT_LIST;
class OUTLINE_ITEM;

class DIAGRAM_CLIPBOARD {
public:
    DIAGRAM_CLIPBOARD();
    ~DIAGRAM_CLIPBOARD();
    DIAGRAM_CLIPBOARD(const DIAGRAM_CLIPBOARD &) = delete;
    DIAGRAM_CLIPBOARD &operator=(const DIAGRAM_CLIPBOARD &) = delete;

    // Deletes the piece, the picture and the text.
    void Reset();
    // No outline lines, free objects, drawing-tool lines or deployment tables.
    bool IsEmpty() const;
    DIAGRAM_MODEL &Piece() { return *piece; }
    // The copied lines, in order (the piece's title line left out).
    std::vector<OUTLINE_ITEM *> Lines() const;

    // The selected outline lines (never the title line) with the hidden
    // lines folded under them, their boxes and the flow connections whose
    // two boxes are both copied.
    void CopyOutlineLines(DIAGRAM_MODEL &model);
    // The line and the lines after it that stand deeper (its branch), with
    // their boxes and the flow connections between them.
    void CopyBranchLines(DIAGRAM_MODEL &model, OUTLINE_ITEM *head);
    // The first selected object; one with an embedded item is not copied.
    void CopyFreeObject(FREE_OBJECT_LIST &list);
    // The first selected drawing-tool line.
    void CopyToolLine(CONNECTION_LIST &list);
    // The first selected deployment table, with the fonts its labels name.
    void CopyDeployTable(DIAGRAM_MODEL &model);
    // Each label's text and "\r\n": the top column labels, the left row
    // labels, the bottom column labels, the right row labels.
    void MakeTableText();
    // Another program's text as outline lines and boxes in the holder: a
    // line per text line, its leading tabs added to the base level; boxes
    // of box lines are Tree boxes when tree is set, and take the
    // document's look for their role.
    void PasteTextAsOutline(const std::string &clipboardText, int baseLevel, bool tree, const DIAGRAM_MODEL *document);
    void AddTextLine(std::string_view line, int baseLevel, bool tree);
    // One line per copied line: a tab per level, the text, "\r\n".
    void MakeOutlineText();
    // The piece drawn as an enhanced metafile; no picture when nothing is
    // drawn.
    void MakePicture();

    // Opens, empties and fills the system clipboard: the private format
    // with the packed piece, the text and the picture. False when the
    // clipboard does not open or the picture cannot be set.
    bool PutOnClipboard(UINT privateFormat);
    // The piece as the private format's bytes: "KVPIECE" and a zero, uint32
    // version, uint32 length and uint32 FNV-1a checksum of the payload,
    // then the payload (the piece in the document file's format).
    std::vector<uint8_t> Pack();
    // Takes a packed piece in place of the held one. A pack that is
    // truncated, damaged or of a newer version is refused: false, and the
    // holder keeps what it had.
    bool Unpack(std::span<const uint8_t> bytes);

    std::vector<uint8_t> picture; // the enhanced metafile's bits, or none
    std::string text;
    HIDDEN_BOOK_DLG hiddenBook;
    // The "Data" rows of the copied boxes, in the piece's order (0 none),
    // and whether the hidden workbook holds their data fields.
    std::vector<int> sourceRows;
    bool carriesDataRows = false;

private:
    std::vector<uint8_t> lastPack; // what this holder last put on the clipboard
    void ResetPiece();
    // Copies the lines in order, then the flow connections between their
    // boxes (only between selected boxes when asked).
    void CopyLines(DIAGRAM_MODEL &model, const std::vector<OUTLINE_ITEM *> &lines, bool selectedOnly);
    void CopyFonts(DIAGRAM_MODEL &model);
    void FitBoxTexts();
    void DrawPicture();
    BOX *CopyBoxOf(const OUTLINE_ITEM &line, OUTLINE_ITEM &copy);

    std::unique_ptr<DIAGRAM_MODEL> piece;
};
