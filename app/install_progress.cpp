#include "install_progress.h"
#include "installer_screen.h"
#include "installer_texts.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "skin/skin_control.h"

int progressPercent(unsigned long long done, unsigned long long total)
{
    if (!total || done >= total)
        return total ? 100 : 0;
    // Scaled down first where a product could overflow; 100 only at the end.
    while (total > 0xFFFFFFFFull) {
        total >>= 8;
        done >>= 8;
    }
    int percent = (int)(done * 100 / total);
    return percent < 100 ? percent : 99;
}

bool progressText(wchar_t *field, size_t capacity, const wchar_t *pattern, int percent)
{
    char digits[12] = "";
    textAppendNumber(digits, sizeof digits, (unsigned)percent, 1);
    wchar_t number[12];
    wideFromUtf8(number, digits);
    TemplateValue value = {L"percent", number};
    return fillTemplate(field, capacity, pattern, &value, 1);
}

bool isUserInput(UINT message)
{
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

void discardUserInput()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE))
        ;
    while (PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE))
        ;
}

void InstallProgress::begin(HWND window)
{
    dialog = window;
    started = lastPump = GetTickCount();
    shownPercent = -1;
}

// Everything but the user's input is handled as the dialog's own loop would
// handle it. A quit request is put back for that loop.
static void pumpMessages()
{
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage((int)message.wParam);
            return;
        }
        if (isUserInput(message.message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

void InstallProgress::report(unsigned long long done, unsigned long long total)
{
    DWORD now = GetTickCount();
    if (now - lastPump < (DWORD)pumpInterval)
        return;
    lastPump = now;
    if (now - started >= (DWORD)showAfter) {
        int percent = progressPercent(done, total);
        if (percent != shownPercent) {
            shownPercent = percent;
            wchar_t text[SkinControl::statusTextSize];
            progressText(text, SkinControl::statusTextSize, installerTexts().words[textInstallProgress], percent);
            showInstallStatus(text);
            showInstallBusy(percent);
        }
    }
    pumpMessages();
}

void InstallProgress::end()
{
    discardUserInput();
    if (shownPercent >= 0) {
        showInstallStatus(L"");
        stopInstallBusy();
    }
}

void InstallProgress::onReport(void *context, unsigned long long done, unsigned long long total)
{
    ((InstallProgress *)context)->report(done, total);
}
