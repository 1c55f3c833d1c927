/*
 * Sets the starting outline font and gives access to the shared preferences.
 */
#include "outline_prefs.h"
#include "preferences.h"

OUTLINE_PREFS::OUTLINE_PREFS() : font(DefaultSettingsFont()) {}

OUTLINE_PREFS &GetOutlinePrefs()
{
    return GetProgramPreferences().outline;
}
