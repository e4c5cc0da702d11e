// The Linux module entries: the host hands over the shared library's handle after loading it and
// calls ModuleExit before unloading it. Hosts that load the module more than once call them in
// pairs: the first entry stores the handle and the last exit clears it.
//
// Threads: the host calls both from its main thread.
void* moduleHandle = nullptr;

namespace
{
int moduleEntries = 0;
}  // namespace

extern "C"
{
    __attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
    __attribute__((visibility("default"))) bool ModuleExit(void);
}

bool ModuleEntry(void* sharedLibraryHandle)
{
    if (++moduleEntries == 1) moduleHandle = sharedLibraryHandle;
    return true;
}

// False for an exit without an entry.
bool ModuleExit(void)
{
    if (moduleEntries == 0) return false;
    if (--moduleEntries == 0) moduleHandle = nullptr;
    return true;
}
