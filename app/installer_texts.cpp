#include "installer_texts.h"
#include "base/lzma_stream.h"
#include "base/maker_identity.h"
#include "base/wide_text.h"
#include "skin/script_font.h"  // readsRightToLeft
#include <string.h>

// The kit's English (resources/languages/en.txt), made a string by the build.
static const char kitEnglish[] =
#include "kit_english.inc"
    ;

static InstallerTexts texts;
static bool converted;

// The finished lines joined for a reader, who hears them as one sentence.
static void joinFinishedLines(InstallerTexts &t)
{
    t.finishedSentence[0] = 0;
    for (const wchar_t *line : t.finishedLines) {
        while (*line == L' ')
            line++;
        if (!*line)
            continue;
        if (t.finishedSentence[0])
            wideAppend(t.finishedSentence, InstallerTexts::sentenceSize, L" ");
        wideAppend(t.finishedSentence, InstallerTexts::sentenceSize, line);
    }
}

static void setText(LanguageTexts &words, TextKey key, const char *text)
{
    words.set(key, text, strlen(text));
}

char *loadCarriedLanguage(HMODULE module, int index, size_t &size)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(index), L"LANGTEXTS");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *packed = loaded ? LockResource(loaded) : nullptr;
    DWORD packedSize = found ? SizeofResource(module, found) : 0;
    size_t decodedSize = 0;
    // A language's texts are a few kilobytes; more is no stream of ours.
    if (!packed || !lzmaDeclaredSize(packed, packedSize, decodedSize) || decodedSize > 256 * 1024)
        return nullptr;
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, decodedSize ? decodedSize : 1);
    if (text && lzmaDecodeInto(packed, packedSize, text, decodedSize) != 0) {
        HeapFree(GetProcessHeap(), 0, text);
        return nullptr;
    }
    size = decodedSize;
    return text;
}

// The languages are resources LANGTEXTS 1, 2, ... in the maker's order,
// each unpacked once to learn its language; the chosen one is applied.
static void applyCarriedLanguage(LanguageTexts &words, HMODULE module, unsigned short user)
{
    enum { most = 100 };
    unsigned short carried[most];
    char *data[most];
    size_t sizes[most];
    int count = 0;
    while (count < most && (data[count] = loadCarriedLanguage(module, count + 1, sizes[count])) != nullptr) {
        carried[count] = languageOfTexts(data[count], sizes[count]);
        count++;
    }
    if (count) {
        int chosen = chooseLanguage(carried, count, user);
        words.apply(data[chosen], sizes[chosen]);
    }
    for (int i = 0; i < count; i++)
        HeapFree(GetProcessHeap(), 0, data[i]);
}

void loadInstallerTexts(InstallerTexts &t, HMODULE module, unsigned short user)
{
    LanguageTexts &words = t.words;
    words.language = 0x0409;
    words.apply(kitEnglish, sizeof kitEnglish - 1);
    // The maker's settings are its first language's texts, and its title
    // every language's that gives no other.
    setText(words, textTitle, installerTitle);
    setText(words, textPrompt, folderPromptText);
    for (int i = 0; i < 3; i++)
        setText(words, (TextKey)(textFinished1 + i), finishedLines[i]);
    setText(words, textLinkStatus, linkStatusText);
    setText(words, textInstallName, installButtonName);
    setText(words, textExitName, exitButtonName);
    setText(words, textFinishName, finishButtonName);
    applyCarriedLanguage(words, module, user);
    words.nameMaker(makerName);

    t.rightToLeft = readsRightToLeft(words.language);
    t.title = words[textTitle];
    t.prompt = words[textPrompt];
    for (int i = 0; i < 3; i++)
        t.finishedLines[i] = words[(TextKey)(textFinished1 + i)];
    joinFinishedLines(t);
}

const InstallerTexts &installerTexts()
{
    if (!converted) {
        loadInstallerTexts(texts, GetModuleHandleW(nullptr), GetUserDefaultUILanguage());
        converted = true;
    }
    return texts;
}

int showInstallerMessage(HWND owner, const wchar_t *text, UINT style)
{
    const InstallerTexts &t = installerTexts();
    return MessageBoxW(owner, text, t.title, style | (t.rightToLeft ? MB_RTLREADING | MB_RIGHT : 0));
}
