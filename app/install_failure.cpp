#include "install_failure.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "language_texts.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "payload/payload_extraction.h"

// The message is built wide from the language's templates (app/language_texts.h)
// and what fills them, each part converted from its own code page: a
// folder's path is in the process's code page, an item's name is ASCII,
// and the system's reason comes wide. The maker's name is in the texts
// already. No text is pieced together from words: each language's
// templates carry their own grammar.
static const LanguageTexts &words()
{
    return installerTexts().words;
}

static void numberText(wchar_t *field, size_t capacity, unsigned value)
{
    char digits[12] = "";
    textAppendNumber(digits, sizeof digits, value, 1);
    wideFromUtf8(field, capacity, digits);
}

static void systemReason(wchar_t *reason, size_t capacity, unsigned long error)
{
    DWORD length = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                  reason, (DWORD)capacity, nullptr);
    while (length && (reason[length - 1] == L'\r' || reason[length - 1] == L'\n' || reason[length - 1] == L' '))
        reason[--length] = 0;
    if (!length) {
        wchar_t code[12];
        numberText(code, 12, error);
        TemplateValue value = {L"code", code};
        fillTemplate(reason, capacity, words()[textSystemError], &value, 1);
    }
}

// A template filled and appended to the message.
static bool appendFilled(wchar_t *field, size_t capacity, TextKey key, const TemplateValue *values, int count)
{
    wchar_t filled[1600];
    bool whole = fillTemplate(filled, 1600, words()[key], values, count);
    return wideAppend(field, capacity, filled) && whole;
}

// A preset block goes to the registry: no other folder would help.
static TextKey registryAdvice(unsigned long error)
{
    switch (error) {
    case ERROR_ACCESS_DENIED:
        return textAdviceRegistryDenied;
    }
    return textAdviceRegistry;
}

TextKey failureAdviceKey(const FailedItem &item)
{
    // Its own copy of the item is bad: no folder, and no second try, helps.
    if (item.damaged)
        return textAdviceDamaged;
    if (item.inRegistry)
        return registryAdvice(item.error);
    if (item.oldFileInUse || item.error == ERROR_SHARING_VIOLATION || item.error == ERROR_LOCK_VIOLATION ||
        item.error == ERROR_USER_MAPPED_FILE)
        return textAdviceInUse;
    switch (item.error) {
    case ERROR_FILENAME_EXCED_RANGE:
        return textAdvicePathLong;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        return textAdviceDiskFull;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
        return textAdviceDenied;
    }
    return textAdviceOther;
}

const wchar_t *failureAdvice(const FailedItem &item)
{
    return words()[failureAdviceKey(item)];
}

static bool sameCause(const FailedItem &a, const FailedItem &b)
{
    return a.error == b.error && !a.oldFileInUse == !b.oldFileInUse && !a.inRegistry == !b.inRegistry &&
           !a.damaged == !b.damaged;
}

// "(N more items could not be installed either)": in the form the count
// takes in the language (one, few, many ...), each worded on its own.
static void appendMoreItems(wchar_t *field, size_t capacity, int count, bool sameReason)
{
    wchar_t number[12];
    numberText(number, 12, (unsigned)count);
    TemplateValue value = {L"count", number};
    TextKey zeroForm = sameReason ? textMoreSameZero : textMoreZero;
    TextKey key = countedTextKey(zeroForm, pluralForm(words().language, (unsigned long)count));
    if (!words()[key][0])
        key = countedTextKey(zeroForm, pluralOther);  // the build gives every form a language's counts take
    appendFilled(field, capacity, key, &value, 1);
}

bool installFailureText(wchar_t *field, size_t capacity, const PayloadFailure &failure, const char *folder)
{
    // The items kept with their reasons: the first always, later ones as
    // far as they were recorded.
    int kept = 1;
    while (kept < failure.failedItems && kept < PayloadFailure::itemsKept && failure.items[kept].itemName[0])
        kept++;
    const FailedItem &first = failure.items[0];
    bool oneCause = true, anyFile = false, anyRegistry = false;
    for (int i = 0; i < kept; i++) {
        oneCause = oneCause && sameCause(failure.items[i], first);
        anyFile = anyFile || !failure.items[i].inRegistry;
        anyRegistry = anyRegistry || failure.items[i].inRegistry;
    }

    // A path field's bytes are never fewer than its UTF-16 units.
    wchar_t folderText[pathFieldSize] = L"", item[itemNameSize] = L"", count[12], reason[300];
    wideAppendAnsi(folderText, pathFieldSize, folder);
    wideFromUtf8(item, itemNameSize, first.itemName);
    numberText(count, 12, (unsigned)failure.failedItems);
    TemplateValue values[] = {{L"folder", folderText}, {L"item", item}, {L"count", count}, {L"reason", reason}};
    if (capacity)
        field[0] = 0;
    TextKey headline = !anyFile ? (oneCause ? textInstallRegistry : textSeveralRegistry)
                       : anyRegistry ? (oneCause ? textInstallBoth : textSeveralBoth)
                                     : (oneCause ? textInstallFolder : textSeveralFolder);
    appendFilled(field, capacity, headline, values, 3);
    wideAppend(field, capacity, L"\r\n\r\n");

    if (oneCause) {
        systemReason(reason, 300, first.error);
        wideAppend(field, capacity, reason);
        if (failure.failedItems > 1) {
            wideAppend(field, capacity, L"\r\n");
            appendMoreItems(field, capacity, failure.failedItems - 1, failure.failedItems <= kept);
        }
        wideAppend(field, capacity, L"\r\n\r\n");
        return wideAppend(field, capacity, failureAdvice(first));
    }

    // Several causes: each item with the reason Windows gave for it, and
    // the advice for each cause once.
    for (int i = 0; i < kept; i++) {
        const FailedItem &one = failure.items[i];
        wideFromUtf8(item, itemNameSize, one.itemName);
        systemReason(reason, 300, one.error);
        appendFilled(field, capacity, anyFile && one.inRegistry ? textItemRegistryReason : textItemReason, values, 4);
        wideAppend(field, capacity, L"\r\n");
    }
    if (failure.failedItems > kept) {
        appendMoreItems(field, capacity, failure.failedItems - kept, false);
        wideAppend(field, capacity, L"\r\n");
    }
    bool fitted = true;
    for (int i = 0; i < kept; i++) {
        TextKey advice = failureAdviceKey(failure.items[i]);
        bool given = false;
        for (int j = 0; j < i; j++)
            given = given || failureAdviceKey(failure.items[j]) == advice;
        if (!given)
            fitted = wideAppend(field, capacity, L"\r\n") && wideAppend(field, capacity, words()[advice]);
    }
    return fitted;
}

bool folderFailureText(wchar_t *field, size_t capacity, const char *folder, unsigned long error)
{
    wchar_t folderText[pathFieldSize] = L"", reason[300];
    wideAppendAnsi(folderText, pathFieldSize, folder);
    systemReason(reason, 300, error);
    TemplateValue values[] = {{L"folder", folderText}, {L"reason", reason}};
    return fillTemplate(field, capacity, words()[textFolderFailure], values, 2);
}

static void showFailureBox(HWND dialog, const wchar_t *text)
{
    showInstallerMessage(dialog, text, MB_OK | MB_ICONERROR);
}

void showInstallFailure(HWND dialog, const PayloadFailure &failure, const char *folder)
{
    wchar_t text[1600];
    installFailureText(text, sizeof text / sizeof text[0], failure, folder);
    showFailureBox(dialog, text);
}

void showFolderFailure(HWND dialog, const char *folder, unsigned long error)
{
    wchar_t text[1600];
    folderFailureText(text, sizeof text / sizeof text[0], folder, error);
    showFailureBox(dialog, text);
}
