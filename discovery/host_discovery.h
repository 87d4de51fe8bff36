#pragma once
#include <stddef.h>

struct CandidateList;
struct HostFootprint;

// The items of one host's list (a settings file's folders) that are taken;
// the ones after them are not looked at on disk. A real list names a few
// folders, and the chooser holds 20 in all. A hostile one may name
// thousands, each a look-up on disk: about 1 ms for a name missing from a
// folder of a thousand entries under the 32-bit Wine here, more in larger
// folders (8,734 items once kept the window back 103 s). 16 is more than a
// real list names, and keeps a hostile list's look-ups, and those of all
// the hosts' lists together, well under a second.
enum { hostListItemsTaken = 16 };

// Proposes the folders that the rows name, each labelled with its host, to
// the list's admission: from registry values (every subkey where the key
// path says "*"), known folders, and the folder lists of settings files
// (the first hostListItemsTaken items of each). Only folders that exist are
// proposed, but for a host's default plug-in folder (a row that offers it
// missing) when the host's own folder exists. No key is opened through a
// registry link.
void discoverHostFolders(CandidateList &list, const HostFootprint *rows, size_t count);
