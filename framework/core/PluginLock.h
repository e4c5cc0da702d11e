#pragma once

#if !defined(_WIN32)
#include "framework/core/platform/ReentrantMutex.h"
#endif

#include <cstddef>

// A re-entrant mutual-exclusion lock: a Win32 critical section in the Windows build, natively a
// ReentrantMutex (a lock word with its holder's identity and depth), whose calls are inline: the
// audio thread takes and frees the lock at every block. A thread that holds it may take it again;
// it is free once every Enter has been matched by a Leave. One serves each plug-in object
// (serialising the audio thread's `process` against the UI thread's state and editor calls); the
// same kind guards instance creation and the process-wide editor caches.
//
// Enter blocks while another thread holds the lock; neither call allocates.
class PluginLock
{
public:
#if defined(_WIN32)
    PluginLock();
    ~PluginLock();
    void Enter();
    void Leave();

    // Room for the critical section, constructed in place (no heap).
    static constexpr std::size_t kStorageBytes = 64;
#else
    PluginLock() = default;
    void Enter()
    {
        mutex.Lock();
    }
    void Leave()
    {
        mutex.Unlock();
    }
#endif

    PluginLock(const PluginLock&) = delete;
    PluginLock& operator=(const PluginLock&) = delete;

private:
#if defined(_WIN32)
    alignas(16) unsigned char storage[kStorageBytes];
#else
    ReentrantMutex mutex;
#endif
};

// Enters a lock when made (unless the pointer is null) and leaves it when it goes out of scope,
// also on an early return.
class ILockGuard
{
public:
    explicit ILockGuard(PluginLock* lock) : lock(lock)
    {
        if (lock != nullptr) lock->Enter();
    }
    ~ILockGuard()
    {
        if (lock != nullptr) lock->Leave();
    }

    ILockGuard(const ILockGuard&) = delete;
    ILockGuard& operator=(const ILockGuard&) = delete;

private:
    PluginLock* lock;
};
