// Helpers shared by the tests: real folders, files and processes under Wine.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// A Unix path from the environment as a Windows path through Wine's Z: drive.
std::string windowsPathOf(const std::string &unixPath);
std::string environmentText(const char *name);

// The product executable this test build belongs to (Windows path), or the
// one the environment variable TARNWICK_SETUP_EXE names (a Unix path).
std::string setupExePath();

// UTF-8 of a UTF-16 text, and back.
std::string utf8Of(const std::wstring &wide);
std::wstring wideOf(const std::string &utf8);

// A name no other test of this run uses: the tag, the process and a serial.
std::string uniqueName(const char *tag);

// A relative path of CJK letters (UTF-8, three bytes each) that makes
// `base` a path of `characters` characters: two components, each within a
// file system's 255.
std::string cjkPathBelow(const std::string &base, size_t characters);

// A new empty folder under the system's temporary folder, removed with its
// content when the object goes away. path() ends with a backslash.
class TempFolder {
public:
    explicit TempFolder(const char *tag = "tw");
    ~TempFolder();
    TempFolder(const TempFolder &) = delete;
    TempFolder &operator=(const TempFolder &) = delete;
    const std::string &path() const { return path_; }
    std::string sub(const std::string &relative) const { return path_ + relative; }

private:
    std::string path_;
};

// Folders and files a test makes where programs keep them (the user's
// profile, Common Files) rather than in a scratch folder: each folder the
// object made is removed with its content when it goes away.
class MadeFolders {
public:
    MadeFolders() = default;
    ~MadeFolders();
    MadeFolders(const MadeFolders &) = delete;
    MadeFolders &operator=(const MadeFolders &) = delete;
    bool folder(const std::string &path);  // every missing level
    bool file(const std::string &path, const std::string &content);

private:
    std::vector<std::string> madeFolders_;
};

bool deleteTree(const std::string &path);
// The names of the files (not folders) in a folder, sorted.
std::vector<std::string> filesIn(const std::string &folder);
bool makeFolders(const std::string &path);  // every missing level
bool folderExists(const std::string &path);
bool fileExists(const std::string &path);
bool readWholeFile(const std::string &path, std::string &content);
bool writeWholeFile(const std::string &path, const std::string &content);

// A resource of this test executable (or another module) as bytes.
std::string resourceBytes(HMODULE module, const char *name, LPCSTR type);

// A started program; the handle is closed (the process is not killed) on
// destruction unless kill() was called.
struct StartedProgram {
    PROCESS_INFORMATION info{};
    bool started = false;
    ~StartedProgram();
    DWORD waitExit(DWORD milliseconds);  // exit code, or STILL_ACTIVE
    void kill();
};
bool startProgram(StartedProgram &program, const std::string &exe, const std::string &arguments = "",
                  const std::string &folder = "");

// A top-level window of the given process with that title, polled until the
// time is up.
HWND waitForWindow(DWORD processId, const char *title, DWORD milliseconds);  // never the installer's notice
// A top-level window of the given class owned by `owner`, polled likewise.
HWND waitForOwnedWindow(HWND owner, const char *className, DWORD milliseconds);
// Such a window now, shown or not yet: one look.
HWND ownedWindow(HWND owner, const char *className);

// How long a test waits for what it means at most: generous, as the 32-bit
// Wine runs under qemu, where a step of milliseconds can take seconds.
const DWORD waitLimit = 30000;

// Polls until the condition holds or the time is up.
template <class Condition> bool waitUntil(Condition condition, DWORD milliseconds = waitLimit)
{
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > milliseconds)
            return false;
        Sleep(20);
    }
    return true;
}

// The window's thread has handled every message sent to it before: a
// WM_NULL sent now is answered.
bool windowAnswers(HWND window, DWORD milliseconds = waitLimit);

// The thread of a combo box has handled every message posted to it before
// the call: a change of the box's horizontal extent (which shows nowhere),
// posted behind them, is seen made, then undone. Posted messages of one
// thread are handled in order; sent messages go before them and input after.
bool postedMessagesHandled(HWND comboBox, DWORD milliseconds = waitLimit);

// Runs this thread's messages until none is waiting: all that the code
// under test posted to itself has been handled.
void runWaitingMessages();

// One key pressed or released, as the keyboard sends it, into whatever
// window has the foreground.
void sendKey(WORD code, bool up);
// The real pointer to a point of the screen, as a mouse moves it; back
// once it is there.
void pointTo(POINT at);

// An installer image, loaded as data for its resources.
struct ImageData {
    HMODULE module;
    explicit ImageData(const std::string &exe) : module(LoadLibraryExA(exe.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE)) {}
    ~ImageData()
    {
        if (module)
            FreeLibrary(module);
    }
    ImageData(const ImageData &) = delete;
    ImageData &operator=(const ImageData &) = delete;
};
