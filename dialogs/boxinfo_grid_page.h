// A page whose body is a grid of the spreadsheet control (control 400):
// loading its workbook from the program folder (or default headings), the
// heading style, the look the preferences give the cells, and the empty-list
// text shown instead of the grid. The Attachments, Connections and Data
// Fields pages build on it.
#pragma once
#include "boxinfo_page.h"
#include "outside/workbook/ui/book_events.h"
#include <string>
#include <vector>

class BookControl;
class CF1Book;

class BOXINFO_GRID_PAGE : public BOXINFO_PAGE, public BookEventSink {
    KV_DECLARE_DYNAMIC(BOXINFO_GRID_PAGE)
public:
    static constexpr int IDC_GRID = 400;

    BOXINFO_GRID_PAGE(UINT templateId, Window *parent, int columns) : BOXINFO_PAGE(templateId, parent), columnCount(columns) {}

    BOOL OnInitDialog() override;
    BookControl *GetGrid() const { return grid; }
    CF1Book *Book() const;
    int GetColumnCount() const { return columnCount; }

    // A heading and its width in twips, for the defaults.
    struct HEADING {
        UINT stringId;
        int twips;
    };

protected:
    // The workbook file in the program folder, else the headings given.
    void LoadBook(const char *fileName, const std::vector<HEADING> &headings, int activeCol);
    // Grid set-up: columns in use and the heading row's style.
    void SetupGrid();
    // Fill, font and borders of the whole grid from the preferences.
    void FormatFromPreferences();
    // The grid, or the empty-list text (control textId with the string) instead of it.
    void ShowEmptyText(bool empty, int textId, UINT stringId);
    void OnSize(UINT type, int cx, int cy);
    virtual void Layout(int width, int height);
    LRESULT OnLoadBook(WPARAM, LPARAM);
    LRESULT OnSetupGrid(WPARAM, LPARAM);
    LRESULT OnLeave(WPARAM, LPARAM);
    LRESULT OnCut(WPARAM, LPARAM);
    LRESULT OnCopy(WPARAM, LPARAM);
    LRESULT OnFitRows(WPARAM, LPARAM);
    LRESULT OnSettingsChanged(WPARAM, LPARAM);
    virtual void LoadDefaultBook() = 0;
    KV_DECLARE_MESSAGE_MAP()

    BookControl *grid = nullptr;
    int columnCount;
};
