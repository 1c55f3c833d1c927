// The resources of the shape editing window (its toolbars "Draw Tools" and
// "Area Operations", its context menu and its messages) as one of the
// program's resource modules.
#pragma once

// Adds them to the resources the program searches; once is enough, later
// calls do nothing. Opening an editing window does it too.
void RegisterShapeCanvasResources();
