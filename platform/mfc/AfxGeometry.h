/*
 * Derives the three classes from the plain structures without adding data, so they can be passed
 * where a POINT, SIZE or RECT is expected. Moving a rectangle comes down to OffsetRect, the
 * symmetric growing and shrinking to InflateRect, and the operators & and | to IntersectRect and
 * UnionRect. Nothing checks for overflow, and a rectangle with swapped edges stays that way until
 * NormalizeRect is called.
 */
#pragma once
// CPoint, CSize and CRect: the framework's value classes over POINT, SIZE and RECT. They are plain arithmetic,
// defined here in full, and follow the window system's rules (a rectangle holds its left and top edges, not its
// right and bottom ones; an empty rectangle has no positive width or height).

#include "TravikExport.h"
#include <algorithm>
#include <utility>

#include "WinTypes.h"

class TRAVIK_API CSize : public SIZE {
public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx, int cy) : SIZE{cx, cy} {}
    // Implicit, so a plain SIZE from a window call can be used directly where a CSize is wanted.
    constexpr CSize(SIZE s) : SIZE(s) {}  // NOLINT
    constexpr bool operator==(SIZE s) const { return cx == s.cx && cy == s.cy; }
    constexpr bool operator!=(SIZE s) const { return !(*this == s); }
    constexpr CSize operator+(SIZE s) const { return CSize(cx + s.cx, cy + s.cy); }
    constexpr CSize operator-(SIZE s) const { return CSize(cx - s.cx, cy - s.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
    constexpr void operator+=(SIZE s) { cx += s.cx, cy += s.cy; }
    constexpr void operator-=(SIZE s) { cx -= s.cx, cy -= s.cy; }
};

class TRAVIK_API CPoint : public POINT {
public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x, int y) : POINT{x, y} {}
    constexpr CPoint(POINT p) : POINT(p) {}  // NOLINT
    // Explicit, so that a size is not silently taken for a position when an overload for each
    // exists.
    constexpr explicit CPoint(SIZE s) : POINT{s.cx, s.cy} {}
    // The point of a mouse message's lParam: signed 16-bit x and y.
    constexpr explicit CPoint(LPARAM lParam) : POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)} {}

    constexpr void SetPoint(int X, int Y) { x = X, y = Y; }
    constexpr void Offset(int dx, int dy) { x += dx, y += dy; }
    constexpr void Offset(POINT p) { Offset(p.x, p.y); }
    constexpr void Offset(SIZE s) { Offset(s.cx, s.cy); }
    constexpr bool operator==(POINT p) const { return x == p.x && y == p.y; }
    constexpr bool operator!=(POINT p) const { return !(*this == p); }
    constexpr void operator+=(SIZE s) { Offset(s); }
    constexpr void operator-=(SIZE s) { Offset(-s.cx, -s.cy); }
    constexpr void operator+=(POINT p) { Offset(p); }
    constexpr void operator-=(POINT p) { Offset(-p.x, -p.y); }
    constexpr CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
    constexpr CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
    constexpr CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
    // The distance between two points is a size, not a point: (10, 20) - (4, 5) gives cx 6 and cy
    // 15. Subtracting a SIZE instead gives a moved point.
    constexpr CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};

class TRAVIK_API CRect : public RECT {
public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rc) : RECT(rc) {}                              // NOLINT
    // A null pointer gives the zero rectangle; UnionRect relies on this to treat a null argument
    // as empty.
    constexpr CRect(const RECT* prc) : RECT(prc ? *prc : RECT{0, 0, 0, 0}) {}  // NOLINT
    constexpr CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
    constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

    // Negative when the edges are swapped; call NormalizeRect first if the rectangle may come from
    // a drag in any direction.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    constexpr CPoint TopLeft() const { return CPoint(left, top); }
    constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, while -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }
    // Swapped edges count as empty too, not only zero width or height. IsRectNull is narrower: (5,
    // 5, 5, 5) is empty but not null.
    constexpr bool IsRectEmpty() const { return right <= left || bottom <= top; }
    constexpr bool IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // In (0, 0, 10, 10) the point (0, 0) is inside and (10, 10) is outside, so adjacent rectangles
    // never both claim a point. A rectangle with swapped edges contains no point.
    constexpr bool PtInRect(POINT p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }

    // Lets a CRect be handed straight to functions that fill in or read a RECT through a pointer.
    operator LPRECT() { return this; }         // NOLINT
    operator LPCRECT() const { return this; }  // NOLINT

    constexpr void SetRect(int l, int t, int r, int b) { left = l, top = t, right = r, bottom = b; }
    constexpr void SetRect(POINT tl, POINT br) { SetRect(tl.x, tl.y, br.x, br.y); }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // A null source leaves the rectangle unchanged, unlike the pointer constructor, which gives
    // zeros.
    constexpr void CopyRect(const RECT* prc) {
        if (prc)
            *static_cast<RECT*>(this) = *prc;
    }
    constexpr bool EqualRect(const RECT* prc) const {
        return prc && left == prc->left && top == prc->top && right == prc->right && bottom == prc->bottom;
    }
    // Moves both opposite edges, so the width grows by twice dx: (10, 10, 20, 20) inflated by 2
    // and 3 becomes (8, 7, 22, 23), 14 wide and 16 high.
    constexpr void InflateRect(int dx, int dy) { left -= dx, top -= dy, right += dx, bottom += dy; }
    constexpr void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
    constexpr void InflateRect(int l, int t, int r, int b) { left -= l, top -= t, right += r, bottom += b; }
    // Deflating by more than half the size makes the edges cross: 0 and 10 deflated by 6 become 6
    // and 4, which IsRectEmpty reports as empty.
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(SIZE s) { InflateRect(-s.cx, -s.cy); }
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void OffsetRect(int dx, int dy) { left += dx, top += dy, right += dx, bottom += dy; }
    constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Shifts by the difference to the target, so the size is kept: (10, 20, 40, 60) moved to (0,
    // 0) becomes (0, 0, 30, 40).
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void MoveToX(int x) { OffsetRect(x - left, 0); }
    constexpr void MoveToY(int y) { OffsetRect(0, y - top); }
    // Each axis is put in order on its own: (30, 5, 10, 25) becomes (10, 5, 30, 25).
    constexpr void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // Both return whether the result is not empty; an empty intersection is (0, 0, 0, 0).
    constexpr bool IntersectRect(const RECT* a, const RECT* b) {
        // The inner edges win: (0, 0, 10, 10) and (5, 5, 20, 20) give (5, 5, 10, 10). Rectangles
        // that only touch give zero width and thus an empty result. Both pointers must be
        // non-null; either may point to this object, since the result is built in a local first.
        const CRect r(std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
                      std::min(a->bottom, b->bottom));
        *this = r.IsRectEmpty() ? CRect() : r;
        return !IsRectEmpty();
    }
    constexpr bool UnionRect(const RECT* a, const RECT* b) {
        // Working on copies lets a or b point to this object.
        const CRect ra(a), rb(b);
        // An empty operand is left out rather than merged; otherwise (0, 0, 0, 0) joined with (5,
        // 5, 10, 10) would stretch the result to the origin.
        if (ra.IsRectEmpty()) {
            *this = rb.IsRectEmpty() ? CRect() : rb;
        } else if (rb.IsRectEmpty()) {
            *this = ra;
        } else {
            // The bounding rectangle, which may cover area in neither operand: (0, 0, 10, 10) and
            // (20, 20, 30, 30) give (0, 0, 30, 30).
            SetRect(std::min(ra.left, rb.left), std::min(ra.top, rb.top), std::max(ra.right, rb.right),
                    std::max(ra.bottom, rb.bottom));
        }
        return !IsRectEmpty();
    }

    // Compared with a RECT or another CRect alike; the CRect overload keeps C++20's reversed candidates from
    // competing with the RECT one.
    constexpr bool operator==(const RECT& rc) const { return EqualRect(&rc); }
    constexpr bool operator==(const CRect& rc) const { return EqualRect(&rc); }
    constexpr bool operator!=(const RECT& rc) const { return !EqualRect(&rc); }
    constexpr void operator+=(POINT p) { OffsetRect(p); }
    constexpr void operator-=(POINT p) { OffsetRect(-p.x, -p.y); }
    constexpr CRect operator+(POINT p) const {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    constexpr CRect operator-(POINT p) const {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    constexpr CRect operator&(const RECT& rc) const {
        CRect r;
        r.IntersectRect(this, &rc);
        return r;
    }
    constexpr CRect operator|(const RECT& rc) const {
        CRect r;
        r.UnionRect(this, &rc);
        return r;
    }
    // Goes through a temporary, so rc may be this same rectangle; an empty overlap leaves all
    // zeros.
    constexpr void operator&=(const RECT& rc) { *this = *this & rc; }
    constexpr void operator|=(const RECT& rc) { *this = *this | rc; }
};
