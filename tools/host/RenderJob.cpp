#include "tools/host/RenderJob.h"

#include "tools/host/HostContext.h"
#include "tools/host/MidiFile.h"
#include "tools/host/ModuleLoader.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestEventList.h"
#include "tools/host/TestParameterChanges.h"

#include "pluginterfaces/base/funknown.h"
#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/vst/ivstaudioprocessor.h"
#include "pluginterfaces/vst/ivstcomponent.h"
#include "pluginterfaces/vst/ivsteditcontroller.h"
#include "pluginterfaces/vst/ivstevents.h"
#include "pluginterfaces/vst/ivstmidicontrollers.h"
#include "pluginterfaces/vst/ivstprocesscontext.h"
#include "public.sdk/source/common/memorystream.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <utility>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
// An input sample whose magnitude is at most this counts as silence in the note's gain.
constexpr double kSilence = 1e-6;
constexpr int32 kLargestBlock = 1 << 20;
// The room of the event list and of the parameter changes of one block.
constexpr int32 kEventsPerBlock = 1024;
constexpr int32 kQueuesPerBlock = 64;
constexpr int32 kPointsPerQueue = 512;

// --- Files ---

bool ReadBytes(const std::string& path, std::vector<uint8_t>& bytes, std::string& error)
{
    std::error_code code;
    if (std::filesystem::is_directory(path, code))
    {
        error = path + " is a folder, not a file";
        return false;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        error = "cannot open " + path;
        return false;
    }
    std::vector<uint8_t> read((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (file.bad())
    {
        error = "cannot read " + path;
        return false;
    }
    bytes = std::move(read);
    return true;
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (file) file.close();
    if (!file)
    {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

// --- Text ---

// A fixed-size text field of the SDK, which need not end in a zero.
std::string FieldText(const char8* field, size_t size)
{
    size_t length = 0;
    while (length < size && field[length] != '\0') ++length;
    return std::string(field, length);
}

template <size_t N>
std::string FieldText(const char8 (&field)[N])
{
    return FieldText(field, N);
}

void AppendUtf8(std::string& out, uint32_t code)
{
    if (code < 0x80)
        out += static_cast<char>(code);
    else if (code < 0x800)
    {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else if (code < 0x10000)
    {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    else
    {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A UTF-16 String128 in UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf8(const String128 text)
{
    std::string out;
    const size_t size = 128;
    for (size_t i = 0; i < size && text[i] != 0; ++i)
    {
        const uint32_t unit = static_cast<uint16_t>(text[i]);
        uint32_t code = unit;
        if (unit >= 0xD800 && unit < 0xE000)
        {
            const uint32_t low = i + 1 < size ? static_cast<uint16_t>(text[i + 1]) : 0;
            if (unit < 0xDC00 && low >= 0xDC00 && low < 0xE000)
            {
                code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
            else
                code = 0xFFFD;
        }
        AppendUtf8(out, code);
    }
    return out;
}

std::string Hex(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(value));
    return text;
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string ChannelsText(int64_t count)
{
    return std::to_string(count) + (count == 1 ? " channel" : " channels");
}

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

// The id as four characters ('aftt') when all four are letters or digits, else "".
std::string FourCharacters(uint32_t id)
{
    std::string text;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        const char c = static_cast<char>((id >> shift) & 0xFF);
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "";
        text += c;
    }
    return "'" + text + "'";
}

std::string ClassIdText(const TUID cid)
{
    std::string text;
    for (int i = 0; i < 16; ++i)
    {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X", static_cast<unsigned>(static_cast<uint8_t>(cid[i])));
        text += hex;
        if (i % 4 == 3 && i < 15) text += ' ';
    }
    return text;
}

// The name of a result code. The codes differ between platforms (COM values on Windows), so they
// are compared, not switched over.
std::string ResultName(tresult result)
{
    const struct
    {
        tresult code;
        const char* name;
    } names[] = {
        {kResultOk, "kResultOk"},
        {kResultFalse, "kResultFalse"},
        {kNoInterface, "kNoInterface"},
        {kInvalidArgument, "kInvalidArgument"},
        {kNotImplemented, "kNotImplemented"},
        {kInternalError, "kInternalError"},
        {kNotInitialized, "kNotInitialized"},
        {kOutOfMemory, "kOutOfMemory"},
    };
    for (const auto& entry : names)
    {
        if (entry.code == result) return entry.name;
    }
    return "result " + std::to_string(result);
}

// The names of the flags that are set, each after a blank.
std::string FlagNames(uint32_t flags, std::initializer_list<std::pair<uint32_t, const char*>> names)
{
    std::string text;
    for (const auto& name : names)
    {
        if (flags & name.first) text += std::string(" ") + name.second;
    }
    return text;
}

std::string Lowered(std::string text)
{
    for (char& c : text)
    {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

std::string GainText(double gain)
{
    return Fixed(gain, 4) + " (" + (gain > 0.0 ? Fixed(20.0 * std::log10(gain), 2) + " dB" : "-inf dB") + ")";
}

int64_t SampleAt(double seconds, double sampleRate)
{
    return static_cast<int64_t>(std::floor(seconds * sampleRate + 0.5));
}

// --- The module and the plug-in ---

bool LoadModule(ModuleLoader& loader, const std::string& module, IPtr<IPluginFactory>& factory, std::string& error)
{
    std::error_code code;
    if (!std::filesystem::exists(module, code))
    {
        error = "no such module: " + module;
        return false;
    }
    const bool loaded = std::filesystem::is_directory(module, code) ? loader.LoadBundle(module) : loader.Load(module);
    if (loaded) factory = loader.Factory();
    if (!loaded || !factory)
    {
        error = loader.Error();
        return false;
    }
    return true;
}

// One plug-in instance: a class's component, initialised with the host context, its audio
// processor, and the component as edit controller when it is one. Closing (or destroying) it
// terminates the component and releases every interface, which must happen before the factory
// and the module go.
class Instance
{
public:
    explicit Instance(HostContext& context) : context(context) {}
    ~Instance() { Close(); }

    Instance(const Instance&) = delete;
    Instance& operator=(const Instance&) = delete;

    bool Open(IPluginFactory& factory, const PClassInfo& info, std::string& error)
    {
        Close();
        const std::string name = Quoted(FieldText(info.name));
        void* created = nullptr;
        const tresult made = factory.createInstance(info.cid, IComponent::iid, &created);
        if (made != kResultOk || created == nullptr)
        {
            error = "the factory refused to create class " + name + " (" + ResultName(made) + ")";
            return false;
        }
        component = owned(static_cast<IComponent*>(created));
        const tresult initialised = component->initialize(&context);
        if (initialised != kResultOk)
        {
            component = nullptr;
            error = "initialize of class " + name + " answered " + ResultName(initialised);
            return false;
        }
        initialisedComponent = true;
        processor = FUnknownPtr<IAudioProcessor>(component);
        controller = FUnknownPtr<IEditController>(component);
        midiMapping = FUnknownPtr<IMidiMapping>(component);
        return true;
    }

    void Close()
    {
        midiMapping = nullptr;
        controller = nullptr;
        processor = nullptr;
        if (component && initialisedComponent) component->terminate();
        initialisedComponent = false;
        component = nullptr;
    }

    // The controller's parameters, in its order; empty without a controller.
    std::vector<ParameterInfo> Parameters() const
    {
        std::vector<ParameterInfo> parameters;
        const int32 count = controller ? controller->getParameterCount() : 0;
        for (int32 i = 0; i < count; ++i)
        {
            ParameterInfo info{};
            if (controller->getParameterInfo(i, info) == kResultOk) parameters.push_back(info);
        }
        return parameters;
    }

    std::vector<BusInfo> Buses(MediaType type, BusDirection direction) const
    {
        std::vector<BusInfo> buses;
        const int32 count = component->getBusCount(type, direction);
        for (int32 i = 0; i < count; ++i)
        {
            BusInfo info{};
            if (component->getBusInfo(type, direction, i, info) == kResultOk) buses.push_back(info);
        }
        return buses;
    }

    IPtr<IComponent> component;
    IPtr<IAudioProcessor> processor;
    IPtr<IEditController> controller;
    IPtr<IMidiMapping> midiMapping;

private:
    HostContext& context;
    bool initialisedComponent = false;
};

struct ClassEntry
{
    PClassInfo info{};
    bool hasInfo2 = false;
    PClassInfo2 info2;
};

std::vector<ClassEntry> Classes(IPluginFactory& factory)
{
    FUnknownPtr<IPluginFactory2> factory2(&factory);
    std::vector<ClassEntry> classes;
    const int32 count = factory.countClasses();
    for (int32 i = 0; i < count; ++i)
    {
        ClassEntry entry;
        if (factory.getClassInfo(i, &entry.info) != kResultOk) continue;
        entry.hasInfo2 = factory2 && factory2->getClassInfo2(i, &entry.info2) == kResultOk;
        classes.push_back(entry);
    }
    return classes;
}

bool IsAudioEffect(const PClassInfo& info)
{
    return FieldText(info.category) == kVstAudioEffectClass;
}

SpeakerArrangement ArrangementFor(int32 channels)
{
    if (channels == 1) return SpeakerArr::kMono;
    if (channels >= 64) return ~SpeakerArrangement(0);
    return (SpeakerArrangement(1) << channels) - 1;
}

// --- Listing ---

void ListBuses(const Instance& instance, std::ostream& out)
{
    const struct
    {
        MediaType type;
        BusDirection direction;
        const char* name;
    } kinds[] = {
        {kAudio, kInput, "audio input"},
        {kAudio, kOutput, "audio output"},
        {kEvent, kInput, "event input"},
        {kEvent, kOutput, "event output"},
    };
    for (const auto& kind : kinds)
    {
        const std::vector<BusInfo> buses = instance.Buses(kind.type, kind.direction);
        for (size_t i = 0; i < buses.size(); ++i)
        {
            const BusInfo& bus = buses[i];
            out << "  " << kind.name << " bus " << i << " " << Quoted(Utf8(bus.name)) << ": "
                << ChannelsText(bus.channelCount) << ", " << (bus.busType == kMain ? "main" : "aux")
                << FlagNames(bus.flags, {{BusInfo::kDefaultActive, "default-active"},
                                         {BusInfo::kIsControlVoltage, "control-voltage"}})
                << "\n";
        }
    }
}

void ListProcessing(const Instance& instance, std::ostream& out)
{
    if (!instance.processor)
    {
        out << "  no audio processor\n";
        return;
    }
    IAudioProcessor& processor = *instance.processor;
    out << "  latency " << processor.getLatencySamples() << " samples, tail " << processor.getTailSamples()
        << " samples, 32-bit samples " << (processor.canProcessSampleSize(kSample32) == kResultOk ? "yes" : "no")
        << ", 64-bit samples " << (processor.canProcessSampleSize(kSample64) == kResultOk ? "yes" : "no") << "\n";
}

void ListParameters(const Instance& instance, std::ostream& out)
{
    if (!instance.controller)
    {
        out << "  parameters: the component is not its own edit controller; not listed\n";
        return;
    }
    const std::vector<ParameterInfo> parameters = instance.Parameters();
    out << "  " << parameters.size() << " parameters:\n";
    for (const ParameterInfo& info : parameters)
    {
        String128 text{};
        const bool hasText =
            instance.controller->getParamStringByValue(info.id, info.defaultNormalizedValue, text) == kResultOk;
        const std::string code = FourCharacters(info.id);
        out << "    id " << info.id << " (" << Hex(info.id) << (code.empty() ? "" : " " + code) << ") "
            << Quoted(Utf8(info.title)) << ", short " << Quoted(Utf8(info.shortTitle)) << ", units "
            << Quoted(Utf8(info.units)) << ", default " << Fixed(info.defaultNormalizedValue, 6)
            << (hasText ? " " + Quoted(Utf8(text)) : "") << ", steps " << info.stepCount << ", unit " << info.unitId
            << ", flags " << Hex(static_cast<uint32_t>(info.flags))
            << FlagNames(static_cast<uint32_t>(info.flags), {{ParameterInfo::kCanAutomate, "can-automate"},
                                                             {ParameterInfo::kIsReadOnly, "read-only"},
                                                             {ParameterInfo::kIsWrapAround, "wrap-around"},
                                                             {ParameterInfo::kIsList, "list"},
                                                             {ParameterInfo::kIsHidden, "hidden"},
                                                             {ParameterInfo::kIsProgramChange, "program-change"},
                                                             {ParameterInfo::kIsBypass, "bypass"}})
            << "\n";
    }
}

void ListClass(int index, const ClassEntry& entry, std::ostream& out)
{
    out << "class " << index << ": " << Quoted(FieldText(entry.info.name)) << ", category "
        << Quoted(FieldText(entry.info.category));
    if (entry.hasInfo2)
    {
        out << ", sub-categories " << Quoted(FieldText(entry.info2.subCategories)) << ", vendor "
            << Quoted(FieldText(entry.info2.vendor)) << ", version " << Quoted(FieldText(entry.info2.version))
            << ", SDK " << Quoted(FieldText(entry.info2.sdkVersion)) << ", class flags " << Hex(entry.info2.classFlags);
    }
    out << ", cardinality " << entry.info.cardinality << "\n  cid " << ClassIdText(entry.info.cid) << "\n";
}

// --- Rendering ---

// A note as the MIDI file plays it, for the report: from its note-on to its note-off.
struct NoteSpan
{
    uint8_t channel;
    uint8_t pitch;
    uint8_t velocity;
    double onSeconds;
    double offSeconds;
    bool released;
};

// Pairs each note-off (or note-on of velocity 0) with the earliest sounding note of its channel and
// pitch. Notes that are never released sound to the end.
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

// The peak of |out| / |in| over frames [begin, end), on the channels both sides have, where the
// input is not silent; negative when the input is silent throughout.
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

// A control change, channel pressure or pitch bend as the VST 3 controller number that a plug-in
// maps to a parameter, with the normalised value.
void AsController(const MidiFile::Event& message, CtrlNumber& controller, ParamValue& value)
{
    switch (message.Kind())
    {
    case 0xB0:
        controller = static_cast<CtrlNumber>(message.data1);
        value = message.data2 / 127.0;
        return;
    case 0xD0:
        controller = static_cast<CtrlNumber>(kAfterTouch);
        value = message.data1 / 127.0;
        return;
    default:
        controller = static_cast<CtrlNumber>(kPitchBend);
        value = ((message.data2 << 7) | message.data1) / 16383.0;
        return;
    }
}

// One change of a parameter, or one event, at a sample of the input.
struct TimedChange
{
    int64_t sample;
    ParamID id;
    ParamValue value;
};

struct TimedEvent
{
    int64_t sample;
    Event event;
};

template <typename Timed>
void SortBySample(std::vector<Timed>& timed)
{
    std::stable_sort(timed.begin(), timed.end(), [](const Timed& a, const Timed& b) { return a.sample < b.sample; });
}

// The render, step by step. It owns the module, the instance and the buffers; destroying it ends
// processing, terminates the instance and unloads the module, in that order.
class Renderer
{
public:
    Renderer(const RenderJob::Settings& settings, std::ostream& out, std::string& error)
        : settings(settings), out(out), error(error)
    {
    }

    ~Renderer() { Stop(); }

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    bool Run()
    {
        return CheckSettings() && ReadInputs() && OpenPlugin() && ScheduleChanges() && ScheduleMidi() &&
               ConfigureBuses() && SetUpProcessing() && RestoreState() && Start() && ProcessAll() && Stop() &&
               WriteOutput() && SaveState() && Report();
    }

private:
    bool Fail(const std::string& message)
    {
        error = message;
        return false;
    }

    bool CheckSettings()
    {
        if (settings.module.empty() || settings.input.empty() || settings.output.empty())
            return Fail("a render needs a module, an input file and an output file");
        if (settings.blockSize < 1 || settings.blockSize > kLargestBlock)
            return Fail("block size " + std::to_string(settings.blockSize) + " is outside 1 .. " +
                        std::to_string(kLargestBlock));
        for (const RenderJob::ParamSetting& change : settings.changes)
        {
            if (!(change.normalised >= 0.0 && change.normalised <= 1.0))
                return Fail("the value of parameter " + change.param + " is " + Fixed(change.normalised, 6) +
                            ", outside the normalised range 0 .. 1");
            if (!(change.seconds >= 0.0 && std::isfinite(change.seconds)))
                return Fail("the change of parameter " + change.param + " is at " + Fixed(change.seconds, 6) +
                            " s, not a time in the input");
        }
        return true;
    }

    bool ReadInputs()
    {
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!ReadBytes(settings.input, bytes, error)) return false;
        if (!input.Decode(bytes, problem)) return Fail(settings.input + ": " + problem);
        if (!settings.midi.empty())
        {
            if (!ReadBytes(settings.midi, bytes, error)) return false;
            if (!midi.Decode(bytes, problem)) return Fail(settings.midi + ": " + problem);
        }
        if (!settings.stateIn.empty() && !ReadBytes(settings.stateIn, state, error)) return false;
        frames = static_cast<int64_t>(input.Frames());
        // With 32-bit samples the plug-in sees the input in single precision; so do the gains.
        if (!settings.doublePrecision)
        {
            for (std::vector<double>& channel : input.channels)
            {
                for (double& sample : channel) sample = static_cast<float>(sample);
            }
        }
        return true;
    }

    bool OpenPlugin()
    {
        if (!LoadModule(loader, settings.module, factory, error)) return false;
        for (const ClassEntry& entry : Classes(*factory))
        {
            if (!IsAudioEffect(entry.info)) continue;
            className = FieldText(entry.info.name);
            if (!instance.Open(*factory, entry.info, error)) return false;
            if (!instance.processor) return Fail("class " + Quoted(className) + " is no audio processor");
            return true;
        }
        return Fail("module " + settings.module + " has no audio module class");
    }

    // The id of a parameter given by id or title; it must be one of the controller's when there is one.
    bool ResolveParameter(const std::string& text, ParamID& id)
    {
        const std::vector<ParameterInfo> parameters = instance.Parameters();
        const bool hex = text.size() > 2 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X') &&
                         text.find_first_not_of("0123456789abcdefABCDEF", 2) == std::string::npos;
        const bool decimal =
            !text.empty() && text.size() <= 10 && text.find_first_not_of("0123456789") == std::string::npos;
        if (hex || decimal)
        {
            const unsigned long long value = std::strtoull(text.c_str(), nullptr, hex ? 16 : 10);
            if (value > 0xFFFFFFFFull) return Fail("parameter id " + text + " is beyond 32 bits");
            id = static_cast<ParamID>(value);
            if (!instance.controller) return true;
            for (const ParameterInfo& info : parameters)
            {
                if (info.id == id) return true;
            }
            return Fail("class " + Quoted(className) + " has no parameter with id " + text);
        }
        if (!instance.controller)
            return Fail("parameter " + Quoted(text) + ": class " + Quoted(className) +
                        " is not its own edit controller, so only numeric ids can be given");
        for (const ParameterInfo& info : parameters)
        {
            if (Lowered(Utf8(info.title)) == Lowered(text))
            {
                id = info.id;
                return true;
            }
        }
        return Fail("class " + Quoted(className) + " has no parameter titled " + Quoted(text));
    }

    bool ScheduleChanges()
    {
        for (const RenderJob::ParamSetting& setting : settings.changes)
        {
            TimedChange change{SampleAt(setting.seconds, input.sampleRate), 0, setting.normalised};
            if (change.sample > 0 && change.sample >= frames)
                return Fail("the change of parameter " + setting.param + " at " + Fixed(setting.seconds, 3) +
                            " s lies after the end of the input (" +
                            Fixed(static_cast<double>(frames) / input.sampleRate, 3) + " s)");
            if (!ResolveParameter(setting.param, change.id)) return false;
            changes.push_back(change);
        }
        return true;
    }

    // The parameter that the plug-in maps a MIDI controller of a channel to; false when none.
    bool MappedParameter(uint8_t channel, CtrlNumber controller, ParamID& id)
    {
        return instance.midiMapping &&
               instance.midiMapping->getMidiControllerAssignment(0, channel, controller, id) == kResultOk;
    }

    bool ScheduleMidi()
    {
        for (const MidiFile::Event& message : midi.events)
        {
            const int64_t sample = SampleAt(message.seconds, input.sampleRate);
            Event event{};
            event.busIndex = 0;
            ParamID id = 0;
            switch (message.Kind())
            {
            case 0x90:
            case 0x80:
                if (message.Kind() == 0x90 && message.data2 > 0)
                {
                    event.type = Event::kNoteOnEvent;
                    event.noteOn = NoteOnEvent{message.Channel(), message.data1, 0.0f, message.data2 / 127.0f, 0, -1};
                }
                else
                {
                    event.type = Event::kNoteOffEvent;
                    const float velocity = message.Kind() == 0x80 ? message.data2 / 127.0f : 0.0f;
                    event.noteOff = NoteOffEvent{message.Channel(), message.data1, velocity, -1, 0.0f};
                }
                events.push_back(TimedEvent{sample, event});
                break;
            case 0xA0:
                event.type = Event::kPolyPressureEvent;
                event.polyPressure = PolyPressureEvent{message.Channel(), message.data1, message.data2 / 127.0f, -1};
                events.push_back(TimedEvent{sample, event});
                break;
            case 0xB0:
            case 0xD0:
            case 0xE0:
            {
                CtrlNumber controller = 0;
                ParamValue value = 0.0;
                AsController(message, controller, value);
                if (MappedParameter(message.Channel(), controller, id))
                    changes.push_back(TimedChange{sample, id, value});
                else
                    ++unmapped;
                break;
            }
            default: ++unmapped; break;
            }
        }
        SortBySample(changes);
        SortBySample(events);
        return true;
    }

    bool ConfigureBuses()
    {
        audioInputs = instance.Buses(kAudio, kInput);
        audioOutputs = instance.Buses(kAudio, kOutput);
        if (audioInputs.empty() || audioOutputs.empty())
            return Fail("class " + Quoted(className) + " has no audio input or no audio output bus");
        const int32 channels = static_cast<int32>(input.channels.size());
        if (audioInputs[0].channelCount != channels && !Rearrange(channels)) return false;

        const struct
        {
            MediaType type;
            BusDirection direction;
            bool present;
        } mainBuses[] = {
            {kAudio, kInput, true},
            {kAudio, kOutput, true},
            {kEvent, kInput, component().getBusCount(kEvent, kInput) > 0},
        };
        for (const auto& bus : mainBuses)
        {
            if (!bus.present) continue;
            const tresult result = component().activateBus(bus.type, bus.direction, 0, true);
            if (result != kResultOk)
                return Fail("activateBus of the first " + std::string(bus.type == kAudio ? "audio" : "event") +
                            (bus.direction == kInput ? " input" : " output") + " answered " + ResultName(result));
        }
        if (!events.empty() && !mainBuses[2].present)
            out << "warning: class " << Quoted(className) << " has no event input; the notes are not delivered\n";
        return true;
    }

    // Asks for main buses of the input's channel count.
    bool Rearrange(int32 channels)
    {
        std::vector<SpeakerArrangement> inputs(audioInputs.size());
        std::vector<SpeakerArrangement> outputs(audioOutputs.size());
        for (size_t i = 0; i < inputs.size(); ++i)
            processor().getBusArrangement(kInput, static_cast<int32>(i), inputs[i]);
        for (size_t i = 0; i < outputs.size(); ++i)
            processor().getBusArrangement(kOutput, static_cast<int32>(i), outputs[i]);
        inputs[0] = ArrangementFor(channels);
        outputs[0] = ArrangementFor(channels);
        const tresult result = processor().setBusArrangements(inputs.data(), static_cast<int32>(inputs.size()),
                                                              outputs.data(), static_cast<int32>(outputs.size()));
        audioInputs = instance.Buses(kAudio, kInput);
        audioOutputs = instance.Buses(kAudio, kOutput);
        if (result != kResultOk || audioInputs.empty() || audioInputs[0].channelCount != channels)
            return Fail(settings.input + " has " + ChannelsText(channels) + "; the main input of class " +
                        Quoted(className) + " has " +
                        ChannelsText(audioInputs.empty() ? 0 : audioInputs[0].channelCount) +
                        ", and setBusArrangements for " + ChannelsText(channels) + " answered " + ResultName(result));
        return true;
    }

    bool SetUpProcessing()
    {
        const int32 sampleSize = settings.doublePrecision ? kSample64 : kSample32;
        const char* sizeName = settings.doublePrecision ? "64-bit" : "32-bit";
        if (processor().canProcessSampleSize(sampleSize) != kResultOk)
            return Fail("class " + Quoted(className) + " cannot process " + sizeName + " samples");
        ProcessSetup setup{kOffline, sampleSize, settings.blockSize, static_cast<SampleRate>(input.sampleRate)};
        const tresult result = processor().setupProcessing(setup);
        if (result != kResultOk)
            return Fail("setupProcessing (" + std::to_string(input.sampleRate) + " Hz, " + sizeName +
                        " samples, blocks of " + std::to_string(settings.blockSize) + ") answered " +
                        ResultName(result));
        return true;
    }

    bool RestoreState()
    {
        if (settings.stateIn.empty()) return true;
        MemoryStream stream(state.data(), static_cast<TSize>(state.size()));
        const tresult result = component().setState(&stream);
        if (result != kResultOk) return Fail("setState with " + settings.stateIn + " answered " + ResultName(result));
        return true;
    }

    bool Start()
    {
        const tresult activated = component().setActive(true);
        if (activated != kResultOk) return Fail("setActive(true) answered " + ResultName(activated));
        active = true;
        const tresult started = processor().setProcessing(true);
        if (started != kResultOk && started != kNotImplemented)
            return Fail("setProcessing(true) answered " + ResultName(started));
        processing = true;
        return true;
    }

    bool ProcessAll()
    {
        ProcessBlock::Layout layout;
        layout.sampleSize = settings.doublePrecision ? kSample64 : kSample32;
        layout.frames = settings.blockSize;
        for (const BusInfo& bus : audioInputs) layout.inputs.push_back(bus.channelCount);
        for (const BusInfo& bus : audioOutputs) layout.outputs.push_back(bus.channelCount);
        ProcessBlock block(layout);
        TestEventList eventList(kEventsPerBlock);
        TestParameterChanges parameterChanges(kQueuesPerBlock, kPointsPerQueue);
        block.SetEvents(&eventList);
        block.SetParameterChanges(&parameterChanges);
        output.assign(static_cast<size_t>(audioOutputs[0].channelCount),
                      std::vector<double>(static_cast<size_t>(frames)));

        size_t nextEvent = 0;
        size_t nextChange = 0;
        for (int64_t start = 0; start < frames; start += settings.blockSize)
        {
            const int32 count = static_cast<int32>(std::min<int64_t>(settings.blockSize, frames - start));
            block.SetFrames(count);
            FillInputs(block, start, count);
            eventList.Clear();
            parameterChanges.Clear();
            for (; nextEvent < events.size() && events[nextEvent].sample < start + count; ++nextEvent)
            {
                Event event = events[nextEvent].event;
                event.sampleOffset = static_cast<int32>(events[nextEvent].sample - start);
                if (!eventList.Add(event))
                    return Fail("more than " + std::to_string(kEventsPerBlock) + " events in the block at " +
                                std::to_string(start) + "; give a smaller --block");
            }
            for (; nextChange < changes.size() && changes[nextChange].sample < start + count; ++nextChange)
            {
                const TimedChange& change = changes[nextChange];
                if (!parameterChanges.AddChange(change.id, static_cast<int32>(change.sample - start), change.value))
                    return Fail("too many parameter changes in the block at " + std::to_string(start) +
                                "; give a smaller --block");
            }
            block.SetContext(ContextAt(start));

            const tresult result = processor().process(block.Data());
            if (result != kResultOk)
                return Fail("process of the block at sample " + std::to_string(start) + " answered " +
                            ResultName(result));
            if (!block.GuardsIntact())
                return Fail("process of the block at sample " + std::to_string(start) +
                            " wrote outside the block's buffers");
            KeepOutputs(block, start, count);
        }
        undelivered = (events.size() - nextEvent) + (changes.size() - nextChange);
        return true;
    }

    void FillInputs(ProcessBlock& block, int64_t start, int32 count)
    {
        for (size_t c = 0; c < input.channels.size(); ++c)
        {
            const double* source = input.channels[c].data() + start;
            const int32 channel = static_cast<int32>(c);
            if (Sample64* wide = block.Input64(0, channel))
                std::copy(source, source + count, wide);
            else if (Sample32* narrow = block.Input32(0, channel))
                std::transform(source, source + count, narrow, [](double s) { return static_cast<Sample32>(s); });
        }
    }

    void KeepOutputs(ProcessBlock& block, int64_t start, int32 count)
    {
        for (size_t c = 0; c < output.size(); ++c)
        {
            double* target = output[c].data() + start;
            const int32 channel = static_cast<int32>(c);
            if (const Sample64* wide = block.Output64(0, channel))
                std::copy(wide, wide + count, target);
            else if (const Sample32* narrow = block.Output32(0, channel))
                std::copy(narrow, narrow + count, target);
        }
    }

    ProcessContext ContextAt(int64_t start) const
    {
        ProcessContext timing{};
        timing.state = ProcessContext::kPlaying;
        timing.sampleRate = input.sampleRate;
        timing.projectTimeSamples = start;
        timing.continousTimeSamples = start;
        return timing;
    }

    // Ends processing when it was started; safe to call again.
    bool Stop()
    {
        if (processing) processor().setProcessing(false);
        processing = false;
        if (active) component().setActive(false);
        active = false;
        return true;
    }

    bool WriteOutput()
    {
        WavFile wav;
        wav.sampleRate = input.sampleRate;
        wav.encoding = settings.outputEncoding;
        wav.channels = output;
        std::vector<uint8_t> bytes;
        std::string problem;
        if (!wav.Encode(bytes, problem)) return Fail(settings.output + ": " + problem);
        if (!WriteBytes(settings.output, bytes, error)) return false;
        if (settings.outputEncoding != WavFile::Encoding::kFloat32)
        {
            for (const std::vector<double>& channel : output)
                clipped += static_cast<size_t>(
                    std::count_if(channel.begin(), channel.end(), [](double s) { return !(std::fabs(s) <= 1.0); }));
        }
        return true;
    }

    bool SaveState()
    {
        if (settings.stateOut.empty()) return true;
        MemoryStream stream;
        const tresult result = component().getState(&stream);
        if (result != kResultOk) return Fail("getState answered " + ResultName(result));
        const std::vector<uint8_t> bytes(stream.getData(), stream.getData() + stream.getSize());
        return WriteBytes(settings.stateOut, bytes, error);
    }

    bool Report()
    {
        const double rate = input.sampleRate;
        out << "rendered " << settings.input << " through " << Quoted(className) << ": "
            << Fixed(static_cast<double>(frames) / rate, 3) << " s, "
            << ChannelsText(static_cast<int64_t>(input.channels.size())) << ", " << input.sampleRate << " Hz, "
            << (settings.doublePrecision ? "64" : "32") << "-bit samples, blocks of " << settings.blockSize << "\n";
        out << "output: " << settings.output << " (" << ChannelsText(static_cast<int64_t>(output.size())) << ", "
            << WavFile::EncodingName(settings.outputEncoding) << ")\n";
        if (!settings.stateOut.empty()) out << "state: " << settings.stateOut << "\n";
        if (clipped > 0) out << "warning: " << clipped << " samples beyond full scale were clipped\n";
        if (unmapped > 0)
            out << "note: " << unmapped << " MIDI messages the plug-in maps to no parameter were not delivered\n";
        if (undelivered > 0)
            out << "note: " << undelivered << " events and changes after the end of the input were not delivered\n";

        for (const NoteSpan& note : NoteSpans(midi))
        {
            out << "note " << static_cast<int>(note.pitch) << " velocity " << static_cast<int>(note.velocity) << " at "
                << Fixed(note.onSeconds, 3) << " s";
            const int64_t begin = SampleAt(note.onSeconds, rate);
            const int64_t end = note.released ? std::min(SampleAt(note.offSeconds, rate), frames) : frames;
            out << (note.released ? " to " + Fixed(note.offSeconds, 3) + " s" : " to the end");
            if (begin >= frames)
            {
                out << ": after the end of the input\n";
                continue;
            }
            const double peak = PeakGain(input.channels, output, begin, end);
            out << (peak < 0.0 ? ": silent input\n" : ": peak gain " + GainText(peak) + "\n");
        }
        return true;
    }

    IComponent& component() { return *instance.component; }
    IAudioProcessor& processor() { return *instance.processor; }

    const RenderJob::Settings& settings;
    std::ostream& out;
    std::string& error;

    // Declared in this order so that they go in the reverse one: instance, factory, context, module.
    ModuleLoader loader;
    HostContext context;
    IPtr<IPluginFactory> factory;
    Instance instance{context};
    std::string className;

    WavFile input;
    MidiFile midi;
    std::vector<uint8_t> state;
    int64_t frames = 0;
    std::vector<BusInfo> audioInputs;
    std::vector<BusInfo> audioOutputs;
    std::vector<TimedChange> changes;
    std::vector<TimedEvent> events;
    std::vector<std::vector<double>> output;
    bool active = false;
    bool processing = false;
    size_t unmapped = 0;
    size_t undelivered = 0;
    size_t clipped = 0;
};

// --- The demo ---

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

bool RenderJob::ListModule(const std::string& module, std::ostream& out)
{
    error.clear();
    ModuleLoader loader;
    HostContext context;
    IPtr<IPluginFactory> factory;
    if (!LoadModule(loader, module, factory, error)) return false;

    PFactoryInfo info{};
    if (factory->getFactoryInfo(&info) == kResultOk)
    {
        out << "module: " << loader.Path() << "\nfactory: vendor " << Quoted(FieldText(info.vendor)) << ", url "
            << Quoted(FieldText(info.url)) << ", e-mail " << Quoted(FieldText(info.email)) << ", flags "
            << Hex(static_cast<uint32_t>(info.flags))
            << FlagNames(static_cast<uint32_t>(info.flags),
                         {{PFactoryInfo::kClassesDiscardable, "classes-discardable"},
                          {PFactoryInfo::kLicenseCheck, "license-check"},
                          {PFactoryInfo::kComponentNonDiscardable, "component-non-discardable"},
                          {PFactoryInfo::kUnicode, "unicode"}})
            << "\n";
    }
    const std::vector<ClassEntry> classes = Classes(*factory);
    out << classes.size() << (classes.size() == 1 ? " class\n" : " classes\n");
    for (size_t i = 0; i < classes.size(); ++i)
    {
        ListClass(static_cast<int>(i), classes[i], out);
        if (!IsAudioEffect(classes[i].info)) continue;
        Instance instance(context);
        if (!instance.Open(*factory, classes[i].info, error)) return false;
        ListBuses(instance, out);
        ListProcessing(instance, out);
        ListParameters(instance, out);
    }
    return true;
}

bool RenderJob::Render(const Settings& settings, std::ostream& out)
{
    error.clear();
    Renderer renderer(settings, out, error);
    return renderer.Run();
}

bool RenderJob::MakeDemo(const std::string& folder, std::ostream& out)
{
    error.clear();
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
