#include "tools/host/NoteGains.h"

#include <algorithm>
#include <cmath>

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
    for (const MidiFile::Event& event : midi.events)
    {
        const bool on = event.Kind() == 0x90 && event.data2 > 0;
        const bool off = event.Kind() == 0x80 || (event.Kind() == 0x90 && event.data2 == 0);
        if (on)
            notes.push_back(NoteSpan{event.Channel(), event.data1, event.data2, event.seconds, 0.0, false});
        else if (off)
        {
            for (NoteSpan& note : notes)
            {
                if (!note.released && note.channel == event.Channel() && note.pitch == event.data1)
                {
                    note.offSeconds = event.seconds;
                    note.released = true;
                    break;
                }
            }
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
