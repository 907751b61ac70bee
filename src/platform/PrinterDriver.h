#pragma once
// The driver behind a printer device context: it answers the context's escapes and receives the
// documents and pages drawn on it. Ordinary printers have none (the context prints through Qt);
// label printers with their own protocol implement it.

#include <QList>
#include <QString>

#include <cstdint>
#include <span>

class QPicture;
struct LOGFONT;

// Escape numbers of Escape/ExtEscape, with their Windows values.
namespace Escapes {
constexpr int NEXTBAND = 3;
constexpr int QUERYESCSUPPORT = 8;    // input: the escape asked about (int32); result non-zero if known
constexpr int GETPHYSPAGESIZE = 12;   // output: page width and height in dots (two int32)
constexpr int GETPRINTINGOFFSET = 13; // output: left and top unprintable margin in dots (two int32)
constexpr int SETCOPYCOUNT = 17;      // input: copies (int32); output: copies granted (int32)
constexpr int PASSTHROUGH = 19;       // input: a 16-bit length followed by that many bytes of driver data
constexpr int BANDINFO = 24;
}  // namespace Escapes

// A font resident in the printer, as the driver describes it to its device context: the context
// enumerates it as a device font and measures and draws it with a stand-in face of the system.
struct DeviceFontFace {
  QString face;
  QString standIn;
  int width = 0;            // base size in dots
  int height = 0;
  int internalLeading = 0;  // dots
  bool scalable = true;     // one base size the printer scales; else stepped sizes
  QList<int> charSets{0};   // the Windows character sets the printer holds the font in, the first its own
};

class PrinterDriver {
public:
  // The longest side of a page a label-printer driver draws, in dots (two metres at 254 dpi).
  static constexpr int kMaxPageDots = 20000;

  virtual ~PrinterDriver() = default;

  // GetDeviceCaps of the context (indexes in platform/DeviceCaps.h): at least LOGPIXELSX/Y,
  // HORZRES/VERTRES, PHYSICALWIDTH/HEIGHT and PHYSICALOFFSETX/Y. 0 for what the driver does not know.
  virtual int DeviceCaps(int index) const = 0;

  // One escape, from Escape or ExtEscape. The driver may write its answer over the input (as
  // drivers answering Escape in place do) and into the output the caller sized (empty for Escape).
  // Negative results are failures; 0 means the escape is not supported.
  virtual int Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) = 0;
  // The font the context has selected as an escape is sent, which the driver realizes as its own:
  // a driver reads the narrow text of an escape in that font's character set.
  virtual void SelectFont(const LOGFONT& /*font*/) {}

  // Document and pages, as StartDoc/StartPage/EndPage/EndDoc/AbortDoc of the context. output is the
  // file the document goes to, or empty. EndPage hands over the page as drawn on the context, in
  // device units (dots) with the origin at the page's printable corner. Negative results are failures.
  virtual int StartDoc(const QString& documentName, const QString& output) = 0;
  virtual int StartPage() = 0;
  virtual int EndPage(const QPicture& page) = 0;
  virtual int EndDoc() = 0;
  virtual int AbortDoc() = 0;
  // The document the last EndDoc ended did not reach its target after all (its delivery failed):
  // a driver that keeps what it printed takes it back, as AbortDoc would have.
  virtual void TakeBackDocument() {}

  // What went wrong in the last call that failed, in words; empty when the driver does not say.
  virtual QString LastError() const { return {}; }

  // The printer's resident fonts; none for an ordinary printer.
  virtual QList<DeviceFontFace> DeviceFonts() const { return {}; }
};
