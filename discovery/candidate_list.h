#pragma once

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
    void add(char *folder);  // admission: see candidate_list.cpp
};

extern CandidateList candidateList;

// The maker's subfolder that the chooser appends to a candidate.
extern const char makerFolderName[];

void addCandidateFolder(char *folder);
