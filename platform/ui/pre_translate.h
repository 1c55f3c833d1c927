// Pre-translation of keys: before a key reaches its window, the window and
// its parents (and, through the application's hook, the main frame with its
// accelerators) may take it.
#pragma once
#include "ui_types.h"
#include <functional>

using PreTranslateHook = std::function<BOOL(MSG *msg)>;
// Replaces the walk from the key's window up its parents (the application
// installs its own, which ends at the main window).
void SetPreTranslateHook(PreTranslateHook hook);
// Runs the hook (or the walk); TRUE when the message was taken.
BOOL PreTranslate(MSG *msg);

// Makes sure the layer's message pump exists (after the QApplication).
void EnsureMessagePump();
