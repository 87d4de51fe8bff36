// The screen's font for the language it shows: a face with a glyph for
// every character the screen draws in it. The skin's own face ("MS Sans
// Serif") where it has them, as for English; else the face Windows gives
// the language's own interface, else any installed face that has them.
#pragma once
#include <windows.h>

struct ScriptFont {
    wchar_t face[LF_FACESIZE];  // empty: the skin's own face and character set
    BYTE charset;
    bool rightToLeft;  // drawn with right-to-left reading order
};

// The process's choice, set once at start (empty until then): every font
// the skin makes takes its face and character set.
extern ScriptFont screenScriptFont;

// Whether the language's script reads from right to left.
bool readsRightToLeft(unsigned short language);

// The face and character set Windows shows the language's interface in.
const wchar_t *preferredFace(unsigned short language);
BYTE languageCharset(unsigned short language);

// Whether the face, in that character set, has a glyph for every
// character of the texts.
bool faceCovers(const wchar_t *face, BYTE charset, const wchar_t *const *texts, int count);

ScriptFont chooseScriptFont(unsigned short language, const wchar_t *const *texts, int count);

// A font description given the chosen face and character set.
void applyScriptFont(LOGFONTW &font);
// ExtTextOutW's options for the chosen language's reading order.
UINT scriptTextOptions();
