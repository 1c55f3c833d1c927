// Menus shown by the toolkit: a frame's menu bar and tracked popups. Each
// popup is filled when it opens, after WM_INITMENUPOPUP to the owner has
// run the update handlers. Layer only.
#pragma once
#include "menu.h"

class QMainWindow;

// Rebuilds the menu bar from the menu (none: an empty bar); chosen
// commands are posted to the owner as WM_COMMAND.
void FillMenuBar(QMainWindow *window, Menu *menu, HWND owner);
