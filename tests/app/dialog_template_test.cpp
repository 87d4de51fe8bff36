// The dialog template "main" as stored in the image, field by field: the
// resource compiler adds styles of its own unless told not to.
#include "support/test_support.h"
#include <gtest/gtest.h>

namespace {

struct Reader {
    const BYTE *p;
    WORD word() { WORD w = *(const WORD *)p; p += 2; return w; }
    DWORD dword() { DWORD d = *(const DWORD *)p; p += 4; return d; }
    // A name or ordinal: 0, 0xFFFF and an ordinal, or a UTF-16 text.
    std::string nameOrOrdinal()
    {
        WORD first = word();
        if (first == 0)
            return "";
        if (first == 0xFFFF)
            return "#" + std::to_string(word());
        std::string text(1, (char)first);
        for (WORD c; (c = word()) != 0;)
            text += (char)c;
        return text;
    }
    void alignToDword(const BYTE *base) { p = base + ((p - base + 3) & ~3); }
};

struct Item {
    DWORD style;
    short x, y, cx, cy;
    DWORD id;
    std::string className;
    std::string classOrdinal;  // what another resource compiler stores instead
};

TEST(DialogTemplate, MainIsStoredAsDesigned)
{
    HMODULE image = LoadLibraryExA(setupExePath().c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    HRSRC found = FindResourceA(image, "main", (LPCSTR)RT_DIALOG);
    ASSERT_NE(nullptr, found);
    const BYTE *base = (const BYTE *)LockResource(LoadResource(image, found));
    Reader r{base};
    EXPECT_EQ(1, r.word());       // version
    EXPECT_EQ(0xFFFF, r.word());  // extended template
    r.dword();                    // help id
    EXPECT_EQ(0u, r.dword());     // extended style
    EXPECT_EQ(0x80000840u, r.dword());
    WORD count = r.word();
    ASSERT_EQ(2, count);
    short frame[4];
    for (short &f : frame)
        f = (short)r.word();
    EXPECT_EQ(0, frame[0]);
    EXPECT_EQ(0, frame[1]);
    EXPECT_EQ(400, frame[2]);
    EXPECT_EQ(300, frame[3]);
    EXPECT_EQ("", r.nameOrOrdinal());  // menu
    EXPECT_EQ("", r.nameOrOrdinal());  // class
    EXPECT_EQ("", r.nameOrOrdinal());  // title
    EXPECT_EQ(8, r.word());            // points
    r.word();                          // weight
    r.word();                          // italic, character set
    EXPECT_EQ("MS Sans Serif", r.nameOrOrdinal());

    const Item expected[] = {
        {0x50010003, 35, 72, 204, 214, 1033, "COMBOBOX", "#133"},
        {0x40000000, 0, 0, 6, 6, 1034, "BUTTON", "#128"},  // never visible
    };
    for (const Item &want : expected) {
        r.alignToDword(base);
        r.dword();  // help id
        EXPECT_EQ(0u, r.dword());
        Item got{};
        got.style = r.dword();
        got.x = (short)r.word();
        got.y = (short)r.word();
        got.cx = (short)r.word();
        got.cy = (short)r.word();
        got.id = r.dword();
        got.className = r.nameOrOrdinal();
        EXPECT_EQ("", r.nameOrOrdinal());  // no text
        r.word();                          // creation data
        SCOPED_TRACE(want.id);
        EXPECT_EQ(want.id, got.id);
        EXPECT_EQ(want.style, got.style);
        EXPECT_TRUE(!lstrcmpiA(got.className.c_str(), want.className.c_str()) || got.className == want.classOrdinal)
            << got.className;
        EXPECT_EQ(want.x, got.x);
        EXPECT_EQ(want.y, got.y);
        EXPECT_EQ(want.cx, got.cx);
        EXPECT_EQ(want.cy, got.cy);
    }
    FreeLibrary(image);
}

} // namespace
