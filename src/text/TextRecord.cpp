// The text object's record and its default-object file (DT.DOB). The record follows the common
// object record: the narrow contents (cut for older readers), the font, spacing, sizes and printer
// flag in the main stream, then the numbered sub-streams: 6 display switches, 10 mask, 17 stacked,
// 19 whole contents, 24 chosen font, 29 extra size. docs/objects.md lists it.

#include "text/TText.h"

#include "core/KeyboardCharSet.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "outside/common/TIO.h"
#include "outside/common/TIOValues.h"
#include "printer/TSVisor.h"
#include "printer/TVoraPrinter.h"

#include <cstring>
#include <string>

namespace {
// Save writes each sub-stream under one of these numbers and loading asks for it by the same
// number, so a changed value would make existing records fall back as if the part were absent.
constexpr int kSwitchStream = 6;
constexpr int kMaskStream = 10;
constexpr int kStackedStream = 17;
constexpr int kContentsStream = 19;
constexpr int kChosenFontStream = 24;
constexpr int kExtraSizeStream = 29;
// Older readers take the narrow contents into a buffer of this size.
constexpr int kNarrowBuffer = 4096;
// Save writes this many zero bytes after the three switches and loadSubStreams reads the same
// number back, so the two must agree.
constexpr int kSwitchPadding = 58;
constexpr int kFirstVersionWithScale = 27;
constexpr int kFirstVersionWithWidth = 25;
// The range includes both ends, from -largest to largest. A value beyond it throws TIOError, so
// loading stops there and the fields that follow are not read.
void ReadWithin(TIO& io, int& value, int largest, const char* what) {
  io.Read(value);
  if (value < -largest || value > largest)
    throw TIOError(std::string("a text ") + what + " of " + std::to_string(value) + " is out of range");
}
}  // namespace

// Writes the five sizes, the eight single-byte fields and the face name in the order loadFont
// reads them. The casts pick the Write overload: the record's own font goes out as int, the chosen
// font in sub-stream 24 as long, and loading has to pass the same asLongs.
void TText::saveFont(TIO& io, const LOGFONT& font, bool asLongs, bool defaults) const {
  const int32_t ints[] = {font.lfHeight, font.lfWidth, font.lfEscapement, font.lfOrientation, font.lfWeight};
  for (int32_t v : ints) {
    if (asLongs)
      io.Write(static_cast<long>(v), nullptr);
    else
      io.Write(static_cast<int>(v), nullptr);
  }
  const uint8_t bytes[] = {font.lfItalic,       font.lfUnderline,     font.lfStrikeOut, font.lfCharSet,
                           font.lfOutPrecision, font.lfClipPrecision, font.lfQuality,   font.lfPitchAndFamily};
  for (uint8_t v : bytes)
    io.Write(static_cast<unsigned char>(v), nullptr);
  // A label in text form takes the name as a string, and qstrnlen stops at 32 characters should
  // the array have no terminator. Default records and other labels get the whole fixed array, so
  // loadFont must test exactly the same condition.
  if (Label && Label->GetTextForm() && !defaults)
    io.Write(QByteArray(font.lfFaceName, static_cast<int>(qstrnlen(font.lfFaceName, 32))).constData(), nullptr, 0);
  else
    io.Write(font.lfFaceName, static_cast<int>(sizeof font.lfFaceName), nullptr);
}

void TText::loadFont(TIO& io, LOGFONT& font, bool asLongs, bool defaults) {
  int32_t* ints[] = {&font.lfHeight, &font.lfWidth, &font.lfEscapement, &font.lfOrientation, &font.lfWeight};
  for (int32_t* v : ints) {
    // The value goes through a local of the written type, because the type passed to Read selects
    // how the number is read.
    if (asLongs) {
      long value = 0;
      io.Read(value);
      *v = static_cast<int32_t>(value);
    } else {
      int value = 0;
      io.Read(value);
      *v = value;
    }
  }
  uint8_t* bytes[] = {&font.lfItalic,       &font.lfUnderline,     &font.lfStrikeOut, &font.lfCharSet,
                      &font.lfOutPrecision, &font.lfClipPrecision, &font.lfQuality,   &font.lfPitchAndFamily};
  for (uint8_t* v : bytes) {
    unsigned char value = 0;
    io.Read(value);
    *v = value;
  }
  // Cleared first so that a name shorter than the array leaves nothing of the previous face behind
  // it.
  std::memset(font.lfFaceName, 0, sizeof font.lfFaceName);
  if (Label && Label->GetTextForm() && !defaults)
    io.Read(font.lfFaceName, static_cast<int>(sizeof font.lfFaceName));
  else
    io.Read(static_cast<void*>(font.lfFaceName), static_cast<int>(sizeof font.lfFaceName));
}

// The order of the writes is the format: Load reads the main-stream fields one after another
// without tags, so a field added, moved or dropped here needs the same change there, under the
// same version test.
void TText::Save(TIO& io, bool defaults) {
  TObject::Save(io, defaults);
  // A default record carries no contents, and Load skips both the narrow form and sub-stream 19 on
  // the same flag.
  if (!defaults) {
    // Older readers keep at most 4095 characters of the narrow form; sub-stream 19 holds the whole value.
    io.Write(Contents.GetNarrow().left(kNarrowBuffer - 1).constData(), nullptr, 0);
    WriteSubStream(io, kContentsStream, [&] { io.Write(Contents, nullptr); });
  }
  saveFont(io, LogFont, false, defaults);
  io.Write(SpacingX, nullptr);
  io.Write(SpacingY, nullptr);
  io.Write(PtSizeX, nullptr);
  io.Write(PtSizeY, nullptr);
  io.Write(bPrinterFont, nullptr);
  io.Write(Justification, nullptr);
  // The label's version decides whether the scale is present in the main stream. Without a label
  // the current version counts, in Load as well.
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  if (version >= kFirstVersionWithScale)
    io.Write(ScaleFactor, nullptr);
  WriteSubStream(io, kSwitchStream, [&] {
    io.Write(bInverse, nullptr);
    io.Write(bMirror, nullptr);
    io.Write(bRTL, nullptr);
    const QByteArray padding(kSwitchPadding, '\0');
    io.Write(padding.constData(), kSwitchPadding, nullptr);
  });
  WriteSubStream(io, kMaskStream, [&] {
    io.Write(ContentsMask.toLatin1().constData(), nullptr, 0);
    io.Write(MaskCharacter, nullptr);
  });
  WriteSubStream(io, kStackedStream, [&] { io.Write(bStackedText, nullptr); });
  // A default record whose font was changed (the text bar clears the capture) is saved without a
  // lookup: its font is the choice new texts take, not the choice captured before the change.
  const bool choicePending = defaults && !bChosenFontTaken;
  // Both fonts of the record use saveFont, but this one with longs. The kind and size follow the
  // font, in the order loadSubStreams takes them.
  WriteSubStream(io, kChosenFontStream, [&] {
    saveFont(io, choicePending ? LogFont : ChosenLogFont, true, defaults);
    io.Write(static_cast<unsigned long>(choicePending ? FontKind : ChosenFontKind), nullptr);
    io.Write(ChosenSize, nullptr);
  });
  WriteSubStream(io, kExtraSizeStream, [&] {
    io.Write(static_cast<long>(ExtraSize.cx), nullptr);
    io.Write(static_cast<long>(ExtraSize.cy), nullptr);
  });
}

// Reads what Save wrote in the same order, then hands the remaining sub-streams to loadSubStreams.
// That call comes last because its fallback for the chosen font copies the LogFont and PtSizeX
// settled here.
void TText::Load(TIO& io, bool defaults, bool keepNames) {
  TObject::Load(io, defaults, keepNames);
  const bool legacyLayout = bLegacyRecord;
  if (!defaults) {
    std::string narrow;
    io.Read(narrow);
    TVoraContents whole;
    if (ReadSubStream(io, kContentsStream, [&] { io.Read(whole); })) {
      Contents = whole;
    } else {
      // Without sub-stream 19 only the narrow bytes exist, and their character set is still unread
      // since the font comes later in the record. The flag leaves the decoding to
      // convertNarrowContents, which GetLimits calls.
      Contents = TVoraContents(QByteArray::fromStdString(narrow).left(kNarrowBuffer - 1));
      bNarrowContentsLoaded = true;
    }
  }
  loadFont(io, LogFont, false, defaults);
  // The stored orientation is dropped in favour of the escapement, so both angles agree after
  // loading.
  LogFont.lfOrientation = LogFont.lfEscapement;
  // The spacing is kept as stored; the font lookup brings it within the printer font's limits.
  io.Read(SpacingX);
  io.Read(SpacingY);
  ReadWithin(io, PtSizeX, TText::kLargestPointSize, "width");
  ReadWithin(io, PtSizeY, TText::kLargestPointSize, "height");
  io.Read(bPrinterFont);
  io.Read(Justification);
  // In a legacy record, justification 3 becomes anchor point 2 and justification 2 becomes anchor
  // point 1. The anchor has to be taken first, because the next step resets the justification of a
  // text that has no line break and is not a paragraph.
  if (legacyLayout) {
    if (Justification == 3 || Justification == 2) {
      AnchorPoint = Justification == 3 ? 2 : 1;
      bUnitsStale = true;
    }
    if (!Contents.GetWide().contains(QStringLiteral("\r\n")) && Kind != KindParagraph)
      Justification = 0;
  }
  // Below version 25 the width of a font that is not a printer font is discarded. Zero means no
  // width of its own: SetupSizes then derives the width step from the height.
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  if (version < kFirstVersionWithWidth && !bPrinterFont)
    PtSizeX = 0;
  // Records from version 27 on hold the scale, so it is not worked out again. For older ones
  // nothing is read here, and the flag asks for it to be recalculated.
  if (version >= kFirstVersionWithScale) {
    ReadWithin(io, ScaleFactor, TText::kLargestScale, "scale");
    bRecalcScale = false;
    if (defaults)
      bApplyScale = true;
  } else {
    bRecalcScale = true;
  }
  loadSubStreams(io, defaults);
}

// Each sub-stream is optional: ReadSubStream returns false when it is absent, and the branch after
// it puts a default in place so that no earlier mask, stacked flag or extra size survives the
// load.
void TText::loadSubStreams(TIO& io, bool defaults) {
  const bool switches = ReadSubStream(io, kSwitchStream, [&] {
    io.Read(bInverse);
    io.Read(bMirror);
    io.Read(bRTL);
    char padding[kSwitchPadding];
    io.Read(static_cast<void*>(padding), kSwitchPadding);
  });
  if (!switches) {
    bInverse = false;
    bMirror = false;
  }
  // Read into locals first, because the mask is stored as Latin-1 bytes and has to be converted
  // before it reaches ContentsMask.
  std::string mask;
  char maskChar = '*';
  if (ReadSubStream(io, kMaskStream, [&] {
        io.Read(mask);
        io.Read(maskChar);
      })) {
    ContentsMask = QString::fromLatin1(mask);
    MaskCharacter = maskChar;
  } else {
    ContentsMask.clear();
    MaskCharacter = '*';
  }
  if (!ReadSubStream(io, kStackedStream, [&] { io.Read(bStackedText); }))
    bStackedText = false;
  // An unsigned long, as Save writes the kind; it is narrowed to int only after reading.
  unsigned long chosenKind = kTrueTypeFont;
  const bool chosen = ReadSubStream(io, kChosenFontStream, [&] {
    loadFont(io, ChosenLogFont, true, defaults);
    io.Read(chosenKind);
    io.Read(ChosenSize);
  });
  ChosenFontKind = static_cast<int>(chosenKind);
  // With no stored choice, or one without a face name in an ordinary record, the font of the main
  // stream counts as the choice. A default record may keep an empty face name.
  if (!chosen || (!defaults && ChosenLogFont.lfFaceName[0] == '\0')) {
    ChosenLogFont = LogFont;
    ChosenFontKind = FontKind;
    ChosenSize = PtSizeX;
  }
  // The stored choice stands: the first layout after loading, on a printer that may lack the face,
  // must not take a stand-in font for the choice.
  bChosenFontTaken = true;
  // Save writes both extents as long, so they are read as long and narrowed afterwards.
  long cx = 0;
  long cy = 0;
  if (ReadSubStream(io, kExtraSizeStream, [&] {
        io.Read(cx);
        io.Read(cy);
      }))
    ExtraSize = TLSize(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
  else
    ExtraSize = TLSize();
}

// Needs a label, a printer with a device name, and a supervisor that does not report a Vora
// printer. Without a label the answer is false and the ordinary text defaults apply.
bool TText::OnOfficePrinter() const {
  return Label && !Label->GetPrinter().GetSetup().GetDeviceName().isEmpty() && !Label->GetSupervisor().IsVoraPrinter();
}

QString TText::GetSettingsFile() const {
  return QString::fromLatin1(TDeskTop::DefaultObjectFile(OnOfficePrinter() ? TDeskTop::OfficeText : TDeskTop::Text));
}

// Makes the same choice as GetSettingsFile, so the block in memory and the file on disk belong to
// the same kind of default text.
MemoryHandle TText::GetSettingsHandle(bool create) {
  return DeskTop.DefaultObjectBlock(OnOfficePrinter() ? TDeskTop::OfficeText : TDeskTop::Text, create);
}

void TText::LoadDefaults() {
  TObject::LoadDefaults();
  // 0 and 1 are the ANSI and default character sets of LOGFONT. Both give way to the keyboard's
  // set, while a more specific set from the default file is kept.
  if (LogFont.lfCharSet == 1 || LogFont.lfCharSet == 0)
    LogFont.lfCharSet = KeyboardCharSet();
}
