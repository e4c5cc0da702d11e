// The Linux module entries: the host hands over the shared library's handle after loading it and
// calls ModuleExit before unloading it.
void* moduleHandle = nullptr;

extern "C"
{
    __attribute__((visibility("default"))) bool ModuleEntry(void* sharedLibraryHandle);
    __attribute__((visibility("default"))) bool ModuleExit(void);
}

bool ModuleEntry(void* sharedLibraryHandle)
{
    moduleHandle = sharedLibraryHandle;
    return true;
}

bool ModuleExit(void)
{
    moduleHandle = nullptr;
    return true;
}
