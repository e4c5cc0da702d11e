#pragma once

#include "pluginterfaces/base/ipluginbase.h"
#include "pluginterfaces/base/smartpointer.h"

#include <string>

namespace host
{

// Loads a VST 3 module the way hosts do and finds its exports. Natively it opens the shared
// library with dlopen and calls ModuleEntry(handle) when the module exports it, and ModuleExit
// before closing it; on Windows it uses LoadLibraryW and calls InitDll and ExitDll. A module
// without GetPluginFactory is refused before its entry is called.
//
// Paths are UTF-8 (converted to UTF-16 for LoadLibraryW). Every failure is reported by a false or
// null answer and a message in Error(); nothing throws or aborts.
//
// The factory must be released before the module is unloaded: unloading frees its code. Use the
// loader on one thread (hosts load modules on the UI thread).
class ModuleLoader
{
public:
    // The binary layouts of a bundle.
    enum class Platform
    {
        kWindows,  // X.vst3/Contents/x86_64-win/X.vst3
        kLinux,    // X.vst3/Contents/x86_64-linux/X.so
    };

    // The platform this program runs on.
    static Platform ThisPlatform();
    // The module binary inside a bundle folder named X.vst3 (a trailing separator is allowed),
    // for the given platform; "" when the folder name does not end in ".vst3" or has nothing
    // before it.
    static std::string BundleBinary(const std::string& bundlePath, Platform platform = ThisPlatform());

    ModuleLoader() = default;
    // Unloads the module when one is loaded.
    ~ModuleLoader();

    ModuleLoader(const ModuleLoader&) = delete;
    ModuleLoader& operator=(const ModuleLoader&) = delete;

    // Loads the module binary at path, unloading any module loaded before. False on failure, with
    // nothing loaded: the library could not be opened, it exports no GetPluginFactory, or its
    // entry function answered false.
    bool Load(const std::string& path);
    // Load(BundleBinary(bundlePath)), with a message of its own for a folder that is no bundle.
    bool LoadBundle(const std::string& bundlePath);
    // Calls the module's exit function (when it has one and its entry succeeded) and closes the
    // library. Nothing happens when no module is loaded.
    void Unload();

    bool IsLoaded() const { return handle != nullptr; }
    // The path of the loaded module, "" when none.
    const std::string& Path() const { return path; }
    // What the last failed call went wrong with; "" after a call that succeeded.
    const std::string& Error() const { return error; }

    // Calls GetPluginFactory. The answer owns the reference that the export hands out; null on
    // failure (no module loaded, or the export answered null).
    Steinberg::IPtr<Steinberg::IPluginFactory> Factory();
    // The address of any export of the loaded module, null when there is no such export.
    void* Symbol(const char* name) const;

private:
    void* handle = nullptr;
    bool entered = false;
    std::string path;
    std::string error;
};

}  // namespace host
