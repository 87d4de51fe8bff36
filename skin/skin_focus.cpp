#include "skin_focus.h"
#include "skin_scale.h"
#include "skin_access.h"
#include "skin_control.h"
#include "skin_window.h"
#include "value_selector.h"

SkinFocus skinFocus;

static const char holderClass[] = "SkinFocusHolder";

static LRESULT CALLBACK holderProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    SkinFocus *focus = (SkinFocus *)GetWindowLongPtrA(window, GWLP_USERDATA);
    if (focus && focus->holder == window)
        return focus->handle(message, wParam, lParam);
    return DefWindowProcA(window, message, wParam, lParam);
}

bool SkinFocus::create(SkinWindow *skin, HWND owner, int id)
{
    HINSTANCE instance = skin->surface->instance;
    WNDCLASSA windowClass = {};
    if (!GetClassInfoA(instance, holderClass, &windowClass)) {
        windowClass.lpfnWndProc = holderProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = holderClass;
        RegisterClassA(&windowClass);
    }
    this->skin = skin;
    this->owner = owner;
    count = 0;
    current = -1;
    held = -1;
    marksShown = false;
    holder = CreateWindowExA(0, holderClass, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0, owner,
                             (HMENU)(INT_PTR)id, instance, nullptr);
    if (holder)
        SetWindowLongPtrA(holder, GWLP_USERDATA, (LONG_PTR)this);
    return holder != nullptr;
}

void SkinFocus::destroy()
{
    if (holder)
        DestroyWindow(holder);
    holder = nullptr;
    count = 0;
    current = -1;
    held = -1;
}

void SkinFocus::setOrder(SkinControl *const *controls, int number)
{
    count = 0;
    for (int i = 0; i < number && count < capacity; i++)
        if (controls[i])
            order[count++] = controls[i];
    current = -1;
}

SkinControl *SkinFocus::focused() const
{
    return current >= 0 && current < count ? order[current] : nullptr;
}

int SkinFocus::indexOf(const SkinControl *control) const
{
    for (int i = 0; i < count; i++)
        if (order[i] == control)
            return i;
    return -1;
}

bool SkinFocus::focusable(int index) const
{
    return index >= 0 && index < count && order[index]->enabled && order[index]->visible;
}

// The next control after `from` that can take the focus, or -1 past the end.
int SkinFocus::nextFocusable(int from, int direction) const
{
    for (int i = from + direction; i >= 0 && i < count; i += direction)
        if (focusable(i))
            return i;
    return -1;
}

bool SkinFocus::markRect(RECT &rect) const
{
    SkinControl *control = focused();
    if (!control)
        return false;
    ControlDescription description = {};
    control->describe(description);
    const RECT own = description.rect;
    rect = own;
    int margin = scaleLength(2, control->surface->percent);
    InflateRect(&rect, margin, margin);
    // A neighbour nearer than that margin keeps its picture: the side that
    // faces it stops short of it.
    for (int i = 0; i < count; i++) {
        RECT other, common;
        if (order[i] == control || !order[i]->visible)
            continue;
        order[i]->describe(description);
        other = description.rect;
        if (!IntersectRect(&common, &rect, &other))
            continue;
        if (other.left >= own.right)
            rect.right = other.left;
        else if (other.right <= own.left)
            rect.left = other.right;
        else if (other.top >= own.bottom)
            rect.bottom = other.top;
        else if (other.bottom <= own.top)
            rect.top = other.bottom;
    }
    // A control at the window's edge: the mark keeps inside the window, or
    // the edge would cut its side off.
    RECT client;
    if (owner && GetClientRect(owner, &client))
        IntersectRect(&rect, &rect, &client);
    return !IsRectEmpty(&rect);
}

// The mark is drawn only by the paint cycle: moving it repaints where it was
// and where it goes.
void SkinFocus::invalidateMark() const
{
    RECT rect;
    if (owner && markRect(rect))
        InvalidateRect(owner, &rect, FALSE);
}

void SkinFocus::setCurrent(int index)
{
    if (index == current)
        return;
    invalidateMark();
    current = index;
    invalidateMark();
    if (focusMoved && hasKeyboardFocus() && focused())
        focusMoved(focused());
}

void SkinFocus::focusControl(SkinControl *control)
{
    int index = indexOf(control);
    if (!focusable(index))
        index = nextFocusable(-1, 1);
    if (!holder || index < 0)
        return;
    if (hasKeyboardFocus()) {
        setCurrent(index);
        return;
    }
    invalidateMark();
    current = index;
    // Through the dialog manager, which then gives the focus back to the
    // holder when the dialog is activated again. Its WM_SETFOCUS draws the
    // mark and tells the reader.
    SendMessageA(owner, WM_NEXTDLGCTL, (WPARAM)holder, TRUE);
}

void SkinFocus::move(int direction, bool leaveSkin)
{
    int next = nextFocusable(current, direction);
    if (next >= 0) {
        setCurrent(next);
        return;
    }
    if (leaveSkin) {
        HWND window = GetNextDlgTabItem(owner, holder, direction < 0);
        if (window && window != holder) {
            SendMessageA(owner, WM_NEXTDLGCTL, (WPARAM)window, TRUE);
            return;
        }
    }
    // Nothing else takes the focus: round again within the skin.
    next = nextFocusable(direction > 0 ? -1 : count, direction);
    if (next >= 0)
        setCurrent(next);
}

// The window's DC is lent to the surface, as for a mouse message.
void SkinFocus::keyPress(int index, bool down)
{
    if (!focusable(index) || !skin)
        return;
    skin->takeWindowDC(owner);
    order[index]->keyPress(owner, down);
    skin->returnWindowDC(owner);
}

void SkinFocus::press(int index)
{
    cancelHeld();
    keyPress(index, true);
    keyPress(index, false);
}

// Focus lost while Space is held: the press is dropped, as moving the mouse
// off a held button drops it.
void SkinFocus::cancelHeld()
{
    if (held < 0 || held >= count) {
        held = -1;
        return;
    }
    SkinControl *control = order[held];
    held = -1;
    ControlDescription description = {};
    control->describe(description);
    if (description.kind == ControlDescription::checkButton) {
        ValueSelector *selector = (ValueSelector *)control;
        if (selector->pressedFrameMode && selector->value % 2 != 0)
            selector->value--;
    }
    InvalidateRect(owner, &description.rect, FALSE);
}

void SkinFocus::drawMark(HDC dc, const RECT &painted) const
{
    RECT rect;
    if (!marksShown || !hasKeyboardFocus() || !focusable(current) || !markRect(rect))
        return;
    // A dotted frame inverted over what was just painted, only inside the
    // painted area: outside it the window still shows the last mark.
    int saved = SaveDC(dc);
    IntersectClipRect(dc, painted.left, painted.top, painted.right, painted.bottom);
    SetTextColor(dc, 0);
    SetBkColor(dc, 0xFFFFFF);
    DrawFocusRect(dc, &rect);
    RestoreDC(dc, saved);
}

LRESULT SkinFocus::handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_GETDLGCODE: {
        // Enter presses a focused button or link; on a check box it goes to
        // the dialog, which installs.
        LRESULT code = DLGC_WANTTAB | DLGC_WANTARROWS | DLGC_WANTCHARS;
        const MSG *msg = (const MSG *)lParam;
        SkinControl *control = focused();
        if (msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN && control) {
            ControlDescription description = {};
            control->describe(description);
            if (description.kind != ControlDescription::checkButton)
                code |= DLGC_WANTMESSAGE;
        }
        return code;
    }
    case WM_KEYDOWN:
        if (!marksShown) {
            marksShown = true;
            invalidateMark();
        }
        switch (wParam) {
        case VK_TAB:
            cancelHeld();
            move(GetKeyState(VK_SHIFT) < 0 ? -1 : 1, true);
            return 0;
        case VK_RIGHT:
        case VK_DOWN:
            cancelHeld();
            move(1, false);
            return 0;
        case VK_LEFT:
        case VK_UP:
            cancelHeld();
            move(-1, false);
            return 0;
        case VK_SPACE:
            if (!(lParam & 0x40000000) && held < 0 && focusable(current)) {
                held = current;
                keyPress(held, true);
            }
            return 0;
        case VK_RETURN:
            press(current);
            return 0;
        }
        return 0;
    case WM_KEYUP:
        if (wParam == VK_SPACE && held >= 0) {
            int index = held;
            held = -1;
            keyPress(index, false);
        }
        return 0;
    case WM_CHAR:
        return 0;
    case WM_SETFOCUS:
        // Tabbed into from the window before (or after) the skin.
        if (GetKeyState(VK_TAB) < 0) {
            marksShown = true;
            current = nextFocusable(GetKeyState(VK_SHIFT) < 0 ? count : -1, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        } else if (!focusable(current)) {
            current = nextFocusable(-1, 1);
        }
        invalidateMark();
        // The system tells readers of the holder's focus around this
        // message; posted, the control's own event comes after that.
        PostMessageA(holder, WM_SKIN_TELL_FOCUS, 0, 0);
        return 0;
    case WM_SKIN_TELL_FOCUS:
        if (focusMoved && hasKeyboardFocus() && focused())
            focusMoved(focused());
        return 0;
    case WM_GETOBJECT:
        // A reader that asks the holder is given the focused control.
        if (LRESULT answer = skinAccess.answerFocused(wParam, lParam))
            return answer;
        break;
    case WM_KILLFOCUS:
        cancelHeld();
        invalidateMark();
        return 0;
    case WM_UPDATEUISTATE:
        if (HIWORD(wParam) & UISF_HIDEFOCUS) {
            bool show = LOWORD(wParam) == UIS_CLEAR;
            if (show != marksShown) {
                marksShown = show;
                invalidateMark();
            }
        }
        return DefWindowProcA(holder, message, wParam, lParam);
    case WM_SKIN_PRESS:
        press((int)wParam);
        return 0;
    }
    return DefWindowProcA(holder, message, wParam, lParam);
}
