// The five pages of the Page Layout Properties window: Options (scaling to
// fit and print options), Connectors, Border, Header and Footer. Each
// copies its part of the window's working settings into its controls on
// WMU_LOAD_LAYOUT_PAGE and back on WMU_SAVE_LAYOUT_PAGE (lParam: the
// settings), and enables its controls by its switches.
#pragma once
#include "font_picker.h"
#include "obj_property_base.h"
#include "style_combos.h"
#include "model/page_layout.h"

class VANTO_DOC;

constexpr UINT WMU_SAVE_LAYOUT_PAGE = 2095;
constexpr UINT WMU_LOAD_LAYOUT_PAGE = 2096;

class PAGE_LAYOUT_PAGE : public OBJ_PROPERTY_BASE {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_PAGE)
public:
    PAGE_LAYOUT_PAGE(UINT templateId, Window *parent) : OBJ_PROPERTY_BASE(templateId, parent) {}

    virtual void Load(const PAGE_LAYOUT_SETTINGS &settings) = 0;
    virtual void Save(PAGE_LAYOUT_SETTINGS &settings) = 0;
    // The document the window shows (null: none), before each load.
    VANTO_DOC *document = nullptr;

protected:
    LRESULT OnLoadMessage(WPARAM, LPARAM lParam);
    LRESULT OnSaveMessage(WPARAM, LPARAM lParam);
    void Enable(int id, bool on);
    // Values into controls, spinners included.
    void ShowAll();
    KV_DECLARE_MESSAGE_MAP()
};

class PAGE_LAYOUT_OPTIONS_PAGE : public PAGE_LAYOUT_PAGE {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_OPTIONS_PAGE)
public:
    static constexpr UINT IDD = 122;
    explicit PAGE_LAYOUT_OPTIONS_PAGE(Window *parent);
    void Load(const PAGE_LAYOUT_SETTINGS &settings) override;
    void Save(PAGE_LAYOUT_SETTINGS &settings) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    // A spinner changed: across within the grid's a, down within d; with
    // proportions kept the other follows, rounded up.
    void SpinnerChanged(int controlId);

    int32_t scaleToFit = 0, keepProportions = 0, printEmpty = 1, background = 0, colorPrinting = 1;
    int32_t across = 1, down = 1;
    int gridAcross = 1, gridDown = 1; // the diagram's page grid now

protected:
    LRESULT OnSpinnerChanged(WPARAM controlId, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnableScaling();
};

class PAGE_LAYOUT_CONNECTORS_PAGE : public PAGE_LAYOUT_PAGE {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_CONNECTORS_PAGE)
public:
    static constexpr UINT IDD = 119;
    explicit PAGE_LAYOUT_CONNECTORS_PAGE(Window *parent);
    void Load(const PAGE_LAYOUT_SETTINGS &settings) override;
    void Save(PAGE_LAYOUT_SETTINGS &settings) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void DoDataExchange(DataExchange *dx) override;
    void InitPage() override;

    CONNECTOR_STYLE style;

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    LRESULT OnAnyColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    void EnableByPaging();
    CONNECTOR_SHAPE_COMBO typeCombo;
    FONT_PICKER picker;
};

class PAGE_LAYOUT_BORDER_PAGE : public PAGE_LAYOUT_PAGE {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_BORDER_PAGE)
public:
    static constexpr UINT IDD = 118;
    explicit PAGE_LAYOUT_BORDER_PAGE(Window *parent);
    void Load(const PAGE_LAYOUT_SETTINGS &settings) override;
    void Save(PAGE_LAYOUT_SETTINGS &settings) override;
    void DoDataExchange(DataExchange *dx) override;

    PAGE_BORDER border;

protected:
    LRESULT OnRedrawStyles(WPARAM wParam, LPARAM lParam);
    LRESULT OnAnyColorChosen(WPARAM wParam, LPARAM lParam);
    KV_DECLARE_MESSAGE_MAP()

private:
    PEN_STYLE_COMBO styleCombo;
};

// The Header page (120) and the Footer page (121).
class PAGE_LAYOUT_BAND_PAGE : public PAGE_LAYOUT_PAGE {
    KV_DECLARE_DYNAMIC(PAGE_LAYOUT_BAND_PAGE)
public:
    static constexpr UINT IDD_HEADER = 120, IDD_FOOTER = 121;
    PAGE_LAYOUT_BAND_PAGE(UINT templateId, Window *parent);
    void Load(const PAGE_LAYOUT_SETTINGS &settings) override;
    void Save(PAGE_LAYOUT_SETTINGS &settings) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    void InitPage() override;

    PAGE_HEADER band;
    int32_t print = 1, pageMaps = 1;

protected:
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    bool IsFooter() const;
    void EnableByPrint();
    FONT_PICKER picker;
};
