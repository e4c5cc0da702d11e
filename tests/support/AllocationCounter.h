#pragma once

// Counts the C++ allocations of the whole test program, for the tests that show that rendering on
// the audio thread allocates nothing once warmed up, and makes them fail on demand, for the tests
// that show that a host call survives a plain `new` or a standard container that runs out of
// memory (NewFailureScope.h).
//
// Where the program replaces the global operator new and delete (AllocationCounter.cpp), every
// operator new call is counted. The sanitizer builds keep their own operator new, which checks
// that each block is freed by its matching form of delete; there nothing is counted, NewCalls()
// and LiveNewBlocks() stay 0, no call can be made to fail, and the tests rely on the heap seam's
// count (HeapFailureScope) alone.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVITAN_COUNTS_NEW 0
#else
#define QUORVITAN_COUNTS_NEW 1
#endif

// Whether operator new is counted and can be made to fail in this build.
constexpr bool kNewIsReplaced = QUORVITAN_COUNTS_NEW != 0;

// The operator new calls of the program so far, on any thread; 0 where they are not counted.
int NewCalls();

// The blocks from operator new that operator delete has not freed yet; 0 where not counted.
int LiveNewBlocks();

// From now on, the calls of operator new numbered first to last (the next call is 1) fail: the
// throwing forms throw std::bad_alloc, the nothrow forms answer null. A first of 0 makes none
// fail. Meant for NewFailureScope; set it while no other thread allocates.
void SetNewFailures(int first, int last);
