// The wizard's private messages: the change notice that tells the pages of
// a query what changed, and the drag-and-drop handler query.
#pragma once
#include "platform/win_types.h"
#include <string>

constexpr UINT WMU_GET_DROP_HANDLER = 1824;
constexpr UINT WMU_QUERY_CHANGED = 1132; // the value of PSM_QUERYSIBLINGS

// Change codes of WMU_QUERY_CHANGED (in wParam; lParam an item or 0).
constexpr WPARAM QC_FIELD_REMOVED = 1825;
constexpr WPARAM QC_TABLE_REMOVED = 1826;
constexpr WPARAM QC_SOURCE_CHANGED = 1827;
constexpr WPARAM QC_TABLE_ADDED = 1828;
constexpr WPARAM QC_SELECTION_EMPTIED = 1829;
constexpr WPARAM QC_FIELD_ADDED = 1831;
constexpr WPARAM QC_CRITERIA_CHANGED = 1832;
constexpr WPARAM QC_EXPRESSION_CELL = 1833;

// The window that owns a query's session (the wizard sheet): it receives
// the session's change notices synchronously.
class SessionOwner {
public:
    virtual ~SessionOwner() = default;
    virtual LRESULT OnQueryChanged(WPARAM code, LPARAM item) = 0;
};

// The window that shows the progress while the session loads its tables.
class TableLoadStatus {
public:
    virtual ~TableLoadStatus() = default;
    // Shows and centres the window.
    virtual void Start() = 0;
    // Shows the text and moves the progress bar forward by the step.
    virtual void ShowProgress(const std::string &text, int step) = 0;
};
