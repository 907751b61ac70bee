/*
 * Builds a list of limit records and answers from it whether a function type may be exported.
 * ReadConfigFile, SetNull and AllowAll each put a record at the front, and a lookup takes the
 * first one whose section matches, so the newest decides. A record's flags come from the driver's
 * query record or from the text of the definition file, and a nonzero flag means not exportable.
 * The variant methods read the driver again on each call, but for kind 2 they need a Printer
 * record in the list first.
 */
#include "core/TExportDef.h"

#include "core/IniReader.h"
#include "platform/MessageBox.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr const char* kCodes[TExportDef::kFunctionTypes] = {"CON", "LFN", "EA8", "NSB", "UCD", "DAD", "CUR", "SSC",
                                                           "VBS", "FCT", "ADC", "HBC", "LTB", "DAT", "CNT"};
constexpr int kFlagsOffset = 2;
constexpr int kVariantCountOffset = 66;
constexpr int kVariantNamesOffset = 68;
constexpr int kGeneralFlagsOffset = 8;
constexpr quint16 kAnswersExportQuery = 0x10;

// A 16-bit little-endian word of a record; 0 beyond its end.
int wordAt(const QByteArray& record, qsizetype offset) {
  // Both bytes must lie inside the record: in one of 644 bytes, offset 642 is the last that can be
  // read, and 643 gives 0.
  if (offset < 0 || offset + 2 > record.size())
    return 0;
  return qFromLittleEndian<quint16>(record.constData() + offset);
}

}  // namespace

TExportDef::TExportDef(TExportDriver d, QString folder) : driver(std::move(d)), systemFolder(std::move(folder)) {}

// Types count from 1 while the table counts from 0: type 3 gives "EA8", and 0 or 16 gives an empty
// string.
const char* TExportDef::FunctionCode(int type) {
  return type >= 1 && type <= kFunctionTypes ? kCodes[type - 1] : "";
}

bool TExportDef::ReadConfigFile() {
  const QString path = systemFolder + "/Export.def";
  if (!QFile(path).open(QIODevice::ReadOnly))
    return false;
  const QByteArray section = QByteArray("Export") + QByteArray::number(0);
  char text[256] = {};
  const QByteArray fileName = QFile::encodeName(path);
  ClearIniBuffer();
  MyGetProfileString(section.constData(), "Limitation", "", text, sizeof text, fileName.constData());
  Limit limit;
  switch (LimitsToInt(text)) {
  case None:
    break;
  case Printer:
    limit.nLimitation = Printer;
    // The driver's flags are indexed from 0, whereas the file lookup below takes types from 1;
    // both fill the same slots.
    for (int k = 0; k < kFunctionTypes; ++k)
      limit.bUnsupported[k] = GetLimitFromDriver(k);
    break;
  case File:
    limit.nLimitation = File;
    for (int t = 1; t <= kFunctionTypes; ++t)
      limit.bUnsupported[t - 1] = GetLimitFromFile(t, path, section.constData());
    break;
  default:
    // An unknown word is reported and adds no record, so the records already in the list keep
    // deciding.
    MessageBox(0,
               QStringLiteral("Section: %1\r\nLimitation: %2\r\n").arg(QString::fromLatin1(section),
                                                                        QString::fromLocal8Bit(text)),
               QStringLiteral("Unknown Limitation"), MB_OK);
    return true;
  }
  limits.push_front(limit);
  return true;
}

void TExportDef::SetNull() {
  Limit limit;
  limit.bUnsupported.fill(1);
  limits.push_front(limit);
}

void TExportDef::AllowAll() { limits.push_front(Limit{}); }

bool TExportDef::IsFunctionExportableForType(int type, int section) const {
  if (type < 1 || type > kFunctionTypes)
    return false;
  for (const Limit& limit : limits)
    if (limit.nSection == section)
      return limit.bUnsupported[type - 1] == 0;
  return false;
}

// Searches the whole list, so a Printer record is still found when a newer record of another kind
// stands before it.
const TExportDef::Limit* TExportDef::FindPrinterLimit() const {
  for (const Limit& limit : limits)
    if (limit.nLimitation == Printer)
      return &limit;
  return nullptr;
}

int TExportDef::DriverVariantCount() const {
  return driver.GetExportQuery ? wordAt(driver.GetExportQuery(), kVariantCountOffset) : 0;
}

int TExportDef::HowManyExportToFormVariants(int kind) const {
  if (kind != 2)
    return 1;
  if (!FindPrinterLimit())
    return 0;
  const int count = DriverVariantCount();
  // A Printer record whose driver reports no variants still counts as one variant.
  return count == 0 ? 1 : count;
}

bool TExportDef::GetVariantNames(int kind, std::array<QByteArray, kMaxVariants>& names) const {
  if (kind != 2 || !FindPrinterLimit() || !driver.GetExportQuery)
    return false;
  const QByteArray query = driver.GetExportQuery();
  const int count = wordAt(query, kVariantCountOffset);
  // The caller's array has kMaxVariants slots, so a larger count is refused before anything is
  // written.
  if (count == 0 || count > kMaxVariants)
    return false;
  for (int i = 0; i < count; ++i) {
    // Slot 1 starts at 68 + 64 = 132. A name that fills all 64 bytes has no terminator and is
    // taken whole.
    const QByteArray slot = query.mid(kVariantNamesOffset + i * kVariantNameSize, kVariantNameSize);
    const qsizetype end = slot.indexOf('\0');
    names[i] = end < 0 ? slot : slot.left(end);
  }
  return true;
}

int TExportDef::GetLimitFromDriver(int index) const {
  if (index < 0 || index >= kFunctionTypes || !driver.GetGeneralData || !driver.GetExportQuery)
    return 1;
  if (!(wordAt(driver.GetGeneralData(), kGeneralFlagsOffset) & kAnswersExportQuery))
    return 1;
  // Flags are consecutive words: index 14 is read at 2 + 2 * 14 = 30.
  return wordAt(driver.GetExportQuery(), kFlagsOffset + 2 * index);
}

int TExportDef::GetLimitFromFile(int type, const QString& filePath, const char* section) {
  if (type < 1 || type > kFunctionTypes)
    return 1;
  char items[256] = {};
  const QByteArray unsupported = QByteArray(section) + ".Unsupported";
  MyGetProfileString(unsupported.constData(), "Items", "", items, sizeof items, QFile::encodeName(filePath).constData());
  // A plain, case-sensitive substring search, so the separators between the codes don't matter.
  return QByteArrayView(items).contains(kCodes[type - 1]) ? 1 : 0;
}

int TExportDef::LimitsToInt(const QByteArray& limitation) {
  if (limitation.compare("None", Qt::CaseInsensitive) == 0)
    return None;
  if (limitation.compare("Printer", Qt::CaseInsensitive) == 0)
    return Printer;
  if (limitation.compare("File", Qt::CaseInsensitive) == 0)
    return File;
  return Unknown;
}
