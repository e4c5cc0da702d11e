// The test host's module loader, against the stand-in modules of fixtures/FakeModule.cpp, which
// the build puts as bundles into the folder QUORVITAN_HOST_TEST_MODULES.
#include "tools/host/ModuleLoader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace
{
using host::ModuleLoader;
using Steinberg::IPluginFactory;
using Steinberg::IPtr;
using Steinberg::PFactoryInfo;

#ifdef _WIN32
// The whole log is compared with this text, so a missing entry call, a repeated one or another
// platform's entry name fails the test.
constexpr const char* kEntryLog = "InitDll;";
#else
constexpr const char* kEntryLog = "ModuleEntry;";
#endif

// Only builds the path and does not look for the bundle, which lets tests name modules that do not
// exist.
std::string TestModule(const std::string& name)
{
    return std::string(QUORVITAN_HOST_TEST_MODULES) + "/" + name + ".vst3";
}

// A bundle whose binary is a text file.
std::string GarbageModule()
{
    const std::string bundle = TestModule("Garbage");
    // The loader itself is asked for the binary's path, so the text file lies exactly where
    // loading the bundle will look for it on this platform.
    const std::string binary = ModuleLoader::BundleBinary(bundle);
    // The folders must exist first, because opening an output file does not create them.
    std::filesystem::create_directories(std::filesystem::path(binary).parent_path());
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the path is handed out.
    std::ofstream(binary) << "not a module\n";
    return bundle;
}

// The caller names the function type, and nothing checks it against the export. The result is null
// when no module is loaded, so it may be called only while the loader holds one.
template <typename Function>
Function ExportOf(const ModuleLoader& loader, const char* name)
{
    return reinterpret_cast<Function>(loader.Symbol(name));
}

TEST(ModuleLoaderBundle, NamesTheBinaryOfEachPlatform)
{
    struct Case
    {
        const char* bundle;
        ModuleLoader::Platform platform;
        const char* binary;
    };
    // The platform is passed in, so the rules of both are tested wherever the test runs. A
    // trailing slash or backslash is dropped, other separators are kept as given, and the binary
    // takes the folder's name with the platform's own suffix.
    const Case cases[] = {
        {"Quorvitan.vst3", ModuleLoader::Platform::kWindows, "Quorvitan.vst3/Contents/x86_64-win/Quorvitan.vst3"},
        {"Quorvitan.vst3", ModuleLoader::Platform::kLinux, "Quorvitan.vst3/Contents/x86_64-linux/Quorvitan.so"},
        {"/opt/plug-ins/My Effect.vst3/", ModuleLoader::Platform::kLinux,
         "/opt/plug-ins/My Effect.vst3/Contents/x86_64-linux/My Effect.so"},
        {"C:\\VST3\\Q.vst3\\", ModuleLoader::Platform::kWindows, "C:\\VST3\\Q.vst3/Contents/x86_64-win/Q.vst3"},
        // Not bundles: no ".vst3" folder name, or nothing before the suffix.
        {"Quorvitan", ModuleLoader::Platform::kLinux, ""},
        {"/opt/Quorvitan.vst3/Contents", ModuleLoader::Platform::kLinux, ""},
        {"/opt/.vst3", ModuleLoader::Platform::kWindows, ""},
        {"", ModuleLoader::Platform::kWindows, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bundle);
        EXPECT_EQ(ModuleLoader::BundleBinary(c.bundle, c.platform), c.binary);
    }
}

TEST(ModuleLoaderLoad, RefusesEveryBrokenModuleWithAMessageAndLoadsNothing)
{
    struct Case
    {
        std::string bundle;
        std::string expected;  // a part of the message
    };
    // The modules fail at different stages: no binary, a file that is no binary, a missing factory
    // export, an entry function that answers false, and a path without the bundle suffix.
    const Case cases[] = {
        {TestModule("Missing"), "cannot load module"},
        {GarbageModule(), "cannot load module"},
        {TestModule("FakeModuleWithoutFactory"), "exports no GetPluginFactory"},
        {TestModule("FakeModuleRefusingEntry"), "answered false"},
        {std::string(QUORVITAN_HOST_TEST_MODULES) + "/FakeModule", "is not a VST 3 bundle"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.bundle);
        ModuleLoader loader;
        EXPECT_FALSE(loader.LoadBundle(c.bundle));
        EXPECT_FALSE(loader.IsLoaded());
        EXPECT_EQ(loader.Path(), "");
        EXPECT_NE(loader.Error().find(c.expected), std::string::npos) << loader.Error();
        EXPECT_NE(loader.Error().find(c.bundle), std::string::npos) << loader.Error();
        // Asking for the factory replaces the load error with its own, so the load message has to
        // be checked before this call.
        EXPECT_EQ(loader.Factory(), nullptr);
        EXPECT_EQ(loader.Error(), "no module is loaded");
    }
}

// Each test starts with its own loader holding the fake module. The helpers call functions the
// module exports and therefore work only until it is unloaded.
class FakeModuleTest : public testing::Test
{
protected:
    // A fatal failure here keeps the test body from running, so the bodies can call exports
    // without checking for null.
    void SetUp() override { ASSERT_TRUE(loader.LoadBundle(TestModule("FakeModule"))) << loader.Error(); }

    std::string Log() const { return ExportOf<const char* (*)()>(loader, "FakeModuleLog")(); }
    int FactoryReferences() const { return ExportOf<int (*)()>(loader, "FakeModuleFactoryReferences")(); }
    // The count is kept in the test's own variable because the module's log can no longer be
    // reached once it has been unloaded.
    void ReportExitsTo(int* counter) { ExportOf<void (*)(int*)>(loader, "FakeModuleReportExitsTo")(counter); }

    ModuleLoader loader;
};

TEST_F(FakeModuleTest, CallsThisPlatformsEntryOnLoadAndItsExitOnUnload)
{
    EXPECT_EQ(Log(), kEntryLog);
    EXPECT_EQ(loader.Path(), ModuleLoader::BundleBinary(TestModule("FakeModule")));
    EXPECT_EQ(loader.Error(), "");

    int exits = 0;
    ReportExitsTo(&exits);
    loader.Unload();
    EXPECT_EQ(exits, 1);
    EXPECT_FALSE(loader.IsLoaded());
    EXPECT_EQ(loader.Symbol("FakeModuleLog"), nullptr);
    // Unloading twice is allowed, and the exit function must not run a second time.
    loader.Unload();
    EXPECT_EQ(exits, 1);
}

TEST_F(FakeModuleTest, LoadingAgainExitsTheFirstModuleAndEntersAfresh)
{
    int exits = 0;
    ReportExitsTo(&exits);
    // Loading over a loaded module unloads it first, which the exit count shows. The log must
    // again hold a single entry call, not two.
    ASSERT_TRUE(loader.LoadBundle(TestModule("FakeModule"))) << loader.Error();
    EXPECT_EQ(exits, 1);
    EXPECT_EQ(Log(), kEntryLog);
}

TEST_F(FakeModuleTest, HandsOutTheFactoryWithTheExportsOneReference)
{
    // The exported function hands over a reference that the smart pointer must adopt without
    // adding another. A count of 2 would mean a reference that is never released.
    IPtr<IPluginFactory> factory = loader.Factory();
    ASSERT_NE(factory, nullptr) << loader.Error();
    EXPECT_EQ(FactoryReferences(), 1);

    PFactoryInfo info{};
    ASSERT_EQ(factory->getFactoryInfo(&info), Steinberg::kResultOk);
    EXPECT_STREQ(info.vendor, "Fake Module Maker");

    // Released while the module is still loaded, because both the release and the count that
    // follows run code inside it.
    factory = nullptr;
    EXPECT_EQ(FactoryReferences(), 0);
}

TEST_F(FakeModuleTest, ReportsAFactoryExportThatAnswersNull)
{
    ExportOf<void (*)(bool)>(loader, "FakeModuleSetFactoryAvailable")(false);
    EXPECT_EQ(loader.Factory(), nullptr);
    EXPECT_NE(loader.Error().find("answered no factory"), std::string::npos) << loader.Error();
    // A factory that cannot be had is an error of that call alone and does not unload the module.
    EXPECT_TRUE(loader.IsLoaded());
}

TEST(ModuleLoaderExit, ComesFromTheDestructorToo)
{
    // Declared outside the inner block so that it is still alive when the loader's destructor
    // makes the module write to it.
    int exits = 0;
    {
        ModuleLoader loader;
        ASSERT_TRUE(loader.LoadBundle(TestModule("FakeModule"))) << loader.Error();
        ExportOf<void (*)(int*)>(loader, "FakeModuleReportExitsTo")(&exits);
    }
    EXPECT_EQ(exits, 1);
}

}  // namespace
