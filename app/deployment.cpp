#include "deployment.h"
#include "install_log.h"
#include "product_entry.h"
#include "base/maker_identity.h"
#include "payload/install_record.h"
#include "payload/payload_extraction.h"
#include "payload/preset_block.h"

Deployment deployment;

bool Deployment::begin(HMODULE module)
{
    active = facts.load(module);
    char programFiles[pathFieldSize];
    if (active && (!programFilesFolder(programFiles, sizeof programFiles) ||
                   !productFolder(folder, sizeof folder, programFiles, facts)))
        folder[0] = 0;
    return active;
}

struct Planned {
    InstallRecord *record;
    const char *folder;
    bool bothViews;
    bool full;
};

// What the install is about to write, into the record.
static void planItem(void *context, const char *name, bool preset, unsigned long crc, unsigned long long size,
                     ItemOutcome outcome, unsigned long)
{
    Planned &plan = *(Planned *)context;
    if (outcome != ItemOutcome::planned)
        return;
    if (!preset) {
        char path[filePathSize];
        if (!textCopy(path, plan.folder) || !textAppend(path, name) || !plan.record->addFile(path, crc, size))
            plan.full = true;
        return;
    }
    const PresetKind &kind = *findPresetKind(name);
    char key[200], value[20];
    if (!presetKeyPath(key, sizeof key, makerRegistryRoot, kind)) {
        plan.full = true;
        return;
    }
    for (int n = 1; n <= kind.records; n++) {
        presetValueName(value, sizeof value, kind, n);
        if (!plan.record->addValue(RecordHive::user, Deployment::registryView(), key, value) ||
            !plan.record->addValue(RecordHive::machine, Deployment::registryView(), key, value))
            plan.full = true;
        // The other view too, where the job writes both.
        int other = Deployment::registryView() == 64 ? 32 : 64;
        if (plan.bothViews && !plan.record->addValue(RecordHive::machine, other, key, value))
            plan.full = true;
    }
}

unsigned long Deployment::prepare(PayloadJob &job, const char *const *made, int madeCount)
{
    if (!active)
        return 0;
    if (!folder[0])
        return ERROR_PATH_NOT_FOUND;
    if (unsigned long error = makeProductFolder(folder)) {
        if (log)
            log->error("cannot make the uninstaller's folder ", folder, error);
        return error;
    }
    char recordPath[filePathSize];
    if (!textCopy(recordPath, folder) || !textAppend(recordPath, recordFileName))
        return ERROR_FILENAME_EXCED_RANGE;
    InstallRecord record;
    record.load(recordPath);
    for (int i = 0; i < madeCount; i++)
        if (made[i] && !record.addFolder(made[i]))
            return ERROR_NOT_ENOUGH_MEMORY;
    Planned plan = {&record, job.folder, machineViewsForJob(job), false};
    PayloadItems items = {planItem, &plan};
    const PayloadItems *reports = job.items;
    job.items = &items;
    listPayloadItems(job);
    job.items = reports;
    // A record that cannot hold the install would let the uninstaller
    // leave files behind: no install then.
    if (plan.full) {
        if (log)
            log->line("the install record is full: ", recordPath);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    unsigned long error = record.save(recordPath);
    if (!error)
        error = writeUninstaller(job.module, folder);
    if (!error)
        error = writeProductEntry(facts, folder, record.fileBytes());
    if (log) {
        if (error)
            log->error("cannot record the install in ", folder, error);
        else
            log->line("recorded in ", recordPath, ", uninstaller ", uninstallerFileName);
    }
    return error;
}
