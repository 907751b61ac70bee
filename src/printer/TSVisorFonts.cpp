// Printer-resident fonts: the fonts record of the driver and the lookup of a text's font on the
// label's printer, from the font enumeration of the printer's device context and the driver's font
// query (command 7). docs/printers.md gives the query's three record forms.

#include "printer/TSVisor.h"

#include "core/KeyboardCharSet.h"
#include "core/TXY.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "platform/ByteRecord.h"
#include "platform/TDC.h"
#include "platform/TPrintDC.h"
#include "printer/LabelPrinterDC.h"

#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {
// Offsets of the 128-byte form of the font query; the shorter forms are brought into it.
constexpr int kLongForm = 128;
constexpr int kStatus = 2;
constexpr int kFace = 4;
constexpr int kPrinterName = 36;
constexpr int kIdentifier = 68;
constexpr int kScaling = 70;
constexpr int kFeatureFlags = 72;
constexpr int kBaseSizeFlag = 74;
constexpr int kWidthCount = 76;
constexpr int kWidths = 78;
constexpr int kHeightCount = 93;
constexpr int kHeights = 95;
constexpr int kExtra1 = 110;
constexpr int kExtra2 = 112;
constexpr int kExtra3 = 114;
constexpr int kBaseWidth = 116;
constexpr int kBaseHeight = 118;
constexpr int kLeading = 120;
constexpr int kStyle1 = 122;
constexpr int kStyle2 = 124;
// Fifteen width bytes from 78 end right before the height count at 93, and fifteen height bytes
// from 95 end right before 110.
constexpr int kMaxMultipliers = 15;
// The size both lists get for a font without steps.
constexpr int kScalableMin = 5;
// Fonts record bits: the driver makes bold, italic and underline itself.
constexpr uint16_t kSyntheticBold = 0x02;
constexpr uint16_t kSyntheticItalic = 0x04;
constexpr uint16_t kSyntheticUnderline = 0x40;
// Replacement kinds: a font with size steps, a device font, a TrueType font.
constexpr int kSteppedKind = 1;
constexpr int kDeviceKind = 2;
constexpr int kTrueTypeKind = 3;
// The family class: the upper four bits of the pitch and family.
constexpr uint8_t kFamilyClass = 0xF0;

void SetScalable(TAxisData& axis, int min) {
  axis.Reset();
  axis.nMin = min;
}

// A size enumerated again (the face in another character set) is one step still.
void InsertAscending(TAxisData& axis, int32_t value) {
  // The list must already be ascending for the search to work: 15 put into 10, 20 gives 10, 15,
  // 20. Widths and heights go through here separately, so their counts can differ when two sizes
  // share a height.
  std::vector<int32_t> factors(axis.pFactors.get(), axis.pFactors.get() + axis.nFactors);
  const auto at = std::lower_bound(factors.begin(), factors.end(), value);
  if (at != factors.end() && *at == value)
    return;
  factors.insert(at, value);
  axis.SetFactors(factors.data(), static_cast<int32_t>(factors.size()));
}

// The query in the form of the driver version, for face.
QByteArray QueryForm(int version, const QString& face) {
  // Versions up to 2 use 26 bytes, 3 and 4 use 68, and later ones 128.
  const int size = version <= 2 ? 26 : version <= 4 ? 68 : kLongForm;
  QByteArray query(size, '\0');
  const ByteRecord r(query);
  r.setI16(0, size);
  // The cut keeps the name inside its field: 16 bytes from offset 4 end before the identifier at
  // 20, and 32 bytes end before the printer name at 36.
  const QByteArray name = face.toLatin1().left(size == kLongForm ? 32 : 16);
  std::copy(name.begin(), name.end(), query.begin() + kFace);
  // Preset to -1, so a driver that leaves the identifier alone reads as not holding the font;
  // GetFontInfo tests for this value.
  r.setI16(size == kLongForm ? kIdentifier : 20, -1);
  return query;
}

// The answer of a shorter form moved to the offsets of the 128-byte form.
QByteArray LongForm(const QByteArray& answer, const LOGFONT& enumerated) {
  if (answer.size() >= kLongForm)
    return answer;
  QByteArray out(kLongForm, '\0');
  const ByteRecord from(const_cast<char*>(answer.constData()), static_cast<int>(answer.size()));
  const ByteRecord to(out);
  to.setI16(0, kLongForm);
  to.setI16(kIdentifier, from.i16(20));
  to.setI16(kScaling, from.i16(22));
  to.setI16(kFeatureFlags, from.i16(24));
  // Only the 68-byte form carries size steps. For the 26-byte form these fields stay zero.
  if (answer.size() >= 68) {
    to.setI16(kBaseSizeFlag, from.i16(26));
    to.setI16(kWidthCount, from.i16(28));
    to.setI16(kHeightCount, from.i16(45));
    for (int i = 0; i < kMaxMultipliers; ++i) {
      to.setU8(kWidths + i, from.u8(30 + i));
      to.setU8(kHeights + i, from.u8(47 + i));
    }
    to.setI16(kExtra1, from.i16(62));
    to.setI16(kExtra2, from.i16(64));
    to.setI16(kExtra3, from.i16(66));
  }
  // The shorter forms get their base size from the enumerated face. A LOGFONT height can be
  // negative, meaning character height, hence the absolute value.
  to.setI16(kBaseWidth, enumerated.lfWidth);
  to.setI16(kBaseHeight, std::abs(enumerated.lfHeight));
  return out;
}
}  // namespace

// Working state of one font lookup, passed from face to face during an enumeration. The pointers
// are borrowed from the caller, so a copied FontEnum still writes to the same font and axes until
// they are set anew.
struct TSVisor::FontEnum {
  TPrintDC* printDC = nullptr;
  LOGFONT* requested = nullptr;
  TAxisData* widths = nullptr;
  TAxisData* heights = nullptr;
  int internalLeading = 0;
  bool bitmap = false;
  bool ask = false;
  bool resident = false;
  int featureFlags = 0;
  // Set when the driver itself gave the base size or the steps, so that enumerated sizes are not
  // mixed into them.
  bool extended = false;
  int kind = 3;
  int identifier = 0;
  QByteArray printerName;
  int style1 = 0;
  int style2 = 0;
  int faces = 0;
  int matches = 0;
  // Style of the first face seen, noted if it does not match; GetFontDimensions retries with it.
  int firstWeight = 400;
  uint8_t firstItalic = 0;
  int extra1 = 0;
  int extra2 = 0;
  bool extra3 = false;
  bool raster = false;
  LOGFONT enumerated;
};

void TSVisor::ReadFonts(TPrintDC& dc) {
  if (!accepted_)
    return;
  fonts_.fill('\0');
  // The record's size goes into its first word before the call. The result is not checked: if the
  // driver writes nothing, the caps word at offset 2 stays 0 and no style counts as synthetic.
  ByteRecord(fonts_).setI16(0, kFontsRecordSize);
  int result = 0;
  SendEscape(dc, kFontsCommand, kFontsRecordSize, fonts_.data(), &result, false);
}

uint16_t TSVisor::GetFontCaps() const { return static_cast<uint16_t>(RecordWord(fonts_, 2)); }

// Asks the driver about the face in e.enumerated, which must be set beforehand along with the two
// axes. Returns -1 when the answer's status is negative and 1 otherwise, even if no query could be
// sent. EnumerateFonts drops a face on -1, while EnumAllFonts ignores the result and goes on with
// the defaults it set.
int TSVisor::GetFontInfo(TDC& /*dc*/, int /*fontType*/, FontEnum& e) {
  QByteArray query = QueryForm(GetVersion(), e.enumerated.FaceName());
  int result = 0;
  const bool sent = e.printDC && SendEscape(*e.printDC, kFontQueryCommand, static_cast<int>(query.size()),
                                            query.data(), &result, false) > 0;
  const QByteArray answer = LongForm(query, e.enumerated);
  const ByteRecord a(const_cast<char*>(answer.constData()), kLongForm);
  if (sent && a.i16(kStatus) < 0)
    return -1;
  if (!sent) {
    e.resident = false;
    return 1;
  }
  // The face is not resident in the printer, so the rest of the answer is not read.
  if (a.i16(kIdentifier) == -1) {
    e.resident = false;
    e.bitmap = true;
    e.identifier = 0;
    return 1;
  }
  e.resident = true;
  e.internalLeading = a.i16(kLeading);
  e.featureFlags = a.i16(kFeatureFlags);
  e.bitmap = a.i16(kScaling) == 0;
  e.identifier = a.i16(kIdentifier);
  if (GetVersion() >= 3) {
    e.extended = true;
    e.extra1 = a.i16(kExtra1);
    e.extra2 = a.i16(kExtra2);
    e.extra3 = a.i16(kExtra3) != 0;
    // A base of zero or less becomes 1, which keeps the minimum and the multiplied sizes from
    // collapsing to zero.
    const int baseWidth = std::max<int>(1, a.i16(kBaseWidth));
    const int baseHeight = std::max<int>(1, a.i16(kBaseHeight));
    // A nonzero flag means the base size is a minimum to scale up from; otherwise the font exists
    // just in the listed multiples of it.
    if (a.i16(kBaseSizeFlag) != 0) {
      SetScalable(*e.widths, baseWidth);
      SetScalable(*e.heights, baseHeight);
      e.raster = false;
    } else {
      // The clamp keeps the loops inside the fifteen bytes of each list, so a count of 40 reads 15
      // and a negative one reads none.
      const int widthCount = std::clamp<int>(a.i16(kWidthCount), 0, kMaxMultipliers);
      const int heightCount = std::clamp<int>(a.i16(kHeightCount), 0, kMaxMultipliers);
      std::vector<int32_t> widths, heights;
      for (int i = 0; i < widthCount; ++i)
        widths.push_back(baseWidth * a.u8(kWidths + i));
      // Leading is taken off before multiplying: base height 20 with leading 4 and multiplier 2
      // gives 32, not 40. Widths are plain multiples, so base 8 with multipliers 1, 2, 3 gives 8,
      // 16, 24.
      for (int i = 0; i < heightCount; ++i)
        heights.push_back(std::max(1, baseHeight - e.internalLeading) * a.u8(kHeights + i));
      e.widths->nMin = 1;
      e.heights->nMin = 1;
      e.widths->SetFactors(widths.data(), static_cast<int32_t>(widths.size()));
      e.heights->SetFactors(heights.data(), static_cast<int32_t>(heights.size()));
      e.kind = 1;
      e.raster = true;
    }
  }
  // The length is bounded by the 32-byte field, since a full name has no terminator.
  e.printerName = QByteArray(answer.constData() + kPrinterName, static_cast<int>(qstrnlen(answer.constData() + kPrinterName, 32)));
  e.style1 = a.i16(kStyle1);
  e.style2 = a.i16(kStyle2);
  return 1;
}

// One face of the requested name; false stops the enumeration.
bool TSVisor::EnumAllFonts(TDC& dc, const LOGFONT& face, const TEXTMETRIC& tm, int fontType, FontEnum& e) {
  const bool trueType = (fontType & Gdi::TRUETYPE_FONTTYPE) != 0;
  const bool device = (fontType & Gdi::DEVICE_FONTTYPE) != 0;
  // A TrueType face matches in whatever style it is listed; other faces must agree in weight and
  // in being italic or not.
  const bool matches = trueType || (face.lfWeight == e.requested->lfWeight &&
                                    (face.lfItalic != 0) == (e.requested->lfItalic != 0));
  ++e.faces;
  if (!matches) {
    if (e.faces == 1) {
      e.firstWeight = face.lfWeight;
      e.firstItalic = face.lfItalic;
    }
    return true;
  }
  ++e.matches;
  // This writes through to the caller's font, which takes on the pitch and family of the face
  // found.
  e.requested->lfPitchAndFamily = face.lfPitchAndFamily;
  e.raster = (fontType & Gdi::RASTER_FONTTYPE) != 0;
  // While no steps are collected, the record is reset and the driver may be asked. Once a raster
  // face has added its first size, later sizes skip this and keep the first one's answer.
  if (e.widths->nFactors == 0) {
    e.resident = false;
    e.bitmap = true;
    e.identifier = 0;
    e.extra1 = e.extra2 = 0;
    e.extra3 = false;
    e.featureFlags = 0;
    e.internalLeading = tm.tmInternalLeading;
    e.enumerated = face;
    if (device && e.ask)
      GetFontInfo(dc, fontType, e);
  }
  // Tested before the raster and device cases, so a TrueType face ends as freely scalable even if
  // the driver listed steps for it.
  if (trueType) {
    SetScalable(*e.widths, kScalableMin);
    SetScalable(*e.heights, kScalableMin);
    e.bitmap = false;
    e.kind = 3;
    return false;
  }
  // GetFontInfo may have cleared raster for a font with a scalable base size, which then ends here
  // as a device font with the driver's own minimum.
  if (!e.raster) {
    e.kind = 2;
    if (!e.resident) {
      SetScalable(*e.widths, kScalableMin);
      SetScalable(*e.heights, kScalableMin);
      e.bitmap = face.lfOutPrecision == 1;
    }
    return false;
  }
  e.kind = 1;
  // The driver's step list is complete, so the enumeration stops. Without it each further call
  // adds one size: faces of 10 by 20 and 20 by 40 leave widths 10, 20 and heights 20, 40.
  if (e.extended)
    return false;
  InsertAscending(*e.widths, tm.tmAveCharWidth);
  InsertAscending(*e.heights, tm.tmHeight);
  return true;
}

// Looks the font up by name, then in the style of the first face listed, then among replacements,
// and at last settles for the default font. The caller's font is changed in place to what was
// found, and the axes and out describe that font.
void TSVisor::GetFontDimensions(TLabel& label, LOGFONT& font, TAxisData& widths, TAxisData& heights,
                                TFontDimensions& out, const TFontReplacement* replacement) {
  LabelPrinterDC printer(label);
  TDC& dc = printer.dc();
  // Kept because the lookup overwrites font, while the synthetic styles at the end need the values
  // first asked for.
  const LOGFONT requested = font;
  FontEnum e;
  e.printDC = printer.printDC();
  e.requested = &font;
  e.widths = &widths;
  e.heights = &heights;
  e.bitmap = out.bBitmap;
  e.resident = out.bResident;
  e.ask = accepted_;
  auto enumerate = [&] {
    e.faces = 0;
    e.matches = 0;
    dc.EnumFontFamilies(font.FaceName(), [&](const LOGFONT& face, const TEXTMETRIC& tm, int type) {
      return EnumAllFonts(dc, face, tm, type, e);
    });
  };
  enumerate();
  // The name exists but not in this style. Asked for weight 700 where the one face has 400, the
  // first pass counts one face and no match, and the second runs with 400 and finds it.
  if (e.faces > 0 && e.matches == 0) {
    font.lfWeight = e.firstWeight;
    font.lfItalic = e.firstItalic;
    enumerate();
  }
  // A replacement is searched just when the name has no face at all, and then only if one is given
  // and conversion is switched on.
  const bool found = e.faces > 0 || (replacement && DeskTop.bFontConversion &&
                                      FindReplacementFont(label, dc, font, *replacement, e));
  if (!found) {
    const uint8_t charSet = KeyboardCharSet();
    LOGFONT fallback;
    fallback.lfHeight = font.lfHeight;
    fallback.lfWeight = 400;
    fallback.lfOutPrecision = 7;
    fallback.lfClipPrecision = 32;
    fallback.lfQuality = 1;
    fallback.lfPitchAndFamily = 2;
    fallback.lfCharSet = charSet;
    fallback.SetFaceName(DeskTop.GetDefaultFontName());
    // Of the caller's font, the height alone survives; width, weight and style come from the
    // fallback.
    font = fallback;
    SetScalable(widths, kScalableMin);
    SetScalable(heights, kScalableMin);
    out = TFontDimensions();
    return;
  }
  out.bBitmap = e.bitmap;
  out.bResident = e.resident;
  out.FontKind = e.kind;
  out.Identifier = e.identifier;
  out.FeatureFlags = e.featureFlags;
  // Differing extras, or a resident font, mean the driver's values are used. Otherwise they are
  // derived from the size: width 11 gives -5, and width 0 with height -40 gives -20.
  if (e.extra1 != e.extra2 || e.resident) {
    out.Extra1 = e.extra1;
    out.Extra2 = e.extra2;
    out.Extra3 = e.extra3;
  } else {
    out.Extra1 = font.lfWidth >= 1 ? -(font.lfWidth / 2) : -(std::abs(font.lfHeight) / 2);
    out.Extra2 = 99;
    out.Extra3 = false;
  }
  out.PrinterFontName = e.printerName;
  out.Style1 = e.style1;
  out.Style2 = e.style2;
  out.InternalLeading = e.internalLeading;
  // The font may now carry the weight of the face found, say 400 for a requested 700. If the
  // driver makes bold itself, the 700 is put back; italic and underline work alike.
  if (e.resident) {
    const uint16_t caps = GetFontCaps();
    if (caps & kSyntheticBold)
      font.lfWeight = requested.lfWeight;
    if (caps & kSyntheticItalic)
      font.lfItalic = requested.lfItalic;
    if (caps & kSyntheticUnderline)
      font.lfUnderline = requested.lfUnderline;
  }
}

// Asks the driver about one face by name, without an enumeration. If the query fails, the default
// ListedFont is returned.
TSVisor::ListedFont TSVisor::QueryListedFont(TPrintDC& dc, const QString& face) {
  QByteArray query = QueryForm(GetVersion(), face);
  int result = 0;
  if (SendEscape(dc, kFontQueryCommand, static_cast<int>(query.size()), query.data(), &result, false) <= 0)
    return {};
  const ByteRecord answer(query);
  ListedFont listed;
  // The top bit is the sign of the status word, so this is the same negative status that
  // GetFontInfo turns into -1.
  listed.held = !(answer.u16(kStatus) & 0x8000);
  // The base size flag is read straight from the 128-byte form; for lower versions raster keeps
  // its default.
  if (GetVersion() >= 5 && query.size() >= kLongForm)
    listed.raster = answer.u16(kBaseSizeFlag) == 0 ? 1 : 0;
  return listed;
}

// The face a replacement sweep has taken so far, with what the driver said about it.
struct TSVisor::Replacement {
  LOGFONT requested;
  TFontReplacement wanted;
  TDC* dc = nullptr;
  TPrintDC* printDC = nullptr;
  bool found = false;
  // Set when the face was chosen by size, which lets the final height snap to one of its steps.
  bool nearestRule = false;
  int bestSize = 0;
  LOGFONT font;
  FontEnum record;
  TAxisData widths{true};
  TAxisData heights{false};
};

// Runs up to four sweeps over the installed families, each with its own rule in EnumerateFonts,
// and stops after the first that finds a face. The font, the axes and e are written on success
// alone; on false the caller's values are untouched.
bool TSVisor::FindReplacementFont(TLabel& label, TDC& dc, LOGFONT& font, const TFontReplacement& wanted, FontEnum& e) {
  QStringList families;
  families.reserve(30);
  dc.EnumFontFamilies(QString(), [&](const LOGFONT& face, const TEXTMETRIC&, int) {
    // A family can be listed more than once, for instance per character set; duplicates would only
    // repeat the work in each sweep.
    if (!families.contains(face.FaceName()))
      families.append(face.FaceName());
    return true;
  });
  for (int sweep = 1; sweep <= 4; ++sweep) {
    // A TrueType font thus gets sweeps 1 and 2, a stepped one 1, 3 and 4, and a device font all
    // four. The last needs an accepted driver.
    if ((sweep == 2 && wanted.Kind == kSteppedKind) || (sweep == 3 && wanted.Kind == kTrueTypeKind) ||
        (sweep == 4 && (wanted.Kind == kTrueTypeKind || !accepted_)))
      continue;
    Replacement r;
    r.requested = font;
    r.wanted = wanted;
    r.printDC = e.printDC;
    // The callback returns true throughout, so a sweep sees the faces of all families. Under the
    // rules without a size, the last matching face wins.
    for (const QString& family : families)
      dc.EnumFontFamilies(family, [&](const LOGFONT& face, const TEXTMETRIC& tm, int type) {
        EnumerateFonts(label, dc, face, tm, type, sweep, r);
        return true;
      });
    if (!r.found)
      continue;
    if (r.nearestRule && r.heights.nFactors > 0) {
      // The step nearest to the height asked for.
      const int32_t asked = std::abs(font.lfHeight);
      const int32_t* steps = r.heights.pFactors.get();
      // With steps 20, 30, 40 and 33 asked for, the height becomes -30; the minus sign marks
      // character height. On a tie the smaller step wins, as min_element keeps the first.
      r.font.lfHeight = -*std::min_element(steps, steps + r.heights.nFactors, [asked](int32_t a, int32_t b) {
        return std::abs(a - asked) < std::abs(b - asked);
      });
    }
    font = r.font;
    *e.widths = r.widths;
    *e.heights = r.heights;
    // What the driver said about the face, in the lookup's own record.
    FontEnum taken = r.record;
    // The saved record has null pointers for the font and axes, so the lookup's own are put back
    // before it replaces e.
    taken.printDC = e.printDC;
    taken.requested = e.requested;
    taken.widths = e.widths;
    taken.heights = e.heights;
    taken.ask = e.ask;
    e = taken;
    return true;
  }
  return false;
}

// Judges one face by the rule of the given sweep and stores it in r if it is taken. The candidate
// works on local axes and a local request, so a rejected face leaves no trace in r.
void TSVisor::EnumerateFonts(TLabel& label, TDC& dc, const LOGFONT& face, const TEXTMETRIC& tm, int fontType, int sweep,
                             Replacement& r) {
  const bool device = (fontType & Gdi::DEVICE_FONTTYPE) != 0;
  // Faces that are not device fonts take part in the first sweep alone, and there only when a
  // TrueType font is wanted.
  const bool anyType = sweep == 1 && r.wanted.Kind == kTrueTypeKind;
  if (!device && !anyType)
    return;
  FontEnum candidate;
  TAxisData widths(true);
  TAxisData heights(false);
  LOGFONT requested = r.requested;
  candidate.printDC = r.printDC;
  candidate.requested = &requested;
  candidate.widths = &widths;
  candidate.heights = &heights;
  candidate.enumerated = face;
  candidate.bitmap = true;
  candidate.internalLeading = tm.tmInternalLeading;
  // The driver is asked about device faces alone, and a negative status rules the face out.
  if (device && accepted_ && GetFontInfo(dc, fontType, candidate) < 0)
    return;
  const bool trueType = (fontType & Gdi::TRUETYPE_FONTTYPE) != 0;
  bool raster = candidate.raster || (fontType & Gdi::RASTER_FONTTYPE) != 0;
  if (raster && widths.nFactors == 0 && !candidate.resident) {
    // A raster face the driver says nothing about has its own size as its one step.
    InsertAscending(widths, tm.tmAveCharWidth);
    InsertAscending(heights, tm.tmHeight);
  }
  const bool sizes = heights.nFactors > 0;
  // A raster face without steps is treated as scalable from here on, so raster also promises that
  // heights has a first entry for takeNearest.
  raster = raster && sizes;
  candidate.kind = trueType ? kTrueTypeKind : raster ? kSteppedKind : kDeviceKind;
  // A minimum supplied by the driver is kept; the general one is for faces it gave no sizes for.
  if (!raster && !candidate.extended) {
    SetScalable(widths, kScalableMin);
    SetScalable(heights, kScalableMin);
  }
  if (trueType)
    candidate.bitmap = false;
  else if (!raster && !candidate.resident)
    candidate.bitmap = face.lfOutPrecision == 1;
  const LOGFONT& wanted = r.requested;
  const auto take = [&](bool nearestRule) {
    r.found = true;
    r.nearestRule = nearestRule;
    r.font = face;
    r.record = candidate;
    r.record.requested = nullptr;  // the candidate's own copies end with this call
    r.record.widths = r.record.heights = nullptr;
    r.widths = widths;
    r.heights = heights;
  };
  // The first step in whole points: taken when it is the size
  // wanted, nearer to it than the best so far, or the first size seen.
  const auto takeNearest = [&] {
    TXY t720;  // points are tenths of a point: dots at 720 dpi
    t720.SetupRes(720, 720);
    // Adding 5 before dividing rounds to the nearest point: 93 tenths become 9 points and 96
    // become 10.
    const int points = (t720.LPtoDP(label.GetPrinterXY().DPtoLP(heights.pFactors[0], false), false) + 5) / 10;
    const int distance = std::abs(points - r.wanted.Size);
    // With 12 wanted and faces of 10, 14 and 12 points, the 10 is taken as the first, the 14 is no
    // nearer and is passed over, and the 12 replaces it.
    if (!r.found || distance == 0 || distance < std::abs(r.bestSize - r.wanted.Size)) {
      take(true);
      r.bestSize = points;
    }
  };
  // Pitch and family must be identical here, while sweep 3 compares the family bits alone.
  const bool sameLook = face.lfWeight == wanted.lfWeight && face.lfPitchAndFamily == wanted.lfPitchAndFamily;
  switch (sweep) {
  case 1:
    if (!raster && r.wanted.Kind != kSteppedKind && sameLook)
      take(false);
    else if (raster && r.wanted.Kind == kSteppedKind)
      takeNearest();
    break;
  case 2:
    // Any weight will do in this sweep, as long as the face has steps and the same pitch and
    // family.
    if (raster && face.lfPitchAndFamily == wanted.lfPitchAndFamily)
      take(false);
    break;
  case 3:
    // Values 0x31 and 0x32 agree here, as both have the class 0x30; the weight must still be
    // equal.
    if ((face.lfPitchAndFamily & kFamilyClass) == (wanted.lfPitchAndFamily & kFamilyClass) &&
        face.lfWeight == wanted.lfWeight)
      take(false);
    break;
  default:
    if (!device)
      break;
    // The last resort ignores looks: any device face serves for a device font, and for a stepped
    // one the nearest size. The test on sizes guards the read of the first step.
    if (r.wanted.Kind == kDeviceKind)
      take(false);
    else if (r.wanted.Kind == kSteppedKind && sizes)
      takeNearest();
    break;
  }
}
