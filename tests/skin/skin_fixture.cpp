#include "skin_fixture.h"
#include "support/test_support.h"
#include <stdio.h>

Canvas::Canvas(int width, int height, COLORREF fill)
{
    HDC screen = GetDC(nullptr);
    dc = CreateCompatibleDC(screen);
    bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    kept = SelectObject(dc, bitmap);
    RECT all = {0, 0, width, height};
    fillRect(dc, all, fill);
}

Canvas::~Canvas()
{
    SelectObject(dc, kept);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

void fillRect(HDC dc, const RECT &rect, COLORREF colour)
{
    HBRUSH brush = CreateSolidBrush(colour);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
}

std::vector<COLORREF> readPixels(HDC dc, const RECT &rect)
{
    std::vector<COLORREF> pixels;
    for (int y = rect.top; y < rect.bottom; y++)
        for (int x = rect.left; x < rect.right; x++)
            pixels.push_back(GetPixel(dc, x, y));
    return pixels;
}

int countColour(HDC dc, const RECT &rect, COLORREF colour)
{
    int n = 0;
    for (COLORREF c : readPixels(dc, rect))
        n += c == colour;
    return n;
}

std::string firstMismatch(HDC dc, const RECT &rect, const std::function<COLORREF(int, int)> &expected)
{
    for (int y = rect.top; y < rect.bottom; y++)
        for (int x = rect.left; x < rect.right; x++) {
            COLORREF found = GetPixel(dc, x, y), wanted = expected(x, y);
            if (found != wanted) {
                char text[120];
                snprintf(text, sizeof text, "(%d, %d) is %06lx, expected %06lx", x, y, (unsigned long)found,
                         (unsigned long)wanted);
                return text;
            }
        }
    return std::string();
}

HINSTANCE testInstance()
{
    return GetModuleHandleA(nullptr);
}

LPARAM pointAt(int x, int y)
{
    return MAKELPARAM(x, y);
}

std::vector<WPARAM> takeNotifications(HWND window)
{
    std::vector<WPARAM> ids;
    MSG message;
    while (PeekMessageA(&message, window, WM_SKIN_NOTIFY, WM_SKIN_NOTIFY, PM_REMOVE))
        ids.push_back(message.wParam);
    return ids;
}

ProbeControl::ProbeControl(SkinSurface *surface, const char *statusText, int takes, int *destroyed)
    : SkinControl(surface, statusText), takes(takes), destroyed(destroyed)
{
}

ProbeControl::~ProbeControl()
{
    if (destroyed)
        ++*destroyed;
}

int ProbeControl::handleMouse(HWND, UINT message, WPARAM, LPARAM)
{
    calls.push_back({message, surface->windowDC});
    return takes;
}

void ProbeControl::paint(HDC dc)
{
    paints.push_back({dc, GetCurrentObject(dc, OBJ_FONT), GetBkMode(dc)});
}

LRESULT CALLBACK SkinWindowTest::windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE)
        SetWindowLongPtrA(window, GWLP_USERDATA, (LONG_PTR)((CREATESTRUCTA *)lParam)->lpCreateParams);
    SkinWindowTest *test = (SkinWindowTest *)GetWindowLongPtrA(window, GWLP_USERDATA);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        if (test && test->skin && test->surface.window == window) {
            test->skin->beginPaint();
            test->skin->paintSurface();
            if (test->paintText)
                test->skin->drawText(8, 8, test->paintText);
            test->skin->endPaint();
            return 0;
        }
        break;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

void SkinWindowTest::SetUp()
{
    static ATOM windowClass;
    if (!windowClass) {
        WNDCLASSA info = {};
        info.lpfnWndProc = windowProc;
        info.hInstance = testInstance();
        info.hCursor = LoadCursor(nullptr, IDC_ARROW);
        info.lpszClassName = "SkinTestWindow";
        windowClass = RegisterClassA(&info);
    }
    window = CreateWindowExA(0, "SkinTestWindow", "skin test", WS_POPUP, 40, 40, width, height, nullptr, nullptr,
                             testInstance(), this);
    ASSERT_TRUE(window != nullptr) << "no display?";
    skin = new SkinWindow(&surface, testInstance());
    skin->attach(window, ART_BACKGROUND, ART_HAND_CURSOR, &statusLine);
    statusTextColor = statusColour;
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    runWaitingMessages();
}

void SkinWindowTest::TearDown()
{
    if (readDC)
        ReleaseDC(window, readDC);
    delete skin;
    if (window)
        DestroyWindow(window);
    EXPECT_EQ(0, liveCacheSlots(bitmapCache)) << "the skin left bitmaps in the cache";
}

void SkinWindowTest::paintAll()
{
    InvalidateRect(window, nullptr, FALSE);
    UpdateWindow(window);
}

int SkinWindowTest::route(UINT message, int x, int y)
{
    return skin->routeMouse(window, message, 0, pointAt(x, y));
}

HDC SkinWindowTest::windowPixels()
{
    if (!readDC)
        readDC = GetDC(window);
    return readDC;
}

std::string SkinWindowTest::backgroundMismatch(const RECT &rect)
{
    return firstMismatch(windowPixels(), rect, backgroundPixel);
}

int liveCacheSlots(const BitmapCache &cache)
{
    int n = 0;
    for (int i = 0; i < BitmapCache::capacity; i++)
        n += cache.counts[i] != 0;
    return n;
}
