/*
 * Turns a printer's INI profile into a VirtualPrinterProfile and derives from it the DEVMODE that
 * its driver starts from. load() draws values through a ProfileReader and passes that reader to
 * helpers for the fonts, parameters and RFID tables. Only an unreadable file or a missing printer
 * name makes it fail; other bad values are clamped, skipped or replaced by a fallback. Order
 * matters where one value backs another, as the papers do for the page limits. The parameter
 * offsets set while reading are the places defaultDevMode() writes to, and repair() measures a
 * foreign DEVMODE against that default.
 */
#include "outside/labelprinter/VirtualPrinterProfile.h"

#include "outside/labelprinter/DriverRecords.h"
#include "platform/CodePages.h"
#include "platform/IniFile.h"
#include "platform/PrinterDriver.h"

#include <QFileInfo>
#include <algorithm>

namespace {
// Values of a profile, named "Section/Key"; the file is UTF-8.
class ProfileReader {
public:
  explicit ProfileReader(const QString& path) : ini_(path) {}

  bool isRead() const { return ini_.isRead(); }

  // The part before the first '/' names the section and all the rest the key, so "Fonts/Font1" is
  // looked up as Font1 in [Fonts]. The fallback stands in for a missing key only: a key that is
  // present but empty gives an empty string.
  QString text(const QString& key, const QString& fallback = {}) const {
    const QByteArray section = key.section(QLatin1Char('/'), 0, 0).toUtf8();
    const auto value = ini_.find(section, key.section(QLatin1Char('/'), 1).toUtf8());
    return value ? QString::fromUtf8(*value).trimmed() : fallback;
  }
  // Unlike text(), this also gives the fallback for a key that is present but empty or not a
  // number.
  long long number(const QString& key, long long fallback = 0) const { return toNumber(text(key), fallback); }
  QList<int> numbers(const QString& key) const {
    QList<int> list;
    // An item that is no number is kept as 0 rather than dropped, because these lists are read by
    // position and the later words must not move up.
    for (const QString& item : text(key).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      list.append(static_cast<int>(toNumber(item, 0)));
    return list;
  }
  QStringList words(const QString& key) const { return text(key).split(QLatin1Char(' '), Qt::SkipEmptyParts); }
  // The values of numbered keys "<prefix>1", "<prefix>2", ... up to the first missing one,
  // each split at '|'.
  QList<QStringList> numbered(const QString& prefix) const {
    QList<QStringList> entries;
    for (int i = 1;; ++i) {
      const QString value = text(prefix + QString::number(i));
      // An empty value ends the list just as a missing key does, so with Font1, Font2 and Font4
      // the last is not read. It is also the loop's only way out.
      if (value.isEmpty()) break;
      entries.append(value.split(QLatin1Char('|')));
    }
    return entries;
  }

  // Base 0 lets the prefix choose the base as in C: "0x10" is 16, "010" is 8 and "10" is 10. Text
  // with anything left over, or too large for 64 bits, gives the fallback.
  static long long toNumber(const QString& text, long long fallback) {
    bool ok = false;
    const long long value = text.trimmed().toLongLong(&ok, 0);
    return ok ? value : fallback;
  }

private:
  IniFile ini_;
};

// A line may stop early: fields past its end read as empty, and fieldNumber() then makes them 0.
QString field(const QStringList& fields, int index) { return index < fields.size() ? fields[index].trimmed() : QString(); }
long long fieldNumber(const QStringList& fields, int index) { return ProfileReader::toNumber(field(fields, index), 0); }

// Reads plain decimal only, so "0x2" becomes 0 here, unlike in toNumber(). Entries after the
// fifteenth are dropped, which keeps the limit VirtualFont states.
QList<int> multipliers(const QString& text) {
  QList<int> list;
  for (const QString& item : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) list.append(item.toInt());
  return list.mid(0, 15);
}

void readFonts(const ProfileReader& reader, VirtualPrinterProfile& profile) {
  // Font<i>=face|id|<base width>x<base height>|width multipliers or "scalable"|height multipliers|
  //         printer name|feature flags|internal leading|stand-in face|hidden (1)|character sets
  for (const QStringList& f : reader.numbered(QStringLiteral("Fonts/Font"))) {
    VirtualFont font;
    font.face = field(f, 0);
    font.id = static_cast<int>(fieldNumber(f, 1));
    // "8x16" gives width 8 and height 16. The 'x' must be lower case, and value(1) makes the
    // height 0 when that half is missing.
    const QStringList base = field(f, 2).split(QLatin1Char('x'));
    font.baseWidth = base.value(0).toInt();
    font.baseHeight = base.value(1).toInt();
    // Anything but the word "scalable", an empty field included, makes a stepped font, whose
    // multiplier lists may then be empty.
    font.scalable = field(f, 3).compare(QLatin1String("scalable"), Qt::CaseInsensitive) == 0;
    if (!font.scalable) {
      font.widthMultipliers = multipliers(field(f, 3));
      font.heightMultipliers = multipliers(field(f, 4));
    }
    font.printerName = field(f, 5);
    font.featureFlags = static_cast<int>(fieldNumber(f, 6));
    font.internalLeading = static_cast<int>(fieldNumber(f, 7));
    // Assigned only when given, so that an empty field leaves the default face of VirtualFont in
    // place.
    if (!field(f, 8).isEmpty())
      font.standIn = field(f, 8);
    font.hidden = fieldNumber(f, 9) != 0;
    QList<int> charSets;
    // The fallback of -1 lets an unreadable item fail the range test; 0 would pass as a real
    // character set. Order is kept because codePage() treats the first set as the font's own, and
    // a list with no usable entry leaves the default {0}.
    for (const QString& item : field(f, 10).split(QLatin1Char(' '), Qt::SkipEmptyParts))
      if (const long long set = ProfileReader::toNumber(item, -1); set >= 0 && set <= 255 && !charSets.contains(int(set)))
        charSets.append(static_cast<int>(set));
    if (!charSets.isEmpty())
      font.charSets = charSets;
    profile.fonts.append(font);
  }
}

void readParameters(const ProfileReader& reader, VirtualPrinterProfile& profile) {
  // Param<i>=id|type|value|width in the DEVMODE (0, 2 or 4)|unit|list entries...; the name of
  // each in [ParameterNames] under its id.
  int offset = VirtualPrinterProfile::kFirstParameterOffset;
  for (const QStringList& p : reader.numbered(QStringLiteral("Parameters/Param"))) {
    VirtualParameter parameter;
    parameter.id = static_cast<int>(fieldNumber(p, 0));
    parameter.type = static_cast<int>(fieldNumber(p, 1));
    parameter.value = static_cast<int32_t>(fieldNumber(p, 2));
    parameter.width = static_cast<int>(fieldNumber(p, 3));
    parameter.unit = field(p, 4);
    // The list entries were split along with the other fields and are joined again here:
    // "12|1|0|2||Off|On" has an empty unit and the list "Off|On".
    parameter.list = p.mid(5).join(QLatin1Char('|'));
    // The id goes into the key in decimal, so a parameter written with id 0x10 finds its name
    // under 16.
    parameter.name = reader.text(QStringLiteral("ParameterNames/%1").arg(parameter.id));
    if (parameter.width == 2 || parameter.width == 4) {
      parameter.offset = offset;
      offset += 4;
    } else {
      // Any other width counts as not stored; offset stays 0, which defaultDevMode() takes as the
      // sign to skip the parameter.
      parameter.width = 0;
    }
    profile.parameters.append(parameter);
  }
}

void readRfid(const ProfileReader& reader, VirtualPrinterProfile& profile) {
  // Tag<i>=id|name|flags|blocks|block size|supported data fields|unique ID
  for (const QStringList& t : reader.numbered(QStringLiteral("RFID/Tag"))) {
    // The braces fill VirtualTagType in the order its members are declared, so reordering that
    // struct would silently shift values between its int members.
    profile.tagTypes.append({static_cast<int>(fieldNumber(t, 0)), field(t, 1), static_cast<int>(fieldNumber(t, 2)),
                             static_cast<int>(fieldNumber(t, 3)), static_cast<int>(fieldNumber(t, 4)),
                             static_cast<int32_t>(fieldNumber(t, 5)), field(t, 6)});
  }
  // Field<i>=field type bit|name|blocks|block size|read flags
  for (const QStringList& f : reader.numbered(QStringLiteral("RFID/Field"))) {
    profile.fieldTypes.append({static_cast<uint32_t>(fieldNumber(f, 0)), field(f, 1),
                               static_cast<int>(fieldNumber(f, 2)), static_cast<int>(fieldNumber(f, 3)),
                               static_cast<int>(fieldNumber(f, 4))});
  }
}

// Values go through 64 bits before the cast, so a colour with its top bit set keeps its bits. An
// unreadable word becomes 0 and holds its place.
QList<uint32_t> colors(const ProfileReader& reader, const QString& key) {
  QList<uint32_t> list;
  for (const QString& word : reader.words(key)) list.append(static_cast<uint32_t>(ProfileReader::toNumber(word, 0)));
  return list;
}
}  // namespace

// Writes to error only on failure, and error may be null.
std::optional<VirtualPrinterProfile> VirtualPrinterProfile::load(const QString& path, QString* error) {
  if (!QFileInfo(path).isReadable()) {
    if (error) *error = QStringLiteral("Cannot read the printer profile %1").arg(path);
    return std::nullopt;
  }
  const ProfileReader reader(path);
  if (!reader.isRead() || reader.text(QStringLiteral("Printer/Name")).isEmpty()) {
    if (error) *error = QStringLiteral("The printer profile %1 has no [Printer] Name").arg(path);
    return std::nullopt;
  }
  VirtualPrinterProfile p;
  p.path = path;
  p.name = reader.text(QStringLiteral("Printer/Name"));
  // Driver and model take the printer's name when their keys are absent; an empty key leaves them
  // empty.
  p.driverName = reader.text(QStringLiteral("Printer/Driver"), p.name);
  p.model = reader.text(QStringLiteral("Printer/Model"), p.name);
  p.family64 = reader.text(QStringLiteral("Printer/Signature")) == QLatin1String("VORALbl64");
  // The limit of 499 keeps the two kinds of version word apart: versionWord() gives 0 to 499
  // without family64 and 500 to 999 with it, so version 9 becomes 9 or 509. Clamping comes before
  // the cast so that a huge number cannot wrap into the range.
  p.version = static_cast<int>(std::clamp(reader.number(QStringLiteral("Printer/Version"), 9), 0LL, 499LL));
  p.resolutionX = static_cast<int>(std::clamp(reader.number(QStringLiteral("Printer/ResolutionX"), 203), 50LL, 2400LL));
  // Needs resolutionX to be set already: a profile that gives only the horizontal value has square
  // dots.
  p.resolutionY = static_cast<int>(std::clamp(reader.number(QStringLiteral("Printer/ResolutionY"), p.resolutionX), 50LL, 2400LL));
  p.maxCopies = static_cast<int>(reader.number(QStringLiteral("Printer/MaxCopies"), 9999));
  p.color = reader.number(QStringLiteral("Printer/Color")) != 0;
  p.cutOnly = reader.number(QStringLiteral("Printer/CutOnly")) != 0;
  p.refused = reader.numbers(QStringLiteral("Printer/Refuse"));
  p.bandHeight = static_cast<int>(std::clamp(reader.number(QStringLiteral("Printer/BandHeight")), 0LL,
                                             static_cast<long long>(PrinterDriver::kMaxPageDots)));

  for (const QStringList& paper : reader.numbered(QStringLiteral("Paper/Paper"))) {
    const int width = static_cast<int>(fieldNumber(paper, 1)), length = static_cast<int>(fieldNumber(paper, 2));
    // A paper without a positive size is left out and uses up no code, but the reading goes on
    // with the next one.
    if (width <= 0 || length <= 0) continue;
    // A paper may carry a standard paper code of its own or the user-defined size's; the others are
    // numbered from 257.
    const long long own = paper.size() > 3 ? fieldNumber(paper, 3) : 0;
    // The count covers papers that brought their own code too: if the first has code 9 and the
    // second none, the second gets 256 + 1 + 1 = 258. An own code above 256 is ignored, so given
    // codes and numbered ones cannot meet.
    const int code = own > 0 && own <= PaperSizes::DMPAPER_USER ? static_cast<int>(own)
                                                               : PaperSizes::DMPAPER_USER + 1 + static_cast<int>(p.papers.size());
    p.papers.append({code, field(paper, 0), width, length, PaperSizes::pwgName(PaperSizes::DMPAPER_USER, width, length)});
  }
  // From here on papers has at least one entry, which the first() calls and the minimum searches
  // below rely on, as does defaultDevMode().
  if (p.papers.isEmpty()) p.papers.append({PaperSizes::DMPAPER_USER + 1, QStringLiteral("Label 100 x 150 mm"), 1000, 1500,
                                           PaperSizes::pwgName(PaperSizes::DMPAPER_USER, 1000, 1500)});
  p.twistedPage = reader.number(QStringLiteral("Paper/Twisted")) != 0;
  p.listsPapers = reader.number(QStringLiteral("Paper/Listed"), 1) != 0;
  for (const QStringList& bin : reader.numbered(QStringLiteral("Paper/Bin")))
    p.bins.append({field(bin, 1).toInt(), field(bin, 0)});
  p.maxWidth = static_cast<int>(reader.number(QStringLiteral("Paper/MaxWidth"), p.papers.first().width));
  p.maxLength = static_cast<int>(reader.number(QStringLiteral("Paper/MaxLength"), p.papers.first().length));
  // Without limits of its own, the printer takes no page smaller than its smallest paper.
  const auto narrowest = std::ranges::min_element(p.papers, {}, &PaperSize::width);
  const auto shortest = std::ranges::min_element(p.papers, {}, &PaperSize::length);
  // Width and length are searched separately and may come from different papers: 500 x 2000 and
  // 1000 x 300 give a smallest page of 500 x 300.
  p.minWidth = static_cast<int>(reader.number(QStringLiteral("Paper/MinWidth"), narrowest->width));
  p.minLength = static_cast<int>(reader.number(QStringLiteral("Paper/MinLength"), shortest->length));

  p.hardwareIncrement = reader.numbers(QStringLiteral("Capabilities/HardwareIncrement"));
  p.batch = reader.numbers(QStringLiteral("Capabilities/Batch"));
  p.drawMode = reader.numbers(QStringLiteral("Capabilities/DrawMode"));
  p.fontFlags = static_cast<int>(reader.number(QStringLiteral("Capabilities/Fonts")));
  p.barcodes = reader.numbers(QStringLiteral("Capabilities/Barcodes"));
  p.box = reader.numbers(QStringLiteral("Capabilities/Box"));
  p.line = reader.numbers(QStringLiteral("Capabilities/Line"));
  p.ellipse = reader.numbers(QStringLiteral("Capabilities/Ellipse"));
  p.inverse = reader.numbers(QStringLiteral("Capabilities/Inverse"));
  p.graphics = reader.numbers(QStringLiteral("Capabilities/Graphics"));
  p.clockFlags = static_cast<int>(reader.number(QStringLiteral("Clock/Flags")));
  p.clockListA = reader.words(QStringLiteral("Clock/ListA"));
  p.clockListB = reader.words(QStringLiteral("Clock/ListB"));
  p.generalFlags = static_cast<int>(reader.number(QStringLiteral("Driver/Flags")));
  // Compared as text, so only a plain "0" turns the images off; an empty or any other value leaves
  // them on.
  p.pageImages = reader.text(QStringLiteral("Driver/PageImages"), QStringLiteral("1")).trimmed() != QLatin1String("0");
  p.concatenateExport = reader.number(QStringLiteral("Driver/ConcatenateExport")) != 0;
  p.backSides = reader.number(QStringLiteral("Driver/BackSides")) != 0;
  p.requiresItems = reader.number(QStringLiteral("Driver/RequiresItems"), 1) != 0;
  // Empty names are removed before the cut to eight, so a gap between two bars moves the following
  // names up.
  p.generalNames = reader.text(QStringLiteral("Driver/Names")).split(QLatin1Char('|'), Qt::SkipEmptyParts).mid(0, 8);
  p.familyName = reader.text(QStringLiteral("Driver/Family"));
  p.nameInDevMode = reader.number(QStringLiteral("Driver/NameInDevMode")) != 0;

  // Format<i>=id|name|ranges ("32-255 10 13")
  for (const QStringList& f : reader.numbered(QStringLiteral("Formats/Format"))) {
    VirtualFormat format{static_cast<int>(fieldNumber(f, 0)), field(f, 1), {}};
    for (const QString& range : field(f, 2).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
      const QStringList ends = range.split(QLatin1Char('-'));
      const int first = std::clamp(ends.value(0).toInt(), 0, 255);
      // The lower bound is the range's own start, so a reversed range shrinks to one code: "13-5"
      // becomes 13 to 13. A single "10" becomes 10 to 10.
      format.ranges.append({first, std::clamp(ends.size() > 1 ? ends[1].toInt() : first, first, 255)});
    }
    p.formats.append(format);
  }
  readFonts(reader, p);
  p.barcodeTypes = reader.words(QStringLiteral("Barcodes/Types"));
  readParameters(reader, p);
  // Param<i>=name|repeat|id|value|separate last
  for (const QStringList& pp : reader.numbered(QStringLiteral("PrintParameters/Param"))) {
    p.printParameters.append({field(pp, 0), static_cast<int>(fieldNumber(pp, 1)), static_cast<int>(fieldNumber(pp, 2)),
                              static_cast<int>(fieldNumber(pp, 3)), static_cast<int>(fieldNumber(pp, 4))});
  }
  p.memoryCard = reader.number(QStringLiteral("MemoryCard/Present")) != 0;
  p.memoryCardWidths = reader.numbers(QStringLiteral("MemoryCard/Widths")).mid(0, 12);
  p.memoryCardHeights = reader.numbers(QStringLiteral("MemoryCard/Heights")).mid(0, 12);
  p.memoryCardFlags = static_cast<int>(reader.number(QStringLiteral("MemoryCard/Flags")));
  p.memoryCardSwitch1 = static_cast<int>(reader.number(QStringLiteral("MemoryCard/Switch1")));
  p.memoryCardSwitch2 = static_cast<int>(reader.number(QStringLiteral("MemoryCard/Switch2")));
  p.memoryCardGraphics = reader.words(QStringLiteral("MemoryCard/Graphics"));
  for (const QString& size : reader.words(QStringLiteral("MemoryCard/Sizes"))) {
    const QStringList sides = size.split(QLatin1Char('x'));
    // A malformed size is appended with 0 for the side it lacks, since sizes are matched to the
    // graphics by position.
    p.memoryCardSizes.append(QSize(sides.value(0).toInt(), sides.value(1).toInt()));
  }
  readRfid(reader, p);
  for (const QStringList& v : reader.numbered(QStringLiteral("Export/Variant")))
    p.exportVariants.append({field(v, 0), static_cast<int>(fieldNumber(v, 1))});
  p.maxFormName = static_cast<int>(reader.number(QStringLiteral("Export/MaxFormName")));
  p.synchronousPrinting = reader.number(QStringLiteral("Synchronous/Supported")) != 0;
  p.frontColors = colors(reader, QStringLiteral("Colors/Front"));
  p.backColors = colors(reader, QStringLiteral("Colors/Back"));
  return p;
}

// With charSets {0, 204}, a selected 204 is used as it is, while 238 falls back to 0, the font's
// own set.
int VirtualFont::codePage(int selectedCharSet) const {
  return CodePages::fromCharset(charSets.contains(selectedCharSet) ? selectedCharSet : charSets.value(0));
}

// Ignores case and returns the first match, or null. The pointer leads into this profile's own
// list, so it holds only while the profile lives and its fonts are not changed.
const VirtualFont* VirtualPrinterProfile::font(const QString& face) const {
  for (const VirtualFont& f : fonts)
    if (f.face.compare(face, Qt::CaseInsensitive) == 0) return &f;
  return nullptr;
}

const VirtualParameter* VirtualPrinterProfile::parameter(int id) const {
  for (const VirtualParameter& parameter : parameters)
    if (parameter.id == id) return &parameter;
  return nullptr;
}

// Requires at least one paper, which load() ensures but a default-constructed profile does not
// have.
DevMode VirtualPrinterProfile::defaultDevMode() const {
  DevMode mode(name, kPrivateSize);
  const PaperSize& paper = papers.first();
  mode.setOrientation(DevMode::DMORIENT_PORTRAIT);
  mode.setPaperSize(paper.code);
  mode.setPaperWidth(paper.width);
  mode.setPaperLength(paper.length);
  mode.setFormName(paper.name);
  mode.setCopies(1);
  mode.setPrintQuality(resolutionX);
  mode.setYResolution(resolutionY);
  mode.setColor(color ? DevMode::DMCOLOR_COLOR : DevMode::DMCOLOR_MONOCHROME);
  DriverTail::write(mode, versionWord(), family64);
  const int end = mode.end();
  if (version >= 7) DriverTail::writeVariableArea(mode);
  if (nameInDevMode) {
    // At most 39 characters are written, two bytes each from offset 160, which leaves the last of
    // the 40 places free.
    const QString text = driverName.left(kDevModeNameLength - 1);
    for (int i = 0; i < text.size(); ++i) mode.setI16(kDevModeNameOffset + 2 * i, text[i].unicode());
  }
  for (const VirtualParameter& parameter : parameters) {
    if (parameter.offset == 0) continue;
    // The first stored parameter lands 100 bytes before the end, the second 104, and so on.
    if (parameter.width == 2) mode.setI16(end - parameter.offset, parameter.value);
    else mode.setI32(end - parameter.offset, parameter.value);
  }
  return mode;
}

void VirtualPrinterProfile::repair(DevMode& devMode) const {
  const DevMode fresh = defaultDevMode();
  // Sizes and signature must all agree. A DEVMODE that passes is left untouched, so parameter
  // values changed by the user survive.
  const bool ownPrivatePart = devMode.dmSize() == fresh.dmSize() && devMode.dmDriverExtra() == fresh.dmDriverExtra() &&
                              DriverTail::signatureOf(devMode) == DriverTail::signatureOf(fresh);
  if (ownPrivatePart) return;
  // Starts from the default and merges the caller's settings into it, rather than the reverse, so
  // that the private part comes from this printer.
  DevMode repaired = fresh;
  repaired.merge(devMode, false);
  devMode = repaired;
}
