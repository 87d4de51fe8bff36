// Payload files the build packed: installed byte for byte as they were
// given, decoded chunk by chunk, and never installed from a broken stream.
#include "base/lzma_stream.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/payload_file.h"
#include "resources/resource_ids.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>
#include <vector>

namespace {

const bool packing = strcmp(TARNWICK_COMPRESSION, "lzma") == 0;

std::string original(const std::string &unixPath)
{
    std::string content;
    return readWholeFile(windowsPathOf(unixPath), content) ? content : std::string("<unreadable>");
}

std::string fixture(const char *name)
{
    return original(std::string(PACKED_FIXTURES) + "/" + name);
}

std::string resourceOf(const char *name, int type)
{
    return resourceBytes(GetModuleHandleA(nullptr), name, MAKEINTRESOURCEA(type));
}

struct PackedPayload : ::testing::Test {
    TempFolder folder;
    ExclusionList exclusions;
    PayloadJob job{};

    void SetUp() override
    {
        exclusions.clear();
        job.module = GetModuleHandleA(nullptr);
        job.folder = folder.path().c_str();
        job.exclusions = &exclusions;
    }
    std::string installed(const char *file)
    {
        std::string content;
        return readWholeFile(folder.sub(file), content) ? content : std::string("<missing>");
    }
};

// Each kind of file the installer carries comes out as the maker gave it;
// the ones that pack are stored packed, noise is stored as it is.
TEST_F(PackedPayload, EveryKindInstallsAsGiven)
{
    const struct {
        const char *resource, *file;
        std::string given;
        bool packs;
    } items[] = {
        {"SSP__PLUGIN.8BF", "SspPlugin.8bf", original(PLUGIN_DLL_PATH), true},
        {"PACKED__TEXTURE.8TX", "PackedTexture.8tx", fixture("texture.8tx"), true},
        {"NOISE.8TX", "Noise.8tx", fixture("noise.8tx"), false},
    };
    exclusions.add("Broken");
    EXPECT_TRUE(extractPayload(job));
    EXPECT_EQ(0, job.failure.failedItems);
    for (auto &item : items) {
        ASSERT_GT(item.given.size(), (size_t)lzmaChunkSize) << item.file;
        bool packed = packing && item.packs;
        std::string stored = resourceOf(item.resource, packed ? PAYLOAD_PACKED_TYPE : PAYLOAD_RESOURCE_TYPE);
        EXPECT_TRUE(resourceOf(item.resource, packed ? PAYLOAD_RESOURCE_TYPE : PAYLOAD_PACKED_TYPE).empty());
        if (packed)
            EXPECT_LE(stored.size(), item.given.size() * 95 / 100) << item.file;
        else
            EXPECT_EQ(item.given, stored) << item.file;
        EXPECT_TRUE(item.given == installed(item.file)) << item.file;
    }
}

struct Chunks {
    std::string joined;
    std::vector<size_t> sizes;
};

unsigned long collect(void *context, const void *bytes, size_t size)
{
    Chunks &chunks = *(Chunks *)context;
    chunks.joined.append((const char *)bytes, size);
    chunks.sizes.push_back(size);
    return 0;
}

// A file of three chunks and a part reaches the sink in four pieces, none
// larger than a chunk.
TEST(PackedStream, DecodesInChunks)
{
    std::string texture = fixture("texture.8tx");
    std::string stream = resourceOf("PACKED__TEXTURE.8TX", PAYLOAD_PACKED_TYPE);
    if (!packing)
        GTEST_SKIP() << "built with TARNWICK_COMPRESSION=none";
    size_t declared = 0;
    ASSERT_TRUE(lzmaDeclaredSize(stream.data(), stream.size(), declared));
    EXPECT_EQ(texture.size(), declared);
    Chunks chunks;
    EXPECT_EQ(0u, lzmaDecode(stream.data(), stream.size(), collect, &chunks));
    EXPECT_TRUE(texture == chunks.joined);
    std::vector<size_t> expected = {lzmaChunkSize, lzmaChunkSize, lzmaChunkSize, texture.size() - 3 * lzmaChunkSize};
    EXPECT_EQ(expected, chunks.sizes);
}

unsigned long refuse(void *, const void *, size_t)
{
    return ERROR_DISK_FULL;
}

// A sink's error ends the decoding and is what the decoder returns.
TEST(PackedStream, SinkErrorEndsTheDecoding)
{
    std::string stream = resourceOf("PACKED__TEXTURE.8TX", PAYLOAD_PACKED_TYPE);
    if (!packing)
        GTEST_SKIP() << "built with TARNWICK_COMPRESSION=none";
    EXPECT_EQ((unsigned long)ERROR_DISK_FULL, lzmaDecode(stream.data(), stream.size(), refuse, nullptr));
}

const char *const brokenItems[][2] = {
    {"BROKEN__FLIPPED.8TX", "BrokenFlipped.8tx"},
    {"BROKEN__TRUNCATED.8TX", "BrokenTruncated.8tx"},
    {"BROKEN__LONGER.8TX", "BrokenLonger.8tx"},
    {"BROKEN__SHORTER.8TX", "BrokenShorter.8tx"},
};

// A stream that does not decode to its declared size, or ends early, is
// refused without a byte written, whatever the sink.
TEST(PackedStream, BrokenStreamsAreRefused)
{
    for (auto &item : brokenItems) {
        std::string stream = resourceOf(item[0], PAYLOAD_PACKED_TYPE);
        ASSERT_FALSE(stream.empty()) << item[0];
        Chunks chunks;
        EXPECT_EQ((unsigned long)ERROR_INVALID_DATA, lzmaDecode(stream.data(), stream.size(), collect, &chunks))
            << item[0];
        EXPECT_EQ((unsigned long)ERROR_INVALID_DATA, lzmaDecode(stream.data(), 12, collect, &chunks)) << item[0];
    }
}

// Some single flipped bits leave a stream the decoder takes: it ends with
// its end mark at the declared size, and the bytes are wrong. Only the
// item's check can tell.
TEST(PackedStream, SomeFlippedBitsDecodeToWrongBytes)
{
    std::string stream = resourceOf("BROKEN__ACCEPTED.8TX", PAYLOAD_PACKED_TYPE);
    ASSERT_FALSE(stream.empty());
    Chunks chunks;
    EXPECT_EQ(0u, lzmaDecode(stream.data(), stream.size(), collect, &chunks));
    std::string texture = fixture("texture.8tx");
    EXPECT_EQ(texture.size(), chunks.joined.size());
    EXPECT_FALSE(texture == chunks.joined);
}

// Installed over an old file, a broken stream, or one that decodes to bytes
// other than the recorded ones, is reported as damage and the old file
// stays as it was; no temporary file is left, and the good items are
// installed.
TEST_F(PackedPayload, BrokenStreamKeepsTheOldFileAndIsReported)
{
    const struct {
        const char *file;
        unsigned long error;
    } broken[] = {
        {"BrokenAccepted.8tx", ERROR_CRC},           {"BrokenFlipped.8tx", ERROR_INVALID_DATA},
        {"BrokenLonger.8tx", ERROR_INVALID_DATA},    {"BrokenShorter.8tx", ERROR_INVALID_DATA},
        {"BrokenTruncated.8tx", ERROR_INVALID_DATA},
    };
    const std::string old = "the texture an editor still uses";
    for (auto &item : broken)
        ASSERT_TRUE(writeWholeFile(folder.sub(item.file), old));

    EXPECT_FALSE(extractPayload(job));
    EXPECT_EQ(5, job.failure.failedItems);
    // The first four, in the order of their names.
    for (int i = 0; i < PayloadFailure::itemsKept; i++) {
        const FailedItem &failed = job.failure.items[i];
        EXPECT_STREQ(broken[i].file, failed.itemName);
        EXPECT_EQ(broken[i].error, failed.error) << failed.itemName;
        EXPECT_TRUE(failed.damaged) << failed.itemName;
        EXPECT_FALSE(failed.inRegistry) << failed.itemName;
        EXPECT_FALSE(failed.oldFileInUse) << failed.itemName;
    }
    for (auto &item : broken)
        EXPECT_EQ(old, installed(item.file)) << item.file;
    EXPECT_TRUE(fixture("texture.8tx") == installed("PackedTexture.8tx"));

    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA(folder.sub("~tw*").c_str(), &found);
    EXPECT_EQ(INVALID_HANDLE_VALUE, search) << found.cFileName;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
}

} // namespace
