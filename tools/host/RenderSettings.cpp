#include "tools/host/RenderSettings.h"

#include "tools/host/TextFormat.h"

#include <cmath>

namespace host
{

bool RenderSettings::Check(std::string& error) const
{
    if (module.empty() || input.empty() || output.empty())
    {
        error = "a render needs a module, an input file and an output file";
        return false;
    }
    if (blockSize < 1 || blockSize > kLargestBlock)
    {
        error = "block size " + std::to_string(blockSize) + " is outside 1 .. " + std::to_string(kLargestBlock);
        return false;
    }
    for (const ParamSetting& change : changes)
    {
        if (!(change.normalised >= 0.0 && change.normalised <= 1.0))
        {
            error = "the value of parameter " + change.param + " is " + Fixed(change.normalised, 6) +
                    ", outside the normalised range 0 .. 1";
            return false;
        }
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
