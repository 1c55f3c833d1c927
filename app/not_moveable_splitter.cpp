#include "not_moveable_splitter.h"

KV_IMPLEMENT_DYNAMIC(NOT_MOVEABLE_SPLITTER, Splitter)

KV_BEGIN_MESSAGE_MAP(NOT_MOVEABLE_SPLITTER, Splitter)
    MapWm<WM_LBUTTONDOWN>(&NOT_MOVEABLE_SPLITTER::OnLButtonDown),
    MapWm<WM_MOUSEMOVE>(&NOT_MOVEABLE_SPLITTER::OnMouseMove),
KV_END_MESSAGE_MAP()

NOT_MOVEABLE_SPLITTER::NOT_MOVEABLE_SPLITTER()
{
    splitterGapX = 1;
    splitterGapY = 1;
}

// The default window procedure only: the bar is never picked up.
void NOT_MOVEABLE_SPLITTER::OnLButtonDown(UINT, POINT)
{
    Default();
}

void NOT_MOVEABLE_SPLITTER::OnMouseMove(UINT, POINT)
{
    Default();
}
