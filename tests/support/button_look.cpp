#include "button_look.h"
#include "app/button_words.h"
#include "resources/resource_ids.h"
#include "skin/bitmap_button.h"
#include "skin/skin_bitmap.h"
#include "skin/skin_scale.h"
#include "skin/skin_window.h"
#include <vector>

unsigned wordlessButtonId(int button)
{
    return button == buttonExit ? IDB_EXIT_BUTTON : button == buttonInstall ? IDB_INSTALL_BUTTON : IDB_FINISH_BUTTON;
}

unsigned wordedButtonId(int button)
{
    return button == buttonExit ? IDB_EXIT_WORDED : button == buttonInstall ? IDB_INSTALL_WORDED : IDB_FINISH_WORDED;
}

std::wstring englishButtonWord(int button)
{
    return button == buttonExit ? L"Exit" : button == buttonInstall ? L"Install" : L"Finish";
}

void drawButtonWord(HDC dc, int width, int height, int button, const std::wstring &word, int percent)
{
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", scaleLength(buttonWordHeight, percent), 0);
    HGDIOBJ kept = SelectObject(dc, font);
    SIZE size = {};
    GetTextExtentPoint32W(dc, word.c_str(), (int)word.size(), &size);
    POINT at = centredWordOrigin(0, 0, width, height, size);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, buttonWordColor(button));
    drawString(dc, at.x, at.y, word.c_str());
    SelectObject(dc, kept);
    DeleteObject(font);
}

bool showsWordedButton(HMODULE image, int button, int set, const std::wstring &word)
{
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_WORDED_BUTTONS), RT_RCDATA);
    const char *data = found ? (const char *)LockResource(LoadResource(image, found)) : nullptr;
    std::vector<std::wstring> words = {englishButtonWord(buttonExit), englishButtonWord(buttonInstall),
                                       englishButtonWord(buttonFinish)};
    words[button] = word;
    const wchar_t *shown[buttonWordCount] = {words[0].c_str(), words[1].c_str(), words[2].c_str()};
    return wordedButtonsSpeak(data, data ? SizeofResource(image, found) : 0, shown) &&
           pictureCarried(image, SCALED_PICTURE_ID(wordedButtonId(button), set));
}

int buttonOfId(unsigned id)
{
    for (int button = 0; button < buttonWordCount; button++)
        if (wordlessButtonId(button) == id)
            return button;
    return -1;
}

HBITMAP loadShownAtOneX(HMODULE image, unsigned id)
{
    auto load = [image](unsigned picture) { return loadSkinPicture(image, picture); };
    int button = buttonOfId(id);
    return button < 0 ? load(id) : buttonAsShown(image, button, 100, 100, L"", load);
}
