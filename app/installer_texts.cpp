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
// The carried languages' texts together: a hundred of a few kilobytes each.
static const size_t carriedTextsMost = 4 * 1024 * 1024;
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

// Every carried language's texts, in the maker's order, each after a NUL
// but the first: one stream, unpacked into a block of the process heap.
static char *loadCarriedLanguages(HMODULE module, size_t &size)
{
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(1), L"LANGTEXTS");
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const void *packed = loaded ? LockResource(loaded) : nullptr;
    DWORD packedSize = found ? SizeofResource(module, found) : 0;
    size_t decodedSize = 0;
    // More than a hundred languages' texts is no stream of ours.
    if (!packed || !lzmaDeclaredSize(packed, packedSize, decodedSize) || decodedSize > carriedTextsMost)
        return nullptr;
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, decodedSize ? decodedSize : 1);
    if (text && lzmaDecodeInto(packed, packedSize, text, decodedSize) != 0) {
        HeapFree(GetProcessHeap(), 0, text);
        return nullptr;
    }
    size = decodedSize;
    return text;
}

namespace {
// The carried languages' texts, each a part of one unpacked block.
struct CarriedLanguages {
    enum { most = 100 };
    char *block;
    const char *texts[most];
    size_t sizes[most];
    int count;

    explicit CarriedLanguages(HMODULE module) : block(nullptr), count(0)
    {
        size_t size = 0;
        block = loadCarriedLanguages(module, size);
        if (!block)
            return;
        size_t begin = 0;
        for (size_t i = 0; i <= size && count < most; i++)
            if (i == size || block[i] == 0) {
                texts[count] = block + begin;
                sizes[count++] = i - begin;
                begin = i + 1;
            }
    }
    ~CarriedLanguages()
    {
        if (block)
            HeapFree(GetProcessHeap(), 0, block);
    }
    CarriedLanguages(const CarriedLanguages &) = delete;
    CarriedLanguages &operator=(const CarriedLanguages &) = delete;
};
}

char *loadCarriedLanguage(HMODULE module, int index, size_t &size)
{
    CarriedLanguages carried(module);
    if (index < 1 || index > carried.count)
        return nullptr;
    size_t length = carried.sizes[index - 1];
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, length ? length : 1);
    if (!text)
        return nullptr;
    memcpy(text, carried.texts[index - 1], length);
    size = length;
    return text;
}

// The languages are one resource, LANGTEXTS 1, in the maker's order,
// unpacked once to learn each one's language; the chosen one is applied.
static void applyCarriedLanguage(LanguageTexts &words, HMODULE module, unsigned short user)
{
    CarriedLanguages carried(module);
    unsigned short languages[CarriedLanguages::most];
    for (int i = 0; i < carried.count; i++)
        languages[i] = languageOfTexts(carried.texts[i], carried.sizes[i]);
    if (carried.count) {
        int chosen = chooseLanguage(languages, carried.count, user);
        words.apply(carried.texts[chosen], carried.sizes[chosen]);
    }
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
