#include "servers/downloader/TerminalFiles.h"

#include "servers/downloader/BasicProgram.h"

#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/SideFile.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The five bytes that tell the terminal to print Unicode.
const QByteArray kUnicodeContent = QByteArrayLiteral("U\0U\r\n");
const QByteArray kUnicodeName = QByteArrayLiteral("UNICODE.DAT");
constexpr qint64 kMaxJobSize = TJobSplit::kMaxJobSize;

}  // namespace

QString DownloadJob::FolderOf(const QString& labelPath) {
  return labelPath.endsWith(QLatin1Char('/')) ? labelPath : labelPath + QLatin1Char('/');
}

QString DownloadJob::BaseNameOf(const QString& labelName) {
  return labelName.left(kBaseNameLength);
}

QByteArray DownloadJob::TerminalBase() const {
  QByteArray base = CodePages::toNarrow(BaseName, DownloadJob::kTerminalCodePage);
  for (char& byte : base)
    if (byte >= 'a' && byte <= 'z')
      byte = char(byte - 'a' + 'A');
  return base;
}

QString DownloadJob::BaseFile(const char* extension) const {
  return LabelFolder + BaseName + QLatin1String(extension);
}

QString DownloadJob::Tr(const char* text) const {
  const QString designed = QString::fromUtf8(text);
  return Translate ? Translate(designed) : designed;
}

void DownloadJob::Report(const QString& text, const QString& caption) const {
  MessageBox(0, text, caption, MB_OK);
}

bool IsPlainLabelName(const QString& labelName) {
  return !labelName.contains(QLatin1Char('/')) && !labelName.contains(QLatin1Char('\\')) &&
         !labelName.contains(QStringLiteral(".."));
}

// The export's files are read as the print reads its counter file: what another account put at
// the name (a link, a pipe, its own file) is refused, naming the file and why.
std::optional<QByteArray> TerminalFiles::Read(const QString& path, qint64 limit) const {
  std::optional<QByteArray> bytes;
  QString error;
  if (SideFile::read(path, limit, bytes, &error) && bytes)
    return bytes;
  if (error.isEmpty())
    job_.Report(job_.Tr(TerminalFileTexts::kCannotFindFiles));
  else
    job_.Report(job_.Tr(TerminalFileTexts::kCannotRead).replace(QStringLiteral("%s"), path) + QLatin1Char(' ') + error);
  return std::nullopt;
}

// The files made for the terminal are side files too: what another account put at their names is
// refused, and a link there is replaced, never written through.
bool TerminalFiles::Write(const QString& path, const QByteArray& bytes) const {
  QString error;
  if (SideFile::write(path, bytes, &error))
    return true;
  job_.Report(job_.Tr(TerminalFileTexts::kCannotWrite).replace(QStringLiteral("%s"), path) + QLatin1Char(' ') + error);
  return false;
}

bool TerminalFiles::BuildDownloadFiles() {
  if (!IsPlainLabelName(job_.LabelName) || !IsPlainLabelName(job_.BaseName)) {
    job_.Report(job_.Tr(TerminalFileTexts::kBadLabelName));
    return false;
  }
  const QString stem = job_.LabelFolder + job_.LabelName;
  if (!QFileInfo::exists(stem + QStringLiteral(".lvr")) || !QFileInfo::exists(stem + QStringLiteral(".pnl"))) {
    job_.Report(job_.Tr(TerminalFileTexts::kCannotFindFiles));
    return false;
  }
  toSend_.clear();
  const std::optional<QByteArray> variables = Read(stem + QStringLiteral(".lvr"), IniFile::kMaxFileSize);
  if (!variables || !ReadLvrText(*variables, stem + QStringLiteral(".lvr"), tables_, job_.Translate))
    return false;
  const std::optional<QByteArray> printerJob = Read(stem + QStringLiteral(".pnl"), kMaxJobSize);
  if (!printerJob || !BuildDatAndCnt(*printerJob))
    return false;
  const std::optional<QByteArray> program = TBasicProgram(job_, tables_, marks_).WriteBasicProgram();
  if (!program || !Write(job_.BaseFile(".bas"), *program))
    return false;
  toSend_.prepend(job_.BaseFile(".bas"));
  return true;
}

bool TerminalFiles::BuildDatAndCnt(const QByteArray& printerJob) {
  const std::optional<SplitJob> split = TJobSplit(tables_).BuildDatAndCnt(printerJob);
  if (!split) {
    job_.Report(job_.Tr(TJobSplit::kDamagedJob));
    return false;
  }
  marks_ = split->Marks;
  const QByteArray base = job_.TerminalBase();
  if (!Write(job_.BaseFile(".cnt"), split->Records) || !Write(job_.BaseFile(".tmp"), split->FixedBytes) ||
      !Write(job_.BaseFile(".dat"), DownloadHeader(base + ".DAT", split->FixedBytes.size()) + split->FixedBytes))
    return false;
  toSend_.append(job_.BaseFile(".dat"));
  if (marks_.Unicode) {
    const QString unicode = job_.LabelFolder + QLatin1String(TerminalFileTexts::kUnicodeFile);
    if (!Write(unicode, DownloadHeader(kUnicodeName, kUnicodeContent.size()) + kUnicodeContent))
      return false;
    // The terminal learns to print Unicode right after the data.
    toSend_.append(unicode);
  }
  // Every line of the record list already ends in CR LF.
  if (!Write(job_.BaseFile(".ctm"), DownloadHeader(base + ".CNT", split->Records.size()) + split->Records))
    return false;
  toSend_.append(job_.BaseFile(".ctm"));
  return true;
}
