#pragma once
// The program-wide services: built by ConstructGlobals once the preferences' setup file was read
// and the language module chosen, released by DestructGlobals when the application object ends.
// Each step writes its run-log entry.

#include <QString>

#include <memory>

class TAlgo;
class TBarServerBase;

extern std::unique_ptr<TBarServerBase> BarServerBase;
extern std::unique_ptr<TAlgo> Algo;
// Set by the command-line switch "novora".
extern bool bNoVoraMode;

// The three-letter help-file suffix of a language id (1 to 31); "ENG" outside the table.
QString HelpLanguageSuffix(int languageId);
// The id of the user-interface language the preferences chose (English, 1, when none).
int CurrentLanguageId();

// Builds the services in their fixed order. Throws TXOwl when the system files are missing or the
// system folder cannot be written, rethrows the preferences' failures, and rethrows (after the
// "Fatal Error" box) when the database-session server cannot be bound or started.
void ConstructGlobals();
// Releases the services in their fixed order.
void DestructGlobals();

// The database engine: marked started by the database dialogs; IsEngineOpened is true until then,
// and afterwards while the session client exists.
void StartEngine();
void StopEngine();
bool IsEngineOpened(bool = false);

// Progress notifications of the loader, the saver and the database wizard: they show nothing.
void ShowProgress(const QString&, int);
void HideProgress();
void SetProgressLabel(const QString&);
void SetProgressLabel();
void SetProgressText(int, int);
void SetProgressValue(int);
