#include "framework/core/platform/ReentrantMutex.h"

void ReentrantMutex::WaitForLock()
{
    std::unique_lock<std::mutex> hold(wakeMutex);
    while (word.exchange(kContended, std::memory_order_acquire) != kFree) wakeUp.wait(hold);
}

void ReentrantMutex::WakeSleeper()
{
    // Passing through the wake mutex: a sleeper that found the word taken is waiting by now.
    {
        std::lock_guard<std::mutex> pass(wakeMutex);
    }
    wakeUp.notify_one();
}
