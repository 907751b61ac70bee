#pragma once
// The character set of the keyboard layout's locale, which new texts and fonts missing on a printer
// take. The locale is the user's (QLocale), unless the setting "KeyboardLocale" under the program's
// "Settings" key names another one (e.g. "el_GR").

#include <QLocale>

#include <cstdint>

// The Windows character set of the locale's default ANSI code page, by the first byte of its font
// signature: Latin 1 0, Central European 238, Cyrillic 204, Greek 161, Turkish 162, Hebrew 177,
// Arabic 178, Baltic 186; any other script 1 (DEFAULT_CHARSET).
uint8_t CharSetOfLocale(const QLocale& locale);
uint8_t KeyboardCharSet();
