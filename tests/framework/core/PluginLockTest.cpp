#include "framework/core/PluginLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{
using std::chrono::milliseconds;

// How long a call that should return may take: long enough for a loaded machine under a
// sanitizer, short enough that a lock that never frees fails the test instead of hanging it.
constexpr milliseconds kReturnsWithin{20000};

// How long a thread that should be kept out of the lock is watched. It has already started its
// Enter when the watch begins, so a lock that lets it in does so well within this.
constexpr milliseconds kKeptOutFor{200};

// Polls a flag until it is set or `bound` has passed. Plain sleeps and atomics only: under Wine,
// timed waits on futures and condition variables could stay asleep while another thread of the
// process sat blocked in the critical section under test.
bool SetWithin(const std::atomic<bool>& flag, milliseconds bound)
{
    const auto deadline = std::chrono::steady_clock::now() + bound;
    while (!flag.load())
    {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(milliseconds{1});
    }
    return true;
}

// A thread of its own that makes the lock calls the test hands it, one at a time, and says
// when each has begun and when it has returned, so that every wait of the test is bounded.
// When the test is done the thread leaves the lock as often as it entered it; a thread still
// stuck in a call then is left behind, and keeps the lock and its flags alive.
class LockThread
{
public:
    explicit LockThread(std::shared_ptr<PluginLock> lock) : shared(std::make_shared<Shared>())
    {
        shared->lock = std::move(lock);
        thread = std::thread(&LockThread::Serve, shared);
    }

    ~LockThread()
    {
        shared->stop = true;
        if (shared->idle.load())
            thread.join();
        else
            thread.detach();
    }

    LockThread(const LockThread&) = delete;
    LockThread& operator=(const LockThread&) = delete;

    // Each answers whether the call returned within `bound`.
    bool Enter(milliseconds bound) { return Begin(Call::kEnter) && Returned(bound); }
    bool Leave(milliseconds bound) { return Begin(Call::kLeave) && Returned(bound); }
    bool Run(std::function<void(PluginLock&)> work, milliseconds bound)
    {
        return Begin(Call::kWork, std::move(work)) && Returned(bound);
    }

    // Starts a call without waiting for it to return; false when the thread never began it.
    bool BeginEnter() { return Begin(Call::kEnter); }
    bool BeginRun(std::function<void(PluginLock&)> work) { return Begin(Call::kWork, std::move(work)); }
    // Whether the call begun last has returned, after waiting up to `bound` for it.
    bool Returned(milliseconds bound) { return SetWithin(shared->idle, bound); }

private:
    enum class Call
    {
        kEnter,
        kLeave,
        kWork,
    };

    struct Shared
    {
        std::shared_ptr<PluginLock> lock;
        // The call handed over and not yet taken; written by the test while `idle`, read by the
        // thread once `pending` is set.
        Call call = Call::kWork;
        std::function<void(PluginLock&)> work;
        std::atomic<bool> pending{false};
        std::atomic<bool> begun{false};
        // No call is running: set before a call is handed over and after it returned.
        std::atomic<bool> idle{true};
        std::atomic<bool> stop{false};
    };

    bool Begin(Call call, std::function<void(PluginLock&)> work = nullptr)
    {
        if (!SetWithin(shared->idle, kReturnsWithin)) return false;
        shared->call = call;
        shared->work = std::move(work);
        shared->begun = false;
        shared->idle = false;
        shared->pending = true;
        return SetWithin(shared->begun, kReturnsWithin);
    }

    static void Serve(std::shared_ptr<Shared> state)
    {
        int entered = 0;
        while (!state->stop.load())
        {
            if (!state->pending.load())
            {
                std::this_thread::sleep_for(milliseconds{1});
                continue;
            }
            state->pending = false;
            state->begun = true;
            switch (state->call)
            {
            case Call::kEnter:
                state->lock->Enter();
                ++entered;
                break;
            case Call::kLeave:
                state->lock->Leave();
                --entered;
                break;
            case Call::kWork: state->work(*state->lock); break;
            }
            state->idle = true;
        }
        for (; entered > 0; --entered) state->lock->Leave();
    }

    std::shared_ptr<Shared> shared;
    std::thread thread;
};

TEST(PluginLock, SameThreadReentersAndFreesItAfterTheMatchingLeaves)
{
    auto lock = std::make_shared<PluginLock>();
    LockThread owner(lock);
    ASSERT_TRUE(owner.Enter(kReturnsWithin));
    ASSERT_TRUE(owner.Enter(kReturnsWithin)) << "the owner could not enter its own lock again";
    ASSERT_TRUE(owner.Run([](PluginLock& held) { ILockGuard inner(&held); }, kReturnsWithin))
        << "a guard could not enter the lock that its thread holds";
    ASSERT_TRUE(owner.Leave(kReturnsWithin));
    ASSERT_TRUE(owner.Leave(kReturnsWithin));

    LockThread other(lock);
    EXPECT_TRUE(other.Enter(kReturnsWithin)) << "the lock stayed taken after every Enter had its Leave";
}

TEST(PluginLock, AnotherThreadWaitsUntilTheLastLeave)
{
    auto lock = std::make_shared<PluginLock>();
    LockThread owner(lock);
    ASSERT_TRUE(owner.Enter(kReturnsWithin));
    ASSERT_TRUE(owner.Enter(kReturnsWithin));

    LockThread other(lock);
    ASSERT_TRUE(other.BeginEnter());
    EXPECT_FALSE(other.Returned(kKeptOutFor)) << "entered while the lock was held twice";
    ASSERT_TRUE(owner.Leave(kReturnsWithin));
    EXPECT_FALSE(other.Returned(kKeptOutFor)) << "entered while the lock was still held once";
    ASSERT_TRUE(owner.Leave(kReturnsWithin));
    EXPECT_TRUE(other.Returned(kReturnsWithin)) << "kept out after the last Leave";
}

// Each thread let in must let the next one in when it leaves, also when several went to sleep
// while the lock was held.
TEST(PluginLock, ThreadsWaitingTogetherAreAllLetInOneAfterTheOther)
{
    auto lock = std::make_shared<PluginLock>();
    // Deliberately not atomic: the lock is what protects it. It lives as long as the threads.
    auto entries = std::make_shared<int>(0);
    LockThread owner(lock);
    ASSERT_TRUE(owner.Enter(kReturnsWithin));
    std::vector<std::unique_ptr<LockThread>> waiters;
    for (int i = 0; i < 3; ++i)
    {
        waiters.push_back(std::make_unique<LockThread>(lock));
        ASSERT_TRUE(waiters.back()->BeginRun(
            [entries](PluginLock& shared)
            {
                ILockGuard guard(&shared);
                ++*entries;
            }));
    }
    for (const auto& waiter : waiters) EXPECT_FALSE(waiter->Returned(kKeptOutFor)) << "entered while the lock was held";
    ASSERT_TRUE(owner.Leave(kReturnsWithin));
    for (const auto& waiter : waiters) EXPECT_TRUE(waiter->Returned(kReturnsWithin)) << "a waiter was never let in";
    EXPECT_EQ(*entries, 3);
}

TEST(PluginLock, GuardHoldsTheLockForItsScope)
{
    auto lock = std::make_shared<PluginLock>();
    LockThread other(lock);
    {
        ILockGuard guard(lock.get());
        ASSERT_TRUE(other.BeginEnter());
        EXPECT_FALSE(other.Returned(kKeptOutFor)) << "entered while the guard held the lock";
    }
    EXPECT_TRUE(other.Returned(kReturnsWithin)) << "the guard did not leave the lock";
}

TEST(PluginLock, GuardSerialisesUpdatesFromTwoThreads)
{
    auto lock = std::make_shared<PluginLock>();
    // Deliberately not atomic: the lock is what protects it. It lives as long as the threads.
    auto counter = std::make_shared<long long>(0);
    auto work = [counter](PluginLock& shared)
    {
        for (int i = 0; i < 20000; ++i)
        {
            ILockGuard guard(&shared);
            ILockGuard again(&shared);
            ++*counter;
        }
    };
    LockThread a(lock);
    LockThread b(lock);
    ASSERT_TRUE(a.BeginRun(work));
    ASSERT_TRUE(b.BeginRun(work));
    ASSERT_TRUE(a.Returned(kReturnsWithin));
    ASSERT_TRUE(b.Returned(kReturnsWithin));
    EXPECT_EQ(*counter, 40000);
}

}  // namespace
