// Label import through the converter libraries that the preferences list ("Import": "nFilters",
// "Filter1" ...): the import command, the one conversion that the command and the job line share,
// and the start of the batch converter.
#include "shell/voraApp.h"

#include "core/ErrorHandler.h"
#include "core/ResourceModule.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TSilentError.h"
#include "outside/open/FileDialogs.h"
#include "platform/Folders.h"
#include "shell/ConverterLibrary.h"
#include "shell/TImporter.h"
#include "storage/TCommonDocData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <cstdlib>
#include <unistd.h>

namespace {

// The converter's error text of a silent run.
constexpr int kErrorTextSize = 255;

std::vector<TImporter> ReadImporters() {
  std::vector<TImporter> importers;
  int formats = 0;
  for (const QString& file : DeskTop.filters.mid(0, DeskTop.nFilters)) {
    importers.emplace_back(file, formats);
    formats += importers.back().nFormats;
  }
  return importers;
}

// "name|mask|" for every format of the usable importers, as long as the text stays within its
// limit: the formats that do not fit are not offered.
QString ImportFilter(const std::vector<TImporter>& importers) {
  QString filter;
  for (const TImporter& importer : importers) {
    for (int i = 0; i < importer.nFormats; ++i) {
      const QString entry = importer.FormatNames[i] + QLatin1Char('|') + importer.FileMasks[i] + QLatin1Char('|');
      if (filter.size() + entry.size() > voraApp::kImportFilterLimit)
        return filter;
      filter += entry;
    }
  }
  return filter;
}

// A new empty file "vimpXXXXXX.lbt" in the import folder (the temporary folder when none is set),
// made private to the user; empty when it cannot be made.
QString MakeTemporaryImportFile(const QString& folder) {
  const QString placed = folder.isEmpty() ? Folders::temporaryFolder() : folder;
  QByteArray name = QFile::encodeName(QDir(placed).filePath(QStringLiteral("vimpXXXXXX.lbt")));
  const int fd = mkstemps(name.data(), 4);
  if (fd < 0)
    return QString();
  close(fd);
  return QFile::decodeName(name);
}

}  // namespace

void voraApp::CmImport() {
  if (DeskTop.nFilters == 0) {
    ErrorHandler(kNoConverters, 0);
    return;
  }
  QString converted;
  {
    const std::vector<TImporter> importers = ReadImporters();
    const QString filter = ImportFilter(importers);
    if (filter.isEmpty()) {
      ErrorHandler(kNoConverters, 0);
      return;
    }
    TVoraOpenSaveDataExTag dialog;
    dialog.owner = 0;
    dialog.filter = filter;
    dialog.initialDir = DeskTop.sImportDir;
    dialog.flags = OFN_HIDEREADONLY;
    dialog.title = ResourceText(kImportDialogTitle);
    if (VoraOpen::VoraFileOpenDialog(dialog) != 0)
      return;
    const int k = static_cast<int>(dialog.filterIndex);
    for (size_t i = 0; i < importers.size(); ++i) {
      const int format = importers[i].FormatOfEntry(k);
      if (format == 0)
        continue;
      converted = MakeTemporaryImportFile(DeskTop.sImportDir);
      if (!converted.isEmpty() && !ImportLabel(static_cast<int>(i), format, dialog.file, converted)) {
        QFile::remove(converted);
        converted.clear();
      }
      break;
    }
  }
  if (!converted.isEmpty()) {
    LabelFromTextForm(converted, QString());
    QFile::remove(converted);
  }
}

bool voraApp::ImportLabel(int library, int format, const QString& source, const QString& output) {
  // A job line may name a converter that is not there: it is told, not passed over in silence.
  if (library < 0 || library >= DeskTop.nFilters || library >= DeskTop.filters.size()) {
    ErrorHandler(kNoConverters, 0);
    return false;
  }
  const ConverterLibrary converter(DeskTop.filters[library]);
  const auto convert = converter.Find<ConverterLibrary::ConvertFileEntry>("ConvertFile");
  if (!convert) {
    ErrorHandler(kNoConverters, 0);
    return false;
  }
  WriteLog("....ImportLabel %s\r\n", source.toLocal8Bit().constData());
  const int result = convert(QFile::encodeName(source).constData(), QFile::encodeName(output).constData(), format);
  if (result == 0)
    return true;
  if (result > 0) {
    ErrorHandler(result, 0);
    return false;
  }
  if (bSilentError) {
    char text[kErrorTextSize + 1] = {};
    if (const auto getErrorMsg = converter.Find<ConverterLibrary::GetErrorMsgEntry>("GetErrorMsg"))
      getErrorMsg(text, kErrorTextSize);
    text[kErrorTextSize] = '\0';
    SilentError.nErrorID = result;
    SilentError.sErrorMessage = QString::fromLocal8Bit(text);
  } else if (const auto showErrorMsg = converter.Find<ConverterLibrary::ShowErrorMsgEntry>("ShowErrorMsg")) {
    const QByteArray text = ResourceText(kConverterFailedText).toLocal8Bit();
    const QByteArray caption = ResourceText(kImportCaption).toLocal8Bit();
    showErrorMsg(MainWindowHandle(), text.constData(), caption.constData());
  }
  return false;
}

QString voraApp::BatchConverterPath() {
  return QDir(Folders::programFolder()).filePath(QLatin1String(kBatchConverter));
}

bool voraApp::CeBatchImport() const { return QFileInfo(BatchConverterPath()).isExecutable(); }

// Started by its own path, with no shell and no arguments; it runs on its own.
void voraApp::CmBatchImport() {
  if (!QProcess::startDetached(BatchConverterPath(), {}))
    WriteLog("....The batch converter could not be started\r\n");
}
