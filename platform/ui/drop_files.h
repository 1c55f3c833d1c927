// Files dropped on a window that accepts them (DragAcceptFiles): the
// window gets WM_DROPFILES with a drop handle to query.
#pragma once
#include "ui_types.h"
#include <string>
#include <vector>

// With index 0xFFFFFFFF the count of files; with a null buffer the length
// of the name; otherwise copies the name (Windows-1252, zero-terminated).
UINT DragQueryFile(HDROP drop, UINT index, char *buffer, UINT bufferMax);
// The drop point in the window's client coordinates; TRUE when it lies in the client area.
BOOL DragQueryPoint(HDROP drop, POINT *point);
void DragFinish(HDROP drop);
void DragAcceptFiles(HWND window, BOOL accept);

// --- Layer internals: sends WM_DROPFILES and frees the drop afterwards
// when the handler did not.
class Window;
void DeliverDroppedFiles(Window *window, std::vector<std::string> files, POINT point);
