// The clipboard shared by every book of the program: cut and copy keep the
// cells (values, formulas, formats) for paste, and their text as tab-
// separated lines. The program can hand the text to the system clipboard and
// back through two hooks; when the system clipboard holds another text than
// the one copied last, paste takes that text as typed entries.
#pragma once
#include "outside/workbook/cell_block.h"
#include <functional>
#include <optional>
#include <string>

class CF1Book;

// What a special paste puts down.
enum PasteWhat : int { PASTE_ALL = 0, PASTE_FORMULAS = 1, PASTE_VALUES = 2, PASTE_FORMATS = 3 };

class WorkbookClipboard {
public:
    using PutText = std::function<void(const std::string &)>;
    using GetText = std::function<std::optional<std::string>()>;

    static void SetSystemHooks(PutText put, GetText get);
    static void Copy(CF1Book &book, bool cut);
    static void Paste(CF1Book &book);
    // Puts down the copied cells once at the selection's first cell: all of
    // them, only their contents (formulas, or values in their place) with
    // the target keeping its formats, or only their formats.
    static void PasteSpecial(CF1Book &book, int what);
    static bool CanPaste();
    static std::string Text();              // the text of the last copy
    static void Clear();

    // Tab-separated text of a sheet's range (formatted values), and back.
    static std::string RangeAsText(CF1Book &book, const CellRange &range);
    static void PasteText(CF1Book &book, int row, int col, const std::string &text);
};
