// The notice of a long search: shown by its own thread once the work has
// taken longer than its delay, answering messages however long the work's
// own call takes, and never shown for work that ends in time.
#include "app/notice_window.h"
#include "support/installer_driver.h"
#include <gtest/gtest.h>
#include <string>

namespace {

HWND noticeOfThisProcess()
{
    HWND found = nullptr;
    while ((found = FindWindowExW(nullptr, found, L"InstallNoticeWindow", nullptr)) != nullptr) {
        DWORD process = 0;
        GetWindowThreadProcessId(found, &process);
        if (process == GetCurrentProcessId() && IsWindowVisible(found))
            return found;
    }
    return nullptr;
}

TEST(DelayedNotice, ShownWhileLongWorkRunsAndGoneAfter)
{
    DelayedNotice notice;
    notice.after = 100;
    notice.start(L"Фото Setup", L"Looking for image editors...");
    // The work: this thread answers nothing meanwhile, as discovery doesn't.
    HWND window = nullptr;
    // Its line is made just after it.
    ASSERT_TRUE(waitUntil([&] { return (window = noticeOfThisProcess()) != nullptr && GetWindow(window, GW_CHILD); },
                          30000));
    wchar_t title[100] = L"", text[100] = L"";
    GetWindowTextW(window, title, 100);
    GetWindowTextW(GetWindow(window, GW_CHILD), text, 100);
    EXPECT_STREQ(L"Фото Setup", title);
    EXPECT_STREQ(L"Looking for image editors...", text);
    // Its own thread answers it while this one is busy.
    DWORD_PTR answer = 0;
    EXPECT_TRUE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer));
    notice.stop();
    EXPECT_EQ(1, notice.shown);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(nullptr, noticeOfThisProcess());
}

// A right-to-left language's notice reads so; any other's as it always has.
TEST(DelayedNotice, LineReadsInTheLanguagesDirection)
{
    for (bool rightToLeft : {false, true}) {
        DelayedNotice notice;
        notice.after = 100;
        notice.rightToLeft = rightToLeft;
        notice.start(L"Setup", L"\x05DE\x05D7\x05E4\x05E9...");
        HWND window = nullptr;
        ASSERT_TRUE(waitUntil(
            [&] { return (window = noticeOfThisProcess()) != nullptr && GetWindow(window, GW_CHILD); }, 30000));
        LONG_PTR style = GetWindowLongPtrW(GetWindow(window, GW_CHILD), GWL_EXSTYLE);
        EXPECT_EQ(rightToLeft ? WS_EX_RTLREADING : 0, style & WS_EX_RTLREADING) << rightToLeft;
        notice.stop();
        ASSERT_TRUE(waitUntil([&] { return noticeOfThisProcess() == nullptr; }, 30000));
    }
}

TEST(DelayedNotice, WorkThatEndsInTimeShowsNothing)
{
    DelayedNotice notice;  // a second
    notice.start(L"Setup", L"Looking for image editors...");
    notice.stop();
    EXPECT_EQ(0, notice.shown);
    EXPECT_EQ(nullptr, noticeOfThisProcess());
}

}  // namespace
