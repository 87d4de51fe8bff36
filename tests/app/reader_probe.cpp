// A screen reader of the other width: built 64-bit beside the 32-bit suite,
// it reads the 32-bit installer across processes and widths, presses its
// controls through their default actions, and prints what it read.
// usage: reader_probe [INSTALLER]
#include "support/installer_driver.h"
#include "support/screen_reader.h"
#include <stdio.h>

static int failures;

static void check(bool holds, const std::string &what)
{
    printf("%s: %s\n", holds ? "ok" : "FAILED", what.c_str());
    failures += !holds;
}

static void list(ScreenReader &reader)
{
    for (const ReaderItem &item : reader.items())
        printf("  %ld %-16s %-40s state %08lx (%ld, %ld) to (%ld, %ld) %s\n", item.child, roleText(item.role).c_str(),
               ("\"" + item.name + "\"").c_str(), item.state, item.location.left, item.location.top,
               item.location.right, item.location.bottom, item.action.c_str());
}

static bool has(ScreenReader &reader, const char *name, long role, long set, long clear = STATE_SYSTEM_INVISIBLE)
{
    ReaderItem item = reader.item(name, role);
    return item.child && item.role == role && (item.state & set) == set && !(item.state & clear);
}

int main(int argc, char **argv)
{
    printf("reader: %d-bit\n", (int)sizeof(void *) * 8);
    InstallerDriver installer;
    std::string exe = argc > 1 ? windowsPathOf(argv[1]) : setupExePath();
    if (!installer.start(exe)) {
        printf("FAILED: the installer's window did not appear\n");
        return 1;
    }
    ScreenReader reader;
    check(reader.open(installer.window()), "the client area's object from the other process");
    list(reader);
    std::vector<std::string> entries = installer.chooserEntries();
    // The chooser is named by the prompt, its label, and holds its entry;
    // the browse entry (chosen when no folder is found) is read as what it
    // does.
    std::string path = entries.empty() ? "" : entries[installer.selectedEntry()];
    char browseName[100] = "";  // in the code page the reader's names come in
    WideCharToMultiByte(CP_ACP, 0, L"Browse for another folder\u2026", -1, browseName, sizeof browseName, nullptr,
                        nullptr);
    if (!entries.empty() && installer.selectedEntry() == (int)entries.size() - 1)
        path = browseName;
    const char *prompt = "Select folder where setup will install files:";
    ReaderItem chooser = reader.item(prompt, ROLE_SYSTEM_COMBOBOX);
    check(has(reader, prompt, ROLE_SYSTEM_COMBOBOX, STATE_SYSTEM_FOCUSABLE), "the chooser, named by the prompt");
    check(chooser.value == path, "the chooser's value, \"" + chooser.value + "\"");
    check(has(reader, "Glimmerock demo", ROLE_SYSTEM_CHECKBUTTON, STATE_SYSTEM_CHECKED), "the checked check box");
    check(has(reader, "Install", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED), "Install, with the focus");
    check(has(reader, "Exit", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSABLE), "Exit");
    check(has(reader, TARNWICK_WEBSITE_TEXT, ROLE_SYSTEM_LINK, STATE_SYSTEM_LINKED), "the link");
    check(has(reader, prompt, ROLE_SYSTEM_STATICTEXT, 0), "the prompt");
    check(chooser.ownObject, "the chooser's own object, named \"" + reader.ownObjectName(chooser.child) + "\"");
    GUITHREADINFO thread = {};
    thread.cbSize = sizeof thread;
    GetGUIThreadInfo(installer.program().info.dwThreadId, &thread);
    ReaderItem asked = objectOfEvent(thread.hwndFocus, OBJID_CLIENT, CHILDID_SELF);
    check(asked.name == "Install" && asked.role == ROLE_SYSTEM_PUSHBUTTON,
          "the focused window's own object, named \"" + asked.name + "\"");

    long box = reader.item("Glimmerock demo").child;
    check(reader.doDefaultAction(box) &&
              waitUntil([&] { return !(reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED); }, 10000),
          "the check box's default action unchecks it");
    check(!reader.item("Install").shown(), "Install goes with the last component");
    check(reader.doDefaultAction(box) &&
              waitUntil([&] { return (reader.item("Glimmerock demo").state & STATE_SYSTEM_CHECKED) != 0; }, 10000),
          "and checks it again");

    std::string folder = installer.browseToDesktop();
    check(!folder.empty(), "the desktop chosen");
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    check(reader.doDefaultAction(reader.item("Install").child) &&
              waitUntil([&] { return installer.chooserOutOfView(); }, 30000),
          "Install's default action installs");
    check(fileExists(folder + "GlimmerockDemo.8bf"), "the plug-in on disk");
    for (const char *file : {"GlimmerockDemo.8bf", "Textures03.8tx", "Textures04.8tx"})
        DeleteFileA((folder + file).c_str());
    list(reader);
    check(has(reader, "Finish", ROLE_SYSTEM_PUSHBUTTON, STATE_SYSTEM_FOCUSED), "Finish, with the focus");
    check(reader.item("Finish").description.find("Installation completed.") == 0,
          "Finish described by the finished text: \"" + reader.item("Finish").description + "\"");
    check(has(reader, "restart your image editor to", ROLE_SYSTEM_STATICTEXT, 0), "the finished lines");
    check(!reader.item("Install").shown() && !reader.item("Exit").shown(), "no Install or Exit");
    check(reader.doDefaultAction(reader.item("Finish").child) && installer.program().waitExit(20000) == 0,
          "Finish's default action closes");
    return failures ? 1 : 0;
}
