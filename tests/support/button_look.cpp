/*
 * Works out what the installer's window should show for its buttons and subtitle, so that tests
 * can compare pixels. showsWordedButton() decides whether a worded picture serves; if not,
 * buttonAsShown() in the header loads the wordless one and has drawButtonWord() write on it. Words
 * and subtitle are drawn with the skin's own font and string functions, in the script face current
 * at the time, so that face must be set before these are called.
 */
#include "button_look.h"
#include "app/button_words.h"
#include "app/screen_layout.h"
#include "resources/resource_ids.h"
#include "skin/bitmap_button.h"
#include "skin/script_font.h"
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
    SetTextColor(dc, buttonWordColor(button));
    drawCentredWord(dc, 0, 0, width, height, word.c_str());
    // The old font goes back first, because a font still selected into a device context cannot be
    // deleted properly.
    SelectObject(dc, kept);
    DeleteObject(font);
}

bool showsWordedButton(HMODULE image, int button, int set, const std::wstring &word)
{
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_WORDED_BUTTONS), RT_RCDATA);
    const char *data = found ? (const char *)LockResource(LoadResource(image, found)) : nullptr;
    std::vector<std::wstring> words = {englishButtonWord(buttonExit), englishButtonWord(buttonInstall),
                                       englishButtonWord(buttonFinish)};
    // Only this button's word is replaced and the other two stay English, since the resource is
    // asked about all three words at once. One foreign word is thus tested against an otherwise
    // English screen.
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
    // The empty word stands for the English one. A picture that belongs to no button is loaded as
    // it is.
    return button < 0 ? load(id) : buttonAsShown(image, button, 100, 100, L"", load);
}

void drawSubtitleAsShown(HDC dc, HMODULE image, int set, int percent, const std::wstring &subtitle)
{
    if (!pictureCarried(image, IDB_SUBTITLE_PANEL))
        return;
    std::wstring shown = subtitle.empty() ? L"filter plug-in setup" : subtitle;
    if (set == 100) {
        HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_BACKGROUND_SUBTITLE), RT_RCDATA);
        const char *data = found ? (const char *)LockResource(LoadResource(image, found)) : nullptr;
        std::string carried = data ? std::string(data, SizeofResource(image, found)) : std::string();
        carried = carried.c_str();  // up to a NUL the resource may end in
        // With -1 as the length, the count includes the terminator: "abc" gives 4, baked gets 3
        // characters, and the fourth unit written falls on the string's own terminator.
        int units = MultiByteToWideChar(CP_UTF8, 0, carried.c_str(), -1, nullptr, 0);
        std::wstring baked(units > 0 ? units - 1 : 0, L'\0');
        if (units > 1)
            MultiByteToWideChar(CP_UTF8, 0, carried.c_str(), -1, &baked[0], units);
        if (baked == shown)
            return;
        // The background already carries a different subtitle. The panel's picture has to cover it
        // before the text is drawn, or the two would overlap.
        HBITMAP panel = loadSkinPicture(image, IDB_SUBTITLE_PANEL);
        HDC panelDC = CreateCompatibleDC(dc);
        HGDIOBJ kept = SelectObject(panelDC, panel);
        BitBlt(dc, subtitlePanelX, subtitlePanelY, subtitlePanelWidth, subtitlePanelHeight, panelDC, 0, 0, SRCCOPY);
        SelectObject(panelDC, kept);
        DeleteDC(panelDC);
        DeleteObject(panel);
    }
    ScreenLayout l = computeScreenLayout(500, 292, percent);
    HFONT font = SkinWindow::createSkinFont(L"MS Sans Serif", scaleLength(buttonWordHeight, percent), 0);
    HGDIOBJ kept = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(150, 178, 222));
    // Right-to-left text is placed by its end, at the scaled right edge, so its length moves only
    // its left side.
    if (screenScriptFont.rightToLeft)
        drawStringEndingAt(dc, scaleLength(subtitleRight, percent), l.subtitle.y, shown.c_str());
    else
        drawString(dc, l.subtitle.x, l.subtitle.y, shown.c_str());
    SelectObject(dc, kept);
    DeleteObject(font);
}
