#pragma once

#include "tests/support/AllocationCounter.h"

#include <climits>

// Makes the program's operator new fail on demand for as long as the scope lives, for the code
// that allocates with plain `new` and the standard containers (the VST 3 SDK's classes among it),
// which the heap seam's HeapFailureScope does not reach. One scope at a time, on a thread where
// nothing else allocates meanwhile: keep test assertions outside it, since they allocate too.
//     { auto failing = NewFailureScope::NthCall(2); result = plugin->initialize(context); }
//
// Only where operator new is replaced (kNewIsReplaced); elsewhere a scope makes nothing fail, and
// the tests that need one skip.
class NewFailureScope
{
public:
    // Only the n-th call from now on fails (1: the next one).
    static NewFailureScope NthCall(int n) { return NewFailureScope(n, n); }
    // The n-th call from now on and every later one fail.
    static NewFailureScope FromCall(int n) { return NewFailureScope(n, INT_MAX); }

    NewFailureScope(const NewFailureScope&) = delete;
    NewFailureScope& operator=(const NewFailureScope&) = delete;

    ~NewFailureScope() { SetNewFailures(0, 0); }

private:
    NewFailureScope(int first, int last) { SetNewFailures(first, last); }
};
