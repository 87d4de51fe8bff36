#include "discovery/registry_reader.h"
#include "support/registry_fixture.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

// Reads of values written by the test into a key of its own.
class RegistryReads : public ::testing::Test {
protected:
    void TearDown() override { registry.removeAll(); }

    ScratchRegistry registry;
    std::string key = "software\\" + uniqueKeyName("TwRead");
};

// A field filled with '#' behind the bytes the registry may write, so an
// unended text shows.
struct ReadField {
    char text[400];
    ReadField() { memset(text, '#', sizeof text); }
};

TEST_F(RegistryReads, StringReadsAsTextOrEmpty)
{
    struct Case { DWORD type; std::string bytes; LONG status; std::string text; } cases[] = {
        {REG_SZ, std::string("C:\\Apps\\", 9), ERROR_SUCCESS, "C:\\Apps\\"},
        {REG_SZ, std::string(255, 'a') + '\0', ERROR_SUCCESS, std::string(255, 'a')},
        // 256 bytes without a NUL: ended inside the field.
        {REG_SZ, std::string(256, 'b'), ERROR_SUCCESS, std::string(256, 'b')},
        {REG_SZ, std::string(256, 'c') + '\0', ERROR_MORE_DATA, ""},
        {REG_SZ, std::string(5000, 'd') + '\0', ERROR_MORE_DATA, ""},
        {REG_SZ, std::string(), ERROR_SUCCESS, ""},
        {REG_EXPAND_SZ, std::string("C:\\Apps\\", 9), ERROR_SUCCESS, ""},
        {REG_MULTI_SZ, std::string("C:\\a\0\0", 6), ERROR_SUCCESS, ""},
        {REG_DWORD, std::string("\x01\x02\x03\x04", 4), ERROR_SUCCESS, ""},
        {REG_BINARY, std::string(256, 'e'), ERROR_SUCCESS, ""},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(registry.setBytes(HKEY_CURRENT_USER, key, "", c.type, c.bytes));
        ReadField out;
        EXPECT_EQ(c.status, readRegistryString(HKEY_CURRENT_USER, key.c_str(), "", out.text, sizeof out.text))
            << c.type << " " << c.bytes.size();
        EXPECT_EQ(c.text, std::string(out.text)) << c.type << " " << c.bytes.size();
    }
}

// This test program runs under the system's code page (1252 here): a text
// with a letter 1252 lacks would come through as a look-alike that names
// another folder, or none; it reads as "?" instead, which names none. A
// letter 1252 has comes through.
TEST_F(RegistryReads, TextTheCodePageCannotCarryReadsAsLost)
{
    ASSERT_NE((UINT)CP_UTF8, GetACP());
    const struct {
        const wchar_t *stored;
        const char *read;
    } cases[] = {
        {L"C:\\Hosts\\\u0141\u00F3d\u017A", "?"},      // Łódź: "Lódz" exists nowhere
        {L"C:\\Hosts\\\u0141odz\\Plug-ins", "?"},     // Łodz: "Lodz" is another folder
        {L"C:\\Hosts\\\u03A9mega", "?"},              // best fit gives "O"
        {L"C:\\Hosts\\M\u00FCller\\Plug-ins", "C:\\Hosts\\M\xFCller\\Plug-ins"},
        {L"C:\\Hosts\\Plain", "C:\\Hosts\\Plain"},
        {L"", ""},
    };
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, "PluginPath", "x"));
    for (auto &c : cases) {
        HKEY open;
        ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_SET_VALUE, &open));
        LONG set = RegSetValueExW(open, L"PluginPath", 0, REG_SZ, (const BYTE *)c.stored,
                                  (DWORD)((wcslen(c.stored) + 1) * sizeof(wchar_t)));
        RegCloseKey(open);
        ASSERT_EQ(ERROR_SUCCESS, set);
        ReadField out;
        EXPECT_EQ(ERROR_SUCCESS,
                  readRegistryString(HKEY_CURRENT_USER, key.c_str(), "PluginPath", out.text, sizeof out.text));
        EXPECT_STREQ(c.read, out.text) << c.read;
        char name[registryNameCapacity];
        ReadField data;
        ValueReader reader{0};
        EXPECT_EQ(ERROR_SUCCESS, reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name, sizeof name, data.text,
                                                    sizeof data.text));
        EXPECT_STREQ(c.read, data.text) << c.read;
    }
}

TEST_F(RegistryReads, StringFromMissingPlacesFails)
{
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, "named", "C:\\x"));
    ReadField out;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, readRegistryString(HKEY_CURRENT_USER, key.c_str(), "", out.text, sizeof out.text));
    EXPECT_STREQ("", out.text);
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              readRegistryString(HKEY_CURRENT_USER, (key + "\\absent").c_str(), "named", out.text, sizeof out.text));
    EXPECT_EQ(ERROR_SUCCESS, readRegistryString(HKEY_CURRENT_USER, key.c_str(), "NAMED", out.text, sizeof out.text));
    EXPECT_STREQ("C:\\x", out.text);
}

TEST_F(RegistryReads, ValuesOneAfterTheOtherThenBackToTheFirst)
{
    // The registry gives them in the order of their names, whatever order
    // they were written in.
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, "b", "second"));
    ASSERT_TRUE(registry.setDword(HKEY_CURRENT_USER, key, "C", 7));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, "a", "first"));
    ValueReader reader = {0};
    struct Read { const char *name; const char *data; } reads[] = {{"a", "first"}, {"b", "second"}, {"C", ""}};
    for (int round = 0; round < 2; round++) {
        for (const Read &r : reads) {
            ReadField name, data;
            ASSERT_EQ(ERROR_SUCCESS, reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name.text, sizeof name.text,
                                                        data.text, sizeof data.text));
            EXPECT_STREQ(r.name, name.text);
            EXPECT_STREQ(r.data, data.text);
        }
        EXPECT_EQ(3, reader.valueIndex);
        ReadField name, data;
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name.text,
                                                          sizeof name.text, data.text, sizeof data.text));
        EXPECT_EQ(0, reader.valueIndex);
    }
}

// A name is limited to 255 characters (UTF-16 units), as Windows limits a
// key's, whatever room its bytes would find; data to 256. A value too long
// to read is passed over: the reader moves on to the next one.
TEST_F(RegistryReads, ValueTooLongIsPassedOverAndMissingKeyStartsOver)
{
    struct Case { std::string name; std::string bytes; LONG status; } cases[] = {
        {std::string(255, 'n'), std::string("C:\\x", 5), ERROR_SUCCESS},
        {std::string(256, 'n'), std::string("C:\\x", 5), ERROR_MORE_DATA},
        {std::string(300, 'n'), std::string("C:\\x", 5), ERROR_MORE_DATA},
        {std::string(765, 'n'), std::string("C:\\x", 5), ERROR_MORE_DATA},
        {std::string(805, 'n'), std::string("C:\\x", 5), ERROR_MORE_DATA},
        {"v", std::string(256, 'd'), ERROR_SUCCESS},
        {"v", std::string(256, 'd') + '\0', ERROR_MORE_DATA},
    };
    for (const Case &c : cases) {
        registry.removeAll();
        ASSERT_TRUE(registry.setBytes(HKEY_CURRENT_USER, key, c.name, REG_SZ, c.bytes));
        ValueReader reader = {0};
        ReadField name, data;
        EXPECT_EQ(c.status, reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name.text, sizeof name.text,
                                               data.text, sizeof data.text))
            << c.name.size() << " " << c.bytes.size();
        if (c.status == ERROR_SUCCESS) {
            EXPECT_EQ(c.name, std::string(name.text));
            EXPECT_EQ(std::string(c.bytes.c_str(), strnlen(c.bytes.c_str(), c.bytes.size())), std::string(data.text));
        } else {
            EXPECT_STREQ("", name.text);
            EXPECT_STREQ("", data.text);
        }
        EXPECT_EQ(1, reader.valueIndex) << c.name.size() << " " << c.bytes.size();
        EXPECT_EQ(ERROR_NO_MORE_ITEMS, reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name.text,
                                                          sizeof name.text, data.text, sizeof data.text));
        EXPECT_EQ(0, reader.valueIndex);
    }
    ValueReader reader = {5};
    ReadField name, data;
    EXPECT_EQ(ERROR_FILE_NOT_FOUND, reader.readValueAt(HKEY_CURRENT_USER, (key + "\\absent").c_str(), name.text,
                                                       sizeof name.text, data.text, sizeof data.text));
    EXPECT_EQ(0, reader.valueIndex);
}

// Names of 300 and 805 characters before a PluginPath in one key (in name
// order, as the registry here gives them, and written in that order): each
// is passed over, and the PluginPath after them is read.
TEST_F(RegistryReads, LongNamesArePassedOverOnTheWayToTheNext)
{
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, std::string(300, 'a'), "C:\\a"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, std::string(805, 'b'), "C:\\b"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key, "PluginPath", "C:\\Plug-ins"));
    ValueReader reader = {0};
    char name[registryNameCapacity];
    ReadField data;
    const LONG expected[] = {ERROR_MORE_DATA, ERROR_MORE_DATA, ERROR_SUCCESS, ERROR_NO_MORE_ITEMS};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(expected[i], reader.readValueAt(HKEY_CURRENT_USER, key.c_str(), name, sizeof name, data.text,
                                                  sizeof data.text))
            << i;
        if (expected[i] == ERROR_SUCCESS) {
            EXPECT_STREQ("PluginPath", name);
            EXPECT_STREQ("C:\\Plug-ins", data.text);
        }
    }
    EXPECT_EQ(0, reader.valueIndex);
}

TEST_F(RegistryReads, SubkeysByIndexInNameOrder)
{
    for (const char *sub : {"b", "A", "c"})
        ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, key + "\\" + sub));
    const char *expected[] = {"A", "b", "c"};
    for (int i = 0; i < 3; i++) {
        ReadField name;
        EXPECT_EQ(ERROR_SUCCESS, readSubkeyAt(HKEY_CURRENT_USER, key.c_str(), name.text, sizeof name.text, i));
        EXPECT_STREQ(expected[i], name.text);
    }
    ReadField name;
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, readSubkeyAt(HKEY_CURRENT_USER, key.c_str(), name.text, sizeof name.text, 3));
    EXPECT_EQ(ERROR_FILE_NOT_FOUND,
              readSubkeyAt(HKEY_CURRENT_USER, (key + "\\absent").c_str(), name.text, sizeof name.text, 0));
}

// A key name of more than 255 characters (Wine makes one of 256) is passed
// over like one that does not fit the field given; the next index holds the
// next name.
TEST_F(RegistryReads, SubkeyNameTooLongIsPassedOver)
{
    // Made below the key held open: a whole path of such names is longer
    // than RegOpenKeyExA takes here.
    ASSERT_TRUE(registry.createKey(HKEY_CURRENT_USER, key));
    HKEY parent;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_ALL_ACCESS, &parent));
    for (const std::string &sub : {std::string(255, 'a'), std::string(256, 'b'), std::string("c")}) {
        HKEY child;
        LONG created = RegCreateKeyExA(parent, sub.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &child, nullptr);
        EXPECT_EQ(ERROR_SUCCESS, created) << sub.size();
        if (created == ERROR_SUCCESS)
            RegCloseKey(child);
    }
    RegCloseKey(parent);
    char name[registryNameCapacity];
    const struct {
        LONG status;
        std::string name;
    } reads[] = {
        {ERROR_SUCCESS, std::string(255, 'a')},
        {ERROR_MORE_DATA, ""},
        {ERROR_SUCCESS, "c"},
        {ERROR_NO_MORE_ITEMS, ""},
    };
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(reads[i].status, readSubkeyAt(HKEY_CURRENT_USER, key.c_str(), name, sizeof name, i)) << i;
        EXPECT_EQ(reads[i].name, std::string(name)) << i;
    }
    // 255 characters in a field of 255 bytes: no room for the NUL.
    EXPECT_EQ(ERROR_MORE_DATA, readSubkeyAt(HKEY_CURRENT_USER, key.c_str(), name, 255, 0));
    EXPECT_STREQ("", name);
}

// The readers on a key held open give what the readers by path give, and a
// link opened for a walk is the link itself: one REG_LINK value, no subkeys.
TEST_F(RegistryReads, OpenKeyReadsAndLinksSeenAsThemselves)
{
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key + "\\target\\below", "b", "C:\\b"));
    ASSERT_TRUE(registry.setString(HKEY_CURRENT_USER, key + "\\target", "a", "C:\\a"));
    ASSERT_TRUE(registry.createLink(HKEY_CURRENT_USER, key + "\\link", key + "\\target"));

    HKEY parent, target, link;
    ASSERT_EQ(ERROR_SUCCESS, RegOpenKeyExA(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &parent));
    ASSERT_EQ(ERROR_SUCCESS, openKeyNotFollowingLinks(parent, "target", &target));
    ASSERT_EQ(ERROR_SUCCESS, openKeyNotFollowingLinks(parent, "link", &link));
    RegCloseKey(parent);

    ValueReader reader = {0};
    ReadField name, data;
    EXPECT_EQ(ERROR_SUCCESS, reader.readValueAt(target, name.text, sizeof name.text, data.text, sizeof data.text));
    EXPECT_STREQ("a", name.text);
    EXPECT_STREQ("C:\\a", data.text);
    EXPECT_EQ(1, reader.valueIndex);
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, reader.readValueAt(target, name.text, sizeof name.text, data.text, sizeof data.text));
    EXPECT_EQ(0, reader.valueIndex);
    EXPECT_EQ(ERROR_SUCCESS, readSubkeyAt(target, name.text, sizeof name.text, 0));
    EXPECT_STREQ("below", name.text);

    EXPECT_EQ(ERROR_SUCCESS, reader.readValueAt(link, name.text, sizeof name.text, data.text, sizeof data.text));
    EXPECT_STREQ("SymbolicLinkValue", name.text);
    EXPECT_STREQ("", data.text);  // REG_LINK is no string
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, reader.readValueAt(link, name.text, sizeof name.text, data.text, sizeof data.text));
    EXPECT_EQ(ERROR_NO_MORE_ITEMS, readSubkeyAt(link, name.text, sizeof name.text, 0));
    RegCloseKey(target);
    RegCloseKey(link);
}
