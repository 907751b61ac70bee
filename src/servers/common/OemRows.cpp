/*
 * Resolves registry keys and the install folder of a build from a table filled with defaults at
 * construction. The settings key, install folder and downloader key first apply the row's
 * branding, which may overwrite the product key held in the table. ProductKey and HelpPrefix only
 * read the row, so for a branded row ProductKey gives the default until LoadOemInfo has run,
 * directly or through one of the others. The free functions at the end work on the shared
 * Instance.
 */
#include "servers/common/OemRows.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace {

const QString kDesignerProductKey = QStringLiteral("\\Software\\Quendal\\Corvane\\5.0");
const QString kDesignerHelpPrefix = QStringLiteral("QORVEL");
constexpr int kBrandedRow = 0;
constexpr int kMaxVersionPart = 9999;

// Each name becomes one component of a registry key path, so a separator inside it would shift the
// levels of the key.
bool IsBrandingName(const QString& name) {
  return !name.isEmpty() && name.size() <= OemRows::kMaxBrandingName && !name.contains(QLatin1Char('\\')) &&
         !name.contains(QLatin1Char('/')) && !name.contains(QStringLiteral(".."));
}

// Text that is not a number from 0 to kMaxVersionPart gives the fallback: "12" gives 12, "10000"
// and "-1" do not count.
int VersionPart(const IniFile& file, const char* key, int fallback) {
  bool ok = false;
  const int value = file.value("Application", key).trimmed().toInt(&ok);
  return ok && value >= 0 && value <= kMaxVersionPart ? value : fallback;
}

}  // namespace

OemRows& OemRows::Instance() {
  static OemRows table;
  return table;
}

OemRows::OemRows() {
  rows_[kBrandedRow] = Row{kDesignerProductKey, kDesignerHelpPrefix, QStringLiteral("setup.ini")};
  rows_[kDesignerRow] = Row{kDesignerProductKey, kDesignerHelpPrefix, QString()};
}

OemRows::Row& OemRows::RowAt(int row) {
  return const_cast<Row&>(std::as_const(*this).RowAt(row));
}

const OemRows::Row& OemRows::RowAt(int row) const {
  if (row < 0 || row >= kRowCount)
    throw std::out_of_range(QStringLiteral("There is no OEM row %1.").arg(row).toStdString());
  return rows_[row];
}

void OemRows::LoadOemInfo(int row) {
  Row& entry = RowAt(row);
  if (entry.brandingFile.isEmpty() || entry.brandingRead)
    return;
  // Set before the file is read, so a missing file or rejected names are not tried again.
  entry.brandingRead = true;
  const IniFile file(QDir(Folders::programFolder()).filePath(entry.brandingFile));
  if (!file.isRead())
    return;
  const QString company = QString::fromUtf8(file.value("Application", "CompanyName"));
  const QString product = QString::fromUtf8(file.value("Application", "ProductName"));
  if (!IsBrandingName(company) || !IsBrandingName(product))
    return;
  // Names A and B with VersionMajor 7 and an unusable VersionMinor give "\SOFTWARE\A\B\7.0".
  entry.productKey = QStringLiteral("\\SOFTWARE\\%1\\%2\\%3.%4")
                         .arg(company, product)
                         .arg(VersionPart(file, "VersionMajor", 1))
                         .arg(VersionPart(file, "VersionMinor", 0));
}

QString OemRows::GetOemSettingsKey(int row) {
  LoadOemInfo(row);
  return ProductKey(row) + QStringLiteral("\\DESKTOP");
}

QString OemRows::GetInstallBinDir(int row) {
  LoadOemInfo(row);
  const std::optional<RegistryKey> key =
      RegistryKey::open(RegistryRoot::LocalMachine, ProductKey(row), RegistryKey::Access::Read, false);
  const std::optional<RegistryValue> destination = key ? key->value(QStringLiteral("DESTINATION")) : std::nullopt;
  if (!destination || destination->type != RegistryType::String || destination->text.isEmpty())
    return QString();
  QString folder = destination->text;
  // "/opt/x" and "/opt/x/" both give "/opt/x/bin".
  if (!folder.endsWith(QLatin1Char('/')))
    folder += QLatin1Char('/');
  return folder + QStringLiteral("bin");
}

QString OemRows::ProductKey(int row) const { return RowAt(row).productKey; }

QString OemRows::HelpPrefix(int row) const { return RowAt(row).helpPrefix; }

QString OemRows::DownloaderKey(int row) {
  LoadOemInfo(row);
  const QString product = ProductKey(row);
  // A row without a product key must not yield a bare "\Downloader" key.
  return product.isEmpty() ? QString() : product + QStringLiteral("\\Downloader");
}

QString GetOemSettingsKey(int row) { return OemRows::Instance().GetOemSettingsKey(row); }

QString GetInstallBinDir(int row) { return OemRows::Instance().GetInstallBinDir(row); }
