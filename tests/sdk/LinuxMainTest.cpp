// The Linux module entries, alone: they count the host's calls in pairs.
#include <gtest/gtest.h>

extern void* moduleHandle;
extern "C" bool ModuleEntry(void* sharedLibraryHandle);
extern "C" bool ModuleExit(void);

namespace
{

TEST(LinuxModuleEntry, FirstEntryStoresTheHandleAndLastExitClearsIt)
{
    int first = 0;
    int second = 0;
    const struct
    {
        const char* call;
        void* handle;  // for ModuleEntry
        bool result;
        void* handleAfter;
    } steps[] = {
        {"exit without an entry", nullptr, false, nullptr},
        {"entry", &first, true, &first},
        {"second entry", &second, true, &first},
        {"exit", nullptr, true, &first},
        {"last exit", nullptr, true, nullptr},
        {"exit after the last", nullptr, false, nullptr},
        {"entry again", &second, true, &second},
        {"exit", nullptr, true, nullptr},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.call);
        const bool entry = step.handle != nullptr;
        EXPECT_EQ(entry ? ModuleEntry(step.handle) : ModuleExit(), step.result);
        EXPECT_EQ(moduleHandle, step.handleAfter);
    }
}

}  // namespace
