#pragma once

// Called first in WinMain: load system DLLs from the system folder only.
void restrictDllSearch();
