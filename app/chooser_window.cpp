#include "chooser_window.h"
#include "folder_chooser.h"
#include "installer_screen.h"
#include "base/text_field.h"
#include "resources/resource_ids.h"
#include <wchar.h>

enum {
    ownerDrawnFieldExtra = 6,  // the system's owner-drawn field over what was measured
    plainFieldExtra = 4,       // its plain field over the font's height
    textInset = 1,             // the system's items start their text a pixel in
    entrySize = pathFieldSize + chooserLabelRoom,
};

// The font the chooser is being made in: measured while it is created.
static HFONT madeFont;
// The chooser whose dropped list opens upwards, and the list's own procedure.
static HWND upwardChooser;
static WNDPROC listProcedure;

// The dropped list opens above the field where the work area has room
// there: below, at the window's foot, it would hide the status line, which
// shows the highlighted row's folder whole, and the buttons.
static LRESULT CALLBACK upwardListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_WINDOWPOSCHANGING && upwardChooser) {
        WINDOWPOS &place = *(WINDOWPOS *)lParam;
        RECT field, now;
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof monitor;
        if (!(place.flags & SWP_NOMOVE) && GetWindowRect(upwardChooser, &field) && GetWindowRect(list, &now) &&
            GetMonitorInfoW(MonitorFromWindow(upwardChooser, MONITOR_DEFAULTTONEAREST), &monitor)) {
            int height = (place.flags & SWP_NOSIZE) ? now.bottom - now.top : place.cy;
            if (place.y >= field.bottom - 1 && field.top - height >= monitor.rcWork.top)
                place.y = field.top - height;
        }
    }
    return CallWindowProcW(listProcedure, list, message, wParam, lParam);
}

static void dropUpwards(HWND chooser)
{
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    if (!GetComboBoxInfo(chooser, &info) || !info.hwndList)
        return;
    WNDPROC own = (WNDPROC)GetWindowLongPtrW(info.hwndList, GWLP_WNDPROC);
    if (own == upwardListProcedure)
        return;
    listProcedure = own;
    upwardChooser = chooser;
    SetWindowLongPtrW(info.hwndList, GWLP_WNDPROC, (LONG_PTR)upwardListProcedure);
}

ChooserHeights chooserHeights(int fontHeight)
{
    ChooserHeights heights = {fontHeight + plainFieldExtra - ownerDrawnFieldExtra, fontHeight};
    if (heights.field < 1)
        heights.field = 1;
    if (heights.row < 1)
        heights.row = 1;
    return heights;
}

bool measureChooserItem(HWND dialog, MEASUREITEMSTRUCT &item)
{
    if (item.CtlType != ODT_COMBOBOX || item.CtlID != IDC_FOLDER_CHOOSER)
        return false;
    HDC dc = GetDC(dialog);
    if (!dc)
        return true;
    HGDIOBJ old = madeFont ? SelectObject(dc, madeFont) : nullptr;
    TEXTMETRICW metrics = {};
    if (GetTextMetricsW(dc, &metrics)) {
        ChooserHeights heights = chooserHeights(metrics.tmHeight);
        item.itemHeight = (int)item.itemID == -1 ? heights.field : heights.row;
    }
    if (old)
        SelectObject(dc, old);
    ReleaseDC(dialog, dc);
    return true;
}

static int drawnWidth(const wchar_t *text, int length, const void *context)
{
    SIZE size = {};
    GetTextExtentPoint32W((HDC)context, text, length, &size);
    return size.cx;
}

// As the system draws its own items: the text a pixel in (and a pixel down
// in the closed field), on the item's background or the selection's, and the
// focus mark round it.
bool drawChooserItem(HWND dialog, const DRAWITEMSTRUCT &item)
{
    if (item.CtlType != ODT_COMBOBOX || item.CtlID != IDC_FOLDER_CHOOSER)
        return false;
    HDC dc = item.hDC;
    RECT place = item.rcItem;
    bool field = (item.itemState & ODS_COMBOBOXEDIT) != 0;
    bool selected = (item.itemState & ODS_SELECTED) != 0;
    wchar_t whole[entrySize] = L"", shown[entrySize] = L"";
    int index = (int)item.itemID;
    LRESULT length = index >= 0 ? SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, (WPARAM)index, 0) : -1;
    if (length < 0 || length >= entrySize || SendMessageW(item.hwndItem, CB_GETLBTEXT, (WPARAM)index, (LPARAM)whole) < 0)
        whole[0] = 0;
    HFONT font = (HFONT)SendMessageW(item.hwndItem, WM_GETFONT, 0, 0);
    HGDIOBJ oldFont = font ? SelectObject(dc, font) : nullptr;
    COLORREF oldText = GetTextColor(dc), oldBack = GetBkColor(dc);
    if (selected) {
        SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    } else if (item.itemState & ODS_DISABLED) {
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    }
    // The item keeps its whole text: only what is drawn is shortened.
    int room = place.right - place.left - 2 * textInset;
    if (!shortenEntry(shown, entrySize, whole, room, drawnWidth, dc))
        wmemcpy(shown, whole, wcslen(whole) + 1);
    // Right to left the entries end at the right, as the system's own would.
    LONG_PTR extended = GetWindowLongPtrW(item.hwndItem, GWL_EXSTYLE);
    UINT options = ETO_OPAQUE | ETO_CLIPPED | ((extended & WS_EX_RTLREADING) ? ETO_RTLREADING : 0);
    int x = place.left + textInset;
    if (extended & WS_EX_RIGHT) {
        SIZE extent = {};
        GetTextExtentPoint32W(dc, shown, (int)wcslen(shown), &extent);
        x = place.right - textInset - extent.cx;
    }
    ExtTextOutW(dc, x, place.top + (field ? textInset : 0), options, &place, shown, (UINT)wcslen(shown), nullptr);
    if (item.itemState & ODS_FOCUS)
        DrawFocusRect(dc, &place);
    SetTextColor(dc, oldText);
    SetBkColor(dc, oldBack);
    if (oldFont)
        SelectObject(dc, oldFont);
    // The row the pointer or the keys are on in the dropped list: its whole
    // folder on the status line.
    if (!field && selected && index >= 0 && SendMessageW(item.hwndItem, CB_GETDROPPEDSTATE, 0, 0)) {
        wchar_t status[entrySize];
        if (folderChooser.entryStatusText(dialog, index, status, entrySize))
            showEntryStatus(status);
    }
    return true;
}

void labelChooser(HWND dialog, const wchar_t *prompt)
{
    HWND chooser = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    HWND label = GetDlgItem(dialog, IDC_CHOOSER_LABEL);
    if (!label)
        label = CreateWindowExW(0, L"STATIC", L"", WS_CHILD | SS_LEFT | SS_NOPREFIX, 0, 0, 0, 0, dialog,
                                (HMENU)(INT_PTR)IDC_CHOOSER_LABEL, nullptr, nullptr);
    if (!label)
        return;
    SetWindowTextW(label, prompt);
    // Just before the chooser: the window after it is the one it labels.
    HWND before = chooser ? GetWindow(chooser, GW_HWNDPREV) : nullptr;
    SetWindowPos(label, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    if (chooser)
        SetWindowPos(chooser, label, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool remakeChooser(HWND dialog, HFONT font, int scaleTo, int scaleFrom)
{
    HWND old = GetDlgItem(dialog, IDC_FOLDER_CHOOSER);
    if (!old || scaleTo <= 0 || scaleFrom <= 0)
        return false;
    RECT frame, dropped;
    GetWindowRect(old, &frame);
    MapWindowPoints(nullptr, dialog, (POINT *)&frame, 2);
    if (!SendMessageW(old, CB_GETDROPPEDCONTROLRECT, 0, (LPARAM)&dropped))
        SetRectEmpty(&dropped);
    // Its height at creation holds the dropped list's.
    int height = MulDiv((frame.bottom - frame.top) + (dropped.bottom - dropped.top), scaleTo, scaleFrom);
    DWORD style = (DWORD)GetWindowLongW(old, GWL_STYLE) | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS;
    DWORD extended = (DWORD)GetWindowLongW(old, GWL_EXSTYLE);
    madeFont = font;
    HWND made = CreateWindowExW(extended, L"ComboBox", L"", style, frame.left, frame.top, frame.right - frame.left,
                                height, dialog, (HMENU)(INT_PTR)IDC_FOLDER_CHOOSER, GetModuleHandleW(nullptr),
                                nullptr);
    madeFont = nullptr;
    if (!made)
        return false;
    folderChooser.remaking = true;
    SendMessageW(made, WM_SETFONT, (WPARAM)font, FALSE);
    dropUpwards(made);
    int count = (int)SendMessageW(old, CB_GETCOUNT, 0, 0);
    for (int i = 0; i < count; i++) {
        wchar_t text[entrySize] = L"";
        LRESULT length = SendMessageW(old, CB_GETLBTEXTLEN, (WPARAM)i, 0);
        if (length < 0 || length >= entrySize || SendMessageW(old, CB_GETLBTEXT, (WPARAM)i, (LPARAM)text) < 0)
            text[0] = 0;
        LRESULT at = SendMessageW(made, CB_ADDSTRING, 0, (LPARAM)text);
        if (at >= 0)
            SendMessageW(made, CB_SETITEMDATA, (WPARAM)at, SendMessageW(old, CB_GETITEMDATA, (WPARAM)i, 0));
    }
    SendMessageW(made, CB_SETCURSEL, SendMessageW(old, CB_GETCURSEL, 0, 0), 0);
    // Where the old one stood in the Tab order.
    HWND before = GetWindow(old, GW_HWNDPREV);
    SetWindowPos(made, before ? before : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    bool focused = GetFocus() == old;
    if (focused)
        SetFocus(made);
    DestroyWindow(old);
    folderChooser.remaking = false;
    return true;
}
