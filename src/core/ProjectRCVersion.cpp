/*
 * Answers version questions from one optional block: the values compiled into the program, a block
 * the caller gives, or nothing. Without a block every getter returns false and leaves its output
 * alone; the text getters do the same for an empty field.
 */
#include "core/ProjectRCVersion.h"

#include <QCoreApplication>
#include <QFileInfo>

#if !defined(TANDREL_VERSION) || !defined(TANDREL_BUILD_NUMBER)
#error "The build gives the program's version (TANDREL_VERSION, TANDREL_BUILD_NUMBER)"
#endif

VersionBlock ProjectRCVersion::ProgramVersion() {
  VersionBlock v;
  v.productName = QStringLiteral("Corvane");
  v.productVersion = QStringLiteral(TANDREL_VERSION);
  v.copyright = QStringLiteral("Copyright \u00a9 2026 Quendal");
  const QStringList parts = v.productVersion.split('.');
  // Packs two 16-bit numbers into each word: "1.2.3" with build 77 gives 0x00010002 and
  // 0x0003004D. A missing or non-numeric part counts as 0, and a build number above 65535 keeps
  // only its low 16 bits.
  v.fileVersionMS = (parts.value(0).toUInt() << 16) | (parts.value(1).toUInt() & 0xffff);
  v.fileVersionLS = (parts.value(2).toUInt() << 16) | (quint32(TANDREL_BUILD_NUMBER) & 0xffff);
  return v;
}

ProjectRCVersion::ProjectRCVersion() : block(ProgramVersion()) {}

ProjectRCVersion::ProjectRCVersion(const QString& path) {
  if (path.size() > 255)
    return;
  const QFileInfo file(path);
  // Canonical paths resolve symbolic links, so the program is also recognised through a link. The
  // existence test comes first because a missing file has an empty canonical path.
  if (file.exists() && file.canonicalFilePath() == QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath())
    block = ProgramVersion();
}

bool ProjectRCVersion::Get(QString VersionBlock::*field, QString& text) const {
  if (!block || ((*block).*field).isEmpty())
    return false;
  text = (*block).*field;
  return true;
}

bool ProjectRCVersion::GetProductName(QString& text) const { return Get(&VersionBlock::productName, text); }
bool ProjectRCVersion::GetProductVersion(QString& text) const { return Get(&VersionBlock::productVersion, text); }
bool ProjectRCVersion::GetCopyright(QString& text) const { return Get(&VersionBlock::copyright, text); }
// ProgramVersion leaves specialBuild empty, so this returns false for the program itself.
bool ProjectRCVersion::GetDebug(QString& text) const { return Get(&VersionBlock::specialBuild, text); }

bool ProjectRCVersion::GetProductBuild(quint32& build) const {
  if (!block)
    return false;
  build = block->fileVersionLS & 0xffff;
  return true;
}
