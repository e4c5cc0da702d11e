#pragma once

#include "tools/host/RenderSettings.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace host
{

// What `quorvitan-host editor` takes.
struct EditorSettings
{
    // The bundle folder (NAME.vst3) or the module binary itself.
    std::string module;
    // "" for none: where the window's pixels go as a PNG file after the first paints; the command
    // then ends at once.
    std::string screenshot;
    // How long the window stays open without a screenshot; 0 until the user closes it.
    double seconds = 0.0;
    // Parameter values (normalised) that one block hands to the plug-in before the editor opens.
    std::vector<ParamSetting> changes;
    // "" for none: a MIDI file whose notes are played at their times from the first block on.
    std::string midi;
    // Parameter changes at their times from the first block on (automation).
    std::vector<ParamSetting> automation;
    // "" for silence: a WAV file whose samples the blocks carry, over and over; its rate and channel
    // count are the set-up's.
    std::string input;
    // 0 plays the notes and the automation once; a time longer than that of the last of them plays
    // them again and again with that period.
    double loop = 0.0;
    // Empty for none: asked on the window's thread after every round of its messages while the
    // window is open without a screenshot, with the host's top-level window; answering true closes
    // the window, as the user would. For tests and for watching a run.
    std::function<bool(void* window)> watch;
};

// Opens the editor of the first audio module class of the module in a top-level window of its own,
// as a host does: the plug-in is set up (real-time mode, blocks of 512 frames, the input's rate or
// 44100 Hz) and started, one block of silence carries the settings, the view is made and attached
// into the window, which the calling thread then serves.
//
// While the window is open, an audio thread of its own (LivePlay) calls process at real-time pace,
// its blocks carrying the input (or silence), the notes and the automation at their times (looped
// when asked), as a DAW plays while the user watches; closing the window joins it before the view
// and the plug-in go. With a screenshot there is no audio thread: the notes and the automation are
// played through blocks up to the last of them before the window opens, so the picture is the
// same every time.
//
// False, with the message in error, when a step fails: among them a class without an editor, a
// loop shorter than its notes and changes, a block that the plug-in refuses, and every platform but
// Windows, where no editor window can open. UI thread (the calling one).
bool ShowEditor(const EditorSettings& settings, std::ostream& out, std::string& error);

// Writes pixels (0x00RRGGBB, in rows from the top) as an 8-bit RGB PNG file of width × height,
// as --screenshot does: through a temporary file that takes the file's place only when it is
// complete (WriteBytes), so a failed write leaves a file that was there as it was. False, with
// the message in error, when the pixels do not fill the size or the file cannot be written.
bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height, std::string& error);

// The pixels of a window's rectangle at (x, y), width × height, as 0x00RRGGBB in rows from the top,
// copied out of the window with BitBlt; empty when they cannot be had, and on every platform but
// Windows.
std::vector<uint32_t> ReadWindowPixels(void* window, int x, int y, int width, int height);

}  // namespace host
