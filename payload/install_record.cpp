#include "install_record.h"
#include "base/wide_text.h"
#include "base/checksum.h"
#include "base/text_field.h"
#include <string.h>

static const char recordHeader[] = "plug-in install record 1";
static const char utf8Mark[] = "\xEF\xBB\xBF";  // an editor may have put it first
static const char hexDigits[] = "0123456789ABCDEF";
enum {
    crcDigits = 8,
    sizeDigitsMax = 19,  // 19 digits never overflow 64 bits
    // A field on its way between the entry's code page and UTF-8: every
    // field fits filePathSize units, so a longer one is refused, not cut.
    wideFieldSize = filePathSize,
    utf8FieldSize = 3 * wideFieldSize,  // at most three bytes a UTF-16 unit
    fieldsMax = 5,                      // a value's line
};

static bool sameName(const char *a, const char *b)
{
    return sameNameIgnoringCase(a, textLength(a, filePathSize), b, textLength(b, filePathSize));
}

// The process's code page to UTF-16, whole characters only: a byte that is
// no character of it would have no UTF-8 form.
static bool wideOfAnsi(const char *text, WCHAR (&wide)[wideFieldSize])
{
    return MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, text, -1, wide, wideFieldSize) > 0;
}

// UTF-16 to the process's code page, refusing a character it cannot carry
// (no best fit: a look-alike would name another file).
static bool ansiOfWide(const WCHAR *wide, char *field, size_t capacity)
{
    BOOL lossy = FALSE;
    int bytes = GetACP() == CP_UTF8
                    ? WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, wide, -1, field, (int)capacity, nullptr,
                                          nullptr)
                    : WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, field, (int)capacity, nullptr,
                                          &lossy);
    if (bytes > 0 && !lossy)
        return true;
    if (capacity)
        field[0] = 0;
    return false;
}

// An entry's text: whole in its field, a text of the code page, and free of
// the tab and line breaks that frame the text form's fields.
static bool copyEntryText(char *field, size_t capacity, const char *text)
{
    WCHAR wide[wideFieldSize];
    if (!textCopy(field, capacity, text) || !wideOfAnsi(field, wide))
        return false;
    for (const char *p = field; *p; p++)
        if (*p == '\t' || *p == '\r' || *p == '\n')
            return false;
    return true;
}

// A drive and a backslash, or two backslashes: never a path that would
// mean something else in another current folder.
static bool isFullPath(const char *path)
{
    bool drive = ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z')) && path[1] == ':' &&
                 path[2] == '\\';
    return drive || (path[0] == '\\' && path[1] == '\\');
}

static bool samePlace(const RecordEntry &a, const RecordEntry &b)
{
    if (a.kind != b.kind || !sameName(a.path, b.path))
        return false;
    return a.kind != RecordKind::value || (a.hive == b.hive && a.view == b.view && sameName(a.valueName, b.valueName));
}

InstallRecord::InstallRecord()
    : entries((RecordEntry *)HeapAlloc(GetProcessHeap(), 0, capacity * sizeof(RecordEntry))), count(0)
{
}

InstallRecord::~InstallRecord()
{
    if (entries)
        HeapFree(GetProcessHeap(), 0, entries);
}

void InstallRecord::clear()
{
    count = 0;
}

// The entry takes the place of one of the same kind and place, or the next
// free one.
static bool store(InstallRecord &record, const RecordEntry &entry)
{
    if (!record.entries)
        return false;
    for (int i = 0; i < record.count; i++)
        if (samePlace(record.entries[i], entry)) {
            record.entries[i] = entry;
            return true;
        }
    if (record.count >= InstallRecord::capacity)
        return false;
    record.entries[record.count++] = entry;
    return true;
}

static RecordEntry blankEntry(RecordKind kind)
{
    RecordEntry entry;
    entry.kind = kind;
    entry.path[0] = 0;
    entry.valueName[0] = 0;
    entry.crc = 0;
    entry.size = 0;
    entry.hive = RecordHive::user;
    entry.view = 0;
    return entry;
}

bool InstallRecord::addFile(const char *path, unsigned long crc, unsigned long long size)
{
    RecordEntry entry = blankEntry(RecordKind::file);
    if (!copyEntryText(entry.path, sizeof entry.path, path) || !isFullPath(entry.path) || !fitsFilePath(entry.path))
        return false;
    entry.crc = crc & 0xFFFFFFFFul;
    entry.size = size;
    return store(*this, entry);
}

bool InstallRecord::addFolder(const char *path)
{
    RecordEntry entry = blankEntry(RecordKind::folder);
    if (!copyEntryText(entry.path, sizeof entry.path, path) || !isFullPath(entry.path))
        return false;
    size_t length = textLength(entry.path);
    if (entry.path[length - 1] != '\\' && !textAppendChar(entry.path, '\\'))
        return false;
    // A drive's root ("C:\") is no folder an install made; without its
    // backslash it would even name the drive's current folder.
    length = textLength(entry.path);
    if (length <= 3 || entry.path[length - 2] == ':' || !fitsFilePath(entry.path))
        return false;
    return store(*this, entry);
}

// Names between single backslashes, none empty.
static bool isKeyPath(const char *key)
{
    if (!key[0] || key[0] == '\\')
        return false;
    for (const char *p = key; *p; p++)
        if (*p == '\\' && (p[1] == '\\' || !p[1]))
            return false;
    return true;
}

bool InstallRecord::addValue(RecordHive hive, int view, const char *key, const char *valueName)
{
    RecordEntry entry = blankEntry(RecordKind::value);
    if ((view != 32 && view != 64) || !copyEntryText(entry.path, sizeof entry.path, key) || !isKeyPath(entry.path) ||
        !copyEntryText(entry.valueName, sizeof entry.valueName, valueName))
        return false;
    entry.hive = hive;
    entry.view = view;
    return store(*this, entry);
}

void InstallRecord::remove(int index)
{
    if (index < 0 || index >= count)
        return;
    memmove(entries + index, entries + index + 1, (size_t)(count - index - 1) * sizeof(RecordEntry));
    count--;
}

unsigned long long InstallRecord::fileBytes() const
{
    unsigned long long bytes = 0;
    for (int i = 0; i < count; i++)
        if (entries[i].kind == RecordKind::file)
            bytes += entries[i].size;
    return bytes;
}

namespace {
// The text being written: every write stops at the end, leaving room for
// the NUL, and remembers that something did not fit.
struct RecordText {
    char *text;
    size_t capacity;
    size_t used;
    bool fits;

    void bytes(const char *p, size_t n)
    {
        if (!fits || used >= capacity || n >= capacity - used) {
            fits = false;
            return;
        }
        memcpy(text + used, p, n);
        used += n;
    }
    void put(const char *s) { bytes(s, strlen(s)); }
    void tab() { bytes("\t", 1); }
    // An entry's text, in UTF-8.
    void field(const char *ansi)
    {
        WCHAR wide[wideFieldSize];
        char utf8[utf8FieldSize];
        if (!ansi[0])
            return;
        if (!wideOfAnsi(ansi, wide) ||
            !WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, (int)sizeof utf8, nullptr, nullptr)) {
            fits = false;
            return;
        }
        put(utf8);
    }
    void number(unsigned long long value)
    {
        char reversed[20];
        int n = 0;
        do {
            reversed[n++] = (char)('0' + value % 10);
            value /= 10;
        } while (value);
        while (n)
            bytes(&reversed[--n], 1);
    }
    void hex(unsigned long value)
    {
        for (int shift = 4 * (crcDigits - 1); shift >= 0; shift -= 4)
            bytes(&hexDigits[(value >> shift) & 15], 1);
    }
};
}

bool InstallRecord::format(char *text, size_t capacity, size_t &length) const
{
    RecordText out = {text, capacity, 0, capacity > 0};
    out.put(recordHeader);
    out.put("\r\n");
    for (int i = 0; i < count; i++) {
        const RecordEntry &entry = entries[i];
        switch (entry.kind) {
        case RecordKind::file:
            out.put("file\t");
            out.hex(entry.crc);
            out.tab();
            out.number(entry.size);
            out.tab();
            out.field(entry.path);
            break;
        case RecordKind::folder:
            out.put("folder\t");
            out.field(entry.path);
            break;
        case RecordKind::value:
            out.put("value\t");
            out.put(entry.hive == RecordHive::machine ? "HKLM" : "HKCU");
            out.tab();
            out.put(entry.view == 32 ? "32" : "64");
            out.tab();
            out.field(entry.path);
            out.tab();
            out.field(entry.valueName);
            break;
        }
        out.put("\r\n");
    }
    if (capacity)
        text[out.fits ? out.used : 0] = 0;
    length = out.fits ? out.used : 0;
    return out.fits;
}

namespace {
struct Field {
    const char *text;
    size_t length;
    bool is(const char *word) const { return length == strlen(word) && memcmp(text, word, length) == 0; }
};
}

static bool parseCrc(const Field &field, unsigned long &crc)
{
    if (field.length != crcDigits)
        return false;
    crc = 0;
    for (size_t i = 0; i < field.length; i++) {
        int digit = hexDigitValue(field.text[i]);
        if (digit < 0)
            return false;
        crc = crc << 4 | (unsigned long)digit;
    }
    return true;
}

static bool parseSize(const Field &field, unsigned long long &size)
{
    if (!field.length || field.length > sizeDigitsMax)
        return false;
    size = 0;
    for (size_t i = 0; i < field.length; i++) {
        if (field.text[i] < '0' || field.text[i] > '9')
            return false;
        size = size * 10 + (unsigned long long)(field.text[i] - '0');
    }
    return true;
}

// A UTF-8 field into an entry's text in the process's code page; false
// for bytes that are no UTF-8 and for a text too long for the field.
static bool ansiField(const Field &field, char *text, size_t capacity)
{
    if (!field.length) {
        text[0] = 0;
        return true;
    }
    WCHAR wide[wideFieldSize];
    int units = field.length <= utf8FieldSize ? MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, field.text,
                                                                    (int)field.length, wide, wideFieldSize - 1)
                                              : 0;
    if (units <= 0)
        return false;
    wide[units] = 0;
    return ansiOfWide(wide, text, capacity);
}

static void parseLine(InstallRecord &record, const char *line, size_t length)
{
    // A NUL inside would end a field early and read as a shorter text.
    if (!length || memchr(line, 0, length))
        return;
    Field fields[fieldsMax];
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i <= length; i++)
        if (i == length || line[i] == '\t') {
            if (count == fieldsMax)
                return;
            fields[count++] = {line + start, i - start};
            start = i + 1;
        }
    char path[filePathSize];
    if (fields[0].is("file") && count == 4) {
        unsigned long crc;
        unsigned long long size;
        if (parseCrc(fields[1], crc) && parseSize(fields[2], size) && ansiField(fields[3], path, sizeof path))
            record.addFile(path, crc, size);
    } else if (fields[0].is("folder") && count == 2) {
        if (ansiField(fields[1], path, sizeof path))
            record.addFolder(path);
    } else if (fields[0].is("value") && count == 5) {
        bool user = fields[1].is("HKCU"), machine = fields[1].is("HKLM");
        int view = fields[2].is("32") ? 32 : fields[2].is("64") ? 64 : 0;
        char name[sizeof(RecordEntry::valueName)];
        if ((user || machine) && view && ansiField(fields[3], path, sizeof path) &&
            ansiField(fields[4], name, sizeof name))
            record.addValue(machine ? RecordHive::machine : RecordHive::user, view, path, name);
    }
}

void InstallRecord::parse(const char *text, size_t length)
{
    clear();
    size_t at = 0;
    if (length >= sizeof utf8Mark - 1 && memcmp(text, utf8Mark, sizeof utf8Mark - 1) == 0)
        at = sizeof utf8Mark - 1;
    for (bool first = true; at < length; first = false) {
        size_t end = at;
        while (end < length && text[end] != '\n')
            end++;
        size_t lineLength = end - at;
        if (lineLength && text[end - 1] == '\r')
            lineLength--;
        if (first) {
            // Another format, or another version of this one: nothing of it
            // can be trusted to name what an install wrote.
            if (lineLength != sizeof recordHeader - 1 || memcmp(text + at, recordHeader, lineLength) != 0)
                return;
        } else {
            parseLine(*this, text + at, lineLength);
        }
        at = end + 1;
    }
}

void InstallRecord::load(const char *path)
{
    clear();
    // Others may read and replace it meanwhile: the reader never keeps a
    // writer from its temp-and-rename.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart >= 0 && size.QuadPart <= fileSizeLimit) {
        DWORD wanted = (DWORD)size.QuadPart, read = 0;
        char *text = (char *)HeapAlloc(GetProcessHeap(), 0, wanted + 1);
        if (text && ReadFile(file, text, wanted, &read, nullptr) && read == wanted)
            parse(text, read);
        if (text)
            HeapFree(GetProcessHeap(), 0, text);
    }
    CloseHandle(file);
}

unsigned long InstallRecord::save(const char *path) const
{
    // One more byte than the limit for the NUL: a text that fits is one
    // that load reads back.
    char *text = (char *)HeapAlloc(GetProcessHeap(), 0, fileSizeLimit + 1);
    if (!text)
        return ERROR_NOT_ENOUGH_MEMORY;
    size_t length = 0;
    unsigned long error = ERROR_FILE_TOO_LARGE;
    if (format(text, fileSizeLimit + 1, length)) {
        FileWrite write = {path, crc32Continue(0, text, length), nullptr, false, false};
        error = writeFileReplacing(write, text, length);
    }
    HeapFree(GetProcessHeap(), 0, text);
    return error;
}
