// The product a deployable installer installs, as the build wrote it into
// the image (IDR_DEPLOYMENT, UTF-8 "key=value" lines): the id that names
// its Apps & features entry, its maker, name, publisher, version and site.
// The uninstaller carries the same facts.
#pragma once
#include <windows.h>
#include <stddef.h>

struct ProductFacts {
    enum { idSize = 300, textSize = 600 };
    char id[idSize];
    char maker[textSize];
    char product[textSize];
    char publisher[textSize];
    char version[textSize];
    char site[textSize];

    // Every field from the text; a field it does not give is empty. Lines
    // of other keys are passed over; a text too long for its field is cut.
    void parse(const char *text, size_t length);
    // From the module's resource; false when it has none: the installer is
    // not deployable.
    bool load(HMODULE module);
};

// Whether the module is the uninstaller (it carries IDR_UNINSTALLER_ROLE).
bool isUninstallerImage(HMODULE module);
