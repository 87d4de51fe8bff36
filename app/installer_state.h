#pragma once
#include <windows.h>

// One installer per process.
extern HINSTANCE appInstance;
extern int installFinished;      // 0 while choosing a folder, 1 after installing
extern char installFolder[400];  // the folder that receives the payload
extern char workPath[400];       // scratch of the folder chooser and discovery

// installerTitle and the other texts that name the maker.
#include "base/maker_identity.h"
