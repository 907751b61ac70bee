// Text output and measuring of TDC: fonts scaled to the device, GDI-style integer advances without
// kerning for plain text, and Qt's shaping and bidirectional ordering for right-to-left scripts.

#include "platform/TDC.h"

#include "platform/CodePages.h"

#include <QFontDatabase>
#include <QGlyphRun>
#include <QTextLayout>
#include <QThreadStorage>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <numeric>
#include <type_traits>

namespace {

constexpr double kProbeSize = 100;

// The installed font families, each once by its name: a family that more than one foundry installs
// is listed by Qt as "C059 [UKWN]" and "C059 [URW]", and a face is chosen by its family's name.
QStringList InstalledFamilies() {
  QStringList families;
  for (const QString& listed : QFontDatabase::families()) {
    const qsizetype foundry = listed.endsWith(QLatin1Char(']')) ? listed.lastIndexOf(QStringLiteral(" [")) : -1;
    const QString name = foundry > 0 ? listed.left(foundry) : listed;
    if (!families.contains(name))
      families << name;
  }
  return families;
}
// Fonts a device keeps made; a page with more starts over.
constexpr size_t kMadeFontsKept = 32;
// Fonts a thread keeps made for its devices, the oldest given up first.
constexpr size_t kThreadFontsKept = 64;

bool NeedsShaping(QStringView text) {
  for (QChar c : text) {
    const QChar::Direction d = c.direction();
    if (d == QChar::DirR || d == QChar::DirAL)
      return true;
  }
  return false;
}

QString FaceOrDefault(const LOGFONT& lf) {
  const QString face = lf.FaceName();
  return face.isEmpty() ? QStringLiteral("Arial") : face;
}

constexpr int kFirstSingleByte = 0x20;
using SingleByteCharacters = std::array<QChar, 0x100 - kFirstSingleByte>;

// The character of each byte from 0x20 on standing alone in the code page, U+FFFD where the byte
// is none by itself (a lead byte, a gap). Every font made on the device asks for this; converting
// the bytes once for each code page keeps iconv out of the drawing of each text.
const SingleByteCharacters& CharactersOfCodePage(int codePage) {
  if (codePage == CodePages::kAnsi)
    codePage = CodePages::ansiCodePage();
  thread_local std::map<int, SingleByteCharacters> tables;
  auto [it, added] = tables.try_emplace(codePage);
  if (added) {
    for (int c = kFirstSingleByte; c <= 0xFF; ++c) {
      const QString wide = CodePages::toWide(QByteArray(1, static_cast<char>(c)), codePage);
      it->second[c - kFirstSingleByte] = wide.size() == 1 ? wide[0] : QChar(QChar::ReplacementCharacter);
    }
  }
  return it->second;
}

}  // namespace

bool TDC::FontKey::operator==(const FontKey& other) const {
  static_assert(std::has_unique_object_representations_v<LOGFONT>);
  return std::memcmp(&logFont, &other.logFont, sizeof logFont) == 0 && scaleX == other.scaleX &&
         scaleY == other.scaleY && monochrome == other.monochrome;
}

const TDC::DeviceFont& TDC::Font() const {
  if (font_)
    return *font_;
  const FontKey key{state_.font.GetObject(), ScaleX(), ScaleY(), IsMonochrome()};
  const auto made = std::find_if(madeFonts_.begin(), madeFonts_.end(), [&](const auto& m) { return m.first == key; });
  if (made != madeFonts_.end()) {
    font_ = made->second;
    return *font_;
  }
  if (madeFonts_.size() >= kMadeFontsKept)
    madeFonts_.clear();
  font_ = MakeFont();
  madeFonts_.emplace_back(key, font_);
  return *font_;
}

// A font made for one context serves every later context of the thread that asks for the same:
// each paint makes its contexts anew, and making a face (matching it, measuring it, rendering its
// glyphs) costs far more than drawing a few texts with it. Qt's faces belong to the thread that
// made them: each thread keeps its own, the main thread's go with the application.
std::shared_ptr<const TDC::DeviceFont> TDC::MakeFont() const {
  const LOGFONT& lf = state_.font.GetObject();
  QString face = FaceOrDefault(lf);
  QString deviceFace;
  for (const DeviceFontFace& device : DeviceFaces()) {
    if (device.face.compare(face, Qt::CaseInsensitive) == 0) {
      deviceFace = device.face;
      face = device.standIn;
      break;
    }
  }
  struct Made {
    FontKey key;
    int dpiX, dpiY;
    QString face, deviceFace;
    std::shared_ptr<const DeviceFont> font;
  };
  static QThreadStorage<std::vector<Made>> threadFonts;
  std::vector<Made>& made = threadFonts.localData();
  const FontKey key{lf, ScaleX(), ScaleY(), IsMonochrome()};
  const auto same = [&](const Made& m) {
    return m.key == key && m.dpiX == dpiX_ && m.dpiY == dpiY_ && m.face == face && m.deviceFace == deviceFace;
  };
  if (const auto found = std::find_if(made.begin(), made.end(), same); found != made.end())
    return found->font;
  if (made.size() >= kThreadFontsKept)
    made.erase(made.begin());
  auto font = BuildFont(face, deviceFace);
  made.push_back({key, dpiX_, dpiY_, face, deviceFace, font});
  return font;
}

std::shared_ptr<const TDC::DeviceFont> TDC::BuildFont(const QString& face, const QString& deviceFace) const {
  auto f = std::make_shared<DeviceFont>();
  f->deviceFace = deviceFace;
  const LOGFONT& lf = state_.font.GetObject();
  QFont q(face);
  q.setWeight(static_cast<QFont::Weight>(std::clamp(lf.lfWeight == 0 ? 400 : lf.lfWeight, 1, 1000)));
  q.setItalic(lf.lfItalic != 0);
  q.setUnderline(lf.lfUnderline != 0);
  q.setStrikeOut(lf.lfStrikeOut != 0);
  q.setHintingPreference(QFont::PreferNoHinting);
  q.setStyleStrategy(IsMonochrome() ? QFont::NoAntialias : QFont::PreferDefault);
  q.setKerning(false);
  q.setPixelSize(static_cast<int>(kProbeSize));
  QRawFont raw = QRawFont::fromFont(q);

  const double height = std::abs(static_cast<double>(lf.lfHeight)) * ScaleY();
  double em = 12.0 * dpiY_ / 96;
  if (lf.lfHeight < 0)
    em = height;
  else if (lf.lfHeight > 0 && raw.isValid() && raw.ascent() + raw.descent() > 0)
    em = height * kProbeSize / (raw.ascent() + raw.descent());
  em = std::max(em, 0.5);
  raw.setPixelSize(em);
  q.setPixelSize(std::max(1, static_cast<int>(std::lround(em))));
  f->font = q;
  f->raw = raw;
  // The face is sized in pixels down. On a device whose resolutions differ a length on paper is a
  // different number of pixels across than down. Lengths along the baseline are given in pixels
  // across for an unturned text (or one turned half a turn) and in pixels down for a text at any
  // other angle, as a label lays its texts out: baselineUnits converts them from pixels down. A
  // requested average width (across, as the width of an unturned text) stretches the face on paper
  // as it would an unturned one.
  const double natural = raw.isValid() ? raw.averageCharWidth() : em / 2;
  const double aspect = static_cast<double>(dpiX_) / dpiY_;
  f->escapement = lf.lfEscapement / 10.0;
  f->baselineUnits = std::fmod(f->escapement, 180.0) == 0 ? aspect : 1.0;
  const double stretch =
      lf.lfWidth != 0 && natural > 0 ? std::abs(static_cast<double>(lf.lfWidth)) * ScaleX() / natural / aspect : 1;
  f->xScale = stretch * f->baselineUnits;
  f->codePage = CodePages::fromCharset(lf.lfCharSet);

  TEXTMETRIC& tm = f->tm;
  tm.tmAscent = static_cast<int32_t>(std::lround(raw.ascent()));
  tm.tmDescent = static_cast<int32_t>(std::lround(raw.descent()));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int32_t>(std::lround(em)));
  tm.tmExternalLeading = static_cast<int32_t>(std::lround(raw.leading()));
  tm.tmAveCharWidth = static_cast<int32_t>(std::lround(natural * f->xScale));
  tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(raw.maxCharWidth() * f->xScale));
  tm.tmWeight = lf.lfWeight == 0 ? Gdi::FW_NORMAL : lf.lfWeight;
  tm.tmItalic = lf.lfItalic;
  tm.tmUnderlined = lf.lfUnderline;
  tm.tmStruckOut = lf.lfStrikeOut;
  tm.tmDigitizedAspectX = dpiX_;
  tm.tmDigitizedAspectY = dpiY_;
  tm.tmCharSet = lf.lfCharSet == Gdi::DEFAULT_CHARSET ? Gdi::ANSI_CHARSET : lf.lfCharSet;
  // Bit 0 set means a variable pitch, as in Windows; vector and TrueType outlines.
  const bool fixedPitch = QFontInfo(q).fixedPitch();
  tm.tmPitchAndFamily = static_cast<uint8_t>((fixedPitch ? 0 : 1) | 2 | 4 | (lf.lfPitchAndFamily & 0xF0));
  tm.tmBreakChar = ' ';
  tm.tmDefaultChar = '?';
  // First and last character of the code page that the face draws.
  const SingleByteCharacters& characters = CharactersOfCodePage(f->codePage);
  int first = -1, last = -1;
  for (int c = kFirstSingleByte; c <= 0xFF; ++c) {
    const QChar wide = characters[c - kFirstSingleByte];
    if (wide != QChar::ReplacementCharacter && raw.supportsCharacter(wide)) {
      first = first < 0 ? c : first;
      last = c;
    }
  }
  tm.tmFirstChar = static_cast<uint8_t>(first < 0 ? 0x20 : first);
  tm.tmLastChar = static_cast<uint8_t>(last < 0 ? 0xFF : last);
  return f;
}

QString TDC::Widen(QByteArrayView narrow) const { return CodePages::toWide(narrow, Font().codePage); }

TDC::TextRun TDC::MakeRun(QStringView text, const int* dx) const {
  const DeviceFont& f = Font();
  TextRun run;
  run.text = text.toString();
  if (NeedsShaping(text)) {
    run.shaped = true;
    run.layout = std::make_shared<QTextLayout>(run.text, f.font);
    QTextOption option;
    const bool rtl = (state_.textAlign & Gdi::TA_RTLREADING) != 0 || run.text.isRightToLeft();
    option.setTextDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
    option.setWrapMode(QTextOption::NoWrap);
    run.layout->setTextOption(option);
    run.layout->beginLayout();
    QTextLine line = run.layout->createLine();
    if (line.isValid())
      line.setLineWidth(1e6);
    run.layout->endLayout();
    run.width = line.isValid() ? line.naturalTextWidth() * f.xScale : 0;
    return run;
  }
  const bool tabled = PlainGlyphs(f, run);
  QList<QPointF> advances;
  if (!tabled) {
    run.glyphs = f.raw.glyphIndexesForString(run.text);
    if (run.glyphs.size() != run.text.size()) {
      run.glyphs.clear();
      for (QChar c : text)
        run.glyphs.append(f.raw.glyphIndexesForString(QString(c)).value(0));
    }
    advances = f.raw.advancesForGlyphIndexes(run.glyphs, QRawFont::UseDesignMetrics);
  }
  run.advances.resize(static_cast<size_t>(run.text.size()));
  if (dx) {
    // Running positions converted as a whole, so that rounding does not drift.
    double logical = 0;
    int device = 0;
    for (size_t i = 0; i < run.advances.size(); ++i) {
      logical += dx[i];
      const int end = static_cast<int>(std::lround(logical * ScaleX()));
      run.advances[i] = end - device;
      device = end;
    }
  } else {
    if (!tabled)
      for (size_t i = 0; i < run.advances.size(); ++i)
        run.advances[i] = static_cast<int>(std::lround(advances.value(static_cast<qsizetype>(i)).x() * f.xScale));
    int breaks = state_.justifyBreaks;
    int extra = static_cast<int>(std::lround(state_.justifyExtra * ScaleX()));
    for (size_t i = 0; i < run.advances.size() && breaks > 0; ++i) {
      if (run.text[static_cast<qsizetype>(i)] != QLatin1Char(' '))
        continue;
      const int share = extra / breaks;
      run.advances[i] += share;
      extra -= share;
      --breaks;
    }
  }
  run.width = std::accumulate(run.advances.begin(), run.advances.end(), 0);
  return run;
}

bool TDC::PlainGlyphs(const DeviceFont& f, TextRun& run) {
  for (QChar c : run.text)
    if (c.unicode() >= f.latinGlyphs.size())
      return false;
  run.glyphs.resize(run.text.size());
  run.advances.resize(static_cast<size_t>(run.text.size()));
  for (qsizetype i = 0; i < run.text.size(); ++i) {
    DeviceFont::PlainGlyph& glyph = f.latinGlyphs[run.text[i].unicode()];
    if (!glyph.known) {
      // A character of the table has one glyph of its own, as in a whole string.
      glyph.index = f.raw.glyphIndexesForString(QString(run.text[i])).value(0);
      const QPointF advance = f.raw.advancesForGlyphIndexes({glyph.index}, QRawFont::UseDesignMetrics).value(0);
      glyph.advance = static_cast<int>(std::lround(advance.x() * f.xScale));
      glyph.known = true;
    }
    run.glyphs[i] = glyph.index;
    run.advances[static_cast<size_t>(i)] = glyph.advance;
  }
  return true;
}

bool TDC::TextOut(const TPoint& at, QStringView text) { return ExtTextOut(at, 0, nullptr, text); }
bool TDC::TextOut(const TPoint& at, QByteArrayView narrow) { return ExtTextOut(at, 0, nullptr, narrow); }

bool TDC::ExtTextOut(const TPoint& at, unsigned options, const TRect* rect, QStringView text, const int* dx) {
  return DrawText(at, options, rect, text, dx);
}

bool TDC::ExtTextOut(const TPoint& at, unsigned options, const TRect* rect, QByteArrayView narrow, const int* dx) {
  const QString wide = Widen(narrow);
  // Advances are given per byte; they stay usable while each byte is one character.
  return DrawText(at, options, rect, wide, wide.size() == narrow.size() ? dx : nullptr);
}

bool TDC::DrawText(const TPoint& at, unsigned options, const TRect* rect, QStringView text, const int* dx) {
  const DeviceFont& f = Font();
  const TextRun run = MakeRun(text, dx);
  const bool updateCp = (state_.textAlign & Gdi::TA_UPDATECP) != 0;
  const TPoint origin = ToDevice(updateCp ? state_.position : at);

  // Text coordinates: x along the baseline, y downwards, in device units.
  QTransform toDevice;
  toDevice.translate(origin.x, origin.y);
  if (state_.graphicsMode == Gdi::GM_ADVANCED) {
    const QTransform t = Transform();
    const double sx = ScaleX(), sy = ScaleY();
    if (sx > 0 && sy > 0)
      toDevice = QTransform(t.m11() / sx, t.m12() / sx, t.m21() / sy, t.m22() / sy, 0, 0) * toDevice;
  }
  // Text coordinates are device units along the baseline and pixels down across it; they turn on
  // paper, where a pixel down is square, and then become pixels of the device's two resolutions.
  if (dpiX_ == dpiY_)
    toDevice = QTransform().rotate(-f.escapement) * toDevice;
  else
    toDevice = QTransform::fromScale(1 / f.baselineUnits, 1) * QTransform().rotate(-f.escapement) *
               QTransform::fromScale(static_cast<double>(dpiX_) / dpiY_, 1) * toDevice;

  double x = 0;
  switch (state_.textAlign & Gdi::TA_CENTER) {
  case Gdi::TA_CENTER:
    x = -run.width / 2;
    break;
  case Gdi::TA_RIGHT:
    x = -run.width;
    break;
  default:
    break;
  }
  double baseline = f.tm.tmAscent;
  switch (state_.textAlign & Gdi::TA_BASELINE) {
  case Gdi::TA_BASELINE:
    baseline = 0;
    break;
  case Gdi::TA_BOTTOM:
    baseline = -f.tm.tmDescent;
    break;
  default:
    break;
  }
  if (updateCp) {
    TPoint end = ToDevice(state_.position);
    end.x += static_cast<int32_t>(std::lround(run.width));
    DPtoLP(&end);
    state_.position.x = end.x;
  }

  // Glyph outlines (text coordinates, before the width scale) of the run.
  auto outline = [&]() {
    QPainterPath path;
    if (run.shaped) {
      const QTextLine line = run.layout->lineAt(0);
      for (const QGlyphRun& g : run.layout->glyphRuns()) {
        const QList<quint32> indexes = g.glyphIndexes();
        const QList<QPointF> positions = g.positions();
        for (qsizetype i = 0; i < indexes.size(); ++i)
          path.addPath(g.rawFont().pathForGlyph(indexes[i]).translated(
              positions[i] + QPointF(x / f.xScale, baseline - line.ascent())));
      }
      return path;
    }
    double pen = x / f.xScale;
    for (qsizetype i = 0; i < run.glyphs.size(); ++i) {
      path.addPath(f.raw.pathForGlyph(run.glyphs[i]).translated(pen, baseline));
      pen += run.advances[static_cast<size_t>(i)] / f.xScale;
    }
    return path;
  };
  const QTransform glyphToDevice = QTransform::fromScale(f.xScale, 1) * toDevice;

  if (openPath_) {
    openPath_->Append(GdiPath::FromOutline(glyphToDevice.map(outline())));
    return true;
  }
  QPainter* p = painter();
  if (!p)
    return false;
  p->save();
  ApplyClip(*p);
  std::optional<QRect> deviceRect;
  if (rect)
    deviceRect = ToQRect(DeviceRect(*rect));
  if ((options & Gdi::ETO_OPAQUE) && deviceRect)
    p->fillRect(*deviceRect, DeviceColor(state_.bkColor).ToQColor());
  if ((options & Gdi::ETO_CLIPPED) && deviceRect)
    p->setClipRect(*deviceRect, state_.clip ? Qt::IntersectClip : Qt::ReplaceClip);
  ApplyRop2(*p);
  p->setTransform(toDevice);
  if (state_.bkMode == Gdi::OPAQUE && run.width > 0)
    p->fillRect(QRectF(x, baseline - f.tm.tmAscent, run.width, f.tm.tmHeight), DeviceColor(state_.bkColor).ToQColor());
  p->setTransform(glyphToDevice);
  p->setPen(DeviceColor(state_.textColor).ToQColor());
  if (run.shaped) {
    const QTextLine line = run.layout->lineAt(0);
    run.layout->draw(p, QPointF(x / f.xScale, baseline - line.ascent()));
  } else if (!run.glyphs.isEmpty()) {
    QList<QPointF> positions;
    double pen = 0;
    for (int advance : run.advances) {
      positions.append(QPointF(pen / f.xScale, 0));
      pen += advance;
    }
    QGlyphRun glyphs;
    glyphs.setRawFont(f.raw);
    glyphs.setGlyphIndexes(run.glyphs);
    glyphs.setPositions(positions);
    glyphs.setUnderline(state_.font.GetObject().lfUnderline != 0);
    glyphs.setStrikeOut(state_.font.GetObject().lfStrikeOut != 0);
    p->drawGlyphRun(QPointF(x / f.xScale, baseline), glyphs);
  }
  p->restore();
  return true;
}

// --- measuring ---

bool TDC::GetTextMetrics(TEXTMETRIC& metrics) const {
  metrics = Font().tm;
  auto y = [this](int32_t v) { return ToLogicalY(v); };
  auto x = [this](int32_t v) { return ToLogicalX(v); };
  metrics.tmHeight = y(metrics.tmHeight);
  metrics.tmAscent = y(metrics.tmAscent);
  metrics.tmDescent = y(metrics.tmDescent);
  metrics.tmInternalLeading = y(metrics.tmInternalLeading);
  metrics.tmExternalLeading = y(metrics.tmExternalLeading);
  metrics.tmAveCharWidth = x(metrics.tmAveCharWidth);
  metrics.tmMaxCharWidth = x(metrics.tmMaxCharWidth);
  return true;
}

QString TDC::GetTextFace() const {
  const DeviceFont& f = Font();
  if (!f.deviceFace.isEmpty())
    return f.deviceFace;
  return f.raw.isValid() ? f.raw.familyName() : QFontInfo(f.font).family();
}

namespace {
// The characters first to last: code points, or bytes of the font's code page.
QString CharRange(unsigned first, unsigned last, bool wide, int codePage) {
  QString out;
  for (unsigned c = first; c <= last; ++c) {
    if (wide) {
      out.append(QChar(static_cast<char16_t>(c)));
    } else {
      const QString w = CodePages::toWide(QByteArray(1, static_cast<char>(c)), codePage);
      out.append(w.isEmpty() ? QChar(QChar::ReplacementCharacter) : w[0]);
    }
  }
  return out;
}
}  // namespace

bool TDC::GetCharWidth(unsigned first, unsigned last, int* widths, bool wide) const {
  if (last < first || last > 0xFFFF || !widths)
    return false;
  // Each character measured on its own, as a width table holds it.
  const QString chars = CharRange(first, last, wide, Font().codePage);
  for (qsizetype i = 0; i < chars.size(); ++i)
    widths[i] = ToLogicalX(MakeRun(QStringView(chars).mid(i, 1), nullptr).width);
  return true;
}

bool TDC::GetCharABCWidths(unsigned first, unsigned last, ABC* widths, bool wide) const {
  if (last < first || last > 0xFFFF || !widths)
    return false;
  const DeviceFont& f = Font();
  if (!f.raw.isValid())
    return false;
  const QString chars = CharRange(first, last, wide, f.codePage);
  for (qsizetype i = 0; i < chars.size(); ++i) {
    const quint32 glyph = f.raw.glyphIndexesForString(QString(chars[i])).value(0);
    const QList<QPointF> advance = f.raw.advancesForGlyphIndexes({glyph}, QRawFont::UseDesignMetrics);
    const int total = static_cast<int>(std::lround(advance.value(0).x() * f.xScale));
    const QRectF box = f.raw.boundingRect(glyph);
    int a = 0, b = 0;
    if (!box.isEmpty()) {
      a = static_cast<int>(std::floor(box.left() * f.xScale));
      b = static_cast<int>(std::ceil(box.right() * f.xScale)) - a;
    }
    widths[i].abcA = ToLogicalX(a);
    widths[i].abcB = static_cast<uint32_t>(ToLogicalX(b));
    widths[i].abcC = ToLogicalX(total) - widths[i].abcA - static_cast<int32_t>(widths[i].abcB);
  }
  return true;
}

TSize TDC::GetTextExtent(QStringView text) const {
  const TextRun run = MakeRun(text, nullptr);
  return {ToLogicalX(run.width), ToLogicalY(Font().tm.tmHeight)};
}

TSize TDC::GetTextExtent(QByteArrayView narrow) const { return GetTextExtent(Widen(narrow)); }

bool TDC::GetTextExtentExPoint(QStringView text, int maxExtent, int* fit, int* positions, TSize& size) const {
  const TextRun run = MakeRun(text, nullptr);
  size = {ToLogicalX(run.width), ToLogicalY(Font().tm.tmHeight)};
  std::vector<int> ends(static_cast<size_t>(text.size()));
  if (run.shaped) {
    // Caret positions of the shaped line, measured from its start in reading order.
    const QTextLine line = run.layout->lineAt(0);
    const double start = line.cursorToX(0);
    for (qsizetype i = 0; i < text.size(); ++i)
      ends[static_cast<size_t>(i)] = ToLogicalX(std::abs(line.cursorToX(static_cast<int>(i + 1)) - start) * Font().xScale);
  } else {
    const double scale = ScaleX();
    int device = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
      device += run.advances[i];
      ends[i] = ToLogical(device, scale);
    }
  }
  if (positions)
    std::copy(ends.begin(), ends.end(), positions);
  if (fit)
    *fit = maxExtent < 0 ? static_cast<int>(ends.size())
                         : static_cast<int>(std::count_if(ends.begin(), ends.end(), [&](int e) { return e <= maxExtent; }));
  return true;
}

bool TDC::GetTextExtentExPoint(QByteArrayView narrow, int maxExtent, int* fit, int* positions, TSize& size) const {
  const QString wide = Widen(narrow);
  if (wide.size() == narrow.size())
    return GetTextExtentExPoint(QStringView(wide), maxExtent, fit, positions, size);
  // Multi-byte characters: each byte of a character ends where the character ends.
  std::vector<int> ends(static_cast<size_t>(wide.size()));
  int wideFit = 0;
  GetTextExtentExPoint(QStringView(wide), maxExtent, &wideFit, ends.data(), size);
  if (positions) {
    qsizetype byte = 0;
    for (qsizetype i = 0; i < wide.size() && byte < narrow.size(); ++i) {
      const qsizetype bytes = std::max<qsizetype>(1, CodePages::toNarrow(QStringView(wide).mid(i, 1), Font().codePage).size());
      for (qsizetype k = 0; k < bytes && byte < narrow.size(); ++k)
        positions[byte++] = ends[static_cast<size_t>(i)];
    }
  }
  if (fit)
    *fit = CodePages::toNarrow(QStringView(wide).left(wideFit), Font().codePage).size();
  return true;
}

uint32_t TDC::GetFontLanguageInfo() const {
  const DeviceFont& f = Font();
  constexpr uint32_t arabic =
      Gdi::GCP_REORDER | Gdi::GCP_GLYPHSHAPE | Gdi::GCP_LIGATE | Gdi::GCP_DIACRITIC | Gdi::GCP_KASHIDA;
  constexpr uint32_t hebrew = Gdi::GCP_REORDER | Gdi::GCP_DIACRITIC;
  switch (state_.font.GetObject().lfCharSet) {
  case Gdi::ARABIC_CHARSET:
    return arabic;
  case Gdi::HEBREW_CHARSET:
    return hebrew;
  case Gdi::DEFAULT_CHARSET:
    // A font chosen without a character set serves the scripts it covers.
    if (f.raw.supportsCharacter(QChar(0x0627)))
      return arabic;
    if (f.raw.supportsCharacter(QChar(0x05D0)))
      return hebrew;
    return 0;
  default:
    return 0;
  }
}

uint32_t TDC::GetCharacterPlacement(QStringView text, int maxExtent, GCP_RESULTS& results, uint32_t) const {
  const qsizetype n = text.size();
  const TextRun run = MakeRun(text, nullptr);
  std::vector<double> left(static_cast<size_t>(n)), width(static_cast<size_t>(n)), caret(static_cast<size_t>(n));
  QList<quint32> glyphs;
  if (run.shaped) {
    const QTextLine line = run.layout->lineAt(0);
    for (qsizetype i = 0; i < n; ++i) {
      const double a = line.cursorToX(static_cast<int>(i)), b = line.cursorToX(static_cast<int>(i + 1));
      left[static_cast<size_t>(i)] = std::min(a, b) * Font().xScale;
      width[static_cast<size_t>(i)] = std::abs(b - a) * Font().xScale;
      caret[static_cast<size_t>(i)] = a * Font().xScale;
    }
    for (const QGlyphRun& g : run.layout->glyphRuns())
      glyphs.append(g.glyphIndexes());
  } else {
    double x = 0;
    for (qsizetype i = 0; i < n; ++i) {
      left[static_cast<size_t>(i)] = caret[static_cast<size_t>(i)] = x;
      width[static_cast<size_t>(i)] = run.advances[static_cast<size_t>(i)];
      x += width[static_cast<size_t>(i)];
    }
    glyphs = run.glyphs;
  }
  // Display order: characters sorted by where they stand on the line.
  std::vector<qsizetype> visual(static_cast<size_t>(n));
  std::iota(visual.begin(), visual.end(), 0);
  std::stable_sort(visual.begin(), visual.end(),
                   [&](qsizetype a, qsizetype b) { return left[static_cast<size_t>(a)] < left[static_cast<size_t>(b)]; });
  const size_t room = results.nGlyphs;
  for (size_t v = 0; v < visual.size(); ++v) {
    const size_t logical = static_cast<size_t>(visual[v]);
    if (results.lpOrder && logical < room)
      results.lpOrder[logical] = static_cast<uint32_t>(v);
    if (results.lpDx && v < room)
      results.lpDx[v] = ToLogicalX(width[logical]);
  }
  for (size_t i = 0; i < static_cast<size_t>(n) && i < room; ++i)
    if (results.lpCaretPos)
      results.lpCaretPos[i] = ToLogicalX(caret[i]);
  const size_t glyphCount = std::min(room, static_cast<size_t>(glyphs.size()));
  if (results.lpGlyphs)
    for (size_t i = 0; i < glyphCount; ++i)
      results.lpGlyphs[i] = static_cast<uint16_t>(glyphs[static_cast<qsizetype>(i)]);
  results.nGlyphs = static_cast<uint32_t>(results.lpGlyphs ? glyphCount : std::min(room, static_cast<size_t>(n)));
  int fit = 0;
  double end = 0;
  for (qsizetype i = 0; i < n; ++i) {
    end += width[static_cast<size_t>(i)];
    if (maxExtent >= 0 && ToLogicalX(end) > maxExtent)
      break;
    ++fit;
  }
  results.nMaxFit = fit;
  const uint32_t w = static_cast<uint32_t>(ToLogicalX(run.width)) & 0xFFFF;
  const uint32_t h = static_cast<uint32_t>(ToLogicalY(Font().tm.tmHeight)) & 0xFFFF;
  return w | (h << 16);
}

uint32_t TDC::GetCharacterPlacement(QByteArrayView narrow, int maxExtent, GCP_RESULTS& results, uint32_t flags) const {
  return GetCharacterPlacement(QStringView(Widen(narrow)), maxExtent, results, flags);
}

void TDC::EnumFontFamilies(const QString& family, const FontFamilyCallback& callback) const {
  // A device font comes once for each character set the printer holds it in, as GDI lists it.
  for (const DeviceFontFace& device : DeviceFaces()) {
    if (!family.isEmpty() && device.face.compare(family, Qt::CaseInsensitive) != 0)
      continue;
    for (const int charSet : device.charSets) {
      LOGFONT lf;
      lf.lfHeight = device.height;
      lf.lfWidth = device.width;
      lf.lfWeight = Gdi::FW_NORMAL;
      lf.lfCharSet = static_cast<uint8_t>(charSet);
      lf.lfOutPrecision = 7;  // OUT_DEVICE_PRECIS
      lf.SetFaceName(device.face);
      TEXTMETRIC tm;
      tm.tmHeight = device.height;
      tm.tmAscent = device.height;
      tm.tmInternalLeading = device.internalLeading;
      tm.tmAveCharWidth = device.width;
      tm.tmMaxCharWidth = device.width;
      tm.tmWeight = Gdi::FW_NORMAL;
      tm.tmCharSet = static_cast<uint8_t>(charSet);
      const int type = Gdi::DEVICE_FONTTYPE | (device.scalable ? 0 : Gdi::RASTER_FONTTYPE);
      if (!callback(lf, tm, type))
        return;
    }
  }
  for (const QString& name : InstalledFamilies()) {
    if (!family.isEmpty() && name.compare(family, Qt::CaseInsensitive) != 0)
      continue;
    LOGFONT lf;
    lf.lfHeight = -ToLogicalY(12.0 * dpiY_ / 72);  // 12 points
    lf.lfWeight = Gdi::FW_NORMAL;
    lf.lfCharSet = Gdi::ANSI_CHARSET;
    lf.SetFaceName(name);
    QFont q(name);
    QRawFont raw = QRawFont::fromFont(q);
    raw.setPixelSize(12.0 * dpiY_ / 72);
    TEXTMETRIC tm;
    tm.tmAscent = static_cast<int32_t>(std::lround(raw.ascent()));
    tm.tmDescent = static_cast<int32_t>(std::lround(raw.descent()));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmAveCharWidth = static_cast<int32_t>(std::lround(raw.averageCharWidth()));
    tm.tmMaxCharWidth = static_cast<int32_t>(std::lround(raw.maxCharWidth()));
    tm.tmWeight = Gdi::FW_NORMAL;
    const int type = QFontDatabase::isSmoothlyScalable(name) ? Gdi::TRUETYPE_FONTTYPE : Gdi::RASTER_FONTTYPE;
    if (!callback(lf, tm, type))
      return;
  }
}
