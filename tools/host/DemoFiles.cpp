#include "tools/host/DemoFiles.h"

#include "tools/host/Files.h"
#include "tools/host/MidiFile.h"
#include "tools/host/WavFile.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <vector>

namespace host
{
namespace
{
// sin(2 pi cycles / period) from basic arithmetic alone, which rounds the same in every build (the
// platforms' sin functions do not): the phase is reduced exactly in integers and folded into
// -pi/2 .. pi/2, where a Taylor series of 13 terms is exact to double precision.
double Sine(uint64_t cycles, uint64_t period)
{
    constexpr double kPi = 3.14159265358979323846;
    double x = 2.0 * kPi * static_cast<double>(cycles % period) / static_cast<double>(period);
    if (x >= kPi) x -= 2.0 * kPi;
    if (x > kPi / 2.0)
        x = kPi - x;
    else if (x < -kPi / 2.0)
        x = -kPi - x;
    double term = x;
    double sum = x;
    for (int k = 1; k < 13; ++k)
    {
        term *= -x * x / ((2.0 * k) * (2.0 * k + 1.0));
        sum += term;
    }
    return sum;
}

WavFile DemoSignal()
{
    WavFile wav;
    wav.sampleRate = 44100;
    wav.encoding = WavFile::Encoding::kFloat32;
    const size_t frames = 6 * wav.sampleRate;
    wav.channels.assign(2, std::vector<double>(frames));
    for (size_t i = 0; i < frames; ++i)
    {
        wav.channels[0][i] = 0.5 * Sine(220 * i, wav.sampleRate);
        wav.channels[1][i] = 0.25 * Sine(330 * i, wav.sampleRate);
    }
    return wav;
}

// Four notes of falling velocity at 120 bpm, 480 ticks per quarter (960 ticks a second); the
// third ends with a note-on of velocity 0, the last has rising channel pressure.
std::vector<MidiFile::Message> DemoNotes()
{
    auto tick = [](double seconds) { return static_cast<uint32_t>(seconds * 960.0 + 0.5); };
    std::vector<MidiFile::Message> messages = {
        {tick(0.25), 0x90, 57, 127}, {tick(1.25), 0x80, 57, 64}, {tick(1.75), 0x90, 60, 96}, {tick(2.50), 0x80, 60, 64},
        {tick(3.00), 0x90, 64, 64},  {tick(3.50), 0x90, 64, 0},  {tick(4.00), 0x90, 69, 32}, {tick(5.25), 0x80, 69, 64},
    };
    for (int step = 1; step <= 4; ++step)
        messages.push_back({tick(4.0 + 0.25 * step), 0xD0, static_cast<uint8_t>(std::min(127, 32 * step)), 0});
    messages.push_back({tick(5.25), 0xD0, 0, 0});
    return messages;
}

}  // namespace

bool MakeDemoFiles(const std::string& folder, std::ostream& out, std::string& error)
{
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (code || !std::filesystem::is_directory(folder, code))
    {
        error = "cannot make the folder " + folder;
        return false;
    }
    // Joined with the separator the folder already uses, so that the printed paths read as given.
    const std::string separator = folder.find('\\') != std::string::npos ? "\\" : "/";
    const std::string base = folder.empty() || folder.back() == separator[0] ? folder : folder + separator;
    const std::string signalPath = base + "demo-input.wav";
    const std::string notesPath = base + "demo-notes.mid";

    std::vector<uint8_t> signal;
    std::vector<uint8_t> notes;
    if (!DemoSignal().Encode(signal, error) ||
        !MidiFile::EncodeFormat0(480, {{0, MidiFile::kDefaultMicrosecondsPerQuarter}}, DemoNotes(), notes, error) ||
        !WriteBytes(signalPath, signal, error) || !WriteBytes(notesPath, notes, error))
        return false;
    out << "demo input: " << signalPath << "\ndemo notes: " << notesPath << "\n";
    return true;
}

}  // namespace host
