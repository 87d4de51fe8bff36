// The installer's screen as a screen reader reads it from another process:
// every control with its name, role, state and place, the texts, and the
// events that tell a reader what changed.
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <gtest/gtest.h>

namespace {

struct Reader : ::testing::Test {
    InstallerDriver installer;
    ScreenReader reader;

    void SetUp() override
    {
        ASSERT_TRUE(installer.start(setupExePath()));
        ASSERT_TRUE(reader.open(installer.window())) << std::hex << reader.lastResult;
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
    ReaderItem item = reader.item(e.name);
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
    const std::string path = chooserEntries[installer.selectedEntry()];
    const Expected cases[] = {
        {path.c_str(), ROLE_SYSTEM_COMBOBOX, STATE_SYSTEM_FOCUSABLE, hidden | STATE_SYSTEM_UNAVAILABLE, ""},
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
    ReaderItem chooser = reader.item(path);
    expectSame(box, chooser.location);
    EXPECT_TRUE(chooser.ownObject);  // the system's own object for the combo box
    RECT check = reader.item("Glimmerock demo").location;
    RECT frame = onScreen({310, 100, 323, 113});
    EXPECT_EQ(frame.left, check.left);
    EXPECT_EQ(frame.top, check.top);
    EXPECT_GT(check.right, frame.right + 40);  // the caption is part of it
    EXPECT_EQ(0u, installer.closeAndWait());
}

TEST_F(Reader, AfterInstallingListsFinishAndTheFinishedLines)
{
    std::string folder = installer.browseToDesktop();
    ASSERT_FALSE(folder.empty());
    ASSERT_TRUE(installer.installAndWaitFinished());
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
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

// The default action of the check box unchecks it, and the change and the
// focus are told to a reader that listens.
TEST_F(Reader, DefaultActionAndEventsReachTheReader)
{
    EventRecorder recorder(installer.program().info.dwProcessId);
    long check = reader.item("Glimmerock demo").child;
    long install = reader.item("Install").child;
    ASSERT_NE(0, check);
    ASSERT_TRUE(reader.doDefaultAction(check));
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_STATECHANGE, check, 10000));
    EXPECT_EQ(0, reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED);
    EXPECT_EQ("Check", reader.item("Glimmerock demo").action);
    EXPECT_FALSE(reader.item("Install").shown());

    ASSERT_TRUE(reader.doDefaultAction(check));
    EXPECT_TRUE(waitUntil([&] { return (reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED) != 0; }, 10000));
    EXPECT_TRUE(reader.item("Install").shown());

    // Tab moves the focus from Install to Exit.
    SetForegroundWindow(installer.window());
    waitUntil([&] { return GetForegroundWindow() == installer.window(); }, 5000);
    long exit = reader.item("Exit").child;
    EXPECT_EQ(install, reader.focusedChild());
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_TAB;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof keys[0]);
    EXPECT_TRUE(recorder.waitFor(EVENT_OBJECT_FOCUS, exit, 10000));
    EXPECT_EQ(exit, reader.focusedChild());
    EXPECT_EQ(0u, installer.closeAndWait());
}

} // namespace
