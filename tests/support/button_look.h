// A screen button as the installer shows it: its worded picture where the
// image carries one for the set and the words shown are the worded ones,
// else its wordless picture with the word drawn over it as the skin draws
// it. For tests that compare the window with the pictures.
#pragma once
#include <windows.h>
#include <string>

// The button's pictures: buttonExit, buttonInstall or buttonFinish of
// app/button_words.h.
unsigned wordlessButtonId(int button);
unsigned wordedButtonId(int button);

// The word over a picture held in `dc` (its size width x height, at its
// origin), in the button font at the scale in the current script face.
void drawButtonWord(HDC dc, int width, int height, int button, const std::wstring &word, int percent);

// The bitmap of the button as the screen shows it with `word` (empty: the
// kit's English word), from the set at the scale; `picture` loads a
// picture of the image by 1x id. Null when the picture cannot be had.
template <class Load>
HBITMAP buttonAsShown(HMODULE image, int button, int set, int percent, const std::wstring &word, Load picture);
bool showsWordedButton(HMODULE image, int button, int set, const std::wstring &word);
std::wstring englishButtonWord(int button);

template <class Load>
HBITMAP buttonAsShown(HMODULE image, int button, int set, int percent, const std::wstring &word, Load picture)
{
    std::wstring shown = word.empty() ? englishButtonWord(button) : word;
    if (showsWordedButton(image, button, set, shown))
        return picture(wordedButtonId(button));
    HBITMAP bitmap = picture(wordlessButtonId(button));
    BITMAP info = {};
    if (!bitmap || !GetObjectA(bitmap, sizeof info, &info))
        return bitmap;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ kept = SelectObject(dc, bitmap);
    drawButtonWord(dc, info.bmWidth, info.bmHeight, button, shown, percent);
    SelectObject(dc, kept);
    DeleteDC(dc);
    return bitmap;
}

// The button of that wordless id (buttonExit, ...), or -1 for another picture.
int buttonOfId(unsigned id);

// A picture of the image by 1x id, a button's as the English screen at 1x
// shows it.
HBITMAP loadShownAtOneX(HMODULE image, unsigned id);

// The kit's panel subtitle as the screen shows it over a background of the
// set at the scale held in `dc` (its origin the window's): on a 1x
// background that carries another, the panel's picture without it and the
// subtitle drawn; elsewhere drawn; nothing where the image has no subtitle
// (a maker's artwork) or the background carries this one. `subtitle`
// empty: the kit's English one.
void drawSubtitleAsShown(HDC dc, HMODULE image, int set, int percent, const std::wstring &subtitle);
