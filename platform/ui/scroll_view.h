// A view that scrolls: a total size in the logical units of a mapping
// mode, page and line sizes for the scroll bars, and a scroll position that
// OnPrepareDC turns into the viewport origin, so OnDraw draws in document
// coordinates. The bars appear when the total size exceeds the window.
#pragma once
#include "view.h"

class ScrollView : public View {
    KV_DECLARE_DYNAMIC(ScrollView)
public:
    static const SIZE sizeDefault; // page: a tenth of the total; line: a tenth of the page

    ScrollView();
    ~ScrollView() override;

    void SetScrollSizes(int mapMode, SIZE total, const SIZE &page = sizeDefault, const SIZE &line = sizeDefault);
    // In logical units of the mapping mode.
    POINT GetScrollPosition() const;
    POINT GetDeviceScrollPosition() const;
    void ScrollToPosition(POINT logical);
    void ScrollToDevicePosition(POINT device);
    SIZE GetTotalSize() const { return totalLogical; }
    void GetDeviceScrollSizes(int &mapMode, SIZE &total, SIZE &page, SIZE &line) const;
    int GetMapMode() const { return mapMode; }

    // The mapping mode and, on the screen, the viewport origin at minus the scroll position.
    void OnPrepareDC(DeviceContext *dc, PrintInfo *info = nullptr) override;
    // A scroll code for one bar: the low byte horizontal, the high byte vertical (0xFF: none).
    virtual BOOL OnScroll(UINT scrollCode, UINT position, BOOL doScroll = TRUE);
    virtual BOOL OnScrollBy(SIZE amount, BOOL doScroll = TRUE);

    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT position, Window *bar);
    void OnVScroll(UINT code, UINT position, Window *bar);
    BOOL OnMouseWheel(UINT flags, short delta, POINT point);

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    void UpdateBars();
    KV_DECLARE_MESSAGE_MAP()

private:
    int mapMode = MM_TEXT;
    SIZE totalLogical{0, 0};
    SIZE totalDevice{0, 0};
    SIZE pageDevice{0, 0};
    SIZE lineDevice{0, 0};
    bool pageDefault = true;
    bool lineDefault = true;
    bool insideUpdate = false;
};
