// A job's lines run by the application's job interpreter (voraApp::OneLineProduction) as a job run
// hands them on, against a label saved in the labels folder on the shipped 203-dpi printer: the
// input split at line feeds, at most kMaxLines lines, in UTF-8; the job stops at the first line
// that fails. Left out are the lines whose paths or amounts come from the job's author rather than
// from a file this target reads: DELETEFILE, CREATEFILE, IMPORTLABEL, EXPORTLABEL, PORT (a file to
// print into), a LABEL naming a file outside the labels folder, and prints of more than a few labels.
#include "core/MacroParser.h"
#include "core/ResourceModule.h"
#include "core/TDeskTop.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "label/TLabel.h"
#include "platform/Folders.h"
#include "platform/MessageBox.h"
#include "printer/TVoraPrinter.h"
#include "shell/voraApp.h"
#include "storage/voraDocument.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QDir>
#include <QList>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kMaxLines = 16;
constexpr int kMostLabels = 3;
constexpr int kMostCopies = 2;

bool IsLeftOut(const TParseResult& line) {
  switch (line.Code) {
  case TParseResult::kDeleteFile:
  case TParseResult::kCreateFile:
  case TParseResult::kImportLabel:
  case TParseResult::kExportLabel:
  case TParseResult::kPort:
    return true;
  case TParseResult::kLabel:
    return line.Text.contains('/') || line.Text.contains('\\');
  case TParseResult::kPrint:
  case TParseResult::kSessionPrint:
    return line.Quantity < 0 || line.Quantity > kMostLabels || line.SkipLabels < 0 || line.SkipLabels > kMostLabels ||
           line.nCopies < 0 || line.nCopies > kMostCopies || line.NumberOfLabelSets < 0 ||
           line.NumberOfLabelSets > kMostCopies;
  default:
    return false;
  }
}

// The job label "a.lbl" in the labels folder, the scratch folder, once per process.
void PrepareJobLabel() {
  static const bool prepared = [] {
    fuzz::PrepareLabelFiles();
    if (!LoadResourceModule(QStringLiteral("LANGMOD32.DLL")))
      std::abort();  // the shipped language module holds the interpreter's reports
    SetMessageBoxHandler([](HWND, const QString&, const QString&, unsigned) { return IDOK; });
    DeskTop.sLabelsDir = fuzz::ScratchFolder();
    voraDocument document;
    TLabel& label = *document.GetLabel();
    label.GetPrinter().SetVoraPrinter(QStringLiteral("Tandrel Thermal 203"));
    label.ChangePrinter(false, false, true);
    static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Customer"))->Length = 10;
    if (!document.SetDocPath(QDir(fuzz::ScratchFolder()).filePath(QStringLiteral("a.lbl"))) || !document.Commit(true))
      std::abort();
    return true;
  }();
  (void)prepared;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PrepareJobLabel();
  const QList<QByteArray> lines = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)).split('\n');
  {
    voraApp application;
    for (qsizetype n = 0; n < lines.size() && n < kMaxLines; ++n) {
      const QString line = QString::fromUtf8(lines[n]);
      // Looked at as the interpreter will parse it; a TEXTQUALIFIER line sets its qualifier then.
      const unsigned char qualifier = DataDelimiter;
      const TParseResult parsed = Parse(line);
      DataDelimiter = qualifier;
      if (IsLeftOut(parsed))
        continue;
      if (!application.OneLineProduction(PrintAutomatic, line))
        break;
    }
  }
  DataDelimiter = '"';
  // The printed pages go, so that a long run does not fill the disk.
  QDir(Folders::stateFolder() + QStringLiteral("/printer-output")).removeRecursively();
  fuzz::ForgetErrors();
  return 0;
}
