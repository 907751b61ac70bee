#pragma once
// The Windows paper codes (DEVMODE dmPaperSize) with their sizes in 0.1 mm, and the matching
// PWG media names that CUPS uses. Code 256 (DMPAPER_USER) is a size of its own; CUPS names it
// "custom_<w>x<h>mm".

#include <QList>
#include <QString>
#include <optional>

struct PaperSize {
  int code = 0;
  QString name;       // the name DeviceCapabilities(DC_PAPERNAMES) gives
  int width = 0;      // 0.1 mm
  int length = 0;     // 0.1 mm
  QString pwgName;    // CUPS/PWG self-describing media name
};

class PaperSizes {
public:
  static constexpr int DMPAPER_LETTER = 1;
  static constexpr int DMPAPER_A4 = 9;
  static constexpr int DMPAPER_USER = 256;

  static const QList<PaperSize>& all();
  static std::optional<PaperSize> byCode(int code);
  // The first paper of that PWG name, or of the name without the variant that follows its size
  // ("iso_a4_210x297mm_borderless"), or of the size within 1 mm; else a user paper for a
  // "custom_..." or unknown name whose size the name carries ("_<w>x<h>mm" or "_<w>x<h>in").
  static std::optional<PaperSize> byPwgName(const QString& pwgName);
  // The first standard paper of that size (within 1 mm either way), portrait or not.
  static std::optional<PaperSize> bySize(int width, int length);
  // The PWG name for a code; for the user paper and unknown codes a custom name of the size.
  static QString pwgName(int code, int width, int length);
};
