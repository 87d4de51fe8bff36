// The headers of a program image, as small as the loader's checks allow: a
// DOS header naming the PE header, the file header and the optional
// header's kind. Enough for a reader of an executable's machine.
#pragma once
#include <string>

struct PeHeaders {
    unsigned short machine;
    unsigned short magic = 0x20B;          // PE32+; 0x10B: PE32
    unsigned short flags = 0x0002 | 0x0020;  // an executable image, large addresses
    unsigned long peOffset = 0x80;
};

inline std::string peHeaderBytes(const PeHeaders &h)
{
    const size_t optionalSize = 0xF0;
    std::string bytes(h.peOffset + 4 + 20 + optionalSize, '\0');
    auto put16 = [&](size_t at, unsigned v) {
        bytes[at] = (char)(v & 0xFF);
        bytes[at + 1] = (char)(v >> 8);
    };
    bytes[0] = 'M';
    bytes[1] = 'Z';
    put16(0x3C, h.peOffset & 0xFFFF);
    put16(0x3E, (unsigned)(h.peOffset >> 16));
    bytes.replace(h.peOffset, 4, std::string("PE\0\0", 4));
    put16(h.peOffset + 4, h.machine);
    put16(h.peOffset + 4 + 16, optionalSize);
    put16(h.peOffset + 4 + 18, h.flags);
    put16(h.peOffset + 4 + 20, h.magic);
    return bytes;
}

// An ARM64, x64 or x86 executable's headers.
inline std::string executableHeaders(unsigned short machine)
{
    PeHeaders h{machine};
    if (machine == 0x014C)
        h.magic = 0x10B;
    return peHeaderBytes(h);
}
