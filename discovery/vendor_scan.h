#pragma once
#include "registry_reader.h"
#include <stddef.h>

struct CandidateList;

// The explicit stack of the depth-first walk below a vendor key. Level n
// remembers, for the key entered from the n-th level, which subkey of its
// parent it was and how long the key path was before.
struct KeyPathStack {
    // The walk goes at most 19 levels below the vendor key. A key path holds
    // at most 399 characters, counted in UTF-16 units as the system counts
    // them (what a 400-byte field held under a single-byte code page); its
    // field takes up to three bytes a character (pathFieldSize).
    enum { levelCount = 20, deepestUsable = 18, keyPathLimit = registryPathSize - 1 };

    int deepestLevel = -1;  // -1: empty
    int savedIndex[levelCount];
    int savedLength[levelCount];

    // Descends into the subkey: saves the index and the key path's length,
    // appends "\" and the name, and starts the subkey index at 0. Refused,
    // changing nothing, when the subkey would lie deeper than the walk goes
    // or its key path would be longer than keyPathLimit or not fit the
    // field: the key path is never cut.
    bool push(char *keyPath, size_t capacity, const char *subkeyName, int &subkeyIndex);
    // Back to the parent: the saved subkey index, or -1 on an empty stack.
    int pop(char *keyPath, size_t capacity);
};

// Walks the whole subtree of root\vendor in HKEY_CURRENT_USER,
// HKEY_LOCAL_MACHINE and HKEY_USERS\.default, in that order, and proposes
// to `target` every drive path held in a string value under a key path
// that contains `pattern` (lower case; empty matches all), where the key
// path or the value name speaks of plug-ins or a numbered directory.
// Folders found under HKEY_LOCAL_MACHINE are those of editors of the
// installer's own width. For a payload with plug-in images, a folder under
// a product's version key (vendor\product\version\...) is named with the
// product and version (versionLabel in host_footprint.h).
void scanVendorKey(const char *root, const char *vendor, const char *pattern, CandidateList &target);
// The same walk of root\vendor in HKEY_LOCAL_MACHINE alone, in the given
// registry view; the folders are those of editors of the view's width.
void scanVendorMachineKey(const char *root, const char *vendor, const char *pattern, const RegistryView &view,
                          CandidateList &target);
