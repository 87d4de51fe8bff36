// The switches a deployable installer and its uninstaller take. Case does
// not matter, a switch begins with / or -, a value follows '=' and is
// quoted when it holds spaces: /DIR="C:\Program Files\Editor\Plug-ins".
#pragma once
#include "base/text_field.h"
#include <stddef.h>

struct CommandLine {
    enum Quiet { interactive, silent, verySilent };
    Quiet quiet = interactive;     // /SILENT; /VERYSILENT and /S
    bool suppressMessageBoxes = false;  // /SUPPRESSMSGBOXES, and implied by both silent switches
    bool help = false;             // /? or /HELP
    bool allFolders = false;       // /ALLFOLDERS
    bool folderGiven = false;      // /DIR=
    char folder[pathFieldSize] = {};
    bool componentsGiven = false;  // /COMPONENTS=NAME,NAME
    char components[400] = {};
    bool logGiven = false;         // /LOG=
    char log[pathFieldSize] = {};
    // The uninstaller's own: the copy that removes the uninstaller after it
    // has ended (/CLEANUP=folder, then /PID=the process id to wait for;
    // neither is taken without the other).
    bool cleanupGiven = false;
    char cleanup[pathFieldSize] = {};
    unsigned long cleanupProcess = 0;
    // The first argument that was refused, as written on the line (quotes
    // and all, cut to fit); empty when all were taken.
    char refused[200] = {};
};

// Reads the arguments that follow the program's name (the whole command
// line as GetCommandLineA gives it: the name, quoted or not, comes first).
// False when a switch is unknown, has no value it needs or a value it does
// not take, or a value does not fit its field: `refused` names it.
bool parseCommandLine(const char *commandLine, CommandLine &result);

// The component names of a /COMPONENTS value, one at a time: copies the
// next name (spaces around it dropped) into `name` and returns where the
// one after it begins, or null (and `name` empty) when there is none. A
// name longer than `capacity` is cut: give it room for the whole list.
const char *nextComponentName(const char *list, char *name, size_t capacity);
