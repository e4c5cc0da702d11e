/*
 * Drives one plug-in instance through the steps of a host: create, initialise, choose stereo
 * buses, activate them, then set up and process, and at the end stop and terminate. The active
 * flag tells Stop whether processing runs, so SetUp and the destructor can both call it
 * unconditionally. CheckedState reads the state through State and holds each value against the
 * range the controller reports; a broken property ends the run through Fail.
 */
#include "tests/fuzz/FuzzSession.h"

#include "product/Quorvitan.h"
#include "tests/fuzz/Fail.h"
#include "tools/host/TruncatedStream.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace fuzz
{
namespace
{
// Room for any state the plug-in writes.
constexpr int32 kStateRoom = 1 << 20;
constexpr size_t kBypassWordSize = 4;
// Relative to the width of a range: one of 0 to 10 tolerates 1e-11 beyond either end.
constexpr double kRangeSlack = 1e-12;
}  // namespace

FuzzSession::FuzzSession()
{
    // Held by the smart pointer from here on; released by the last reference.
    auto* plugin = new Quorvitan;
    // owned takes over the reference that new created without adding another; the two queries
    // below hold references of their own.
    component = owned(static_cast<IComponent*>(plugin));
    processor = FUnknownPtr<IAudioProcessor>(component);
    controller = FUnknownPtr<IEditController>(component);
    if (!processor || !controller) Fail("the plug-in answers neither IAudioProcessor nor IEditController");
    if (component->initialize(&context) != kResultOk) Fail("initialize failed");

    SpeakerArrangement inputs[] = {SpeakerArr::kStereo};
    SpeakerArrangement outputs[] = {SpeakerArr::kStereo};
    if (processor->setBusArrangements(inputs, 1, outputs, 1) != kResultOk) Fail("stereo buses refused");
    component->activateBus(kAudio, kInput, 0, true);
    component->activateBus(kAudio, kOutput, 0, true);
    component->activateBus(kEvent, kInput, 0, true);
}

FuzzSession::~FuzzSession()
{
    Stop();
    component->terminate();
}

void FuzzSession::Stop()
{
    if (!active) return;
    processor->setProcessing(false);
    component->setActive(false);
    active = false;
}

tresult FuzzSession::SetUp(int32 sampleSize, int32 maxBlock, double sampleRate)
{
    Stop();
    ProcessSetup setup{kRealtime, sampleSize, maxBlock, sampleRate};
    const tresult result = processor->setupProcessing(setup);
    // Processing starts again even when the set-up was refused, so the caller may go on sending
    // blocks; the refusal is only reported.
    component->setActive(true);
    processor->setProcessing(true);
    active = true;
    return result;
}

std::vector<uint8_t> FuzzSession::State()
{
    host::TruncatedStream stream({}, kStateRoom, host::TruncatedStream::PastEnd::kFails);
    const tresult result = controller->getState(&stream);
    if (result != kResultOk) Fail("getState answered %d", static_cast<int>(result));
    return stream.Bytes();
}

std::vector<uint8_t> FuzzSession::CheckedState(const char* when)
{
    const std::vector<uint8_t> state = State();
    // Little-endian doubles, one per parameter in index order, then the 32-bit bypass word.
    if (state.size() < kBypassWordSize || (state.size() - kBypassWordSize) % sizeof(double) != 0)
        Fail("%s: a state of %zu bytes", when, state.size());
    // The size test above keeps this unsigned subtraction from wrapping. A state of 20 bytes holds
    // (20 - 4) / 8 = 2 values.
    const size_t values = (state.size() - kBypassWordSize) / sizeof(double);
    for (size_t i = 0; i < values; ++i)
    {
        uint64_t bits = 0;
        // Shifting the bytes together gives the same number on a machine of either byte order.
        for (size_t b = 0; b < sizeof(bits); ++b) bits |= static_cast<uint64_t>(state[8 * i + b]) << (8 * b);
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        const auto id = static_cast<ParamID>(i);
        const double lowest = controller->normalizedParamToPlain(id, 0.0);
        const double highest = controller->normalizedParamToPlain(id, 1.0);
        // The ends of the range, computed from the normalised ends, may miss the exact bounds in the
        // last bits.
        const double slack = kRangeSlack * (highest - lowest);
        // Written as a negation so that a NaN, which fails both comparisons, is reported too.
        if (!(value >= lowest - slack && value <= highest + slack))
            Fail("%s: parameter %zu holds %.17g, outside %g .. %g", when, i, value, lowest, highest);
    }
    const bool bypassWord = std::any_of(state.end() - kBypassWordSize, state.end(), [](uint8_t b) { return b != 0; });
    const bool bypassParameter = controller->getParamNormalized(kBypassId) == 1.0;
    if (bypassWord != bypassParameter)
        Fail("%s: the state's bypass word says %d, the bypass parameter %d", when, bypassWord, bypassParameter);
    return state;
}

}  // namespace fuzz
