// The frame's print preview mode: the pages of a preview job shown in the
// view's top-level frame in place of its client area, bars and menu, one
// page or two side by side, fitted to the window or zoomed, with Print,
// Next Page, Prev Page, One/Two Page, Zoom In, Zoom Out and Close. The pages
// are the pictures the job drew at the printer's resolution, so the preview
// shows exactly what prints.
#pragma once
#include "ui_types.h"
#include <memory>
#include <vector>

class PrintDC;
class QPicture;
class View;
class Window;
class PreviewWidget;

class PrintPreview {
public:
    static constexpr int ZOOM_LEVELS = 3; // fitted, the paper's real size, twice that

    // Shows the job's pages in the frame of the view; FALSE when the view
    // has no frame or the job drew no page.
    static BOOL Begin(View *view, const PrintDC &dc);
    // The same, with the window that the Print button sends ID_FILE_PRINT
    // to (a control inside the view that prints its own pages).
    static BOOL Begin(View *view, const PrintDC &dc, Window *printTarget);
    // The preview shown in the top-level frame of the window, or null.
    static PrintPreview *Of(const Window *window);

    int GetPageCount() const;
    int GetCurrentPage() const { return current; } // the first page shown, from 1
    int GetPagesShown() const { return twoPages ? 2 : 1; }
    int GetZoom() const { return zoom; }           // 0 fitted
    void NextPage();
    void PrevPage();
    void SetTwoPages(bool two);
    void ZoomIn();
    void ZoomOut();
    // Ends the preview and prints the view with the print dialog.
    void Print();
    // Ends the preview: the frame's client, bars and menu come back.
    void Close();
    // "Page Layout...": ends the preview, sends the program's page layout
    // command to the main window and previews again with what it set.
    void PageLayout();
    // The command behind a "Page Layout..." button of the preview bar; 0
    // (the default) shows no such button.
    static void SetPageLayoutCommand(UINT command);
    static UINT GetPageLayoutCommand();

    ~PrintPreview();

private:
    friend class PreviewWidget;
    PrintPreview() = default;
    void Refresh();

    HWND view = nullptr;
    PreviewWidget *widget = nullptr;
    int current = 1;
    bool twoPages = false;
    int zoom = 0;
};
