// Ids shared by the resource script and the code.
#pragma once

#define IDC_FOLDER_CHOOSER 1033
#define IDC_FOCUS_SINK 1034
// Made at run time: holds the keyboard focus for the skin's controls.
#define IDC_SKIN_FOCUS 1035
// Made at run time: the chooser's hidden label, the prompt's words for readers.
#define IDC_CHOOSER_LABEL 1036

#define PAYLOAD_RESOURCE_TYPE 3000
// The same items packed by the build (an LZMA stream), and packed pictures
// (the bitmap as a BITMAP resource holds it, packed) under their ids.
#define PAYLOAD_PACKED_TYPE 3001
#define PICTURE_PACKED_TYPE 3002
// Each payload item's check, under the item's name: the CRC-32 of the bytes
// to install as 8 hex digits, a space, and their number in decimal.
#define PAYLOAD_CHECK_TYPE 3003

#define IDB_BACKGROUND 222
#define IDB_EXIT_BUTTON 203
#define IDB_INSTALL_BUTTON 219
#define IDB_FINISH_BUTTON 220
#define IDB_LOGO 213
#define IDB_SELECTOR_STRIP 128
#define IDCUR_HAND 120
// The buttons with their words in the picture, beside the wordless ones
// above (whose words the installer draws): drawn from where the words they
// speak are the user's (IDR_WORDED_BUTTONS).
#define IDB_EXIT_WORDED 230
#define IDB_INSTALL_WORDED 231
#define IDB_FINISH_WORDED 232
// The kit's 1x background where it carries its English subtitle, without
// it: the subtitle in another language is drawn over it.
#define IDB_SUBTITLE_PANEL 233

// The same pictures at other scales (the artwork's NAME@1.25x.bmp, ...,
// hand@2.5x.cur): each under its 1x id plus the scale in percent times 100,
// of the same type as its 1x picture. IDB_BACKGROUND at 150 % is 15222, the
// cursor at 200 % 20120; at 100 % a picture keeps its own id. An installer
// carries the scales its build chose (TARNWICK_ARTWORK_SCALES), 100 always.
#define SCALED_PICTURE_ID(id, percent) ((percent) == 100 ? (id) : (percent) * 100 + (id))

// RCDATA: the components offered, made by the build from its settings.
#define IDR_COMPONENTS 300
// RCDATA: the widths of the payload's plug-in images, found by the build.
#define IDR_PAYLOAD_WIDTHS 301
// RCDATA: the product's facts as key=value lines (id, maker, product,
// publisher, version, site), in a deployable installer and its uninstaller.
#define IDR_DEPLOYMENT 302
// RCDATA: the uninstaller that a deployable installer writes, packed as a
// payload item is, its check (PAYLOAD_CHECK_TYPE) under the same id.
#define IDR_UNINSTALLER 303
// RCDATA: present in the uninstaller alone, which shares the installer's code.
#define IDR_UNINSTALLER_ROLE 304
// RCDATA: the words the worded buttons speak, Exit's, Install's and
// Finish's, a line each (UTF-8); or "*": whatever language is shown (an
// installer of one language). Absent: the buttons are wordless.
#define IDR_WORDED_BUTTONS 305
// RCDATA: the subtitle the kit's 1x background carries (UTF-8), with the
// kit's artwork alone: the screen draws the language's subtitle on it.
#define IDR_BACKGROUND_SUBTITLE 306
