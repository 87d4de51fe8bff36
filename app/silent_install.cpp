#include "silent_install.h"
#include "command_line.h"
#include "exit_codes.h"
#include "folder_chooser.h"
#include "folder_install.h"
#include "install_log.h"
#include "install_progress.h"
#include "installer_state.h"
#include "installer_texts.h"
#include "notice_window.h"
#include "base/image_width.h"
#include "base/text_field.h"
#include "discovery/candidate_list.h"
#include "discovery/host_machine.h"
#include "payload/exclusion_list.h"
#include "resources/resource_ids.h"
#include <string.h>

int loadImageComponents(HMODULE module, ComponentText *entries, int capacity)
{
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDR_COMPONENTS), RT_RCDATA);
    HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
    const char *data = loaded ? (const char *)LockResource(loaded) : nullptr;
    return data ? readComponentTable(data, SizeofResource(module, found), entries, capacity) : 0;
}

bool componentExclusions(const ComponentText *components, int count, const char *list, ExclusionList &exclusions,
                         char *unknown, size_t unknownCapacity)
{
    enum { most = 32 };
    bool named[most] = {};
    int namedCount = 0;
    char name[400];
    for (const char *rest = list; (rest = nextComponentName(rest, name, sizeof name)) != nullptr;) {
        int i = 0;
        while (i < count && i < most && lstrcmpiA(components[i].name, name) != 0)
            i++;
        if (i == count || i == most) {
            textCopy(unknown, unknownCapacity, name);
            return false;
        }
        named[i] = true;
        namedCount++;
    }
    if (!namedCount) {
        textCopy(unknown, unknownCapacity, list);
        return false;
    }
    exclusions.clear();
    for (int i = 0; i < count && i < most; i++)
        if (!named[i])
            exclusions.add(components[i].name);
    return true;
}

// The small window of /SILENT: the title and how far the install is.
struct ProgressWindow {
    NoticeWindow notice;
    DWORD lastPump = 0;
    int shownPercent = -1;

    void open()
    {
        notice.rightToLeft = installerTexts().rightToLeft;
        if (notice.open(installerTexts().title, L""))
            show(0);
    }
    void show(int percent)
    {
        wchar_t text[200];
        progressText(text, sizeof text / sizeof *text, installerTexts().words[textInstallProgress], percent);
        notice.setText(text);
        shownPercent = percent;
    }
    static void onReport(void *context, unsigned long long done, unsigned long long total)
    {
        ProgressWindow &w = *(ProgressWindow *)context;
        if (!w.notice.window)
            return;
        DWORD now = GetTickCount();
        if (now - w.lastPump < InstallProgress::pumpInterval && done < total)
            return;
        w.lastPump = now;
        // Paint and system messages; nothing typed or clicked is meant here.
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (!isUserInput(message.message))
                DispatchMessageW(&message);
        int percent = progressPercent(done, total);
        if (percent > 99)
            percent = 99;
        if (percent != w.shownPercent)
            w.show(percent);
    }
    void close() { notice.close(); }
};

static void logItem(void *context, const char *name, bool preset, unsigned long, unsigned long long,
                    ItemOutcome outcome, unsigned long error)
{
    InstallLog &log = *(InstallLog *)context;
    const char *where = preset ? " (registry)" : "";
    switch (outcome) {
    case ItemOutcome::planned:
        break;
    case ItemOutcome::installed:
        log.line("written: ", name, where);
        break;
    case ItemOutcome::skipped:
        log.line("skipped: ", name, where);
        break;
    case ItemOutcome::failed:
        log.error("failed: ", name, error);
        break;
    }
}

struct Target {
    char folder[pathFieldSize];
    const char *hostFolderToMake;
    unsigned folderImages;  // the widths of the images it takes
};

static unsigned installInto(HINSTANCE instance, const Target &target, const ExclusionList &exclusions,
                            const PayloadProgress *progress, const PayloadItems *items, InstallLog &log)
{
    log.line("installing into: ", target.folder);
    FolderInstall install = {instance, target.folder, target.hostFolderToMake, target.folderImages, &exclusions,
                             progress, items, 0, 0, {}};
    if (installIntoFolder(install))
        return exitInstalled;
    if (install.folderError) {
        log.error("cannot open or make the folder ", target.folder, install.folderError);
        return exitCodeForError(install.folderError);
    }
    if (install.deployError)
        return exitCodeForError(install.deployError);
    log.number("items that could not be installed: ", (unsigned long long)install.failure.failedItems);
    return exitCodeForFailure(install.failure);
}

unsigned runSilentInstall(HINSTANCE instance, const CommandLine &line, InstallLog &log)
{
    log.line(line.quiet == CommandLine::silent ? "silent install (/SILENT)" : "silent install (/VERYSILENT)");
    discoverInstallFolders(instance, workPath, pathCapacity(), &log, line.quiet == CommandLine::verySilent,
                           systemNativeMachine());

    ComponentText components[32];
    int count = loadImageComponents(instance, components, 32);
    exclusionList.clear();
    if (line.componentsGiven) {
        char unknown[400];
        componentExclusions(components, count, line.components, exclusionList, unknown, sizeof unknown);
    }
    for (int i = 0; i < count; i++)
        log.line(exclusionList.excludes(components[i].name) ? "component left out: " : "component: ",
                 components[i].name);

    // The targets: /DIR as a folder picked in the browser is used (any
    // width, one missing level made), else the candidates' own folders.
    static Target targets[CandidateList::capacity];
    int targetCount = 0;
    if (line.folderGiven) {
        Target &t = targets[targetCount];
        t.hostFolderToMake = nullptr;
        t.folderImages = candidateList.imagesFor(nullptr);
        if (!textCopy(t.folder, sizeof t.folder, line.folder) || !finishBrowsedFolder(t.folder, sizeof t.folder)) {
            log.line("the folder of /DIR is too long: ", line.folder);
            return exitInvalidSwitch;
        }
        targetCount++;
    } else {
        // Every folder, or the one the screen preselects.
        int preselected = candidateList.pluginWidths ? newestHostCandidate(candidateList) : 0;
        for (int i = 0; i < candidateList.count() && targetCount < CandidateList::capacity; i++) {
            const FolderCandidate &candidate = candidateList.entries[i];
            Target &t = targets[targetCount];
            if ((!line.allFolders && i != preselected) || !chooserEntryText(t.folder, sizeof t.folder, candidate))
                continue;
            t.hostFolderToMake = candidate.createdOnInstall ? candidate.folderPath : nullptr;
            t.folderImages = candidateList.imagesFor(&candidate);
            targetCount++;
        }
    }
    if (!targetCount) {
        log.line("no plug-in folder was found: give the folder with /DIR=\"...\"");
        return exitFailed;
    }

    ProgressWindow window;
    if (line.quiet == CommandLine::silent)
        window.open();
    PayloadProgress progress = {ProgressWindow::onReport, &window};
    PayloadItems items = {logItem, &log};
    unsigned result = exitInstalled;
    for (int i = 0; i < targetCount; i++) {
        unsigned code = installInto(instance, targets[i], exclusionList, &progress, &items, log);
        // Every folder is tried; the first failure names the run.
        if (code != exitInstalled && result == exitInstalled)
            result = code;
    }
    window.close();
    return result;
}
