/*
 * Toggles and reports the hide switches by command number and stores them as one run of fields. A
 * command's distance from the first one is its index, so the tables in Toggle and IsHidden must
 * keep the same order, and the reader must take the fields in the order the writer puts them.
 */
#include "marker_display.h"
#include "platform/archive.h"

bool MARKER_DISPLAY::Toggle(int command)
{
    const int n = command - FIRST_HIDE_MARKER_COMMAND;
    if (n < 0 || n >= HIDE_MARKER_COMMAND_COUNT)
        return false;
    // The last switch is a single byte and cannot stand in the table of int32_t pointers below, so
    // command 32990, index 6, is handled on its own.
    if (n == HIDE_MARKER_COMMAND_COUNT - 1) {
        hideSemicolons = hideSemicolons ? 0 : 1;
        return true;
    }
    int32_t *switches[] = {&hidePeriods,          &hideQuestionMarks, &hideColons,
                           &hideExclamationMarks, &hideBackslashes,   &hideAmpersands};
    *switches[n] = *switches[n] ? 0 : 1;
    return true;
}

bool MARKER_DISPLAY::IsHidden(int command) const
{
    const int32_t values[] = {hidePeriods,     hideQuestionMarks, hideColons, hideExclamationMarks,
                              hideBackslashes, hideAmpersands,    hideSemicolons};
    const int n = command - FIRST_HIDE_MARKER_COMMAND;
    return n >= 0 && n < HIDE_MARKER_COMMAND_COUNT && values[n] != 0;
}

void WriteMarkerDisplay(Archive &ar, const MARKER_DISPLAY &d)
{
    ar << d.hidePeriods << d.hideQuestionMarks << d.hideColons << d.hideExclamationMarks << d.hideBackslashes
       << d.hideAmpersands << d.hideSemicolons;
    ar.Write(d.reserved, sizeof d.reserved);
}

// A section cut short throws and leaves the switches as they were.
void ReadMarkerDisplay(Archive &ar, MARKER_DISPLAY &display)
{
    MARKER_DISPLAY d;
    ar >> d.hidePeriods >> d.hideQuestionMarks >> d.hideColons >> d.hideExclamationMarks >> d.hideBackslashes >>
        d.hideAmpersands >> d.hideSemicolons;
    ar.Read(d.reserved, sizeof d.reserved);
    display = d;
}
