#include "outside/labelprinter/VirtualLabelDriver.h"

#include "outside/labelprinter/DriverLog.h"
#include "platform/DeviceCaps.h"
#include "platform/FileReplace.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPicture>
#include <QRegularExpression>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Makes the output folder where it is missing: at each document and page image, and for the log when
// it cannot be opened. Looking at it costs less than making it again, which takes the parent
// folder's lock.
void makeFolder(const QString& folder) {
  if (!QFileInfo(folder).isDir())
    QDir().mkpath(folder);
}
}  // namespace

VirtualLabelDriver::VirtualLabelDriver(std::shared_ptr<const VirtualPrinterProfile> profile, DevMode devMode,
                                       QString outputFolder)
    : profile_(std::move(profile)), devMode_(std::move(devMode)), outputFolder_(std::move(outputFolder)),
      documentPages_(outputFolder_, QString()) {
  profile_->repair(devMode_);
  pageImages_ = profile_->pageImages;
}

VirtualLabelDriver::~VirtualLabelDriver() {
  painter_.reset();
  flushLog();
}

QString VirtualLabelDriver::logPath() const { return QDir(outputFolder_).filePath(QStringLiteral("escapes.log")); }

QSize VirtualLabelDriver::pageSize() const {
  // The paper no larger than the printer takes; 0.1 mm to dots; at least one dot each way.
  const auto limited = [](int tenthsMm, int maximum) { return maximum > 0 ? std::min(tenthsMm, maximum) : tenthsMm; };
  int width = std::max(1, limited(devMode_.paperWidth(), profile_->maxWidth) * profile_->resolutionX / 254);
  int height = std::max(1, limited(devMode_.paperLength(), profile_->maxLength) * profile_->resolutionY / 254);
  if ((devMode_.orientation() == DevMode::DMORIENT_LANDSCAPE) != profile_->twistedPage) std::swap(width, height);
  return {std::min(width, kMaxPageDots), std::min(height, kMaxPageDots)};
}

QString VirtualLabelDriver::fileNameOf(const QString& text) {
  static const QRegularExpression unsafe(QStringLiteral("[^A-Za-z0-9_.-]"));
  QString name = text;
  name.replace(unsafe, QStringLiteral("_"));
  return name;
}

QString VirtualLabelDriver::outputFile(const QString& output) {
  return output.isEmpty() || output.endsWith(QLatin1Char(':')) ? QString() : output;
}

int VirtualLabelDriver::DeviceCaps(int index) const {
  const QSize page = pageSize();
  switch (index) {
    case ::DeviceCaps::TECHNOLOGY: return ::DeviceCaps::DT_RASPRINTER;
    case ::DeviceCaps::LOGPIXELSX: return profile_->resolutionX;
    case ::DeviceCaps::LOGPIXELSY: return profile_->resolutionY;
    case ::DeviceCaps::HORZRES:
    case ::DeviceCaps::PHYSICALWIDTH: return page.width();
    case ::DeviceCaps::VERTRES:
    case ::DeviceCaps::PHYSICALHEIGHT: return page.height();
    case ::DeviceCaps::HORZSIZE: return page.width() * 254 / (profile_->resolutionX * 10);
    case ::DeviceCaps::VERTSIZE: return page.height() * 254 / (profile_->resolutionY * 10);
    case ::DeviceCaps::BITSPIXEL: return profile_->color ? 24 : 1;
    case ::DeviceCaps::PLANES: return 1;
    case ::DeviceCaps::NUMCOLORS: return profile_->color ? -1 : 2;
    case ::DeviceCaps::RASTERCAPS:
      return ::DeviceCaps::RC_BITBLT | ::DeviceCaps::RC_DI_BITMAP | ::DeviceCaps::RC_STRETCHBLT | ::DeviceCaps::RC_STRETCHDIB;
    default: return 0;
  }
}

int VirtualLabelDriver::StartDoc(const QString& documentName, const QString& output) {
  documentTitle_ = documentName;
  pageNumber_ = 0;
  documentPages_ = DocumentPages(outputFolder_, documentName);
  lastError_.clear();
  makeFolder(outputFolder_);
  write(QStringLiteral("StartDoc \"%1\" printer \"%2\"%3")
            .arg(documentName, profile_->name, output.isEmpty() ? QString() : QStringLiteral(" to ") + output));
  const QString file = outputFile(output);
  QString error;
  if (!file.isEmpty() && !stream_.open(file, &error)) {
    lastError_ = QStringLiteral("The print file cannot be written: %1").arg(error);
    write(QStringLiteral("cannot write %1").arg(error));
    return -1;
  }
  return 1;
}

int VirtualLabelDriver::StartPage() {
  painter_.reset();
  // The page keeps the default resolution while it is drawn: a device context's recording plays
  // back unscaled only there. The file gets the printer's resolution.
  const QSize size = pageSize();
  if (drawsPages()) {
    if (monochrome()) {
      mono_.reset(size, QPoint(profile_->resolutionX * 10000 / 254, profile_->resolutionY * 10000 / 254));
    } else {
      if (page_.size() != size)
        page_ = QImage(size, QImage::Format_RGB32);
      page_.fill(Qt::white);
    }
  }
  clip_ = QRect(0, 0, kMaxPageDots, kMaxPageDots);
  pageOpen_ = true;
  ++pageNumber_;
  productionCycle_ = 0;
  write(QStringLiteral("StartPage %1 (%2 x %3 dots)")
            .arg(QString::number(pageNumber_), QString::number(size.width()), QString::number(size.height())));
  return 1;
}

void VirtualLabelDriver::openPage() {
  if (!pageOpen_) StartPage();
}

QPainter& VirtualLabelDriver::painter() {
  openPage();
  if (!painter_) painter_ = std::make_unique<QPainter>(&page_);
  return *painter_;
}

int VirtualLabelDriver::EndPage(const QPicture& drawing) {
  if (!pageOpen_) return -1;
  bool written = true;
  if (drawsPages()) {
    // A monochrome page takes the 32-bit detour only when the device context drew on it.
    if (!monochrome()) painter().drawPicture(0, 0, drawing);
    else mono_.drawPicture(drawing);
    painter_.reset();
    written = !pageImages_ || writePage();
    if (stream_.isOpen()) stream_.page(monoPage());
  }
  // A page that stands for several copies says so, and so does its image's name.
  const QString copies = copies_ > 1 ? QStringLiteral(" (%1 copies)").arg(copies_) : QString();
  const QString image = written && pageImages_ && !pageFiles_.isEmpty() ? pageFiles_.last() : QString();
  write(QStringLiteral("EndPage %1%2 -> %3").arg(QString::number(pageNumber_), copies, image));
  pageOpen_ = false;
  if (!flushLog() && written) {
    written = false;
    lastError_ = QStringLiteral("The printer's log %1 cannot be written: %2").arg(logPath(), logError_);
  }
  return written ? 1 : -1;
}

int VirtualLabelDriver::EndDoc() {
  write(QStringLiteral("EndDoc \"%1\"").arg(documentTitle_));
  const bool written = endStream();
  flushLog();
  endedPages_ = documentPages_;
  documentPages_.clear();
  return written ? 1 : -1;
}

void VirtualLabelDriver::TakeBackDocument() {
  write(QStringLiteral("TakeBackDoc \"%1\"").arg(documentTitle_));
  removePages(std::exchange(endedPages_, {}));
  flushLog();
}

void VirtualLabelDriver::removePages(const DocumentPages& pages) {
  const QStringList paths = pages.paths();
  for (const QString& page : paths) QFile::remove(page);
  const QSet<QString> removed(paths.begin(), paths.end());
  pageFiles_.removeIf([&](const QString& page) { return removed.contains(page); });
}

int VirtualLabelDriver::AbortDoc() {
  painter_.reset();
  pageOpen_ = false;
  write(QStringLiteral("AbortDoc \"%1\"").arg(documentTitle_));
  // The pages of a job that did not print are taken back.
  removePages(documentPages_);
  documentPages_.clear();
  endStream();
  flushLog();
  return 1;
}

bool VirtualLabelDriver::endStream() {
  QString error;
  if (stream_.close(&error)) return true;
  lastError_ = QStringLiteral("The print file cannot be written: %1").arg(error);
  write(QStringLiteral("cannot write the job stream: %1").arg(error));
  return false;
}

void VirtualLabelDriver::write(const QString& line) {
  logRecord([&](QByteArray& out) { DriverLog::appendLine(out, line); });
}

void VirtualLabelDriver::trimLogTail() {
  // The oldest records go a tail's worth at a time, so that dropping them costs little per record.
  if (tailStarts_.size() < 2 * kLogTail) return;
  const qsizetype dropped = tailStarts_.size() - kLogTail;
  const qsizetype cut = tailStarts_[dropped];
  tail_.remove(0, cut);
  tailStarts_.remove(0, dropped);
  for (qsizetype& start : tailStarts_) start -= cut;
}

QStringList VirtualLabelDriver::log() const {
  return DriverLog::read(QByteArray(DriverLog::kSignature, sizeof DriverLog::kSignature) + tail_, nullptr).value_or(QStringList());
}

void VirtualLabelDriver::openLog() {
  // A descriptor of its own: a driver opens the log at each document, and the file classes' open
  // asks the system three times more than this. The folder is made when it is missing.
  const QByteArray path = QFile::encodeName(logPath());
  const auto open = [&path] { return ::open(path.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666); };
  FileDescriptor log(open());
  if (!log.isOpen() && errno == ENOENT) {
    makeFolder(outputFolder_);
    log = FileDescriptor(open());
  }
  struct stat info {};
  if (!log.isOpen() || ::fstat(log.get(), &info) != 0) {
    logError_ = QString::fromLocal8Bit(std::strerror(errno));
    return;
  }
  if (info.st_size == 0)
    WriteAll(log.get(), DriverLog::kSignature, sizeof DriverLog::kSignature);
  logFile_ = std::move(log);
}

bool VirtualLabelDriver::flushLog() {
  if (pending_.isEmpty()) return true;
  // A whole batch of records in one append, so that two jobs logging to one file never split a record.
  // Records that cannot be written are dropped, as the in-memory tail keeps them for a reader.
  if (!logFile_.isOpen()) openLog();
  bool written = false;
  if (logFile_.isOpen()) {
    qint64 wrote = 0;
    written = WriteAll(logFile_.get(), pending_.constData(), pending_.size(), &wrote);
    // The system's reason, taken before anything else sets errno.
    if (!written) logError_ = QString::fromLocal8Bit(std::strerror(errno));
    // A write the disk cuts short is taken back, so that the log keeps whole records. The file's
    // size is asked only then: a question to the system for every page costs more than the page.
    struct stat info {};
    if (!written && wrote > 0 && ::fstat(logFile_.get(), &info) == 0) {
      [[maybe_unused]] const int kept = ::ftruncate(logFile_.get(), info.st_size - wrote);
    }
  }
  pending_.resize(0);
  return written;
}

bool VirtualLabelDriver::writePage() {
  // A page image is a test's or a person's look at the page: quick compression will do. A
  // monochrome printer's page is written as the 1-bit image it is.
  QByteArray bytes;
  if (monochrome()) {
    bytes = png_.encode(mono_.image());
  } else {
    QImage colour = page_;
    colour.setDotsPerMeterX(profile_->resolutionX * 10000 / 254);
    colour.setDotsPerMeterY(profile_->resolutionY * 10000 / 254);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!colour.save(&buffer, "PNG", kPngQuality)) bytes.clear();
  }
  // Earlier jobs of the same name keep their pages: a taken name gets a number of its own.
  makeFolder(outputFolder_);
  int taken = 1;
  QString path = documentPages_.path(pageNumber_, copies_, taken);
  QString error = QStringLiteral("the page could not be encoded");
  auto created = bytes.isEmpty() ? FileReplace::Creation::Failed : FileReplace::writeNew(path, bytes, &error);
  while (created == FileReplace::Creation::Exists) {
    path = documentPages_.path(pageNumber_, copies_, ++taken);
    created = FileReplace::writeNew(path, bytes, &error);
  }
  if (created != FileReplace::Creation::Written) {
    lastError_ = QStringLiteral("The page %1 cannot be written: %2").arg(path, error);
    write(QStringLiteral("cannot write %1: %2").arg(path, error));
    return false;
  }
  if (pageFiles_.size() >= 2 * kPageTail) pageFiles_.remove(0, pageFiles_.size() - kPageTail);
  pageFiles_.append(path);
  documentPages_.add(pageNumber_, copies_, taken);
  return true;
}

QImage VirtualLabelDriver::monoPage() const {
  if (monochrome()) return mono_.image();
  // Dots darker than middle grey are ink (colour 1), a row of 32-bit pixels at a time.
  QImage mono(page_.size(), QImage::Format_Mono);
  mono.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
  const int width = page_.width(), height = page_.height();
  for (int y = 0; y < height; ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(page_.constScanLine(y));
    uchar* out = mono.scanLine(y);
    std::fill(out, out + mono.bytesPerLine(), 0);
    for (int x = 0; x < width; ++x)
      if (MonoPage::isDark(in[x])) out[x >> 3] |= 0x80 >> (x & 7);
  }
  return mono;
}

int VirtualLabelDriver::Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) {
  const ByteRecord in(input.data(), static_cast<int>(input.size()));
  const ByteRecord out(output.data(), static_cast<int>(output.size()));
  switch (escape) {
    case Escapes::PASSTHROUGH:
      stream_.packet(input);
      if (output.empty()) return answerPacket(in.data(), in.size());
      if (output.size() < input.size()) return -1;
      std::copy(input.begin(), input.end(), output.begin());
      return answerPacket(out.data(), out.size());
    case Escapes::QUERYESCSUPPORT: {
      const int asked = in.size() >= 4 ? in.i32(0) : in.i16(0);
      return asked == Escapes::PASSTHROUGH || asked == Escapes::GETPHYSPAGESIZE || asked == Escapes::SETCOPYCOUNT ||
             asked == Escapes::QUERYESCSUPPORT || asked == Escapes::GETPRINTINGOFFSET;
    }
    case Escapes::GETPHYSPAGESIZE:
      return out.setI32(0, pageSize().width()) && out.setI32(4, pageSize().height()) ? 1 : -1;
    case Escapes::NEXTBAND: {
      // The band of the element last announced (left, top, right, bottom), then an empty band
      // that ends it.
      const QRect band = element_.bandGiven ? QRect() : element_.band;
      element_.bandGiven = !element_.bandGiven;
      return out.setI32(0, band.isNull() ? 0 : band.left()) && out.setI32(4, band.isNull() ? 0 : band.top()) &&
                     out.setI32(8, band.isNull() ? 0 : band.right() + 1) &&
                     out.setI32(12, band.isNull() ? 0 : band.bottom() + 1)
                 ? 1
                 : -1;
    }
    case Escapes::GETPRINTINGOFFSET:
      return out.setI32(0, 0) && out.setI32(4, 0) ? 1 : -1;
    case Escapes::SETCOPYCOUNT:
      copies_ = std::max(1, in.size() >= 4 ? in.i32(0) : static_cast<int32_t>(in.i16(0)));
      out.setI32(0, copies_);
      write(QStringLiteral("SETCOPYCOUNT %1").arg(copies_));
      return 1;
    default:
      write(QStringLiteral("escape %1 not supported (%2 bytes)").arg(escape).arg(input.size()));
      return 0;
  }
}
