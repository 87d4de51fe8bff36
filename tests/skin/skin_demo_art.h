// Pictures of the skin demo, written by make_skin_art.py.
#pragma once

#define DEMO_BACKGROUND 401  // 64 x 64 tile
#define DEMO_INSTALL 402     // 60 x 19 button
#define DEMO_EXIT 403        // 60 x 19 button
#define DEMO_CHECK 404       // 52 x 13 strip: off, off pressed, on, on pressed
#define DEMO_LOGO 405        // 40 x 40, white outside the disc
#define DEMO_HAND_CURSOR 120
