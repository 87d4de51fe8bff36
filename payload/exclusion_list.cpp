#include "exclusion_list.h"
#include "base/text_field.h"
#include <string.h>

ExclusionList exclusionList;

void ExclusionList::clear()
{
    for (int i = 0; i < capacity; i++)
        patterns[i][0] = 0;
}

// First free entry; a full table drops the pattern, an empty pattern leaves
// its entry free, and a pattern already held is not stored twice.
void ExclusionList::add(const char *pattern)
{
    for (int i = 0; i < capacity; i++) {
        if (!patterns[i][0]) {
            textCopy(patterns[i], pattern);
            return;
        }
        if (strcmp(patterns[i], pattern) == 0)
            return;
    }
}

// Byte-exact substring test, so case matters.
bool ExclusionList::excludes(const char *fileName) const
{
    for (int i = 0; i < capacity && patterns[i][0]; i++)
        if (strstr(fileName, patterns[i]))
            return true;
    return false;
}

void addExclusion(const char *pattern)
{
    exclusionList.add(pattern);
}
