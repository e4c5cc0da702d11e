#include "tools/host/NoteGains.h"

#include <algorithm>
#include <cmath>
#include <deque>

namespace host
{
namespace
{
// An input sample whose magnitude is at most this counts as silence in the note's gain.
constexpr double kSilence = 1e-6;
}  // namespace

std::vector<NoteSpan> NoteSpans(const MidiFile& midi)
{
    std::vector<NoteSpan> notes;
    // The sounding notes of each channel and pitch, earliest first, so that a file of many notes
    // pairs them in one pass.
    std::vector<std::deque<size_t>> sounding(16 * 128);
    for (const MidiFile::Event& event : midi.events)
    {
        const bool on = event.Kind() == 0x90 && event.data2 > 0;
        const bool off = event.Kind() == 0x80 || (event.Kind() == 0x90 && event.data2 == 0);
        std::deque<size_t>& same = sounding[event.Channel() * 128u + (event.data1 & 0x7Fu)];
        if (on)
        {
            same.push_back(notes.size());
            notes.push_back(NoteSpan{event.Channel(), event.data1, event.data2, event.seconds, 0.0, false});
        }
        else if (off && !same.empty())
        {
            NoteSpan& note = notes[same.front()];
            same.pop_front();
            note.offSeconds = event.seconds;
            note.released = true;
        }
    }
    return notes;
}

double PeakGain(const std::vector<std::vector<double>>& input, const std::vector<std::vector<double>>& output,
                int64_t begin, int64_t end)
{
    double peak = -1.0;
    const size_t channels = std::min(input.size(), output.size());
    for (size_t c = 0; c < channels; ++c)
    {
        for (int64_t i = begin; i < end; ++i)
        {
            const double in = std::fabs(input[c][static_cast<size_t>(i)]);
            if (in > kSilence) peak = std::max(peak, std::fabs(output[c][static_cast<size_t>(i)]) / in);
        }
    }
    return peak;
}

}  // namespace host
