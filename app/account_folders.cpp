#include "account_folders.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "discovery/candidate_list.h"
#include "base/image_width.h"
#include <shlobj.h>
#include <string.h>

bool isLocalSystemSid(PSID sid)
{
    return sid && IsValidSid(sid) && IsWellKnownSid(sid, WinLocalSystemSid);
}

bool runsAsLocalSystem()
{
    HANDLE token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token))
        return false;
    // TOKEN_USER and its SID: well under this.
    union {
        TOKEN_USER user;
        BYTE bytes[256];
    } info;
    DWORD size = 0;
    bool system = GetTokenInformation(token, TokenUser, &info, sizeof info, &size) && isLocalSystemSid(info.user.User.Sid);
    CloseHandle(token);
    return system;
}

bool folderIsUnder(const char *folder, const char *root)
{
    size_t length = strlen(root);
    while (length && root[length - 1] == '\\')
        length--;
    if (!length || strlen(folder) < length)
        return false;
    if (!sameNameIgnoringCase(folder, length, root, length))
        return false;
    return folder[length] == 0 || folder[length] == '\\';
}

void AccountFolders::load()
{
    static const int places[count] = {CSIDL_PROFILE, CSIDL_APPDATA, CSIDL_LOCAL_APPDATA, CSIDL_PERSONAL};
    for (int i = 0; i < count; i++) {
        folders[i][0] = 0;
        WCHAR wide[MAX_PATH];
        if (SHGetFolderPathW(nullptr, places[i], nullptr, SHGFP_TYPE_CURRENT, wide) != S_OK ||
            !WideCharToMultiByte(CP_ACP, 0, wide, -1, folders[i], size, nullptr, nullptr))
            folders[i][0] = 0;
    }
}

bool AccountFolders::holds(const char *folder) const
{
    for (const char *root : folders)
        if (root[0] && folderIsUnder(folder, root))
            return true;
    return false;
}

int dropAccountFolders(CandidateList &list, const AccountFolders &account,
                       void (*dropped)(void *context, const char *folder), void *context)
{
    int kept = 0, gone = 0;
    for (int i = 0; i < CandidateList::capacity && list.entries[i].folderPath[0]; i++) {
        if (account.holds(list.entries[i].folderPath)) {
            if (dropped)
                dropped(context, list.entries[i].folderPath);
            gone++;
            continue;
        }
        if (kept != i)
            list.entries[kept] = list.entries[i];
        kept++;
    }
    for (int i = kept; i < CandidateList::capacity; i++) {
        FolderCandidate &free = list.entries[i];
        free.folderPath[0] = 0;
        free.appendMakerFolder = 1;
        free.editorWidth = noWidth;
        free.hostImages = 0;
        free.hostLabel[0] = 0;
        free.allVersions = false;
        free.createdOnInstall = false;
        free.spelledPath[0] = 0;
    }
    return gone;
}
