// Loading and unloading the Windows module again and again, as plug-in scanners and hosts that
// reload modules do, leaves no handle and no memory behind in the host's process. Two control
// DLLs with none of our code go through the same cycles: the plain one measures what Wine's loader
// and the C runtime leave per load, which is all the module may leave; the one that uses the C++
// runtime naively shows what that runtime keeps unless the module gives it back.

#include "tests/module/PluginSession.h"
#include "tools/host/ModuleLoader.h"

#include "pluginterfaces/gui/iplugview.h"
#include "public.sdk/source/common/memorystream.h"

#include <gtest/gtest.h>

#include <windows.h>
// After windows.h, whose types it uses.
#include <psapi.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

// The process's handles and committed private memory.
struct Footprint
{
    int64_t handles;
    int64_t privateBytes;
};

// One entry of the system's extended handle table (information class 64), which the system
// headers do not declare.
struct HandleTableEntry
{
    void* object;
    ULONG_PTR processId;
    ULONG_PTR handle;
    ULONG access;
    USHORT creatorBackTraceIndex;
    USHORT objectTypeIndex;
    ULONG attributes;
    ULONG reserved;
};
struct HandleTable
{
    ULONG_PTR count;
    ULONG_PTR reserved;
    HandleTableEntry entries[1];
};
constexpr ULONG kExtendedHandleInformation = 64;
constexpr LONG kInfoLengthMismatch = static_cast<LONG>(0xC0000004L);

// GetProcessHandleCount where the system implements it; Wine's answers 0 for every process, which
// always holds some handles, and then this counts the process's entries in the handle table.
int64_t HandleCount()
{
    DWORD count = 0;
    if (GetProcessHandleCount(GetCurrentProcess(), &count) && count > 0) return count;

    using QueryFunction = LONG(WINAPI*)(ULONG, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
    if (query == nullptr) return -1;
    // Kept from call to call and large from the start: the table holds every process's handles,
    // and a buffer made anew for each count would move the heap that the test measures.
    static std::vector<unsigned char> table(1024 * 1024);
    LONG status;
    ULONG needed = 0;
    while ((status = query(kExtendedHandleInformation, table.data(), static_cast<ULONG>(table.size()), &needed)) ==
           kInfoLengthMismatch)
        table.resize(table.size() * 2);
    if (status != 0) return -1;
    const auto* handles = reinterpret_cast<const HandleTable*>(table.data());
    int64_t own = 0;
    for (ULONG_PTR i = 0; i < handles->count; ++i)
        if (handles->entries[i].processId == GetCurrentProcessId()) ++own;
    return own;
}

// PROCESS_MEMORY_COUNTERS_EX::PrivateUsage where the system fills it in; Wine leaves it 0, and
// then this adds up the process's committed private regions, which is what it counts.
int64_t PrivateBytes()
{
    PROCESS_MEMORY_COUNTERS_EX counters{};
    counters.cb = sizeof counters;
    if (K32GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                                sizeof counters) &&
        counters.PrivateUsage > 0)
        return static_cast<int64_t>(counters.PrivateUsage);

    int64_t total = 0;
    MEMORY_BASIC_INFORMATION region;
    const unsigned char* address = nullptr;
    while (VirtualQuery(address, &region, sizeof region) == sizeof region)
    {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += static_cast<int64_t>(region.RegionSize);
        address = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
    }
    return total;
}

// Memory first: the first count of handles allocates its table.
Footprint Measure()
{
    const int64_t privateBytes = PrivateBytes();
    return {HandleCount(), privateBytes};
}

// A load of a module, what a host does with it, and its unload.
using Cycle = std::function<::testing::AssertionResult()>;

constexpr int kWarmUpCycles = 5;
constexpr int kCycles = 100;

// Runs the cycle kWarmUpCycles times (caches that fill once per process, such as the heap's first
// growth, are not leaks), then kCycles times between two measurements, and prints both.
::testing::AssertionResult GrowthOver(const char* name, const Cycle& cycle, Footprint& growth)
{
    Measure();  // allocates the handle table before anything is compared
    for (int i = 0; i < kWarmUpCycles; ++i)
        if (::testing::AssertionResult done = cycle(); !done) return done;
    const Footprint before = Measure();
    for (int i = 0; i < kCycles; ++i)
        if (::testing::AssertionResult done = cycle(); !done) return done;
    const Footprint after = Measure();
    growth = {after.handles - before.handles, after.privateBytes - before.privateBytes};
    std::printf("%-36s %d cycles: handles %lld -> %lld, private memory %lld -> %lld bytes\n", name, kCycles,
                static_cast<long long>(before.handles), static_cast<long long>(after.handles),
                static_cast<long long>(before.privateBytes), static_cast<long long>(after.privateBytes));
    std::fflush(stdout);
    return ::testing::AssertionSuccess();
}

// A control DLL: loaded by the test host, its GetPluginFactory called (it answers no factory),
// unloaded.
Cycle ControlCycle(const std::string& path)
{
    return [path]
    {
        host::ModuleLoader loader;
        if (!loader.Load(path)) return ::testing::AssertionFailure() << loader.Error();
        if (loader.Factory()) return ::testing::AssertionFailure() << "a control DLL answered a factory";
        loader.Unload();
        return ::testing::AssertionSuccess();
    };
}

// The module: loaded from its bundle, one instance made by its factory, set up, active and
// processing a note through a few blocks, its state saved and restored and its editor view made
// and released, then terminated and released with the factory, and the module unloaded.
::testing::AssertionResult ModuleCycle()
{
    host::ModuleLoader loader;
    if (!loader.LoadBundle(QUORVITAN_BUNDLE_DIR)) return ::testing::AssertionFailure() << loader.Error();
    {
        IPtr<IPluginFactory> factory = loader.Factory();
        if (!factory) return ::testing::AssertionFailure() << loader.Error();
        PluginSession session;
        if (!session.Start(factory, {kSample32, false, "Float32"}))
            return ::testing::AssertionFailure() << session.Error();
        session.NoteOn(0);
        for (int block = 0; block < 4; ++block)
        {
            if (block == 2) session.NoteOff(PluginSession::kBlockFrames / 2);
            if (const tresult r = session.Process(); r != kResultOk)
                return ::testing::AssertionFailure() << "process answered " << r;
        }
        MemoryStream state;
        if (const tresult r = session.Component()->getState(&state); r != kResultOk)
            return ::testing::AssertionFailure() << "getState answered " << r;
        state.seek(0, IBStream::kIBSeekSet, nullptr);
        if (const tresult r = session.Component()->setState(&state); r != kResultOk)
            return ::testing::AssertionFailure() << "setState answered " << r;
        IPtr<IPlugView> view = owned(session.Controller()->createView(ViewType::kEditor));
        if (!view) return ::testing::AssertionFailure() << "createView answered no view";
        view = nullptr;
        session.Stop();
    }
    loader.Unload();
    return ::testing::AssertionSuccess();
}

std::string ControlPath(const char* name)
{
    return std::string(QUORVITAN_UNLOAD_CONTROLS) + "/" + name + ".dll";
}

TEST(ProcessFootprint, SeesHandlesAndCommittedMemoryComeAndGo)
{
    constexpr int kEvents = 3;
    constexpr SIZE_T kCommit = 1024 * 1024;
    Measure();
    const Footprint before = Measure();
    ASSERT_GT(before.handles, 0);
    ASSERT_GT(before.privateBytes, 0);

    HANDLE events[kEvents];
    for (HANDLE& event : events) event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    void* block = VirtualAlloc(nullptr, kCommit, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    ASSERT_NE(block, nullptr);
    const Footprint held = Measure();
    for (HANDLE event : events) CloseHandle(event);
    VirtualFree(block, 0, MEM_RELEASE);
    const Footprint after = Measure();

    EXPECT_EQ(held.handles - before.handles, kEvents);
    EXPECT_GE(held.privateBytes - before.privateBytes, static_cast<int64_t>(kCommit));
    EXPECT_EQ(after.handles, before.handles);
    EXPECT_EQ(after.privateBytes, before.privateBytes);
}

TEST(ModuleUnload, RepeatedCyclesLeaveNoMoreThanWineAndTheCRuntime)
{
    Footprint allowance{};
    ASSERT_TRUE(GrowthOver("control, C runtime only", ControlCycle(ControlPath("UnloadControl")), allowance));
    // Shown, not judged: what the statically linked C++ runtime keeps from each load on its own.
    Footprint runtime{};
    ASSERT_TRUE(
        GrowthOver("control, C++ runtime used naively", ControlCycle(ControlPath("UnloadControlCxx")), runtime));
    Footprint module{};
    ASSERT_TRUE(GrowthOver("module, one instance per load", ModuleCycle, module));

    EXPECT_LE(module.handles, allowance.handles);
    EXPECT_LE(module.privateBytes, allowance.privateBytes);
}

}  // namespace
}  // namespace module_test
