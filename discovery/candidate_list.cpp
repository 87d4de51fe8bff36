#include "candidate_list.h"
#include "base/wide_text.h"
#include "path_text.h"
#include "stored_spelling.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include <windows.h>
#include <string.h>

CandidateList candidateList;

void CandidateList::reset()
{
    for (FolderCandidate &entry : entries) {
        entry.folderPath[0] = 0;
        entry.appendMakerFolder = 1;
        entry.editorWidth = noWidth;
        entry.hostImages = 0;
        entry.hostLabel[0] = 0;
        entry.allVersions = false;
        entry.createdOnInstall = false;
        entry.spelledPath[0] = 0;
    }
}

int CandidateList::count() const
{
    int n = 0;
    while (n < capacity && entries[n].folderPath[0])
        n++;
    return n;
}

// The default maker's installers have always cut at the first stem of its
// name ("tarn") that follows a backslash. Another maker's name is matched
// as a whole folder name only, its letters of any script in any case (as
// Windows compares names): a maker called "Program" or "Photo" must not cut
// "Program Files" or "Photoshop" away, and "Ørsted" cuts at "ørsted".
void cutMakerFolder(char *text, const char *maker, const char *stem)
{
    if (stem[0]) {
        char *found = strstr(text, stem);
        if (found && found > text && found[-1] == '\\')
            *found = 0;
        return;
    }
    // The last such folder: the maker's subfolder lies below the editor's.
    size_t makerLength = strlen(maker);
    char *cut = nullptr;
    for (char *part = strchr(text, '\\'); part; part = strchr(part, '\\')) {
        part++;
        size_t partLength = strcspn(part, "\\");
        if (sameNameIgnoringCase(part, partLength, maker, makerLength))
            cut = part;
    }
    if (cut)
        *cut = 0;
}

void cutTrailingMakerFolder(char *text, const char *maker)
{
    size_t end = strlen(text);
    while (end > 3 && text[end - 1] == '\\')
        end--;
    size_t start = end;
    while (start > 0 && text[start - 1] != '\\')
        start--;
    size_t makerLength = strlen(maker);
    if (start > 3 && sameNameIgnoringCase(text + start, end - start, maker, makerLength))
        text[start] = 0;
}

// A folder whose chooser entry would not fit is not admitted.
bool candidateFitsChooser(const char *path, int appendMakerFolder)
{
    size_t field = pathCapacity();
    size_t length = textLength(path, field);
    if (appendMakerFolder)
        length += textLength(makerFolderName, field);
    return length < field;
}

void CandidateList::add(char *folder, size_t folderCapacity, int editorWidth, const HostProposal *host)
{
    bool missing = host && host->missing;
    // A host's known executable on ARM64 tells its width, and the view it
    // records in: x64 and ARM64 programs share the 64-bit one.
    unsigned hostImages = 0;
    int hostWidth = host && nativeMachine == machineArm64 ? widthOfMachine(host->machine) : noWidth;
    if (hostWidth != noWidth) {
        hostImages = widthSetOf(hostWidth);
        editorWidth = hostWidth == width32 ? width32 : width64;
    }
    // An editor's folder is offered only when the payload has a plug-in the
    // editor can load, or no plug-in image at all.
    if (editorWidth != noWidth && pluginWidths &&
        !(pluginWidths & folderImages(nativeMachine, editorWidth, hostImages)))
        return;
    // Only a path from a drive's root names the same folder whatever the
    // current folder is. A segment that names no folder ("...") is refused
    // before the existence test could cut it back to one that does. The
    // text is then brought into the form Windows reads it in ("." and "..",
    // trailing dots and spaces of every segment) before the duplicate test;
    // a path that resolves to the drive's root is no candidate.
    if (folderCapacity < 3 || !isAbsoluteDrivePath(folder) || hasSegmentNamingNoFolder(folder, folderCapacity) ||
        !(missing ? !lostInConversion(folder, folderCapacity) : probeExistingFolder(folder, folderCapacity)) ||
        !resolvePathSegments(folder, folderCapacity) || textLength(folder, folderCapacity) <= 3)
        return;
    // The stored spelling is read before the text loses its case; the
    // canonical text below keeps its bytes but for case, so the two line up.
    char spelled[pathFieldSize] = "";
    size_t existing = pluginWidths && textCopy(spelled, folder) ? spellAsStored(spelled, sizeof spelled) : 0;
    lowerAscii(folder);
    if (host && host->fromFootprint)
        cutTrailingMakerFolder(folder, makerName);
    else
        cutMakerFolder(folder, makerName, makerFolderStem);
    int appendMakerFolder = strstr(folder, "igrafx") ? 0 : 1;
    if (!ensureTrailingBackslash(folder, folderCapacity) || !candidateFitsChooser(folder, appendMakerFolder))
        return;
    capitalizeWords(folder, folderCapacity);

    // A folder proposed again for an editor of another width, or of one not
    // known, serves editors of both widths, so it takes every image
    // (noWidth): no editor that records it goes without its own image,
    // whichever view was read first. A full table still learns of it.
    int used = count();
    for (int i = 0; i < used; i++)
        if (lstrcmpA(entries[i].folderPath, folder) == 0) {
            if (entries[i].editorWidth != editorWidth)
                entries[i].editorWidth = noWidth;
            entries[i].hostImages |= hostImages;
            if (host && !entries[i].hostLabel[0]) {
                textCopy(entries[i].hostLabel, host->label);
                entries[i].allVersions = host->allVersions;
            }
            entries[i].createdOnInstall = entries[i].createdOnInstall && missing;
            return;
        }
    if (used == capacity)
        return;
    textCopy(entries[used].folderPath, folder);
    entries[used].appendMakerFolder = appendMakerFolder;
    entries[used].editorWidth = editorWidth;
    entries[used].hostImages = hostImages;
    textCopy(entries[used].hostLabel, host ? host->label : "");
    entries[used].allVersions = host && host->allVersions;
    entries[used].createdOnInstall = missing;
    if (!existing || !spelledFolderText(entries[used].spelledPath, pathFieldSize, folder, spelled, existing))
        entries[used].spelledPath[0] = 0;
}

unsigned CandidateList::imagesFor(const FolderCandidate *candidate) const
{
    return candidate ? folderImages(nativeMachine, candidate->editorWidth, candidate->hostImages)
                     : folderImages(nativeMachine, noWidth, 0);
}

void addCandidateFolder(char *folder, size_t capacity)
{
    candidateList.add(folder, capacity);
}

double labelAge(const char *label)
{
    double age = -1;
    for (const char *p = label; *p;) {
        if (*p < '0' || *p > '9') {
            p++;
            continue;
        }
        // A number, with one decimal part at most ("7.0", "2.10").
        double whole = 0;
        int digits = 0;
        while (*p >= '0' && *p <= '9' && digits < 9) {
            whole = whole * 10 + (*p++ - '0');
            digits++;
        }
        while (*p >= '0' && *p <= '9')
            p++;  // longer than any year or version: not one
        if (digits >= 9)
            continue;
        double fraction = 0, scale = 1;
        if (*p == '.' && p[1] >= '0' && p[1] <= '9') {
            p++;
            for (int n = 0; *p >= '0' && *p <= '9'; p++, n++)
                if (n < 4)
                    fraction += (*p - '0') * (scale /= 10);
        }
        if (digits == 4 && whole >= 1990 && whole <= 2100)
            return whole;  // a year: the host's own word for its age
        age = whole + fraction;
    }
    return age;
}

int newestHostCandidate(const CandidateList &list)
{
    int best = list.count() ? 0 : -1;
    double bestAge = -1;
    for (int i = 0; i < list.count(); i++) {
        double age = list.entries[i].hostLabel[0] ? labelAge(list.entries[i].hostLabel) : -1;
        if (age > bestAge) {
            bestAge = age;
            best = i;
        }
    }
    return best;
}
