// The base of the canvas: a scroll view that maps the diagram's canvas
// units by its zoom, knows where its drawing goes (screen, printer or
// metafile), answers the view-kind query and keeps the drag state the mouse
// handling shares. It registers itself as its diagram's canvas while its
// window exists.
#pragma once
#include "canvas_picture.h"
#include "zoom_mapper.h"
#include "model/canvas_link.h"
#include "platform/ui/scroll_view.h"
#include <cstdint>

class DIAGRAM_MODEL;
class VANTO_DOC;

class DIAGRAM_BASE_VIEW : public ScrollView {
    KV_DECLARE_DYNAMIC(DIAGRAM_BASE_VIEW)
public:
    DIAGRAM_BASE_VIEW();
    ~DIAGRAM_BASE_VIEW() override;

    VANTO_DOC *GetDiagramDocument() const;
    DIAGRAM_MODEL *GetDiagram() const; // null without a document
    // The screen mapping of the zoom (or the printer's page, or the
    // metafile's frame) on a context that OnPrepareDC has prepared; records
    // the visible canvas rectangle on the screen.
    void PrepareCanvasDC(DeviceContext &dc);
    // The client rectangle in canvas units through the screen mapping the
    // context holds.
    RECT VisibleOnContext(const DeviceContext &dc) const;
    // Sets the draw target and the program-wide one together.
    void SetDrawTarget(uint8_t target);
    uint8_t GetDrawTarget() const { return drawTarget; }
    // A zoom percentage (at most 200), or 1 for fit in window; answers the
    // zoom set.
    int ApplyZoom(int percent);
    // After a load: the zoom stored with the diagram, shown from the
    // diagram's top left.
    void RestoreZoom();
    // Page Up and Page Down scroll the window by a page, Ctrl+Home and
    // Ctrl+End to the top and the bottom of the diagram; true when the key
    // was one of them.
    bool ScrollByKey(UINT key, bool control);
    // The rectangle of everything the chart holds, in canvas units; empty
    // (right not above left) without a diagram or items.
    RECT GetChartBounds() const;
    // The page grid: columns x page width by rows x page height.
    void GetPageGrid(int &columns, int &rows, int &pageWidth, int &pageHeight) const;
    // How far the diagram reaches, as its document last recorded it after a
    // change (and stored it with the file); 0, 0 without a diagram.
    SIZE GetDiagramExtent() const;

    int32_t viewKind;            // VIEW_KIND_CANVAS
    int32_t drawEnabled = 1;     // while 0 the canvas paints nothing
    DWORD buttonDownTime = 0;    // of the last left-button press
    POINT lastPoint{0, 0};       // the last mouse point, scrolled device units
    DeviceContext *feedbackDC = nullptr; // while a drag shows feedback
    int32_t hitCode = -1;        // -1 nothing, 0-9999 a grip, 10000 body or empty space
    int32_t axisLock = 10000;    // 10000 none, 6 vertical only, 7 horizontal only
    ZOOM_MAPPER zoomMapper{this};

protected:
    // What the screen paints drew; the diagram's invalidations through the
    // canvas link make it stale where they name.
    CANVAS_PICTURE picture;

    // The framework's creation, then the diagram learns of its canvas.
    virtual int OnCreate(CREATESTRUCT *cs);
    void OnDestroy();
    // The keys the canvas takes when nothing else does (the viewer's).
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    KV_DECLARE_MESSAGE_MAP()

private:
    // What the diagram's items ask of the canvas.
    class LINK : public CanvasLink {
    public:
        explicit LINK(DIAGRAM_BASE_VIEW *owner) : view(owner) {}
        int GetZoom() const override;
        RECT RectToDevice(const RECT &canvasRect) const override;
        POINT GetScrollPosition() const override;
        void InvalidateRect(const RECT *windowRect, BOOL erase) override;
        void UpdateWindow() override;
        DeviceContext *GetDC() override;
        void ReleaseDC(DeviceContext *dc) override;
        void PostMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
        LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
        int SetZoom(int percent) override;
        void RestoreZoom() override;
        void SetDrawEnabled(bool on) override { view->drawEnabled = on ? 1 : 0; }

    private:
        DIAGRAM_BASE_VIEW *view;
    };

    uint8_t drawTarget = 0; // DRAW_TARGET
    LINK link{this};
};
