#include "notice_window.h"

static const wchar_t noticeClass[] = L"InstallNoticeWindow";

bool NoticeWindow::open(const wchar_t *title, const wchar_t *text)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.hbrBackground = (HBRUSH)(COLOR_BTNFACE + 1);
    windowClass.hCursor = LoadCursorA(nullptr, (LPCSTR)IDC_WAIT);
    windowClass.lpszClassName = noticeClass;
    RegisterClassW(&windowClass);  // fails harmlessly once it is registered
    RECT work;
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int width = 420, height = 110;
    window = CreateWindowExW(WS_EX_TOPMOST, noticeClass, title, WS_POPUP | WS_CAPTION | WS_VISIBLE,
                             (work.left + work.right - width) / 2, (work.top + work.bottom - height) / 2, width,
                             height, nullptr, nullptr, instance, nullptr);
    if (!window)
        return false;
    RECT client;
    GetClientRect(window, &client);
    line = CreateWindowExW(rightToLeft ? WS_EX_RTLREADING : 0, L"STATIC", text,
                           WS_CHILD | WS_VISIBLE | SS_CENTER | SS_CENTERIMAGE, 0, 0, client.right, client.bottom,
                           window, nullptr, instance, nullptr);
    SendMessageW(line, WM_SETFONT, (WPARAM)GetStockObject(DEFAULT_GUI_FONT), FALSE);
    UpdateWindow(window);
    return true;
}

void NoticeWindow::setText(const wchar_t *text)
{
    if (line)
        SetWindowTextW(line, text);
}

void NoticeWindow::close()
{
    if (window)
        DestroyWindow(window);
    window = line = nullptr;
}

static DWORD WINAPI runNotice(void *parameter)
{
    DelayedNotice &notice = *(DelayedNotice *)parameter;
    if (WaitForSingleObject(notice.finished, notice.after) != WAIT_TIMEOUT)
        return 0;
    NoticeWindow window;
    window.rightToLeft = notice.rightToLeft;
    if (!window.open(notice.title, notice.text))
        return 0;
    InterlockedExchange(&notice.shown, 1);
    // Its messages, until the work is done; the keyboard and mouse reach a
    // window that only tells.
    while (MsgWaitForMultipleObjects(1, &notice.finished, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageW(&message);
    }
    window.close();
    return 0;
}

void DelayedNotice::start(const wchar_t *noticeTitle, const wchar_t *noticeText)
{
    title = noticeTitle;
    text = noticeText;
    finished = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    thread = finished ? CreateThread(nullptr, 64 * 1024, runNotice, this, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr)
                      : nullptr;
}

void DelayedNotice::stop()
{
    if (finished)
        SetEvent(finished);
    if (thread) {
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
    }
    if (finished)
        CloseHandle(finished);
    thread = finished = nullptr;
}
