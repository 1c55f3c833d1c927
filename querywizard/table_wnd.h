// A table of the query inside the join editor: a framed child window whose
// caption band shows the table's name and whose list shows its fields. The
// caption band moves the window and the corner grip sizes it; either
// redraws the join lines.
#pragma once
#include "field_list.h"
#include "platform/ui/window.h"

class CSQLTable;

class CTableWnd : public Window {
    KV_DECLARE_DYNAMIC(CTableWnd)
public:
    explicit CTableWnd(CSQLTable *table) : table(table) {}
    // Creates the window and its list at the rectangle's top-left corner,
    // sized for at most six rows before the list scrolls.
    BOOL CreateIn(Window *editor, POINT at, UINT id);
    CSQLTable *GetTable() const { return table; }
    // The row of the field of that name (any case) in screen coordinates.
    BOOL GetFieldRowRect(const CSQLField &field, RECT *rect) const;
    CFieldList &GetList() { return list; }

    static constexpr int CAPTION_HEIGHT = 18, BORDER = 3, GRIP = 10;

protected:
    void OnPaint();
    void OnSize(UINT type, int width, int height);
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    KV_DECLARE_MESSAGE_MAP()

private:
    enum class Tracking { none, moving, sizing };
    void RedrawEditor();

    CSQLTable *table;
    CFieldList list;
    Tracking tracking = Tracking::none;
    POINT grabbed {0, 0}; // screen point where the move or size began
    RECT startRect {};    // the window's rectangle then, in the editor
};
