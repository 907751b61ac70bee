#include "printing/ExportSideFiles.h"

#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"

#include <QFile>
#include <QScopeGuard>

namespace ExportSideFiles {

void WriteTextForm(TLabel& label, const QString& path, bool withFunctions) {
  QFile::remove(path);
  const bool textForm = label.GetTextForm();
  const auto restore = qScopeGuard([&label, textForm] { label.SetTextForm(textForm); });
  label.SetTextForm(true);
  TProfileIO io(path);
  try {
    io.SetSection("GENERAL", "varonly");
    label.SaveVars(io);
    if (withFunctions)
      label.SaveOperators(label.GetOperators(), io, false);
    io.Close();
  } catch (...) {
    io.Discard();
    throw;
  }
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
