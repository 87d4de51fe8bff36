#include "screen_reader.h"
#include "test_support.h"

// Its own copy: liboleacc.a gives IID_IAccessible as an import thunk, not
// as the identifier's bytes.
static const IID accessibleId = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

static std::string narrow(BSTR text)
{
    if (!text)
        return std::string();
    char buffer[1024] = "";
    WideCharToMultiByte(CP_ACP, 0, text, -1, buffer, sizeof buffer, nullptr, nullptr);
    SysFreeString(text);
    return buffer;
}

static VARIANT childVariant(long child)
{
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = child;
    return v;
}

ScreenReader::ScreenReader()
{
    comStarted_ = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
}

ScreenReader::~ScreenReader()
{
    if (root_)
        root_->Release();
    if (comStarted_)
        CoUninitialize();
}

bool ScreenReader::open(HWND window)
{
    if (root_)
        root_->Release();
    root_ = nullptr;
    lastResult = AccessibleObjectFromWindow(window, (DWORD)OBJID_CLIENT, accessibleId, (void **)&root_);
    return SUCCEEDED(lastResult) && root_;
}

std::string ScreenReader::name()
{
    BSTR text = nullptr;
    if (!root_ || FAILED(root_->get_accName(childVariant(CHILDID_SELF), &text)))
        return std::string();
    return narrow(text);
}

long ScreenReader::role()
{
    VARIANT v;
    VariantInit(&v);
    if (!root_ || FAILED(root_->get_accRole(childVariant(CHILDID_SELF), &v)) || v.vt != VT_I4)
        return 0;
    return v.lVal;
}

std::vector<ReaderItem> ScreenReader::items()
{
    std::vector<ReaderItem> found;
    long count = 0;
    if (!root_ || FAILED(root_->get_accChildCount(&count)))
        return found;
    for (long child = 1; child <= count; child++) {
        ReaderItem item;
        item.child = child;
        VARIANT id = childVariant(child);
        BSTR text = nullptr;
        if (root_->get_accName(id, &text) == S_OK)
            item.name = narrow(text);
        VARIANT v;
        VariantInit(&v);
        if (SUCCEEDED(root_->get_accRole(id, &v)) && v.vt == VT_I4)
            item.role = v.lVal;
        VariantInit(&v);
        if (SUCCEEDED(root_->get_accState(id, &v)) && v.vt == VT_I4)
            item.state = v.lVal;
        long x = 0, y = 0, w = 0, h = 0;
        if (SUCCEEDED(root_->accLocation(&x, &y, &w, &h, id)))
            item.location = {x, y, x + w, y + h};
        text = nullptr;
        if (root_->get_accDefaultAction(id, &text) == S_OK)
            item.action = narrow(text);
        text = nullptr;
        if (root_->get_accDescription(id, &text) == S_OK)
            item.description = narrow(text);
        text = nullptr;
        if (root_->get_accValue(id, &text) == S_OK)
            item.value = narrow(text);
        IDispatch *object = nullptr;
        if (root_->get_accChild(id, &object) == S_OK && object) {
            item.ownObject = true;
            object->Release();
        }
        found.push_back(item);
    }
    return found;
}

ReaderItem ScreenReader::item(const std::string &name, long role)
{
    ReaderItem only;
    int matches = 0;
    for (const ReaderItem &item : items())
        if (item.name == name && (!role || item.role == role) && matches++ == 0)
            only = item;
    return matches == 1 ? only : ReaderItem();
}

long ScreenReader::focusedChild()
{
    VARIANT v;
    VariantInit(&v);
    if (!root_ || root_->get_accFocus(&v) != S_OK)
        return 0;
    if (v.vt == VT_I4)
        return v.lVal;
    if (v.vt == VT_DISPATCH && v.pdispVal) {
        // A child with its own object: find which child it is by its name.
        IAccessible *object = nullptr;
        long child = 0;
        if (SUCCEEDED(v.pdispVal->QueryInterface(accessibleId, (void **)&object)) && object) {
            BSTR text = nullptr;
            std::string focusedName;
            if (object->get_accName(childVariant(CHILDID_SELF), &text) == S_OK)
                focusedName = narrow(text);
            object->Release();
            for (const ReaderItem &item : items())
                if (item.ownObject && ownObjectName(item.child) == focusedName)
                    child = item.child;
        }
        v.pdispVal->Release();
        return child;
    }
    return 0;
}

bool ScreenReader::doDefaultAction(long child)
{
    return root_ && root_->accDoDefaultAction(childVariant(child)) == S_OK;
}

std::string ScreenReader::ownObjectName(long child)
{
    IDispatch *object = nullptr;
    if (!root_ || root_->get_accChild(childVariant(child), &object) != S_OK || !object)
        return std::string();
    IAccessible *accessible = nullptr;
    std::string result;
    if (SUCCEEDED(object->QueryInterface(accessibleId, (void **)&accessible)) && accessible) {
        BSTR text = nullptr;
        if (accessible->get_accName(childVariant(CHILDID_SELF), &text) == S_OK)
            result = narrow(text);
        accessible->Release();
    }
    object->Release();
    return result;
}

ReaderItem objectOfEvent(HWND window, LONG object, LONG child)
{
    ReaderItem found;
    IAccessible *accessible = nullptr;
    VARIANT id;
    VariantInit(&id);
    if (FAILED(AccessibleObjectFromEvent(window, (DWORD)object, (DWORD)child, &accessible, &id)) || !accessible)
        return found;
    found.child = id.vt == VT_I4 ? id.lVal : CHILDID_SELF;
    BSTR text = nullptr;
    if (accessible->get_accName(id, &text) == S_OK)
        found.name = narrow(text);
    text = nullptr;
    if (accessible->get_accDescription(id, &text) == S_OK)
        found.description = narrow(text);
    VARIANT v;
    VariantInit(&v);
    if (SUCCEEDED(accessible->get_accRole(id, &v)) && v.vt == VT_I4)
        found.role = v.lVal;
    VariantInit(&v);
    if (SUCCEEDED(accessible->get_accState(id, &v)) && v.vt == VT_I4)
        found.state = v.lVal;
    accessible->Release();
    return found;
}

static EventRecorder *recording;

static void CALLBACK recordEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child, DWORD thread,
                                 DWORD)
{
    if (recording)
        recording->events.push_back({event, window, object, child, thread});
}

EventRecorder::EventRecorder(DWORD processId)
{
    recording = this;
    hook_ = SetWinEventHook(EVENT_OBJECT_SHOW, EVENT_OBJECT_DESCRIPTIONCHANGE, nullptr, recordEvent, processId, 0,
                            WINEVENT_OUTOFCONTEXT);
}

EventRecorder::~EventRecorder()
{
    if (hook_)
        UnhookWinEvent(hook_);
    recording = nullptr;
}

void EventRecorder::pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool EventRecorder::has(DWORD event, LONG child) const
{
    for (const Event &e : events)
        if (e.event == event && e.object == OBJID_CLIENT && e.child == child)
            return true;
    return false;
}

bool EventRecorder::waitFor(DWORD event, LONG child, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    for (;;) {
        if (has(event, child))
            return true;
        if (GetTickCount() - start > milliseconds)
            return false;
        pump();
        Sleep(10);
    }
}

bool EventRecorder::catchUp(HWND comboBox)
{
    bool handled = postedMessagesHandled(comboBox);
    pump();
    return handled;
}

EventRecorder::Event EventRecorder::lastFocus(DWORD thread) const
{
    Event last = {};
    for (const Event &e : events)
        if (e.event == EVENT_OBJECT_FOCUS && e.thread == thread)
            last = e;
    return last;
}

std::string roleText(long role)
{
    char text[128] = "";
    GetRoleTextA((DWORD)role, text, sizeof text);
    return text;
}
