/*
 * Checks the "key=value" lines of a stock against a fixed table of keys and the kind of value each
 * one takes. CheckStockData splits a line, asks KindOf for the key's kind and lets Reads try the
 * conversion. It stops at the first problem and returns it with its line number; no result means
 * that every line passed.
 */
#include "outside/servers/StockDataKeys.h"

#include <QStringTokenizer>

#include <array>
#include <utility>

namespace StockDataKeys {

namespace {

using enum Kind;

// Every key the label set-up and the label loader read from a stock.
constexpr std::array<std::pair<const char*, Kind>, 45> kKeys{{
    {"StockFlags", WholeNumber},      {"PrnDevice", Text},           {"PrnDriver", Text},
    {"PrnOutput", Text},              {"HasPrnSettings", WholeNumber}, {"DevMode", Text},
    {"PaperFormat", WholeNumber},     {"PaperSizeX", WholeNumber},   {"PaperSizeY", WholeNumber},
    {"Orientation", WholeNumber},     {"UnitType", WholeNumber},     {"Sheets", WholeNumber},
    {"UPaperSizeX", Number},          {"UPaperSizeY", Number},       {"LabelSizeX", WholeNumber},
    {"LabelSizeY", WholeNumber},      {"LabelOffsetX", WholeNumber}, {"LabelOffsetY", WholeNumber},
    {"GapX", WholeNumber},            {"GapY", WholeNumber},         {"WEBX", WholeNumber},
    {"WEBY", WholeNumber},            {"ULabelSizeX", Number},       {"ULabelSizeY", Number},
    {"ULabelOffsetX", Number},        {"ULabelOffsetY", Number},     {"ULabelOffsetR", Number},
    {"ULabelOffsetB", Number},        {"UGapX", Number},             {"UGapY", Number},
    {"URadiusX", Number},             {"URadiusY", Number},          {"HasBgPic", WholeNumber},
    {"ShouldEmbedd", WholeNumber},    {"BgPic", Text},               {"BgPicPath", Text},
    {"ShouldPrintBgPic", WholeNumber}, {"BgPicClipping", WholeNumber}, {"BgPicMode", WholeNumber},
    {"BgPicRotation", WholeNumber},   {"Description", Text},         {"Author", Text},
    {"PrintPages", WholeNumber},      {"DefaultQuantity", WholeNumber}, {"LabelProcessingOrder", WholeNumber},
}};

// Text takes any value, even an empty one. The two number kinds refuse an empty value, and a whole
// number must also fit an int.
bool Reads(Kind kind, const QString& value) {
  bool ok = true;
  if (kind == WholeNumber)
    value.toInt(&ok);
  else if (kind == Number)
    value.toDouble(&ok);
  return ok;
}

}  // namespace

std::optional<Kind> KindOf(QStringView key) {
  for (const auto& [name, kind] : kKeys)
    if (key.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
      return kind;
  return std::nullopt;
}

std::optional<Problem> CheckStockData(QStringView data) {
  int number = 0;
  for (QStringView line : QStringTokenizer(data, u'\n')) {
    // Counted before blank and ";" lines are skipped, so the reported number is the line's place
    // in the whole text, starting at 1.
    ++number;
    line = line.trimmed();
    if (line.isEmpty() || line.startsWith(u';'))
      continue;
    // Only the first "=" splits the line, so "Description=a=b" has the value "a=b". Both "GapX"
    // and "=5" end as NoKey.
    const qsizetype equals = line.indexOf(u'=');
    const QString key = (equals < 0 ? line : line.left(equals)).trimmed().toString();
    if (equals <= 0 || key.isEmpty())
      return Problem{Problem::NoKey, number, key, line.toString()};
    const QString value = line.mid(equals + 1).trimmed().toString();
    const std::optional<Kind> kind = KindOf(key);
    if (!kind)
      return Problem{Problem::UnknownKey, number, key, value};
    // "GapX=2.5" is reported as NotWholeNumber, while "UGapX=2.5" passes because its kind is
    // Number.
    if (!Reads(*kind, value))
      return Problem{*kind == WholeNumber ? Problem::NotWholeNumber : Problem::NotNumber, number, key, value};
  }
  return std::nullopt;
}

}  // namespace StockDataKeys
