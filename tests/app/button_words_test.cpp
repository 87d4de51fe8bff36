// Which pictures the buttons are drawn from: the worded ones only where
// their words are the words shown.
#include "app/button_words.h"
#include <gtest/gtest.h>
#include <string.h>
#include <string>

namespace {

struct Case {
    const char *data;  // the worded buttons' resource text; null: none
    const wchar_t *exit, *install, *finish;
    bool speaks;
};

TEST(ButtonWords, WordedButtonsSpeakOnlyTheirWords)
{
    const Case cases[] = {
        {"Exit\nInstall\nFinish\n", L"Exit", L"Install", L"Finish", true},
        {"Exit\r\nInstall\r\nFinish", L"Exit", L"Install", L"Finish", true},
        {"Exit\nInstall\nFinish\n", L"Beenden", L"Installieren", L"Fertig", false},
        {"Exit\nInstall\nFinish\n", L"Exit", L"Install now", L"Finish", false},  // a maker's own word
        {"Exit\nInstall\n", L"Exit", L"Install", L"Finish", false},
        {"*", L"Salir", L"Instalar", L"Finalizar", true},  // one language: whatever it says
        {"", L"Exit", L"Install", L"Finish", false},
        {nullptr, L"Exit", L"Install", L"Finish", false},
        {"Exit\nInstall\nFinish", L"Exit", L"Install", nullptr, false},
    };
    for (const Case &c : cases) {
        const wchar_t *shown[buttonWordCount] = {c.exit, c.install, c.finish};
        EXPECT_EQ(c.speaks, wordedButtonsSpeak(c.data, c.data ? strlen(c.data) : 0, shown))
            << (c.data ? c.data : "(none)");
    }
}

// A line longer than any word field never matches, and is never read past.
TEST(ButtonWords, OverlongLineIsNoWord)
{
    std::string longLine(400, 'x');
    std::string data = longLine + "\nInstall\nFinish";
    std::wstring wide(400, L'x');
    const wchar_t *shown[buttonWordCount] = {wide.c_str(), L"Install", L"Finish"};
    EXPECT_FALSE(wordedButtonsSpeak(data.data(), data.size(), shown));
}

TEST(ButtonWords, InkOfEachButton)
{
    EXPECT_EQ(RGB(254, 254, 254), buttonWordColor(buttonExit));
    EXPECT_EQ(RGB(36, 28, 10), buttonWordColor(buttonInstall));
    EXPECT_EQ(RGB(36, 28, 10), buttonWordColor(buttonFinish));
}

} // namespace
