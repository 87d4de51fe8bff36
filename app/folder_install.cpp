#include "folder_install.h"
#include "account_folders.h"
#include "deployment.h"
#include "install_log.h"
#include "installer_texts.h"
#include "notice_window.h"
#include "discovery/candidate_list.h"
#include "discovery/folder_discovery.h"
#include "payload/payload_widths.h"

unsigned long enterOrCreateFolder(const char *folder, bool &created)
{
    created = false;
    if (SetCurrentDirectoryA(folder))
        return 0;
    if (CreateDirectoryA(folder, nullptr)) {
        created = true;
        return 0;
    }
    unsigned long error = GetLastError();
    return error ? error : ERROR_PATH_NOT_FOUND;
}

bool installIntoFolder(FolderInstall &install)
{
    install.folderError = install.deployError = 0;
    install.failure.failedItems = 0;
    bool created = false, hostCreated = false;
    const char *hostFolder = install.hostFolderToMake;
    unsigned long error = hostFolder ? enterOrCreateFolder(hostFolder, hostCreated) : 0;
    if (!error)
        error = enterOrCreateFolder(install.folder, created);
    auto removeMade = [&] {
        // RemoveDirectoryA never removes a folder that holds anything.
        if (created)
            RemoveDirectoryA(install.folder);
        if (hostCreated)
            RemoveDirectoryA(hostFolder);
    };
    if (error) {
        removeMade();
        install.folderError = error;
        return false;
    }
    PayloadJob job = {install.module, install.folder, install.exclusions, {}, &payloadWidths, install.folderImages,
                      install.progress, 0, 0, install.items};
    const char *made[2] = {hostCreated ? hostFolder : nullptr, created ? install.folder : nullptr};
    install.deployError = deployment.prepare(job, made, 2);
    if (install.deployError) {
        removeMade();
        return false;
    }
    bool installed = extractPayload(job);
    install.failure = job.failure;
    if (!installed)
        removeMade();
    return installed;
}

static void logDropped(void *context, const char *folder)
{
    ((InstallLog *)context)->line("not offered, it belongs to the SYSTEM account's profile: ", folder);
}

void discoverInstallFolders(HMODULE module, char *scratch, size_t capacity, InstallLog *log, bool quiet,
                            unsigned short nativeMachine)
{
    InstallLog none;
    InstallLog &out = log ? *log : none;
    payloadWidths.load(module);
    // The window does not show yet: a long search would show nothing.
    DelayedNotice notice;
    notice.rightToLeft = installerTexts().rightToLeft;
    if (!quiet)
        notice.start(installerTexts().title, installerTexts().words[textSearching]);
    discoverPluginFolders(candidateList, scratch, capacity, payloadWidths.widths(), nativeMachine);
    notice.stop();
    if (deployment.active && runsAsLocalSystem()) {
        out.line("running as the SYSTEM account: the folders of its profile, AppData and Documents are left out");
        AccountFolders account;
        account.load();
        dropAccountFolders(candidateList, account, logDropped, &out);
    }
    // The log is read by administrators and support: English words.
    for (const FolderCandidate &candidate : candidateList.entries)
        if (candidate.folderPath[0]) {
            char host[hostLabelSize + 16] = "(no host named)";
            if (candidate.hostLabel[0] && textCopy(host, candidate.hostLabel) && candidate.allVersions)
                textAppend(host, ", all versions");
            out.line("found: ", host, ": ", candidate.folderPath);
        }
}
