#include "printing/ExportSideFiles.h"

#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TIOError.h"
#include "outside/common/TXmlIO.h"
#include "platform/FileReplace.h"
#include "printing/TerminalVariableFile.h"
#include "variables/TOperators.h"

#include <QFile>
#include <QScopeGuard>


namespace ExportSideFiles {

namespace {

// The label's text form of its variables (and functions), written through a file of its own
// beside the side file and removed again.
QByteArray LabelTextForm(TLabel& label, const QString& path, bool withFunctions) {
  const QString textFile = path + QStringLiteral(".textform");
  QFile::remove(textFile);
  const auto removeText = qScopeGuard([&textFile] { QFile::remove(textFile); });
  const bool textForm = label.GetTextForm();
  const auto restore = qScopeGuard([&label, textForm] { label.SetTextForm(textForm); });
  label.SetTextForm(true);
  {
    TProfileIO io(textFile);
    io.SetSection("GENERAL", "varonly");
    label.SaveVars(io);
    if (withFunctions)
      label.SaveOperators(label.GetOperators(), io, false);
    io.Close();
  }
  QFile file(textFile);
  if (!file.open(QIODevice::ReadOnly))
    FailIO(QStringLiteral("the text form cannot be read back"));
  return file.readAll();
}

} // namespace

void WriteTextForm(TLabel& label, const QString& path, bool withFunctions) {
  QFile::remove(path);
  const QByteArray text = LabelTextForm(label, path, withFunctions);
  QString error;
  if (!FileReplace::write(path, TerminalVariableFile::FromTextForm(text), &error))
    FailIO(error);
}

void WriteXml(TLabel& label, const QString& path, const QString& jobFile) {
  QFile::remove(path);
  TXmlIO io(path);
  io.Createtag("Label");
  io.Createtag("General");
  io.Write("2.0", "Version", 0);
  io.CloseCurrentTag();
  label.SaveVars(io);
  label.SaveOperators(label.GetOperators(), io, false);
  io.Createtag("Data");
  io.Write(jobFile.toLocal8Bit().constData(), "File", 0);
  io.CloseCurrentTag();
  io.CloseCurrentTag();
  io.Close();
}

} // namespace ExportSideFiles
