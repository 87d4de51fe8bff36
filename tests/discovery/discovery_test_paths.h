// Helpers of the discovery tests: the form admission gives an ASCII folder
// path, and the folders a list holds.
#pragma once
#include "discovery/candidate_list.h"
#include <string>
#include <vector>

inline std::string lowerCopy(std::string text)
{
    for (char &c : text)
        if (c >= 'A' && c <= 'Z')
            c = (char)(c - 'A' + 'a');
    return text;
}

// Lower case, then a capital at the start and after every non-letter, and
// one trailing backslash: what the list holds for an existing ASCII folder.
inline std::string canonicalFolder(std::string path)
{
    path = lowerCopy(path);
    for (size_t i = 0; i < path.size(); i++) {
        bool afterNonLetter = i == 0 || !((path[i - 1] >= 'a' && path[i - 1] <= 'z') ||
                                          (path[i - 1] >= 'A' && path[i - 1] <= 'Z'));
        if (afterNonLetter && path[i] >= 'a' && path[i] <= 'z')
            path[i] = (char)(path[i] - 'a' + 'A');
    }
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

// How an installer of plug-ins shows an existing folder: as it was made,
// the file system's spelling, with one trailing backslash.
inline std::string storedFolder(std::string path)
{
    if (path.empty() || path.back() != '\\')
        path += '\\';
    return path;
}

inline std::vector<std::string> listedFolders(const CandidateList &list)
{
    std::vector<std::string> folders;
    for (int i = 0; i < list.count(); i++)
        folders.push_back(list.entries[i].folderPath);
    return folders;
}
