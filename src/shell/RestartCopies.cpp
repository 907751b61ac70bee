// Restart copies: when the session manager asks the program to save its state before the session
// ends, every open label is copied into a file of the user's own restart folder, and
// RestartManager.ini in the per-user system folder records where each copy lies, which file it
// belongs to and whether it had unsaved changes. A start with "/restartmanager" reopens the copies
// under their own names and changed states and deletes each once its label is open; the record keeps
// the copies that did not open. The format is in docs/job-files.md.

#include "shell/voraApp.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "storage/voraDocument.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>
#include <vector>
#include <unistd.h>

namespace {

constexpr char kGeneral[] = "GENERAL";
constexpr char kFiles[] = "FILES";

QByteArray Key(const char* name, int n) { return QByteArray(name) + QByteArray::number(n); }

// A new name for one copy, chosen by mkstemps in the user's own folder (no other user may enter
// it); the empty file is removed again so that the copy is written as a new document.
QString NewCopyFile() {
  const QString folder = voraApp::RestartCopyFolder();
  if (!QDir().mkpath(folder))
    return {};
  QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  QByteArray pattern = QFile::encodeName(folder + QStringLiteral("/vrmXXXXXX.lbl"));
  const int fd = ::mkstemps(pattern.data(), 4);
  if (fd < 0)
    return {};
  ::close(fd);
  ::unlink(pattern.constData());
  return QFile::decodeName(pattern);
}

} // namespace

// The copy is written through a document of its own, so the label's document stays bound to its
// own file and keeps its path, title and changed flag.
bool voraApp::WriteCopy(voraDocument& document, const QString& copy) {
  try {
    return DocManager.WriteCopyTo(document, *DocManager.GetLabelTemplate(), copy);
  } catch (const std::exception&) {
    return false;
  }
}

QString voraApp::RestartFilePath() { return Folders::systemFolder() + QStringLiteral("/RestartManager.ini"); }

QString voraApp::RestartCopyFolder() { return Folders::stateFolder() + QStringLiteral("/restart"); }

void voraApp::SaveRestartCopies() {
  IniFile ini;
  ini.setValue(kGeneral, "WasRMClosed", "1");
  // Writing a copy opens a document of its own beside them: the list to walk is taken first.
  const auto& documents = DocManager.GetDocuments();
  const qsizetype open = qsizetype(documents.size());
  std::vector<voraDocument*> labels;
  for (const auto& each : documents)
    if (auto* document = dynamic_cast<voraDocument*>(each.get()))
      labels.push_back(document);
  int n = 1;
  for (voraDocument* document : labels) {
    const QString copy = NewCopyFile();
    if (copy.isEmpty() || !WriteCopy(*document, copy))
      QFile::remove(copy);
    ini.setValue(kFiles, Key("FileOrig", n), QFile::encodeName(document->GetDocPath()));
    ini.setValue(kFiles, Key("FileTemp", n), QFile::encodeName(copy));
    ini.setValue(kFiles, Key("FileDirty", n), document->IsDirty() ? "1" : "0");
    ++n;
  }
  ini.setValue(kFiles, "nFiles", QByteArray::number(open));
  QDir().mkpath(Folders::systemFolder());
  ini.saveAs(RestartFilePath());
}

void voraApp::RestoreRestartCopies() {
  const IniFile ini(RestartFilePath());
  const bool wasClosed = ini.value(kGeneral, "WasRMClosed", "0").toInt() != 0;
  const int count = wasClosed ? ini.value(kFiles, "nFiles", "0").toInt() : 0;
  const QString folder = QFileInfo(RestartCopyFolder()).absoluteFilePath();
  IniFile kept;
  int keptCount = 0;
  bRestored = true;
  for (int n = 1; n <= count; ++n) {
    const QString copy = QFile::decodeName(ini.value(kFiles, Key("FileTemp", n)));
    // Only copies of the restart folder are opened and deleted, never a file the record names elsewhere.
    if (copy.isEmpty() || QFileInfo(copy).absolutePath() != folder || !QFileInfo(copy).isFile())
      continue;
    TDocTemplate* tpl = DocManager.MatchTemplate(copy);
    TDocument* document = tpl ? DocManager.CreateDoc(tpl, copy, 0) : nullptr;
    if (!document) {
      // Unsaved work is never thrown away: the copy waits for the next restart.
      ++keptCount;
      for (const char* key : {"FileOrig", "FileTemp", "FileDirty"})
        kept.setValue(kFiles, Key(key, keptCount), ini.value(kFiles, Key(key, n)));
      continue;
    }
    document->SetDocPath(QFile::decodeName(ini.value(kFiles, Key("FileOrig", n))));
    document->SetDirty(ini.value(kFiles, Key("FileDirty", n), "0").toInt() != 0);
    QFile::remove(copy);
  }
  bRestored = false;
  if (keptCount == 0) {
    QFile::remove(RestartFilePath());
    return;
  }
  kept.setValue(kGeneral, "WasRMClosed", "1");
  kept.setValue(kFiles, "nFiles", QByteArray::number(keptCount));
  kept.saveAs(RestartFilePath());
}
