// The installer's own texts as the window, the screen and the message boxes
// show them: in the user's language, as one of the languages the installer
// carries (app/language_texts.h), UTF-16, converted once. The wide calls
// take them whatever the system's code page is.
#pragma once
#include <windows.h>
#include "language_texts.h"

struct InstallerTexts {
    enum { sentenceSize = 3 * 80 };
    LanguageTexts words;  // every text by key
    bool rightToLeft;
    const wchar_t *title;
    const wchar_t *prompt;
    const wchar_t *finishedLines[3];
    wchar_t finishedSentence[sentenceSize];  // the three lines as one, without the spaces that place them
};

// Chosen and converted at the first call.
const InstallerTexts &installerTexts();

// Language `index` (from 1) of those the installer carries (all of them
// one packed stream), unpacked into a block of the process heap (HeapFree
// it); null when there is none.
char *loadCarriedLanguage(HMODULE module, int index, size_t &size);

// The kit's English and the maker's texts of its settings, then the
// carried language for `user` (a LANGID) from the module's resources over
// them: what installerTexts() holds, for a given user.
void loadInstallerTexts(InstallerTexts &texts, HMODULE module, unsigned short user);

// A message box owned by `owner`, captioned with the window's title.
int showInstallerMessage(HWND owner, const wchar_t *text, UINT style);
