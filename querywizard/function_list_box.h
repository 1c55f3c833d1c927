// The function list of step 4: the functions the data source supports,
// each entry's data the number of its template. An entry dragged onto an
// expression cell of the criteria grid drops its template there; the entry
// under the mouse shows its whole text as a tooltip.
#pragma once
#include "platform/ui/controls.h"
#include <string>

struct ODBC_DRIVER_INFO;

class CFunctionListBox : public ListBox {
    KV_DECLARE_DYNAMIC(CFunctionListBox)
public:
    // Fills the list with the functions the driver's masks offer.
    void Fill(const ODBC_DRIVER_INFO &info);
    // The template of the entry, or an empty text.
    std::string GetTemplate(int index) const;
    // The tooltip text of the entry under the screen point: at most 79 characters.
    std::string GetTipText(POINT screen) const;

protected:
    void OnLButtonDown(UINT flags, POINT point);
    void OnMouseMove(UINT flags, POINT point);
    void OnLButtonUp(UINT flags, POINT point);
    KV_DECLARE_MESSAGE_MAP()

private:
    int EntryAt(POINT client) const;

    int pressedEntry = -1;
    POINT pressedAt {0, 0};
    bool dragging = false;
};
