// Reads a window as a screen reader does, from this process: the client
// area's accessible object through oleacc, its children by child id, and the
// events the window raises.
#pragma once
#include <windows.h>
#include <oleacc.h>
#include <string>
#include <vector>

struct ReaderItem {
    long child = 0;  // 1 is the first
    std::string name;
    long role = 0;
    long state = 0;
    RECT location = {};  // screen coordinates
    std::string action;
    std::string description;
    std::string value;
    bool ownObject = false;  // the child has an accessible object of its own (a window)
    bool shown() const { return !(state & STATE_SYSTEM_INVISIBLE); }
};

class ScreenReader {
public:
    ScreenReader();
    ~ScreenReader();
    ScreenReader(const ScreenReader &) = delete;
    ScreenReader &operator=(const ScreenReader &) = delete;

    bool open(HWND window);
    HRESULT lastResult = S_OK;
    std::string name();  // the client object's own name
    long role();
    std::vector<ReaderItem> items();
    // The one item of that name (and that role, unless 0), or an item with
    // child 0 when there is none or more than one.
    ReaderItem item(const std::string &name, long role = 0);
    long focusedChild();  // 0: none of the children
    bool doDefaultAction(long child);
    // The name of a child's own object (the chooser's), read through it.
    std::string ownObjectName(long child);

private:
    IAccessible *root_ = nullptr;
    bool comStarted_ = false;
};

// The object an event names, read as a reader reads it when the event
// comes (AccessibleObjectFromEvent): child is its id within the object
// found (0: the object itself); role 0 when nothing was found.
ReaderItem objectOfEvent(HWND window, LONG object, LONG child);

// The object events (show, hide, focus, state, name and the like) of one
// process, or of every process (0), recorded out of context with the thread
// that raised each; they arrive while this thread runs its messages.
class EventRecorder {
public:
    struct Event {
        DWORD event;
        HWND window;
        LONG object;
        LONG child;
        DWORD thread;
    };
    explicit EventRecorder(DWORD processId = 0);
    ~EventRecorder();
    // Runs messages until an event of that kind for that child has come.
    bool waitFor(DWORD event, LONG child, DWORD milliseconds);
    // Every event raised by the window's thread while it handled what was
    // posted to it before the call has been recorded: the events of one
    // call come to this thread at once, and a posted mark behind them is
    // seen handled (postedMessagesHandled, through its combo box).
    bool catchUp(HWND comboBox);
    bool has(DWORD event, LONG child) const;
    // The last focus event of that thread; event 0 when there was none.
    Event lastFocus(DWORD thread) const;
    std::vector<Event> events;

private:
    void pump();
    HWINEVENTHOOK hook_ = nullptr;
};

std::string roleText(long role);
