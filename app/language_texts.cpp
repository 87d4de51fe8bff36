#include "language_texts.h"
#include "base/wide_text.h"
#include <windows.h>
#include <string.h>

const char *const textKeyNames[textKeyCount] = {
    "title",
    "prompt",
    "finished.1",
    "finished.2",
    "finished.3",
    "link.status",
    "button.install",
    "button.exit",
    "button.finish",
    "status.install",
    "status.exit",
    "status.finish",
    "status.progress",
    "chooser.browse",
    "chooser.browse.name",
    "host.all.versions",
    "folder.failure",
    "browse.unusable",
    "browse.failure",
    "browse.title",
    "install.folder",
    "install.registry",
    "install.both",
    "install.several.folder",
    "install.several.registry",
    "install.several.both",
    "more.same.zero",
    "more.same.one",
    "more.same.two",
    "more.same.few",
    "more.same.many",
    "more.same.other",
    "more.zero",
    "more.one",
    "more.two",
    "more.few",
    "more.many",
    "more.other",
    "item.reason",
    "item.registry.reason",
    "system.error",
    "advice.damaged",
    "advice.registry.denied",
    "advice.registry",
    "advice.in.use",
    "advice.path.long",
    "advice.disk.full",
    "advice.denied",
    "advice.other",
    "windows.too.old",
    "usage",
    "switch.refused",
    "uninstall.question",
    "uninstall.done",
    "uninstall.changed",
    "uninstall.held",
    "notice.searching",
    "screen.subtitle",
};

TextKey findTextKey(const char *name, size_t length)
{
    for (int i = 0; i < textKeyCount; i++)
        if (strlen(textKeyNames[i]) == length && memcmp(textKeyNames[i], name, length) == 0)
            return (TextKey)i;
    return textKeyCount;
}

bool findComponentKey(const char *name, size_t length, int &component, bool &status)
{
    static const char prefix[] = "component.";
    size_t at = sizeof prefix - 1;
    if (length <= at || memcmp(name, prefix, at) != 0 || name[at] < '1' || name[at] > '9')
        return false;
    int number = 0;
    while (at < length && name[at] >= '0' && name[at] <= '9' && number <= componentWordsCount)
        number = number * 10 + (name[at++] - '0');
    size_t rest = length - at;
    if (rest == 8 && memcmp(name + at, ".caption", 8) == 0)
        status = false;
    else if (rest == 7 && memcmp(name + at, ".status", 7) == 0)
        status = true;
    else
        return false;
    if (number > componentWordsCount)
        return false;
    component = number - 1;
    return true;
}

// A file's text into a field: converted in pieces between the "\n"s, each
// a line of its own in a message box; a lone backslash stays, as in
// C:\Plug-ins.
static void convertText(wchar_t *field, size_t capacity, const char *utf8, size_t length)
{
    field[0] = 0;
    char piece[LanguageTexts::textSize];
    size_t used = 0;
    for (size_t i = 0; i <= length; i++) {
        bool end = i == length;
        bool lineBreak = !end && utf8[i] == '\\' && i + 1 < length && utf8[i + 1] == 'n';
        if (!end && !lineBreak) {
            if (used + 1 < sizeof piece)
                piece[used++] = utf8[i];
            continue;
        }
        piece[used] = 0;
        wideAppendUtf8(field, capacity, piece);
        used = 0;
        if (lineBreak) {
            wideAppend(field, capacity, L"\r\n");
            i++;
        }
    }
}

void LanguageTexts::set(TextKey key, const char *utf8, size_t length)
{
    convertText(texts[key], textSize, utf8, length);
}

static bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

static unsigned short hexValue(const char *text, size_t length)
{
    unsigned value = 0;
    for (size_t i = 0; i < length; i++) {
        char c = text[i];
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit >= 0)
            value = (value * 16 + (unsigned)digit) & 0xFFFF;
    }
    return (unsigned short)value;
}

// Calls `take` with each "key = text" line's key and text.
template <typename Take> static void eachLine(const char *utf8, size_t length, Take take)
{
    size_t at = 0;
    while (at < length) {
        size_t end = at;
        while (end < length && utf8[end] != '\n')
            end++;
        size_t lineEnd = end;
        if (lineEnd > at && utf8[lineEnd - 1] == '\r')
            lineEnd--;
        const char *equals = (const char *)memchr(utf8 + at, '=', lineEnd - at);
        if (utf8[at] != '#' && equals) {
            size_t keyEnd = (size_t)(equals - utf8);
            while (keyEnd > at && isSpace(utf8[keyEnd - 1]))
                keyEnd--;
            size_t textStart = (size_t)(equals - utf8) + 1;
            if (textStart < lineEnd && utf8[textStart] == ' ')
                textStart++;  // "key = text": the one space after '=' is the file's, the rest the text's
            take(utf8 + at, keyEnd - at, utf8 + textStart, lineEnd - textStart);
        }
        at = end + 1;
    }
}

static bool isLanguageKey(const char *key, size_t length)
{
    return length == 8 && memcmp(key, "language", 8) == 0;
}

void LanguageTexts::apply(const char *utf8, size_t length)
{
    eachLine(utf8, length, [this](const char *key, size_t keyLength, const char *text, size_t textLength) {
        if (isLanguageKey(key, keyLength)) {
            language = hexValue(text, textLength);
            return;
        }
        TextKey found = findTextKey(key, keyLength);
        int component = 0;
        bool status = false;
        if (found != textKeyCount)
            set(found, text, textLength);
        else if (findComponentKey(key, keyLength, component, status))
            convertText(status ? components[component].status : components[component].caption,
                        status ? ComponentWords::statusSize : ComponentWords::captionSize, text, textLength);
    });
}

unsigned short languageOfTexts(const char *utf8, size_t length)
{
    unsigned short language = 0;
    eachLine(utf8, length, [&language](const char *key, size_t keyLength, const char *text, size_t textLength) {
        if (isLanguageKey(key, keyLength))
            language = hexValue(text, textLength);
    });
    return language;
}

void LanguageTexts::nameMaker(const char *makerName)
{
    wchar_t name[100];
    wideFromUtf8(name, makerName);
    TemplateValue maker = {L"maker", name};
    wchar_t filled[textSize];
    for (wchar_t *text : texts) {
        if (!wcsstr(text, L"{maker}"))
            continue;
        fillTemplate(filled, textSize, text, &maker, 1);
        text[0] = 0;
        wideAppend(text, textSize, filled);
    }
}

static unsigned primaryOf(unsigned short language)
{
    return language & 0x3FF;
}

LanguageScript languageScript(unsigned short language)
{
    if (primaryOf(language) != LANG_CHINESE)
        return scriptSingle;
    switch (language >> 10) {
    case SUBLANG_CHINESE_TRADITIONAL:  // Taiwan
    case SUBLANG_CHINESE_HONGKONG:
    case SUBLANG_CHINESE_MACAU:
    case 0x1F:  // zh-Hant, the script alone
        return scriptHant;
    }
    return scriptHans;  // China, Singapore, and zh-Hans alone
}

int chooseLanguage(const unsigned short *carried, int count, unsigned short user)
{
    for (int i = 0; i < count; i++)
        if (carried[i] == user)
            return i;
    for (int i = 0; i < count; i++)
        if (primaryOf(carried[i]) == primaryOf(user) && languageScript(carried[i]) == languageScript(user))
            return i;
    for (int i = 0; i < count; i++)
        if (primaryOf(carried[i]) == primaryOf(user))
            return i;
    return 0;
}

static bool within(unsigned long value, unsigned long low, unsigned long high)
{
    return value >= low && value <= high;
}

// Polish, Russian and their neighbours: 1, 21, 31 ... (Polish: 1 alone),
// 2-4, 22-24 ..., and the rest.
static PluralForm slavicForm(unsigned long n, bool oneAlone, PluralForm rest)
{
    unsigned long last = n % 10, lastTwo = n % 100;
    if (oneAlone ? n == 1 : last == 1 && lastTwo != 11)
        return pluralOne;
    if (within(last, 2, 4) && !within(lastTwo, 12, 14))
        return pluralFew;
    return rest;
}

PluralForm pluralForm(unsigned short language, unsigned long n)
{
    unsigned long lastTwo = n % 100;
    bool million = n && n % 1000000 == 0;
    switch (primaryOf(language)) {
    case LANG_JAPANESE:
    case LANG_CHINESE:
    case LANG_KOREAN:
    case LANG_THAI:
    case LANG_VIETNAMESE:
    case LANG_INDONESIAN:
    case LANG_MALAY:
        return pluralOther;
    case LANG_PORTUGUESE:
        if ((language >> 10) != SUBLANG_PORTUGUESE_BRAZILIAN)
            return n == 1 ? pluralOne : million ? pluralMany : pluralOther;
        return n <= 1 ? pluralOne : million ? pluralMany : pluralOther;
    case LANG_FRENCH:
        return n <= 1 ? pluralOne : million ? pluralMany : pluralOther;
    case LANG_SPANISH:
    case LANG_ITALIAN:
    case LANG_CATALAN:
        return n == 1 ? pluralOne : million ? pluralMany : pluralOther;
    case LANG_POLISH:
        return slavicForm(n, true, pluralMany);
    case LANG_RUSSIAN:
    case LANG_UKRAINIAN:
    case LANG_BELARUSIAN:
        return slavicForm(n, false, pluralMany);
    case LANG_CROATIAN:  // with Serbian and Bosnian
        return slavicForm(n, false, pluralOther);
    case LANG_CZECH:
    case LANG_SLOVAK:
        return n == 1 ? pluralOne : within(n, 2, 4) ? pluralFew : pluralOther;
    case LANG_SLOVENIAN:
        return lastTwo == 1 ? pluralOne : lastTwo == 2 ? pluralTwo : within(lastTwo, 3, 4) ? pluralFew : pluralOther;
    case LANG_ROMANIAN:
        return n == 1 ? pluralOne : n == 0 || within(lastTwo, 1, 19) ? pluralFew : pluralOther;
    case LANG_LATVIAN:
        return n % 10 == 0 || within(lastTwo, 11, 19) ? pluralZero
               : n % 10 == 1 && lastTwo != 11         ? pluralOne
                                                      : pluralOther;
    case LANG_LITHUANIAN:
        return within(lastTwo, 11, 19) ? pluralOther : n % 10 == 1 ? pluralOne : n % 10 >= 2 ? pluralFew : pluralOther;
    case LANG_ARABIC:
        return n == 0 ? pluralZero : n == 1 ? pluralOne : n == 2 ? pluralTwo
               : within(lastTwo, 3, 10) ? pluralFew : within(lastTwo, 11, 99) ? pluralMany : pluralOther;
    case LANG_HEBREW:
        return n == 1 ? pluralOne : n == 2 ? pluralTwo : pluralOther;
    case LANG_ICELANDIC:
        return n % 10 == 1 && lastTwo != 11 ? pluralOne : pluralOther;
    case LANG_HINDI:
    case LANG_FARSI:
        return n <= 1 ? pluralOne : pluralOther;
    }
    return n == 1 ? pluralOne : pluralOther;
}

bool fillTemplate(wchar_t *field, size_t capacity, const wchar_t *pattern, const TemplateValue *values, int count)
{
    if (!capacity)
        return false;
    field[0] = 0;
    bool fitted = true;
    wchar_t one[2] = {0, 0};
    for (const wchar_t *at = pattern; *at;) {
        const TemplateValue *found = nullptr;
        size_t nameLength = 0;
        if (*at == L'{')
            for (int i = 0; i < count && !found; i++) {
                nameLength = wcslen(values[i].name);
                if (wcsncmp(at + 1, values[i].name, nameLength) == 0 && at[1 + nameLength] == L'}')
                    found = &values[i];
            }
        if (found) {
            fitted = wideAppend(field, capacity, found->value) && fitted;
            at += nameLength + 2;
        } else {
            // A surrogate pair goes whole, or not at all.
            size_t units = (*at >= 0xD800 && *at < 0xDC00 && at[1]) ? 2 : 1;
            wchar_t pair[3] = {at[0], units == 2 ? at[1] : L'\0', 0};
            one[0] = at[0];
            fitted = wideAppend(field, capacity, units == 2 ? pair : one) && fitted;
            at += units;
        }
    }
    return fitted;
}
