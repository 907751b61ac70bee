#pragma once
// The open and save dialogs of the open/save library. The caller describes the dialog in a
// TVoraOpenSaveDataExTag; the library makes a plan of it (start folder, name box, file types,
// default extension, mode) for the user interface to show, and writes the user's choice back into
// the record.
//
// File types come as "description|patterns|description|patterns|", the patterns of one type
// separated by ";" ("*.lbl;*.lbt"); "*.*" stands for every file.
// The choice goes back as the Windows dialogs give it: one file as its full path; several as
// their folder followed by their names, each ending in a NUL, with one more NUL at the end.
// The dialogs browse local folders; a web location typed into the name box (or kept there, when
// the document came from one) goes back unchanged.

#include "platform/WindowHandle.h"

#include <QString>
#include <QStringList>

#include <functional>

// Flag bits of the record, with their Windows numbers.
inline constexpr quint32 OFN_READONLY = 0x1, OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4,
                         OFN_ALLOWMULTISELECT = 0x200;

struct TVoraOpenSaveDataExTag {
  HWND owner = 0;
  QString file;            // out: the choice
  QString filter;          // the file types
  QString initialDir;      // where the dialog starts
  QString initialFileName; // the name box's text; a path in it also gives the start folder
  QString defaultExt;      // added to a typed name without an extension ("lbl")
  quint32 flags = 0;       // OFN_ bits
  quint32 filterIndex = 0; // in: 0 or the 1-based type shown first; out: the 1-based type chosen
  QString title;           // the dialog's caption; empty: the dialog's own
};

struct FileDialogPlan {
  enum class Mode { Open, OpenMany, Save };
  HWND owner = 0;
  Mode mode = Mode::Open;
  QString folder;          // a local folder that exists
  QString fileName;        // the name box's text
  QStringList nameFilters; // "description (pattern pattern)"
  int selectedFilter = 0;  // 0-based
  QString defaultSuffix;
  bool bConfirmOverwrite = false;
  QString title;           // empty: the dialog's own caption
};

struct FileDialogChoice {
  QStringList files; // full local paths, or one web location
  int filter = 0;    // 0-based
};

namespace VoraOpen {

// A path that holds "http://" or "https://" anywhere, in any case.
bool IsWebLocation(const QString& path);

QStringList NameFilters(const QString& filter);
FileDialogPlan PlanFileDialog(const TVoraOpenSaveDataExTag& data, bool bSave);
// What the dialog chose: the typed text when it is a web location, else the selected files.
QStringList ChosenFiles(const QString& typedText, const QStringList& selected);
// The record's form of the choice (see above); empty for none.
QString ChosenFileText(const QStringList& files);

// Shows the plan and fills the choice; false when the user cancelled.
using FileDialog = std::function<bool(const FileDialogPlan& plan, FileDialogChoice& choice)>;
// The user interface installs its dialog; without one the dialogs fail.
void SetFileDialog(FileDialog dialog);

// 0 when the user chose, with data.file and data.filterIndex set; otherwise non-zero and the
// record unchanged (VGetLastError tells why, unless the user cancelled).
int VoraFileOpenDialog(TVoraOpenSaveDataExTag& data);
int VoraFileSaveDialog(TVoraOpenSaveDataExTag& data);

}  // namespace VoraOpen
