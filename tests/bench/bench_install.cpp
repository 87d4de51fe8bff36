// Benchmark of installing one large item; run by tools/bench_install.sh, not
// a test. The same file is installed by the installer's own writers from its
// packed stream (type 3001) and as it is (type 3000), and by an NSIS
// installer of it, in turns, so a change in the machine's load falls on all
// alike. Beside them, the floor of any install that cannot leave a file
// half-written: a durable copy of the same bytes (a temporary file, 1 MiB
// writes, the flush and the rename), without a check. Then the packed
// install is taken apart: the decoder alone, the CRC-32 alone, the writes
// alone, the flush and the rename.
//   bench_install RUNS RAW_FILE PACKED_FILE NSIS_EXE NSIS_EMPTY_EXE WORK_FOLDER   (Unix paths)
// NSIS_EMPTY_EXE is the same NSIS installer with a one-byte file: its run is
// what starting an NSIS installer costs, taken off the other's.
// Prints the figures and "value NAME MS" lines for the script's summary.
#include "support/test_support.h"
#include "base/checksum.h"
#include "base/lzma_stream.h"
#include "payload/payload_file.h"
#include <windows.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <algorithm>
#include <string>
#include <vector>

static const char itemName[] = "Texture.8tx";  // as the NSIS script names it too
// Ten minutes, the wait given to each NSIS run.
static const DWORD nsisLimitMs = 600000;
static const size_t copySlice = 1 << 20;  // the stored writer's slice

// Only the difference of two results means anything. The division is done in double, so fractions
// of a millisecond survive: 25,000 counts at 10,000,000 a second give 2.5.
static double nowMs()
{
    LARGE_INTEGER counter, frequency;
    QueryPerformanceCounter(&counter);
    QueryPerformanceFrequency(&frequency);
    return 1000.0 * (double)counter.QuadPart / (double)frequency.QuadPart;
}

// Takes its own copy, so sorting leaves the caller's values in the order of the runs. An even
// count gives the mean of the middle two: 4, 1, 3, 2 gives 2.5. No values give 0.
static double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

static std::string withCommas(long long value)
{
    std::string digits = std::to_string(value), text;
    for (size_t i = 0; i < digits.size(); i++) {
        // A comma goes before a digit when the digits left, this one included, are a multiple of
        // three: 1234567 gets one at i = 1 (six left) and at i = 4 (three left), giving 1,234,567.
        // Testing i keeps 123456 from starting with a comma.
        if (i && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

static void sectionHeader(const std::string &title, const char *figureName, const char *referenceName)
{
    printf("\n%s\n", title.c_str());
    printf("  %-52s %12s %12s %7s\n", "", figureName, referenceName, "ratio");
}

static void sectionRow(const char *what, double figure, double reference)
{
    // The ratio is printed as 0.00 when the reference is not above zero, which the NSIS time can
    // be once its start is taken off.
    printf("  %-52s %12.1f %12.1f %7.2f\n", what, figure, reference, reference > 0 ? figure / reference : 0.0);
}

// A whole file mapped for reading, as the installer's resources are.
struct MappedFile {
    // These empty values let the destructor run after an open that failed at any step: it releases
    // only what was obtained.
    HANDLE file = INVALID_HANDLE_VALUE, mapping = nullptr;
    const BYTE *bytes = nullptr;
    size_t size = 0;

    // Call it once for each object, since a second call would overwrite handles still open. After
    // a failure the destructor closes what was opened. An empty file is refused, because Windows
    // cannot map one.
    bool open(const std::string &path)
    {
        file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE)
            return false;
        LARGE_INTEGER length;
        // The last test matters where size_t has 32 bits: a file of 4 GiB or more is refused here
        // rather than cut to a smaller size by the cast below.
        if (!GetFileSizeEx(file, &length) || !length.QuadPart || (unsigned long long)length.QuadPart > (size_t)-1)
            return false;
        size = (size_t)length.QuadPart;
        mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        bytes = mapping ? (const BYTE *)MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0) : nullptr;
        return bytes != nullptr;
    }
    ~MappedFile()
    {
        if (bytes)
            UnmapViewOfFile(bytes);
        if (mapping)
            CloseHandle(mapping);
        if (file != INVALID_HANDLE_VALUE)
            CloseHandle(file);
    }
};

// The size and CRC-32 of a file as installed.
static bool fileCheck(const std::string &path, unsigned long long &size, unsigned long &crc)
{
    MappedFile mapped;
    // An empty file counts as unreadable too, so an install that leaves a file of no bytes does
    // not pass installedRight.
    if (!mapped.open(path))
        return false;
    size = mapped.size;
    crc = crc32Continue(0, mapped.bytes, mapped.size);
    return true;
}

// The size and crc are those of the raw file, which is what every install must reproduce, the
// packed one included; packedSize serves only the report.
struct Item {
    std::string rawPath, packedPath;
    size_t size = 0, packedSize = 0;
    unsigned long crc = 0;
};

// Reads the whole installed file back. Its callers run it after the time has been taken, so the
// check is in no figure.
static bool installedRight(const Item &item, const std::string &path, const char *by)
{
    unsigned long long size = 0;
    unsigned long crc = 0;
    if (fileCheck(path, size, crc) && size == item.size && crc == item.crc)
        return true;
    fprintf(stderr, "%s did not install %s as it was given\n", by, path.c_str());
    return false;
}

// The installer's writer, with its source mapped afresh each time, as a new
// installer process has it.
static bool installWithWriter(const Item &item, bool packed, const std::string &target, double &ms)
{
    // Removed before the clock starts, so every turn installs to a free name and pays nothing for
    // the deletion.
    DeleteFileA(target.c_str());
    // The clock starts before the source is mapped, so opening it and reading its pages in count
    // as part of the install.
    double start = nowMs();
    MappedFile source;
    if (!source.open(packed ? item.packedPath : item.rawPath))
        return false;
    // Both writers get the CRC-32 of the raw contents, for the packed stream as well.
    FileWrite write = {target.c_str(), item.crc, nullptr, false, false};
    unsigned long error = packed ? writeUnpackedFileReplacing(write, source.bytes, source.size)
                                 : writeFileReplacing(write, source.bytes, source.size);
    // Taken while the source is still mapped: unmapping it happens on return and is not counted.
    ms = nowMs() - start;
    if (error) {
        fprintf(stderr, "the %s writer failed with error %lu\n", packed ? "packed" : "raw", error);
        return false;
    }
    return true;
}

// The time runs from starting the process to its exit, so it holds the installer's own start,
// which main takes off with the run of the one-byte installer. The folder is passed without a
// trailing backslash.
static bool runNsis(const std::string &exe, const std::string &folder, double &ms)
{
    StartedProgram program;
    double start = nowMs();
    // /D= comes last, unquoted, as NSIS wants it.
    if (!startProgram(program, exe, "/S /D=" + folder)) {
        fprintf(stderr, "cannot start %s\n", exe.c_str());
        return false;
    }
    DWORD code = program.waitExit(nsisLimitMs);
    ms = nowMs() - start;
    if (code != 0) {
        fprintf(stderr, "%s ended with %lu\n", exe.c_str(), code);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- parts

static unsigned long discard(void *, const void *, size_t)
{
    // The bytes are dropped, so a decode into this sink costs the decoder and the calls alone.
    return 0;
}

// Shared by measureChunk and main: filled by one decode before the first turn, then copied into
// chunk. The largest piece is kept, as the last one may be shorter.
static size_t largestChunk;

static unsigned long measureChunk(void *, const void *, size_t size)
{
    largestChunk = std::max(largestChunk, size);
    return 0;
}

static unsigned long checkOnly(void *context, const void *bytes, size_t size)
{
    // The context is the caller's running CRC-32, which must start at 0; continuing it over the
    // pieces in order gives that of the whole output.
    unsigned long &crc = *(unsigned long *)context;
    crc = crc32Continue(crc, bytes, size);
    return 0;
}

struct Parts {
    // Each turn adds one entry to every vector, the warm-up included, except to whole, which gets
    // only the counted turns. So main drops the first entry of the others and leaves whole alone.
    std::vector<double> decode, decodeCrc, crc, writes, writesBig, flush, rename, whole;
};

// The bytes written into a new file in slices of `slice` bytes; the file is
// kept open for the flush.
static bool writeSlices(HANDLE file, const BYTE *bytes, size_t size, size_t slice)
{
    while (size) {
        // The minimum is taken before the cast, so the count fits a DWORD however large the file
        // is. With 1 MiB slices, 2.5 MiB goes out as 1, 1 and 0.5 MiB. A short write counts as a
        // failure.
        DWORD n = (DWORD)std::min(size, slice), written = 0;
        if (!WriteFile(file, bytes, n, &written, nullptr) || written != n)
            return false;
        bytes += n;
        size -= n;
    }
    return true;
}

// The floor: the stored writer's file work without its check, from a fresh
// mapping of the same source.
static bool durableCopy(const Item &item, const std::string &folder, double &ms)
{
    // The folder must end in a backslash. The temporary file lies beside its target, so the move
    // is a rename on one volume and not another copy.
    std::string temporary = folder + "copy.tmp", target = folder + itemName;
    DeleteFileA(target.c_str());
    double start = nowMs();
    MappedFile source;
    if (!source.open(item.rawPath))
        return false;
    HANDLE file = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    // The flush must come before the rename: otherwise the final name could appear before its data
    // is on the disk, and a power cut would leave a half-written file under it.
    bool done = writeSlices(file, source.bytes, source.size, copySlice) && FlushFileBuffers(file);
    // CloseHandle stands first so the handle is closed even when the writes failed; done then
    // keeps a bad temporary file from being renamed.
    done = CloseHandle(file) && done &&
           MoveFileExA(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    ms = nowMs() - start;
    if (!done)
        fprintf(stderr, "the durable copy into %s failed with error %lu\n", folder.c_str(), GetLastError());
    return done;
}

static bool measureParts(const Item &item, const std::string &folder, size_t chunk, int turn, Parts &parts)
{
    // Both files are mapped before the first clock starts, so no part includes opening its source.
    // Any failure returns false and main then ends the benchmark, so the vectors never go on with
    // uneven lengths.
    MappedFile packed, raw;
    if (!packed.open(item.packedPath) || !raw.open(item.rawPath))
        return false;
    double start = nowMs();
    if (lzmaDecode(packed.bytes, packed.size, discard, nullptr))
        return false;
    parts.decode.push_back(nowMs() - start);

    unsigned long crc = 0;
    start = nowMs();
    // Comparing with the raw file's CRC-32 shows that the stream decodes to that very file, so the
    // packed and raw figures are about the same bytes.
    if (lzmaDecode(packed.bytes, packed.size, checkOnly, &crc) || crc != item.crc)
        return false;
    parts.decodeCrc.push_back(nowMs() - start);


    start = nowMs();
    crc = 0;
    // Uses pieces of the decoder's size, so the calls cost what they do in the packed install.
    // With pieces of 65,536, a file of 150,000 bytes is checked as 65,536, 65,536 and 18,928. The
    // chunk must not be 0, or the loop would not advance.
    for (size_t at = 0; at < raw.size; at += chunk)
        crc = crc32Continue(crc, raw.bytes + at, std::min(chunk, raw.size - at));
    parts.crc.push_back(nowMs() - start);
    if (crc != item.crc)
        return false;

    // The whole sequence runs once for each slice size, so the 4 MiB writes also go into a new
    // file rather than over one already filled.
    for (size_t slice : {chunk, (size_t)(4 << 20)}) {
        std::string path = folder + "parts.tmp", renamed = folder + itemName;
        DeleteFileA(renamed.c_str());
        start = nowMs();
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE || !writeSlices(file, raw.bytes, raw.size, slice))
            return false;
        // The writes include creating the file, as the clock started before CreateFileA.
        double written = nowMs();
        // The result is kept rather than tested at once, so the handle is closed before any
        // return.
        bool flushed = FlushFileBuffers(file) != 0;
        double flushedAt = nowMs();
        // The close falls after flushedAt and is therefore counted with the rename, as the
        // report's row says.
        CloseHandle(file);
        if (!flushed || !MoveFileExA(path.c_str(), renamed.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return false;
        double end = nowMs();
        // Flush and rename are recorded from the pass with the decoder's pieces only, the one that
        // resembles the packed install; the other pass gives just its write time.
        if (slice == chunk) {
            parts.writes.push_back(written - start);
            parts.flush.push_back(flushedAt - written);
            parts.rename.push_back(end - flushedAt);
        } else {
            parts.writesBig.push_back(written - start);
        }
    }
    return true;
}

// ---------------------------------------------------------------- main

int main(int argc, char **argv)
{
    // Unbuffered, so each run's line appears at once even when the output goes to a pipe.
    setvbuf(stdout, nullptr, _IONBF, 0);
    // Anything but six arguments gives 0 runs, and so does a RUNS that is not a number, since atoi
    // returns 0 for it; both end in the usage text.
    int runs = argc == 7 ? atoi(argv[1]) : 0;
    if (runs <= 0) {
        fprintf(stderr, "usage: bench_install RUNS RAW_FILE PACKED_FILE NSIS_EXE NSIS_EMPTY_EXE WORK_FOLDER"
                        "   (Unix paths)\n");
        return 2;
    }
    Item item;
    item.rawPath = windowsPathOf(argv[2]);
    item.packedPath = windowsPathOf(argv[3]);
    std::string nsis = windowsPathOf(argv[4]), nsisEmpty = windowsPathOf(argv[5]);
    std::string work = windowsPathOf(argv[6]) + "\\";
    unsigned long long rawSize = 0;
    unsigned long packedCrc = 0;
    unsigned long long packedSize = 0;
    if (!fileCheck(item.rawPath, rawSize, item.crc) || !fileCheck(item.packedPath, packedSize, packedCrc)) {
        fprintf(stderr, "cannot read %s or %s\n", item.rawPath.c_str(), item.packedPath.c_str());
        return 1;
    }
    item.size = (size_t)rawSize;
    item.packedSize = (size_t)packedSize;
    // Folders that end in a backslash are joined directly with the item's name; the two for NSIS
    // have none, as they are passed on after /D=. The loop below strips the backslash before
    // making the folders.
    const std::string packedFolder = work + "packed\\", rawFolder = work + "raw\\", nsisFolder = work + "nsis",
                      emptyFolder = work + "nsis-empty", partsFolder = work + "parts\\", copyFolder = work + "copy\\";
    for (const std::string &folder : {packedFolder, rawFolder, nsisFolder, emptyFolder, partsFolder, copyFolder})
        if (!makeFolders(folder.back() == '\\' ? folder.substr(0, folder.size() - 1) : folder)) {
            fprintf(stderr, "cannot make %s\n", folder.c_str());
            return 1;
        }

    // The size of the pieces the decoder hands on, as it decodes this item.
    MappedFile stream;
    // An untimed decode that also stops the benchmark early if the stream is damaged.
    if (!stream.open(item.packedPath) || lzmaDecode(stream.bytes, stream.size, measureChunk, nullptr)) {
        fprintf(stderr, "%s does not decode\n", item.packedPath.c_str());
        return 1;
    }
    size_t chunk = largestChunk;

    std::vector<double> packedMs, rawMs, copyMs, nsisMs, emptyMs;
    Parts parts;
    // Runs one turn more than asked: with 5 runs, turn 0 warms up and turns 1 to 5 are counted.
    for (int turn = 0; turn <= runs; turn++) {
        double packed, raw, copy, full, empty;
        std::string nsisItem = nsisFolder + "\\" + itemName;
        // Without this, an NSIS run that installed nothing would pass the check on the file left
        // by the turn before.
        DeleteFileA(nsisItem.c_str());
        if (!installWithWriter(item, true, packedFolder + itemName, packed) ||
            !installedRight(item, packedFolder + itemName, "the packed writer"))
            return 1;
        // The stored writer and its floor take turns at going first.
        for (int i = 0; i < 2; i++) {
            // In even turns the raw writer goes first, in odd ones the copy. Turn 3: i = 0
            // compares true with false and runs the copy, then i = 1 compares false with false and
            // runs the writer.
            bool done = (i == 0) == (turn % 2 == 0)
                            ? installWithWriter(item, false, rawFolder + itemName, raw) &&
                                  installedRight(item, rawFolder + itemName, "the raw writer")
                            : durableCopy(item, copyFolder, copy) &&
                                  installedRight(item, copyFolder + itemName, "the durable copy");
            if (!done)
                return 1;
        }
        if (!runNsis(nsis, nsisFolder, full) || !installedRight(item, nsisItem, "NSIS") ||
            !runNsis(nsisEmpty, emptyFolder, empty))
            return 1;
        if (!measureParts(item, partsFolder, chunk, turn, parts)) {
            fprintf(stderr, "the parts of the install could not be measured in %s\n", partsFolder.c_str());
            return 1;
        }
        if (turn == 0)
            continue;  // warms the caches and the Wine server
        parts.whole.push_back(packed);
        printf("  run %d: packed %.1f ms, raw %.1f ms, durable copy %.1f ms, NSIS %.1f ms (empty NSIS %.1f ms); "
               "decoder alone %.1f ms\n",
               turn, packed, raw, copy, full, empty, parts.decode.back());
        packedMs.push_back(packed);
        rawMs.push_back(raw);
        copyMs.push_back(copy);
        nsisMs.push_back(full);
        emptyMs.push_back(empty);
    }
    // The warm-up turn's parts go too.
    for (std::vector<double> *v : {&parts.decode, &parts.decodeCrc, &parts.crc, &parts.writes, &parts.writesBig,
                                   &parts.flush, &parts.rename})
        v->erase(v->begin());

    // Medians keep one slow run from shifting a figure.
    double packed = median(packedMs), raw = median(rawMs), copy = median(copyMs), full = median(nsisMs),
           empty = median(emptyMs);
    // The difference of two medians, not the median of the differences: 900 ms against 150 ms
    // leaves 750. Noise can bring it to zero or below when the item is small, hence the tests
    // before dividing by it.
    double nsisNet = full - empty;
    double mb = item.size / 1048576.0;
    printf("\nOne item of %s bytes (%.0f MiB), packed into %s bytes (%.1f%%); the decoder hands on %s bytes at a "
           "time\n",
           withCommas((long long)item.size).c_str(), mb, withCommas((long long)item.packedSize).c_str(),
           100.0 * item.packedSize / item.size, withCommas((long long)chunk).c_str());
    sectionHeader("Install (ms, medians of " + std::to_string(runs) + " runs)", "ours", "reference");
    sectionRow("packed (3001) against stored as it is (3000)", packed, raw);
    sectionRow("stored as it is against a durable copy, no check", raw, copy);
    sectionRow("packed against NSIS, its start taken off", packed, nsisNet);
    sectionRow("stored as it is against NSIS, its start taken off", raw, nsisNet);
    sectionRow("NSIS: whole run against a run with a 1-byte file", full, empty);
    // Times are in milliseconds, hence the factor of 1000: 64 MiB in 500 ms is 128 MiB/s.
    printf("  %-52s %12.1f %12.1f %12.1f\n", "MiB/s: packed, stored as it is, NSIS", mb * 1000 / packed,
           mb * 1000 / raw, nsisNet > 0 ? mb * 1000 / nsisNet : 0.0);

    // The shares below are of the median packed install. They need not add up to 100%, as each
    // part was timed by itself and the medians may come from different turns.
    double decode = median(parts.decode), crc = median(parts.crc), writes = median(parts.writes);
    double flush = median(parts.flush), rename = median(parts.rename);
    printf("\nWhere the packed install's time goes (ms, medians; each part alone)\n");
    printf("  %-52s %12.1f %6.0f%%\n", "decoder loop (lzmaDecode, the sink does nothing)", decode,
           100 * decode / packed);
    printf("  %-52s %12.1f %6.0f%%\n", "CRC-32 (zlib's crc32) in the decoder's pieces", crc, 100 * crc / packed);
    printf("  %-52s %12.1f %6.0f%%\n", "WriteFile in the decoder's pieces, new file", writes,
           100 * writes / packed);
    printf("  %-52s %12.1f %6.0f%%\n", "FlushFileBuffers", flush, 100 * flush / packed);
    printf("  %-52s %12.1f %6.0f%%\n", "close, and the rename into place", rename, 100 * rename / packed);
    printf("  %-52s %12.1f %6.0f%%\n", "sum of the parts", decode + crc + writes + flush + rename,
           100 * (decode + crc + writes + flush + rename) / packed);
    printf("  %-52s %12.1f\n", "the whole packed install", packed);
    // Measured in one pass, to set against the sum of the separate decoder and CRC-32 rows.
    printf("  %-52s %12.1f\n", "decoder and CRC-32 together", median(parts.decodeCrc));
    printf("  %-52s %12.1f\n", "WriteFile in 4 MiB slices, for comparison", median(parts.writesBig));

    printf("value packed_ms %.1f\nvalue raw_ms %.1f\nvalue copy_ms %.1f\nvalue nsis_ms %.1f\nvalue nsis_empty_ms %.1f\n",
           packed, raw, copy, full, empty);
    printf("value decode_ms %.1f\nvalue crc_ms %.1f\nvalue write_ms %.1f\nvalue flush_ms %.1f\nvalue rename_ms %.1f\n",
           decode, crc, writes, flush, rename);
    // Written without the commas used above, so the script reads plain numbers.
    printf("value chunk %s\nvalue size %s\nvalue packed_size %s\n", std::to_string(chunk).c_str(),
           std::to_string(item.size).c_str(), std::to_string(item.packedSize).c_str());
    return 0;
}
