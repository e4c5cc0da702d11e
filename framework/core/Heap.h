#pragma once

#include <cstddef>

// The one seam through which the framework's containers take heap memory.
//
// HeapAllocate, HeapReallocate and HeapRelease behave as malloc, realloc and
// free. They never throw; a request that cannot be met answers null and, for
// HeapReallocate, leaves the old block untouched and still owned by the caller.
//
// The seam doubles as the fault-injection point of the tests: a failure
// predicate, when set, is asked before every allocation or reallocation and
// makes the request fail when it answers true. With no predicate set (the
// normal case) the cost is one test of a null pointer per request.

// Answers true when the request for `bytes` bytes shall fail.
using HeapFailurePredicate = bool (*)(size_t bytes);

// Sets the failure predicate; null means that no request is made to fail.
// Meant for tests only: set it while no other thread uses the heap seam.
void SetHeapFailurePredicate(HeapFailurePredicate predicate);

// A new block of `bytes` bytes, or null.
void* HeapAllocate(size_t bytes);

// `block` (null, or a block of this seam) resized to `bytes` bytes, possibly
// moved with its contents; null when that fails, in which case `block` stays.
void* HeapReallocate(void* block, size_t bytes);

// Frees a block of this seam; null is ignored.
void HeapRelease(void* block);
