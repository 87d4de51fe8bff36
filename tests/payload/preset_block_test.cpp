#include "base/text_field.h"
#include "payload/exclusion_list.h"
#include "payload/payload_extraction.h"
#include "payload/preset_block.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <sddl.h>

namespace {

const char pallidor[] = "Software\\Tarnwick\\Pallidor";
const char lorvane[] = "Software\\Tarnwick\\Lorvane";

// The values of one subkey: name -> bytes, REG_BINARY only.
std::string readBinary(HKEY hive, const char *subkey, const char *name, DWORD *type = nullptr)
{
    HKEY key;
    if (RegOpenKeyExA(hive, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return "<no key>";
    char data[4096];
    DWORD size = sizeof data, valueType = 0;
    LONG status = RegQueryValueExA(key, name, nullptr, &valueType, (BYTE *)data, &size);
    RegCloseKey(key);
    if (type)
        *type = valueType;
    return status == ERROR_SUCCESS ? std::string(data, size) : "<no value>";
}

DWORD valueCount(HKEY hive, const char *subkey, REGSAM view = 0)
{
    HKEY key;
    DWORD count = 0;
    if (RegOpenKeyExA(hive, subkey, 0, KEY_READ | view, &key) != ERROR_SUCCESS)
        return 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr,
                     nullptr, nullptr);
    RegCloseKey(key);
    return count;
}

struct Presets : ::testing::Test {
    TempFolder folder;
    ExclusionList exclusions;
    PayloadJob job{};

    void SetUp() override
    {
        removeKeys();
        exclusions.clear();
        job.module = GetModuleHandleA(nullptr);
        job.folder = folder.path().c_str();
        job.exclusions = &exclusions;
    }
    void TearDown() override { removeKeys(); }
    static void removeKeys()
    {
        for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            RegDeleteKeyA(hive, pallidor);
            RegDeleteKeyA(hive, lorvane);
            RegDeleteKeyA(hive, "Software\\Tarnwick");
        }
    }
    bool install(const char *resourceName)
    {
        char name[100];
        textCopy(name, resourceName);  // the enumeration hands a writable name
        installPayloadResource(job.module, MAKEINTRESOURCEA(3000), name, (LONG_PTR)&job);
        return job.failure.failedItems == 0;
    }
};

void expectRecords(const char *subkey, const char *stem, int records, int size)
{
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ((DWORD)records, valueCount(hive, subkey)) << subkey;
        for (int n = 1; n <= records; n++) {
            char name[20];
            presetValueName(name, sizeof name, presetKinds[0], n);
            std::string valueName = std::string(stem) + (name + 8);  // the number part
            DWORD type = 0;
            std::string bytes = readBinary(hive, subkey, valueName.c_str(), &type);
            EXPECT_EQ((DWORD)REG_BINARY, type) << valueName;
            EXPECT_EQ(std::string(size, (char)('A' + n - 1)), bytes) << valueName;
        }
    }
}

TEST(PresetNames, StemAndTwoDigitNumber)
{
    struct Case { int kind, record; const char *name; } cases[] = {
        {0, 1, "Portrait01"}, {0, 12, "Portrait12"}, {1, 16, "Bouquet16"}, {2, 9, "Patterns09"},
    };
    for (const Case &c : cases) {
        char name[20];
        EXPECT_TRUE(presetValueName(name, sizeof name, presetKinds[c.kind], c.record));
        EXPECT_STREQ(c.name, name);
    }
    EXPECT_EQ(&presetKinds[0], findPresetKind("PresetsSketchesbin"));
    EXPECT_EQ(&presetKinds[0], findPresetKind("PresetsPatternsbinPresetsSketchesbin"));
    EXPECT_EQ(&presetKinds[2], findPresetKind("xPresetsPatternsbin"));
    EXPECT_EQ(nullptr, findPresetKind("PresetsSketches.bin"));
}

TEST_F(Presets, SketchesBecomeTwelveValuesInBothHivesAndNoFile)
{
    EXPECT_TRUE(install("PRESETS__SKETCHES:BIN"));
    expectRecords(pallidor, "Portrait", 12, 64);
    EXPECT_FALSE(fileExists(folder.sub("PresetsSketchesbin")));
}

// A payload of plug-ins: the machine's values in both registry views, for
// the maker's other products of either width; any other payload keeps to
// the installer's own view.
TEST_F(Presets, PluginPayloadWritesTheMachinesValuesInBothViews)
{
    const BYTE record[64] = {'Q'};
    for (REGSAM view : {KEY_WOW64_32KEY, KEY_WOW64_64KEY}) {
        HKEY hive;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | view, &hive) == ERROR_SUCCESS) {
            RegDeleteKeyA(hive, "Tarnwick\\Pallidor");
            RegDeleteKeyA(hive, "Tarnwick");
            RegCloseKey(hive);
        }
    }
    ASSERT_EQ(ERROR_SUCCESS, writeValueBothHives("Portrait01", pallidor, record, sizeof record, false));
    REGSAM own = sizeof(void *) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
    REGSAM other = sizeof(void *) == 8 ? KEY_WOW64_32KEY : KEY_WOW64_64KEY;
    EXPECT_EQ(1u, valueCount(HKEY_LOCAL_MACHINE, pallidor, own));
    EXPECT_EQ(0u, valueCount(HKEY_LOCAL_MACHINE, pallidor, other));
    ASSERT_EQ(ERROR_SUCCESS, writeValueBothHives("Portrait02", pallidor, record, sizeof record, true));
    EXPECT_EQ(2u, valueCount(HKEY_LOCAL_MACHINE, pallidor, own));
    EXPECT_EQ(1u, valueCount(HKEY_LOCAL_MACHINE, pallidor, other));
    EXPECT_EQ(2u, valueCount(HKEY_CURRENT_USER, pallidor));
    HKEY hive;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_LOCAL_MACHINE, "Software", 0, KEY_ALL_ACCESS | other, &hive));
    RegDeleteKeyA(hive, "Tarnwick\\Pallidor");
    RegDeleteKeyA(hive, "Tarnwick");
    RegCloseKey(hive);
}

TEST_F(Presets, LongerBlockWritesOnlyItsRecordsAndKindsShareLorvane)
{
    EXPECT_TRUE(install("PRESETS__BOUQUETS:BIN"));
    EXPECT_TRUE(install("PRESETS__PATTERNS:BIN"));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(28u, valueCount(hive, lorvane));
        EXPECT_EQ(std::string(128, 'P'), readBinary(hive, lorvane, "Bouquet16"));
        EXPECT_EQ(std::string(128, 'L'), readBinary(hive, lorvane, "Patterns12"));
        EXPECT_EQ(std::string(128, 'A'), readBinary(hive, lorvane, "Patterns01"));
    }
}

TEST_F(Presets, ExistingValueIsReplaced)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, pallidor, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    RegSetValueExA(key, "Portrait03", 0, REG_SZ, (const BYTE *)"old text", 9);
    RegCloseKey(key);
    EXPECT_TRUE(install("PRESETS__SKETCHES:BIN"));
    DWORD type = 0;
    EXPECT_EQ(std::string(64, 'C'), readBinary(HKEY_CURRENT_USER, pallidor, "Portrait03", &type));
    EXPECT_EQ((DWORD)REG_BINARY, type);
}

TEST_F(Presets, DotBinIsAFileAndTheFirstMarkerDecides)
{
    EXPECT_TRUE(install("PRESETS__SKETCHES.BIN"));
    std::string content;
    EXPECT_TRUE(readWholeFile(folder.sub("PresetsSketches.bin"), content));
    EXPECT_EQ(768u, content.size());
    EXPECT_EQ(0u, valueCount(HKEY_CURRENT_USER, pallidor));

    EXPECT_TRUE(install("PRESETS__PATTERNS:BIN__PRESETS__SKETCHES:BIN"));
    expectRecords(pallidor, "Portrait", 12, 64);
    EXPECT_EQ(0u, valueCount(HKEY_CURRENT_USER, lorvane));
}

TEST_F(Presets, ExcludedBlockIsNotWritten)
{
    exclusions.add("Sketches");
    EXPECT_TRUE(install("PRESETS__SKETCHES:BIN"));
    EXPECT_EQ(0u, valueCount(HKEY_CURRENT_USER, pallidor));
    EXPECT_EQ(0u, valueCount(HKEY_LOCAL_MACHINE, pallidor));
}

// 1408 bytes where 1536 are needed: nothing is read past the end, nothing
// is written, and the block is reported as not installed.
TEST_F(Presets, ShortBlockWritesNothingAndIsReported)
{
    EXPECT_FALSE(install("SHORT__PRESETS__PATTERNS:BIN"));
    EXPECT_EQ(0u, valueCount(HKEY_CURRENT_USER, lorvane));
    EXPECT_EQ(0u, valueCount(HKEY_LOCAL_MACHINE, lorvane));
    EXPECT_EQ(1, job.failure.failedItems);
    EXPECT_TRUE(job.failure.items[0].inRegistry);
    EXPECT_STREQ("ShortPresetsPatternsbin", job.failure.items[0].itemName);
}

// A subkey path that no hive can create: the record is reported as not
// installed. One hive alone failing stays silent.
TEST_F(Presets, RecordNeitherHiveTookIsAFailure)
{
    std::string tooDeep = "Software\\Tarnwick\\" + std::string(300, 'k');
    BYTE data[4] = {1, 2, 3, 4};
    EXPECT_NE(ERROR_SUCCESS, writeValueBothHives("Portrait01", tooDeep.c_str(), data, sizeof data));
    EXPECT_EQ(ERROR_SUCCESS, writeValueBothHives("Portrait01", pallidor, data, sizeof data));
    EXPECT_EQ(std::string((const char *)data, 4), readBinary(HKEY_LOCAL_MACHINE, pallidor, "Portrait01"));
}

// Without write access to HKLM the values still reach HKCU, and that is
// enough: nothing is reported.
TEST_F(Presets, MachineHiveRefusingLeavesTheUserValues)
{
    HKEY key;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_LOCAL_MACHINE, pallidor, 0, nullptr, 0, KEY_ALL_ACCESS,
                                             nullptr, &key, nullptr));
    PSECURITY_DESCRIPTOR denySetValue = nullptr;
    ASSERT_TRUE(ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(D;;0x0002;;;WD)(A;;KA;;;WD)",
                                                                     SDDL_REVISION_1, &denySetValue, nullptr));
    ASSERT_EQ(ERROR_SUCCESS, RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, denySetValue));
    LocalFree(denySetValue);

    EXPECT_TRUE(install("PRESETS__SKETCHES:BIN"));
    EXPECT_EQ(12u, valueCount(HKEY_CURRENT_USER, pallidor));
    EXPECT_EQ(0u, valueCount(HKEY_LOCAL_MACHINE, pallidor));

    PSECURITY_DESCRIPTOR allow = nullptr;
    ConvertStringSecurityDescriptorToSecurityDescriptorA("D:(A;;KA;;;WD)", SDDL_REVISION_1, &allow, nullptr);
    RegSetKeySecurity(key, DACL_SECURITY_INFORMATION, allow);
    LocalFree(allow);
    RegCloseKey(key);
}

// A block whose bytes are not those the build recorded writes no value: one
// flipped bit would otherwise change a preset in both hives.
TEST_F(Presets, DamagedBlockWritesNothingAndIsReportedAsDamage)
{
    EXPECT_FALSE(install("FLIPPED__PRESETS__SKETCHES:BIN"));
    EXPECT_EQ(0u, valueCount(HKEY_CURRENT_USER, pallidor));
    EXPECT_EQ(0u, valueCount(HKEY_LOCAL_MACHINE, pallidor));
    ASSERT_EQ(1, job.failure.failedItems);
    EXPECT_STREQ("FlippedPresetsSketchesbin", job.failure.items[0].itemName);
    EXPECT_EQ((unsigned long)ERROR_CRC, job.failure.items[0].error);
    EXPECT_TRUE(job.failure.items[0].inRegistry);
    EXPECT_TRUE(job.failure.items[0].damaged);
}

TEST_F(Presets, WholeExtractionInstallsBlocksAndFiles)
{
    exclusions.add("Short");
    exclusions.add("Flipped");
    EXPECT_TRUE(extractPayload(job));
    EXPECT_TRUE(fileExists(folder.sub("PresetsSketches.bin")));
    EXPECT_EQ(12u, valueCount(HKEY_LOCAL_MACHINE, pallidor));
    EXPECT_EQ(28u, valueCount(HKEY_LOCAL_MACHINE, lorvane));
}

} // namespace
