// A deployable installer's side of an install: before the payload goes into
// a folder, the record gets what the install will write there, and the
// uninstaller and the Apps & features entry are written or updated. An
// install killed half-way thus leaves a record of everything it may have
// written, which the uninstaller checks file by file.
#pragma once
#include "product_facts.h"
#include "base/text_field.h"

struct InstallLog;
struct PayloadJob;

struct Deployment {
    ProductFacts facts;
    bool active = false;  // the image is deployable
    char folder[pathFieldSize];  // the uninstaller's, ending with a backslash
    InstallLog *log = nullptr;
    // The view this process writes HKLM in: preset values are recorded with it.
    static int registryView() { return sizeof(void *) == 8 ? 64 : 32; }

    // Reads the image's facts; false (and inactive) when it has none.
    bool begin(HMODULE module);
    // `made`: the folders this attempt created, `madeCount` of them. Returns
    // 0 or the system's error; on an error nothing was installed.
    unsigned long prepare(PayloadJob &job, const char *const *made, int madeCount);
};

extern Deployment deployment;
