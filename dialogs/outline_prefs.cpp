#include "outline_prefs.h"

// FIXME: loaded from and saved to the registry section "Outline" with the
// rest of the program settings once they exist.
OUTLINE_PREFS &GetOutlinePrefs()
{
    static OUTLINE_PREFS prefs;
    return prefs;
}
