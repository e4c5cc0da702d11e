#pragma once

#include "framework/core/ThreadIdentity.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A re-entrant lock that costs little when it is free: one atomic exchange to take it and one to
// free it, plus the identity of the thread that holds it and the depth of its takes, so that the
// holder takes it again by counting up. A thread that finds it taken sleeps on a condition
// variable until the holder frees it; only a holder that saw a sleeper on taking or freeing wakes
// one.
//
// The lock word is kFree, kTaken (held, nobody asleep) or kContended (held, maybe sleepers). A
// thread that must wait sets kContended itself, so that whoever holds the lock then wakes it; a
// sleeper that gets the lock leaves kContended, since more may sleep. The sleepers take the lock
// word under the wake mutex, which the waker passes through before it notifies: a sleeper cannot
// miss the wake-up between finding the lock taken and going to sleep.
//
// The owner is read without the lock by any thread that takes it; only the holder writes there,
// its own identity after taking the lock and kNoOwner before freeing it. A thread thus reads its
// own identity only while it holds the lock, so relaxed order suffices; the depth is the holder's
// alone. The lock word's exchanges order everything done under the lock (acquire on taking,
// release on freeing).
//
// Any thread. Lock blocks while another thread holds it; neither call allocates. Unlock is made
// only by the thread that holds the lock.
class ReentrantMutex
{
public:
    void Lock()
    {
        const uint64_t self = CurrentThreadIdentity();
        if (owner.load(std::memory_order_relaxed) == self)
        {
            ++depth;
            return;
        }
        uint32_t expected = kFree;
        if (!word.compare_exchange_strong(expected, kTaken, std::memory_order_acquire, std::memory_order_relaxed))
            WaitForLock();
        owner.store(self, std::memory_order_relaxed);
        depth = 1;
    }

    void Unlock()
    {
        if (--depth != 0) return;
        owner.store(kNoOwner, std::memory_order_relaxed);
        if (word.exchange(kFree, std::memory_order_release) == kContended) WakeSleeper();
    }

private:
    static constexpr uint32_t kFree = 0;
    static constexpr uint32_t kTaken = 1;
    static constexpr uint32_t kContended = 2;
    // No thread's identity: the thread library's and the system's thread ids are never 0.
    static constexpr uint64_t kNoOwner = 0;

    // Sleeps until the lock word could be taken, and takes it (as kContended).
    void WaitForLock();
    // Wakes one sleeper, after the lock word was freed.
    void WakeSleeper();

    std::atomic<uint32_t> word{kFree};
    std::atomic<uint64_t> owner{kNoOwner};
    uint32_t depth = 0;
    std::mutex wakeMutex;
    std::condition_variable wakeUp;
};
