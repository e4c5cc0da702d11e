#pragma once

#include "tools/host/RenderSettings.h"

#include <iosfwd>
#include <string>

namespace host
{

// The jobs of the command-line host quorvitan-host:
// - ListModule: the factory, its classes and, for every audio module class, its buses, latency,
//   sample sizes and parameters (ids, titles, units, defaults, step counts, flags);
// - Render: a WAV file through the module's first audio module class, block by block, with the
//   notes, channel pressure and controllers of a MIDI file and parameter settings, into a WAV file,
//   with one line per note that gives the peak gain the note reached;
// - MakeDemo: a demo input signal and a MIDI file of a few notes.
//
// Each prints what it did to `out` and answers false, with a message in Error(), on any failure: a
// missing, unwritable, malformed or too large file (inputs of more than 1 GiB are refused), a
// module that does not load, no audio module class, an invalid setting (a parameter change at a
// time outside the input), a VST 3 call that the plug-in refuses, or too little memory. A file
// that could not be written whole is not left behind, and the output and the saved state are
// written together: when one of them cannot be, neither replaces its file (Files.h).
//
// The render drives the module only through its exports and the VST 3 interfaces, in the order
// hosts use (PluginInstance), all from the calling thread: initialize with a HostContext and
// setComponentHandler; with --state-in the component's setState, the controller's
// setComponentState and setState; setBusArrangements for main buses of the input's channel count;
// activateBus for the main audio buses and the first event input; setupProcessing (offline mode,
// the input's rate, the block size, 32-bit or 64-bit samples); setActive and setProcessing;
// process per block, each in the offline mode; then setProcessing(false), setActive(false),
// getState for --state-out and terminate. The plug-in must be its own edit controller (a
// single-component effect) for parameter titles and the listing of parameters; numeric parameter
// ids work without one.
//
// MIDI reaches the plug-in as hosts deliver it: note-on (velocity data2 / 127) and note-off events
// (a note-on of velocity 0 becomes a note-off), poly pressure events, and channel pressure, control
// changes and pitch bend as changes of the parameters that the plug-in's IMidiMapping assigns to
// controller numbers kAfterTouch (128), 0 .. 127 and kPitchBend (129) of event bus 0 and the
// message's channel (normalised pressure / 127, value / 127, bend / 16383). Each goes into the
// block that holds its sample (time × rate, rounded), at its offset in that block. Messages the
// plug-in maps to nothing, program changes, and everything after the end of the input are not
// delivered; the render says how many.
class RenderJob
{
public:
    // Lists the module (a bundle folder or the binary).
    bool ListModule(const std::string& module, std::ostream& out);
    bool Render(const RenderSettings& settings, std::ostream& out);
    // Writes demo-input.wav (6 s at 44100 Hz, 32-bit float, a 220 Hz sine at half scale on the
    // left, a 330 Hz sine at quarter scale on the right) and demo-notes.mid (format 0, four notes
    // of falling velocity, the last with rising channel pressure) into folder, which it creates
    // when needed. Both builds write the same bytes.
    bool MakeDemo(const std::string& folder, std::ostream& out);

    // What the last failed job went wrong with.
    const std::string& Error() const { return error; }

private:
    std::string error;
};

}  // namespace host
