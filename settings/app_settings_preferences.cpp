// The Options dialog's side of the settings: running it over a copy of the
// preferences and classifying what it changed, so that the application
// refreshes only what needs it.
#include "app_settings.h"
#include <cstring>

namespace {

PreferencesEditor &Editor()
{
    // Created on the first call and empty until SetPreferencesEditor fills it, so the start-up
    // order of other static objects does not matter. The reference lets that method and
    // EditPreferences share one object.
    static PreferencesEditor editor;
    return editor;
}

bool SameFont(const LOGFONT &a, const LOGFONT &b)
{
    // Compared field by field rather than as raw memory because equal fonts may differ in the
    // bytes after the face name's terminator. strncmp stops at the first zero, so "Arial" followed
    // by leftover bytes equals "Arial" followed by zeros. Faces that differ only in case count as
    // different.
    return a.lfHeight == b.lfHeight && a.lfWidth == b.lfWidth && a.lfEscapement == b.lfEscapement &&
           a.lfOrientation == b.lfOrientation && a.lfWeight == b.lfWeight && a.lfItalic == b.lfItalic &&
           a.lfUnderline == b.lfUnderline && a.lfStrikeOut == b.lfStrikeOut && a.lfCharSet == b.lfCharSet &&
           a.lfOutPrecision == b.lfOutPrecision && a.lfClipPrecision == b.lfClipPrecision &&
           a.lfQuality == b.lfQuality && a.lfPitchAndFamily == b.lfPitchAndFamily &&
           std::strncmp(a.lfFaceName, b.lfFaceName, LF_FACESIZE) == 0;
}

bool GeneralDiffers(const GENERAL_PREFS &a, const GENERAL_PREFS &b)
{
    return a.userName != b.userName || a.companyName != b.companyName || a.eMail != b.eMail || a.units != b.units ||
           a.scope != b.scope || a.showStartupDialog != b.showStartupDialog;
}

// The outline's display: what the outline view's fonts and columns show.
bool OutlineDisplayDiffers(const OUTLINE_PREFS &a, const OUTLINE_PREFS &b)
{
    return a.textColor != b.textColor || !SameFont(a.font, b.font) || a.showLineNumbers != b.showLineNumbers ||
           a.showBoxIds != b.showBoxIds;
}

bool OutlineDiffers(const OUTLINE_PREFS &a, const OUTLINE_PREFS &b)
{
    // Includes the display comparison, so a display difference is also an outline difference,
    // which ClassifyChange relies on when it refines the kind. A changed background colour counts
    // here but not as a display change.
    return OutlineDisplayDiffers(a, b) || a.activateKeyboardMacros != b.activateKeyboardMacros ||
           a.newOnEnter != b.newOnEnter || a.backgroundColor != b.backgroundColor ||
           a.selectionColor != b.selectionColor || a.commentStart != b.commentStart ||
           a.commentEnd != b.commentEnd || a.newTextArea != b.newTextArea || a.newTextLine != b.newTextLine ||
           a.textSelectStart != b.textSelectStart || a.textSelEnd != b.textSelEnd;
}

// The spreadsheet setting and the Diagrammer-open flag are not compared.
bool DataDialogsDiffer(const DATA_DIALOG_PREFS &a, const DATA_DIALOG_PREFS &b)
{
    return a.notesBackColor != b.notesBackColor || a.notesTextColor != b.notesTextColor ||
           !SameFont(a.notesFont, b.notesFont) || a.dataBackColor != b.dataBackColor ||
           a.dataTextColor != b.dataTextColor || !SameFont(a.dataFont, b.dataFont) ||
           a.autoRowHeight != b.autoRowHeight;
}

// The display half of the record; the run options are not compared.
bool AnalysisDisplayDiffers(const ANALYSIS_SETTINGS &a, const ANALYSIS_SETTINGS &b)
{
    return a.currentBoxColor != b.currentBoxColor || a.currentPathColor != b.currentPathColor ||
           a.showBoxIds != b.showBoxIds || a.showLineNumbers != b.showLineNumbers ||
           a.showInitialFieldValues != b.showInitialFieldValues || a.showPathIds != b.showPathIds ||
           a.saveToHistory != b.saveToHistory || a.showNavigatorOnWalk != b.showNavigatorOnWalk ||
           a.autoRecalcTotals != b.autoRecalcTotals || a.animationDelay != b.animationDelay;
}

} // namespace

void APP_SETTINGS::SetPreferencesEditor(PreferencesEditor editor)
{
    Editor() = std::move(editor);
}

int APP_SETTINGS::EditPreferences(int startPage)
{
    if (!Editor())
        return 0;
    // Kept because preferences is overwritten before the comparison. The editor gets a second
    // copy, so when it returns false the settings, changeKind and changeFlags stay as they were.
    const PREFERENCES before = preferences;
    PREFERENCES edited = preferences;
    if (!Editor()(edited, startPage))
        return 0;
    // The whole copy is stored even when no compared field differs. A changed warning flag or
    // spreadsheet setting is therefore kept, though the method returns 0 if nothing else changed.
    preferences = edited;
    ClassifyChange(before, preferences);
    return changeKind != CHANGE_NOTHING ? 1 : 0;
}

void APP_SETTINGS::ClassifyChange(const PREFERENCES &before, const PREFERENCES &after)
{
    // Indexed by the CHANGE_ constants, so the entries must stay in their numeric order. The
    // leading false fills the place of CHANGE_NOTHING.
    const bool differs[] = {
        false,
        GeneralDiffers(before.general, after.general),
        before.directories.folders != after.directories.folders,
        OutlineDiffers(before.outline, after.outline),
        DataDialogsDiffer(before.dataDialogs, after.dataDialogs),
        OutlineDisplayDiffers(before.outline, after.outline),
        AnalysisDisplayDiffers(before.analysis, after.analysis),
    };
    changeFlags = 0;
    // The flags keep all the differences, while changeKind keeps one. A new outline text colour
    // sets entries 3 and 5, which gives 1<<3 | 1<<5 = 40.
    for (int kind = CHANGE_GENERAL; kind <= CHANGE_ANALYSIS; ++kind)
        if (differs[kind])
            changeFlags |= 1u << kind;
    // One kind, later tests overriding earlier ones; the outline display
    // refines a plain outline change only.
    changeKind = CHANGE_NOTHING;
    // Folders and analysis changed together give CHANGE_ANALYSIS, the later in this list.
    for (int kind : {CHANGE_GENERAL, CHANGE_FOLDERS, CHANGE_OUTLINE, CHANGE_DATA_DIALOGS, CHANGE_ANALYSIS})
        if (differs[kind])
            changeKind = kind;
    if (changeKind == CHANGE_OUTLINE && differs[CHANGE_OUTLINE_DISPLAY])
        changeKind = CHANGE_OUTLINE_DISPLAY;
}
