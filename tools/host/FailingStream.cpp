/*
 * Refuses each stream operation with kResultFalse, tallying the reads and writes so that a test
 * can check them afterwards.
 */
#include "tools/host/FailingStream.h"

#include "tools/host/SingleInterfaceQuery.h"

using namespace Steinberg;

namespace host
{

FailingStream::FailingStream(){FUNKNOWN_CTOR}

FailingStream::~FailingStream(){FUNKNOWN_DTOR}

tresult PLUGIN_API FailingStream::read(void* /*buffer*/, int32 /*numBytes*/, int32* numBytesRead)
{
    ++reads;
    if (numBytesRead != nullptr) *numBytesRead = 0;
    return kResultFalse;
}

tresult PLUGIN_API FailingStream::write(void* /*buffer*/, int32 /*numBytes*/, int32* numBytesWritten)
{
    ++writes;
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    return kResultFalse;
}

// The result pointer stays untouched, so a caller must go by the return code.
tresult PLUGIN_API FailingStream::seek(int64 /*pos*/, int32 /*mode*/, int64* /*result*/)
{
    return kResultFalse;
}

tresult PLUGIN_API FailingStream::tell(int64* /*pos*/)
{
    return kResultFalse;
}

tresult PLUGIN_API FailingStream::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IBStream>(this, iid, obj);
}

// The count starts at 1 and release deletes at 0, so an instance on the stack must not lose that
// first reference.
IMPLEMENT_REFCOUNT(FailingStream)

}  // namespace host
