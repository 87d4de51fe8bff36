// Registry keys and values written by a test, removed again when the
// object goes away (also when an assertion failed on the way).
#pragma once
#include <windows.h>
#include <string>
#include <vector>

// A key name no other test process uses: tag, process id, time, serial.
std::string uniqueKeyName(const char *tag);

// `view` is added to every access: 0 works in the test program's own
// registry view, KEY_WOW64_32KEY or KEY_WOW64_64KEY in the view of that width.
class ScratchRegistry {
public:
    explicit ScratchRegistry(REGSAM view = 0) : view_(view) {}
    ~ScratchRegistry() { removeAll(); }
    ScratchRegistry(const ScratchRegistry &) = delete;
    ScratchRegistry &operator=(const ScratchRegistry &) = delete;

    // Creates every missing level of the key; the first missing one is
    // remembered and removed with its subtree at the end.
    bool createKey(HKEY hive, const std::string &keyPath);
    // A string value as the registry API writes it: the text and its NUL.
    bool setString(HKEY hive, const std::string &keyPath, const std::string &name, const std::string &text,
                   DWORD type = REG_SZ);
    // Exactly these bytes (a string without its NUL, for one).
    bool setBytes(HKEY hive, const std::string &keyPath, const std::string &name, DWORD type,
                  const std::string &bytes);
    bool setDword(HKEY hive, const std::string &keyPath, const std::string &name, DWORD value);
    // Denies reading the key to everyone: opening it for reading then fails
    // with error 5. Undone before the key is removed.
    bool denyReading(HKEY hive, const std::string &keyPath);

    // A symbolic link at keyPath (its missing parents created) that leads to
    // `target`, a key of the same hive (or of `targetHive`) named by its
    // path from the hive (the 32-bit view's HKLM\Software is
    // Software\Wow6432Node there). Removed without following it, before
    // anything else is removed.
    bool createLink(HKEY hive, const std::string &keyPath, const std::string &target, HKEY targetHive = nullptr);

    void removeAll();

private:
    struct KeyPlace {
        HKEY hive;
        std::string path;
    };
    struct OldValue {
        HKEY hive;
        std::string path;
        std::string name;
        bool existed;
        DWORD type;
        std::string bytes;
    };
    bool createdHere(HKEY hive, const std::string &keyPath) const;
    void rememberValue(HKEY hive, const std::string &keyPath, const std::string &name);

    REGSAM view_;
    std::vector<KeyPlace> createdKeys_;
    std::vector<KeyPlace> deniedKeys_;
    std::vector<KeyPlace> links_;
    std::vector<OldValue> oldValues_;
};
