#include "framework/core/Heap.h"

#include <cstdlib>

namespace
{
HeapFailurePredicate failurePredicate = nullptr;

bool RequestFails(size_t bytes)
{
    return failurePredicate != nullptr && failurePredicate(bytes);
}
}  // namespace

void SetHeapFailurePredicate(HeapFailurePredicate predicate)
{
    failurePredicate = predicate;
}

void* HeapAllocate(size_t bytes)
{
    if (RequestFails(bytes)) return nullptr;
    return std::malloc(bytes);
}

void* HeapReallocate(void* block, size_t bytes)
{
    if (RequestFails(bytes)) return nullptr;
    return std::realloc(block, bytes);
}

void HeapRelease(void* block)
{
    std::free(block);
}
