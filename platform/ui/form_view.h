// A view whose client area holds the controls of a dialog template, with
// data exchange as in dialogs; it scrolls when the window is smaller than
// the template.
#pragma once
#include "data_exchange.h"
#include "dialog_units.h"
#include "scroll_view.h"
#include <memory>

class Font;

class FormView : public ScrollView {
    KV_DECLARE_DYNAMIC(FormView)
public:
    explicit FormView(UINT templateId);
    ~FormView() override;

    BOOL UpdateData(BOOL saveAndValidate = TRUE);
    virtual void DoDataExchange(DataExchange *dx);
    void OnInitialUpdate() override; // UpdateData(FALSE)
    void OnDraw(DeviceContext *dc) override;
    UINT GetTemplateId() const { return templateId; }
    DialogBaseUnits GetBaseUnits() const { return baseUnits; }

    int OnCreate(CREATESTRUCT *cs);

protected:
    BOOL PreCreateWindow(CREATESTRUCT &cs) override;
    KV_DECLARE_MESSAGE_MAP()

private:
    UINT templateId;
    std::unique_ptr<Font> font;
    DialogBaseUnits baseUnits;
};
