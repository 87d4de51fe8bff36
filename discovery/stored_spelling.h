// A discovered folder as the file system spells it: the case in which each
// existing component was created ("Program Files (x86)", "Paint.NET"),
// where the admission's canonical text capitalises every word.
#pragma once
#include <stddef.h>

// Whether `stored`, the name the file system gave for the component
// `proposed` (its first `length` bytes), is that name in another case and
// of as many bytes: only such a name takes its place. A short name's long
// form, or a capital that the code page writes in other bytes, would move
// the rest of the text, and the text would no longer name the same folder
// byte for byte beside its canonical form.
bool storedNameFits(const char *proposed, size_t length, const char *stored);

// Rewrites in place each component of an absolute drive path that exists,
// from the drive's root down, with its stored spelling; stops at the first
// that does not (or holds a wildcard, or is too long for a path of the
// system). The drive letter keeps its text. Returns how many bytes of the
// text lie in existing components (0: none).
size_t spellAsStored(char *text, size_t capacity);

// The text an entry shows: the canonical folder, whose first `existing`
// bytes (within the canonical text) but the drive letter's are taken from
// `spelled`, the same path as stored. The canonical text is the spelled one in other case and cut
// back at a component, so the two agree byte for byte but for case. False
// when they do not (the field then holds the canonical text) or it does
// not fit.
bool spelledFolderText(char *field, size_t capacity, const char *canonical, const char *spelled, size_t existing);
