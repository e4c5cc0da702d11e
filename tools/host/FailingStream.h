#pragma once

#include "pluginterfaces/base/ibstream.h"

namespace host
{

// A stream on which everything fails: read, write, seek and tell answer kResultFalse, and the
// byte counts come back 0. It counts the reads and writes it refused, so a test can see that the
// plug-in tried and gave up (and did not loop).
//
// The plug-in uses it on the UI thread inside setState or getState. Reference counted, but
// normally kept on the stack.
class FailingStream : public Steinberg::IBStream
{
public:
    FailingStream();
    virtual ~FailingStream();

    FailingStream(const FailingStream&) = delete;
    FailingStream& operator=(const FailingStream&) = delete;

    Steinberg::int32 Reads() const { return reads; }
    Steinberg::int32 Writes() const { return writes; }

    // IBStream
    Steinberg::tresult PLUGIN_API read(void* buffer, Steinberg::int32 numBytes,
                                       Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write(void* buffer, Steinberg::int32 numBytes,
                                        Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek(Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell(Steinberg::int64* pos) override;

    DECLARE_FUNKNOWN_METHODS

private:
    Steinberg::int32 reads = 0;
    Steinberg::int32 writes = 0;
};

}  // namespace host
