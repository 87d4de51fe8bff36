/*
 * Tells the machine Windows itself runs on, asked of kernel32, and the machine a program file is
 * built for, read from its PE headers. For a file, readExecutableMachine loads the leading bytes
 * and executableMachineOf walks them from the DOS header to the optional header's magic, checking
 * sizes before it follows the offset stored in the file.
 */
#include "host_machine.h"
#include "base/image_width.h"

typedef BOOL(WINAPI *IsWow64Process2Function)(HANDLE, USHORT *, USHORT *);

unsigned short systemNativeMachine()
{
    HMODULE kernel = GetModuleHandleA("kernel32.dll");
    IsWow64Process2Function query =
        kernel ? (IsWow64Process2Function)(void *)GetProcAddress(kernel, "IsWow64Process2") : nullptr;
    USHORT process = 0, native = 0;
    // The process's own machine is not used: it is set to unknown for a process outside WOW64,
    // while native is filled either way.
    if (!query || !query(GetCurrentProcess(), &process, &native))
        return machineUnknown;
    return native;
}

static unsigned readU16(const unsigned char *at)
{
    // Built byte by byte, low byte first, so the address needs no alignment: 0B 02 gives 0x20B.
    return (unsigned)at[0] | (unsigned)at[1] << 8;
}

static unsigned long readU32(const unsigned char *at)
{
    return (unsigned long)readU16(at) | (unsigned long)readU16(at + 2) << 16;
}

enum {
    dosHeaderSize = 64,
    peOffsetField = 0x3C,
    peSignatureSize = 4,
    fileHeaderSize = 20,
    magicSize = 2,
    pe32Magic = 0x10B,
    pe32PlusMagic = 0x20B,
    executableImageFlag = 0x0002,
    dllFlag = 0x2000,
};

unsigned short executableMachineOf(const unsigned char *bytes, size_t size)
{
    if (size < dosHeaderSize || bytes[0] != 'M' || bytes[1] != 'Z')
        return machineUnknown;
    unsigned long pe = readU32(bytes + peOffsetField);
    // Comparing pe with size first keeps the unsigned subtraction from wrapping. The 26 bytes
    // needed reach through the magic, so with 4096 bytes pe may be 4070 at most.
    if (pe > size || size - pe < peSignatureSize + fileHeaderSize + magicSize)
        return machineUnknown;
    const unsigned char *header = bytes + pe;
    if (header[0] != 'P' || header[1] != 'E' || header[2] || header[3])
        return machineUnknown;
    const unsigned char *file = header + peSignatureSize;
    unsigned machine = readU16(file), optionalSize = readU16(file + 16), flags = readU16(file + 18);
    unsigned magic = readU16(file + fileHeaderSize);
    if (optionalSize < magicSize || !(flags & executableImageFlag) || (flags & dllFlag))
        return machineUnknown;
    if (machine == machineI386)
        return magic == pe32Magic ? machineI386 : machineUnknown;
    if (machine == machineAmd64 || machine == machineArm64)
        return magic == pe32PlusMagic ? (unsigned short)machine : machineUnknown;
    return machineUnknown;
}

unsigned short readExecutableMachine(const WCHAR *path)
{
    // A running host keeps its executable open; reading it is still allowed.
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return machineUnknown;
    LARGE_INTEGER size = {};
    unsigned char headers[imageHeaderBytesRead];
    DWORD wanted = 0, read = 0;
    // A file under 64 bytes leaves wanted at 0, which skips the read; one of 1,000 bytes is read
    // whole, one of 100,000 up to 4096.
    if (GetFileSizeEx(file, &size) && size.QuadPart >= dosHeaderSize)
        wanted = size.QuadPart < imageHeaderBytesRead ? (DWORD)size.QuadPart : (DWORD)imageHeaderBytesRead;
    bool whole = wanted && ReadFile(file, headers, wanted, &read, nullptr) && read == wanted;
    CloseHandle(file);
    return whole ? executableMachineOf(headers, read) : machineUnknown;
}
