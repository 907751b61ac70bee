#pragma once
// The program's language number for the system's default language.

// The language number for a Windows language id: 0 (English) for an id without one.
int GetCurVoraLanguage(int languageId);
// The language number for the system's default language.
int GetCurVoraLanguage();
