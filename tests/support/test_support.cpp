#include "test_support.h"
#include <algorithm>
#include <stdlib.h>
#include <string.h>

std::string environmentText(const char *name)
{
    char value[2048];
    DWORD n = GetEnvironmentVariableA(name, value, sizeof value);
    return n && n < sizeof value ? std::string(value, n) : std::string();
}

std::string windowsPathOf(const std::string &unixPath)
{
    std::string path = "Z:" + unixPath;
    for (char &c : path)
        if (c == '/')
            c = '\\';
    return path;
}

std::string setupExePath()
{
    // Another build of the installer (the signed one) run by the same tests.
    std::string other = environmentText("TARNWICK_SETUP_EXE");
    return windowsPathOf(other.empty() ? TARNWICK_SETUP_EXE_PATH : other);
}

std::string cjkPathBelow(const std::string &base, size_t characters)
{
    const std::string ga = "\xE7\x94\xBB";  // U+753B
    size_t need = characters - base.size() - 1;
    std::string first, second;
    for (size_t i = 0; i < need / 2; i++)
        first += ga;
    for (size_t i = 0; i < need - need / 2; i++)
        second += ga;
    return first + "\\" + second;
}

std::string utf8Of(const std::wstring &wide)
{
    int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), nullptr, 0, nullptr, nullptr);
    std::string text(bytes > 0 ? (size_t)bytes : 0, '\0');
    if (bytes > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), (int)wide.size(), &text[0], bytes, nullptr, nullptr);
    return text;
}

std::wstring wideOf(const std::string &utf8)
{
    int units = MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), nullptr, 0);
    std::wstring text(units > 0 ? (size_t)units : 0, L'\0');
    if (units > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), (int)utf8.size(), &text[0], units);
    return text;
}

std::string uniqueName(const char *tag)
{
    static unsigned serial;
    return std::string(tag) + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(GetTickCount()) + "_" +
           std::to_string(++serial);
}

TempFolder::TempFolder(const char *tag)
{
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    do
        path_ = std::string(base) + uniqueName(tag) + "\\";
    while (!CreateDirectoryA(path_.c_str(), nullptr));
}

TempFolder::~TempFolder() { deleteTree(path_); }

bool deleteTree(const std::string &path)
{
    std::string folder = path;
    if (!folder.empty() && folder.back() == '\\')
        folder.pop_back();
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!strcmp(found.cFileName, ".") || !strcmp(found.cFileName, ".."))
                continue;
            std::string child = folder + "\\" + found.cFileName;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                deleteTree(child);
            } else {
                SetFileAttributesA(child.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(child.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    return RemoveDirectoryA(folder.c_str()) != 0;
}

bool makeFolders(const std::string &path)
{
    for (size_t i = 3; i <= path.size(); i++)
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    return folderExists(path);
}

bool folderExists(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool fileExists(const std::string &path)
{
    DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool readWholeFile(const std::string &path, std::string &content)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD size = GetFileSize(file, nullptr);
    content.assign(size, '\0');
    DWORD read = 0;
    BOOL ok = size == 0 || ReadFile(file, &content[0], size, &read, nullptr);
    CloseHandle(file);
    return ok && read == size;
}

bool writeWholeFile(const std::string &path, const std::string &content)
{
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    BOOL ok = content.empty() || WriteFile(file, content.data(), (DWORD)content.size(), &written, nullptr);
    CloseHandle(file);
    return ok && written == content.size();
}

std::string resourceBytes(HMODULE module, const char *name, LPCSTR type)
{
    HRSRC found = FindResourceA(module, name, type);
    if (!found)
        return std::string();
    HGLOBAL loaded = LoadResource(module, found);
    const char *bytes = loaded ? (const char *)LockResource(loaded) : nullptr;
    return bytes ? std::string(bytes, SizeofResource(module, found)) : std::string();
}

// A test that stops early (a failed assertion) ends what it started: a
// program left running would hold the test's output and the prefix.
StartedProgram::~StartedProgram()
{
    kill();
    if (info.hProcess)
        CloseHandle(info.hProcess);
    if (info.hThread)
        CloseHandle(info.hThread);
}

DWORD StartedProgram::waitExit(DWORD milliseconds)
{
    if (!started || WaitForSingleObject(info.hProcess, milliseconds) != WAIT_OBJECT_0)
        return STILL_ACTIVE;
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(info.hProcess, &code);
    return code;
}

void StartedProgram::kill()
{
    if (started && waitExit(0) == STILL_ACTIVE) {
        TerminateProcess(info.hProcess, 99);
        WaitForSingleObject(info.hProcess, 5000);
    }
}

bool startProgram(StartedProgram &program, const std::string &exe, const std::string &arguments,
                  const std::string &folder)
{
    std::string commandLine = "\"" + exe + "\"" + (arguments.empty() ? "" : " " + arguments);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    program.started = CreateProcessA(exe.c_str(), &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                     folder.empty() ? nullptr : folder.c_str(), &startup, &program.info) != 0;
    return program.started;
}

struct WindowSearch {
    DWORD processId;
    const char *title;
    HWND owner;
    const char *className;
    HWND found;
};

static BOOL CALLBACK matchWindow(HWND window, LPARAM param)
{
    WindowSearch &search = *(WindowSearch *)param;
    char text[256];
    if (search.title) {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != search.processId || !GetWindowTextA(window, text, sizeof text) || strcmp(text, search.title))
            return TRUE;
        // The notice of a long search bears the installer's title too: it
        // is not the window a test waits for.
        if (GetClassNameA(window, text, sizeof text) && !strcmp(text, "InstallNoticeWindow"))
            return TRUE;
    } else {
        if (GetWindow(window, GW_OWNER) != search.owner || !GetClassNameA(window, text, sizeof text) ||
            strcmp(text, search.className))
            return TRUE;
    }
    search.found = window;
    return FALSE;
}

static HWND pollWindows(WindowSearch &search, DWORD milliseconds)
{
    DWORD start = GetTickCount();
    do {
        search.found = nullptr;
        EnumWindows(matchWindow, (LPARAM)&search);
        if (search.found && IsWindowVisible(search.found))
            return search.found;
        Sleep(20);
    } while (GetTickCount() - start < milliseconds);
    return nullptr;
}

HWND waitForWindow(DWORD processId, const char *title, DWORD milliseconds)
{
    WindowSearch search = {processId, title, nullptr, nullptr, nullptr};
    return pollWindows(search, milliseconds);
}

HWND waitForOwnedWindow(HWND owner, const char *className, DWORD milliseconds)
{
    WindowSearch search = {0, nullptr, owner, className, nullptr};
    return pollWindows(search, milliseconds);
}

HWND ownedWindow(HWND owner, const char *className)
{
    WindowSearch search = {0, nullptr, owner, className, nullptr};
    EnumWindows(matchWindow, (LPARAM)&search);
    return search.found;
}

bool windowAnswers(HWND window, DWORD milliseconds)
{
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, milliseconds, &answer) != 0;
}

bool postedMessagesHandled(HWND comboBox, DWORD milliseconds)
{
    DWORD_PTR was = 0, now = 0;
    if (!SendMessageTimeoutA(comboBox, CB_GETHORIZONTALEXTENT, 0, 0, SMTO_NORMAL, milliseconds, &was))
        return false;
    WPARAM marker = (WPARAM)was + 1;
    if (!PostMessageA(comboBox, CB_SETHORIZONTALEXTENT, marker, 0))
        return false;
    bool handled = waitUntil(
        [&] {
            return SendMessageTimeoutA(comboBox, CB_GETHORIZONTALEXTENT, 0, 0, SMTO_NORMAL, milliseconds, &now) &&
                   now == marker;
        },
        milliseconds);
    SendMessageTimeoutA(comboBox, CB_SETHORIZONTALEXTENT, (WPARAM)was, 0, SMTO_NORMAL, milliseconds, &now);
    return handled;
}

void runWaitingMessages()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

void sendKey(WORD code, bool up)
{
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = code;
    input.ki.wScan = (WORD)MapVirtualKeyA(code, MAPVK_VK_TO_VSC);
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    SendInput(1, &input, sizeof input);
}

void pointTo(POINT at)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = (at.x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN);
    input.mi.dy = (at.y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN);
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
    waitUntil([&] {
        POINT now;
        return GetCursorPos(&now) && now.x == at.x && now.y == at.y;
    }, 5000);
}

MadeFolders::~MadeFolders()
{
    for (auto made = madeFolders_.rbegin(); made != madeFolders_.rend(); ++made)
        deleteTree(*made);
}

bool MadeFolders::folder(const std::string &path)
{
    // The highest level that is missing is the one to remove.
    std::string top = path;
    for (std::string parent = path; !folderExists(parent);) {
        top = parent;
        size_t slash = parent.find_last_of('\\');
        if (slash == std::string::npos)
            return false;
        parent = parent.substr(0, slash);
    }
    if (!folderExists(path))
        madeFolders_.push_back(top);
    return makeFolders(path);
}

bool MadeFolders::file(const std::string &path, const std::string &content)
{
    size_t slash = path.find_last_of('\\');
    return slash != std::string::npos && folder(path.substr(0, slash)) && writeWholeFile(path, content);
}

std::vector<std::string> filesIn(const std::string &folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    do
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    std::sort(names.begin(), names.end());
    return names;
}
