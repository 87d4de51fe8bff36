// The maker's name and the texts that carry it. Set by the build for each
// installer: base/maker_identity.cpp is compiled into the installer itself
// with that installer's settings (MAKER_* definitions), not into the
// product library, so one build tree can hold installers of several makers,
// and a maker's release links the same installer code with its own texts.
#pragma once

extern const char makerName[];          // "Tarnwick": its subfolder and its registry key
extern const char makerFolderName[];    // the subfolder the chooser appends: "Tarnwick\"
extern const char makerFolderStem[];    // where a found folder is cut: the default maker's "tarn", else empty
extern const char makerRegistryRoot[];  // the root of the preset blocks' keys: "Software\Tarnwick"

extern const char installerTitle[];  // the window's title, and every message box's caption
extern const char linkStatusText[];  // the status line's text over the link
extern const char folderPromptText[];
extern const char *const finishedLines[3];  // the finished look's three lines
extern const char websiteText[];            // the link's text
extern const char installPageAddress[];     // the page the link opens; empty: no link

// The buttons are pictures: these are the names a screen reader gives them.
extern const char installButtonName[];
extern const char exitButtonName[];
extern const char finishButtonName[];
