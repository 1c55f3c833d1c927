// Registered clipboard formats: a program names its private formats and gets
// a number for each, the same number for the same name (compared without
// regard to case), from 0xC000 up as the system gives them.
#pragma once
#include "ui_types.h"

// 0 for an empty name.
UINT RegisterClipboardFormat(const char *name);
// Copies the name of a registered format (cut to bufferMax - 1 characters)
// and returns its length; 0 for a format that was not registered.
int GetClipboardFormatName(UINT format, char *buffer, int bufferMax);
