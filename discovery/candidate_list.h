#pragma once
#include <stddef.h>

// One discovered plug-in folder. The chooser shows the path followed by the
// maker's subfolder unless the flag is clear.
struct FolderCandidate {
    char folderPath[400];  // canonical, ends with a backslash; empty: free
    int appendMakerFolder;
};

// The folders discovery found, in the order found, without duplicates.
struct CandidateList {
    enum { capacity = 20 };
    FolderCandidate entries[capacity];

    CandidateList() { reset(); }
    void reset();
    int count() const;
    // Admission of a proposed folder; the text is changed in place.
    void add(char *folder, size_t folderCapacity);
    template <size_t N> void add(char (&folder)[N]) { add(folder, N); }
};

extern CandidateList candidateList;

// The maker's subfolder that the chooser appends to a candidate.
extern const char makerFolderName[];

void addCandidateFolder(char *folder, size_t capacity);

// Whether the chooser's entry for the path (followed by the maker's
// subfolder when the flag is set) fits a path field with its NUL.
bool candidateFitsChooser(const char *path, int appendMakerFolder);
