// Benchmark of the complete folder discovery on a large vendor tree; run by
// tools/bench_discovery.sh, not a test. It carries the installer's own
// manifest, so that its ANSI calls run under the same code page (UTF-8) and
// take the same paths through the readers as the installer's.
//   bench_discovery tree FILE.reg   writes the tree as a .reg file for
//                                   regedit /S and makes its plug-in folders
//   bench_discovery wide FILE.reg   writes a vendor key with 20,000 subkeys
//   bench_discovery run             times one complete discovery and a
//                                   plain walk of the same tree
//   bench_discovery start EXE       times an installer's start to its window
#include "discovery/candidate_list.h"
#include "discovery/folder_discovery.h"
#include "discovery/vendor_scan.h"
#include "base/text_field.h"
#include <windows.h>
#include <stdio.h>
#include <string.h>
#include <string>

// 10 products x 10 versions x 10 groups x 10 items: 11,111 keys from
// HKLM\software\adobe down, five values in each item key (50,000 values). Half
// the products match the scan's pattern; item 0 of each group is a plug-in
// key whose "Path" names an existing folder and whose "Install" names a
// missing one, so the admission trims it character by character.
static const int fanOut = 10;
static const char benchFolders[] = "C:\\bench";

static std::string productName(int p)
{
    return (p % 2 ? "Illustrator " : "Photoshop ") + std::to_string(p) + ".0";
}

static std::string regEscaped(const std::string &text)
{
    std::string escaped;
    for (char c : text) {
        if (c == '\\' || c == '"')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

static std::string hexBytes(const std::string &text)
{
    std::string hex;
    char byte[4];
    for (size_t i = 0; i <= text.size(); i++) {
        snprintf(byte, sizeof byte, "%02x", (unsigned char)text.c_str()[i]);
        hex += (i ? "," : "") + std::string(byte);
    }
    return hex;
}

static void makeFolderPath(const std::string &path)
{
    for (size_t i = 3; i <= path.size(); i++)
        if (i == path.size() || path[i] == '\\')
            CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
}

static int writeTree(const char *regFile)
{
    FILE *out = fopen(regFile, "wb");
    if (!out)
        return 1;
    fputs("REGEDIT4\r\n\r\n", out);
    int keys = 0, values = 0, folders = 0;
    auto key = [&](const std::string &path) {
        fprintf(out, "[HKEY_LOCAL_MACHINE\\software\\adobe%s]\r\n", path.c_str());
        keys++;
    };
    key("");
    for (int p = 0; p < fanOut; p++) {
        std::string product = "\\" + productName(p);
        key(product);
        for (int v = 0; v < fanOut; v++) {
            std::string version = product + "\\Version " + std::to_string(v);
            key(version);
            for (int g = 0; g < fanOut; g++) {
                std::string group = version + "\\Group " + std::to_string(g);
                key(group);
                for (int i = 0; i < fanOut; i++) {
                    std::string item = group + (i ? "\\Settings " + std::to_string(i) : std::string("\\Plug-Ins"));
                    key(item);
                    std::string folder = std::string(benchFolders) + item;
                    if (i == 0) {
                        makeFolderPath(folder);
                        folders++;
                    }
                    fprintf(out, "\"Path\"=\"%s\"\r\n", regEscaped(folder).c_str());
                    fprintf(out, "\"Install\"=\"%s\"\r\n",
                            regEscaped("C:\\Program Files\\Adobe" + product + " Missing").c_str());
                    fprintf(out, "\"Name\"=\"Item %d of group %d\"\r\n", i, g);
                    fprintf(out, "\"Version\"=dword:%08x\r\n", p * 1000 + v * 100 + g * 10 + i);
                    fprintf(out, "\"Expanded\"=hex(2):%s\r\n", hexBytes("%ProgramFiles%\\Adobe\\x").c_str());
                    values += 5;
                }
            }
        }
    }
    fclose(out);
    printf("tree: %d keys, %d values, %d plug-in folders\n", keys, values, folders);
    return 0;
}

// 20,000 subkeys of one vendor key, each with a name and a number: the
// installer's start on such a key is mostly the walk through them.
static const int wideKeys = 20000;

static int writeWide(const char *regFile)
{
    FILE *out = fopen(regFile, "wb");
    if (!out)
        return 1;
    fputs("REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\software\\adobe]\r\n", out);
    for (int i = 0; i < wideKeys; i++)
        fprintf(out, "\r\n[HKEY_LOCAL_MACHINE\\software\\adobe\\Document %05d]\r\n\"Name\"=\"Document %d\"\r\n"
                     "\"Size\"=dword:%08x\r\n",
                i, i, i * 7);
    fclose(out);
    printf("wide: %d subkeys, %d values\n", wideKeys, 2 * wideKeys);
    return 0;
}

static double millisecondsSince(const LARGE_INTEGER &start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (now.QuadPart - start.QuadPart) / frequency.QuadPart;
}

// The least a walk of a subtree can do: open each key once, read each
// value (name and data) and each subkey name once, close the key.
static void plainWalk(HKEY parent, const char *subkey, long &keys, long &values)
{
    HKEY key;
    if (RegOpenKeyExA(parent, subkey, 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    keys++;
    DWORD subkeyCount = 0, valueCount = 0;
    RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeyCount, nullptr, nullptr, &valueCount, nullptr,
                     nullptr, nullptr, nullptr);
    for (DWORD i = 0; i < valueCount; i++) {
        char name[256];
        BYTE data[256];
        DWORD nameLength = sizeof name, size = sizeof data, type;
        if (RegEnumValueA(key, i, name, &nameLength, nullptr, &type, data, &size) == ERROR_SUCCESS)
            values++;
    }
    for (DWORD i = 0; i < subkeyCount; i++) {
        char name[256];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(key, i, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_SUCCESS)
            plainWalk(key, name, keys, values);
    }
    RegCloseKey(key);
}

// One complete discovery; then the adobe walk alone, with a pattern that
// every key path holds, so that every value is read; then the plain walk of
// the same key; then what one open, read and close of a key costs here.
static int timeOnce()
{
    // Timed under any other code page, the readers would take another path.
    UINT codePage = GetACP();
    printf("code_page %u\n", codePage);
    if (codePage != CP_UTF8) {
        fprintf(stderr, "runs under code page %u, not the installer's UTF-8: its manifest was not taken\n", codePage);
        return 1;
    }
    static CandidateList list;
    static char scratch[pathFieldSize];
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    discoverPluginFolders(list, scratch, pathCapacity());
    double discovery = millisecondsSince(start);

    // "adobe" is in every key path of the tree: every value is read.
    static CandidateList unused;
    QueryPerformanceCounter(&start);
    scanVendorKey("software", "adobe", "adobe", unused);
    double walk = millisecondsSince(start);

    long keys = 0, values = 0;
    QueryPerformanceCounter(&start);
    plainWalk(HKEY_LOCAL_MACHINE, "software\\adobe", keys, values);
    double plain = millisecondsSince(start);

    const int reads = 5000;
    QueryPerformanceCounter(&start);
    for (int i = 0; i < reads; i++) {
        HKEY key;
        if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, "software\\adobe\\Photoshop 0.0\\Version 0", 0, KEY_READ, &key) == 0) {
            char name[256];
            DWORD length = sizeof name;
            RegEnumKeyExA(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr);
            RegCloseKey(key);
        }
    }
    double read = 1000.0 * millisecondsSince(start) / reads;

    printf("folders %d, first %s; plain walk: %ld keys, %ld values\n", list.count(),
           list.count() ? list.entries[0].folderPath : "(none)", keys, values);
    printf("discovery_ms %.0f\nwalk_ms %.0f\nplain_ms %.0f\nread_us %.1f\n", discovery, walk, plain, read);
    // The same run's ratios: the three walks follow each other closely, so
    // a change in the machine's load falls on them more alike than on runs.
    printf("discovery_per_plain %.3f\nwalk_per_plain %.3f\n", discovery / plain, walk / plain);
    return list.count() ? 0 : 1;
}

// Starts the installer and waits for its window, then closes it. Polls
// often at first and then at most every 1/200 of the time waited: each
// look costs the server a call that the installer's walk needs too.
static int timeStart(const char *exe)
{
    static const char title[] = "Tarnwick Plugins : Installation";
    STARTUPINFOA startup = {sizeof startup};
    PROCESS_INFORMATION process;
    char commandLine[MAX_PATH + 2];
    snprintf(commandLine, sizeof commandLine, "\"%s\"", exe);
    LARGE_INTEGER start;
    QueryPerformanceCounter(&start);
    if (!CreateProcessA(exe, commandLine, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        fprintf(stderr, "cannot start %s (%lu)\n", exe, GetLastError());
        return 1;
    }
    HWND window = nullptr;
    double waited = 0;
    while (waited < 600000 && WaitForSingleObject(process.hProcess, 0) == WAIT_TIMEOUT) {
        window = FindWindowA(nullptr, title);
        waited = millisecondsSince(start);
        if (window && IsWindowVisible(window))
            break;
        window = nullptr;
        DWORD pause = (DWORD)(waited / 200);
        Sleep(pause ? pause : 1);
    }
    if (window) {
        printf("start_ms %.0f\n", waited);
        PostMessageA(window, WM_COMMAND, IDCANCEL, 0);
    } else {
        fprintf(stderr, "no window from %s\n", exe);
    }
    if (WaitForSingleObject(process.hProcess, 30000) != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return window ? 0 : 1;
}

int main(int argc, char **argv)
{
    if (argc == 3 && !strcmp(argv[1], "tree"))
        return writeTree(argv[2]);
    if (argc == 3 && !strcmp(argv[1], "wide"))
        return writeWide(argv[2]);
    if (argc == 2 && !strcmp(argv[1], "run"))
        return timeOnce();
    if (argc == 3 && !strcmp(argv[1], "start"))
        return timeStart(argv[2]);
    fprintf(stderr, "usage: bench_discovery tree FILE.reg | wide FILE.reg | run | start EXE\n");
    return 2;
}
