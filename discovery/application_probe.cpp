#include "application_probe.h"
#include "path_text.h"
#include "registry_reader.h"
#include "base/text_field.h"

char *probeRegisteredApplication(HKEY hive, const char *keyPath, const char *subkey, char *result,
                                 size_t capacity, REGSAM view)
{
    char registrationPath[registryPathSize];
    if (!joinPath(registrationPath, subkey, keyPath))
        return nullptr;
    char command[pathFieldSize];
    if (readRegistryString(hive, registrationPath, "", command, pathCapacity(), view) != ERROR_SUCCESS)
        return nullptr;
    // Whatever stood before the program's path, an opening quote for one,
    // goes with the letters' strip.
    cutAfterLastChar(command, pathCapacity(), '\\');
    stripLeadingNonLetters(command);
    if (!isAbsoluteDrivePath(command) || !textCopy(result, capacity, command))
        return nullptr;
    return result;
}
