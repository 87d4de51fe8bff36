/*
 * Checks cutToParentFolder against a table of paths and pickFolder against a real dialog on
 * screen. pickFolder returns only once its dialog is closed, so a second thread running
 * answerPicker finds the dialog, notes what it shows and answers it. Both threads use one
 * PickerAnswerer on the test's stack: the test fills in the owner and the text to type, and reads
 * the findings after the thread has ended.
 */
#include "app/folder_picker.h"
#include "support/folder_browser.h"
#include "support/test_support.h"
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(FolderPicker, ParentFolderIsCutBackslashByBackslash)
{
    struct Case {
        const wchar_t *path, *parent;  // parent null: nothing to cut
    } cases[] = {
        {L"C:\\a\\b\\", L"C:\\a\\"},
        {L"C:\\a\\b", L"C:\\a\\"},
        {L"C:\\a\\", L"C:\\"},
        {L"C:\\", nullptr},
        {L"C:", nullptr},
        {L"", nullptr},
        {L"\\\\server\\share\\", L"\\\\server\\"},
    };
    for (const Case &c : cases) {
        // The path is cut in place, so each case works on a copy. When nothing can be cut the call
        // returns false and the buffer must still hold the input.
        wchar_t path[MAX_PATH] = L"";
        wcscpy(path, c.path);
        EXPECT_EQ(c.parent != nullptr, cutToParentFolder(path)) << c.path;
        EXPECT_STREQ(c.parent ? c.parent : c.path, path) << c.path;
    }
}

struct PickerAnswerer {
    HWND owner;
    const wchar_t *typed;
    HWND picker = nullptr;
    bool hadPathField = false;
    std::wstring title;
};

static DWORD WINAPI answerPicker(void *param)
{
    PickerAnswerer &answerer = *(PickerAnswerer *)param;
    answerer.picker = waitForOwnedWindow(answerer.owner, "#32770", waitLimit);
    if (!answerer.picker)
        return 0;
    answerer.hadPathField = pickerPathField(answerer.picker) != nullptr;
    answerer.title = browserTexts(answerer.picker)[0];
    // A null typed text stands for the user who cancels.
    answerFolderBrowser(answerer.picker, answerer.typed ? IDOK : IDCANCEL, answerer.typed);
    return 0;
}

// The modern picker is made here, has its path field and its title, and
// gives the folder typed there; a name typed alone is found in the start
// folder, the nearest existing parent of the one asked for.
TEST(FolderPicker, TypedFolderIsPickedAndFoundInTheStartFolder)
{
    TempFolder base{"pick"};
    ASSERT_TRUE(CreateDirectoryA(base.sub("Inner").c_str(), nullptr));
    // Neither Gone nor Deeper is made, so the picker has to start in base, where Inner lies.
    std::wstring start = wideOf(base.sub("Gone\\Deeper\\"));
    HWND owner = CreateWindowA("STATIC", "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, owner);
    struct Case {
        const wchar_t *typed;
        PickerAnswer answer;
        std::string picked;
    } cases[] = {
        {L"Inner", PickerAnswer::picked, base.sub("Inner")},
        {nullptr, PickerAnswer::cancelled, ""},
    };
    for (const Case &c : cases) {
        PickerAnswerer answerer = {owner, c.typed};
        // Started before pickFolder, which would otherwise wait for an answer that nobody gives.
        HANDLE thread = CreateThread(nullptr, 0, answerPicker, &answerer, 0, nullptr);
        wchar_t path[MAX_PATH] = L"";
        PickerAnswer answer = pickFolder(owner, L"Pick a folder", start.c_str(), path, MAX_PATH);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        ASSERT_NE(nullptr, answerer.picker);
        EXPECT_TRUE(answerer.hadPathField);
        EXPECT_EQ(L"Pick a folder", answerer.title);
        EXPECT_EQ((int)c.answer, (int)answer);
        EXPECT_EQ(0, lstrcmpiW(wideOf(c.picked).c_str(), path)) << utf8Of(path);
    }
    DestroyWindow(owner);
}

} // namespace
