#pragma once

// Counts the C++ allocations of the whole test program, for the tests that show that rendering on
// the audio thread allocates nothing once warmed up.
//
// Where the program replaces the global operator new and delete (AllocationCounter.cpp), every
// operator new call is counted. The sanitizer builds keep their own operator new, which checks
// that each block is freed by its matching form of delete; there nothing is counted, NewCalls()
// stays 0 and the tests rely on the heap seam's count (HeapFailureScope) alone.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUORVITAN_COUNTS_NEW 0
#else
#define QUORVITAN_COUNTS_NEW 1
#endif

// The operator new calls of the program so far, on any thread; 0 where they are not counted.
int NewCalls();
