/*
 * Writes a readable description of a plug-in module to a stream: its factory, its classes and, for
 * audio effects, the buses, processing properties and parameters. ListModule loads the module,
 * prints the factory's data, then goes through the classes and opens an instance for each audio
 * effect, which the helpers query. The output is written as it is gathered, so a failure part of
 * the way leaves the earlier lines in the stream.
 */
#include "tools/host/ModuleListing.h"

#include "tools/host/ModuleClasses.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/TextFormat.h"

#include <ostream>
#include <vector>

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{
void ListBuses(const PluginInstance& instance, std::ostream& out)
{
    // The four combinations of media type and direction, in the order in which they are printed.
    // Bus numbers start again at 0 for each of them.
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
            // A bus type other than kMain is printed as aux.
            out << "  " << kind.name << " bus " << i << " " << Quoted(Utf8(bus.name)) << ": "
                << ChannelsText(bus.channelCount) << ", " << (bus.busType == kMain ? "main" : "aux")
                << FlagNames(bus.flags, {{BusInfo::kDefaultActive, "default-active"},
                                         {BusInfo::kIsControlVoltage, "control-voltage"}})
                << "\n";
        }
    }
}

void ListProcessing(const PluginInstance& instance, std::ostream& out)
{
    // An instance can be open without a processor, so this is reported as a line of the listing
    // and not as an error.
    if (!instance.processor)
    {
        out << "  no audio processor\n";
        return;
    }
    IAudioProcessor& processor = *instance.processor;
    // Any answer other than kResultOk, an error code included, is printed as no.
    out << "  latency " << processor.getLatencySamples() << " samples, tail " << processor.getTailSamples()
        << " samples, 32-bit samples " << (processor.canProcessSampleSize(kSample32) == kResultOk ? "yes" : "no")
        << ", 64-bit samples " << (processor.canProcessSampleSize(kSample64) == kResultOk ? "yes" : "no") << "\n";
}

void ListParameters(const PluginInstance& instance, std::ostream& out)
{
    // The parameters are described by the controller, so without one there is nothing to ask; the
    // listing goes on.
    if (!instance.controller)
    {
        out << "  parameters: the component is not its own edit controller; not listed\n";
        return;
    }
    const std::vector<ParameterInfo> parameters = instance.Parameters();
    out << "  " << parameters.size() << " parameters:\n";
    for (const ParameterInfo& info : parameters)
    {
        // Cleared for each parameter, and printed just when the controller has filled it in.
        String128 text{};
        // Asks the controller how it displays the default value, so that the listing can show this
        // text beside the normalised number.
        const bool hasText =
            instance.controller->getParamStringByValue(info.id, info.defaultNormalizedValue, text) == kResultOk;
        // May be empty, in which case the space before it is left out as well.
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

// index is the position in the list from Classes, which can differ from the factory's own index
// when a class was skipped there.
void ListClass(int index, const ClassEntry& entry, std::ostream& out)
{
    out << "class " << index << ": " << Quoted(FieldText(entry.info.name)) << ", category "
        << Quoted(FieldText(entry.info.category));
    // These fields come from PClassInfo2, which is filled in just when the factory supplied it.
    if (entry.hasInfo2)
    {
        out << ", sub-categories " << Quoted(FieldText(entry.info2.subCategories)) << ", vendor "
            << Quoted(FieldText(entry.info2.vendor)) << ", version " << Quoted(FieldText(entry.info2.version))
            << ", SDK " << Quoted(FieldText(entry.info2.sdkVersion)) << ", class flags " << Hex(entry.info2.classFlags);
    }
    out << ", cardinality " << entry.info.cardinality << "\n  cid " << ClassIdText(entry.info.cid) << "\n";
}

}  // namespace

bool ListModule(const std::string& module, std::ostream& out, std::string& error)
{
    // Locals are destroyed in reverse order, so the factory pointer is released before the context
    // and the loader go away. Keep the loader first.
    ModuleLoader loader;
    HostContext context;
    IPtr<IPluginFactory> factory;
    if (!LoadModule(loader, module, factory, error)) return false;

    PFactoryInfo info{};
    // Factory data is optional here: if the call fails, this block with the module path is left
    // out and the classes are still listed.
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
        // Classes of other categories get their summary lines but are not instantiated.
        if (!IsAudioEffect(classes[i].info)) continue;
        // Lives for one pass of the loop, so an effect is gone before the next one is opened, and
        // before the factory is released.
        PluginInstance instance(context);
        // One effect that cannot be opened ends the whole listing; the classes after it are not
        // printed.
        if (!instance.Open(*factory, classes[i].info, error)) return false;
        ListBuses(instance, out);
        ListProcessing(instance, out);
        ListParameters(instance, out);
    }
    return true;
}

}  // namespace host
