// MulDiv and the rectangle helpers with their Win32 rules: a point lies in a
// rectangle when left <= x < right and top <= y < bottom.
#pragma once
#include "win_types.h"

// (a * b) / c in 64 bits, rounded half away from zero; -1 when c is 0 or
// the result does not fit in 32 bits.
int MulDiv(int a, int b, int c);

BOOL PtInRect(const RECT *rect, POINT pt);
BOOL IsRectEmpty(const RECT *rect);
BOOL SetRect(RECT *rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(RECT *rect);
BOOL CopyRect(RECT *dst, const RECT *src);
BOOL EqualRect(const RECT *a, const RECT *b);
// Empty result (and FALSE) when the rectangles do not meet.
BOOL IntersectRect(RECT *dst, const RECT *a, const RECT *b);
// An empty operand is ignored; both empty give an empty result and FALSE.
BOOL UnionRect(RECT *dst, const RECT *a, const RECT *b);
BOOL OffsetRect(RECT *rect, int dx, int dy);
BOOL InflateRect(RECT *rect, int dx, int dy);
// Swaps reversed corners so that left <= right and top <= bottom.
void NormalizeRect(RECT *rect);

inline LONG RectWidth(const RECT &r) { return r.right - r.left; }
inline LONG RectHeight(const RECT &r) { return r.bottom - r.top; }
