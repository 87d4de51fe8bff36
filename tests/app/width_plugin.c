/* A stand-in filter plug-in: a real DLL of the width it is built for, whose
   one export tells that width. */
#include <windows.h>

__declspec(dllexport) int PluginWidth(void)
{
    return (int)sizeof(void *) * 8;
}

BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved)
{
    (void)instance;
    (void)reason;
    (void)reserved;
    return TRUE;
}
