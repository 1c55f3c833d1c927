/*
 * Integer scaling and rectangle arithmetic on plain values, with no shared state. The rectangle
 * functions accept null pointers, and the combining ones rely on IsRectEmpty, which also counts
 * null and reversed rectangles as empty. Results are written through the first pointer, which may
 * be the same rectangle as an operand.
 */
#include "win_math.h"
#include <algorithm>
#include <cstdint>
#include <limits>

int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    int64_t product = static_cast<int64_t>(a) * b;
    bool negative = (product < 0) != (c < 0);
    uint64_t num = product < 0 ? static_cast<uint64_t>(-product) : static_cast<uint64_t>(product);
    uint64_t den = c < 0 ? static_cast<uint64_t>(-static_cast<int64_t>(c)) : static_cast<uint64_t>(c);
    // Adding half the divisor to the magnitudes rounds halves away from zero: 7 * 1 / 2 becomes (7
    // + 1) / 2 = 4, and with -7 the sign is put back to give -4.
    uint64_t q = (num + den / 2) / den;
    // A negative result may be one larger in magnitude, since int reaches -2147483648 but only
    // +2147483647. A returned -1 can also be a genuine quotient.
    if (q > static_cast<uint64_t>(std::numeric_limits<int>::max()) + (negative ? 1u : 0u))
        return -1;
    return negative ? static_cast<int>(-static_cast<int64_t>(q)) : static_cast<int>(q);
}

BOOL PtInRect(const RECT *r, POINT pt)
{
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

BOOL IsRectEmpty(const RECT *r)
{
    return !r || r->right <= r->left || r->bottom <= r->top;
}

BOOL SetRect(RECT *r, int left, int top, int right, int bottom)
{
    if (!r)
        return FALSE;
    *r = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(RECT *r)
{
    return SetRect(r, 0, 0, 0, 0);
}

BOOL CopyRect(RECT *dst, const RECT *src)
{
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// Compares the four edges, so two empty rectangles at different places are not equal.
BOOL EqualRect(const RECT *a, const RECT *b)
{
    return a && b && *a == *b;
}

BOOL IntersectRect(RECT *dst, const RECT *a, const RECT *b)
{
    if (!dst || !a || !b)
        return FALSE;
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that only share an edge end here: right 10 against left 10 gives zero width.
    if (IsRectEmpty(&r)) {
        SetRectEmpty(dst);
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(RECT *dst, const RECT *a, const RECT *b)
{
    if (!dst || !a || !b)
        return FALSE;
    bool ea = IsRectEmpty(a), eb = IsRectEmpty(b);
    if (ea && eb) {
        SetRectEmpty(dst);
        return FALSE;
    }
    if (ea) {
        *dst = *b;
        return TRUE;
    }
    if (eb) {
        *dst = *a;
        return TRUE;
    }
    *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL OffsetRect(RECT *r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
    return TRUE;
}

// Each side moves, so the width changes by twice dx. A negative dx can reverse the edges: width 10
// with dx -6 becomes -2, which IsRectEmpty reports as empty.
BOOL InflateRect(RECT *r, int dx, int dy)
{
    if (!r)
        return FALSE;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
    return TRUE;
}

void NormalizeRect(RECT *r)
{
    if (!r)
        return;
    if (r->left > r->right)
        std::swap(r->left, r->right);
    if (r->top > r->bottom)
        std::swap(r->top, r->bottom);
}
