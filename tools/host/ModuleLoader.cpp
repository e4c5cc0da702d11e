/*
 * Opens a module's shared library, runs its entry function and hands out its factory and exports.
 * Two sets of helpers with the same names, one for Windows and one for other systems, wrap the
 * system calls, so the class code is written once. Load works on a local handle and stores it in
 * the members after the export check and the entry call have passed; Unload, Factory and Symbol
 * then work from that stored handle. LoadBundle first turns a folder into a binary path and goes
 * on through Load.
 */
#include "tools/host/ModuleLoader.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#endif

using namespace Steinberg;

namespace host
{
namespace
{
using GetFactoryFunction = IPluginFactory*(PLUGIN_API*)();

constexpr const char* kBundleSuffix = ".vst3";

bool EndsWith(const std::string& text, const std::string& suffix)
{
    // The size test must come first: for a shorter text the unsigned subtraction would wrap and
    // compare would throw for a position out of range.
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string WithoutTrailingSeparators(std::string path)
{
    while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
    // A path of one character is left alone, so "/" stays "/", while "a/X.vst3//" becomes
    // "a/X.vst3".
    return path;
}

// Exports travel as void* (FindExport turns GetProcAddress's FARPROC into one, which keeps the
// compiler's function-cast check quiet); this gives one back the function type it has.
template <typename Function>
Function AsFunction(void* address)
{
    return reinterpret_cast<Function>(address);
}

#ifdef _WIN32
using InitFunction = bool(PLUGIN_API*)();
using ExitFunction = bool(PLUGIN_API*)();
constexpr const char* kEntryName = "InitDll";
constexpr const char* kExitName = "ExitDll";

std::wstring Widened(const std::string& text)
{
    if (text.empty()) return std::wstring();
    // This call without a buffer only asks for the length in UTF-16 units. MB_ERR_INVALID_CHARS
    // makes malformed UTF-8 answer 0, which ends as an empty string and lets OpenLibrary report
    // the path.
    const int size =
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), nullptr, 0);
    if (size <= 0) return std::wstring();
    std::wstring wide(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(), static_cast<int>(text.size()), &wide[0], size);
    return wide;
}

std::string Narrowed(const wchar_t* text)
{
    // The length -1 counts the terminating null too: "abc" gives 4, the last resize cuts the
    // string to 3, and a size of 1 means an empty text.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return std::string();
    std::string narrow(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &narrow[0], size, nullptr, nullptr);
    narrow.resize(static_cast<size_t>(size - 1));
    return narrow;
}

// The system's text for the calling thread's last error, with its code.
std::string LastSystemError()
{
    // Read before any other system call, since a later one may replace the thread's last error.
    const DWORD code = GetLastError();
    wchar_t* message = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and writes its address
    // into message, hence the cast of a pointer to a pointer. The buffer is ours to free with
    // LocalFree, after the text has been copied out.
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
    std::string text = length > 0 && message != nullptr ? Narrowed(message) : std::string();
    if (message != nullptr) LocalFree(message);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    // Some texts carry an insert for the file name ("Bad EXE format for %1.").
    for (size_t at = text.find("%1"); at != std::string::npos; at = text.find("%1", at))
        text.replace(at, 2, "the file");
    return "error " + std::to_string(code) + (text.empty() ? "" : ": " + text);
}

void* OpenLibrary(const std::string& path, std::string& failure)
{
    std::wstring wide = Widened(path);
    if (wide.empty())
    {
        failure = "the path is not valid UTF-8";
        return nullptr;
    }
    // BundleBinary joins its parts with '/', while LoadLibraryW wants backslashes.
    for (wchar_t& unit : wide)
    {
        if (unit == L'/') unit = L'\\';
    }
    HMODULE module = LoadLibraryW(wide.c_str());
    if (module == nullptr) failure = LastSystemError();
    return reinterpret_cast<void*>(module);
}

void CloseLibrary(void* handle)
{
    FreeLibrary(reinterpret_cast<HMODULE>(handle));
}

void* FindExport(void* handle, const char* name)
{
    return reinterpret_cast<void*>(GetProcAddress(reinterpret_cast<HMODULE>(handle), name));
}

// InitDll takes no argument. The unused handle keeps the signature equal to the other platform's,
// so Load can call either one.
bool CallEntry(void* /*handle*/, void* entry)
{
    return AsFunction<InitFunction>(entry)();
}

#else
using EntryFunction = bool(PLUGIN_API*)(void*);
using ExitFunction = bool(PLUGIN_API*)();
constexpr const char* kEntryName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";

void* OpenLibrary(const std::string& path, std::string& failure)
{
    // RTLD_LOCAL keeps the module's symbols out of the lookup of libraries loaded later, which
    // matters because every module exports the same names.
    void* handle = dlopen(path.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        // dlerror clears the message it returns, so it is called once and the answer kept.
        const char* message = dlerror();
        failure = message != nullptr ? message : "dlopen failed";
        // dlerror names the file first; the caller's message names it already.
        const std::string named = path + ": ";
        if (failure.compare(0, named.size(), named) == 0) failure.erase(0, named.size());
    }
    return handle;
}

void CloseLibrary(void* handle)
{
    dlclose(handle);
}

void* FindExport(void* handle, const char* name)
{
    return dlsym(handle, name);
}

bool CallEntry(void* handle, void* entry)
{
    return AsFunction<EntryFunction>(entry)(handle);
}
#endif
}  // namespace

ModuleLoader::Platform ModuleLoader::ThisPlatform()
{
#ifdef _WIN32
    return Platform::kWindows;
#else
    return Platform::kLinux;
#endif
}

// Works on the text alone and does not look at the disk. For Linux, "/p/Gain.vst3/" gives
// "/p/Gain.vst3/Contents/x86_64-linux/Gain.so". The suffix is compared with its case.
std::string ModuleLoader::BundleBinary(const std::string& bundlePath, Platform platform)
{
    const std::string bundle = WithoutTrailingSeparators(bundlePath);
    const size_t separator = bundle.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? bundle : bundle.substr(separator + 1);
    if (!EndsWith(folder, kBundleSuffix) || folder.size() == std::string(kBundleSuffix).size()) return std::string();

    const std::string name = folder.substr(0, folder.size() - std::string(kBundleSuffix).size());
    switch (platform)
    {
    case Platform::kWindows: return bundle + "/Contents/x86_64-win/" + name + ".vst3";
    case Platform::kLinux: return bundle + "/Contents/x86_64-linux/" + name + ".so";
    }
    return std::string();
}

ModuleLoader::~ModuleLoader()
{
    Unload();
}

bool ModuleLoader::Load(const std::string& modulePath)
{
    // The old module goes first, so every failure below leaves the members in their unloaded
    // state.
    Unload();
    error.clear();

    std::string failure;
    void* library = OpenLibrary(modulePath, failure);
    if (library == nullptr)
    {
        error = "cannot load module " + modulePath + ": " + failure;
        return false;
    }
    if (FindExport(library, "GetPluginFactory") == nullptr)
    {
        CloseLibrary(library);
        error = "module " + modulePath + " exports no GetPluginFactory";
        return false;
    }
    // The entry function is optional. When it is missing, entered stays false and Unload skips the
    // exit function; when it answers false, the library is closed without calling the exit.
    void* entry = FindExport(library, kEntryName);
    if (entry != nullptr && !CallEntry(library, entry))
    {
        CloseLibrary(library);
        error = std::string(kEntryName) + " of module " + modulePath + " answered false";
        return false;
    }

    handle = library;
    entered = entry != nullptr;
    path = modulePath;
    return true;
}

bool ModuleLoader::LoadBundle(const std::string& bundlePath)
{
    const std::string binary = BundleBinary(bundlePath);
    if (binary.empty())
    {
        // Load is not reached here, so the previous module is unloaded to keep the rule that a
        // failed load leaves nothing loaded.
        Unload();
        error = bundlePath + " is not a VST 3 bundle (a folder named NAME.vst3)";
        return false;
    }
    return Load(binary);
}

void ModuleLoader::Unload()
{
    if (handle == nullptr) return;
    if (entered)
    {
        // The exit function has to run while its code is still mapped, so before CloseLibrary. It
        // is optional, and its answer is ignored.
        if (void* exit = FindExport(handle, kExitName)) AsFunction<ExitFunction>(exit)();
    }
    CloseLibrary(handle);
    handle = nullptr;
    entered = false;
    path.clear();
}

IPtr<IPluginFactory> ModuleLoader::Factory()
{
    error.clear();
    if (handle == nullptr)
    {
        error = "no module is loaded";
        return nullptr;
    }
    // Needs no null test, because Load refuses a module without this export.
    auto getFactory = AsFunction<GetFactoryFunction>(FindExport(handle, "GetPluginFactory"));
    IPluginFactory* factory = getFactory();
    if (factory == nullptr)
    {
        error = "GetPluginFactory of module " + path + " answered no factory";
        return nullptr;
    }
    // The export hands over a reference already counted; owned takes it without adding another,
    // which would never be released.
    return owned(factory);
}

void* ModuleLoader::Symbol(const char* name) const
{
    return handle != nullptr && name != nullptr ? FindExport(handle, name) : nullptr;
}

}  // namespace host
