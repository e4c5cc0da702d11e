#pragma once

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/vst/vsttypes.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>

namespace host
{

// The text that the command-line host prints: the SDK's fixed-size fields and UTF-16 strings in
// UTF-8, numbers, ids and result codes. Plain functions without state.

// A fixed-size text field of the SDK, which need not end in a zero.
std::string FieldText(const char* field, size_t size);

template <size_t N>
std::string FieldText(const char (&field)[N])
{
    return FieldText(field, N);
}

// A UTF-16 String128 in UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(const Steinberg::Vst::String128 text);

// 0x0000002A.
std::string Hex(uint32_t value);
// The value with that many decimals.
std::string Fixed(double value, int decimals);
// "1.250 s"; very large times in exponent form ("1e+30 s").
std::string SecondsText(double seconds);
// "1 channel", "2 channels".
std::string ChannelsText(int64_t count);
std::string Quoted(const std::string& text);
// The id as four characters ('aftt') when all four are letters or digits, else "".
std::string FourCharacters(uint32_t id);
// The 16 bytes in hexadecimal, in groups of four.
std::string ClassIdText(const Steinberg::TUID cid);
// The name of a result code. The codes differ between platforms (COM values on Windows), so they
// are compared, not switched over.
std::string ResultName(Steinberg::tresult result);
// The names of the flags that are set, each after a blank.
std::string FlagNames(uint32_t flags, std::initializer_list<std::pair<uint32_t, const char*>> names);
// ASCII letters in lower case; other bytes as they are.
std::string Lowered(std::string text);
// "0.5012 (-6.00 dB)".
std::string GainText(double gain);
// A step that failed: error := message, and false.
bool Failed(std::string& error, const std::string& message);

}  // namespace host
