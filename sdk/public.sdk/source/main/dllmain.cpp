// The Windows module entry: records the module's instance handle when the DLL is attached, and
// hands back at unload what the statically linked C++ runtime would keep until the process ends.
#include <windows.h>

// Any header of the C++ library tells which library it is (__GLIBCXX__ for libstdc++).
#include <cstddef>

HINSTANCE ghInst = nullptr;
void* moduleHandle = nullptr;

extern "C" BOOL WINAPI DllMain(HINSTANCE hInst, DWORD dwReason, LPVOID /*lpvReserved*/)
{
    if (dwReason == DLL_PROCESS_ATTACH)
    {
        ghInst = hInst;
        moduleHandle = hInst;
    }
    return TRUE;
}

#if defined(__GLIBCXX__)
// libstdc++ keeps an emergency pool for exceptions thrown while the heap is exhausted (about
// 70 kB), allocated while the module loads and never freed: the runtime expects to live as long as
// the process. Every copy of the module that a host loads and unloads (plug-in scans do it again
// and again) would lose it. __freeres, the runtime's hook for leak checkers, frees it; it must run
// after every other static destructor of the module, since any of them may still throw. This
// object is the first one the module constructs (the lowest priority number), so the runtime
// destroys it last.
namespace __gnu_cxx
{
void __freeres() noexcept;
}

namespace
{
struct RuntimePoolRelease
{
    ~RuntimePoolRelease() { __gnu_cxx::__freeres(); }
};
RuntimePoolRelease runtimePoolRelease __attribute__((init_priority(101)));
}  // namespace
#endif
