// The application's job files: the run of one file and the two commands that let the user choose it.

#include "shell/voraApp.h"

#include "core/TDeskTop.h"
#include "core/TVoraOpenSave.h"

#include <QFileInfo>

namespace {

constexpr char kJobFilter[] = "Job files|*.job|XML files|*.xml|CSV (comma separated) files|*.csv|";

// XML and CSV job files would need a conversion into macro lines, which the program does not have:
// they run nothing.
bool IsMacroJobFile(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  return suffix.compare(QLatin1String("xml"), Qt::CaseInsensitive) != 0 &&
         suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) != 0;
}

} // namespace

JobFileOutcome voraApp::AutoPrint(const QString& path, int printType) {
  return RunJobFile(Interpreter, path, printType);
}

void voraApp::CmAutomaticPrint() { RunJobCommand(PrintAutomatic); }

void voraApp::CmAutoSimulate() { RunJobCommand(PrintSimulation); }

void voraApp::RunJobCommand(int printType) {
  TVoraOpenSaveDataExTag choice;
  choice.filter = QLatin1String(kJobFilter);
  choice.filterIndex = 1;
  choice.initialDir = JobDirectory.isEmpty() ? DeskTop.sLabelsDir : JobDirectory;
  choice.flags = OFN_HIDEREADONLY;
  if (VoraOpenSave.OpenFileDialog(choice) == 0 && !choice.file.isEmpty()) {
    JobDirectory = QFileInfo(choice.file).absolutePath();
    if (voraDocument* edited = ActiveDesignDocument())
      Interpreter.BindJobDocument(edited);
    if (IsMacroJobFile(choice.file))
      AutoPrint(choice.file, printType);
  }
  Interpreter.ReleaseJobDocument();
}
