#pragma once

#include "tools/host/WavFile.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace host
{

// A parameter change of a render: the parameter, by its id (decimal or 0x hexadecimal) or its
// title (any case), and its normalised value 0 .. 1, at a time in seconds from the start of the
// input. Changes at 0 go into the first block.
struct ParamSetting
{
    double seconds = 0.0;
    std::string param;
    double normalised = 0.0;
};

// What a render takes: the files, the output's sample format, the parameter changes and how the
// host hands the audio over. Plain data.
struct RenderSettings
{
    // The largest block the host hands over.
    static constexpr int32_t kLargestBlock = 1 << 20;

    // The bundle folder (NAME.vst3) or the module binary itself.
    std::string module;
    std::string input;
    // "" for no notes.
    std::string midi;
    std::string output;
    WavFile::Encoding outputEncoding = WavFile::Encoding::kFloat32;
    std::vector<ParamSetting> changes;
    // The largest block; the last block of the input may be shorter.
    int32_t blockSize = 512;
    // 64-bit samples instead of 32-bit ones.
    bool doublePrecision = false;
    // "" for none: the state to restore before processing, and where to save it afterwards.
    std::string stateIn;
    std::string stateOut;
    // Where a line "rendering N%" shows the progress, rewritten in place with a carriage return as
    // the percentage grows (a terminal's standard error); null for nowhere.
    std::ostream* progress = nullptr;

    // The checks that need no file: the paths are given, the block size is 1 .. kLargestBlock,
    // every value is normalised and every time is a finite time from 0 on. False, with the
    // message in error, for the first that fails.
    bool Check(std::string& error) const;
};

}  // namespace host
