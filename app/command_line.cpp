#include "command_line.h"
#include <limits.h>
#include <string.h>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

const char *skipBlanks(const char *p)
{
    while (isBlank(*p))
        p++;
    return p;
}

// As CommandLineToArgvW reads it: a quoted name ends at its closing quote
// (no backslash is special in it, a path ends with none), any other at the
// first blank.
const char *skipProgramName(const char *p)
{
    if (*p == '"') {
        p++;
        while (*p && *p != '"')
            p++;
        return *p ? p + 1 : p;
    }
    while (*p && !isBlank(*p))
        p++;
    return p;
}

// An argument ends at the first blank outside quotes. Every quote opens or
// closes: no path, component name or switch holds one, so the \" that
// would make one literal is always a folder's last backslash.
const char *argumentEnd(const char *p)
{
    bool quoted = false;
    for (; *p; p++) {
        if (*p == '"')
            quoted = !quoted;
        else if (!quoted && isBlank(*p))
            break;
    }
    return p;
}

// An argument as the program means it, with room for the longest switch
// and a full path field; one that does not fit is too long for any field.
struct Argument {
    char text[pathFieldSize + 32];
    size_t length = 0;
    bool whole = true;

    void add(char c)
    {
        if (length + 1 < sizeof text)
            text[length++] = c;
        else
            whole = false;
    }
};

// Quotes go; backslashes stay, except that before a quote a pair is one
// backslash (how a program quotes C:\a b\ for CommandLineToArgvW:
// "C:\a b\\"), and the odd one left is kept (/DIR="C:\x\" is C:\x\).
void decodeArgument(const char *begin, const char *end, Argument &argument)
{
    const char *p = begin;
    while (p < end) {
        if (*p == '\\') {
            size_t run = 0;
            while (p < end && *p == '\\') {
                run++;
                p++;
            }
            size_t kept = p < end && *p == '"' ? (run + 1) / 2 : run;
            while (kept--)
                argument.add('\\');
        } else if (*p == '"') {
            p++;
        } else {
            argument.add(*p++);
        }
    }
    argument.text[argument.length] = 0;
}

bool sameName(const char *name, size_t length, const char *known)
{
    if (strlen(known) != length)
        return false;
    for (size_t i = 0; i < length; i++) {
        char c = name[i];
        if (c >= 'a' && c <= 'z')
            c = (char)(c - ('a' - 'A'));
        if (c != known[i])
            return false;
    }
    return true;
}

// A field is written only with a whole value: a cut folder or log path
// would name another place.
bool takeText(char *field, size_t capacity, const char *value, bool &given)
{
    if (!value || !value[0] || !textCopy(field, capacity, value)) {
        field[0] = 0;
        return false;
    }
    given = true;
    return true;
}

// Decimal digits only, none of them a sign or a blank; 0 is no process.
bool takeProcessId(const char *value, unsigned long &number)
{
    if (!value || !value[0])
        return false;
    unsigned long long n = 0;
    for (const char *p = value; *p; p++) {
        if (*p < '0' || *p > '9')
            return false;
        n = n * 10 + (unsigned)(*p - '0');
        if (n > ULONG_MAX)
            return false;
    }
    if (n == 0)
        return false;
    number = (unsigned long)n;
    return true;
}

struct Pending {
    // The /CLEANUP that wins, as written, until a /PID follows it.
    const char *cleanupBegin = nullptr;
    const char *cleanupEnd = nullptr;
    bool processGiven = false;
};

bool takeArgument(const char *begin, const char *end, CommandLine &result, Pending &pending)
{
    Argument argument;
    decodeArgument(begin, end, argument);
    if (!argument.whole)
        return false;
    const char *text = argument.text;
    if (text[0] != '/' && text[0] != '-')
        return false;
    const char *name = text + 1;
    const char *equals = strchr(name, '=');
    size_t nameLength = equals ? (size_t)(equals - name) : strlen(name);
    const char *value = equals ? equals + 1 : nullptr;

    // Those that take no value refuse even an empty one.
    if (sameName(name, nameLength, "SILENT") || sameName(name, nameLength, "VERYSILENT") ||
        sameName(name, nameLength, "S")) {
        if (equals)
            return false;
        result.quiet = sameName(name, nameLength, "SILENT") ? CommandLine::silent : CommandLine::verySilent;
        result.suppressMessageBoxes = true;
        return true;
    }
    if (sameName(name, nameLength, "SUPPRESSMSGBOXES")) {
        result.suppressMessageBoxes = true;
        return !equals;
    }
    if (sameName(name, nameLength, "?") || sameName(name, nameLength, "HELP")) {
        result.help = true;
        return !equals;
    }
    if (sameName(name, nameLength, "ALLFOLDERS")) {
        result.allFolders = true;
        return !equals;
    }
    if (sameName(name, nameLength, "DIR"))
        return takeText(result.folder, pathCapacity(), value, result.folderGiven);
    if (sameName(name, nameLength, "COMPONENTS"))
        return takeText(result.components, sizeof result.components, value, result.componentsGiven);
    if (sameName(name, nameLength, "LOG"))
        return takeText(result.log, pathCapacity(), value, result.logGiven);
    if (sameName(name, nameLength, "CLEANUP")) {
        if (!takeText(result.cleanup, pathCapacity(), value, result.cleanupGiven))
            return false;
        pending.cleanupBegin = begin;
        pending.cleanupEnd = end;
        pending.processGiven = false;
        result.cleanupProcess = 0;
        return true;
    }
    // The process to wait for belongs to the folder to clean: it follows it.
    if (sameName(name, nameLength, "PID")) {
        if (!pending.cleanupBegin || !takeProcessId(value, result.cleanupProcess))
            return false;
        pending.processGiven = true;
        return true;
    }
    return false;
}

bool refuse(CommandLine &result, const char *begin, const char *end)
{
    textCopyPart(result.refused, sizeof result.refused, begin, (size_t)(end - begin));
    return false;
}

} // namespace

bool parseCommandLine(const char *commandLine, CommandLine &result)
{
    result = CommandLine();
    if (!commandLine)
        return true;
    Pending pending;
    const char *p = skipBlanks(skipProgramName(commandLine));
    while (*p) {
        const char *end = argumentEnd(p);
        if (!takeArgument(p, end, result, pending))
            return refuse(result, p, end);
        p = skipBlanks(end);
    }
    // Without its process the cleanup would remove an uninstaller still running.
    if (pending.cleanupBegin && !pending.processGiven)
        return refuse(result, pending.cleanupBegin, pending.cleanupEnd);
    return true;
}

const char *nextComponentName(const char *list, char *name, size_t capacity)
{
    if (capacity)
        name[0] = 0;
    if (!list)
        return nullptr;
    // Commas and blanks before a name: empty names are passed over.
    const char *begin = list;
    while (*begin == ',' || isBlank(*begin))
        begin++;
    if (!*begin)
        return nullptr;
    const char *after = begin;
    while (*after && *after != ',')
        after++;
    const char *end = after;
    while (isBlank(end[-1]))
        end--;
    // A name longer than the room is cut, at a character's start.
    textCopyPart(name, capacity, begin, (size_t)(end - begin));
    return *after ? after + 1 : after;
}
