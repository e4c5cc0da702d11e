// The thread identity of the native build: the thread library's own.
#include "framework/core/ThreadIdentity.h"

#include <pthread.h>

uint64_t CurrentThreadIdentity()
{
    return static_cast<uint64_t>(pthread_self());
}
