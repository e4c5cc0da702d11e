// The stored state of the module's plug-in as the host keeps it: its bytes, and what a state
// brings into another instance.

#include "tests/module/ModuleFixture.h"

#include "tools/host/TruncatedStream.h"

#include "public.sdk/source/common/memorystream.h"

#include <cstring>
#include <string>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace module_test
{
namespace
{

using ModuleState = PluginTest;
using Bytes = std::vector<uint8>;

// The plug-in's own parameters have the ids 0 to 14, and an id is also the position of its value
// in the state. The helpers and loops below rely on both.
constexpr int kParamCount = 15;
// Fifteen doubles of 8 bytes and a 4-byte bypass word: 124 bytes.
constexpr size_t kStateSize = 8 * kParamCount + 4;
constexpr double kMinusSixDbGain = 0.5011872336;

// The bytes are copied out because the stream's memory goes away with the stream at the end of the
// function.
Bytes StateOf(IEditController* controller)
{
    MemoryStream stream;
    EXPECT_EQ(controller->getState(&stream), kResultOk);
    const auto* data = reinterpret_cast<const uint8*>(stream.getData());
    return Bytes(data, data + stream.getSize());
}

// The bytes are taken by value: the stream works directly on the memory it is given and wants it
// writable, so the caller's saved state stays untouched.
tresult Restore(IEditController* controller, Bytes bytes)
{
    MemoryStream stream(bytes.data(), static_cast<TSize>(bytes.size()));
    return controller->setState(&stream);
}

// The little-endian double at a byte position.
double DoubleAt(const Bytes& bytes, size_t at)
{
    // Built up byte by byte, so the result does not depend on the byte order of the machine
    // running the test. A position beyond the end makes at() throw.
    uint64 bits = 0;
    for (size_t i = 0; i < 8; ++i) bits |= static_cast<uint64>(bytes.at(at + i)) << (8 * i);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int32 BypassWord(const Bytes& bytes)
{
    // The word follows the last double, at bytes 120 to 123, lowest byte first.
    uint32 word = 0;
    for (size_t i = 0; i < 4; ++i) word |= static_cast<uint32>(bytes.at(8 * kParamCount + i)) << (8 * i);
    return static_cast<int32>(word);
}

// A state unlike the defaults, made through the host's road (a block's parameter changes).
void ChangeAwayFromTheDefaults(PluginSession& session)
{
    session.Change(kBypassId, 1.0);
    session.Change(kAttackTime, 0.5);
    session.ChangePlain(kBottomLevel, -6.0);
    session.Change(kVelocity, 1.0);
    session.Change(kAttackShape, 1.0);
    session.Change(kReleaseTimeX10, 1.0);
    EXPECT_EQ(session.Process(), kResultOk);
}

// Every plug-in parameter and bypass read the same through the two controllers.
void ExpectSameValues(IEditController* actual, IEditController* expected)
{
    // Bypass lies outside the run of ids 0 to 14 and is therefore compared separately.
    for (ParamID id = 0; id < static_cast<ParamID>(kParamCount); ++id)
        EXPECT_DOUBLE_EQ(actual->getParamNormalized(id), expected->getParamNormalized(id)) << "parameter " << id;
    EXPECT_EQ(actual->getParamNormalized(kBypassId), expected->getParamNormalized(kBypassId));
}

TEST_F(ModuleState, DefaultStateIsTheDefaultValuesAndBypassOff)
{
    const Bytes state = StateOf(session.Controller());
    ASSERT_EQ(state.size(), kStateSize);
    // Raw bytes are compared here so that the stored byte order is fixed without the help of
    // DoubleAt. The second range, from byte 56, is the value with id 7.
    EXPECT_EQ(Bytes(state.begin(), state.begin() + 8), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x34, 0x40}));
    EXPECT_EQ(Bytes(state.begin() + 56, state.begin() + 64), (Bytes{0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x4E, 0xC0}));
    // The state holds plain values, not normalised ones: the sustain level is 90, where its
    // normalised default is 0.9.
    const double defaults[kParamCount] = {20, 100, 90, 180, 0, 1, 0, -60, 0, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < kParamCount; ++i) EXPECT_EQ(DoubleAt(state, 8 * i), defaults[i]) << "parameter " << i;
    EXPECT_EQ(BypassWord(state), 0);
}

TEST_F(ModuleState, ChangedStateCarriesIntoAFreshInstance)
{
    ChangeAwayFromTheDefaults(session);
    const Bytes state = StateOf(session.Controller());
    ASSERT_EQ(state.size(), kStateSize);
    // Plain values as they stand, not rounded.
    EXPECT_NEAR(DoubleAt(state, 8 * kAttackTime), 176.7766953, 1e-6);
    EXPECT_NEAR(DoubleAt(state, 8 * kBottomLevel), -6.0, 1e-9);
    EXPECT_EQ(DoubleAt(state, 8 * kVelocity), 1.0);
    // The top of a three-way choice is stored as its index: normalised 1.0 becomes 2.
    EXPECT_EQ(DoubleAt(state, 8 * kAttackShape), 2.0);
    EXPECT_EQ(DoubleAt(state, 8 * kReleaseTimeX10), 1.0);
    EXPECT_EQ(BypassWord(state), 1);

    PluginSession fresh;
    ASSERT_TRUE(fresh.Start(factory, kLayouts[0])) << fresh.Error();
    ASSERT_EQ(Restore(fresh.Controller(), state), kResultOk);
    // Saving again must give the same bytes, so a round trip neither loses nor rounds anything.
    EXPECT_EQ(StateOf(fresh.Controller()), state);
    ExpectSameValues(fresh.Controller(), session.Controller());

    // The restored values reach the audio: bypassed, then the closed gain of -6 dB.
    ASSERT_EQ(fresh.Process(), kResultOk);
    // Every 97th frame is enough for a constant signal: 0, 97 and so on up to 485.
    for (int32 i = 0; i < PluginSession::kBlockFrames; i += 97) EXPECT_EQ(fresh.Output(0, i), kLeftInput);
    fresh.Change(kBypassId, 0.0);
    ASSERT_EQ(fresh.Process(), kResultOk);
    for (int32 i = 0; i < PluginSession::kBlockFrames; i += 97)
        EXPECT_NEAR(fresh.Output(0, i) / kLeftInput, kMinusSixDbGain, kGainTolerance) << "frame " << i;
}

// The stream ends after the fifteen doubles. They must arrive in both cases, even when setState
// answers kResultFalse. Only bypass differs: a failing read keeps the old value, a read that
// succeeds with no bytes switches it off.
TEST_F(ModuleState, StateCutShortBeforeTheBypassWordKeepsTheValues)
{
    ChangeAwayFromTheDefaults(session);
    const Bytes state = StateOf(session.Controller());
    const struct
    {
        const char* name;
        host::TruncatedStream::PastEnd pastEnd;
        tresult result;
        double bypass;
    } cases[] = {
        {"a stream that fails past its end", host::TruncatedStream::PastEnd::kFails, kResultFalse, 1.0},
        {"a stream that delivers nothing past its end", host::TruncatedStream::PastEnd::kDeliversNothing, kResultOk,
         0.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        PluginSession fresh;
        ASSERT_TRUE(fresh.Start(factory, kLayouts[0])) << fresh.Error();
        // Bypass is on beforehand, as otherwise a kept value and one switched off would both read
        // 0.
        fresh.Change(kBypassId, 1.0);
        ASSERT_EQ(fresh.Process(), kResultOk);

        host::TruncatedStream stream(state, static_cast<int32>(8 * kParamCount), c.pastEnd);
        EXPECT_EQ(fresh.Controller()->setState(&stream), c.result);
        for (ParamID id = 0; id < static_cast<ParamID>(kParamCount); ++id)
            EXPECT_DOUBLE_EQ(fresh.Controller()->getParamNormalized(id), session.Controller()->getParamNormalized(id))
                << "parameter " << id;
        EXPECT_EQ(fresh.Controller()->getParamNormalized(kBypassId), c.bypass);

        // Bypass may still be on from the first case and would hide the restored bottom level in
        // the output.
        fresh.Change(kBypassId, 0.0);
        ASSERT_EQ(fresh.Process(), kResultOk);
        EXPECT_NEAR(fresh.Output(0, 0) / kLeftInput, kMinusSixDbGain, kGainTolerance);
    }
}

// Hosts restore a saved state before they set processing up, and set it up again at every engine
// restart: a saved bypass must survive both, in the audio and in the next save.
TEST_F(ModuleState, BypassRestoredBeforeTheSetUpSurvivesItAndEveryRestart)
{
    session.Change(kBypassId, 1.0);
    ASSERT_EQ(session.Process(), kResultOk);
    const Bytes saved = StateOf(session.Controller());
    ASSERT_EQ(BypassWord(saved), 1);

    for (const BufferLayout& layout : kLayouts)
    {
        SCOPED_TRACE(layout.name);
        PluginSession restored;
        // The saved state goes in as part of the start, so it is already there when processing is
        // set up.
        ASSERT_TRUE(restored.Start(factory, layout, &saved)) << restored.Error();
        // The first pass checks the instance as started, the second after one restart, with the
        // same expectations.
        for (int restart = 0; restart < 2; ++restart)
        {
            SCOPED_TRACE(restart == 0 ? "after the first set-up" : "after a restart");
            if (restart > 0)
            {
                ASSERT_TRUE(restored.Restart()) << restored.Error();
            }
            EXPECT_EQ(restored.Controller()->getParamNormalized(kBypassId), 1.0);
            ASSERT_EQ(restored.Process(), kResultOk);
            // Bypassed, the input passes; rendered, the closed envelope would silence it.
            for (int32 i = 0; i < PluginSession::kBlockFrames; i += 97)
            {
                EXPECT_EQ(restored.Output(0, i), kLeftInput) << "frame " << i;
                EXPECT_EQ(restored.Output(1, i), kRightInput) << "frame " << i;
            }
            EXPECT_EQ(BypassWord(StateOf(restored.Controller())), 1);
        }

        // The restarted instance still renders once bypass goes off.
        restored.Change(kBypassId, 0.0);
        ASSERT_EQ(restored.Process(), kResultOk);
        // The last frame of the block, with no note played and the default bottom level of -60 dB,
        // must be exactly silent. Any input still passing through would show here.
        EXPECT_EQ(restored.Output(0, PluginSession::kBlockFrames - 1), 0.0);
        EXPECT_EQ(BypassWord(StateOf(restored.Controller())), 0);
    }
}

}  // namespace
}  // namespace module_test
