#pragma once

#include "framework/core/IEffectBase.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "pluginterfaces/vst/ivstunits.h"
#include "public.sdk/source/vst/vstsinglecomponenteffect.h"

#include <vector>

class IEffectVST3View;

// The host-side parameters that the adapter adds to the plug-in's own.
constexpr Steinberg::Vst::ParamID kAftertouchParamId = 0x61667474;  // 'aftt'
constexpr Steinberg::Vst::ParamID kPresetParamId = 0x70727374;      // 'prst'
constexpr Steinberg::Vst::ParamID kBypassParamId = 0x62706173;      // 'bpas'

// The plug-in as one VST 3 object: component, audio processor and edit controller at once, over
// the plug-in base. All interface parts share one reference count.
//
// Threads: `process` runs on the host's audio thread and holds the plug-in lock for the whole
// call; it allocates nothing. Everything else comes from the host's UI thread: set-up calls
// (while processing is off; some hosts make them from an engine thread of their own), controller
// calls, units, views. The set-up calls write the sample rate, block length and line slots under
// the plug-in lock; controller calls that read or write a parameter record, the bypass flag or
// the last process context take it for that copy only.
class IEffectVST3 : public IEffectBase,
                    public Steinberg::Vst::IUnitInfo,
                    public Steinberg::Vst::SingleComponentEffect,
                    public Steinberg::Vst::IMidiMapping
{
public:
    explicit IEffectVST3(const IEffectConfig& config = IEffectConfig());
    ~IEffectVST3() override;

    // The speaker arrangement for a channel count (1 to 6), or the empty arrangement.
    static Steinberg::Vst::SpeakerArrangement ArrangementForChannels(int channels);

    // --- FUnknown, for every interface part ---
    Steinberg::tresult PLUGIN_API queryInterface(const Steinberg::TUID iid, void** obj) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API addRef() SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API release() SMTG_OVERRIDE;

    // --- IPluginBase ---
    Steinberg::tresult PLUGIN_API initialize(Steinberg::FUnknown* context) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API terminate() SMTG_OVERRIDE;

    // --- IComponent ---
    Steinberg::tresult PLUGIN_API getRoutingInfo(Steinberg::Vst::RoutingInfo& inInfo,
                                                 Steinberg::Vst::RoutingInfo& outInfo) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setActive(Steinberg::TBool state) SMTG_OVERRIDE;

    // --- IAudioProcessor ---
    Steinberg::tresult PLUGIN_API setBusArrangements(Steinberg::Vst::SpeakerArrangement* inputs,
                                                     Steinberg::int32 numIns,
                                                     Steinberg::Vst::SpeakerArrangement* outputs,
                                                     Steinberg::int32 numOuts) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API canProcessSampleSize(Steinberg::int32 symbolicSampleSize) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getLatencySamples() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setupProcessing(Steinberg::Vst::ProcessSetup& setup) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API process(Steinberg::Vst::ProcessData& data) SMTG_OVERRIDE;
    Steinberg::uint32 PLUGIN_API getTailSamples() SMTG_OVERRIDE;

    // --- IEditController / IEditController2 ---
    Steinberg::tresult PLUGIN_API setComponentState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getState(Steinberg::IBStream* state) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getParamStringByValue(Steinberg::Vst::ParamID id,
                                                        Steinberg::Vst::ParamValue normalised,
                                                        Steinberg::Vst::String128 text) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API normalizedParamToPlain(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue normalised) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API plainParamToNormalized(Steinberg::Vst::ParamID id,
                                                                 Steinberg::Vst::ParamValue plain) SMTG_OVERRIDE;
    Steinberg::Vst::ParamValue PLUGIN_API getParamNormalized(Steinberg::Vst::ParamID id) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setParamNormalized(Steinberg::Vst::ParamID id,
                                                     Steinberg::Vst::ParamValue normalised) SMTG_OVERRIDE;
    Steinberg::IPlugView* PLUGIN_API createView(Steinberg::FIDString name) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setKnobMode(Steinberg::Vst::KnobMode mode) SMTG_OVERRIDE;

    // --- IUnitInfo ---
    Steinberg::int32 PLUGIN_API getUnitCount() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getUnitInfo(Steinberg::int32 unitIndex, Steinberg::Vst::UnitInfo& info) SMTG_OVERRIDE;
    Steinberg::int32 PLUGIN_API getProgramListCount() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getProgramListInfo(Steinberg::int32 listIndex,
                                                     Steinberg::Vst::ProgramListInfo& info) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getProgramName(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::String128 name) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getProgramInfo(Steinberg::Vst::ProgramListID listId, Steinberg::int32 programIndex,
                                                 Steinberg::Vst::CString attributeId,
                                                 Steinberg::Vst::String128 value) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API hasProgramPitchNames(Steinberg::Vst::ProgramListID listId,
                                                       Steinberg::int32 programIndex) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getProgramPitchName(Steinberg::Vst::ProgramListID listId,
                                                      Steinberg::int32 programIndex, Steinberg::int16 midiPitch,
                                                      Steinberg::Vst::String128 name) SMTG_OVERRIDE;
    Steinberg::Vst::UnitID PLUGIN_API getSelectedUnit() SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API selectUnit(Steinberg::Vst::UnitID unitId) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API getUnitByBus(Steinberg::Vst::MediaType type, Steinberg::Vst::BusDirection dir,
                                               Steinberg::int32 busIndex, Steinberg::int32 channel,
                                               Steinberg::Vst::UnitID& unitId) SMTG_OVERRIDE;
    Steinberg::tresult PLUGIN_API setUnitProgramData(Steinberg::int32 listOrUnitId, Steinberg::int32 programIndex,
                                                     Steinberg::IBStream* data) SMTG_OVERRIDE;

    // --- IMidiMapping ---
    Steinberg::tresult PLUGIN_API getMidiControllerAssignment(Steinberg::int32 busIndex, Steinberg::int16 channel,
                                                              Steinberg::Vst::CtrlNumber midiControllerNumber,
                                                              Steinberg::Vst::ParamID& id) SMTG_OVERRIDE;

    OBJ_METHODS(IEffectVST3, SingleComponentEffect)

    // --- Operations of the plug-in base that reach the host ---
    void ShowHostParamMenu(int index, int x, int y) override;
    void BeginParamGesture(int index) override;
    void SendParamToHost(int index, double normalised) override;
    void EndParamGesture(int index) override;
    void ReservedHook3() override;
    bool IsOfflineRender() override;
    int HostSamplePosition() override;
    double HostTempo() override;
    void HostTimeSignature(int& numerator, int& denominator) override;
    void HostTransport(ITransportInfo* info) override;
    void RequestViewResize(int width, int height) override;
    void SetLatencySamples(int samples) override;
    bool EmitMidiMessage(ITimedMidiMessage* message) override;

    // --- The views (UI thread) ---
    void ViewClosing(IEffectVST3View* view);
    void NotifyEditorOpened() { EditorOpened(); }
    void NotifyEditorClosed() { EditorClosed(); }
    void NotifyViewResizeDone() { ViewResizeDone(); }

protected:
    // The blocks that process has begun, the one running included. Changes that arrive with the
    // same count came with the same block, or between the same two blocks from the UI thread.
    // Read under the plug-in lock, under which process counts.
    uint64_t BlocksBegun() const { return blocksBegun; }

private:
    // A normalised value from the host, held to 0..1 before any conversion sees it (NaN gives 0):
    // the conversions expect 0..1, and a host may send anything.
    static double HeldNormalised(double value);

    void AddBuses();
    void AddHostParameters();
    // Adds a parameter to the container, which takes a reference of its own; the caller keeps its
    // reference. Throws std::bad_alloc when memory runs out; the container may then keep an index
    // entry without its parameter, which removeAll clears.
    void AddHostParameter(Steinberg::Vst::Parameter* parameter);
    void IdentifyHostApplication(Steinberg::FUnknown* context);
    Steinberg::Vst::UnitID UnitIdForGroup(IParamRecord* record);
    Steinberg::Vst::ProcessContext ContextCopy();

    void ApplyParameterChanges(Steinberg::Vst::IParameterChanges* changes);
    void ApplyParameterChange(Steinberg::Vst::ParamID id, double normalised);
    // The block's count events, count > 0, for HandleMidiMessage; `frames` is the block's sample
    // count.
    void ApplyNoteEvents(Steinberg::Vst::IEventList* events, Steinberg::int32 count, Steinberg::int32 frames);
    void DisconnectLines();
    // The audio of a block; Sample is the block's sample type (float or double). These run on the
    // audio thread inside process, under the plug-in lock, and allocate nothing.
    template <typename Sample>
    void RenderAudio(const Steinberg::Vst::ProcessData& data);
    // A block of any arrangement and length, of frames frames, rendered in slices of at most the
    // block length that the scratch buffers hold, one after the other, as one block.
    template <typename Sample>
    void RenderSlices(const Steinberg::Vst::ProcessData& data, int frames);
    // Frames frames of the host's buffers, from firstFrame on.
    template <typename Sample>
    void RenderSlice(const Steinberg::Vst::ProcessData& data, int firstFrame, int frames);
    // The block in one go, when its buses are the common arrangement (the main input bus and the
    // first output bus, active, with two channels each, onto two input and two output lines) and
    // it is no longer than the block length; false, with nothing done, for any other block.
    // Always inlined: a call and frame of its own would cost every block about ten instructions.
    template <typename Sample>
    [[gnu::always_inline]] bool RenderStereo(const Steinberg::Vst::ProcessData& data, int frames);
    // Silence in frames frames of every connected output channel.
    template <typename Sample>
    void SilenceOutputs(const Steinberg::Vst::ProcessData& data, int frames);
    // Connect the lines to the host's channels and point their slots (and, in the 32-bit path,
    // the output lines' host destinations) at frame firstFrame of them; an input line that no
    // host channel feeds renders frames frames from silence.
    template <typename Sample>
    void WireInputs(const Steinberg::Vst::ProcessData& data, int firstFrame, int frames);
    template <typename Sample>
    void WireOutputs(const Steinberg::Vst::ProcessData& data, int firstFrame);

    // The lines of a plug-in with two input and two output lines, for RenderStereo; null for other
    // line counts. Set by the constructor; the lines live as long as the plug-in.
    IInputLine* stereoInputs[2] = {nullptr, nullptr};
    IOutputLine* stereoOutputs[2] = {nullptr, nullptr};
    Steinberg::int32 sideChainChannels = 0;
    Steinberg::Vst::ProcessContext lastContext{};
    std::vector<IEffectVST3View*> openViews;
    // Set by a first initialize, cleared by terminate: buses and host-side parameters exist.
    bool initialised = false;
    // Set by the first successful setupProcessing.
    bool processingSetUp = false;
    uint64_t blocksBegun = 0;
};
