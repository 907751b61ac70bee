/*
 * Answers printer questions in the manner of the Windows spooler from a list of registered
 * sources. A query about one printer goes through find(), which asks the sources in order of
 * registration and yields the printer's data with the source that holds it; further details are
 * then asked of that source. The list and its change counter are shared by the whole process and
 * have no lock, so calls must not overlap between threads.
 */
#include "platform/Spooler.h"

#include "platform/CodePages.h"

#include <QtEndian>
#include <algorithm>
#include <vector>

namespace {
// Built on first use, so that a source may be registered from another file's static initialiser.
// The order of the list is the order of precedence.
std::vector<std::shared_ptr<PrinterSource>>& sources() {
  static std::vector<std::shared_ptr<PrinterSource>> list;
  return list;
}

struct Found {
  PrinterInfo info;
  // Borrowed from the list, which shares ownership of the source while it is registered.
  PrinterSource* source = nullptr;
};

int& sourceChanges() {
  static int changes = 0;
  return changes;
}

// Later sources are not asked once one has answered. Callers go on with info.name, the source's
// own spelling, rather than the name they were given.
std::optional<Found> find(const QString& name) {
  for (const auto& source : sources()) {
    if (!source->mayHold(name)) continue;
    if (std::optional<PrinterInfo> info = source->printer(name)) return Found{std::move(*info), source.get()};
  }
  return std::nullopt;
}

void appendI32(QByteArray& out, int32_t value) {
  char raw[4];
  qToLittleEndian(value, raw);
  out.append(raw, 4);
}

// A width and length packed as DeviceCapabilities gives an extent.
int packed(int width, int length) {
  // 100 x 150 mm is 1000 x 1500 in tenths and gives 1500 * 65536 + 1000 = 98305000. The clamp
  // keeps a width above 65535 from spilling into the length's bits.
  return (std::clamp(length, 0, 0xFFFF) << 16) | std::clamp(width, 0, 0xFFFF);
}

// The extents of the printer's papers, or the printer's own limits where it has them.
int packedExtent(PrinterSource& source, const QString& printer, bool largest) {
  if (const std::optional<QSize> own = source.pageLimit(printer, largest))
    return packed(own->width(), own->height());
  const QList<PaperSize> papers = source.papers(printer);
  if (papers.isEmpty()) return -1;
  // Starting from the first paper rather than from zero lets the minimum work. Width and length
  // are compared separately: papers of 1000 x 1500 and 1500 x 800 give a maximum of 1500 x 1500,
  // which is neither of them.
  int width = papers.first().width, length = papers.first().length;
  for (const PaperSize& paper : papers) {
    width = largest ? std::max(width, paper.width) : std::min(width, paper.width);
    length = largest ? std::max(length, paper.length) : std::min(length, paper.length);
  }
  return packed(width, length);
}
}  // namespace

void Spooler::addSource(std::shared_ptr<PrinterSource> source) {
  sources().push_back(std::move(source));
  ++sourceChanges();
}

void Spooler::removeSource(const std::shared_ptr<PrinterSource>& source) {
  std::erase(sources(), source);
  ++sourceChanges();
}

void Spooler::clearSources() {
  sources().clear();
  ++sourceChanges();
}

int Spooler::generation() { return sourceChanges(); }

QList<PrinterInfo> Spooler::EnumPrinters() {
  QList<PrinterInfo> all;
  for (const auto& source : sources())
    for (PrinterInfo& info : source->printers()) {
      // Names that differ only in case count as one printer, and the entry of the earlier source
      // stays, in line with the order find() follows.
      const bool taken = std::any_of(all.begin(), all.end(), [&](const PrinterInfo& other) {
        return other.name.compare(info.name, Qt::CaseInsensitive) == 0;
      });
      if (!taken) all.append(std::move(info));
    }
  return all;
}

QString Spooler::DefaultPrinter() {
  for (const auto& source : sources())
    if (QString name = source->defaultPrinter(); !name.isEmpty()) return name;
  return {};
}

QStringList Spooler::ListedNames() {
  // The counter goes in as well, so that swapping a source for one with the same names still
  // changes the list.
  QStringList names{QString::number(generation())};
  for (const auto& source : sources()) names += source->names();
  return names;
}

std::optional<Spooler::Handle> Spooler::OpenPrinter(const QString& name) {
  auto found = find(name);
  if (!found) return std::nullopt;
  return Handle{found->info.name, found->source};
}

std::optional<PrinterInfo> Spooler::GetPrinter(const Handle& printer) {
  // Searches by name again instead of using the handle's source, so a printer that has gone since
  // gives none.
  auto found = find(printer.name);
  if (!found) return std::nullopt;
  return found->info;
}

int Spooler::DocumentProperties(const QString& printer, DevMode* out, const DevMode* in, int mode) {
  auto found = find(printer);
  if (!found) return -1;
  // The modes are bits: 0 asks for the size, 10 (8 + 2) for the defaults merged with the caller's
  // settings. Without DM_OUT_BUFFER nothing is written.
  if (mode == 0) return found->info.devMode.size();
  if (!(mode & DM_OUT_BUFFER)) return IDOK;
  if (!out) return -1;
  // Merging works on a copy, so out is written only once the result is finished and may be the
  // same object as in.
  DevMode result = found->info.devMode;
  if ((mode & DM_IN_BUFFER) && in) {
    result.merge(*in);
    found->source->validate(found->info.name, result);
  }
  *out = result;
  return IDOK;
}

std::unique_ptr<PrinterDriver> Spooler::CreateDriver(const QString& printer, const DevMode& devMode) {
  auto found = find(printer);
  return found ? found->source->createDriver(found->info.name, devMode) : nullptr;
}

std::optional<OfficePage> Spooler::JobPage(const QString& printer, const QSizeF& paperMillimetres) {
  auto found = find(printer);
  return found ? found->source->officePage(found->info.name, paperMillimetres) : std::nullopt;
}

int Spooler::DeviceCapabilities(const QString& printer, int capability, QByteArray* output,
                                const DevMode* devMode) {
  auto found = find(printer);
  if (!found) return -1;
  PrinterSource& source = *found->source;
  const DevMode& mode = devMode ? *devMode : found->info.devMode;
  QByteArray answer;
  // The list capabilities fill answer and count and leave the switch by break; those with a single
  // number return at once and leave output untouched.
  int count = -1;
  switch (capability) {
    case DC_FIELDS:
      return static_cast<int>(found->info.devMode.fields());
    case DC_SIZE:
      return mode.dmSize();
    case DC_EXTRA:
      return mode.dmDriverExtra();
    case DC_COPIES:
      return source.maxCopies(found->info.name);
    case DC_MINEXTENT:
    case DC_MAXEXTENT:
      return packedExtent(source, found->info.name, capability == DC_MAXEXTENT);
    case DC_PAPERS: {
      const QList<PaperSize> papers = source.papers(found->info.name);
      for (const PaperSize& paper : papers) {
        char raw[2];
        qToLittleEndian<uint16_t>(static_cast<uint16_t>(paper.code), raw);
        answer.append(raw, 2);
      }
      count = papers.size();
      break;
    }
    case DC_BINS:
    case DC_BINNAMES: {
      const QList<QPair<int, QString>> bins = source.bins(found->info.name);
      for (const auto& [code, binName] : bins) {
        if (capability == DC_BINS) {
          char raw[2];
          qToLittleEndian<uint16_t>(static_cast<uint16_t>(code), raw);
          answer.append(raw, 2);
        } else {
          // Cut to 23 bytes, then padded to 24, so that each name ends in a zero byte and name n,
          // counted from 0, starts at byte 24 * n.
          QByteArray name = CodePages::toNarrow(binName).left(kBinNameLength - 1);
          name.resize(kBinNameLength, '\0');
          answer.append(name);
        }
      }
      count = bins.size();
      break;
    }
    case DC_PAPERNAMES: {
      const QList<PaperSize> papers = source.papers(found->info.name);
      for (const PaperSize& paper : papers) {
        // Fixed slots as for the bins: a name of 70 bytes keeps its first 63 and one zero byte.
        QByteArray name = CodePages::toNarrow(paper.name).left(kPaperNameLength - 1);
        name.resize(kPaperNameLength, '\0');
        answer.append(name);
      }
      count = papers.size();
      break;
    }
    case DC_PAPERSIZE: {
      const QList<PaperSize> papers = source.papers(found->info.name);
      for (const PaperSize& paper : papers) {
        appendI32(answer, paper.width);
        appendI32(answer, paper.length);
      }
      count = papers.size();
      break;
    }
    case DC_ENUMRESOLUTIONS: {
      const QList<QPair<int, int>> resolutions = source.resolutions(found->info.name);
      for (const auto& [x, y] : resolutions) {
        appendI32(answer, x);
        appendI32(answer, y);
      }
      count = resolutions.size();
      break;
    }
    default:
      return -1;
  }
  if (output) *output = answer;
  // An empty list gives 0 and an empty output, which callers can tell from the -1 of an unknown
  // printer.
  return count;
}
