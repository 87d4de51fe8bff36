#include "install_progress.h"
#include "installer_screen.h"
#include "base/text_field.h"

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

bool progressText(char *field, size_t capacity, int percent)
{
    return textCopy(field, capacity, "Installing... ") && textAppendNumber(field, capacity, (unsigned)percent, 1) &&
           textAppend(field, capacity, "%");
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
            char text[40];
            progressText(text, sizeof text, percent);
            showInstallStatus(text);
        }
    }
    pumpMessages();
}

void InstallProgress::end()
{
    discardUserInput();
    if (shownPercent >= 0)
        showInstallStatus("");
}

void InstallProgress::onReport(void *context, unsigned long long done, unsigned long long total)
{
    ((InstallProgress *)context)->report(done, total);
}
