// A DLL that lies beside the test program, as a planted one would lie beside
// an installer in a downloads folder.
#include <windows.h>

extern "C" __declspec(dllexport) int probeLibraryLoaded() { return 1; }
