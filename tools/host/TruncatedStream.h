#pragma once

#include "pluginterfaces/base/ibstream.h"

#include <vector>

namespace host
{

// A stream over a byte vector that ends early: it delivers at most `limit` bytes (the first ones
// of the vector) and takes writes up to the same limit, like a state a host cut short or a disk
// that ran full. A read or write that straddles the end does the part that fits and answers
// kResultOk with that count; one that finds no byte left answers as the PastEnd mode says.
//
// The plug-in uses it on the UI thread inside setState or getState. Reference counted, but
// normally kept on the stack: the plug-in holds no reference beyond the call.
class TruncatedStream : public Steinberg::IBStream
{
public:
    // How a read (or write) answers when no byte is left before the limit.
    enum class PastEnd
    {
        kFails,            // kResultFalse, 0 bytes done
        kDeliversNothing,  // kResultOk, 0 bytes done
    };

    // A stream of all the bytes, ending where they end.
    TruncatedStream(std::vector<Steinberg::uint8> bytes, PastEnd pastEnd);
    // A stream of at most the first `limit` bytes (a negative limit counts as 0).
    TruncatedStream(std::vector<Steinberg::uint8> bytes, Steinberg::int32 limit, PastEnd pastEnd);
    virtual ~TruncatedStream();

    TruncatedStream(const TruncatedStream&) = delete;
    TruncatedStream& operator=(const TruncatedStream&) = delete;

    // The vector as reads see it and writes left it.
    const std::vector<Steinberg::uint8>& Bytes() const { return bytes; }
    // Reads and writes of at least one byte that found no byte left.
    Steinberg::int32 PastEndCalls() const { return pastEndCalls; }

    // IBStream. The byte-count outputs may be null.
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    // Positions from 0 to the limit; kInvalidArgument, position unchanged, for any other.
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    DECLARE_FUNKNOWN_METHODS

private:
    // The end of what reads can see.
    Steinberg::int64 ReadEnd() const;
    // The answer to a call that found no byte left.
    Steinberg::tresult PastEndAnswer(Steinberg::int32* numBytesDone);

    std::vector<Steinberg::uint8> bytes;
    Steinberg::int64 limit;
    PastEnd pastEnd;
    Steinberg::int64 cursor = 0;
    Steinberg::int32 pastEndCalls = 0;
};

}  // namespace host
