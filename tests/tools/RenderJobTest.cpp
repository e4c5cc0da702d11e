// The command-line host's render job and its plug-in instance, against the fake effect of
// fixtures/FakeEffect.cpp, which records the calls a host makes: the order in which the host
// drives a plug-in, and what a user meets with files, times and settings.
#include "tools/host/RenderJob.h"
#include "tools/host/Files.h"
#include "tools/host/HostContext.h"
#include "tools/host/ModuleClasses.h"
#include "tools/host/ModuleLoader.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using namespace Steinberg;
using namespace Steinberg::Vst;
using host::ModuleLoader;
using host::RenderSettings;
using host::WavFile;
using Calls = std::vector<std::string>;

std::string TestModule(const std::string& name)
{
    return std::string(QUORVITAN_HOST_TEST_MODULES) + "/" + name + ".vst3";
}

std::string FileText(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

void WriteText(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

// A folder of its own for each test, and the fake effect's module kept loaded, so that its record
// of calls outlives the render job's own load and unload of the module.
class FakeEffectTest : public testing::Test
{
protected:
    void SetUp() override
    {
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        folder = testing::TempDir() + "quorvitan-host-" + test->test_suite_name() + "-" + test->name();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(resident.LoadBundle(TestModule("FakeEffect"))) << resident.Error();
        ClearRecord();
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::string Path(const std::string& name) const { return folder + "/" + name; }

    void ClearRecord() { reinterpret_cast<void (*)()>(resident.Symbol("FakeModuleClearCalls"))(); }
    // The calls the fake effect recorded, in order.
    Calls Recorded() const
    {
        Calls calls;
        std::istringstream record(reinterpret_cast<const char* (*)()>(resident.Symbol("FakeModuleCalls"))());
        for (std::string call; std::getline(record, call, ';');) calls.push_back(call);
        return calls;
    }

    // A WAV file of constant samples, 0.5 on every channel.
    std::string WriteInput(const std::string& name, size_t channels, size_t frames)
    {
        WavFile wav;
        wav.sampleRate = 44100;
        wav.channels.assign(channels, std::vector<double>(frames, 0.5));
        std::vector<uint8_t> bytes;
        std::string error;
        EXPECT_TRUE(wav.Encode(bytes, error)) << error;
        WriteText(Path(name), std::string(bytes.begin(), bytes.end()));
        return Path(name);
    }

    // A render of a stereo input of 1000 frames through the fake effect into out.wav.
    RenderSettings Settings()
    {
        RenderSettings settings;
        settings.module = TestModule("FakeEffect");
        settings.input = WriteInput("in.wav", 2, 1000);
        settings.output = Path("out.wav");
        return settings;
    }

    // Runs the render job; its report goes to report, its error to Error().
    bool Render(const RenderSettings& settings)
    {
        report.str("");
        return job.Render(settings, report);
    }
    const std::string& Error() const { return job.Error(); }

    std::string folder;
    ModuleLoader resident;
    host::RenderJob job;
    std::ostringstream report;
};

using RenderJobOrder = FakeEffectTest;

// The host's order, whatever it sets up: the handler first, the saved state before the buses and
// the set-up, the buses negotiated for the input's channels even when they already fit, and every
// block in the set-up's process mode and sample size.
TEST_F(RenderJobOrder, DrivesThePlugInInTheHostsOrder)
{
    struct Case
    {
        const char* name;
        size_t channels;
        size_t frames;
        int32 blockSize;
        bool doublePrecision;
        bool withState;
        Calls expected;
    };
    const Case cases[] = {
        {"stereo, a saved state restored and saved",
         2,
         1000,
         512,
         false,
         true,
         {"initialize", "setComponentHandler", "setState(saved)", "setComponentState(saved)", "setState(saved)",
          "setBusArrangements(2,2)", "activateBus(audio,in,0,1)", "activateBus(audio,out,0,1)",
          "activateBus(event,in,0,1)", "setupProcessing(offline,32,512,44100)", "setActive(1)", "setProcessing(1)",
          "process(offline,32,512)", "process(offline,32,488)", "setProcessing(0)", "setActive(0)", "getState",
          "terminate"}},
        {"mono in 64-bit samples, no state",
         1,
         300,
         256,
         true,
         false,
         {"initialize", "setComponentHandler", "setBusArrangements(1,1)", "activateBus(audio,in,0,1)",
          "activateBus(audio,out,0,1)", "activateBus(event,in,0,1)", "setupProcessing(offline,64,256,44100)",
          "setActive(1)", "setProcessing(1)", "process(offline,64,256)", "process(offline,64,44)", "setProcessing(0)",
          "setActive(0)", "terminate"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearRecord();
        RenderSettings settings = Settings();
        settings.input = WriteInput("in.wav", c.channels, c.frames);
        settings.blockSize = c.blockSize;
        settings.doublePrecision = c.doublePrecision;
        if (c.withState)
        {
            WriteText(Path("saved.state"), "saved");
            settings.stateIn = Path("saved.state");
            settings.stateOut = Path("after.state");
        }
        ASSERT_TRUE(Render(settings)) << Error();
        EXPECT_EQ(Recorded(), c.expected);
        if (c.withState)
        {
            EXPECT_EQ(FileText(settings.stateOut), "saved");
        }
    }
}

TEST_F(RenderJobOrder, StopsBeforeSetUpWhenTheStateOrTheBusesAreRefused)
{
    struct Case
    {
        const char* name;
        size_t channels;
        const char* state;  // "" for none
        const char* message;
    };
    const Case cases[] = {
        {"a refused state", 2, "refuse", "answered kResultFalse"},
        {"three channels", 3, "", "setBusArrangements for 3 channels answered kResultFalse"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ClearRecord();
        RenderSettings settings = Settings();
        settings.input = WriteInput("in.wav", c.channels, 100);
        if (*c.state != '\0')
        {
            WriteText(Path("saved.state"), c.state);
            settings.stateIn = Path("saved.state");
        }
        EXPECT_FALSE(Render(settings));
        EXPECT_NE(Error().find(c.message), std::string::npos) << Error();
        const Calls calls = Recorded();
        for (const std::string& call : calls) EXPECT_EQ(call.find("setupProcessing"), std::string::npos) << call;
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.back(), "terminate");
        EXPECT_FALSE(std::filesystem::exists(settings.output));
    }
}

using RenderJobFiles = FakeEffectTest;

// Each input is read whole, so each is refused above 1 GiB, before the module is loaded.
TEST_F(RenderJobFiles, RefusesEveryInputAboveOneGibibyte)
{
    const struct
    {
        const char* option;
        std::string RenderSettings::*path;
    } cases[] = {
        {"--in", &RenderSettings::input}, {"--midi", &RenderSettings::midi}, {"--state-in", &RenderSettings::stateIn}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.option);
        RenderSettings settings = Settings();
        const std::string huge = Path("huge");
        WriteText(huge, "");
        std::filesystem::resize_file(huge, host::kLargestInputFile + 1);
        settings.*c.path = huge;
        EXPECT_FALSE(Render(settings));
        EXPECT_EQ(Error(), huge + " is larger than 1 GiB, the most the host reads");
        EXPECT_TRUE(Recorded().empty());
        EXPECT_FALSE(std::filesystem::exists(settings.output));
    }
}

// A change of "Gain" to 0: refused at a time outside the 1000 frames of the input, else it
// silences the output from the sample at its time (time × rate, rounded) on.
TEST_F(RenderJobFiles, TakesParameterChangesOnlyAtTimesWithinTheInput)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double infinity = std::numeric_limits<double>::infinity();
    const struct
    {
        double seconds;
        const char* error;  // "" when the change is taken
        size_t firstSilent;
    } cases[] = {
        {0.0, "", 0},
        {500.0 / 44100.0, "", 500},
        {999.4 / 44100.0, "", 999},
        {999.5 / 44100.0, "the change of parameter gain at 0.023 s lies after the end of the input (0.023 s)", 0},
        {1e30, "the change of parameter gain at 1e+30 s lies after the end of the input (0.023 s)", 0},
        {-1e-9, "the change of parameter gain is at -0.000 s, not a time in the input", 0},
        {-1e30, "the change of parameter gain is at -1e+30 s, not a time in the input", 0},
        {nan, "the change of parameter gain is at nan s, not a time in the input", 0},
        {infinity, "the change of parameter gain is at inf s, not a time in the input", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        RenderSettings settings = Settings();
        settings.changes.push_back({c.seconds, "gain", 0.0});
        const bool rendered = Render(settings);
        EXPECT_EQ(Error(), c.error);
        EXPECT_EQ(rendered, *c.error == '\0');
        if (!rendered)
        {
            EXPECT_FALSE(std::filesystem::exists(settings.output));
            continue;
        }
        const std::string bytes = FileText(settings.output);
        WavFile wav;
        std::string error;
        ASSERT_TRUE(wav.Decode(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), error)) << error;
        ASSERT_EQ(wav.Frames(), 1000u);
        if (c.firstSilent > 0)
        {
            EXPECT_EQ(wav.channels[0][c.firstSilent - 1], 0.5);
        }
        EXPECT_EQ(wav.channels[0][c.firstSilent], 0.0);
        EXPECT_EQ(wav.channels[1][999], 0.0);
        std::filesystem::remove(settings.output);
    }
}

TEST_F(RenderJobFiles, ShowsItsProgressWhereToldAsThePercentageGrows)
{
    RenderSettings settings = Settings();
    settings.blockSize = 300;
    std::ostringstream progress;
    settings.progress = &progress;
    ASSERT_TRUE(Render(settings)) << Error();
    EXPECT_EQ(progress.str(), "\rrendering 30%\rrendering 60%\rrendering 90%\rrendering 100%\n");
    EXPECT_EQ(report.str().find('%'), std::string::npos);
}

#ifndef _WIN32
// The render itself went well; the job fails on the state that could not be saved.
TEST_F(RenderJobFiles, ReportsAStateThatCannotBeSaved)
{
    RenderSettings settings = Settings();
    settings.stateOut = "/dev/full";
    EXPECT_FALSE(Render(settings));
    EXPECT_EQ(Error(), "cannot write /dev/full");
}
#endif

// The output and the saved state are written both or neither: an output that cannot be written
// leaves an old state file as it was, and a state that cannot be saved an old output.
TEST_F(RenderJobFiles, WritesTheOutputAndTheStateBothOrNeither)
{
    const struct
    {
        const char* what;
        std::string output;
        std::string stateOut;
    } cases[] = {
        {"an output in a missing folder", Path("missing/out.wav"), Path("out.state")},
        {"a state in a missing folder", Path("out.wav"), Path("missing/out.state")},
#ifndef _WIN32
        {"a state on a full device", Path("out.wav"), "/dev/full"},
#endif
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WriteText(Path("out.wav"), "the old render");
        WriteText(Path("out.state"), "the old state");
        RenderSettings settings = Settings();
        settings.output = c.output;
        settings.stateOut = c.stateOut;
        EXPECT_FALSE(Render(settings));
        EXPECT_NE(Error().find("cannot write "), std::string::npos) << Error();
        EXPECT_EQ(FileText(Path("out.wav")), "the old render");
        EXPECT_EQ(FileText(Path("out.state")), "the old state");
    }
}

TEST_F(RenderJobFiles, RefusesAnOutputAndAStateThatNameOneFile)
{
    for (const std::string& stateOut : {Path("out.wav"), Path("sub/../out.wav")})
    {
        SCOPED_TRACE(stateOut);
        WriteText(Path("out.wav"), "the old render");
        RenderSettings settings = Settings();
        settings.output = Path("out.wav");
        settings.stateOut = stateOut;
        EXPECT_FALSE(Render(settings));
        EXPECT_EQ(Error(), "the output and the saved state would both be written to " + Path("out.wav"));
        EXPECT_EQ(FileText(Path("out.wav")), "the old render");
    }
}

using PluginInstanceOrder = FakeEffectTest;

// An engine restart of an instance that has processed: the host stops it, sets it up anew and
// starts it again, and each block carries the set-up's process mode.
TEST_F(PluginInstanceOrder, SetsUpAgainOnlyAfterStoppingAnInstanceThatHasProcessed)
{
    IPtr<IPluginFactory> factory = resident.Factory();
    ASSERT_TRUE(factory);
    const std::vector<host::ClassEntry> classes = host::Classes(*factory);
    ASSERT_EQ(classes.size(), 1u);
    host::HostContext context;
    host::PluginInstance instance(context);
    std::string error;
    ASSERT_TRUE(instance.Open(*factory, classes[0].info, error)) << error;

    for (const ProcessSetup& setup :
         {ProcessSetup{kRealtime, kSample32, 64, 48000.0}, ProcessSetup{kPrefetch, kSample64, 128, 96000.0}})
    {
        host::PluginInstance::Preparation preparation;
        preparation.setup = setup;
        ASSERT_TRUE(instance.Prepare(preparation, error)) << error;
        ASSERT_TRUE(instance.Start(error)) << error;
        host::ProcessBlock block(instance.BlockLayout());
        ASSERT_EQ(instance.processor->process(block.Data()), kResultOk);
        instance.Stop();
    }
    instance.Close();

    const Calls expected = {
        "initialize",
        "setComponentHandler",
        "setBusArrangements(2,2)",
        "activateBus(audio,in,0,1)",
        "activateBus(audio,out,0,1)",
        "activateBus(event,in,0,1)",
        "setupProcessing(realtime,32,64,48000)",
        "setActive(1)",
        "setProcessing(1)",
        "process(realtime,32,64)",
        "setProcessing(0)",
        "setActive(0)",
        "setBusArrangements(2,2)",
        "activateBus(audio,in,0,1)",
        "activateBus(audio,out,0,1)",
        "activateBus(event,in,0,1)",
        "setupProcessing(prefetch,64,128,96000)",
        "setActive(1)",
        "setProcessing(1)",
        "process(prefetch,64,128)",
        "setProcessing(0)",
        "setActive(0)",
        "terminate",
    };
    EXPECT_EQ(Recorded(), expected);
}

}  // namespace
