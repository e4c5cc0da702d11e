#include "framework/core/PluginLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(PluginLock, SameThreadReentersAndReleasesAfterMatchingLeaves)
{
    PluginLock lock;
    lock.Enter();
    lock.Enter();
    {
        ILockGuard inner(&lock);
    }
    lock.Leave();
    lock.Leave();

    // Free again: another thread can take it without waiting for us.
    std::atomic<bool> taken{false};
    std::thread other(
        [&]
        {
            ILockGuard guard(&lock);
            taken = true;
        });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(PluginLock, AnotherThreadWaitsUntilTheLastLeave)
{
    PluginLock lock;
    std::atomic<bool> entered{false};
    lock.Enter();
    lock.Enter();

    std::thread other(
        [&]
        {
            ILockGuard guard(&lock);
            entered = true;
        });

    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "entered while the lock was held";
    lock.Leave();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(entered) << "entered while the lock was still held once";
    lock.Leave();
    other.join();
    EXPECT_TRUE(entered);
}

TEST(PluginLock, GuardSerialisesUpdatesFromTwoThreads)
{
    PluginLock lock;
    long long counter = 0;  // deliberately not atomic: the lock is what protects it
    auto work = [&]
    {
        for (int i = 0; i < 20000; ++i)
        {
            ILockGuard guard(&lock);
            ILockGuard again(&lock);
            ++counter;
        }
    };
    std::thread a(work);
    std::thread b(work);
    a.join();
    b.join();
    EXPECT_EQ(counter, 40000);
}

TEST(PluginLock, GuardWithoutLockDoesNothing)
{
    ILockGuard guard(nullptr);
    SUCCEED();
}
