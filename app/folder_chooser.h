#pragma once
#include <windows.h>
#include <shlobj.h>

struct CandidateList;
struct FolderCandidate;

// The drop-down list of folders: the candidates, then a folder picked in the
// folder browser once there is one, and always last the browse entry. Each
// candidate's entry carries its editor's width as its item data.
struct FolderChooser {
    int candidateCount;
    int customFolderListed;
    BROWSEINFOA browseInfo;

    void fillBrowseInfo(HWND dialog, char *displayName);
    void fill(HWND dialog, const CandidateList &candidates, char *scratch, size_t scratchSize);
    void notify(HWND dialog, int code, char *scratch, size_t scratchSize);
    int browseEntryIndex() const { return candidateCount + customFolderListed; }
    // The width of the editor whose folder the entry is; noWidth for a
    // browsed folder and the browse entry.
    int entryWidth(HWND dialog, int index) const;
};

extern FolderChooser folderChooser;
extern const char browseEntryText[];

bool chooserEntryText(char *field, size_t capacity, const FolderCandidate &candidate);
bool finishBrowsedFolder(char *path, size_t capacity);
// Whether the ANSI text of the browser's folder, converted with the code
// page, names exactly the folder picked (`widePath`).
bool carriesBrowsedPath(const char *path, const WCHAR *widePath, UINT codePage);
// The report of a picked folder the installer cannot use: its name did not
// survive the ANSI conversion (`path` null), or it could not be entered.
bool browseFailureText(char *field, size_t capacity, const char *path);
