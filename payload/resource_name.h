#pragma once

// Turns a stored (upper-case) resource name into the file name written:
// GLIMMEROCK__DEMO.8BF becomes GlimmerockDemo.8bf. Works in place; the
// result is never longer than the input.
char *normalizeResourceName(char *name);
