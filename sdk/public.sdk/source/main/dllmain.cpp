// The Windows module entry: records the module's instance handle when the DLL is attached.
#include <windows.h>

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
