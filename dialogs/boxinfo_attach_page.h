// The Attachments page of the Box Information window (template 142): the
// current box's attachments in a grid, one row each (column 1 marks the
// default, then target, parameters and launch tag), with Insert, Change,
// Delete and Launch. Edits reach the box's attachments text on Apply.
#pragma once
#include "attachment_rows.h"
#include "boxinfo_grid_page.h"
#include <string>

class Menu;

class BOXINFO_ATTACH_PAGE : public BOXINFO_GRID_PAGE {
    KV_DECLARE_DYNAMIC(BOXINFO_ATTACH_PAGE)
public:
    static constexpr UINT IDD = 142;
    static constexpr int IDC_INSERT = 1020, IDC_CHANGE = 1021, IDC_DELETE = 1022, IDC_LAUNCH = 1023,
                         IDC_EMPTY_TEXT = 1039;
    static constexpr UINT IDR_MENU = 165;

    explicit BOXINFO_ATTACH_PAGE(Window *parent) : BOXINFO_GRID_PAGE(IDD, parent, 4) {}

    BOOL OnInitDialog() override;
    void OnBookEvent(BookControl &control, BookEvent &event) override;

    // The grid's rows as they would be stored.
    ATTACHMENT_ROWS GetRows() const;
    int GetCount() const { return count; }
    int GetDefaultRow() const { return defaultRow; }
    // A new row below the selected one (at it while there are none) with
    // the target in column 2.
    void InsertAttachment(const std::string &target);
    void DeleteAttachment();
    void MakeDefault(int row); // 0: the selection's first row
    // Whether a context-menu command is enabled for the selection.
    bool CommandEnabled(UINT command) const;

protected:
    void LoadDefaultBook() override;
    void Layout(int width, int height) override;
    LRESULT OnShowBox(WPARAM, LPARAM lParam);
    LRESULT OnEmpty(WPARAM, LPARAM);
    LRESULT OnApply(WPARAM, LPARAM);
    LRESULT OnPaste(WPARAM, LPARAM);
    LRESULT OnDeleteMessage(WPARAM, LPARAM);
    LRESULT OnInsertDocument(WPARAM, LPARAM) { return InsertFromFile(300); }
    LRESULT OnInsertApplication(WPARAM, LPARAM) { return InsertFromFile(299); }
    LRESULT OnInsertUrl(WPARAM, LPARAM);
    LRESULT OnInsertFavorite(WPARAM, LPARAM);
    std::string FavoritesFolder();
    LRESULT OnInsertBookmark(WPARAM, LPARAM);
    LRESULT OnChange(WPARAM, LPARAM);
    LRESULT OnLaunch(WPARAM, LPARAM);
    LRESULT OnMakeDefault(WPARAM, LPARAM lParam);
    LRESULT OnStore(WPARAM, LPARAM);
    LRESULT OnStartEdit(WPARAM, LPARAM);
    void OnInsertButton();
    void OnChangeButton();
    void OnDeleteButton();
    void OnLaunchButton() { OnLaunch(0, 0); }
    KV_DECLARE_MESSAGE_MAP()

private:
    void Empty();
    void StoreIntoBox();
    void MarkRow(int row, bool on);
    void UpdateEmptyText(bool forceGrid = false);
    void UpdateButtons();
    int SelectedRow() const;
    int InsertRow();
    LRESULT InsertFromFile(UINT filterId);
    void ShowContextMenu();
    void EnableMenu(Menu &menu) const;

    int count = 0;       // attachment rows
    int defaultRow = 1;  // the row launched by default (-1: none marked)
};
