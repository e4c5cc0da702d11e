/*
 * Builds printable text from SDK fields, ids, codes and numbers, keeping nothing between calls.
 * Utf8 joins UTF-16 units into code points and passes them to AppendUtf8 for encoding, and
 * GainText is composed from Fixed. Failed is the exception: it stores a message and yields false,
 * so a caller can report and return in one statement.
 */
#include "tools/host/TextFormat.h"

#include <cmath>
#include <cstdio>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// Picks the shortest form, from one to four bytes: the lead byte carries the length and the top
// bits, each later byte six bits more. U+20AC takes three: E2 82 AC.
void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

}  // namespace

std::string FieldText(const char* field, size_t size)
{
    size_t length = 0;
    while (length < size && field[length] != '\0') ++length;
    return std::string(field, length);
}

std::string Utf8(const String128 text)
{
    std::string out;
    const size_t size = 128;
    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const uint32_t unit = static_cast<uint16_t>(text[i]);
        uint32_t code = unit;
        if (unit >= 0xD800 && unit < 0xE000)
        {
            // The last unit of the array has no successor; 0 stands in for it, so that unit counts
            // as unpaired.
            const uint32_t low = i + 1 < size ? static_cast<uint16_t>(text[i + 1]) : 0;
            if (unit < 0xDC00 && low >= 0xDC00 && low < 0xE000)
            {
                // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The low half is then
                // skipped; after an unpaired surrogate the next unit is still read on its own.
                code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            else
                code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string SecondsText(double seconds)
{
    char text[64];
    // NaN and infinity fail the comparison as well and take the short form.
    std::snprintf(text, sizeof text, std::fabs(seconds) < 1e9 ? "%.3f s" : "%.3g s", seconds);
    return text;
}

std::string ChannelsText(int64_t count)
{
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

std::string FourCharacters(uint32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        // Most significant byte first: 0x61667474 gives 'aftt'.
        const char c = static_cast<char>((id >> shift) & 0xFF);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "";
        text += c;
    }
    return "'" + text + "'";
}

std::string ClassIdText(const TUID cid)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
    {
        char hex[4];
        // Without the step through uint8_t, a negative char would widen to eight digits beginning
        // with FFFFFF.
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(static_cast<uint8_t>(cid[i])));
        text += hex;
        if (i % 4 == 3 && i < 15) text += ' ';
    }
    return text;
}

std::string ResultName(tresult result)
{
    const struct
    {
        tresult code;
        const char* name;
    } names[] = {
        {kResultOk, "kResultOk"},
        {kResultFalse, "kResultFalse"},
        {kNoInterface, "kNoInterface"},
        {kInvalidArgument, "kInvalidArgument"},
        {kNotImplemented, "kNotImplemented"},
        {kInternalError, "kInternalError"},
        {kNotInitialized, "kNotInitialized"},
        {kOutOfMemory, "kOutOfMemory"},
    };
    for (const auto& entry : names)
    {
        if (entry.code == result) return entry.name;
    }
    return "result " + std::to_string(result);
}

std::string FlagNames(uint32_t flags, std::initializer_list<std::pair<uint32_t, const char*>> names)
{
    std::string text;
    for (const auto& name : names)
    {
        // A name is added when at least one of its bits is set, so a mask of several bits need not
        // match in full.
        if (flags & name.first) text += std::string(" ") + name.second;
    }
    return text;
}

bool Failed(std::string& error, const std::string& message)
{
    error = message;
    return false;
}

std::string Lowered(std::string text)
{
    for (char& c : text)
    {
        // Only A to Z change, whatever the locale, so the bytes of multi-byte UTF-8 characters
        // stay intact.
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string GainText(double gain)
{
    // A gain of 0 or less has no logarithm to show and is given as -inf dB; 0.5 gives "0.5000
    // (-6.02 dB)".
    return Fixed(gain, 4) + " (" + (gain > 0.0 ? Fixed(20.0 * std::log10(gain), 2) + " dB" : "-inf dB") + ")";
}

}  // namespace host
