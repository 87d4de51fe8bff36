#pragma once
#include "base/maker_identity.h"
#include "base/text_field.h"
#include <stddef.h>

// A host's name as the chooser shows it beside its folder.
enum { hostLabelSize = 48 };

// One discovered plug-in folder. The chooser shows the path followed by the
// maker's subfolder unless the flag is clear. The editor's width is known
// for folders recorded under HKEY_LOCAL_MACHINE: the width of the registry
// view they were found in. A folder found with two widths (or with one and
// without) has none: it is for editors of either width. On a Windows for
// ARM64 the executables of the hosts that record it tell which of the
// 64-bit images it takes (folderImages in base/image_width.h).
struct FolderCandidate {
    char folderPath[pathFieldSize];  // canonical, ends with a backslash; empty: free
    int appendMakerFolder;
    int editorWidth;  // 32, 64, or noWidth when not known or both
    unsigned hostImages;  // the widths of its hosts' known executables; 0: none known
    char hostLabel[hostLabelSize];  // whose folder it is; empty: not known
    bool allVersions;  // the folder of every version of the host: the chooser says so, in the user's words
    bool createdOnInstall;  // a host's default folder that does not exist yet
    // The folder as the file system spells the part that exists, for an
    // installer of plug-ins; empty: the chooser shows folderPath.
    char spelledPath[pathFieldSize];
    const char *shownPath() const { return spelledPath[0] ? spelledPath : folderPath; }
};

// A folder proposed with its host's name: from a host's footprint, whether
// it is the host's default folder that does not exist yet, which is
// admitted without the existence test and made on install; or from a
// vendor key that names the product and version.
struct HostProposal {
    const char *label;
    bool missing;
    unsigned short machine = 0;  // of the host's executable; machineUnknown (0): not known
    // A footprint's folder is the host's own path or lies in the user's
    // profile: cut only at a last folder named as the maker. A vendor key's
    // folder is cut as the vendor keys' always are.
    bool fromFootprint = true;
    bool allVersions = false;  // the folder of every version of the host
};

// The folders discovery found, in the order found, without duplicates.
struct CandidateList {
    enum { capacity = 20 };
    FolderCandidate entries[capacity];
    // The widths of the payload's plug-in images. When there are any, a
    // folder of an editor of another width is not admitted: it could load
    // none of them. Empty: every folder is.
    unsigned pluginWidths = 0;
    // The Windows's native machine (host_machine.h): on ARM64 a host's
    // known executable decides which image its folder takes. Elsewhere
    // executables are not looked at.
    unsigned short nativeMachine = 0;

    CandidateList() { reset(); }
    void reset();
    int count() const;
    // Admission of a proposed folder of an editor of that width; the text is
    // changed in place. An installer of plug-ins (pluginWidths) also keeps
    // the folder's stored spelling for the chooser; duplicates are still
    // told by the canonical text. A listed folder proposed again with another width
    // becomes one for editors of either width (noWidth), and one without a
    // host's label takes the label of a host's proposal.
    void add(char *folder, size_t folderCapacity, int editorWidth = 0, const HostProposal *host = nullptr);
    template <size_t N> void add(char (&folder)[N], int editorWidth = 0) { add(folder, N, editorWidth); }
    // The widths of the images the candidate's folder takes; for none (a
    // folder from the browser) those a folder of no known editor takes.
    unsigned imagesFor(const FolderCandidate *candidate) const;
};

extern CandidateList candidateList;

// The number a host's label tells its age by: the year it names (1990 to
// 2100), else the last version number in it ("Affinity Photo 2" is 2); -1
// for a label without a number, or none.
double labelAge(const char *label);
// The candidate an installer of plug-ins preselects: that of the newest
// labelled host, by its label's year or version, whatever the registry
// view it was read from (the first of equals); the first candidate where
// none has a number in its label, and -1 for an empty list.
int newestHostCandidate(const CandidateList &list);

// A path that names the maker's subfolder is cut to the folder above it: at
// the first stem after a backslash when there is a stem (the default
// maker's "tarn"), else at the last folder named as the maker (any case).
void cutMakerFolder(char *text, const char *maker, const char *stem);
// A host's folder is cut only where its last folder is named as the maker
// (any case): the rest is the host's own path or the user's profile, where
// the maker's name or the default maker's stem may stand by chance
// (C:\Users\Tarnowski\...).
void cutTrailingMakerFolder(char *text, const char *maker);

void addCandidateFolder(char *folder, size_t capacity);

// Whether the chooser's entry for the path (followed by the maker's
// subfolder when the flag is set) fits a path field with its NUL.
bool candidateFitsChooser(const char *path, int appendMakerFolder);
