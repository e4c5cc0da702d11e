// libFuzzer target: a host that restores whatever state it was handed, from streams that may fail
// half-way. After the restore every parameter stays in range, a few blocks with a note give finite
// output samples no louder than the input, and the state the plug-in then writes reads back to
// the same bytes.

#include "tests/fuzz/BlockCheck.h"
#include "tests/fuzz/Fail.h"
#include "tests/fuzz/FuzzReader.h"
#include "tests/fuzz/FuzzSession.h"
#include "tests/fuzz/StateScript.h"
#include "tests/fuzz/StereoSignal.h"
#include "tools/host/FailingStream.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TruncatedStream.h"

#include "pluginterfaces/base/smartpointer.h"

#include <algorithm>
#include <limits>

using namespace Steinberg;
using namespace Steinberg::Vst;
using namespace fuzz::script;

namespace
{

constexpr int32 kBlockFrames = 512;
constexpr int kBlocks = 4;
constexpr int kNoteOffBlock = 2;
constexpr double kSampleRate = 48000.0;

// A fresh stream of the script's kind over the bytes, held by its reference count.
IPtr<IBStream> StreamOf(StreamKind kind, const std::vector<uint8_t>& bytes, int32 limit)
{
    using host::TruncatedStream;
    switch (kind)
    {
    case kWhole: return owned(new TruncatedStream(bytes, TruncatedStream::PastEnd::kFails));
    case kTruncatedFails: return owned(new TruncatedStream(bytes, limit, TruncatedStream::PastEnd::kFails));
    case kTruncatedDeliversNothing:
        return owned(new TruncatedStream(bytes, limit, TruncatedStream::PastEnd::kDeliversNothing));
    case kFailing:
    case kStreamKindCount: break;
    }
    return owned(new host::FailingStream);
}

void CheckAnswer(tresult result, StreamKind kind, const char* call)
{
    if (result != kResultOk && result != kResultFalse) fuzz::Fail("%s answered %d", call, static_cast<int>(result));
    if (kind == kFailing && result == kResultOk) fuzz::Fail("%s from a stream that fails answered kResultOk", call);
}

// setState through the interface the script chose, leaving a state with every value in range.
void Restore(fuzz::FuzzSession& session, uint8_t flags, const std::vector<uint8_t>& bytes, int32 limit)
{
    const auto kind = static_cast<StreamKind>(flags & kStreamBits);
    IPtr<IBStream> stream = StreamOf(kind, bytes, limit);
    const tresult result = (flags & kThroughComponent) != 0 ? session.Component()->setState(stream.get())
                                                            : session.Controller()->setState(stream.get());
    CheckAnswer(result, kind, "setState");
    session.CheckedState("after setState");
}

// Blocks of a tone with one note, held from the first block into the third.
void PlayNote(fuzz::FuzzSession& session, uint8_t flags, int32 noteOffset, float velocity)
{
    const int32 size = (flags & kState64Bit) != 0 ? kSample64 : kSample32;
    const bool inPlace = (flags & kStateInPlace) != 0;
    host::ProcessBlock block(host::ProcessBlock::Stereo(size, kBlockFrames, inPlace));
    host::TestEventList events;
    block.SetEvents(&events);
    const std::vector<double> tone = fuzz::StereoSignal::Tone(kBlockFrames, 1.0);
    for (int b = 0; b < kBlocks; ++b)
    {
        events.Clear();
        if (b == 0) events.AddNoteOn(noteOffset, 0, 60, velocity);
        if (b == kNoteOffBlock) events.AddNoteOff(noteOffset, 0, 60);
        fuzz::StereoSignal::Write(block, tone);
        if (!inPlace) block.FillOutputs(std::numeric_limits<double>::quiet_NaN());
        fuzz::BlockCheck check;
        check.Capture(block);
        const tresult result = session.Processor()->process(block.Data());
        if (result != kResultOk) fuzz::Fail("process answered %d", static_cast<int>(result));
        check.Verify(block, fuzz::BlockCheck::Expect::kRendered, b);
    }
}

// The state the plug-in writes reads back to the same bytes, and a stream that fills up takes a
// part of them from the front.
void CheckRoundTrip(fuzz::FuzzSession& session, int32 limit)
{
    const std::vector<uint8_t> saved = session.CheckedState("after processing");
    host::TruncatedStream stream(saved, host::TruncatedStream::PastEnd::kFails);
    const tresult result = session.Controller()->setState(&stream);
    if (result != kResultOk) fuzz::Fail("setState of the plug-in's own state answered %d", static_cast<int>(result));
    const std::vector<uint8_t> again = session.State();
    if (again != saved)
    {
        const auto difference = std::mismatch(saved.begin(), saved.end(), again.begin(), again.end());
        fuzz::Fail("a saved state of %zu bytes read back to %zu bytes, first different at byte %td", saved.size(),
                   again.size(), difference.first - saved.begin());
    }

    const int32 room = limit % (static_cast<int32>(saved.size()) + 1);
    host::TruncatedStream full({}, room, host::TruncatedStream::PastEnd::kFails);
    session.Controller()->getState(&full);
    if (!std::equal(full.Bytes().begin(), full.Bytes().end(), saved.begin(), saved.begin() + room) ||
        full.Bytes().size() != static_cast<size_t>(room))
        fuzz::Fail("getState into a stream of %d bytes wrote %zu bytes that are not the state's first ones",
                   static_cast<int>(room), full.Bytes().size());
    host::FailingStream failing;
    session.Controller()->getState(&failing);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::FuzzReader in(data, size);
    const uint8_t flags = in.Byte();
    const int32 limit = in.U16();
    const int32 noteOffset = in.Byte() * kBlockFrames / 256;
    const float velocity = static_cast<float>(in.Byte() / 255.0);
    const std::vector<uint8_t> bytes = in.Rest();

    fuzz::FuzzSession session;
    if ((flags & kComponentStateFirst) != 0)
    {
        IPtr<IBStream> stream = StreamOf(static_cast<StreamKind>(flags & kStreamBits), bytes, limit);
        session.Controller()->setComponentState(stream.get());
    }
    Restore(session, flags, bytes, limit);

    const int32 sampleSize = (flags & kState64Bit) != 0 ? kSample64 : kSample32;
    if (session.SetUp(sampleSize, kBlockFrames, kSampleRate) != kResultOk) fuzz::Fail("setupProcessing refused");
    if ((flags & kAgainWhileSetUp) != 0) Restore(session, flags, bytes, limit);

    PlayNote(session, flags, noteOffset, velocity);
    CheckRoundTrip(session, limit);
    return 0;
}
