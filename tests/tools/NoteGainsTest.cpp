// What the render reports of each note: its span from the MIDI file and its peak gain.
#include "tools/host/NoteGains.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using host::MidiFile;
using host::NoteSpan;

MidiFile::Event At(double seconds, uint8_t status, uint8_t pitch, uint8_t velocity)
{
    MidiFile::Event event;
    event.seconds = seconds;
    event.status = status;
    event.data1 = pitch;
    event.data2 = velocity;
    return event;
}

TEST(NoteSpans, PairEachNoteOffWithTheEarliestSoundingNoteOfItsChannelAndPitch)
{
    MidiFile midi;
    midi.events = {
        At(0.0, 0x90, 60, 100),                        // a, released by the first note-off of pitch 60 on channel 0
        At(1.0, 0x90, 60, 90),                         // b, by the second
        At(1.5, 0x91, 60, 80),                         // c on channel 1, by the note-on of velocity 0
        At(2.0, 0x80, 60, 0),   At(2.5, 0x80, 64, 0),  // a note-off of nothing that sounds
        At(3.0, 0x80, 60, 0),   At(3.5, 0x91, 60, 0), At(4.0, 0x90, 64, 70),  // d, never released
        At(4.5, 0xB0, 64, 127),                                               // a controller, no note
    };
    const std::vector<NoteSpan> notes = host::NoteSpans(midi);
    ASSERT_EQ(notes.size(), 4u);
    const struct
    {
        uint8_t channel;
        uint8_t pitch;
        uint8_t velocity;
        double on;
        double off;
        bool released;
    } expected[] = {
        {0, 60, 100, 0.0, 2.0, true},
        {0, 60, 90, 1.0, 3.0, true},
        {1, 60, 80, 1.5, 3.5, true},
        {0, 64, 70, 4.0, 0.0, false},
    };
    for (size_t i = 0; i < notes.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(notes[i].channel, expected[i].channel);
        EXPECT_EQ(notes[i].pitch, expected[i].pitch);
        EXPECT_EQ(notes[i].velocity, expected[i].velocity);
        EXPECT_EQ(notes[i].onSeconds, expected[i].on);
        EXPECT_EQ(notes[i].offSeconds, expected[i].off);
        EXPECT_EQ(notes[i].released, expected[i].released);
    }
}

TEST(PeakGain, IsTheLargestRatioWhereTheInputSoundsAndNegativeOverSilence)
{
    const std::vector<std::vector<double>> input = {{0.5, 0.0, 0.5, 0.25}, {0.0, 0.0, 0.0, 0.0}};
    const std::vector<std::vector<double>> output = {{0.25, 9.0, 0.125, 0.25}, {9.0, 9.0, 9.0, 9.0}};
    EXPECT_EQ(host::PeakGain(input, output, 0, 4), 1.0);
    EXPECT_EQ(host::PeakGain(input, output, 0, 3), 0.5);
    EXPECT_LT(host::PeakGain(input, output, 1, 2), 0.0);
}

}  // namespace
