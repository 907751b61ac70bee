#pragma once
// The preferences the registry holds, each declared once in one table: its section, its value name,
// how the registry stores it, the member of TDeskTop it fills, the default a missing value gives and
// the bounds a value must keep. TDeskTop's loading reads the table group by group at the step its
// values belong to, and its saving writes the table's values of the user's sections: a value cannot
// be read under one name and written under another, and a new preference is one line. The values
// other parts keep for themselves (the main window's placement, the recent labels, ...) are rows of
// a second table, read and written where they are used. Nothing else opens the program's registry
// key (ctest settings_rules).
//
// A value outside its bounds is logged and read as its default. Texts are narrow in the registry
// (the ANSI code page) and read with at most their length in characters.

#include "platform/TColor.h"

#include <QString>
#include <QStringList>

#include <vector>

class TDeskTop;
class TRegProfile;

namespace DeskTopSettings {

// The registry sections of the preferences below "SOFTWARE\Quendal\Corvane\5.0", and that key
// itself, the user's and the machine's.
enum class Section {
  Desktop, Grid, Language, CustomColors, Production, GUIProfile, Special, Import, Other,
  Recent, MainWindow, Settings, UserRoot, MachineRoot
};
// The section opened as the preferences open it: the user's with or without the machine's as the
// fallback, or the machine's for reading only.
TRegProfile Open(Section section);

// The longest text the preferences read unless a value says otherwise.
inline constexpr int kTextLength = 512;
// The forms of the values the table leaves to TDeskTop (lists, generated names): a text of at most
// length characters, narrow in the registry (the ANSI code page), or the fallback when missing; a
// colour from the decimal text of its Windows value (red in the low byte), the digits up to the
// first other character.
QString ReadText(TRegProfile& section, const char* name, const QString& fallback = {}, int length = kTextLength);
TColor ParseColor(const QString& text);

// The steps of the preferences' loading, in the order TDeskTop::Load reaches them.
enum class Group {
  SystemFolders,    // the system, local system and templates folders
  Desktop,          // zoom, colours, working folders, unit, previews, fonts, logging, graphics
  Grid,             // the grid and guide lines (after the unit, which their lengths are in)
  Production,       // the production options
  Texts,            // the alignment direction and the text delimiters
  CustomColors,     // the colour dialog's 16 custom colours
  Special,          // the machine-wide special switches
  ProductionViews,  // the view modes and the progress options
  Other,            // the machine-wide branding switches
  Branding,         // the branding texts, read only when branding is on
  GUI,              // the wizard usage and the dialog modes (also read again by the main frame)
  Language,         // the current language module (read by the shell before the preferences)
  Written,          // values only written: their members are set at run time
};

// The machine-wide section opened for writing, where the machine's settings may be written (a
// machine section is writable only when bWriteToHKLM is set).
TRegProfile OpenMachineWide(Section section);

// Reads the values of the group into the preferences.
void Read(TDeskTop& desk, Group group);
// Reads the one preference the member holds again, as the registry holds it now, for a step that
// reads it where it uses it (another program may have changed it since the start). The member is
// one the table declares (bool or int).
template <class Value>
void ReadAgain(TDeskTop& desk, Value TDeskTop::*member);
// Writes the one preference the member holds into its machine-wide section, where that may be
// written; the member is one of a machine-wide section the table declares.
template <class Value>
void WriteMachineWide(const TDeskTop& desk, Value TDeskTop::*member);
// Writes the values of the user's sections that changed since they were last written, the
// language's only with language; each settings file is rewritten once at most.
void Write(const TDeskTop& desk, bool language);

// The preferences other parts of the program keep for themselves, read and written where they are
// used.
enum class Kept {
  WindowLeft, WindowTop, WindowRight, WindowBottom,  // the main window's rectangle inside its frame
  WindowShow,       // how the main window shows: 3 maximised, 5 normal
  KeyboardLocale,   // the locale whose character set typed text takes, in place of the user's
  CrashReportSize,  // the size of the crash report the user was last told of
  InstallFolder,    // the installation folder, which the installation writes
  RecentCount,      // how many recent labels are kept (ReadRecentFiles)
  RecentFiles,      // the recent labels (ReadRecentFiles)
};
// Whether the preference holds a value.
bool IsStored(Kept kept);
// The value the preference holds, or its default.
int ReadNumber(Kept kept);
QString ReadText(Kept kept);
// False when the preference's section cannot be written: nothing is kept then.
bool Write(Kept kept, int value);
bool Write(Kept kept, const QString& text);

// The recent labels, the newest first, without empty entries: at most the side bars' list
// (VBarsLibrary::kMaxRecentFiles).
QStringList ReadRecentFiles();
// Keeps the recent labels (at most the side bars' list, the newest first) in one write of the
// settings, and writes nothing when they are kept so already.
void WriteRecentFiles(const std::vector<QString>& files);

}  // namespace DeskTopSettings
