#pragma once

#include "framework/core/Heap.h"

#include <cstddef>

// Makes the heap seam fail on demand for as long as the scope lives, and
// counts the requests it sees. One scope at a time; make one with the named
// constructors:
//     auto failing = HeapFailureScope::RequestsAbove(4096);
class HeapFailureScope
{
public:
    // Every request fails.
    static HeapFailureScope AllRequests() { return HeapFailureScope(Mode::All, 0, 0); }
    // Requests for more than `bytes` bytes fail.
    static HeapFailureScope RequestsAbove(size_t bytes) { return HeapFailureScope(Mode::Above, bytes, 0); }
    // Only the n-th request from now on fails (1: the next one).
    static HeapFailureScope NthRequest(int n) { return HeapFailureScope(Mode::Nth, 0, n); }
    // The n-th request from now on and every later one fail.
    static HeapFailureScope FromRequest(int n) { return HeapFailureScope(Mode::From, 0, n); }
    // No request fails; the scope only counts.
    static HeapFailureScope CountOnly() { return HeapFailureScope(Mode::None, 0, 0); }

    HeapFailureScope(const HeapFailureScope&) = delete;
    HeapFailureScope& operator=(const HeapFailureScope&) = delete;

    ~HeapFailureScope() { SetHeapFailurePredicate(nullptr); }

    // Allocation and reallocation requests seen since the scope began.
    int Requests() const { return state.requests; }
    // Those of them that were made to fail.
    int Failures() const { return state.failures; }

private:
    enum class Mode
    {
        None,
        All,
        Above,
        Nth,
        From,
    };

    struct State
    {
        Mode mode;
        size_t threshold;
        int nth;
        int requests;
        int failures;
    };

    HeapFailureScope(Mode mode, size_t threshold, int nth)
    {
        state = State{mode, threshold, nth, 0, 0};
        SetHeapFailurePredicate(&Fails);
    }

    static bool Fails(size_t bytes)
    {
        ++state.requests;
        const bool fails = Decide(bytes);
        if (fails) ++state.failures;
        return fails;
    }

    static bool Decide(size_t bytes)
    {
        switch (state.mode)
        {
        case Mode::None: return false;
        case Mode::All: return true;
        case Mode::Above: return bytes > state.threshold;
        case Mode::Nth: return state.requests == state.nth;
        case Mode::From: return state.requests >= state.nth;
        }
        return false;
    }

    static inline State state{};
};
