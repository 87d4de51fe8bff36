// An installer built with a maker's own payload, one item of it a preset
// block: the file lands in the folder, the block in both hives; one whose
// block is too short to install; and copies damaged by one flipped bit.
#include "support/installer_driver.h"
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

const char pallidor[] = "Software\\Tarnwick\\Pallidor";

void removePresetKeys()
{
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        RegDeleteKeyA(hive, pallidor);
}

std::string binaryValue(HKEY hive, const char *name)
{
    char data[256];
    DWORD size = sizeof data, type = 0;
    if (RegGetValueA(hive, pallidor, name, RRF_RT_ANY, &type, data, &size) != ERROR_SUCCESS || type != REG_BINARY)
        return "<none>";
    return std::string(data, size);
}

// Starts the installer with no preset values and no plug-in in the folder
// it browses to, the desktop.
void startOnDesktop(InstallerDriver &installer, const char *exe, std::string &folder)
{
    removePresetKeys();
    ASSERT_TRUE(installer.start(windowsPathOf(exe)));
    folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
}

TEST(MakerPayload, FileAndPresetBlockAreInstalled)
{
    InstallerDriver installer;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(startOnDesktop(installer, MAKER_SETUP_EXE_PATH, folder));
    ASSERT_TRUE(installer.installAndWaitFinished());

    std::string content;
    EXPECT_TRUE(readWholeFile(folder + "GlimmerockPro.8bf", content));
    EXPECT_EQ(std::string(2000, 'A'), content);
    EXPECT_FALSE(fileExists(folder + "PresetsSketchesbin"));
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        EXPECT_EQ(std::string(64, 'A'), binaryValue(hive, "Portrait01"));
        EXPECT_EQ(std::string(64, 'L'), binaryValue(hive, "Portrait12"));
    }
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
    removePresetKeys();
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A block shorter than its records: the file still lands, no record is
// written, and the box blames the installer's own data, not the folder.
TEST(MakerPayload, ShortPresetBlockIsReportedAsDamagedInstaller)
{
    InstallerDriver installer;
    std::string folder;
    ASSERT_NO_FATAL_FAILURE(startOnDesktop(installer, SHORT_PRESETS_SETUP_EXE_PATH, folder));
    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);

    HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
    ASSERT_NE(nullptr, box);
    WCHAR wide[1024] = L"";
    GetDlgItemTextW(box, 0xFFFF, wide, 1024);
    char text[2048] = "";
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text, sizeof text, nullptr, nullptr);
    std::string message = text;
    for (const char *part : {"could not install PresetsSketchesbin into the registry.",
                             "This installer is damaged: please download it again"})
        EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
    EXPECT_EQ(std::string::npos, message.find("folder")) << message;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));

    std::string content;
    EXPECT_TRUE(readWholeFile(folder + "GlimmerockPro.8bf", content));
    EXPECT_EQ(std::string(2000, 'A'), content);
    for (HKEY hive : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
        EXPECT_EQ("<none>", binaryValue(hive, "Portrait01"));
    DeleteFileA((folder + "GlimmerockPro.8bf").c_str());
    removePresetKeys();
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A copy of the installer with one bit flipped in the middle of an item's
// resource data, as a download or a disk may damage it.
bool copyWithFlippedBit(const char *exe, const char *item, int type, const std::string &copy)
{
    HMODULE module = LoadLibraryExA(windowsPathOf(exe).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    std::string bytes = module ? resourceBytes(module, item, MAKEINTRESOURCEA(type)) : std::string();
    if (module)
        FreeLibrary(module);
    std::string image;
    if (bytes.empty() || !readWholeFile(windowsPathOf(exe), image))
        return false;
    size_t at = image.find(bytes);
    if (at == std::string::npos || image.find(bytes, at + 1) != std::string::npos)
        return false;
    image[at + bytes.size() / 2] ^= 0x10;
    return writeWholeFile(copy, image);
}

// One flipped bit in a stored or a packed item: the item is reported as
// damage, with no folder advice, and the file it would have replaced stays
// as it was; the other items are installed.
TEST(MakerPayload, FlippedBitIsReportedAndKeepsTheOldFile)
{
    const struct {
        const char *exe, *item;
        int type;
        const char *file, *other;
    } cases[] = {
        {TARNWICK_SETUP_EXE_PATH, "TEXTURES03.8TX", 3000, "Textures03.8tx", "Textures04.8tx"},
        {MAKER_SETUP_EXE_PATH, "GLIMMEROCK__PRO.8BF", 3001, "GlimmerockPro.8bf", nullptr},
    };
    for (auto &c : cases) {
        SCOPED_TRACE(c.item);
        TempFolder work("flip");
        std::string copy = work.sub("damaged.exe");
        ASSERT_TRUE(copyWithFlippedBit(c.exe, c.item, c.type, copy));
        InstallerDriver installer;
        removePresetKeys();
        ASSERT_TRUE(installer.start(copy));
        std::string folder = installer.browseToDesktop();
        ASSERT_FALSE(folder.empty());
        ASSERT_TRUE(writeWholeFile(folder + c.file, "the old file"));
        if (c.other)
            DeleteFileA((folder + c.other).c_str());
        PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);

        HWND box = waitForOwnedWindow(installer.window(), "#32770", 20000);
        ASSERT_NE(nullptr, box);
        char text[2048] = "";
        GetDlgItemTextA(box, 0xFFFF, text, sizeof text);
        std::string message = text;
        for (const std::string &part : {std::string("could not install ") + c.file,
                                        std::string("This installer is damaged: please download it again")})
            EXPECT_NE(std::string::npos, message.find(part)) << part << " in " << message;
        EXPECT_EQ(std::string::npos, message.find("choose another folder")) << message;
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        ASSERT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));

        std::string content;
        EXPECT_TRUE(readWholeFile(folder + c.file, content));
        EXPECT_EQ("the old file", content);
        if (c.other)
            EXPECT_TRUE(fileExists(folder + c.other));
        EXPECT_EQ(0u, installer.closeAndWait());
        for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx", "GlimmerockPro.8bf"})
            DeleteFileA((folder + file).c_str());
        removePresetKeys();
    }
}

} // namespace
