#pragma once

struct CandidateList;

// The vendor scans, then the registered-application probes, in their fixed
// order; each proposal goes through the list's admission.
void discoverPluginFolders(CandidateList &list);
