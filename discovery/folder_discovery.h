#pragma once
#include <stddef.h>

struct CandidateList;

// The vendor scans, then the registered-application probes, in their fixed
// order; each proposal goes through the list's admission. The probes build
// their paths in the caller's scratch text.
void discoverPluginFolders(CandidateList &list, char *scratch, size_t capacity);
