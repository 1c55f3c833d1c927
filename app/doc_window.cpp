#include "doc_window.h"

KV_IMPLEMENT_DYNCREATE(DOC_WINDOW, MdiChild)
