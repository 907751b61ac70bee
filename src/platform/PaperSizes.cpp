/*
 * Maps between paper codes, PWG names and sizes over one fixed table, built on first use. A lookup
 * scans it from the top and returns a copy of the first match, so the order of the rows decides
 * between papers that share a name or a size.
 */
#include "platform/PaperSizes.h"

#include <QRegularExpression>
#include <cmath>

// Several rows share a name: na_ledger_11x17in belongs to codes 3, 4 and 17, so pwgName gives it
// for code 4, but byPwgName reads it back as code 3.
const QList<PaperSize>& PaperSizes::all() {
  static const QList<PaperSize> papers = {
      {1, "Letter", 2159, 2794, "na_letter_8.5x11in"},
      {2, "Letter Small", 2159, 2794, "na_letter_8.5x11in"},
      {3, "Tabloid", 2794, 4318, "na_ledger_11x17in"},
      {4, "Ledger", 4318, 2794, "na_ledger_11x17in"},
      {5, "Legal", 2159, 3556, "na_legal_8.5x14in"},
      {6, "Statement", 1397, 2159, "na_invoice_5.5x8.5in"},
      {7, "Executive", 1842, 2667, "na_executive_7.25x10.5in"},
      {8, "A3", 2970, 4200, "iso_a3_297x420mm"},
      {9, "A4", 2100, 2970, "iso_a4_210x297mm"},
      {10, "A4 Small", 2100, 2970, "iso_a4_210x297mm"},
      {11, "A5", 1480, 2100, "iso_a5_148x210mm"},
      {12, "B4 (JIS)", 2570, 3640, "jis_b4_257x364mm"},
      {13, "B5 (JIS)", 1820, 2570, "jis_b5_182x257mm"},
      {14, "Folio", 2159, 3302, "na_foolscap_8.5x13in"},
      {15, "Quarto", 2150, 2750, "na_quarto_8.5x10.83in"},
      {16, "10x14", 2540, 3556, "na_10x14_10x14in"},
      {17, "11x17", 2794, 4318, "na_ledger_11x17in"},
      {18, "Note", 2159, 2794, "na_letter_8.5x11in"},
      {19, "Envelope #9", 984, 2254, "na_number-9_3.875x8.875in"},
      {20, "Envelope #10", 1048, 2413, "na_number-10_4.125x9.5in"},
      {27, "Envelope DL", 1100, 2200, "iso_dl_110x220mm"},
      {28, "Envelope C5", 1620, 2290, "iso_c5_162x229mm"},
      {31, "Envelope C6", 1140, 1620, "iso_c6_114x162mm"},
      {34, "Envelope B5", 1760, 2500, "iso_b5_176x250mm"},
      {37, "Envelope Monarch", 984, 1905, "na_monarch_3.875x7.5in"},
      {70, "A6", 1050, 1480, "iso_a6_105x148mm"},
  };
  return papers;
}

std::optional<PaperSize> PaperSizes::byCode(int code) {
  for (const PaperSize& paper : all())
    if (paper.code == code) return paper;
  return std::nullopt;
}

std::optional<PaperSize> PaperSizes::byPwgName(const QString& pwgName) {
  for (const PaperSize& paper : all())
    if (paper.pwgName == pwgName) return paper;
  // Self-describing names carry the size: "custom_100x150mm", "oe_4x6-label_4x6in", and a variant
  // of a paper may follow it, as "iso_a4_210x297mm_borderless" or "na_letter_8.5x11in.fb".
  static const QRegularExpression sizePattern(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)(?:[_.][A-Za-z0-9_.-]*)?$"));
  const QRegularExpressionMatch match = sizePattern.match(pwgName);
  if (!match.hasMatch()) return std::nullopt;
  // An inch is 254 tenths of a millimetre.
  const double scale = match.captured(3) == QLatin1String("in") ? 254.0 : 10.0;
  const int width = static_cast<int>(std::lround(match.captured(1).toDouble() * scale));
  const int length = static_cast<int>(std::lround(match.captured(2).toDouble() * scale));
  if (width <= 0 || length <= 0) return std::nullopt;
  const QString sized = pwgName.left(match.capturedEnd(3));
  for (const PaperSize& paper : all())
    if (paper.pwgName == sized) return paper;
  if (auto standard = bySize(width, length)) return standard;
  return PaperSize{DMPAPER_USER, pwgName, width, length, pwgName};
}

// Width and length are not swapped: 2100 by 2970 finds A4, 2970 by 2100 finds nothing.
std::optional<PaperSize> PaperSizes::bySize(int width, int length) {
  for (const PaperSize& paper : all())
    if (std::abs(paper.width - width) <= 10 && std::abs(paper.length - length) <= 10) return paper;
  return std::nullopt;
}

QString PaperSizes::pwgName(int code, int width, int length) {
  if (code != DMPAPER_USER)
    if (auto paper = byCode(code)) return paper->pwgName;
  // QString::number ignores the locale, so 1016 gives 101.6 with a dot, as the pattern in
  // byPwgName expects.
  auto millimetres = [](int tenths) { return QString::number(tenths / 10.0, 'g', 6); };
  return QStringLiteral("custom_%1x%2mm").arg(millimetres(width), millimetres(length));
}
