#pragma once

#include <algorithm>
#include <cstdint>

// A rectangle in editor pixels, y growing downwards; the right column and the bottom row lie
// outside it. All four values zero is the empty rectangle. UI thread, like everything that draws.
struct IBounds
{
    int32_t L = 0;
    int32_t T = 0;
    int32_t R = 0;
    int32_t B = 0;

    bool IsEmpty() const { return L == 0 && T == 0 && R == 0 && B == 0; }

    // False for the empty rectangle; otherwise L <= x < R and T <= y < B.
    bool Contains(int32_t x, int32_t y) const { return !IsEmpty() && L <= x && x < R && T <= y && y < B; }

    // Both non-empty and this rectangle's right edge at or past the other's left edge (so a
    // rectangle whose right edge touches the other's left edge intersects it, but not the other
    // way round), and likewise for the bottom and top edges.
    bool Intersects(const IBounds& other) const
    {
        return !IsEmpty() && !other.IsEmpty() && R >= other.L && L < other.R && B >= other.T && T < other.B;
    }

    // The common part when this rectangle intersects the other (possibly of zero width or
    // height), otherwise the empty rectangle.
    IBounds Overlap(const IBounds& other) const
    {
        if (!Intersects(other)) return IBounds{};
        return IBounds{std::max(L, other.L), std::max(T, other.T), std::min(R, other.R), std::min(B, other.B)};
    }

    // Grows this rectangle to cover the other as well; the empty rectangle covers nothing.
    void Union(const IBounds& other)
    {
        if (other.IsEmpty()) return;
        if (IsEmpty())
        {
            *this = other;
            return;
        }
        *this = IBounds{std::min(L, other.L), std::min(T, other.T), std::max(R, other.R), std::max(B, other.B)};
    }

    int32_t Width() const { return R - L; }
    int32_t Height() const { return B - T; }

    bool operator==(const IBounds& other) const { return L == other.L && T == other.T && R == other.R && B == other.B; }
    bool operator!=(const IBounds& other) const { return !(*this == other); }
};
