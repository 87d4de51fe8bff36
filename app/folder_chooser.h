#pragma once
#include <windows.h>
#include <shlobj.h>
#include "discovery/candidate_list.h"

// Posted to the dialog when the browse entry has been chosen in the dropped
// list: the browser opens once the list has closed.
#define WM_CHOOSER_BROWSE (WM_APP + 0x40)

// The drop-down list of folders: the candidates, then a folder picked in the
// folder browser once there is one, and always last the browse entry. Each
// candidate's entry shows its host's name before the folder where it is
// known, and carries the candidate's place in the list as its item data.
struct FolderChooser {
    int candidateCount;
    int customFolderListed;
    int startEntry;  // the entry naming a folder last selected: the picker opens there
    bool listDropped;  // between the list's dropping and its closing
    bool remaking;     // its window is being made again: its notifications mean nothing
    BROWSEINFOA browseInfo;
    char browseTitle[400];  // the browser's line above its tree, in the user's language
    char browseEntry[200];  // the browse entry, in the user's language
    const CandidateList *candidates;

    void fillBrowseInfo(HWND dialog, char *displayName);
    void fill(HWND dialog, const CandidateList &candidates, char *scratch, size_t scratchSize);
    // The browser opens only on an explicit choice of the browse entry (a
    // click or Enter on it in the dropped list, or the list closed on it),
    // never for an arrow key that merely moves the selection onto it.
    void notify(HWND dialog, int code);
    // The dropped list as wide as its widest entry in the chooser's font,
    // within the monitor's work area from the field's left edge; as wide as
    // the field when every entry fits it. Made each time the list drops, so
    // the place, the font and the entries are the current ones.
    void fitDroppedWidth(HWND dialog) const;
    bool browseEntrySelected(HWND dialog) const;
    // The folder picker (the old browser where the modern one cannot be
    // made), modal: a folder picked is listed and selected, a cancel selects
    // the first entry.
    void browse(HWND dialog, char *scratch, size_t scratchSize);
    // Where the picker opens (MAX_PATH characters at least): the folder of
    // the start entry, else the desktop.
    void startFolder(HWND dialog, wchar_t *folder, size_t capacity, char *scratch, size_t scratchSize) const;
    // Lists a folder as one picked in the browser, and chooses it.
    void listFolder(HWND dialog, const char *folder);
    int browseEntryIndex() const { return candidateCount + customFolderListed; }
    // The entry chosen when the list is filled.
    int preselectedEntry(HWND dialog, const CandidateList &list) const;
    // The candidate whose entry it is; null for a browsed folder and the
    // browse entry.
    const FolderCandidate *entryCandidate(HWND dialog, int index) const;
    // The widths of the images the entry's folder takes (CandidateList::
    // imagesFor): for a browsed folder and the browse entry those of a
    // folder of no known editor.
    unsigned entryImages(HWND dialog, int index) const;
    // What the status line shows while the entry is highlighted in the
    // dropped list: its folder whole (as shown, without the host's name),
    // or what the browse entry does.
    bool entryStatusText(HWND dialog, int index, wchar_t *field, size_t capacity) const;
};

extern FolderChooser folderChooser;
extern const char browseEntryText[];  // in English, where the code page cannot carry the language's

// The folder the install writes to: the path, then the maker's subfolder
// unless the candidate asks for none.
bool chooserEntryText(char *field, size_t capacity, const FolderCandidate &candidate);
// What the entry shows and a screen reader reads: "Paint.NET: " and the
// folder, or the folder alone for a candidate of no known host. A host's
// words ("Photoshop, all versions") are the user's language's, where the
// process's code page carries them, else English.
enum { hostWordsRoom = 48, chooserLabelRoom = hostLabelSize + hostWordsRoom + 2 };
bool chooserEntryDisplay(char *field, size_t capacity, const FolderCandidate &candidate);
// The folder of the entry as it shows it: the path as spelled, then the
// maker's subfolder unless the candidate asks for none.
bool chooserEntryFolder(char *field, size_t capacity, const FolderCandidate &candidate);
// The dropped list's width: the field's when the widest entry fits it,
// else the entry's, but never past the room right of the field's left edge.
int droppedListWidth(int fieldWidth, int widestEntry, int room);
// How wide a text is drawn, in pixels.
typedef int (*TextWidth)(const wchar_t *text, int length, const void *context);
// The entry as it fits `room`: unchanged when it fits, else with "…" in
// place of folders in the middle of its path. Its start (the host and the
// drive or first folder) and its end (the maker's subfolder, and as many
// folders before it as fit) stay; whole folders go before single characters
// do, and the end is never the part cut.
bool shortenEntry(wchar_t *field, size_t capacity, const wchar_t *entry, int room, TextWidth width,
                  const void *context);
bool finishBrowsedFolder(char *path, size_t capacity);
// Whether the ANSI text of the browser's folder, converted with the code
// page, names exactly the folder picked (`widePath`).
bool carriesBrowsedPath(const char *path, const WCHAR *widePath, UINT codePage);
// The report of a picked folder the installer cannot use: its name did not
// survive the ANSI conversion (`path` null), or it could not be entered.
bool browseFailureText(wchar_t *field, size_t capacity, const char *path);
