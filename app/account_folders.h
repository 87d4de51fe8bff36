// The account the installer runs as. Deployment tools install as the
// SYSTEM account, whose profile, AppData and Documents belong to no user:
// host folders there are never offered nor installed into.
#pragma once
#include <windows.h>
#include <stddef.h>

struct CandidateList;

// Whether the token's user is the SYSTEM account (S-1-5-18).
bool isLocalSystemSid(PSID sid);
bool runsAsLocalSystem();

// Whether `folder` is `root` or lies under it (whole folder names, any case).
bool folderIsUnder(const char *folder, const char *root);

// The folders that belong to the account that runs the installer: its
// profile, AppData (roaming and local) and Documents, each ending in a
// backslash; empty fields where the system names none.
struct AccountFolders {
    enum { count = 4, size = 1200 };
    char folders[count][size];
    void load();
    bool holds(const char *folder) const;
};

// Takes out of the list every candidate in one of the folders; calls
// `dropped` with each one's folder. Returns how many went.
int dropAccountFolders(CandidateList &list, const AccountFolders &account,
                       void (*dropped)(void *context, const char *folder), void *context);
