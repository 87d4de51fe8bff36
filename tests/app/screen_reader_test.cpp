// The installer's screen as a screen reader reads it from another process:
// every control with its name, role, state and place, the texts, and the
// events that tell a reader what changed.
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <gtest/gtest.h>

namespace {

struct Reader : ::testing::Test {
    EventRecorder recorder;  // from before the installer starts
    InstallerDriver installer;
    ScreenReader reader;

    void SetUp() override
    {
        ASSERT_TRUE(installer.start(setupExePath()));
        ASSERT_TRUE(reader.open(installer.window())) << std::hex << reader.lastResult;
    }
    // What a reader says last: the object of the last focus event that the
    // installer raised, read once every event of what it had been given
    // has come.
    ReaderItem lastHeard()
    {
        EXPECT_TRUE(recorder.catchUp(installer.chooser()));
        EventRecorder::Event last = recorder.lastFocus(installer.program().info.dwThreadId);
        return last.event ? objectOfEvent(last.window, last.object, last.child) : ReaderItem();
    }
    // What a reader is given when it asks the window that has the keyboard
    // focus for its object.
    ReaderItem focusWindowObject()
    {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        GetGUIThreadInfo(installer.program().info.dwThreadId, &info);
        return objectOfEvent(info.hwndFocus, OBJID_CLIENT, CHILDID_SELF);
    }
    void press(WORD code, bool shift = false)
    {
        SetForegroundWindow(installer.window());
        waitUntil([&] { return GetForegroundWindow() == installer.window(); }, 5000);
        std::vector<INPUT> keys;
        auto add = [&](WORD key, bool up) {
            INPUT input = {};
            input.type = INPUT_KEYBOARD;
            input.ki.wVk = key;
            input.ki.wScan = (WORD)MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
            input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
            keys.push_back(input);
        };
        if (shift)
            add(VK_SHIFT, false);
        add(code, false);
        add(code, true);
        if (shift)
            add(VK_SHIFT, true);
        SendInput((UINT)keys.size(), keys.data(), sizeof keys[0]);
    }
    // The last focus event, and the focused window's own object, name the
    // control that has the focus: a skin control, never the window that
    // holds the keyboard focus for them.
    void expectHeard(const std::string &name)
    {
        ReaderItem control = reader.item(name);
        ASSERT_NE(0, control.child) << name;
        waitUntil([&] { return lastHeard().name == name; }, 20000);
        ReaderItem heard = lastHeard();
        EXPECT_EQ(name, heard.name);
        EXPECT_EQ(roleText(control.role), roleText(heard.role));
        ReaderItem asked = focusWindowObject();
        EXPECT_EQ(name, asked.name);
        EXPECT_EQ(roleText(control.role), roleText(asked.role));
        EXPECT_NE(0, asked.state & STATE_SYSTEM_FOCUSED) << std::hex << asked.state;
    }
    // A rectangle of the window's client area in screen coordinates.
    RECT onScreen(RECT r)
    {
        MapWindowPoints(installer.window(), nullptr, (POINT *)&r, 2);
        return r;
    }
};

struct Expected {
    const char *name;
    long role;
    long stateSet;    // these bits set
    long stateClear;  // these clear
    const char *action;
};

void expectItem(ScreenReader &reader, const Expected &e)
{
    SCOPED_TRACE(e.name);
    ReaderItem item = reader.item(e.name, e.role);
    ASSERT_NE(0, item.child) << "no single item of that name";
    EXPECT_EQ(roleText(e.role), roleText(item.role));
    EXPECT_EQ(e.stateSet, item.state & e.stateSet) << std::hex << item.state;
    EXPECT_EQ(0, item.state & e.stateClear) << std::hex << item.state;
    EXPECT_EQ(e.action, item.action);
}

const long hidden = STATE_SYSTEM_INVISIBLE;

void expectSame(RECT want, RECT got)
{
    EXPECT_TRUE(EqualRect(&want, &got)) << "(" << got.left << ", " << got.top << ") to (" << got.right << ", "
                                        << got.bottom << "), want (" << want.left << ", " << want.top << ") to ("
                                        << want.right << ", " << want.bottom << ")";
}

TEST_F(Reader, ListsEveryControlAndTheText)
{
    EXPECT_EQ("Tarnwick Plugins : Installation", reader.name());
    std::vector<std::string> chooserEntries = installer.chooserEntries();
    ASSERT_FALSE(chooserEntries.empty());
    // The chooser is named by the prompt, its label, and holds its entry;
    // the browse entry (chosen when no folder is found) is read as what it
    // does.
    const bool browsing = installer.selectedEntry() == (int)chooserEntries.size() - 1;
    char browseName[100] = "";  // in the code page the reader's names come in
    WideCharToMultiByte(CP_ACP, 0, L"Browse for another folder\u2026", -1, browseName, sizeof browseName, nullptr,
                        nullptr);
    const std::string path = browsing ? browseName : chooserEntries[installer.selectedEntry()];
    const char *prompt = "Select folder where setup will install files:";
    const Expected cases[] = {
        {prompt, ROLE_SYSTEM_COMBOBOX, STATE_SYSTEM_FOCUSABLE, hidden | STATE_SYSTEM_UNAVAILABLE, ""},
        {"Glimmerock demo", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED | STATE_SYSTEM_FOCUSABLE, hidden, "Uncheck"},
        {TARNWICK_WEBSITE_TEXT, ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED | STATE_SYSTEM_FOCUSABLE, hidden, "Jump"},
        {"Install", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, hidden, "Press"},
        {"Exit", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE, hidden | STATE_SYSTEM_FOCUSED, "Press"},
        {"Finish", ROLE_SYSTEM_PUSHBUTTON, hidden | STATE_SYSTEM_UNAVAILABLE, 0, "Press"},
        {"Select folder where setup will install files:", ROLE_SYSTEM_STATICTEXT, 0, hidden, ""},
        {"restart your image editor to", ROLE_SYSTEM_STATICTEXT, hidden, 0, ""},
    };
    for (const Expected &e : cases)
        expectItem(reader, e);

    // Where they are: the buttons' rectangles, the chooser's window, the
    // check box with its caption.
    expectSame(onScreen({375, 271, 436, 291}), reader.item("Install").location);
    expectSame(onScreen({437, 271, 496, 291}), reader.item("Exit").location);
    RECT box;
    GetWindowRect(installer.chooser(), &box);
    ReaderItem chooser = reader.item(prompt, ROLE_SYSTEM_COMBOBOX);
    EXPECT_EQ(path, chooser.value);
    expectSame(box, chooser.location);
    EXPECT_TRUE(chooser.ownObject);  // the system's own object for the combo box
    RECT check = reader.item("Glimmerock demo").location;
    RECT frame = onScreen({310, 100, 323, 113});
    EXPECT_EQ(frame.left, check.left);
    EXPECT_EQ(frame.top, check.top);
    EXPECT_GT(check.right, frame.right + 40);  // the caption is part of it
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Reader, AfterInstallingTellsAndListsFinishAndTheFinishedLines)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(recorder.catchUp(installer.chooser()));
    recorder.events.clear();
    ASSERT_TRUE(installer.installAndWaitFinished());
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    // The reader hears the focus come to Finish, with the finished text as
    // its description; what appeared and what went is told too. The
    // screen may show before the focus comes: wait for it to come.
    waitUntil([&] { return lastHeard().name == "Finish"; }, 20000);
    ReaderItem heard = lastHeard();
    EXPECT_EQ("Finish", heard.name);
    EXPECT_EQ("Installation completed. Please restart your image editor to activate the plug-ins installed.",
              heard.description);
    EXPECT_EQ(heard.description, reader.item("Finish").description);
    for (const char *name : {"Finish", "   Installation completed. Please", "restart your image editor to",
                             "activate the plug-ins installed."}) {
        EXPECT_TRUE(recorder.has(EVENT_OBJECT_SHOW, reader.item(name).child)) << name;
        EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, reader.item(name).child)) << name;
    }
    for (const char *name : {"Glimmerock demo", "Install", "Exit"}) {
        EXPECT_TRUE(recorder.has(EVENT_OBJECT_HIDE, reader.item(name).child)) << name;
        EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, reader.item(name).child)) << name;
    }
    // The prompt's text, beside the chooser it names.
    long prompt = reader.item("Select folder where setup will install files:", ROLE_SYSTEM_STATICTEXT).child;
    EXPECT_TRUE(recorder.has(EVENT_OBJECT_HIDE, prompt));
    EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, prompt));
    const Expected cases[] = {
        {"Finish", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE | STATE_SYSTEM_FOCUSED, hidden, "Press"},
        {"   Installation completed. Please", ROLE_SYSTEM_STATICTEXT, 0, hidden, ""},
        {"restart your image editor to", ROLE_SYSTEM_STATICTEXT, 0, hidden, ""},
        {"activate the plug-ins installed.", ROLE_SYSTEM_STATICTEXT, 0, hidden, ""},
        {TARNWICK_WEBSITE_TEXT, ROLE_SYSTEM_LINK, STATE_SYSTEM_FOCUSABLE, hidden, "Jump"},
        {"Install", ROLE_SYSTEM_PUSHBUTTON, hidden | STATE_SYSTEM_UNAVAILABLE, 0, "Press"},
        {"Exit", ROLE_SYSTEM_PUSHBUTTON, hidden | STATE_SYSTEM_UNAVAILABLE, 0, "Press"},
        {"Glimmerock demo", ROLE_SYSTEM_CHECKBUTTON, hidden | STATE_SYSTEM_UNAVAILABLE, 0, "Uncheck"},
        {"Select folder where setup will install files:", ROLE_SYSTEM_STATICTEXT, hidden, 0, ""},
    };
    for (const Expected &e : cases)
        expectItem(reader, e);
    int shown = 0;
    for (const ReaderItem &item : reader.items())
        shown += item.shown();
    EXPECT_EQ(5, shown);  // Finish, the link and the three lines
    expectSame(onScreen({435, 271, 496, 291}), reader.item("Finish").location);
    EXPECT_EQ(0u, installer.closeAndWait());
}

// The default action of the check box unchecks it, and the change, the
// install button that goes and comes with it, and the focus are told to a
// reader that listens.
TEST_F(Reader, DefaultActionAndEventsReachTheReader)
{
    long check = reader.item("Glimmerock demo").child;
    long install = reader.item("Install").child;
    ASSERT_NE(0, check);
    ASSERT_TRUE(reader.doDefaultAction(check));
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_STATECHANGE, check, 10000));
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_HIDE, install, 10000));
    EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, install));
    EXPECT_FALSE(recorder.has(EVENT_OBJECT_SHOW, install));
    EXPECT_EQ(0, reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED);
    EXPECT_EQ("Check", reader.item("Glimmerock demo").action);
    EXPECT_EQ(hidden | STATE_SYSTEM_UNAVAILABLE, reader.item("Install").state & (hidden | STATE_SYSTEM_UNAVAILABLE));

    recorder.events.clear();
    ASSERT_TRUE(reader.doDefaultAction(check));
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_SHOW, install, 10000));
    EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, install));
    EXPECT_TRUE(recorder.has(EVENT_OBJECT_STATECHANGE, check));
    EXPECT_NE(0, reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED);
    EXPECT_TRUE(reader.item("Install").shown());

    // Tab moves the focus from Install to Exit.
    long exit = reader.item("Exit").child;
    EXPECT_EQ(install, reader.focusedChild());
    press(VK_TAB);
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_FOCUS, exit, 10000));
    EXPECT_EQ(exit, reader.focusedChild());
    EXPECT_EQ(0u, installer.closeAndWait());
}

// Wherever the focus comes into the skin from (the start, the chooser, a
// key within it), what a reader hears last is the control.
TEST_F(Reader, TheLastFocusEventNamesTheFocusedControl)
{
    std::vector<std::string> entries = installer.chooserEntries();
    ASSERT_FALSE(entries.empty());
    const std::string chooser = entries[installer.selectedEntry()];  // the chooser is named by its entry
    {
        SCOPED_TRACE("start");
        expectHeard("Install");
    }
    struct Step {
        WORD key;
        bool shift;
        const char *focus;  // none: the chooser
    };
    const Step steps[] = {{VK_TAB, false, "Exit"},
                          {VK_TAB, false, nullptr},
                          {VK_TAB, false, "Glimmerock demo"},
                          {VK_TAB, false, TARNWICK_WEBSITE_TEXT},
                          {VK_TAB, false, "Install"},
                          {VK_TAB, true, TARNWICK_WEBSITE_TEXT},
                          {VK_TAB, true, "Glimmerock demo"},
                          {VK_TAB, true, nullptr},
                          {VK_TAB, true, "Exit"}};
    for (const Step &step : steps) {
        SCOPED_TRACE(std::string(step.shift ? "Shift+Tab to " : "Tab to ") + (step.focus ? step.focus : "the chooser"));
        recorder.events.clear();
        press(step.key, step.shift);
        if (step.focus) {
            expectHeard(step.focus);
        } else {
            waitUntil([&] { return lastHeard().name == chooser; }, 20000);
            EXPECT_EQ(chooser, lastHeard().name);
        }
    }
    EXPECT_EQ(0u, installer.closeAndWait());
}

// A failure box closed: the focus comes back to Install, and the reader hears
// that.
TEST_F(Reader, AfterAMessageBoxTheLastFocusEventNamesTheFocusedControl)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    // Held open by this process, the plug-in cannot be replaced.
    std::string plugin = folder + "GlimmerockDemo.8bf";
    ASSERT_TRUE(writeWholeFile(plugin, "held"));
    HANDLE held = CreateFileA(plugin.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    PostMessageA(installer.window(), WM_COMMAND, IDOK, 0);
    HWND box = waitForOwnedWindow(installer.window(), "#32770", 30000);
    EXPECT_NE(nullptr, box);
    ASSERT_TRUE(recorder.catchUp(installer.chooser()));
    recorder.events.clear();
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitUntil([&] { return !IsWindow(box); }, 10000));
    expectHeard("Install");
    CloseHandle(held);
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
