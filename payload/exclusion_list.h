#pragma once

// Name patterns of the components the user deselected; a payload resource
// whose normalised name contains one is not installed.
struct ExclusionList {
    enum { capacity = 20, patternSize = 400 };
    char patterns[capacity][patternSize];

    void clear();
    void add(const char *pattern);
    bool excludes(const char *fileName) const;
};

extern ExclusionList exclusionList;

void addExclusion(const char *pattern);
