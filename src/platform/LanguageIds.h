#pragma once
// Windows language ids (LANGID) for locales, in place of GetSystemDefaultLangID. A language maps to
// the id of its main country (German in Austria gives 1031, as German in Germany); Chinese in the
// traditional script or in Taiwan, Hong Kong or Macau gives 1028, other Chinese 2052.

#include <QLocale>

// 0 for a language without an id here.
int languageIdOf(const QLocale& locale);
// The id of the user's locale (LC_ALL, LC_MESSAGES, LANG).
int systemDefaultLanguageId();
