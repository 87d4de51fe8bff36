// The machine of a host's executable read from its headers, the Windows's
// own, and which payload image each folder takes on x64 and on ARM64.
#include "base/image_width.h"
#include "discovery/candidate_list.h"
#include "discovery/host_executable.h"
#include "discovery/host_machine.h"
#include "payload/payload_widths.h"
#include "support/pe_headers.h"
#include "support/registry_fixture.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string.h>

namespace {

unsigned short machineOfBytes(const std::string &bytes)
{
    return executableMachineOf((const unsigned char *)bytes.data(), bytes.size());
}

TEST(HostMachine, ExecutableMachineFromItsHeaders)
{
    const unsigned short dll = 0x2000, executable = 0x0002;
    std::string amd64 = executableHeaders(machineAmd64);
    struct Case {
        const char *what;
        std::string bytes;
        unsigned short machine;
    } cases[] = {
        {"x86", executableHeaders(machineI386), machineI386},
        {"x64 (and ARM64EC, which holds x64's machine)", amd64, machineAmd64},
        {"ARM64 (and ARM64X, which holds ARM64's machine)", executableHeaders(machineArm64), machineArm64},
        {"PE header further on", peHeaderBytes({machineArm64, 0x20B, executable, 0x400}), machineArm64},
        {"x86 with a PE32+ header", peHeaderBytes({machineI386, 0x20B}), machineUnknown},
        {"x64 with a PE32 header", peHeaderBytes({machineAmd64, 0x10B}), machineUnknown},
        {"a DLL", peHeaderBytes({machineArm64, 0x20B, executable | dll}), machineUnknown},
        {"not an executable image", peHeaderBytes({machineAmd64, 0x20B, 0x0020}), machineUnknown},
        {"32-bit ARM", peHeaderBytes({0x01C4, 0x10B}), machineUnknown},
        {"the ARM64EC machine of object files", peHeaderBytes({0xA641}), machineUnknown},
        {"the ARM64X machine of object files", peHeaderBytes({0xA64E}), machineUnknown},
        {"cut before the optional header's kind", amd64.substr(0, 0x80 + 4 + 20 + 1), machineUnknown},
        {"cut inside the DOS header", amd64.substr(0, 63), machineUnknown},
        {"no MZ", "ZM" + amd64.substr(2), machineUnknown},
        {"PE header named past the end", peHeaderBytes({machineAmd64, 0x20B, executable, 0x80}).substr(0, 0x80),
         machineUnknown},
        {"PE offset near 4 GB", std::string(amd64).replace(0x3C, 4, "\xF8\xFF\xFF\xFF", 4), machineUnknown},
        {"no PE signature", std::string(amd64).replace(0x80, 4, "PE\0\1", 4), machineUnknown},
        {"empty", "", machineUnknown},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.machine, machineOfBytes(c.bytes)) << c.what;
}

TEST(HostMachine, FileIsReadOnlyUpToItsHeaders)
{
    TempFolder folder("hm");
    std::string arm64 = executableHeaders(machineArm64);
    ASSERT_TRUE(writeWholeFile(folder.sub("arm64.exe"), arm64 + std::string(1 << 20, 'x')));
    // The headers beyond the bytes read: the file is not read so far.
    std::string late = peHeaderBytes({machineArm64, 0x20B, 0x0022, imageHeaderBytesRead});
    ASSERT_EQ(machineArm64, machineOfBytes(late));
    ASSERT_TRUE(writeWholeFile(folder.sub("late.exe"), late));
    ASSERT_TRUE(writeWholeFile(folder.sub("short.exe"), "MZ"));
    ASSERT_TRUE(makeFolders(folder.sub("folder.exe")));
    struct Case {
        const char *file;
        unsigned short machine;
    } cases[] = {
        {"arm64.exe", machineArm64}, {"late.exe", machineUnknown},   {"short.exe", machineUnknown},
        {"folder.exe", machineUnknown}, {"missing.exe", machineUnknown},
    };
    for (const Case &c : cases) {
        WCHAR path[MAX_PATH];
        ASSERT_TRUE(MultiByteToWideChar(CP_ACP, 0, folder.sub(c.file).c_str(), -1, path, MAX_PATH));
        EXPECT_EQ(c.machine, readExecutableMachine(path)) << c.file;
    }
}

// Wine runs on x86-64, at both widths.
TEST(HostMachine, NativeMachineOfThisWindows)
{
    EXPECT_EQ(machineAmd64, systemNativeMachine());
}

// Photoshop's program folder is named beside its plug-in folder; a host
// not in the table has no executable to read.
TEST(HostMachine, PhotoshopExecutableBesideItsPluginFolder)
{
    TempFolder folder("hx");
    ASSERT_TRUE(makeFolders(folder.sub("PS")));
    ASSERT_TRUE(writeWholeFile(folder.sub("PS\\Photoshop.exe"), executableHeaders(machineArm64)));
    ScratchRegistry user;
    std::string keyPath = "Software\\" + uniqueKeyName("hx");
    ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, keyPath, "ApplicationPath", folder.sub("PS")));
    ASSERT_TRUE(user.setString(HKEY_CURRENT_USER, keyPath + "\\NoPath", "PluginPath", folder.sub("PS")));
    HKEY key, bare;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_READ, &key));
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(key, "NoPath", 0, KEY_READ, &bare));
    EXPECT_EQ(machineArm64, hostExecutableMachine("Photoshop", key));
    EXPECT_EQ(machineUnknown, hostExecutableMachine("Photoshop", bare));
    EXPECT_EQ(machineUnknown, hostExecutableMachine("Photoshop", nullptr));
    EXPECT_EQ(machineUnknown, hostExecutableMachine("GIMP", key));
    RegCloseKey(bare);
    RegCloseKey(key);
}

// Native machine, the registry view the host recorded its folder in and its
// executable's machine, and the images the payload carries: the images the
// folder gets. An optional second proposal of the same folder follows (a
// vendor key's record of it, or another host's).
struct Proposal {
    int view;  // noWidth: not known, or both
    unsigned short machine;
};

const Proposal none = {-1, machineUnknown};

struct RoutingCase {
    unsigned short native;
    Proposal first, then;
    const char *carried;    // "x86 x64 a64", the payload's images
    const char *installed;  // the images the folder gets; "-": not offered
};

const RoutingCase routingCases[] = {
    // On x64 the executables are not looked at; an ARM64 image goes nowhere.
    {machineAmd64, {width64, machineArm64}, none, "x86 x64 a64", "x64"},
    {machineAmd64, {width64, machineUnknown}, none, "x86 x64 a64", "x64"},
    {machineAmd64, {width32, machineUnknown}, none, "x86 x64 a64", "x86"},
    {machineAmd64, {noWidth, machineUnknown}, none, "x86 x64 a64", "x86 x64"},
    {machineAmd64, {width64, machineUnknown}, none, "a64", "-"},
    {machineAmd64, {noWidth, machineArm64}, none, "a64", ""},
    {machineAmd64, {width64, machineUnknown}, {width32, machineUnknown}, "x86 x64 a64", "x86 x64"},
    // On ARM64 a known executable decides.
    {machineArm64, {width64, machineArm64}, none, "x86 x64 a64", "a64"},
    {machineArm64, {width64, machineAmd64}, none, "x86 x64 a64", "x64"},
    {machineArm64, {width32, machineI386}, none, "x86 x64 a64", "x86"},
    {machineArm64, {noWidth, machineArm64}, none, "x86 x64 a64", "a64"},
    {machineArm64, {width64, machineArm64}, none, "x86 x64", "-"},
    {machineArm64, {width64, machineAmd64}, none, "a64", "-"},
    {machineArm64, {width64, machineArm64}, none, "x64 a64", "a64"},
    // Unknown, the folder takes what any host recording there could load.
    {machineArm64, {width64, machineUnknown}, none, "x86 x64 a64", "x64 a64"},
    {machineArm64, {width32, machineUnknown}, none, "x86 x64 a64", "x86"},
    {machineArm64, {noWidth, machineUnknown}, none, "x86 x64 a64", "x86 x64 a64"},
    {machineArm64, {width64, machineUnknown}, none, "x64", "x64"},
    // The vendor key's record of a known host's folder adds nothing; another
    // view's, or another known host, adds its image.
    {machineArm64, {width64, machineUnknown}, {width64, machineArm64}, "x86 x64 a64", "a64"},
    {machineArm64, {width64, machineArm64}, {width64, machineUnknown}, "x86 x64 a64", "a64"},
    {machineArm64, {width64, machineArm64}, {width32, machineUnknown}, "x86 x64 a64", "x86 a64"},
    {machineArm64, {width64, machineArm64}, {width64, machineAmd64}, "x86 x64 a64", "x64 a64"},
    {machineArm64, {noWidth, machineUnknown}, {width64, machineArm64}, "x86 x64 a64", "x86 a64"},
};

struct PayloadImage {
    const char *word;
    const char *resource;
    const char *width;
};
const PayloadImage payloadImages[] = {
    {"x86", "GLIMMEROCK_X86.8BF", "32"},
    {"x64", "GLIMMEROCK_X64.8BF", "64"},
    {"a64", "GLIMMEROCK_A64.8BF", "arm64"},
};

bool hasWord(const char *words, const char *word)
{
    std::string padded = std::string(" ") + words + " ";
    return padded.find(std::string(" ") + word + " ") != std::string::npos;
}

// The payload's table of image widths, as the build writes it.
std::string widthTable(const char *carried)
{
    std::string table;
    for (const PayloadImage &image : payloadImages)
        if (hasWord(carried, image.word))
            table += std::string(image.resource) + '\0' + image.width + '\0';
    return table + '\0';
}

unsigned widthSetOfWords(const char *carried)
{
    PayloadWidths widths;
    std::string table = widthTable(carried);
    widths.table = table.data();
    widths.size = table.size();
    return widths.widths();
}

void propose(CandidateList &list, const std::string &folder, const Proposal &p)
{
    char field[400];
    ASSERT_LT(folder.size(), sizeof field);
    memcpy(field, folder.c_str(), folder.size() + 1);
    HostProposal host = {"Editor", false, p.machine};
    list.add(field, sizeof field, p.view, p.machine != machineUnknown ? &host : nullptr);
}

TEST(ArmRouting, ImagesEachFolderGets)
{
    TempFolder base("ar");
    std::string folder = base.sub("Editor\\Plug-ins");
    ASSERT_TRUE(makeFolders(folder));
    for (const RoutingCase &c : routingCases) {
        std::string table = widthTable(c.carried);
        PayloadWidths widths;
        widths.table = table.data();
        widths.size = table.size();
        CandidateList list;
        list.nativeMachine = c.native;
        list.pluginWidths = widths.widths();
        propose(list, folder, c.first);
        if (c.then.view >= 0)
            propose(list, folder, c.then);
        std::string installed;
        if (!list.count()) {
            installed = "-";
        } else {
            unsigned images = list.imagesFor(&list.entries[0]);
            for (const PayloadImage &image : payloadImages)
                if (hasWord(c.carried, image.word) && widths.fitsFolder(image.resource, images))
                    installed += std::string(installed.empty() ? "" : " ") + image.word;
            EXPECT_TRUE(widths.fitsFolder("TEXTURES05.8TX", images));
        }
        EXPECT_EQ(c.installed, installed)
            << "native " << std::hex << c.native << std::dec << ", view " << c.first.view << " exe " << std::hex
            << c.first.machine << std::dec << (c.then.view >= 0 ? " then view " : "")
            << (c.then.view >= 0 ? std::to_string(c.then.view) : "") << ", carried " << c.carried;
    }
}

// A folder picked in the browser is of no known host.
TEST(ArmRouting, BrowsedFolderTakesWhatTheMachineRuns)
{
    CandidateList list;
    list.nativeMachine = machineAmd64;
    EXPECT_EQ(unsigned(widthSet32 | widthSet64), list.imagesFor(nullptr));
    list.nativeMachine = machineUnknown;
    EXPECT_EQ(unsigned(widthSet32 | widthSet64), list.imagesFor(nullptr));
    list.nativeMachine = machineArm64;
    EXPECT_EQ(unsigned(widthSet32 | widthSet64 | widthSetArm64), list.imagesFor(nullptr));
    EXPECT_EQ(unsigned(widthSet32 | widthSet64 | widthSetArm64), widthSetOfWords("x86 x64 a64"));
}

} // namespace
