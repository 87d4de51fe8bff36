#include "candidate_list.h"

CandidateList candidateList;
const char makerFolderName[] = "Tarnwick\\";

void CandidateList::reset()
{
    for (FolderCandidate &entry : entries) {
        entry.folderPath[0] = 0;
        entry.appendMakerFolder = 1;
    }
}

int CandidateList::count() const
{
    int n = 0;
    while (n < capacity && entries[n].folderPath[0])
        n++;
    return n;
}

void CandidateList::add(char *folder)
{
    (void)folder;  // admission rules come with folder discovery
}

void addCandidateFolder(char *folder)
{
    candidateList.add(folder);
}
