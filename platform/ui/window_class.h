// Window classes: the class style, cursor and background a plain window is
// created with, registered under a name as the framework's registration
// of window classes does.
#pragma once
#include "ui_types.h"
#include <string>

struct WindowClassInfo {
    UINT style = 0;
    HCURSOR cursor = nullptr; // null: the window sets its cursor itself
    COLORREF background = CLR_INVALID; // CLR_INVALID: no background is erased
};

// Returns the name of a class with these properties (the same name for the
// same properties). A null cursor means none; CLR_INVALID no background.
const char *RegisterWindowClass(UINT classStyle, HCURSOR cursor = nullptr, COLORREF background = CLR_INVALID,
                                HICON icon = nullptr);
// The class of a name; null or unknown names give the default class of
// plain windows (double clicks, the arrow, the window colour).
WindowClassInfo FindWindowClass(const char *name);
