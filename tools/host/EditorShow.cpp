/*
 * Loads a plug-in module, opens its first audio effect class and shows that class's editor in a
 * window on the calling thread. ShowEditor drives it in a fixed order: instance, one block of
 * settings, schedule, view, frame. It then either saves a picture after the timeline was played
 * ahead, or serves the window while LivePlay runs the schedule. LivePlay works on the instance's
 * processor and on the schedule, so it must stop before either goes. Pictures pass from window
 * pixels through libpng into memory, and reach a file only once fully encoded. Without Windows,
 * ShowEditor ends in an error.
 */
#include "tools/host/EditorShow.h"

#include "tools/host/Files.h"
#include "tools/host/HostContext.h"
#include "tools/host/LivePlay.h"
#include "tools/host/LiveSchedule.h"
#include "tools/host/MidiDelivery.h"
#include "tools/host/MidiFile.h"
#include "tools/host/ModuleClasses.h"
#include "tools/host/ModuleLoader.h"
#include "tools/host/PluginInstance.h"
#include "tools/host/ProcessBlock.h"
#include "tools/host/TestParameterChanges.h"
#include "tools/host/TextFormat.h"
#include "tools/host/WavFile.h"

#include "pluginterfaces/gui/iplugview.h"

#include <png.h>

#include <memory>
#include <ostream>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace Steinberg;
using namespace Steinberg::Vst;

namespace host
{
namespace
{

#ifdef _WIN32
const char* const kFrameClass = "QuorvitanHostEditorFrame";

// Turns the user's close into a flag that Serve polls, and leaves the destruction of the frame to
// ShowEditor.
LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_CLOSE)
    {
        // The host removes the view first; the loop sees the window gone.
        ShowWindow(window, SW_HIDE);
        // A new window's user data is 0, and nothing else here sets it, so any other value tells
        // Serve to stop.
        SetWindowLongPtrA(window, GWLP_USERDATA, 1);
        // DefWindowProcA would answer WM_CLOSE by destroying the frame, and with it the child
        // windows of a view that is still attached.
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

// Makes the visible frame so that its client area, not its outer edge, has the view's size. Null
// when Windows refuses.
HWND MakeFrame(const ViewRect& size, const std::string& title)
{
    WNDCLASSA frameClass{};
    frameClass.lpfnWndProc = &FrameProc;
    frameClass.hInstance = GetModuleHandleA(nullptr);
    frameClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    frameClass.lpszClassName = kFrameClass;
    // A second call in one process fails here because the name is taken, which does no harm: the
    // first registration still serves. If there is none at all, CreateWindowExA returns null.
    RegisterClassA(&frameClass);
    // There is no sizing border and no maximize box, so the user cannot drag the client area away
    // from the view's size.
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE;
    RECT outer{0, 0, size.getWidth(), size.getHeight()};
    // The rectangle grows outwards from 0, 0, so left and top turn negative; the outer size is
    // therefore taken as differences below.
    AdjustWindowRect(&outer, style, FALSE);
    return CreateWindowExA(0, kFrameClass, title.c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT, outer.right - outer.left,
                           outer.bottom - outer.top, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// Serves the window's messages for the time given (0: no end), until the user closes the frame,
// or until the watch, asked after every round of messages, answers true.
void Serve(HWND frame, DWORD milliseconds, const std::function<bool(void*)>& watch)
{
    const ULONGLONG end = GetTickCount64() + milliseconds;
    MSG message;
    while ((milliseconds == 0 || GetTickCount64() < end) && GetWindowLongPtrA(frame, GWLP_USERDATA) == 0)
    {
        // The null window takes messages for every window of this thread, so the plug-in's child
        // windows and timers are served too.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
        if (watch && watch(frame)) return;
        // Sleeps until a message comes or 10 ms pass, so that the deadline and the watch are still
        // looked at in a quiet window without spinning.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
}

#endif

// The pixels as 8-bit RGB rows.
std::vector<png_byte> RgbOf(const std::vector<uint32_t>& pixels)
{
    std::vector<png_byte> rgb(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        // Each cast keeps the low 8 bits: 0x00FF8040 gives 255, then 0xFF80 cut to 128, then 64.
        rgb[i * 3] = static_cast<png_byte>(pixels[i] >> 16);
        rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
        rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
    }
    return rgb;
}

// libpng hands over its output piece by piece; the io pointer is the vector that EncodePng
// registered.
void AppendToBytes(png_structp png, png_bytep data, size_t length)
{
    auto* bytes = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    bytes->insert(bytes->end(), data, data + length);
}

// Memory needs no flush, but a null in its place would make libpng use its default, which treats
// the io pointer as a FILE.
void FlushNothing(png_structp) {}

// The header and the rows, through the write structure; false when libpng fails (it jumps back
// here).
bool WriteRows(png_structp png, png_infop info, const std::vector<png_byte>& rgb, int width, int height)
{
    // Returns 0 when first called, and non-zero when a later libpng call fails and jumps back. The
    // jump runs no destructors, so keep objects that need them out of this function; the pixel
    // rows belong to the caller for that reason.
    if (setjmp(png_jmpbuf(png)) != 0) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Rows lie end to end at 3 bytes a pixel: with a width of 400, row 2 starts at byte 2400.
    for (int y = 0; y < height; ++y) png_write_row(png, &rgb[static_cast<size_t>(y) * width * 3]);
    png_write_end(png, info);
    return true;
}

// The PNG file's bytes; false when libpng fails.
bool EncodePng(const std::vector<uint32_t>& pixels, int width, int height, std::vector<uint8_t>& bytes)
{
    const std::vector<png_byte> rgb = RgbOf(pixels);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool encoded = false;
    if (info != nullptr)
    {
        png_set_write_fn(png, &bytes, &AppendToBytes, &FlushNothing);
        encoded = WriteRows(png, info, rgb, width, height);
    }
    // Reached on success and failure alike; libpng accepts null structures here. After a failure,
    // bytes may hold part of a file and must not be used.
    png_destroy_write_struct(&png, &info);
    return encoded;
}

// One block of silence that carries the settings to the plug-in.
bool HandSettings(PluginInstance& instance, const std::string& className, const std::vector<ParamSetting>& changes,
                  std::string& error)
{
    TestParameterChanges parameterChanges;
    for (const ParamSetting& setting : changes)
    {
        ParamID id = 0;
        if (!ResolveParameter(instance, className, setting.param, id, error)) return false;
        parameterChanges.AddChange(id, 0, setting.normalised);
        // The processor gets the value through the block and the controller gets it here, so that
        // the editor opens showing what the processor was given.
        if (instance.controller) instance.controller->setParamNormalized(id, setting.normalised);
    }
    ProcessBlock block(instance.BlockLayout());
    block.SetParameterChanges(&parameterChanges);
    if (instance.processor->process(block.Data()) != kResultOk)
        return Failed(error, "class " + Quoted(className) + " refused to process a block");
    return true;
}

// Longer timelines are refused: played ahead they would keep the window from opening for long.
constexpr double kLongestTimeline = 3600.0;

// The cast to int makes the text "3600 seconds"; to_string of the double would add six decimals.
std::string LongestText()
{
    return std::to_string(static_cast<int>(kLongestTimeline)) + " seconds";
}

// The notes of a MIDI file (and its poly pressure), each at its sample. Controllers and other
// messages are left out: only notes move the envelope's history.
bool ScheduleNotes(const std::string& path, double rate, std::vector<TimedEvent>& events, std::string& error)
{
    if (path.empty()) return true;
    MidiFile midi;
    if (!ReadAndDecode(path, midi, error)) return false;
    // Only the last event is tested, which counts on the events being in order of time.
    if (!midi.events.empty() && !(midi.events.back().seconds <= kLongestTimeline))
        return Failed(error, path + ": notes longer than " + LongestText() + " are not played into the editor");
    for (const MidiFile::Event& message : midi.events)
    {
        Event event{};
        if (AsEvent(message, event)) events.push_back(TimedEvent{SampleAt(message.seconds, rate), event});
    }
    return true;
}

// Turns the timed settings into changes at sample positions, stopping at the first one with a bad
// time or an unresolved parameter.
bool ScheduleAutomation(PluginInstance& instance, const std::string& className, const EditorSettings& settings,
                        double rate, std::vector<TimedChange>& changes, std::string& error)
{
    for (const ParamSetting& setting : settings.automation)
    {
        // Both ends of the range are allowed. The negated form also refuses a time that is not a
        // number, for which every comparison is false.
        if (!(setting.seconds >= 0.0 && setting.seconds <= kLongestTimeline))
            return Failed(error, "the change of parameter " + setting.param + " at " + SecondsText(setting.seconds) +
                                     " lies outside 0 .. " + LongestText());
        ParamID id = 0;
        if (!ResolveParameter(instance, className, setting.param, id, error)) return false;
        changes.push_back(TimedChange{SampleAt(setting.seconds, rate), id, setting.normalised});
    }
    return true;
}

// The timeline of the blocks: the notes, the automation, the input and the loop.
bool MakeSchedule(PluginInstance& instance, const std::string& className, const EditorSettings& settings,
                  WavFile& input, std::unique_ptr<LiveSchedule>& schedule, std::string& error)
{
    // The rate comes from the prepared instance, so this must run after Prepare; otherwise the
    // sample positions would not match the blocks.
    const double rate = instance.Setup().sampleRate;
    std::vector<TimedEvent> events;
    std::vector<TimedChange> changes;
    if (!ScheduleNotes(settings.midi, rate, events, error) ||
        !ScheduleAutomation(instance, className, settings, rate, changes, error))
        return false;
    const int64_t period = SampleAt(settings.loop, rate);
    // A period of 0 means no loop, so without this test a tiny positive loop that comes to 0
    // samples would quietly play once.
    if (settings.loop > 0.0 && period < 1)
        return Failed(error, "a loop of " + SecondsText(settings.loop) + " is shorter than one sample");
    // The input's samples are handed over here; the caller must have taken the channel count
    // before.
    schedule = std::make_unique<LiveSchedule>(std::move(events), std::move(changes), std::move(input.channels), period);
    // End is one past the last position: a last change at sample 1000 gives 1001, so a period of
    // 1000 is refused and 1001 accepted.
    if (period > 0 && period < schedule->End())
        return Failed(error, "a loop of " + SecondsText(settings.loop) +
                                 " is not longer than the notes and changes, the last of which comes at " +
                                 SecondsText(static_cast<double>(schedule->End() - 1) / rate));
    return true;
}

}  // namespace

bool ShowEditor(const EditorSettings& settings, std::ostream& out, std::string& error)
{
    WavFile input;
    if (!settings.input.empty() && !ReadAndDecode(settings.input, input, error)) return false;
    // Declared so that they go in the reverse order: the audio thread (joined), the schedule it
    // reads, the instance, factory, context, module.
    ModuleLoader loader;
    HostContext context;
    IPtr<IPluginFactory> factory;
    PluginInstance instance{context};
    std::unique_ptr<LiveSchedule> schedule;
    std::unique_ptr<LivePlay> live;
    if (!LoadModule(loader, settings.module, factory, error)) return false;
    std::string className;
    bool opened = false;
    // Only the first audio effect class is tried; if it fails to open, the later ones are not.
    for (const ClassEntry& entry : Classes(*factory))
    {
        if (!IsAudioEffect(entry.info)) continue;
        className = FieldText(entry.info.name);
        if (!instance.Open(*factory, entry.info, error)) return false;
        opened = true;
        break;
    }
    if (!opened) return Failed(error, "module " + settings.module + " has no audio module class");
    PluginInstance::Preparation preparation;
    // With an input, its format rules the set-up: a stereo file at 48000 Hz gives 2 channels and
    // 48000. Otherwise the preparation keeps its defaults.
    if (!input.channels.empty())
    {
        preparation.channels = static_cast<int32>(input.channels.size());
        preparation.setup.sampleRate = input.sampleRate;
    }
    if (!instance.Prepare(preparation, error) || !instance.Start(error)) return false;
    if (!HandSettings(instance, className, settings.changes, error)) return false;
    if (!MakeSchedule(instance, className, settings, input, schedule, error)) return false;
    live =
        std::make_unique<LivePlay>(*instance.processor, instance.BlockLayout(), instance.Setup().sampleRate, *schedule);
    // A screenshot shows the timeline played once, ahead, the same every time.
    if (!settings.screenshot.empty() && !live->PlayAhead(schedule->End()))
        return Failed(error, "class " + Quoted(className) + " refused to process a block");

    IPtr<IPlugView> view;
    // createView returns a reference that the caller owns; owned takes it over without adding
    // another.
    if (instance.controller) view = owned(instance.controller->createView(ViewType::kEditor));
    if (!view) return Failed(error, "class " + Quoted(className) + " has no editor");
    if (view->isPlatformTypeSupported(kPlatformTypeHWND) != kResultOk)
        return Failed(error, "class " + Quoted(className) +
                                 " offers no editor window here (its view refuses the \"HWND\" type)");
    ViewRect size;
    if (view->getSize(&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
        return Failed(error, "class " + Quoted(className) + " gives its editor no size");
#ifdef _WIN32
    HWND frame = MakeFrame(size, className);
    if (frame == nullptr) return Failed(error, "cannot make a window for the editor");
    // The view needs an existing parent window, so the frame comes first and is destroyed here
    // when the view refuses it.
    if (view->attached(frame, kPlatformTypeHWND) != kResultOk)
    {
        DestroyWindow(frame);
        return Failed(error, "class " + Quoted(className) + " could not open its editor window");
    }
    // From here on failures are kept in done instead of returning, because the view must be
    // removed and the frame destroyed on every path.
    bool done = true;
    if (!settings.screenshot.empty())
    {
        // A few ticks of the editor's timer: the first paints are on the screen.
        Serve(frame, 300, nullptr);
        const std::vector<uint32_t> pixels = ReadWindowPixels(frame, 0, 0, size.getWidth(), size.getHeight());
        // WritePng sets its own message; the next line supplies one only when there were no pixels
        // to write.
        done = !pixels.empty() && WritePng(settings.screenshot, pixels, size.getWidth(), size.getHeight(), error);
        if (pixels.empty()) Failed(error, "cannot read the editor window's pixels");
        if (done)
            out << "wrote " << settings.screenshot << " (" << size.getWidth() << " x " << size.getHeight() << ")\n";
    }
    else
    {
        live->Start();
        // 2.5 seconds become 2500 ms; 0 stays 0, which serves until the user or the watch ends it.
        Serve(frame, static_cast<DWORD>(settings.seconds * 1000.0), settings.watch);
        // The window is closed: the audio thread ends before the view and the plug-in go.
        live->Stop();
        // Read after Stop has joined the thread, so the results are final. A refused block fails
        // the run, while dropped events only earn a note.
        if (live->Refused()) done = Failed(error, "class " + Quoted(className) + " refused to process a block");
        if (live->Dropped() > 0)
            out << "note: " << live->Dropped() << " events and changes did not fit into their blocks\n";
    }
    // The view lets go of its windows while their parent still exists, and is released before the
    // frame is destroyed.
    view->removed();
    view = nullptr;
    DestroyWindow(frame);
    return done;
#else
    static_cast<void>(out);
    return Failed(error, "the editor window needs Windows");
#endif
}

bool WritePng(const std::string& path, const std::vector<uint32_t>& pixels, int width, int height, std::string& error)
{
    std::vector<uint8_t> bytes;
    // The sign tests come first, so the product is taken from positive numbers only: 4 by 3 needs
    // exactly 12 pixels.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<size_t>(width) * height ||
        !EncodePng(pixels, width, height, bytes))
        return Failed(error, "cannot write " + path);
    return WriteBytes(path, bytes, error);
}

std::vector<uint32_t> ReadWindowPixels(void* window, int x, int y, int width, int height)
{
    std::vector<uint32_t> pixels;
#ifdef _WIN32
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the bitmap top-down; a positive one would put the bottom row first.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows have no padding, so width times height values cover the bitmap
    // exactly.
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HWND source = static_cast<HWND>(window);
    HDC screen = GetDC(source);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (bitmap != nullptr)
    {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, x, y, SRCCOPY);
        // GDI may hold drawing calls back in a batch; the copy must be finished before the bits
        // are read directly.
        GdiFlush();
        const auto* copied = static_cast<const uint32_t*>(bits);
        pixels.assign(copied, copied + static_cast<size_t>(width) * height);
        // The top byte carries no colour and may hold anything: 0xFF102030 becomes 0x00102030.
        for (uint32_t& pixel : pixels) pixel &= 0xFFFFFFu;
        // A bitmap cannot be deleted while it is selected, so the old one goes back first.
        // Deleting it frees bits, which is why the pixels were copied out above.
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(source, screen);
#else
    static_cast<void>(window);
    static_cast<void>(x);
    static_cast<void>(y);
    static_cast<void>(width);
    static_cast<void>(height);
#endif
    return pixels;
}

}  // namespace host
