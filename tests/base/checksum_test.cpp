#include "base/checksum.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>

// The CRC-32 one bit at a time, straight from its definition (reflected
// polynomial 0xEDB88320, all ones in and out): slow, and independent of any
// table the routine under test may use.
static unsigned long crc32BitByBit(const unsigned char *bytes, size_t size)
{
    unsigned long crc = 0xFFFFFFFFul;
    for (size_t i = 0; i < size; i++) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; bit++)
            crc = (crc >> 1) ^ (0xEDB88320ul & (0ul - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFul;
}

// Bytes that repeat nowhere near a table's or a word's length.
static std::vector<unsigned char> mixedBytes(size_t size)
{
    std::vector<unsigned char> bytes(size);
    unsigned long state = 20260104ul;
    for (unsigned char &b : bytes) {
        state = state * 1103515245ul + 12345ul;
        b = (unsigned char)(state >> 16);
    }
    return bytes;
}

TEST(Checksum, PublishedVectors)
{
    struct Case { std::string bytes; unsigned long crc; } cases[] = {
        {"", 0x00000000ul},
        {"a", 0xE8B7BE43ul},
        {"abc", 0x352441C2ul},
        {"123456789", 0xCBF43926ul},  // the check value of CRC-32/ISO-HDLC
        {"The quick brown fox jumps over the lazy dog", 0x414FA339ul},
        {std::string(32, '\0'), 0x190A55ADul},
        {std::string(32, '\xFF'), 0xFF6CAB0Bul},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.crc, crc32Continue(0, c.bytes.data(), c.bytes.size())) << '"' << c.bytes << '"';
}

TEST(Checksum, AgreesWithTheDefinitionAtAnyStartAndLength)
{
    // Starts off every alignment, lengths round the sizes a word-wide
    // routine switches at, and the installer's 64 KB and 1 MB slices.
    std::vector<unsigned char> bytes = mixedBytes((1u << 20) + 64);
    struct Case { size_t start, size; } cases[] = {
        {0, 1},       {1, 7},       {3, 8},      {5, 31},     {7, 32},         {2, 33},          {6, 63},
        {1, 64},      {3, 255},     {4, 256},    {5, 1000},   {7, 4097},       {1, 65536},       {0, 65537},
        {3, 1u << 20}, {0, (1u << 20) + 64},
    };
    for (const Case &c : cases)
        EXPECT_EQ(crc32BitByBit(bytes.data() + c.start, c.size), crc32Continue(0, bytes.data() + c.start, c.size))
            << "start " << c.start << ", " << c.size << " bytes";
}

TEST(Checksum, ContinuesAcrossPiecesOfAnySize)
{
    // As the writers check a file slice by slice: the pieces' CRC-32, each
    // continued from the one before, is the whole's.
    std::vector<unsigned char> bytes = mixedBytes(300000);
    unsigned long whole = crc32BitByBit(bytes.data(), bytes.size());
    for (size_t piece : {1u, 3u, 64u, 4099u, 65536u, 299999u}) {
        unsigned long crc = 0;
        for (size_t at = 0; at < bytes.size(); at += piece)
            crc = crc32Continue(crc, bytes.data() + at, bytes.size() - at < piece ? bytes.size() - at : piece);
        EXPECT_EQ(whole, crc) << piece << "-byte pieces";
    }
}
