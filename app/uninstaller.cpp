#include "uninstaller.h"
#include "command_line.h"
#include "exit_codes.h"
#include "folder_chooser.h"
#include "install_log.h"
#include "installer_texts.h"
#include "product_entry.h"
#include "product_facts.h"
#include "base/maker_identity.h"
#include "base/text_field.h"
#include "base/wide_text.h"
#include "payload/install_record.h"
#include "payload/uninstall_run.h"

bool reportFileList(wchar_t *field, size_t capacity, const char (*names)[780], int kept, int total)
{
    field[0] = 0;
    bool whole = true;
    int shown = total < kept ? total : kept;
    for (int i = 0; i < shown; i++) {
        if (i)
            whole &= wideAppend(field, capacity, L"\n");
        whole &= wideAppendAnsi(field, capacity, names[i]);
    }
    if (total > shown) {
        char more[40] = "\n(+";
        textAppendNumber(more, sizeof more, (unsigned)(total - shown), 1);
        textAppend(more, sizeof more, ")");
        whole &= wideAppendAnsi(field, capacity, more);
    }
    return whole;
}

static bool ownFolder(char *field, size_t capacity)
{
    DWORD length = GetModuleFileNameA(nullptr, field, (DWORD)capacity);
    if (!length || length >= capacity)
        return false;
    while (length && field[length - 1] != '\\')
        field[--length] = 0;
    return length != 0;
}

// The one result box of an interactive uninstall: its text, and a second
// text below it (none: 0).
static void showResult(const CommandLine &line, TextKey key, TextKey more, const ProductFacts &facts,
                       const wchar_t *files, UINT style)
{
    if (line.suppressMessageBoxes || line.quiet != CommandLine::interactive)
        return;
    wchar_t product[ProductFacts::textSize], text[5000], second[3000];
    wideFromUtf8(product, ProductFacts::textSize, facts.product);
    TemplateValue values[] = {{L"product", product}, {L"files", files}};
    fillTemplate(text, sizeof text / sizeof *text, installerTexts().words[key], values, 2);
    if (more != textKeyCount) {
        fillTemplate(second, sizeof second / sizeof *second, installerTexts().words[more], values, 2);
        wideAppend(text, sizeof text / sizeof *text, L"\n\n");
        wideAppend(text, sizeof text / sizeof *text, second);
    }
    showInstallerMessage(nullptr, text, style);
}

// The copy in the temporary folder, once the uninstaller has ended: its
// image and its folder go, and the maker's folder when that is empty. Only
// the product's own folder is touched, whatever the command line says.
static unsigned cleanUp(const CommandLine &line, const ProductFacts &facts, InstallLog &log)
{
    char programFiles[pathFieldSize], folder[pathFieldSize], expected[pathFieldSize];
    if (!programFilesFolder(programFiles, sizeof programFiles) ||
        !productFolder(expected, sizeof expected, programFiles, facts) || !textCopy(folder, line.cleanup) ||
        !finishBrowsedFolder(folder, sizeof folder) ||
        !sameNameIgnoringCase(folder, textLength(folder), expected, textLength(expected))) {
        log.line("/CLEANUP names no folder of this product: ", line.cleanup);
        return exitInvalidSwitch;
    }
    if (HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, line.cleanupProcess)) {
        WaitForSingleObject(process, 60 * 1000);
        CloseHandle(process);
    }
    char path[filePathSize];
    if (textCopy(path, folder) && textAppend(path, uninstallerFileName))
        DeleteFileA(path);
    RemoveDirectoryA(folder);
    size_t n = textLength(folder);
    folder[--n] = 0;
    while (n && folder[n - 1] != '\\')
        folder[--n] = 0;
    RemoveDirectoryA(folder);
    char self[filePathSize];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    if (length && length < sizeof self)
        MoveFileExA(self, nullptr, MOVEFILE_DELAY_UNTIL_REBOOT);
    return exitInstalled;
}

// Starts the copy that removes this uninstaller once it has ended.
static bool startCleanUp(const char *folder, InstallLog &log)
{
    char self[filePathSize], temp[filePathSize];
    DWORD length = GetModuleFileNameA(nullptr, self, sizeof self);
    DWORD tempLength = GetTempPathA(sizeof temp, temp);
    if (!length || length >= sizeof self || !tempLength || tempLength >= sizeof temp)
        return false;
    char name[32] = "~twu";
    textAppendNumber(name, sizeof name, (unsigned)GetCurrentProcessId(), 1);
    textAppend(name, sizeof name, ".exe");
    if (!textAppend(temp, name) || !CopyFileA(self, temp, FALSE)) {
        log.error("cannot copy the uninstaller into ", temp, GetLastError());
        return false;
    }
    char command[3 * filePathSize];
    char pid[16] = "";
    textAppendNumber(pid, sizeof pid, (unsigned)GetCurrentProcessId(), 1);
    if (!textCopy(command, "\"") || !textAppend(command, temp) || !textAppend(command, "\" /CLEANUP=\"") ||
        !textAppend(command, folder) || !textAppend(command, "\" /PID=") || !textAppend(command, pid))
        return false;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    if (!CreateProcessA(temp, command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        log.error("cannot start ", temp, GetLastError());
        DeleteFileA(temp);
        return false;
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

unsigned runUninstaller(HINSTANCE instance, const CommandLine &line, InstallLog &log)
{
    ProductFacts facts;
    if (!facts.load(instance))
        return exitFailed;
    if (line.cleanupGiven)
        return cleanUp(line, facts, log);

    char folder[pathFieldSize], recordPath[filePathSize];
    if (!ownFolder(folder, sizeof folder) || !textCopy(recordPath, folder) || !textAppend(recordPath, recordFileName))
        return exitFailed;
    log.line("uninstalling ", facts.product, " ", facts.version);
    if (line.quiet == CommandLine::interactive && !line.suppressMessageBoxes) {
        wchar_t product[ProductFacts::textSize], text[1000];
        wideFromUtf8(product, ProductFacts::textSize, facts.product);
        TemplateValue values[] = {{L"product", product}};
        fillTemplate(text, sizeof text / sizeof *text, installerTexts().words[textUninstallQuestion], values, 1);
        if (showInstallerMessage(nullptr, text, MB_YESNO | MB_ICONQUESTION) != IDYES) {
            log.line("the user said no");
            return exitUserLeft;
        }
    }

    InstallRecord record;
    record.load(recordPath);
    for (int i = 0; i < record.count; i++)
        log.line("recorded: ", record.entries[i].path, record.entries[i].kind == RecordKind::value ? "\\" : "",
                 record.entries[i].kind == RecordKind::value ? record.entries[i].valueName : "");
    UninstallReport report = {};
    removeRecorded(record, makerName, report);
    log.number("removed: ", (unsigned long long)report.removedItems);
    wchar_t changed[2000];
    reportFileList(changed, sizeof changed / sizeof *changed, report.changed, UninstallReport::namesKept,
                   report.changedFiles);
    for (int i = 0; i < report.changedFiles && i < UninstallReport::namesKept; i++)
        log.line("kept, changed since it was installed: ", report.changed[i]);

    if (record.count) {
        // What remains stays recorded, with the entry and this uninstaller:
        // once the editor is closed, uninstalling again finishes it.
        unsigned long error = record.save(recordPath);
        for (int i = 0; i < report.heldItems && i < UninstallReport::namesKept; i++)
            log.error("could not remove ", report.held[i], report.heldError);
        if (error)
            log.error("cannot write the record ", recordPath, error);
        wchar_t held[2000];
        reportFileList(held, sizeof held / sizeof *held, report.held, UninstallReport::namesKept, report.heldItems);
        showResult(line, textUninstallHeld, textKeyCount, facts, held, MB_OK | MB_ICONWARNING);
        log.number("exit code ", exitFailed);
        return exitFailed;
    }
    DeleteFileA(recordPath);
    if (unsigned long error = removeProductEntry(facts))
        log.error("cannot remove the Apps & features entry of ", facts.id, error);
    else
        log.line("removed the Apps & features entry ", facts.id);
    startCleanUp(folder, log);
    showResult(line, textUninstallDone, report.changedFiles ? textUninstallChanged : textKeyCount, facts, changed,
               MB_OK | MB_ICONINFORMATION);
    log.number("exit code ", exitInstalled);
    return exitInstalled;
}
