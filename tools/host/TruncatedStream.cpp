/*
 * Keeps one cursor for reads and writes, held between 0 and limit by seek and by capping every
 * transfer. Reads end at ReadEnd, the nearer of limit and the vector's size, while writes may grow
 * the vector up to limit. Both hand a call that finds no room to PastEndAnswer, which counts it
 * and answers by mode.
 */
#include "tools/host/TruncatedStream.h"

#include "tools/host/SingleInterfaceQuery.h"

#include <algorithm>
#include <cstring>

using namespace Steinberg;

namespace host
{

// Copies the vector into the other constructor: a move could empty it before size() is read, as
// the order of argument evaluation is not fixed.
TruncatedStream::TruncatedStream(std::vector<uint8> bytes, PastEnd pastEnd)
    : TruncatedStream(bytes, static_cast<int32>(bytes.size()), pastEnd)
{
}

TruncatedStream::TruncatedStream(std::vector<uint8> bytes, int32 limit, PastEnd pastEnd)
    : bytes(std::move(bytes)), limit(std::max(limit, 0)), pastEnd(pastEnd){FUNKNOWN_CTOR}

      TruncatedStream::~TruncatedStream(){FUNKNOWN_DTOR}

      int64 TruncatedStream::ReadEnd() const
{
    return std::min(limit, static_cast<int64>(bytes.size()));
}

tresult TruncatedStream::PastEndAnswer(int32* numBytesDone)
{
    ++pastEndCalls;
    if (numBytesDone != nullptr) *numBytesDone = 0;
    switch (pastEnd)
    {
    case PastEnd::kFails: return kResultFalse;
    case PastEnd::kDeliversNothing: return kResultOk;
    }
    return kResultFalse;
}

tresult PLUGIN_API TruncatedStream::read(void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytesRead != nullptr) *numBytesRead = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    // Answered before the end is looked at, so an empty request is never counted as past the end.
    if (numBytes == 0) return kResultOk;
    const int64 available = ReadEnd() - cursor;
    // Below 0 when the cursor stands beyond the vector's end but within limit.
    if (available <= 0) return PastEndAnswer(numBytesRead);

    const int32 count = static_cast<int32>(std::min<int64>(numBytes, available));
    std::memcpy(buffer, bytes.data() + cursor, static_cast<size_t>(count));
    cursor += count;
    if (numBytesRead != nullptr) *numBytesRead = count;
    return kResultOk;
}

tresult PLUGIN_API TruncatedStream::write(void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytesWritten != nullptr) *numBytesWritten = 0;
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0)) return kInvalidArgument;
    if (numBytes == 0) return kResultOk;
    const int64 room = limit - cursor;
    if (room <= 0) return PastEndAnswer(numBytesWritten);

    const int32 count = static_cast<int32>(std::min<int64>(numBytes, room));
    const size_t end = static_cast<size_t>(cursor + count);
    // After a seek past the vector's end the gap is filled with zeros: with 4 bytes, the cursor at
    // 6 and limit 8, writing 2 bytes makes 8, of which bytes 4 and 5 are 0.
    if (bytes.size() < end) bytes.resize(end, 0);
    std::memcpy(bytes.data() + cursor, buffer, static_cast<size_t>(count));
    cursor += count;
    if (numBytesWritten != nullptr) *numBytesWritten = count;
    return kResultOk;
}

tresult PLUGIN_API TruncatedStream::seek(int64 pos, int32 mode, int64* result)
{
    int64 target = 0;
    switch (mode)
    {
    case kIBSeekSet: target = pos; break;
    case kIBSeekCur: target = cursor + pos; break;
    // Counts from the end of the readable bytes, not from limit.
    case kIBSeekEnd: target = ReadEnd() + pos; break;
    default: return kInvalidArgument;
    }
    if (target < 0 || target > limit) return kInvalidArgument;
    cursor = target;
    if (result != nullptr) *result = cursor;
    return kResultOk;
}

tresult PLUGIN_API TruncatedStream::tell(int64* pos)
{
    if (pos == nullptr) return kInvalidArgument;
    *pos = cursor;
    return kResultOk;
}

tresult PLUGIN_API TruncatedStream::queryInterface(const TUID iid, void** obj)
{
    return QuerySingleInterface<IBStream>(this, iid, obj);
}

IMPLEMENT_REFCOUNT(TruncatedStream)

}  // namespace host
