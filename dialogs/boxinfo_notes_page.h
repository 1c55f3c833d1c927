// The Notes page of the Box Information window (template 140): the box's
// notes in a multi-line edit with the colours and font of the preferences.
// The notes reach the box only on Apply.
#pragma once
#include "boxinfo_page.h"
#include "platform/gdi/brush.h"
#include "platform/gdi/font.h"
#include <string>

class Edit;

class BOXINFO_NOTES_PAGE : public BOXINFO_PAGE {
    KV_DECLARE_DYNAMIC(BOXINFO_NOTES_PAGE)
public:
    static constexpr UINT IDD = 140;
    static constexpr int IDC_NOTES = 1002;

    explicit BOXINFO_NOTES_PAGE(Window *parent) : BOXINFO_PAGE(IDD, parent) {}

    BOOL OnInitDialog() override;
    Edit *GetEdit() const;
    std::string GetNotesText() const;

protected:
    LRESULT OnShowBox(WPARAM, LPARAM lParam);
    LRESULT OnEmpty(WPARAM, LPARAM lParam);
    LRESULT OnApply(WPARAM, LPARAM);
    LRESULT OnSetSelection(WPARAM wParam, LPARAM lParam);
    void OnNotesChanged();
    void OnSize(UINT type, int cx, int cy);
    KV_DECLARE_MESSAGE_MAP()

private:
    // Colours and font again from the preferences.
    void ApplyStyle();
    void ShowText(const std::string &text);

    std::string notes;  // the text last shown
    Brush background;
    Font font;
    bool loading = false; // the page itself sets the text: no change to report
};
