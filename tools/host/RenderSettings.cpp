/*
 * Checks a render's settings before any file is read, stopping at the first rule that fails and
 * leaving its message in the caller's string. The disk is consulted only to tell whether the
 * output and the saved state would land in one file.
 */
#include "tools/host/RenderSettings.h"

#include "tools/host/TextFormat.h"

#include <cmath>
#include <filesystem>
#include <system_error>

namespace host
{
namespace
{
// Whether two paths name one file, spelled alike or not (the file need not exist yet).
bool SameFile(const std::string& a, const std::string& b)
{
    std::error_code code;
    // This finds links to one file too, but needs the files to exist. Its error is ignored, as the
    // canonical paths below then decide; they resolve what exists and normalise the rest.
    if (std::filesystem::equivalent(a, b, code)) return true;
    const std::filesystem::path first = std::filesystem::weakly_canonical(a, code);
    if (code) return a == b;
    const std::filesystem::path second = std::filesystem::weakly_canonical(b, code);
    return code ? a == b : first == second;
}
}  // namespace

bool RenderSettings::Check(std::string& error) const
{
    if (module.empty() || input.empty() || output.empty())
    {
        error = "a render needs a module, an input file and an output file";
        return false;
    }
    if (!stateOut.empty() && SameFile(output, stateOut))
    {
        error = "the output and the saved state would both be written to " + output;
        return false;
    }
    if (blockSize < 1 || blockSize > kLargestBlock)
    {
        error = "block size " + std::to_string(blockSize) + " is outside 1 .. " + std::to_string(kLargestBlock);
        return false;
    }
    for (const ParamSetting& change : changes)
    {
        // Written as a negated range so that NaN, which fails every comparison, is refused too.
        if (!(change.normalised >= 0.0 && change.normalised <= 1.0))
        {
            error = "the value of parameter " + change.param + " is " + Fixed(change.normalised, 6) +
                    ", outside the normalised range 0 .. 1";
            return false;
        }
        // Infinity passes the first test, hence isfinite. Whether the time lies within the input
        // is checked once the input's length is known.
        if (!(change.seconds >= 0.0 && std::isfinite(change.seconds)))
        {
            error = "the change of parameter " + change.param + " is at " + SecondsText(change.seconds) +
                    ", not a time in the input";
            return false;
        }
    }
    return true;
}

}  // namespace host
