/*
 * Turns the caller's record into a dialog plan, lets the installed dialog show it, and packs the
 * choice back into the same record. Opening and saving take one path, ShowDialog, and differ only
 * in the save flag. The dialog itself is one function object shared by the whole process, so
 * SetFileDialog has to run before a dialog is asked for. The record is written only after a choice
 * that is not empty.
 */
#include "outside/open/FileDialogs.h"

#include "outside/open/VoraOpen.h"
#include "platform/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace VoraOpen {
namespace {

FileDialog& InstalledDialog() {
  static FileDialog dialog;
  return dialog;
}

// "*.lbl;*.LBT" -> "*.lbl *.LBT"; "*.*" matches names without a dot as well, as on Windows.
QString QtPatterns(const QString& patterns) {
  QStringList out;
  for (const QString& pattern : patterns.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
    const QString trimmed = pattern.trimmed();
    if (!trimmed.isEmpty())
      out << (trimmed == QLatin1String("*.*") ? QStringLiteral("*") : trimmed);
  }
  return out.join(QLatin1Char(' '));
}

// The start folder: the initial file's folder, else the initial folder, when it is a local folder
// that exists; the user's documents otherwise.
QString StartFolder(const TVoraOpenSaveDataExTag& data) {
  // The file name counts only when it holds a "/": for a bare name QFileInfo gives the path ".",
  // an existing folder, which would win over initialDir.
  for (const QString& candidate : {data.initialFileName.contains(QLatin1Char('/'))
                                       ? QFileInfo(data.initialFileName).path()
                                       : QString(),
                                   data.initialDir})
    if (!candidate.isEmpty() && !IsWebLocation(candidate) && QFileInfo(candidate).isDir())
      return QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
  return Folders::documentsFolder();
}

// A local path loses its folder here, since StartFolder has taken it; a web location stays whole
// so that it can be accepted unchanged.
QString NameBoxText(const QString& initialFileName) {
  if (initialFileName.isEmpty() || IsWebLocation(initialFileName))
    return initialFileName;
  return QFileInfo(initialFileName).fileName();
}

int ShowDialog(TVoraOpenSaveDataExTag& data, bool bSave) {
  // Calling an empty std::function would throw, so a missing dialog becomes an ordinary failure
  // with a text.
  if (!InstalledDialog())
    return SetLastError(QStringLiteral("No file dialog can be shown here."));
  FileDialogChoice choice;
  // Cancelling gives 1 without setting an error text, and the record still holds the caller's
  // values.
  if (!InstalledDialog()(PlanFileDialog(data, bSave), choice))
    return 1;
  const QString text = ChosenFileText(choice.files);
  if (text.isEmpty())
    return 1;
  data.file = text;
  // The choice counts from 0 and the record from 1, where 0 means no type given.
  data.filterIndex = quint32(choice.filter + 1);
  return 0;
}

}  // namespace

bool IsWebLocation(const QString& path) {
  return path.contains(QLatin1String("http://"), Qt::CaseInsensitive) ||
         path.contains(QLatin1String("https://"), Qt::CaseInsensitive);
}

QStringList NameFilters(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList filters;
  // Parts are taken in pairs. "A|*.a|B|*.b|" splits into five parts, and the empty fifth has no
  // partner, so the loop ends after two types; a description without patterns after it is dropped
  // the same way.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString description = parts[i].trimmed();
    const QString patterns = QtPatterns(parts[i + 1]);
    const QString named = QStringLiteral("(%1)").arg(patterns.isEmpty() ? QStringLiteral("*") : patterns);
    // A description that names its patterns already ("Labels (*.lbl)") is shown as it stands.
    if (description.endsWith(named))
      filters << description;
    else if (!description.isEmpty() || !patterns.isEmpty())
      filters << description + QLatin1Char(' ') + named;
  }
  return filters;
}

FileDialogPlan PlanFileDialog(const TVoraOpenSaveDataExTag& data, bool bSave) {
  FileDialogPlan plan;
  plan.owner = data.owner;
  // Saving takes precedence: the multiple-selection flag has no effect on a save dialog.
  plan.mode = bSave ? FileDialogPlan::Mode::Save
                    : (data.flags & OFN_ALLOWMULTISELECT ? FileDialogPlan::Mode::OpenMany : FileDialogPlan::Mode::Open);
  plan.folder = StartFolder(data);
  plan.fileName = NameBoxText(data.initialFileName);
  plan.nameFilters = NameFilters(data.filter);
  // 0 and 1 both select the first type. With three types, 3 gives index 2, while 4 gives index 3,
  // which is out of range and falls back to 0.
  const qsizetype index = data.filterIndex == 0 ? 0 : qsizetype(data.filterIndex) - 1;
  plan.selectedFilter = index < plan.nameFilters.size() ? int(index) : 0;
  plan.defaultSuffix = data.defaultExt.startsWith(QLatin1Char('.')) ? data.defaultExt.mid(1) : data.defaultExt;
  plan.bConfirmOverwrite = bSave && (data.flags & OFN_OVERWRITEPROMPT);
  plan.title = data.title;
  return plan;
}

QStringList ChosenFiles(const QString& typedText, const QStringList& selected) {
  const QString typed = typedText.trimmed();
  return IsWebLocation(typed) ? QStringList{typed} : selected;
}

QString ChosenFileText(const QStringList& files) {
  // value(0) gives an empty string for an empty list, which ShowDialog treats as no choice.
  if (files.size() < 2)
    return files.value(0);
  // The folder comes from the first file alone, so the files must share one folder. "/a/x.lbl" and
  // "/a/y.lbl" become "/a", "x.lbl" and "y.lbl", each with its NUL, then the closing NUL.
  QString text = QFileInfo(files.first()).path() + QChar(0);
  for (const QString& file : files)
    text += QFileInfo(file).fileName() + QChar(0);
  return text + QChar(0);
}

void SetFileDialog(FileDialog dialog) { InstalledDialog() = std::move(dialog); }

int VoraFileOpenDialog(TVoraOpenSaveDataExTag& data) { return ShowDialog(data, false); }
int VoraFileSaveDialog(TVoraOpenSaveDataExTag& data) { return ShowDialog(data, true); }

}  // namespace VoraOpen
