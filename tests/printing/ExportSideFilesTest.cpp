// The variable files an export writes beside its job file (.lvr, .lvx) in a folder that other
// accounts may write (sticky, as /tmp): a link another account put at the name of one, or of the
// text form the variable file was once made through, never leads the export to write the user's
// own file. The side file is refused with its name; without a text-form file, the .lvr is written.
#include "printing/ExportSideFiles.h"

#include "label/TLabel.h"
#include "outside/common/TIOError.h"
#include "support/ErrorServerSandbox.h"
#include "support/Unprivileged.h"
#include "variables/TPromptVar.h"
#include "variables/TVars.h"

#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

struct PlantedLink {
  const char* name;
  const char* sideFile;
  const char* link;
  // What the export raises: empty when it writes the side file.
  const char* raises;
};

class ExportSideFileLinks : public ::testing::TestWithParam<PlantedLink>, protected ErrorServerSandbox {
protected:
  void SetUp() override {
    ASSERT_TRUE(shared.isValid());
    ASSERT_TRUE(users.isValid());
    ASSERT_EQ(::chmod(QFile::encodeName(shared.path()).constData(), 01777), 0);
    QFile file(usersFile());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kUsersLines);
    file.close();
    static_cast<TPromptVar*>(label.GetVariables().CreatePrompted("Lot"))->Length = 8;
  }
  QString usersFile() const { return users.filePath(".bashrc"); }

  static constexpr char kUsersLines[] = "alias ll='ls -l'\n";
  // The export folder, where the link stands, and the user's own folder.
  QTemporaryDir shared;
  QTemporaryDir users;
  TLabel label;
};

// The export runs as the user the folder's modes bind ("nobody" under the superuser), the link
// being another account's; the user's file stays as it was.
TEST_P(ExportSideFileLinks, AreNeverWrittenThrough) {
  const PlantedLink& row = GetParam();
  const QString sideFile = shared.filePath(QLatin1String(row.sideFile));
  ASSERT_TRUE(QFile::link(usersFile(), shared.filePath(QLatin1String(row.link))));
  const QString failure = RunUnprivileged(users.path(), [&]() -> QString {
    QString raised;
    try {
      if (sideFile.endsWith(QLatin1String(".lvx")))
        ExportSideFiles::WriteXml(label, sideFile, QStringLiteral("Box.pnl"));
      else
        ExportSideFiles::WriteTextForm(label, sideFile, true);
    } catch (const TIOError& error) {
      raised = QString::fromStdString(error.what());
    }
    QFile file(usersFile());
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != kUsersLines)
      return QStringLiteral("the user's file was written");
    if (*row.raises == '\0')
      return QFileInfo(sideFile).isFile() ? QString() : QStringLiteral("no side file was written: %1").arg(raised);
    const QString raises = QStringLiteral("%1: %2").arg(sideFile, QLatin1String(row.raises));
    return raised == raises ? QString() : QStringLiteral("the export raised \"%1\", not \"%2\"").arg(raised, raises);
  });
  EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    AnotherAccounts, ExportSideFileLinks,
    ::testing::Values(PlantedLink{"AsTheTextFormFile", "Box.lvr", "Box.lvr", "it is a symbolic link"},
                      PlantedLink{"BesideItAsItsTextForm", "Box.lvr", "Box.lvr.textform", ""},
                      PlantedLink{"AsTheXmlFile", "Box.lvx", "Box.lvx", "it is a symbolic link"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
