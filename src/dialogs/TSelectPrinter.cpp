/*
 * Builds the list of usable printers and picks the line to preselect. SetupWindow fills Lines and
 * DriverNames in step, so one index serves both, then tries the identification and, failing that,
 * the name. CanClose writes through the reference to the caller's text.
 */
#include "dialogs/TSelectPrinter.h"

#include "core/ResourceModule.h"
#include "printer/InstalledPrinters.h"

namespace {

const QString kEllipsis = QStringLiteral("...");

QString FirstWord(const QString& text) { return text.section(QLatin1Char(' '), 0, 0); }

// A text over the length shows its first length + 1 characters and "...".
QString Cut(const QString& text, int length) { return text.size() > length ? text.left(length + 1) + kEllipsis : text; }

}  // namespace

void TSelectPrinter::SetupWindow() {
  Lines.clear();
  DriverNames.clear();
  GetCXPrinterInfo();
  for (const auto& entry : VoraPrinters.Entries())
    if (entry->IsUsable()) {
      Lines << entry->Name;
      DriverNames << entry->DriverName;
    }
  // The opening quote counts in the cut: a name of 40 characters shows its first 32, then "..."
  // and the closing quote.
  const QString quoted = Cut(QLatin1Char('"') + PrinterName, TSelectPrinter::kShownNameLength) + QLatin1Char('"');
  Prompt = ResourceText(kPromptText).replace(QStringLiteral("%s"), quoted);
  Selected = Identification.isEmpty() ? -1 : matchIdentification();
  if (Selected < 0)
    Selected = matchName();
}

int TSelectPrinter::matchIdentification() const {
  return int(DriverNames.indexOf(Identification));
}

// A stored "Zeta200 X" meets a line "Zeta 90" on the word "Zeta"; the default printer counts only
// when no line's first word fits.
int TSelectPrinter::matchName() const {
  const QString stored = FirstWord(PrinterName);
  QString wanted = GetDefaultCXPrinter();
  for (const QString& line : Lines) {
    const QString word = FirstWord(line);
    if (!word.isEmpty() && stored.startsWith(word, Qt::CaseInsensitive)) {
      wanted = word;
      break;
    }
  }
  // A long name is matched on the part that would show.
  wanted = wanted.left(kShownNameLength + 1);
  for (int line = 0; line < Lines.size(); ++line)
    if (!wanted.isEmpty() && Lines[line].startsWith(wanted))
      return line;
  return Lines.isEmpty() ? -1 : 0;
}

bool TSelectPrinter::CanClose(int selected) {
  if (selected >= 0 && selected < Lines.size())
    PrinterName = Lines[selected];
  return true;
}
