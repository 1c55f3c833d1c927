/*
 * Moves the outline's settings and its six symbols between the record, the members and the
 * controls, and checks the symbols at two moments. While the user types, OnSymbolUpdate saves the
 * field's former text, then OnSymbolChange tests the new one with PairMessage and either stores it
 * or puts the former text back. At OK, CheckSymbols looks for blank symbols in all six fields.
 * Fields are found by id, so the ids must be consecutive and in the order of the symbols array.
 */
#include "pref_page_outline.h"
#include "document/wmu_messages.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/message_box.h"
#include "platform/ui/message_map.h"
#include "platform/ui/resources.h"

KV_IMPLEMENT_DYNAMIC(PREF_PAGE_OUTLINE, PREF_PAGE)

KV_BEGIN_MESSAGE_MAP(PREF_PAGE_OUTLINE, PREF_PAGE)
    MapControlRange(EN_UPDATE, PREF_PAGE_OUTLINE::IDC_NEW_TEXT_LINE, PREF_PAGE_OUTLINE::IDC_SELECT_END,
                    &PREF_PAGE_OUTLINE::OnSymbolUpdate),
    MapControlRange(EN_CHANGE, PREF_PAGE_OUTLINE::IDC_NEW_TEXT_LINE, PREF_PAGE_OUTLINE::IDC_SELECT_END,
                    &PREF_PAGE_OUTLINE::OnSymbolChange),
    MapMessage(WMU_DEFERRED_INIT, &PREF_PAGE_OUTLINE::OnDeferredInit),
KV_END_MESSAGE_MAP()

namespace {

// Cuts the white space in front of the text: " a b" gives "a b", and a text that is empty or all
// white space gives an empty string, which is how CheckSymbols recognises a blank symbol.
std::string WithoutLeadingSpace(const std::string &text)
{
    const size_t first = text.find_first_not_of(" \t\r\n\f\v");
    return first == std::string::npos ? std::string() : text.substr(first);
}

} // namespace

PREF_PAGE_OUTLINE::PREF_PAGE_OUTLINE() : PREF_PAGE(IDD), font(DefaultSettingsFont())
{
    backgroundButton.LoadArrowBitmap();
    textButton.LoadArrowBitmap();
}

void PREF_PAGE_OUTLINE::SetValues(const PREFERENCES &preferences)
{
    const OUTLINE_PREFS &outline = preferences.outline;
    showLineNumbers = outline.showLineNumbers;
    showBoxIds = outline.showBoxIds;
    activateMacros = outline.activateKeyboardMacros;
    newOnEnter = outline.newOnEnter;
    backgroundColor = outline.backgroundColor;
    selectionColor = outline.selectionColor;
    textColor = outline.textColor;
    font = outline.font;
    // Entry k belongs to the field with id IDC_NEW_TEXT_LINE + k, so this order is fixed by the
    // ids.
    const std::string *texts[] = {&outline.newTextLine,  &outline.newTextArea,     &outline.commentStart,
                                  &outline.commentEnd,   &outline.textSelectStart, &outline.textSelEnd};
    for (size_t k = 0; k < symbols.size(); ++k)
        symbols[k].SetSymbol(*texts[k]);
    // Without a window the stored symbols are enough; OnInitDialog puts them into the fields.
    if (!GetSafeHwnd())
        return;
    UpdateData(FALSE);
    if (picker.GetSafeHwnd())
        picker.Refresh();
}

void PREF_PAGE_OUTLINE::GetValues(PREFERENCES &preferences)
{
    SaveControls();
    OUTLINE_PREFS &outline = preferences.outline;
    outline.showLineNumbers = showLineNumbers;
    outline.showBoxIds = showBoxIds;
    outline.activateKeyboardMacros = activateMacros;
    outline.newOnEnter = newOnEnter;
    outline.backgroundColor = backgroundColor;
    outline.selectionColor = selectionColor;
    outline.textColor = textColor;
    outline.font = font;
    // The order must match the table in SetValues; a change in one alone would swap symbols in the
    // record.
    std::string *texts[] = {&outline.newTextLine, &outline.newTextArea,     &outline.commentStart,
                            &outline.commentEnd,  &outline.textSelectStart, &outline.textSelEnd};
    for (size_t k = 0; k < symbols.size(); ++k)
        *texts[k] = symbols[k].GetStored();
}

BOOL PREF_PAGE_OUTLINE::OnInitDialog()
{
    backgroundButton.SubclassDlgItem(IDC_BACKGROUND, this);
    textButton.SubclassDlgItem(IDC_TEXT_COLOR, this);
    for (int id = IDC_NEW_TEXT_LINE; id <= IDC_SELECT_END; ++id) {
        SYMBOL_EDIT &field = Symbol(id);
        // The text is read before the field is attached to its control and set again afterwards,
        // so that a symbol stored before the window existed reaches the control.
        const std::string text = field.GetStored();
        if (field.SubclassDlgItem(static_cast<UINT>(id), this))
            field.SetSymbol(text);
    }
    PREF_PAGE::OnInitDialog();
    PostMessage(WMU_DEFERRED_INIT);
    return TRUE;
}

LRESULT PREF_PAGE_OUTLINE::OnDeferredInit(WPARAM, LPARAM)
{
    if (picker.GetSafeHwnd() || !picker.CreatePicker(this))
        return 0;
    picker.SetFontRecord(&font);
    picker.Attach(this);
    return 0;
}

void PREF_PAGE_OUTLINE::DoDataExchange(DataExchange *dx)
{
    PREF_PAGE::DoDataExchange(dx);
    const std::pair<int, int32_t *> checks[] = {{IDC_LINE_NUMBERS, &showLineNumbers},
                                                {IDC_BOX_IDS, &showBoxIds},
                                                {IDC_MACROS, &activateMacros},
                                                {IDC_NEW_ON_ENTER, &newOnEnter}};
    for (auto [id, value] : checks) {
        int checked = *value;
        ExchangeCheck(dx, id, checked);
        *value = checked;
    }
    // Only when values go to the controls: the colour buttons have no exchange here and must be
    // redrawn to show a new colour.
    if (!dx->saveAndValidate) {
        backgroundButton.Invalidate(FALSE);
        textButton.Invalidate(FALSE);
    }
}

void PREF_PAGE_OUTLINE::OnSymbolUpdate(UINT id)
{
    // EN_UPDATE comes before EN_CHANGE. The control already has the new text, but the stored one
    // is refreshed only in OnSymbolChange, so it is still the text before the keystroke.
    remembered = Symbol(static_cast<int>(id)).GetStored();
}

// A new text that breaks a pair's rules goes back to the text before the
// keystroke, with a message why.
void PREF_PAGE_OUTLINE::OnSymbolChange(UINT id)
{
    SYMBOL_EDIT &field = Symbol(static_cast<int>(id));
    std::string text;
    field.GetWindowText(text);
    if (text != remembered)
        if (const UINT message = PairMessage(static_cast<int>(id), text)) {
            // A copy is needed because SetWindowText can raise EN_UPDATE again before it returns,
            // and OnSymbolUpdate then assigns to remembered while its characters are in use.
            const std::string previous = remembered;
            field.SetWindowText(previous.c_str());
            // The stored text is brought in step before the message box opens, since the box runs
            // a message loop of its own.
            field.RefreshStored();
            ShowMessageBox(this, LoadResourceString(message), nullptr, MB_OK);
            return;
        }
    field.RefreshStored();
}

UINT PREF_PAGE_OUTLINE::PairMessage(int id, const std::string &text)
{
    // The new line and new area symbols belong to no pair, so only CheckSymbols tests them.
    if (id < IDC_COMMENT_START)
        return 0;
    const bool comment = id <= IDC_COMMENT_END;
    const int first = comment ? IDC_COMMENT_START : IDC_SELECT_START;
    // The two ids of a pair are adjacent: 2018 gives 2019 and 2019 gives 2018.
    const int partnerId = id == first ? first + 1 : first;
    SYMBOL_EDIT &partner = Symbol(partnerId);
    // With either field not yet attached there is no pair to compare, and the text is accepted.
    if (!Symbol(id).GetSafeHwnd() || !partner.GetSafeHwnd())
        return 0;
    SaveControls();
    // Only a single space is refused as blank here. An empty text passes while the partner holds a
    // symbol, so the user can clear a field before typing the next symbol; one left empty is
    // caught at OK.
    if (text == " ")
        return IDS_BLANK_SYMBOL;
    std::string other;
    partner.GetWindowText(other);
    if (text == other)
        return comment ? IDS_SAME_COMMENTS : IDS_SAME_SELECTS;
    return 0;
}

UINT PREF_PAGE_OUTLINE::CheckSymbols(int &failedField)
{
    SaveControls();
    static constexpr std::pair<int, UINT> ORDER[] = {
        {IDC_SELECT_START, IDS_BLANK_SYMBOL},  {IDC_SELECT_END, IDS_BLANK_SYMBOL}, {IDC_COMMENT_START, IDS_BLANK_SYMBOL},
        {IDC_COMMENT_END, IDS_BLANK_SYMBOL},   {IDC_NEW_TEXT_AREA, IDS_BLANK_AREA}, {IDC_NEW_TEXT_LINE, IDS_BLANK_LINE}};
    // The loop does not stop at a failure, so the end of ORDER has priority: with the comment end
    // and the new line symbol both blank, the result is IDS_BLANK_LINE and field 2016. When
    // nothing fails, failedField is not written.
    UINT message = 0;
    for (auto [id, text] : ORDER)
        if (WithoutLeadingSpace(Symbol(id).GetStored()).empty()) {
            message = text;
            failedField = id;
        }
    return message;
}
