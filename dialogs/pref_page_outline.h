// The Outline page of the Options dialog (template 151): what the outline
// shows, its background and text colours, its font, and the six
// text-control symbols, each a one-character SYMBOL_EDIT. The comment and
// text-select pairs are checked as the user types: a pair's two symbols
// cannot be the same and no symbol can be a blank.
#pragma once
#include "color_button.h"
#include "font_picker.h"
#include "pref_page.h"
#include "symbol_edit.h"
#include <array>
#include <string>

class PREF_PAGE_OUTLINE : public PREF_PAGE {
    KV_DECLARE_DYNAMIC(PREF_PAGE_OUTLINE)
public:
    static constexpr UINT IDD = 151;
    static constexpr int IDC_LINE_NUMBERS = 2009, IDC_BACKGROUND = 2010, IDC_BOX_IDS = 2011, IDC_TEXT_COLOR = 2013,
                         IDC_MACROS = 2014, IDC_NEW_ON_ENTER = 2015;
    // The symbol fields, in the order of `symbols`.
    static constexpr int IDC_NEW_TEXT_LINE = 2016, IDC_NEW_TEXT_AREA = 2017, IDC_COMMENT_START = 2018,
                         IDC_COMMENT_END = 2019, IDC_SELECT_START = 2020, IDC_SELECT_END = 2021;
    static constexpr UINT IDS_SAME_COMMENTS = 1787, IDS_SAME_SELECTS = 1788, IDS_BLANK_SYMBOL = 1789,
                          IDS_BLANK_AREA = 1790, IDS_BLANK_LINE = 1791;

    PREF_PAGE_OUTLINE();
    void SetValues(const PREFERENCES &preferences) override;
    void GetValues(PREFERENCES &preferences) override;
    BOOL OnInitDialog() override;
    void DoDataExchange(DataExchange *dx) override;

    // The check at OK: 0 when every symbol has a character other than
    // white space, else the message of the last failing field and that
    // field's id in failedField.
    UINT CheckSymbols(int &failedField);
    SYMBOL_EDIT &Symbol(int id) { return symbols[static_cast<size_t>(id - IDC_NEW_TEXT_LINE)]; }

    int32_t showLineNumbers = 1;
    int32_t showBoxIds = 0;
    int32_t activateMacros = 1;
    int32_t newOnEnter = 1;
    int32_t backgroundColor = 47;
    int32_t selectionColor = 28;
    int32_t textColor = 40;
    LOGFONT font{};
    std::string remembered; // a symbol field's text before the keystroke
    std::array<SYMBOL_EDIT, 6> symbols;
    COLOR_BUTTON backgroundButton{&backgroundColor};
    COLOR_BUTTON textButton{&textColor};
    FONT_PICKER picker;

protected:
    void OnSymbolUpdate(UINT id);
    void OnSymbolChange(UINT id);
    LRESULT OnDeferredInit(WPARAM, LPARAM);
    KV_DECLARE_MESSAGE_MAP()

private:
    // The message a pair's field gets for its new text; 0 when it is fine.
    UINT PairMessage(int id, const std::string &text);
};
