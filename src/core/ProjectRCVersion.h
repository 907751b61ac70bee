#pragma once
// The version information of a module: for the program itself the values compiled into it (the
// project version and the build number of the build); other files carry none.

#include <QString>

#include <optional>

struct VersionBlock {
  QString productName;
  QString productVersion;
  QString copyright;
  QString specialBuild;  // empty: none
  quint32 fileVersionMS = 0;
  quint32 fileVersionLS = 0;  // low word: the build number
};

class ProjectRCVersion {
public:
  // The program's own version information.
  ProjectRCVersion();
  // The version information of a file (at most 255 characters); only the program has one.
  explicit ProjectRCVersion(const QString& path);
  // A block given directly (a module that carries its own).
  explicit ProjectRCVersion(std::optional<VersionBlock> block) : block(std::move(block)) {}

  // The version information compiled into this program.
  static VersionBlock ProgramVersion();

  bool GetProductName(QString& text) const;
  bool GetProductVersion(QString& text) const;
  bool GetCopyright(QString& text) const;
  bool GetDebug(QString& text) const;
  bool GetProductBuild(quint32& build) const;

private:
  bool Get(QString VersionBlock::*field, QString& text) const;
  std::optional<VersionBlock> block;
};
