/*
 * Shows a box's notes in an edit control, reports the user's changes and writes them back on
 * apply. OnShowBox restyles the edit, clears the modified report and fills in the text through
 * ShowText, which raises the loading flag so that the page's own writing is not reported as a
 * change. The notes member holds the text last shown or applied, which OnEmpty can put back.
 */
#include "boxinfo_notes_page.h"
#include "document/wmu_messages.h"
#include "model/box.h"
#include "platform/gdi/color_palette.h"
#include "platform/ui/controls.h"
#include "platform/ui/control_messages.h"
#include "settings/preferences.h"

KV_IMPLEMENT_DYNAMIC(BOXINFO_NOTES_PAGE, BOXINFO_PAGE)

KV_BEGIN_MESSAGE_MAP(BOXINFO_NOTES_PAGE, BOXINFO_PAGE)
    MapMessage(WMU_PAGE_SHOW_BOX, &BOXINFO_NOTES_PAGE::OnShowBox),
    MapMessage(WMU_PAGE_EMPTY, &BOXINFO_NOTES_PAGE::OnEmpty),
#ifndef KV_VIEWER
    MapMessage(WMU_PAGE_APPLY, &BOXINFO_NOTES_PAGE::OnApply),
    MapMessage(WMU_EDIT_SET_SELECTION, &BOXINFO_NOTES_PAGE::OnSetSelection),
    MapControl(EN_CHANGE, BOXINFO_NOTES_PAGE::IDC_NOTES, &BOXINFO_NOTES_PAGE::OnNotesChanged),
#endif
    MapWm<WM_SIZE>(&BOXINFO_NOTES_PAGE::OnSize),
KV_END_MESSAGE_MAP()

BOOL BOXINFO_NOTES_PAGE::OnInitDialog()
{
    BOXINFO_PAGE::OnInitDialog();
    ApplyStyle();
#ifdef KV_VIEWER
    if (Edit *edit = GetEdit())
        edit->SetReadOnly(TRUE); // the viewer's notes are read
#endif
    return FALSE;
}

Edit *BOXINFO_NOTES_PAGE::GetEdit() const
{
    return dynamic_cast<Edit *>(GetDlgItem(IDC_NOTES));
}

std::string BOXINFO_NOTES_PAGE::GetNotesText() const
{
    std::string text;
    if (Edit *edit = GetEdit())
        edit->GetWindowText(text);
    return text;
}

void BOXINFO_NOTES_PAGE::ApplyStyle()
{
    const DATA_DIALOG_PREFS &prefs = GetProgramPreferences().dataDialogs;
    const COLORREF back = PaletteColor(prefs.notesBackColor);
    const COLORREF text = PaletteColor(prefs.notesTextColor);
    // This runs on every show, so the brush and font of the last run are released before new ones
    // are made.
    background.DeleteObject();
    background.CreateSolidBrush(back);
    font.DeleteObject();
    font.CreateFontIndirect(&prefs.notesFont);
    if (Edit *edit = GetEdit()) {
        edit->SetColors(text, back);
        edit->SetFont(&font, TRUE);
    }
}

void BOXINFO_NOTES_PAGE::ShowText(const std::string &text)
{
    notes = text;
    loading = true;
    if (Edit *edit = GetEdit())
        edit->SetWindowText(text.c_str());
    loading = false;
}

LRESULT BOXINFO_NOTES_PAGE::OnShowBox(WPARAM, LPARAM lParam)
{
    ApplyStyle();
    ReportModified(0);
    const BOX *box = PageBox(lParam);
    // No box, or a box without notes, shows as an empty text.
    ShowText(box && box->GetNotes() ? box->GetNotes() : "");
    return 0;
}

LRESULT BOXINFO_NOTES_PAGE::OnEmpty(WPARAM, LPARAM lParam)
{
    ApplyStyle();
    // With a nonzero lParam only the style is renewed and the typed text stays. With zero the edit
    // goes back to the kept text, dropping what was typed since.
    if (!lParam)
        ShowText(notes);
    return 0;
}

// An unchanged text leaves the box as it was (a box without notes keeps
// none rather than getting an empty text).
LRESULT BOXINFO_NOTES_PAGE::OnApply(WPARAM, LPARAM)
{
    BOX *box = PageBox(0);
    if (!box)
        return 0;
    const std::string text = GetNotesText();
    const std::string old = box->GetNotes() ? box->GetNotes() : "";
    if (text != old)
        box->SetNotes(text.c_str());
    // From here on OnEmpty restores the applied text, not the one first shown.
    notes = text;
    return 0;
}

LRESULT BOXINFO_NOTES_PAGE::OnSetSelection(WPARAM wParam, LPARAM lParam)
{
    if (Edit *edit = GetEdit()) {
        // An edit control by default hides its selection while it lacks the focus, so the focus
        // comes first.
        edit->SetFocus();
        edit->SetSel(int(wParam), int(lParam));
    }
    return 0;
}

void BOXINFO_NOTES_PAGE::OnNotesChanged()
{
    if (!loading)
        ReportModified(1);
}

void BOXINFO_NOTES_PAGE::OnSize(UINT, int cx, int cy)
{
    if (Edit *edit = GetEdit())
        edit->MoveWindow(0, 0, cx, cy);
}
