// The machine a program runs on, and the machine a host's executable is
// built for: on a Windows for ARM64 they tell which plug-in image an editor
// loads.
#pragma once
#include <windows.h>
#include <stddef.h>

// The Windows's native machine (machineArm64, machineAmd64, ...), from
// IsWow64Process2, looked up at run time: Windows before 10 1709 lacks it,
// and ran on no ARM64 machine that runs x64 programs. machineUnknown when it
// is missing or fails.
unsigned short systemNativeMachine();

// The headers of a program image are read up to here: the PE header of a
// real image starts within its first few hundred bytes.
enum { imageHeaderBytesRead = 4096 };

// The machine of an executable (an image that is no DLL) from the first
// `size` bytes of its file: the file header's machine, when the headers are
// whole within them, and the optional header's kind (PE32 or PE32+) agrees
// with it. An ARM64X program holds ARM64's value, an ARM64EC one x64's,
// which is how the loader takes them, so they route as ARM64 and x64.
// machineUnknown for anything else, other machines included.
unsigned short executableMachineOf(const unsigned char *bytes, size_t size);

// The same of a file on disk, of which at most imageHeaderBytesRead bytes
// are read; machineUnknown when it cannot be read.
unsigned short readExecutableMachine(const WCHAR *path);
