#include "maker_identity.h"

const char makerName[] = MAKER_NAME;
const char makerFolderName[] = MAKER_NAME "\\";
const char makerFolderStem[] = MAKER_FOLDER_STEM;
const char makerRegistryRoot[] = "Software\\" MAKER_NAME;

const char installerTitle[] = MAKER_TITLE;
const char linkStatusText[] = MAKER_LINK_STATUS;
const char folderPromptText[] = MAKER_PROMPT;
const char *const finishedLines[3] = {MAKER_FINISHED_1, MAKER_FINISHED_2, MAKER_FINISHED_3};
const char websiteText[] = MAKER_WEBSITE_TEXT;
const char installPageAddress[] = MAKER_INSTALL_PAGE;

const char installButtonName[] = MAKER_INSTALL_BUTTON_NAME;
const char exitButtonName[] = MAKER_EXIT_BUTTON_NAME;
const char finishButtonName[] = MAKER_FINISH_BUTTON_NAME;
