#pragma once
#include <stddef.h>

// The components a build offers, one check box each: a caption, the name
// pattern that keeps the component's payload items out when it is
// deselected, and a status text. The build stores them as NUL-ended texts,
// three per component, with an empty text after the last.
struct ComponentText {
    const char *caption;
    const char *name;
    const char *status;
};

// Fills up to capacity entries with pointers into data; a component whose
// texts run past the end of data is not read. Returns the count.
int readComponentTable(const char *data, size_t size, ComponentText *entries, int capacity);
