#pragma once
#include <stddef.h>

struct CandidateList;

// The vendor scans, then the registered-application probes, in their fixed
// order; each proposal goes through the list's admission. The probes build
// their paths in the caller's scratch text.
//
// `pluginWidths` is the set of widths of the payload's plug-in images
// (empty: the payload has none). When it holds the other width than the
// installer's own, the machine-wide records (HKEY_LOCAL_MACHINE of the
// vendor scans and the application paths) are read once more afterwards,
// in the other registry view. Folders of editors of a width the payload
// has no image for are not admitted. Then, for a payload with plug-in
// images, the footprints of today's hosts (host_footprint.h) are read: their
// folders are added, and those already listed take the host's name.
//
// `nativeMachine` is the Windows's (systemNativeMachine): on ARM64 the
// executables of the hosts that name one decide which images their folders
// take (CandidateList::imagesFor).
void discoverPluginFolders(CandidateList &list, char *scratch, size_t capacity, unsigned pluginWidths = 0,
                           unsigned short nativeMachine = 0);
