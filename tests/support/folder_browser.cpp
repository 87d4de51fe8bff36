/*
 * Answers an installer's folder dialog through window messages, telling the modern picker from the
 * old browser by its path field, and reads the texts either one shows.
 */
#include "folder_browser.h"
#include <shlobj.h>

// Wine's item dialog keeps the file dialogs' edit id for its path field.
static const int pickerPathFieldId = 1152;

HWND pickerPathField(HWND browser)
{
    HWND field = GetDlgItem(browser, pickerPathFieldId);
    char name[16] = "";
    // Another window may use the same id for a different control, so the class must be Edit as
    // well.
    return field && GetClassNameA(field, name, sizeof name) && !lstrcmpiA(name, "Edit") ? field : nullptr;
}

std::wstring desktopFolder()
{
    wchar_t folder[MAX_PATH] = L"";
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_DESKTOPDIRECTORY, nullptr, SHGFP_TYPE_CURRENT, folder)))
        return std::wstring();
    return folder;
}

bool answerFolderBrowser(HWND browser, WORD command, const wchar_t *folder)
{
    HWND field = pickerPathField(browser);
    if (command == IDOK && field) {
        std::wstring typed = folder ? folder : desktopFolder();
        if (typed.empty() || !SendMessageW(field, WM_SETTEXT, 0, (LPARAM)typed.c_str()))
            return false;
    } else if (command == IDOK && folder && folder != desktopFolder()) {
        // Returns before the command is posted, so the dialog stays open.
        return false;
    }
    return PostMessageA(browser, WM_COMMAND, command, 0) != 0;
}

static BOOL CALLBACK collectText(HWND child, LPARAM texts)
{
    wchar_t text[400] = L"";
    GetWindowTextW(child, text, 400);
    ((std::vector<std::wstring> *)texts)->push_back(text);
    return TRUE;
}

std::vector<std::wstring> browserTexts(HWND browser)
{
    std::vector<std::wstring> texts;
    // EnumChildWindows leaves out the browser itself, so its title is collected first, by hand.
    collectText(browser, (LPARAM)&texts);
    EnumChildWindows(browser, collectText, (LPARAM)&texts);
    return texts;
}
