#include "printing/ExportSideFiles.h"

#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TIOError.h"
#include "outside/common/TXmlIO.h"
#include "platform/SideFile.h"
#include "printing/TerminalVariableFile.h"
#include "variables/TOperators.h"

#include <QScopeGuard>


namespace ExportSideFiles {

namespace {

// The label's text form of its variables (and functions).
QByteArray LabelTextForm(TLabel& label, bool withFunctions) {
  const bool textForm = label.GetTextForm();
  const auto restore = qScopeGuard([&label, textForm] { label.SetTextForm(textForm); });
  label.SetTextForm(true);
  TProfileIO io;
  io.SetSection("GENERAL", "varonly");
  label.SaveVars(io);
  if (withFunctions)
    label.SaveOperators(label.GetOperators(), io, false);
  return io.Text();
}

// The program names the side file beside the user's, so it is written only in its own name's place:
// a link, a pipe or another account's file there is refused with its name.
void Write(const QString& path, const QByteArray& bytes) {
  QString error;
  if (!SideFile::write(path, bytes, &error))
    FailIO(QStringLiteral("%1: %2").arg(path, error));
}

// An earlier export's file goes first, so that a writer's failure leaves none.
void RemoveEarlier(const QString& path) {
  QString error;
  if (!SideFile::remove(path, &error))
    FailIO(QStringLiteral("%1: %2").arg(path, error));
}

} // namespace

void WriteTextForm(TLabel& label, const QString& path, bool withFunctions) {
  RemoveEarlier(path);
  Write(path, TerminalVariableFile::FromTextForm(LabelTextForm(label, withFunctions)));
}

void WriteXml(TLabel& label, const QString& path, const QString& jobFile) {
  RemoveEarlier(path);
  TXmlIO io;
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
  Write(path, io.Text());
}

} // namespace ExportSideFiles
