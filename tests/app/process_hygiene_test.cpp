#include "app/process_hygiene.h"
#include <gtest/gtest.h>
#include <windows.h>

// The program's own folder is searched for DLLs until the search is
// restricted; afterwards only the system folder is.
TEST(ProcessHygiene, DllBesideTheProgramIsNoLongerLoaded)
{
    HMODULE before = LoadLibraryA("probe_library.dll");
    ASSERT_NE(nullptr, before);  // it is there to be found
    FreeLibrary(before);

    restrictDllSearch();
    HMODULE after = LoadLibraryA("probe_library.dll");
    EXPECT_EQ(nullptr, after);
    if (after)
        FreeLibrary(after);
    HMODULE system = LoadLibraryA("version.dll");
    EXPECT_NE(nullptr, system);  // system DLLs still load
    if (system)
        FreeLibrary(system);
}
