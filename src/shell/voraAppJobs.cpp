// The application's job files: the run of one file and the two commands that let the user choose it.

#include "shell/voraApp.h"

#include "core/HelpUtilities.h"
#include "core/TDeskTop.h"
#include "core/TVoraOpenSave.h"

#include <QFile>
#include <QFileInfo>

namespace {

constexpr char kJobFilter[] = "Job files|*.job|XML files|*.xml|CSV (comma separated) files|*.csv|";

} // namespace

JobFileOutcome voraApp::AutoPrint(const QString& path, int printType) {
  return RunJobFile(Interpreter, path, printType);
}

int voraApp::GetJobType(const QString& path) {
  const QString suffix = QFileInfo(path).suffix();
  if (suffix.compare(QLatin1String("xml"), Qt::CaseInsensitive) == 0)
    return kXmlJob;
  if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0)
    return kCsvJob;
  return kMacroJob;
}

// No conversion of XML or CSV jobs into macro lines exists: such a file runs nothing.
QString voraApp::ConvertToVoraJobFile(const QString&, int) { return {}; }

void voraApp::CmAutomaticPrint() { RunJobCommand(CM_AUTOMATICPRINT, PrintAutomatic); }

void voraApp::CmAutoSimulate() { RunJobCommand(CM_AUTOSIMULATE, PrintSimulation); }

void voraApp::RunJobCommand(int command, int printType) {
  if (::HelpInsteadOfCommand(0, command))
    return;
  TVoraOpenSaveDataExTag choice;
  choice.owner = MainWindowHandle();
  choice.filter = QLatin1String(kJobFilter);
  choice.filterIndex = 1;
  choice.initialDir = JobDirectory.isEmpty() ? DeskTop.sLabelsDir : JobDirectory;
  choice.flags = OFN_HIDEREADONLY;
  if (VoraOpenSave.OpenFileDialog(choice) == 0 && !choice.file.isEmpty()) {
    JobDirectory = QFileInfo(choice.file).absolutePath();
    // Without a LABEL line the job works on the label being edited.
    if (voraDocument* edited = ActiveDesignDocument())
      Interpreter.BindJobDocument(edited);
    const int type = GetJobType(choice.file);
    const QString job = type == kMacroJob ? choice.file : ConvertToVoraJobFile(choice.file, type);
    if (!job.isEmpty()) {
      AutoPrint(job, printType);
      if (type != kMacroJob)
        QFile::remove(job);
    }
  }
  // A label the job opened is closed; one the user had open stays.
  Interpreter.ReleaseJobDocument();
}
