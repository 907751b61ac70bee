#pragma once
// TSelectPrinter: the choice of an installed printer for a label whose stored printer is missing.
// The list holds the usable installed printers. The printer preselected is the one whose
// identification text (the driver name the label keeps beside the printer) equals the label's,
// else the first whose first word, ignoring case, begins the stored name's first word, else the
// default printer, else the first line. OK takes the selected line's full name into the caller's
// text; with no line selected (no printers) the text stays. Its window is TSelectPrinterWindow.

#include <QString>
#include <QStringList>

class TSelectPrinter {
public:
  static constexpr int kTemplate = 91;
  // The prompt, a format with the quoted stored name.
  static constexpr int kPromptText = 9092;
  static constexpr int kCaptionText = 96620;
  // A stored name longer than this shows cut, with "...".
  static constexpr int kShownNameLength = 32;

  // printerName: in, the label's stored printer; out after OK, the chosen one.
  TSelectPrinter(QString& printerName, const QString& identification)
      : PrinterName(printerName), Identification(identification) {}

  // Lists the printers and preselects one.
  void SetupWindow();
  // OK with the line selected (-1 for none).
  bool CanClose(int selected);

  const QStringList& GetLines() const { return Lines; }
  int GetSelectedLine() const { return Selected; }
  const QString& GetPrompt() const { return Prompt; }

private:
  int matchIdentification() const;
  int matchName() const;

  QString& PrinterName;
  QString Identification;
  QStringList Lines;
  QStringList DriverNames;
  int Selected = -1;
  QString Prompt;
};
