// The installer's texts in one language: every text it shows or reads out,
// by key, as the kit's and the maker's language files give them
// (resources/languages/<tag>.txt, merged at configure time by
// tools/make_languages.py and carried as resources of type LANGTEXTS,
// numbered from 1 in the maker's order, the first being the fallback).
// Each resource holds "language = XXXX" (the LANGID, hex) and then
// "key = text" lines, UTF-8; "\n" in a text starts a new line.
#pragma once
#include "screen_layout.h"  // componentSlotCount
#include <stddef.h>
#include <wchar.h>

enum TextKey {
    textTitle,
    textPrompt,
    textFinished1,
    textFinished2,
    textFinished3,
    textLinkStatus,
    textInstallName,
    textExitName,
    textFinishName,
    textInstallStatus,
    textExitStatus,
    textFinishStatus,
    textInstallProgress,
    textBrowseEntry,
    textBrowseEntryName,
    textHostAllVersions,
    textFolderFailure,
    textBrowseUnusable,
    textBrowseFailure,
    textBrowseTitle,
    textInstallFolder,
    textInstallRegistry,
    textInstallBoth,
    textSeveralFolder,
    textSeveralRegistry,
    textSeveralBoth,
    // The items not named, in each form of the count (PluralForm's order).
    textMoreSameZero,
    textMoreSameOne,
    textMoreSameTwo,
    textMoreSameFew,
    textMoreSameMany,
    textMoreSameOther,
    textMoreZero,
    textMoreOne,
    textMoreTwo,
    textMoreFew,
    textMoreMany,
    textMoreOther,
    textItemReason,
    textItemRegistryReason,
    textSystemError,
    textAdviceDamaged,
    textAdviceRegistryDenied,
    textAdviceRegistry,
    textAdviceInUse,
    textAdvicePathLong,
    textAdviceDiskFull,
    textAdviceDenied,
    textAdviceOther,
    textWindowsTooOld,
    textUsage,
    textSwitchRefused,
    textUninstallQuestion,
    textUninstallDone,
    textUninstallChanged,
    textUninstallHeld,
    textSearching,
    textSubtitle,
    textKeyCount
};

// The keys as the language files write them.
extern const char *const textKeyNames[textKeyCount];
TextKey findTextKey(const char *name, size_t length);  // textKeyCount: none

// A language's own words for one of the build's components: the texts of
// "component.N.caption" and "component.N.status" (N from 1). Empty where
// the language gives none: the build's component table's texts stand
// there. Sized as a check box's caption and a control's status line.
struct ComponentWords {
    enum { captionSize = 40, statusSize = 80 };
    wchar_t caption[captionSize];
    wchar_t status[statusSize];
};
enum { componentWordsCount = componentSlotCount };

// The component (from 0) and the text a "component.N.caption" or
// "component.N.status" key names; false for any other key, and for an N
// beyond the screen's check boxes.
bool findComponentKey(const char *name, size_t length, int &component, bool &status);

struct LanguageTexts {
    enum { textSize = 640 };
    unsigned short language = 0x0409;  // a LANGID
    wchar_t texts[textKeyCount][textSize] = {};
    ComponentWords components[componentWordsCount] = {};

    const wchar_t *operator[](TextKey key) const { return texts[key]; }
    // One text from the file's UTF-8, "\n" made a line break.
    void set(TextKey key, const char *utf8, size_t length);
    // "key = text" lines; a "language = XXXX" line sets the language. Lines
    // of unknown keys are passed over: the build has refused them already.
    // A component's texts are cut, whole characters, to their fields.
    void apply(const char *utf8, size_t length);
    // Every "{maker}" replaced with the maker's name.
    void nameMaker(const char *makerName);
};

// The forms a count takes, as the languages' plural rules name them.
enum PluralForm { pluralZero, pluralOne, pluralTwo, pluralFew, pluralMany, pluralOther, pluralFormCount };

// The form of a whole count in the language (a LANGID), by its plural rule
// (CLDR's, for integers; tools/make_languages.py checks each carried
// language gives the forms of its rule).
PluralForm pluralForm(unsigned short language, unsigned long count);

// A counted text's key in a form: `zeroForm` is the key of its zero form.
inline TextKey countedTextKey(TextKey zeroForm, PluralForm form)
{
    return (TextKey)(zeroForm + form);
}

// The LANGID of a file's "language = XXXX" line; 0 without one.
unsigned short languageOfTexts(const char *utf8, size_t length);

// The script a LANGID's language is written in, where its language is
// written in several: Traditional or Simplified Chinese. 0: one script.
enum LanguageScript { scriptSingle, scriptHans, scriptHant };
LanguageScript languageScript(unsigned short language);

// The language shown to a user whose UI language is `user`: the one
// carried for exactly that language, else the first carried for the same
// primary language in the same script (Traditional Chinese for Hong Kong),
// else the first of the same primary language, else the maker's first
// (index 0).
int chooseLanguage(const unsigned short *carried, int count, unsigned short user);

// A template with its "{name}" placeholders replaced: `values` holds
// name/value pairs, `count` of them. A placeholder not named stays as it
// is. False when the result did not fit (it is then cut, NUL-ended).
struct TemplateValue {
    const wchar_t *name;
    const wchar_t *value;
};
bool fillTemplate(wchar_t *field, size_t capacity, const wchar_t *pattern, const TemplateValue *values, int count);
