// The page of the Connections window (template 141): the current box's
// outgoing lines, flow lines ("A") first and then goto lines ("G"), with
// the to-box, its place in the outline, whether the line is shown (a check
// box of the grid in column 4, its object id in column 255), and the line's
// text, which the user edits in the grid. A click on the check box shows or
// hides the line at once.
#pragma once
#include "boxinfo_grid_page.h"
#include <vector>

class BOX;
class CONNECTION_LINE;

class BOXINFO_CONNS_PAGE : public BOXINFO_GRID_PAGE {
    KV_DECLARE_DYNAMIC(BOXINFO_CONNS_PAGE)
public:
    static constexpr UINT IDD = 141;
    static constexpr int IDC_EMPTY_TEXT = 1040;
    static constexpr UINT IDR_MENU = 164;
    static constexpr int COL_TYPE = 1, COL_TO_BOX = 2, COL_TO_LINE = 3, COL_SHOW = 4, COL_TEXT = 5;
    static constexpr int COL_OBJECT_ID = 255;

    explicit BOXINFO_CONNS_PAGE(Window *parent) : BOXINFO_GRID_PAGE(IDD, parent, 5) {}

    void OnBookEvent(BookControl &control, BookEvent &event) override;
    // The box's listed lines in row order: flow lines, then goto lines,
    // each list up to its first line whose to-box is gone or outside the tree.
    static std::vector<CONNECTION_LINE *> ListedLines(BOX &box);
    // Column 5 of every row becomes its line's text (one undo step when any changes).
    void StoreLineTexts();
    // Shows or hides the line of the row, its check box following.
    void ToggleShown(int row);
    // A check box was clicked: its row's line takes the box's state.
    void OnCheckBoxClicked(int objectId);
    // The check box of a row, 0 when it has none.
    int CheckBoxOf(int row);
    int GetRowCount() const { return rowCount; }

protected:
    void LoadDefaultBook() override;
    void Layout(int width, int height) override;
    LRESULT OnShowBox(WPARAM, LPARAM lParam);
    LRESULT OnEmpty(WPARAM, LPARAM);
    LRESULT OnPaste(WPARAM, LPARAM);
    LRESULT OnErase(WPARAM, LPARAM);
    LRESULT OnStoreTexts(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void Empty();
    void ShowContextMenu();
    void PlaceCheckBox(int row, bool shown);
    // The line of a listed row, or null.
    CONNECTION_LINE *LineOfRow(int row);

    int rowCount = 0;
    int objectCounter = 0;   // numbers the check boxes' names
    bool keyPressed = false; // the next edit was started by a key: refused
};
