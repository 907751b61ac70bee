#include "platform/CupsPrinters.h"

#include "platform/Clock.h"
#include "platform/CupsCalls.h"
#include "platform/CupsThread.h"
#include "platform/StopSignals.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <map>

namespace {
QString nameOf(const cups_dest_t& dest) {
  QString name = QString::fromUtf8(dest.name);
  if (dest.instance) name += QLatin1Char('/') + QString::fromUtf8(dest.instance);
  return name;
}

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

// The name a user reads for a media of the queue's own: the queue's name of it, else its size and
// variant as its keyword gives them ("917 x 1297 mm borderless" for iso_c0_917x1297mm_borderless).
QString nameOf(cups_dest_t* dest, cups_dinfo_t* info, cups_size_t& size) {
  const QString keyword = QString::fromUtf8(size.media);
  const char* localized = cupsLocalizeDestMedia(CupsConnection::Current(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size);
  if (localized && *localized && keyword != QLatin1String(localized)) return QString::fromUtf8(localized);
  static const QRegularExpression sized(QStringLiteral("_([0-9.]+)x([0-9.]+)(mm|in)(?:_([A-Za-z][A-Za-z0-9_-]*))?$"));
  const QRegularExpressionMatch match = sized.match(keyword);
  if (!match.hasMatch()) return keyword;
  QString name = QStringLiteral("%1 x %2 %3").arg(match.captured(1), match.captured(2), match.captured(3));
  if (match.hasCaptured(4)) name += QLatin1Char(' ') + match.captured(4).replace(QLatin1Char('_'), QLatin1Char(' '));
  return name;
}

// The media of a destination (cups_size_t lengths are in 0.01 mm).
QList<PaperSize> mediaOf(cups_dest_t* dest, cups_dinfo_t* info) {
  QList<PaperSize> papers;
  if (!info) return papers;
  const int count = cupsGetDestMediaCount(CupsConnection::Current(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT);
  int customCode = PaperSizes::DMPAPER_USER;
  for (int i = 0; i < count; ++i) {
    cups_size_t size;
    if (!cupsGetDestMediaByIndex(CupsConnection::Current(), dest, info, i, CUPS_MEDIA_FLAGS_DEFAULT, &size)) continue;
    const QString media = QString::fromUtf8(size.media);
    PaperSize paper{0, media, size.width / 10, size.length / 10, media};
    if (auto known = PaperSizes::byPwgName(media); known && known->code != PaperSizes::DMPAPER_USER) {
      paper.code = known->code;
      paper.name = known->name;
    } else {
      paper.code = ++customCode;  // driver forms of their own are numbered above 256
      paper.name = nameOf(dest, info, size);
    }
    papers.append(paper);
  }
  return papers;
}

// The PWG name of a media name as users and PPD files write it ("A4", "Letter", "na-letter"); a
// name libcups does not know stays as it is.
QString pwgNameOf(const QString& media) {
  if (media.isEmpty()) return media;
  const QByteArray name = media.toUtf8();
  for (pwg_media_t* (*lookup)(const char*) : {pwgMediaForPWG, pwgMediaForPPD, pwgMediaForLegacy})
    if (const pwg_media_t* known = lookup(name.constData()); known && known->pwg) return QString::fromUtf8(known->pwg);
  return media;
}

// The media a new job gets: the user's own "media" option, else the queue's "media-default".
QString defaultMedia(cups_dest_t& dest, cups_dinfo_t* supported) {
  const QString chosen = option(dest, "media");
  if (!chosen.isEmpty() || !supported) return chosen;
  if (ipp_attribute_t* attr = cupsFindDestDefault(CupsConnection::Current(), &dest, supported, CUPS_MEDIA))
    if (const char* media = ippGetString(attr, 0, nullptr); media && *media) return QString::fromUtf8(media);
  // A queue whose default the server leaves empty (a PPD size it does not map) prints on the paper
  // libcups takes for the locale, where a new label started on the queue's first paper.
  cups_size_t size;
  return cupsGetDestMediaDefault(CupsConnection::Current(), &dest, supported, CUPS_MEDIA_FLAGS_DEFAULT, &size)
             ? QString::fromUtf8(size.media)
             : QString();
}

// The paper of a destination's default DEVMODE: its default media, as the queue's own paper of that
// name or a paper the name describes, else the first it offers, else A4. The server is asked about
// the destination only when the user's own media is none of the known sizes.
template <typename Info, typename Papers>
PaperSize defaultPaper(cups_dest_t& dest, Info info, Papers papers) {
  if (std::optional<PaperSize> paper = PaperSizes::byPwgName(pwgNameOf(option(dest, "media")))) return *paper;
  const QList<PaperSize>& offered = papers();
  const QString media = pwgNameOf(defaultMedia(dest, info()));
  for (const PaperSize& paper : offered)
    if (paper.pwgName == media) return paper;
  if (std::optional<PaperSize> paper = PaperSizes::byPwgName(media)) return *paper;
  return offered.isEmpty() ? *PaperSizes::byCode(PaperSizes::DMPAPER_A4) : offered.first();
}

DevMode defaultDevMode(const QString& name, const cups_dest_t& dest, const PaperSize& paper) {
  DevMode mode(name);
  mode.setOrientation(DevMode::DMORIENT_PORTRAIT);
  mode.setCopies(1);
  mode.setPaperSize(paper.code);
  mode.setPaperWidth(paper.width);
  mode.setPaperLength(paper.length);
  const bool color = option(dest, "printer-type").toUInt() & CUPS_PRINTER_COLOR;
  mode.setColor(color ? DevMode::DMCOLOR_COLOR : DevMode::DMCOLOR_MONOCHROME);
  return mode;
}

PrinterInfo infoOf(const cups_dest_t& dest, const PaperSize& paper) {
  PrinterInfo info;
  info.name = nameOf(dest);
  info.port = option(dest, "device-uri");
  info.driver = option(dest, "printer-make-and-model");
  const QUrl uri(option(dest, "printer-uri-supported"));
  if (option(dest, "printer-type").toUInt() & CUPS_PRINTER_REMOTE) {
    info.server = uri.host();
    info.share = uri.path().section(QLatin1Char('/'), -1);
  }
  info.status = statusOf(dest);
  info.isDefault = dest.is_default != 0;
  info.devMode = defaultDevMode(info.name, dest, paper);
  return info;
}

// The paper of that size (empty: the queue's own) a job on the destination is printed on, with its
// printable area, from the destination's supported values.
OfficePage pageOn(cups_dest_t* dest, cups_dinfo_t* info, const QSizeF& paperMillimetres) {
  cups_size_t size{};
  const bool ownPaper = paperMillimetres.isEmpty();
  const bool offered =
      info && (ownPaper ? cupsGetDestMediaDefault(CupsConnection::Current(), dest, info, CUPS_MEDIA_FLAGS_DEFAULT, &size)
                        : cupsGetDestMediaBySize(CupsConnection::Current(), dest, info, qRound(paperMillimetres.width() * 100),
                                                 qRound(paperMillimetres.height() * 100), CUPS_MEDIA_FLAGS_DEFAULT, &size));
  if (offered)
    // The paper asked for keeps its size; the queue's own is as the queue gives it.
    return OfficePage{ownPaper ? QSizeF(size.width / 100.0, size.length / 100.0) : paperMillimetres,
                      QMarginsF(size.left / 100.0, size.top / 100.0, size.right / 100.0, size.bottom / 100.0),
                      QString::fromUtf8(size.media)};
  // A paper the queue does not list goes by the name CUPS gives its size, without margins.
  OfficePage page = OfficePage::Plain(paperMillimetres);
  const QSizeF paper = page.millimetres;
  if (pwg_media_t* media = pwgMediaForSize(qRound(paper.width() * 100), qRound(paper.height() * 100)))
    page.media = QString::fromUtf8(media->pwg);
  return page;
}

// The runs that keep the server's answers (CupsPrinters::KeptAnswers) and the waits bounded
// (CupsPrinters::BoundedWait), all on the program's main thread.
struct KeepingRuns {
  int depth = 0;   // the runs open, one inside another
  int opened = 0;  // the outermost runs opened so far
  int bounded = 0;  // the bounded waits open
  // The number of the outermost open run; 0 while none is open.
  int current() const { return depth > 0 ? opened : 0; }
};

KeepingRuns& keepingRuns() {
  static KeepingRuns runs;
  return runs;
}

// The destinations of the current server, freed when it goes.
class Destinations {
public:
  // Without the CUPS client library there are no CUPS printers.
  Destinations() {
    if (CupsLibrary().Open()) count_ = cupsGetDests2(CupsConnection::Current(), &dests_);
  }
  ~Destinations() {
    if (dests_) cupsFreeDests(count_, dests_);
  }
  Destinations(const Destinations&) = delete;
  Destinations& operator=(const Destinations&) = delete;

  cups_dest_t* begin() const { return dests_; }
  cups_dest_t* end() const { return dests_ + count_; }
  cups_dest_t* find(const QString& name) const {
    for (cups_dest_t& dest : *this)
      if (nameOf(dest).compare(name, Qt::CaseInsensitive) == 0) return &dest;
    return nullptr;
  }

private:
  cups_dest_t* dests_ = nullptr;
  int count_ = 0;
};
}  // namespace

// What the server answered about its destinations: the list, and for each destination asked about
// its supported values (papers, copies, resolutions), each asked once.
class CupsPrinters::Answers {
public:
  Answers(const QDateTime& asked, int keptBy) : asked_(asked), keptBy_(keptBy) {}
  ~Answers() {
    for (const auto& [dest, info] : infos_)
      if (info) cupsFreeDestInfo(info);
  }
  Answers(const Answers&) = delete;
  Answers& operator=(const Answers&) = delete;

  // Those of the open run that keeps them are fresh however old; a clock set back makes the others
  // stale too. `now` and `run` are the asking thread's.
  bool isFresh(const QDateTime& now, int run) const {
    if (keptBy_ != 0 && keptBy_ == run) return true;
    const qint64 age = asked_.msecsTo(now);
    return age >= 0 && age < kAnswerLifetimeMs;
  }
  const Destinations& destinations() const { return dests_; }
  cups_dest_t* find(const QString& name) const { return dests_.find(name); }
  // The destination's supported values; null when the server gives none.
  cups_dinfo_t* info(cups_dest_t* dest) {
    const auto [known, isNew] = infos_.try_emplace(dest, nullptr);
    if (isNew) known->second = cupsCopyDestInfo(CupsConnection::Current(), dest);
    return known->second;
  }
  const QList<PaperSize>& papers(cups_dest_t* dest) {
    const auto [known, isNew] = papers_.try_emplace(dest);
    if (isNew) known->second = mediaOf(dest, info(dest));
    return known->second;
  }
  // The printer as the spooler describes it; its papers are asked for only when its default media
  // is no known size.
  PrinterInfo printer(cups_dest_t* dest) {
    return infoOf(*dest, defaultPaper(*dest, [&] { return info(dest); }, [&]() -> const QList<PaperSize>& { return papers(dest); }));
  }

private:
  QDateTime asked_;
  int keptBy_;  // the run that keeps them; 0 for none
  Destinations dests_;
  std::map<cups_dest_t*, cups_dinfo_t*> infos_;
  std::map<cups_dest_t*, QList<PaperSize>> papers_;
};

// The answers the CUPS thread keeps; only that thread touches them.
struct CupsPrinters::Kept {
  std::unique_ptr<Answers> answers;

  // The kept answers, or new ones when they are older than their lifetime at the asking thread's
  // `now` (and no longer of the run that keeps them).
  Answers& fresh(const QDateTime& now, int run) {
    if (!answers || !answers->isFresh(now, run)) {
      answers.reset();  // the old answers go before the new ones are asked for
      answers = std::make_unique<Answers>(now, run);
    }
    return *answers;
  }
};

CupsPrinters::CupsPrinters() : kept_(std::make_shared<Kept>()), thread_(std::make_unique<CupsThread>()) {}
CupsPrinters::~CupsPrinters() = default;

CupsPrinters::KeptAnswers::KeptAnswers() {
  if (keepingRuns().depth++ == 0) ++keepingRuns().opened;
}

CupsPrinters::KeptAnswers::~KeptAnswers() { --keepingRuns().depth; }

CupsPrinters::BoundedWait::BoundedWait() { ++keepingRuns().bounded; }

CupsPrinters::BoundedWait::~BoundedWait() { --keepingRuns().bounded; }

template <class Answer>
Answer CupsPrinters::ask(std::function<Answer(Answers&)> question, Answer known, bool anew) {
  const QDateTime now = Clock::Now();
  const int run = keepingRuns().current();
  std::optional<Answer> answer = thread_->ask<Answer>(
      [kept = kept_, now, run, anew, question = std::move(question)] {
        if (anew) kept->answers.reset();
        return question(kept->fresh(now, run));
      },
      keepingRuns().bounded > 0 ? kAnswerWaitMs : CupsThread::kUnbounded);
  return answer ? std::move(*answer) : std::move(known);
}

bool CupsPrinters::mayHold(const QString& name) const {
  // CUPS names a destination with printable characters other than these, and an instance with one
  // slash after its queue's name.
  const bool forbidden = std::any_of(name.begin(), name.end(), [](QChar c) {
    return c.isSpace() || c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char('\\') ||
           c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('#');
  });
  return !name.isEmpty() && !forbidden && name.count(QLatin1Char('/')) <= 1;
}

QStringList CupsPrinters::names() {
  knownNames_ = ask<QStringList>(
      [](Answers& answers) {
        QStringList list;
        for (const cups_dest_t& dest : answers.destinations())
          list.append(nameOf(dest) + QLatin1Char(' ') + QString::number(statusOf(dest)));
        return list;
      },
      knownNames_, true);
  return knownNames_;
}

QString CupsPrinters::defaultPrinter() {
  const auto known = std::find_if(knownPrinters_.cbegin(), knownPrinters_.cend(), [](const PrinterInfo& info) { return info.isDefault; });
  return ask<QString>(
      [](Answers& answers) {
        for (const cups_dest_t& dest : answers.destinations())
          if (dest.is_default) return nameOf(dest);
        return QString();
      },
      known == knownPrinters_.cend() ? QString() : known->name);
}

QList<PrinterInfo> CupsPrinters::printers() {
  knownPrinters_ = ask<QList<PrinterInfo>>(
      [](Answers& answers) {
        QList<PrinterInfo> list;
        for (cups_dest_t& dest : answers.destinations())
          list.append(answers.printer(&dest));
        return list;
      },
      knownPrinters_);
  return knownPrinters_;
}

std::optional<PrinterInfo> CupsPrinters::printer(const QString& name) {
  const auto known = std::find_if(knownPrinters_.cbegin(), knownPrinters_.cend(), [&name](const PrinterInfo& info) {
    return info.name.compare(name, Qt::CaseInsensitive) == 0;
  });
  return ask<std::optional<PrinterInfo>>(
      [name](Answers& answers) {
        cups_dest_t* dest = answers.find(name);
        return dest ? std::optional<PrinterInfo>(answers.printer(dest)) : std::nullopt;
      },
      known == knownPrinters_.cend() ? std::nullopt : std::optional<PrinterInfo>(*known));
}

QList<PaperSize> CupsPrinters::papers(const QString& printer) {
  return ask<QList<PaperSize>>(
      [printer](Answers& answers) {
        cups_dest_t* dest = answers.find(printer);
        return dest ? answers.papers(dest) : QList<PaperSize>{};
      },
      {});
}

int CupsPrinters::maxCopies(const QString& printer) {
  return ask<int>(
      [printer](Answers& answers) {
        cups_dest_t* dest = answers.find(printer);
        cups_dinfo_t* info = dest ? answers.info(dest) : nullptr;
        ipp_attribute_t* attr = info ? cupsFindDestSupported(CupsConnection::Current(), dest, info, CUPS_COPIES) : nullptr;
        int lower = 0;
        return attr ? ippGetRange(attr, 0, &lower) : -1;
      },
      -1);
}

QList<QPair<int, int>> CupsPrinters::resolutions(const QString& printer) {
  return ask<QList<QPair<int, int>>>(
      [printer](Answers& answers) {
        QList<QPair<int, int>> list;
        cups_dest_t* dest = answers.find(printer);
        cups_dinfo_t* info = dest ? answers.info(dest) : nullptr;
        ipp_attribute_t* attr = info ? cupsFindDestSupported(CupsConnection::Current(), dest, info, "printer-resolution") : nullptr;
        for (int i = 0; attr && i < ippGetCount(attr); ++i) {
          int y = 0;
          ipp_res_t units;
          int x = ippGetResolution(attr, i, &y, &units);
          if (units == IPP_RES_PER_CM) x = x * 254 / 100, y = y * 254 / 100;
          list.append({x, y});
        }
        return list;
      },
      {});
}

std::optional<OfficePage> CupsPrinters::officePage(const QString& printer, const QSizeF& paperMillimetres) {
  return ask<std::optional<OfficePage>>(
      [printer, paperMillimetres](Answers& answers) -> std::optional<OfficePage> {
        cups_dest_t* dest = answers.find(printer);
        return dest ? std::optional<OfficePage>(pageOn(dest, answers.info(dest), paperMillimetres)) : std::nullopt;
      },
      std::nullopt);
}

namespace {
// The URI of a queue on the current server.
QByteArray QueueUri(const QByteArray& queue) {
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof(uri), "ipp", nullptr, "localhost", ippPort(), "/printers/%s",
                   queue.constData());
  return uri;
}

// Creates a job on the queue: its id, or 0 with the spooler's answer in cupsLastError.
int CreateJob(const QByteArray& queue, const QString& title, int count, cups_option_t* options) {
  ipp_t* request = ippNewRequest(IPP_OP_CREATE_JOB);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).constData());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, title.toUtf8().constData());
  cupsEncodeOptions2(request, count, options, IPP_TAG_OPERATION);
  cupsEncodeOptions2(request, count, options, IPP_TAG_JOB);
  ipp_t* response = cupsDoRequest(CupsConnection::Current(), request, ("/printers/" + queue).constData());
  ipp_attribute_t* id = response && cupsLastError() <= IPP_STATUS_OK_CONFLICTING
                            ? ippFindAttribute(response, "job-id", IPP_TAG_INTEGER)
                            : nullptr;
  const int job = id ? ippGetInteger(id, 0) : 0;
  ippDelete(response);
  return job;
}

// Sends the file as the job's one document: empty, or why it did not reach the spooler.
QString SendDocument(const QByteArray& queue, int job, const QString& path, const QString& title) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return file.errorString();
  if (cupsStartDocument(CupsConnection::Current(), queue.constData(), job, title.toUtf8().constData(), CUPS_FORMAT_AUTO, 1) !=
      HTTP_STATUS_CONTINUE)
    return QString::fromUtf8(cupsLastErrorString());
  char buffer[65536];
  bool sent = true;
  for (qint64 read; sent && (read = file.read(buffer, sizeof(buffer))) > 0;)
    sent = cupsWriteRequestData(CupsConnection::Current(), buffer, size_t(read)) == HTTP_STATUS_CONTINUE;
  // The document is finished also when sending failed, so that the connection serves again.
  const bool finished = cupsFinishDocument(CupsConnection::Current(), queue.constData()) <= IPP_STATUS_OK_CONFLICTING;
  if (file.error() != QFileDevice::NoError) return file.errorString();
  return sent && finished ? QString() : QString::fromUtf8(cupsLastErrorString());
}
}  // namespace

int CupsPrinters::printFile(const QString& printer, const QString& path, const QString& title, int copies,
                            QString* error, const QString& media) {
  if (const QString missing = CupsLibrary().Require(); !missing.isEmpty()) {
    if (error) *error = missing;
    return 0;
  }
  const QByteArray queue = printer.section(QLatin1Char('/'), 0, 0).toUtf8();
  cups_option_t* options = nullptr;
  int count = cupsAddOption(CUPS_COPIES, QByteArray::number(std::max(1, copies)).constData(), 0, &options);
  if (!media.isEmpty()) count = cupsAddOption(CUPS_MEDIA, media.toUtf8().constData(), count, &options);
  const int job = CreateJob(queue, title, count, options);
  cupsFreeOptions(count, options);
  if (const QString reason = job != 0 ? SendDocument(queue, job, path, title) : QString(); !reason.isEmpty()) {
    cupsCancelJob2(CupsConnection::Current(), queue.constData(), job, 0);
    if (error) *error = reason;
    return 0;
  }
  if (job == 0 && error)
    *error = cupsLastError() == IPP_STATUS_ERROR_NOT_FOUND ? QStringLiteral("No CUPS printer named %1").arg(printer)
                                                          : QString::fromUtf8(cupsLastErrorString());
  return job;
}

namespace {
// The server's answer about the queue, or about its job when one is named, asked for the attributes
// named.
class QueueAnswer {
public:
  QueueAnswer(ipp_op_t operation, const QByteArray& queue, int job, std::initializer_list<const char*> attributes) {
    ipp_t* request = ippNewRequest(operation);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, QueueUri(queue).constData());
    if (job > 0) ippAddInteger(request, IPP_TAG_OPERATION, IPP_TAG_INTEGER, "job-id", job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(attributes.size()), nullptr,
                  attributes.begin());
    response_ = cupsDoRequest(CupsConnection::Current(), request, "/");
    status_ = cupsLastError();
  }
  ~QueueAnswer() { ippDelete(response_); }
  QueueAnswer(const QueueAnswer&) = delete;
  QueueAnswer& operator=(const QueueAnswer&) = delete;

  ipp_status_t status() const { return status_; }
  // The value of the enum attribute (a state); 0 when the answer has none.
  int state(const char* attribute) const {
    ipp_attribute_t* found = response_ ? ippFindAttribute(response_, attribute, IPP_TAG_ENUM) : nullptr;
    return found ? ippGetInteger(found, 0) : 0;
  }
  // The text attribute's words (a queue's reason); empty when the answer has none.
  QString text(const char* attribute) const {
    ipp_attribute_t* found = response_ ? ippFindAttribute(response_, attribute, IPP_TAG_TEXT) : nullptr;
    return found ? QString::fromUtf8(ippGetString(found, 0, nullptr)).trimmed() : QString();
  }

private:
  ipp_t* response_ = nullptr;
  ipp_status_t status_ = IPP_STATUS_OK;
};

QString StateName(int state) {
  switch (state) {
    case IPP_JSTATE_HELD: return QStringLiteral("held");
    case IPP_JSTATE_PROCESSING: return QStringLiteral("printing");
    case IPP_JSTATE_STOPPED: return QStringLiteral("stopped");
    default: return QStringLiteral("waiting");
  }
}

std::atomic<int>& UnconfirmedCount() {
  static std::atomic<int> count = 0;
  return count;
}
}  // namespace

CupsPrinters::JobFollow::JobFollow(const QString& printer, int job)
    : queue_(printer.section(QLatin1Char('/'), 0, 0).toUtf8()), printer_(printer), job_(job) {}

std::optional<CupsPrinters::JobEnd> CupsPrinters::JobFollow::look(QString* message) {
  const auto tell = [message](const QString& text) {
    if (message) *message = text;
  };
  const QueueAnswer answer(IPP_OP_GET_JOB_ATTRIBUTES, queue_, job_, {"job-state"});
  const ipp_status_t status = answer.status();
  state_ = answer.state("job-state");
  answered_ = status <= IPP_STATUS_OK_CONFLICTING || status == IPP_STATUS_ERROR_NOT_FOUND;
  if (state_ == IPP_JSTATE_COMPLETED) return JobEnd::Printed;
  if (state_ == IPP_JSTATE_CANCELED || state_ == IPP_JSTATE_ABORTED) {
    tell(QStringLiteral("The spooler %1 job %2 on %3.")
             .arg(state_ == IPP_JSTATE_CANCELED ? QStringLiteral("cancelled") : QStringLiteral("aborted"))
             .arg(job_)
             .arg(printer_));
    return JobEnd::Failed;
  }
  if (status != IPP_STATUS_ERROR_NOT_FOUND) return std::nullopt;
  // The spooler no longer knows the job: its queue went and took it along, or the job printed on a
  // queue that keeps no history of it (or was purged), so its values are never given out again.
  if (QueueAnswer(IPP_OP_GET_PRINTER_ATTRIBUTES, queue_, 0, {"printer-state"}).status() == IPP_STATUS_ERROR_NOT_FOUND) {
    tell(QStringLiteral("The queue %1 was deleted before job %2 printed.").arg(printer_).arg(job_));
    return JobEnd::Failed;
  }
  tell(QStringLiteral("Job %1 was handed over to %2, not confirmed: the spooler keeps no record of it "
                      "(a queue without job history drops a completed job at once).")
           .arg(job_)
           .arg(printer_));
  return JobEnd::Unconfirmed;
}

QString CupsPrinters::JobFollow::notPrintedYet() const {
  const QString submitted = QStringLiteral("Job %1 was handed to %2 but has not printed yet").arg(job_).arg(printer_);
  if (!answered_)
    return submitted + QStringLiteral(": the spooler does not answer.");
  const QueueAnswer queue(IPP_OP_GET_PRINTER_ATTRIBUTES, queue_, 0, {"printer-state", "printer-state-message"});
  const bool stopped = queue.state("printer-state") == IPP_PSTATE_STOPPED;
  const QString reason = queue.text("printer-state-message");
  // The queue's own words (paper out, offline) go with the job's state as well.
  const QString why = reason.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(reason);
  if (stopped)
    return submitted + QStringLiteral(": the queue %1 is stopped%2.").arg(QString::fromUtf8(queue_), why);
  return submitted + QStringLiteral(": it is %1%2.").arg(StateName(state_), why);
}

int CupsPrinters::JobFollow::nextPauseMs() {
  pauseMs_ = pauseMs_ == 0 ? kFirstJobPauseMs : std::min(pauseMs_ * 3 / 2, kLongestJobPauseMs);
  return pauseMs_;
}

int CupsPrinters::unconfirmedJobs() { return UnconfirmedCount(); }

CupsPrinters::JobEnd CupsPrinters::waitForJob(const QString& printer, int job, int waitMs, QString* message) {
  // A stop asked for is seen within this long while the wait pauses.
  constexpr int kStopSliceMs = 100;
  JobFollow follow(printer, job);
  QElapsedTimer waited;
  waited.start();
  for (;;) {
    if (const std::optional<JobEnd> end = follow.look(message)) {
      if (*end == JobEnd::Unconfirmed) ++UnconfirmedCount();
      return *end;
    }
    // A stop asked for ends the wait: the spooler has the job.
    const qint64 left = waitMs - waited.elapsed();
    if (left <= 0 || StopSignals::Requested()) {
      ++UnconfirmedCount();
      if (message) *message = follow.notPrintedYet();
      return JobEnd::Submitted;
    }
    // The last look comes at the end of the wait.
    const qint64 pauseEnds = waited.elapsed() + std::min<qint64>(follow.nextPauseMs(), left);
    while (waited.elapsed() < pauseEnds && !StopSignals::Requested())
      QThread::msleep(std::clamp<qint64>(pauseEnds - waited.elapsed(), 1, kStopSliceMs));
  }
}
