#pragma once

#include "tools/host/RenderSettings.h"

#include <cstdint>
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
    // "" for none: a MIDI file whose notes are played through blocks of silence after the settings,
    // up to its last message, before the editor opens; its history then shows them.
    std::string midi;
};

// Opens the editor of the first audio module class of the module in a top-level window of its own,
// as a host does: the plug-in is set up and started, one block of silence carries the settings,
// blocks of silence carry the MIDI file's notes when one is given, the view is made and attached into the window, which the calling thread then serves. False, with
// the message in error, when a step fails: among them a class without an editor, and every
// platform but Windows, where no editor window can open. UI thread (the calling one).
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
