#include "platform/CupsPrinters.h"

#include <QElapsedTimer>
#include <QFile>
#include <QThread>
#include <QUrl>
#include <cups/cups.h>

namespace {
// How often a print asks for its job's state while it waits.
constexpr int kJobPollMs = 100;

// The destinations of the current server, freed when it goes.
class Destinations {
public:
  Destinations() { count_ = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests_); }
  ~Destinations() { cupsFreeDests(count_, dests_); }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  cups_dest_t* begin() const { return dests_; }
  cups_dest_t* end() const { return dests_ + count_; }
  cups_dest_t* find(const QString& name) const {
    for (cups_dest_t& dest : *this)
      if (nameOf(dest).compare(name, Qt::CaseInsensitive) == 0) return &dest;
    return nullptr;
  }
  static QString nameOf(const cups_dest_t& dest) {
    QString name = QString::fromUtf8(dest.name);
    if (dest.instance) name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
    return name;
  }

private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};

QString option(const cups_dest_t& dest, const char* name) {
  return QString::fromUtf8(cupsGetOption(name, dest.num_options, dest.options));
}

int statusOf(const cups_dest_t& dest) {
  if (option(dest, "printer-is-accepting-jobs") == QLatin1String("false")) return PrinterInfo::PRINTER_STATUS_OFFLINE;
  switch (option(dest, "printer-state").toInt()) {
    case IPP_PSTATE_PROCESSING:
      return PrinterInfo::PRINTER_STATUS_PRINTING;
    case IPP_PSTATE_STOPPED:
      return PrinterInfo::PRINTER_STATUS_PAUSED;
    default:
      return 0;
  }
}

// The media of a destination (cups_size_t lengths are in 0.01 mm).
QList<PaperSize> mediaOf(cups_dest_t* dest) {
  QList<PaperSize> papers;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return papers;
  const int count = cupsGetDestMediaCount(CUPS_HTTP_DEFAULT, dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
  int customCode = PaperSizes::DMPAPER_USER;
  for (int i = 0; i < count; ++i) {
    cups_size_t size;
    if (!cupsGetDestMediaByIndex(CUPS_HTTP_DEFAULT, dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
    const QString media = QString::fromUtf8(size.media);
    PaperSize paper{0, media, size.width / 10, size.length / 10, media};
    if (auto known = PaperSizes::byPwgName(media); known && known->code != PaperSizes::DMPAPER_USER) {
      paper.code = known->code;
      paper.name = known->name;
    } else {
      paper.code = ++customCode;  // driver forms of their own are numbered above 256
    }
    papers.append(paper);
  }
  cupsFreeDestInfo(info);
  return papers;
}

DevMode defaultDevMode(const QString& name, cups_dest_t* dest) {
  DevMode mode(name);
  mode.setOrientation(DevMode::DMORIENT_PORTRAIT);
  mode.setCopies(1);
  const QList<PaperSize> papers = mediaOf(dest);
  const QString media = option(*dest, "media");
  std::optional<PaperSize> paper = PaperSizes::byPwgName(media);
  if (!paper && !papers.isEmpty()) paper = papers.first();
  if (!paper) paper = PaperSizes::byCode(PaperSizes::DMPAPER_A4);
  mode.setPaperSize(paper->code);
  mode.setPaperWidth(paper->width);
  mode.setPaperLength(paper->length);
  const bool color = option(*dest, "printer-type").toUInt() & CUPS_PRINTER_COLOR;
  mode.setColor(color ? DevMode::DMCOLOR_COLOR : DevMode::DMCOLOR_MONOCHROME);
  return mode;
}

PrinterInfo infoOf(cups_dest_t& dest) {
  PrinterInfo info;
  info.name = Destinations::nameOf(dest);
  info.port = option(dest, "device-uri");
  info.driver = option(dest, "printer-make-and-model");
  const QUrl uri(option(dest, "printer-uri-supported"));
  if (option(dest, "printer-type").toUInt() & CUPS_PRINTER_REMOTE) {
    info.server = uri.host();
    info.share = uri.path().section(QLatin1Char('/'), -1);
  }
  info.status = statusOf(dest);
  info.isDefault = dest.is_default != 0;
  info.devMode = defaultDevMode(info.name, &dest);
  return info;
}
}  // namespace

QList<PrinterInfo> CupsPrinters::printers() {
  QList<PrinterInfo> list;
  Destinations dests;
  for (cups_dest_t& dest : dests)
    list.append(infoOf(dest));
  return list;
}

std::optional<PrinterInfo> CupsPrinters::printer(const QString& name) {
  Destinations dests;
  cups_dest_t* dest = dests.find(name);
  return dest ? std::optional<PrinterInfo>(infoOf(*dest)) : std::nullopt;
}

QList<PaperSize> CupsPrinters::papers(const QString& printer) {
  Destinations dests;
  cups_dest_t* dest = dests.find(printer);
  return dest ? mediaOf(dest) : QList<PaperSize>{};
}

int CupsPrinters::maxCopies(const QString& printer) {
  Destinations dests;
  cups_dest_t* dest = dests.find(printer);
  if (!dest) return -1;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return -1;
  int copies = -1;
  if (ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, CUPS_COPIES)) {
    int lower = 0;
    copies = ippGetRange(attr, 0, &lower);
  }
  cupsFreeDestInfo(info);
  return copies;
}

QList<QPair<int, int>> CupsPrinters::resolutions(const QString& printer) {
  QList<QPair<int, int>> list;
  Destinations dests;
  cups_dest_t* dest = dests.find(printer);
  if (!dest) return list;
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, dest);
  if (!info) return list;
  if (ipp_attribute_t* attr = cupsFindDestSupported(CUPS_HTTP_DEFAULT, dest, info, "printer-resolution")) {
    for (int i = 0; i < ippGetCount(attr); ++i) {
      int y = 0;
      ipp_res_t units;
      int x = ippGetResolution(attr, i, &y, &units);
      if (units == IPP_RES_PER_CM) x = x * 254 / 100, y = y * 254 / 100;
      list.append({x, y});
    }
  }
  cupsFreeDestInfo(info);
  return list;
}

int CupsPrinters::printFile(const QString& printer, const QString& path, const QString& title, int copies,
                            QString* error, const QString& media) {
  Destinations dests;
  cups_dest_t* dest = dests.find(printer);
  if (!dest) {
    if (error) *error = QStringLiteral("No CUPS printer named %1").arg(printer);
    return 0;
  }
  cups_option_t* options = nullptr;
  int count = cupsAddOption(CUPS_COPIES, QByteArray::number(std::max(1, copies)).constData(), 0, &options);
  if (!media.isEmpty()) count = cupsAddOption(CUPS_MEDIA, media.toUtf8().constData(), count, &options);
  const int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest->name, QFile::encodeName(path).constData(),
                                 title.toUtf8().constData(), count, options);
  cupsFreeOptions(count, options);
  if (job == 0 && error) *error = QString::fromUtf8(cupsLastErrorString());
  return job;
}

namespace {
// The state of one of the user's jobs on the printer; 0 when the spooler does not list it.
int JobState(const QByteArray& printer, int job) {
  cups_job_t* jobs = nullptr;
  const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, printer.constData(), 1, CUPS_WHICHJOBS_ALL);
  int state = 0;
  for (int i = 0; i < count; ++i)
    if (jobs[i].id == job) state = jobs[i].state;
  cupsFreeJobs(count, jobs);
  return state;
}
}  // namespace

bool CupsPrinters::waitForJob(const QString& printer, int job, int waitMs, QString* error) {
  const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    const int state = JobState(queue, job);
    if (state == IPP_JSTATE_CANCELED || state == IPP_JSTATE_ABORTED) {
      if (error)
        *error = QStringLiteral("The spooler %1 job %2 on %3.")
                     .arg(state == IPP_JSTATE_CANCELED ? QStringLiteral("cancelled") : QStringLiteral("aborted"))
                     .arg(job)
                     .arg(printer);
      return false;
    }
    if (state == 0 || state == IPP_JSTATE_COMPLETED || waited.elapsed() >= waitMs) return true;
    QThread::msleep(kJobPollMs);
  }
}
