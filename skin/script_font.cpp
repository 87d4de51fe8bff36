#include "script_font.h"
#include "base/wide_text.h"

ScriptFont screenScriptFont;

static const wchar_t skinFace[] = L"MS Sans Serif";

bool readsRightToLeft(unsigned short language)
{
    switch (language & 0x3FF) {
    case 0x01:  // Arabic
    case 0x0D:  // Hebrew
    case 0x20:  // Urdu
    case 0x29:  // Persian
    case 0x3D:  // Yiddish
    case 0x5A:  // Syriac
    case 0x63:  // Pashto
    case 0x65:  // Divehi
        return true;
    }
    return false;
}

const wchar_t *preferredFace(unsigned short language)
{
    switch (language & 0x3FF) {
    case 0x11:  // Japanese
        return L"MS UI Gothic";
    case 0x04:  // Chinese: Simplified, or Traditional (Taiwan 0x0404, Hong Kong 0x0C04)
        return language == 0x0404 || language == 0x0C04 || language == 0x1404 ? L"Microsoft JhengHei UI"
                                                                               : L"Microsoft YaHei UI";
    case 0x12:  // Korean
        return L"Malgun Gothic";
    case 0x1E:  // Thai
        return L"Tahoma";
    case 0x01:  // Arabic
    case 0x0D:  // Hebrew
    case 0x20:  // Urdu
    case 0x29:  // Persian
        return L"Tahoma";
    }
    // Latin, Greek and Cyrillic: the skin's own face, whose sets Windows
    // has for each of their code pages.
    return skinFace;
}

BYTE languageCharset(unsigned short language)
{
    switch (language & 0x3FF) {
    case 0x11:
        return SHIFTJIS_CHARSET;
    case 0x04:
        return language == 0x0404 || language == 0x0C04 || language == 0x1404 ? CHINESEBIG5_CHARSET
                                                                               : GB2312_CHARSET;
    case 0x12:
        return HANGUL_CHARSET;
    case 0x1E:
        return THAI_CHARSET;
    case 0x01:
    case 0x20:
    case 0x29:
        return ARABIC_CHARSET;
    case 0x0D:
        return HEBREW_CHARSET;
    case 0x08:
        return GREEK_CHARSET;
    case 0x1F:
        return TURKISH_CHARSET;
    case 0x2A:
        return VIETNAMESE_CHARSET;
    case 0x25:  // Estonian
    case 0x26:  // Latvian
    case 0x27:  // Lithuanian
        return BALTIC_CHARSET;
    case 0x19:  // Russian
    case 0x22:  // Ukrainian
    case 0x02:  // Bulgarian
    case 0x23:  // Belarusian
    case 0x2F:  // Macedonian
        return RUSSIAN_CHARSET;
    case 0x15:  // Polish
    case 0x05:  // Czech
    case 0x0E:  // Hungarian
    case 0x18:  // Romanian
    case 0x1B:  // Slovak
    case 0x24:  // Slovenian
    case 0x1A:  // Croatian, Serbian (Latin), Bosnian
    case 0x1C:  // Albanian
        return EASTEUROPE_CHARSET;
    }
    return ANSI_CHARSET;
}

bool faceCovers(const wchar_t *face, BYTE charset, const wchar_t *const *texts, int count)
{
    LOGFONTW description = {};
    description.lfHeight = 13;
    description.lfCharSet = charset;
    wideAppend(description.lfFaceName, LF_FACESIZE, face);
    HFONT font = CreateFontIndirectW(&description);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(dc, font);
    bool covered = font != nullptr;
    for (int i = 0; i < count && covered; i++) {
        WORD glyphs[640];
        int length = lstrlenW(texts[i]);
        if (length > 640)
            length = 640;
        if (!length)
            continue;
        // 0xFFFF marks a character the face has no glyph for.
        if (GetGlyphIndicesW(dc, texts[i], length, glyphs, GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR)
            covered = false;
        for (int j = 0; j < length && covered; j++)
            covered = glyphs[j] != 0xFFFF;
    }
    SelectObject(dc, kept);
    DeleteDC(dc);
    if (font)
        DeleteObject(font);
    return covered;
}

namespace {
struct FaceSearch {
    const wchar_t *const *texts;
    int count;
    BYTE charset;
    wchar_t found[LF_FACESIZE];
};
}

static int CALLBACK tryFace(const LOGFONTW *font, const TEXTMETRICW *, DWORD type, LPARAM context)
{
    FaceSearch &search = *(FaceSearch *)context;
    // Vertical faces ("@...") and bitmap faces are for other uses.
    if (font->lfFaceName[0] == L'@' || !(type & TRUETYPE_FONTTYPE))
        return 1;
    if (!faceCovers(font->lfFaceName, search.charset, search.texts, search.count))
        return 1;
    search.found[0] = 0;
    wideAppend(search.found, LF_FACESIZE, font->lfFaceName);
    return 0;
}

// The first installed face, in the character set, that covers the texts.
static bool findCoveringFace(FaceSearch &search, BYTE charset)
{
    LOGFONTW wanted = {};
    wanted.lfCharSet = charset;
    search.charset = charset;
    search.found[0] = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesExW(dc, &wanted, tryFace, (LPARAM)&search, 0);
    DeleteDC(dc);
    return search.found[0] != 0;
}

ScriptFont chooseScriptFont(unsigned short language, const wchar_t *const *texts, int count)
{
    ScriptFont chosen = {};
    chosen.rightToLeft = readsRightToLeft(language);
    const wchar_t *face = preferredFace(language);
    BYTE charset = languageCharset(language);
    // The skin's own face as the skin makes it: nothing changes.
    if (face == skinFace && charset == ANSI_CHARSET && faceCovers(face, charset, texts, count))
        return chosen;
    if (faceCovers(face, charset, texts, count)) {
        wideAppend(chosen.face, LF_FACESIZE, face);
        chosen.charset = charset;
        return chosen;
    }
    FaceSearch search = {texts, count, charset, {}};
    if (findCoveringFace(search, charset) || findCoveringFace(search, DEFAULT_CHARSET)) {
        wideAppend(chosen.face, LF_FACESIZE, search.found);
        chosen.charset = search.charset;
        return chosen;
    }
    // No face has them all: the preferred one shows the most a user expects.
    wideAppend(chosen.face, LF_FACESIZE, face);
    chosen.charset = charset;
    return chosen;
}

void applyScriptFont(LOGFONTW &font)
{
    if (!screenScriptFont.face[0])
        return;
    font.lfFaceName[0] = 0;
    wideAppend(font.lfFaceName, LF_FACESIZE, screenScriptFont.face);
    font.lfCharSet = screenScriptFont.charset;
}

UINT scriptTextOptions()
{
    return screenScriptFont.rightToLeft ? ETO_RTLREADING : 0;
}
