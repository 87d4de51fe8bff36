// Drives a running installer from the test process, as a user would: finds
// its window, reads and picks folder chooser entries, answers the folder
// browser, installs and closes.
#pragma once
#include "folder_browser.h"
#include "test_support.h"
#include <string>
#include <vector>

class InstallerDriver {
public:
    ~InstallerDriver();
    // Starts it (with the arguments) and waits for its window (by default of
    // this build's title).
    bool start(const std::string &exe, const char *title = nullptr, const std::string &arguments = "");
    HWND window() const { return window_; }
    HWND chooser() const { return chooser_; }
    StartedProgram &program() { return program_; }

    std::vector<std::string> chooserEntries() const;
    int selectedEntry() const;
    // Chooses the browse entry as the dropped list tells of a click on it:
    // the installer opens the folder browser.
    void chooseBrowseEntry();
    // Picks the browse entry and answers the folder browser with the desktop
    // (answerFolderBrowser); returns the listed folder, or "" on failure.
    std::string browseToDesktop();
    // Sends the install command and waits until the chooser has moved out
    // of view and been disabled (the finished screen) or the time is up.
    bool installAndWaitFinished(DWORD milliseconds = 30000);
    bool chooserOutOfView() const;
    DWORD closeAndWait(WORD command = IDCANCEL);  // exit code

private:
    StartedProgram program_;
    HWND window_ = nullptr;
    HWND chooser_ = nullptr;
};
