#include "skin_access.h"
#include "skin_control.h"
#include "skin_focus.h"
#include "base/wide_text.h"
#include <oleacc.h>

SkinAccess skinAccess;

namespace {

const IID accessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};
const IID dispatchId = {0x00020400, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};
const IID unknownId = {0x00000000, 0x0000, 0x0000, {0xc0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

// Taken from the system's libraries when a reader first asks.
struct AccessLibraries {
    bool tried = false;
    bool ready = false;
    LRESULT(WINAPI *lresultFromObject)(REFIID, WPARAM, LPUNKNOWN) = nullptr;
    HRESULT(WINAPI *objectFromWindow)(HWND, DWORD, REFIID, void **) = nullptr;
    HRESULT(WINAPI *initialiseCom)(LPVOID, DWORD) = nullptr;
    BSTR(WINAPI *allocateText)(const OLECHAR *, UINT) = nullptr;

    bool load()
    {
        if (tried)
            return ready;
        tried = true;
        HMODULE oleacc = LoadLibraryA("oleacc.dll");
        HMODULE ole32 = LoadLibraryA("ole32.dll");
        HMODULE oleaut32 = LoadLibraryA("oleaut32.dll");
        if (!oleacc || !ole32 || !oleaut32)
            return false;
        lresultFromObject = (decltype(lresultFromObject))(void *)GetProcAddress(oleacc, "LresultFromObject");
        objectFromWindow = (decltype(objectFromWindow))(void *)GetProcAddress(oleacc, "AccessibleObjectFromWindow");
        initialiseCom = (decltype(initialiseCom))(void *)GetProcAddress(ole32, "CoInitializeEx");
        allocateText = (decltype(allocateText))(void *)GetProcAddress(oleaut32, "SysAllocStringLen");
        if (!lresultFromObject || !objectFromWindow || !initialiseCom || !allocateText)
            return false;
        // A reader's calls come in through this thread's messages, which the
        // dialog's loop runs.
        initialiseCom(nullptr, COINIT_APARTMENTTHREADED);
        ready = true;
        return true;
    }
};

AccessLibraries libraries;

BSTR wideText(const wchar_t *text)
{
    return libraries.allocateText(text, (UINT)lstrlenW(text));
}

void setEmpty(VARIANT *v)
{
    v->vt = VT_EMPTY;
}

void setChild(VARIANT *v, long id)
{
    v->vt = VT_I4;
    v->lVal = id;
}

// The skin's objects are one of each per process, never freed: a reader may
// hold one for as long as it likes, so references are not counted.
class StaticObject : public IAccessible {
public:
    // IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (IsEqualIID(id, unknownId) || IsEqualIID(id, dispatchId) || IsEqualIID(id, accessibleId)) {
            *object = static_cast<IAccessible *>(this);
            AddRef();
            return S_OK;
        }
        *object = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 2; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }

    // IDispatch: readers call IAccessible's own entries.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT *count) override
    {
        if (count)
            *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo **info) override
    {
        if (info)
            *info = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR *, UINT, LCID, DISPID *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS *, VARIANT *, EXCEPINFO *,
                                     UINT *) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT, BSTR *help) override
    {
        *help = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR *file, VARIANT, long *topic) override
    {
        *file = nullptr;
        *topic = 0;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT, BSTR *shortcut) override
    {
        *shortcut = nullptr;
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT *selection) override
    {
        setEmpty(selection);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT, BSTR) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT, BSTR) override { return E_NOTIMPL; }
};

// The client area's accessible object.
class ClientObject : public StaticObject {
public:
    SkinAccess *access = nullptr;

    AccessItem items[SkinAccess::itemCapacity];
    int itemCount = 0;

    void collect()
    {
        itemCount = access && access->list ? access->list(items, SkinAccess::itemCapacity) : 0;
    }
    // The item a child id names (1 is the first), after a fresh collect.
    AccessItem *item(const VARIANT &child)
    {
        if (child.vt != VT_I4)
            return nullptr;
        collect();
        long id = child.lVal;
        return id >= 1 && id <= itemCount ? &items[id - 1] : nullptr;
    }
    bool isSelf(const VARIANT &child) const { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }
    HRESULT windowObject(HWND window, IDispatch **object)
    {
        *object = nullptr;
        return libraries.objectFromWindow(window, (DWORD)OBJID_WINDOW, dispatchId, (void **)object);
    }
    HRESULT textResult(const wchar_t *text, BSTR *result)
    {
        *result = nullptr;
        if (!text || !text[0])
            return S_FALSE;
        *result = wideText(text);
        return *result ? S_OK : E_OUTOFMEMORY;
    }

    // IAccessible
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        return windowObject(access->owner, parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        collect();
        *count = itemCount;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch **object) override
    {
        *object = nullptr;
        AccessItem *found = item(child);
        if (!found)
            return E_INVALIDARG;
        return found->window ? windowObject(found->window, object) : S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        if (isSelf(child)) {
            wchar_t title[AccessItem::nameSize] = L"";
            GetWindowTextW(access->owner, title, AccessItem::nameSize);
            return textResult(title, name);
        }
        AccessItem *found = item(child);
        *name = nullptr;
        return found ? textResult(found->name, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        *value = nullptr;
        if (isSelf(child))
            return S_FALSE;
        AccessItem *found = item(child);
        return found ? textResult(found->value, value) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        *description = nullptr;
        if (isSelf(child))
            return S_FALSE;
        AccessItem *found = item(child);
        return found ? textResult(found->description, description) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        if (isSelf(child)) {
            setChild(role, ROLE_SYSTEM_CLIENT);
            return S_OK;
        }
        AccessItem *found = item(child);
        if (!found) {
            setEmpty(role);
            return E_INVALIDARG;
        }
        setChild(role, found->role);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        if (isSelf(child)) {
            setChild(state, STATE_SYSTEM_FOCUSABLE | (GetFocus() == access->owner ? STATE_SYSTEM_FOCUSED : 0));
            return S_OK;
        }
        AccessItem *found = item(child);
        if (!found) {
            setEmpty(state);
            return E_INVALIDARG;
        }
        setChild(state, found->state);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        setEmpty(focus);
        HWND window = GetFocus();
        if (!window)
            return S_FALSE;
        if (window == access->owner) {
            setChild(focus, CHILDID_SELF);
            return S_OK;
        }
        collect();
        for (int i = 0; i < itemCount; i++) {
            const AccessItem &it = items[i];
            if (it.window && it.window == window) {
                IDispatch *object = nullptr;
                if (SUCCEEDED(windowObject(window, &object)) && object) {
                    focus->vt = VT_DISPATCH;
                    focus->pdispVal = object;
                    return S_OK;
                }
                setChild(focus, i + 1);
                return S_OK;
            }
            if (it.control && (it.state & STATE_SYSTEM_FOCUSED)) {
                setChild(focus, i + 1);
                return S_OK;
            }
        }
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        *action = nullptr;
        if (isSelf(child))
            return S_FALSE;
        AccessItem *found = item(child);
        return found ? textResult(found->action, action) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        AccessItem *found = item(child);
        if (!found)
            return E_INVALIDARG;
        if (!(flags & SELFLAG_TAKEFOCUS))
            return DISP_E_MEMBERNOTFOUND;
        if (found->window)
            SetFocus(found->window);
        else if (found->control)
            skinFocus.focusControl(found->control);
        else
            return DISP_E_MEMBERNOTFOUND;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        RECT rect;
        if (isSelf(child)) {
            GetClientRect(access->owner, &rect);
        } else {
            AccessItem *found = item(child);
            if (!found)
                return E_INVALIDARG;
            rect = found->rect;
        }
        MapWindowPoints(access->owner, nullptr, (POINT *)&rect, 2);
        *left = rect.left;
        *top = rect.top;
        *width = rect.right - rect.left;
        *height = rect.bottom - rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT *end) override
    {
        setEmpty(end);
        collect();
        long from = start.vt == VT_I4 ? start.lVal : -1;
        long to = 0;
        switch (direction) {
        case NAVDIR_FIRSTCHILD:
            to = from == CHILDID_SELF ? 1 : 0;
            break;
        case NAVDIR_LASTCHILD:
            to = from == CHILDID_SELF ? itemCount : 0;
            break;
        case NAVDIR_NEXT:
        case NAVDIR_DOWN:
        case NAVDIR_RIGHT:
            to = from >= 1 ? from + 1 : 0;
            break;
        case NAVDIR_PREVIOUS:
        case NAVDIR_UP:
        case NAVDIR_LEFT:
            to = from >= 1 ? from - 1 : 0;
            break;
        default:
            return E_INVALIDARG;
        }
        if (to < 1 || to > itemCount)
            return S_FALSE;
        setChild(end, to);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *found) override
    {
        setEmpty(found);
        POINT at = {x, y};
        ScreenToClient(access->owner, &at);
        RECT client;
        GetClientRect(access->owner, &client);
        if (!PtInRect(&client, at))
            return S_FALSE;
        collect();
        for (int i = 0; i < itemCount; i++) {
            const AccessItem &it = items[i];
            if (!(it.state & STATE_SYSTEM_INVISIBLE) && PtInRect(&it.rect, at)) {
                setChild(found, i + 1);
                return S_OK;
            }
        }
        setChild(found, CHILDID_SELF);
        return S_OK;
    }
    // Posted: the press (an install, a closing dialog) runs after the
    // reader's call has returned.
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        AccessItem *found = item(child);
        if (!found)
            return E_INVALIDARG;
        int index = skinFocus.indexOf(found->control);
        if (!found->control || !skinFocus.focusable(index))
            return DISP_E_MEMBERNOTFOUND;
        PostMessageA(skinFocus.holder, WM_SKIN_PRESS, (WPARAM)index, 0);
        return S_OK;
    }
};

ClientObject clientObject;

// The skin control with the keyboard focus as an object of its own, the
// client object of the window that holds the focus for the skin. Its self
// is that control's item, read through the client object; it has no
// children.
class FocusedObject : public StaticObject {
public:
    // The child of the client object that the focused control is.
    bool asClientChild(const VARIANT &child, VARIANT &id)
    {
        if (child.vt != VT_I4 || child.lVal != CHILDID_SELF || !clientObject.access)
            return false;
        long found = clientObject.access->childOf(skinFocus.focused());
        if (!found)
            return false;
        setChild(&id, found);
        return true;
    }

    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch **parent) override
    {
        *parent = static_cast<IAccessible *>(&clientObject);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long *count) override
    {
        *count = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT, IDispatch **object) override
    {
        *object = nullptr;
        return E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR *name) override
    {
        VARIANT id;
        *name = nullptr;
        return asClientChild(child, id) ? clientObject.get_accName(id, name) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR *value) override
    {
        VARIANT id;
        *value = nullptr;
        return asClientChild(child, id) ? clientObject.get_accValue(id, value) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR *description) override
    {
        VARIANT id;
        *description = nullptr;
        return asClientChild(child, id) ? clientObject.get_accDescription(id, description) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT *role) override
    {
        VARIANT id;
        setEmpty(role);
        return asClientChild(child, id) ? clientObject.get_accRole(id, role) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT *state) override
    {
        VARIANT id;
        setEmpty(state);
        return asClientChild(child, id) ? clientObject.get_accState(id, state) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT *focus) override
    {
        setEmpty(focus);
        if (!skinFocus.hasKeyboardFocus())
            return S_FALSE;
        setChild(focus, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR *action) override
    {
        VARIANT id;
        *action = nullptr;
        return asClientChild(child, id) ? clientObject.get_accDefaultAction(id, action) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        VARIANT id;
        return asClientChild(child, id) ? clientObject.accSelect(flags, id) : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long *left, long *top, long *width, long *height, VARIANT child) override
    {
        VARIANT id;
        return asClientChild(child, id) ? clientObject.accLocation(left, top, width, height, id) : E_INVALIDARG;
    }
    // Its neighbours are the client object's children, reached through it.
    HRESULT STDMETHODCALLTYPE accNavigate(long, VARIANT, VARIANT *end) override
    {
        setEmpty(end);
        return S_FALSE;
    }
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT *found) override
    {
        VARIANT self, id;
        setEmpty(found);
        setChild(&self, CHILDID_SELF);
        long left, top, width, height;
        if (!asClientChild(self, id) || FAILED(clientObject.accLocation(&left, &top, &width, &height, id)))
            return S_FALSE;
        if (x < left || x >= left + width || y < top || y >= top + height)
            return S_FALSE;
        setChild(found, CHILDID_SELF);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        VARIANT id;
        return asClientChild(child, id) ? clientObject.accDoDefaultAction(id) : E_INVALIDARG;
    }
};

FocusedObject focusedObject;

// Scratch for listing the items outside a reader's call: kilobytes, more
// than a page of stack.
AccessItem scratchItems[SkinAccess::itemCapacity];

} // namespace

void describeControl(const SkinControl *control, AccessItem &item)
{
    ControlDescription description = {};
    control->describe(description);
    item.name[0] = 0;
    wideAppend(item.name, AccessItem::nameSize, description.name ? description.name : L"");
    item.rect = description.rect;
    item.control = const_cast<SkinControl *>(control);
    item.window = nullptr;
    item.description = nullptr;
    item.value = nullptr;
    long state = 0;
    if (!control->visible)
        state |= STATE_SYSTEM_INVISIBLE;
    if (!control->enabled || control->dimmed)
        state |= STATE_SYSTEM_UNAVAILABLE;
    else
        state |= STATE_SYSTEM_FOCUSABLE;
    if (skinFocus.hasKeyboardFocus() && skinFocus.focused() == control)
        state |= STATE_SYSTEM_FOCUSED;
    switch (description.kind) {
    case ControlDescription::checkButton:
        item.role = ROLE_SYSTEM_CHECKBUTTON;
        if (description.checked)
            state |= STATE_SYSTEM_CHECKED;
        item.action = description.checked ? L"Uncheck" : L"Check";
        break;
    case ControlDescription::link:
        item.role = ROLE_SYSTEM_LINK;
        state |= STATE_SYSTEM_LINKED;
        item.action = L"Jump";
        break;
    default:
        item.role = ROLE_SYSTEM_PUSHBUTTON;
        item.action = L"Press";
        break;
    }
    item.state = state;
}

void describeText(HWND window, HFONT font, POINT at, const wchar_t *text, bool shown, AccessItem &item, bool endsAt)
{
    item.name[0] = 0;
    wideAppend(item.name, AccessItem::nameSize, text);
    item.role = ROLE_SYSTEM_STATICTEXT;
    item.state = STATE_SYSTEM_READONLY | (shown ? 0 : STATE_SYSTEM_INVISIBLE);
    item.action = nullptr;
    item.description = nullptr;
    item.value = nullptr;
    item.control = nullptr;
    item.window = nullptr;
    SIZE extent = {};
    HDC dc = GetDC(window);
    HGDIOBJ kept = SelectObject(dc, font);
    GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
    SelectObject(dc, kept);
    ReleaseDC(window, dc);
    int left = endsAt ? at.x - extent.cx : at.x;
    SetRect(&item.rect, left, at.y, left + extent.cx, at.y + extent.cy);
}

void SkinAccess::attach(HWND window, AccessItemList itemList)
{
    owner = window;
    list = itemList;
    toldCount = 0;
    tellChanges();
}

LRESULT SkinAccess::answer(WPARAM wParam, LPARAM lParam)
{
    if ((LONG)(DWORD)lParam != OBJID_CLIENT || !owner || !list || !libraries.load())
        return 0;
    clientObject.access = this;
    LRESULT result = libraries.lresultFromObject(accessibleId, wParam, static_cast<IAccessible *>(&clientObject));
    return result > 0 ? result : 0;
}

LRESULT SkinAccess::answerFocused(WPARAM wParam, LPARAM lParam)
{
    if ((LONG)(DWORD)lParam != OBJID_CLIENT || !owner || !list || !childOf(skinFocus.focused()) ||
        !libraries.load())
        return 0;
    clientObject.access = this;
    LRESULT result = libraries.lresultFromObject(accessibleId, wParam, static_cast<IAccessible *>(&focusedObject));
    return result > 0 ? result : 0;
}

int SkinAccess::childOf(const SkinControl *control) const
{
    if (!list || !control)
        return 0;
    int count = list(scratchItems, itemCapacity);
    for (int i = 0; i < count; i++)
        if (scratchItems[i].control == control)
            return i + 1;
    return 0;
}

void SkinAccess::raise(DWORD event, const SkinControl *control) const
{
    int child = childOf(control);
    if (owner && child)
        NotifyWinEvent(event, owner, OBJID_CLIENT, child);
}

void SkinAccess::tellChanges()
{
    if (!owner || !list)
        return;
    int count = list(scratchItems, itemCapacity);
    for (int i = 0; i < count; i++) {
        long state = scratchItems[i].state & ~STATE_SYSTEM_FOCUSED;
        if (i < toldCount && state != told[i] && !scratchItems[i].window) {
            if ((state ^ told[i]) & STATE_SYSTEM_INVISIBLE)
                NotifyWinEvent(state & STATE_SYSTEM_INVISIBLE ? EVENT_OBJECT_HIDE : EVENT_OBJECT_SHOW, owner,
                               OBJID_CLIENT, i + 1);
            NotifyWinEvent(EVENT_OBJECT_STATECHANGE, owner, OBJID_CLIENT, i + 1);
        }
        told[i] = state;
    }
    toldCount = count;
}
