#include "outside/labelprinter/VirtualLabelDriver.h"

#include "outside/image/PcxCodec.h"
#include "outside/labelprinter/DriverRecords.h"
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/labelprinter/LZDecode.h"
#include "platform/CodePages.h"
#include "platform/DeviceCaps.h"
#include "platform/FileReplace.h"
#include <QBuffer>

#include <QDir>
#include <QFont>
#include <QPainterPath>
#include <QPicture>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <cstring>

namespace {
// The font query's status word for a face the driver keeps out of font lists (its top bit).
constexpr int kHiddenFontStatus = -32768;
// Print kinds the driver asks for in the printing cycle of a page, all with both flags (objects
// with variable data and with fixed contents).
constexpr int kPrintKinds[] = {301, 302, 303, 304, 305, 306, 307, 308, 313};
// Keys of the printer-processed items the driver may require.
constexpr int kOtherVariables = 310;
constexpr int kPrinterCounters = 316;
constexpr int kPrinterClocks = 317;
constexpr int kPrinterFunctions = 321;
constexpr int kEnumRecordSize = 266;
constexpr int kFormatRecordSize = 52;
constexpr int kPrintParameterSize = 26;
constexpr int kClockEntrySize = 16;
constexpr int kParameterRecordSize = 43;
constexpr long long kMaxBitmapBytes = 4LL * 4000 * 4000;

QString hex(int value) { return QStringLiteral("0x%1").arg(static_cast<uint32_t>(value), 0, 16); }

QString narrow(const ByteRecord& record, int offset, int width) {
  return CodePages::toWide(record.text(offset, width));
}

QByteArray toNarrow(const QString& text) { return CodePages::toNarrow(text); }

}  // namespace

VirtualLabelDriver::VirtualLabelDriver(std::shared_ptr<const VirtualPrinterProfile> profile, DevMode devMode,
                                       QString outputFolder)
    : profile_(std::move(profile)), devMode_(std::move(devMode)), outputFolder_(std::move(outputFolder)) {
  profile_->repair(devMode_);
  pageImages_ = profile_->pageImages;
  QDir().mkpath(outputFolder_);
}

VirtualLabelDriver::~VirtualLabelDriver() { painter_.reset(); }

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
  QString name = text;
  name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]")), QStringLiteral("_"));
  return name;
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
  write(QStringLiteral("StartDoc \"%1\" printer \"%2\"%3")
            .arg(documentName, profile_->name, output.isEmpty() ? QString() : QStringLiteral(" to ") + output));
  return 1;
}

int VirtualLabelDriver::StartPage() {
  painter_.reset();
  // The page keeps the default resolution while it is drawn: a device context's recording plays
  // back unscaled only there. The file gets the printer's resolution.
  // Without page images a one-dot placeholder only marks the page as open.
  page_ = QImage(pageImages_ ? pageSize() : QSize(1, 1), QImage::Format_RGB32);
  page_.fill(Qt::white);
  ++pageNumber_;
  productionCycle_ = 0;
  write(QStringLiteral("StartPage %1 (%2 x %3 dots)").arg(pageNumber_).arg(pageSize().width()).arg(pageSize().height()));
  return 1;
}

QPainter& VirtualLabelDriver::painter() {
  if (page_.isNull()) StartPage();
  if (!painter_) painter_ = std::make_unique<QPainter>(&page_);
  return *painter_;
}

int VirtualLabelDriver::EndPage(const QPicture& drawing) {
  if (page_.isNull()) return -1;
  if (pageImages_) {
    painter().drawPicture(0, 0, drawing);
    painter_.reset();
    writePage();
  }
  write(QStringLiteral("EndPage %1 -> %2").arg(pageNumber_).arg(pageFiles_.isEmpty() ? QString() : pageFiles_.last()));
  logFile_.flush();
  page_ = QImage();
  return 1;
}

int VirtualLabelDriver::EndDoc() {
  write(QStringLiteral("EndDoc \"%1\"").arg(documentTitle_));
  logFile_.flush();
  return 1;
}

int VirtualLabelDriver::AbortDoc() {
  painter_.reset();
  page_ = QImage();
  write(QStringLiteral("AbortDoc \"%1\"").arg(documentTitle_));
  logFile_.flush();
  return 1;
}

void VirtualLabelDriver::write(const QString& line) {
  // The oldest lines go a tail's worth at a time, so that dropping them costs little per line.
  if (log_.size() >= 2 * kLogTail) log_.remove(0, log_.size() - kLogTail);
  log_.append(line);
  if (!logFile_.isOpen()) {
    logFile_.setFileName(logPath());
    if (!logFile_.open(QIODevice::Append | QIODevice::Text)) return;
  }
  logFile_.write(line.toUtf8().append('\n'));
}

void VirtualLabelDriver::writePage() {
  QString base = fileNameOf(documentTitle_);
  if (base.isEmpty()) base = QStringLiteral("document");
  // Earlier jobs of the same name keep their pages: a taken name gets a number of its own.
  const QDir folder(outputFolder_);
  const QString stem = QStringLiteral("%1-page-%2").arg(base).arg(pageNumber_, 4, 10, QLatin1Char('0'));
  QString path = folder.filePath(stem + QStringLiteral(".png"));
  for (int copy = 2; QFileInfo::exists(path); ++copy) path = folder.filePath(QStringLiteral("%1-%2.png").arg(stem).arg(copy));
  // A monochrome printer's page is written as the 1-bit image it is.
  QImage image = profile_->color ? page_ : page_.convertToFormat(QImage::Format_Mono, Qt::ThresholdDither);
  image.setDotsPerMeterX(profile_->resolutionX * 10000 / 254);
  image.setDotsPerMeterY(profile_->resolutionY * 10000 / 254);
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  if (image.save(&bytes, "PNG") && FileReplace::write(path, bytes.data(), nullptr)) pageFiles_.append(path);
  else write(QStringLiteral("cannot write %1").arg(path));
}

int VirtualLabelDriver::Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) {
  const ByteRecord in(input.data(), static_cast<int>(input.size()));
  const ByteRecord out(output.data(), static_cast<int>(output.size()));
  switch (escape) {
    case Escapes::PASSTHROUGH:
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

int VirtualLabelDriver::answerPacket(char* packet, int size) {
  const ByteRecord header(packet, size);
  // The packet minus its length word. A packet too long for the 16-bit word says 0xFFFF there and
  // runs to the end of the call, whose size bounds every read.
  int length = header.u16(0);
  if (length == kLongPacket) length = size - 2;
  if (size < kPacketHeader || length < 4 || length + 2 > size) {
    write(QStringLiteral("refused packet: length word %1 in %2 bytes").arg(length).arg(size));
    return -1;
  }
  const int command = header.i16(2);
  if (command < 0) {
    // The 64-bit family's drivers receive each packet a second time with the command negated,
    // after the answer went back through ExtEscape: the exchange is complete.
    write(QStringLiteral("%1 done").arg(-command));
    return 1;
  }
  if (profile_->refused.contains(command)) {
    write(QStringLiteral("%1 failed, as the profile asks").arg(command));
    return -1;
  }
  int result = 0;
  const ByteRecord payload(packet + kPacketHeader, length - 4);
  const int answered = answer(command, payload, result);
  header.setI16(4, result);
  return answered;
}

int VirtualLabelDriver::answer(int command, const ByteRecord& payload, int& result) {
  const QString sizes = QStringLiteral("%1 bytes").arg(payload.size());
  switch (command) {
    case 6095:
      return announceElement(payload, result);
    case 6096: case 6097: case 6098: case 6114: case 6115: case 6116: case 6120: case 6121:
    case 6129: case 6130: case 6131: case 6143: case 6144:
      result = 1;
      return answerElement(command, payload);
    default:
      return answerQuery(command, payload, result);
  }
}

// An element announced again after the answer 2 is printed in its next band. The answer is 2 while
// bands follow, else 1; drivers from version 3 on get the band in the header.
int VirtualLabelDriver::announceElement(const ByteRecord& payload, int& result) {
  const QRect rect(QPoint(payload.i16(8), payload.i16(10)), QPoint(payload.i16(12) - 1, payload.i16(14) - 1));
  const int number = payload.u16(4);
  const int height = profile_->bandHeight;
  const bool nextBand = height > 0 && number == element_.number && rect == element_.rect &&
                        element_.band.bottom() < rect.bottom();
  const int top = nextBand ? element_.band.bottom() + 1 : rect.top();
  element_.rect = rect;
  element_.band = height > 0 ? QRect(QPoint(rect.left(), top), QPoint(rect.right(), std::min(rect.bottom(), top + height - 1)))
                             : rect;
  element_.bandGiven = false;
  const auto color = static_cast<uint32_t>(payload.i32(20));
  element_.color = QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
  element_.kind = payload.i16(16);
  element_.number = number;
  result = element_.band.bottom() < rect.bottom() ? 2 : 1;
  if (payload.u16(0) >= 36) {
    payload.setI16(28, element_.band.left());
    payload.setI16(30, element_.band.top());
    payload.setI16(32, element_.band.right() + 1);
    payload.setI16(34, element_.band.bottom() + 1);
  }
  write(QStringLiteral("6095 %1 bytes: element header size %2, changed %3, element %4, variable %5, rect (%6,%7)-(%8,%9), "
                       "kind %10, value kind %11, colour %12, counter step %13, count %14, side %15%16")
            .arg(payload.size()).arg(payload.u16(0)).arg(payload.i16(2)).arg(number).arg(payload.u16(6))
            .arg(payload.i16(8)).arg(payload.i16(10)).arg(payload.i16(12)).arg(payload.i16(14))
            .arg(payload.i16(16)).arg(payload.i16(18)).arg(hex(payload.i32(20))).arg(payload.i16(24))
            .arg(payload.i16(26)).arg(payload.i16(44))
            .arg(height > 0 ? QStringLiteral(", band (%1,%2)-(%3,%4), answer %5").arg(element_.band.left())
                                  .arg(element_.band.top()).arg(element_.band.right() + 1).arg(element_.band.bottom() + 1).arg(result)
                            : QString()));
  return 1;
}

int VirtualLabelDriver::answerQuery(int command, const ByteRecord& payload, int& result) {
  const VirtualPrinterProfile& p = *profile_;
  using namespace DriverRecords;
  QString detail;
  result = 1;
  switch (command) {
    case 2: fill(payload, kHardwareIncrement, p.hardwareIncrement); break;
    case 3: fill(payload, kBatch, p.batch); break;
    case 4: fill(payload, kDrawMode, p.drawMode); break;
    case 6: payload.setI16(2, p.fontFlags); break;
    case 7: answerFontQuery(payload); break;
    case 8: fill(payload, kBarcodes, p.barcodes); break;
    case 10: fill(payload, kBox, p.box); break;
    case 11: fill(payload, kLine, p.line); break;
    case 12: fill(payload, kInverse, p.inverse); break;
    case 13: fill(payload, kGraphics, p.graphics); break;
    case 17: fill(payload, kEllipse, p.ellipse); break;
    case 14:
      payload.setI16(2, p.clockFlags);
      payload.setI16(4, static_cast<int>(p.clockListA.size()));
      payload.setI16(6, static_cast<int>(p.clockListB.size()));
      break;
    case 15:
    case 16: {
      const QStringList& list = command == 15 ? p.clockListA : p.clockListB;
      for (int i = 0; i < list.size() && payload.contains((i + 1) * kClockEntrySize - 1, 1); ++i)
        payload.setText(i * kClockEntrySize, kClockEntrySize, toNarrow(list[i]));
      break;
    }
    case 5:
      result = static_cast<int>(p.formats.size());
      for (int i = 0; i < p.formats.size() && payload.contains((i + 1) * kFormatRecordSize - 1, 1); ++i) {
        const int at = i * kFormatRecordSize;
        payload.setI16(at, kFormatRecordSize);
        payload.setText(at + 2, 16, toNarrow(p.formats[i].name));
        payload.setI16(at + 18, p.formats[i].id);
        for (const auto& [first, last] : p.formats[i].ranges)
          for (int c = first; c <= last; ++c) payload.setU8(at + 20 + c / 8, payload.u8(at + 20 + c / 8) | (0x80 >> (c % 8)));
      }
      break;
    case 6094: answerProductionQuery(payload, result); return 1;
    case 6100:
      for (int i = 0; i < p.generalNames.size(); ++i) payload.setText(2 + 33 * i, 32, toNarrow(p.generalNames[i]));
      break;
    case 6112:
      payload.setI16(2, p.memoryCard ? 1 : 0);
      payload.setI16(4, static_cast<int>(p.memoryCardWidths.size()));
      for (int i = 0; i < p.memoryCardWidths.size(); ++i) payload.setI16(6 + 2 * i, p.memoryCardWidths[i]);
      payload.setI16(30, static_cast<int>(p.memoryCardHeights.size()));
      for (int i = 0; i < p.memoryCardHeights.size(); ++i) payload.setI16(32 + 2 * i, p.memoryCardHeights[i]);
      payload.setI16(56, p.memoryCardFlags);
      payload.setI16(58, p.memoryCardSwitch1);
      payload.setI16(60, p.memoryCardSwitch2);
      break;
    case 6113:
      result = static_cast<int>(p.memoryCardGraphics.size());
      for (int i = 0; i < p.memoryCardGraphics.size() && payload.contains((i + 1) * kEnumRecordSize - 1, 1); ++i) {
        const int at = i * kEnumRecordSize;
        payload.setI16(at + 2, i + 1);
        payload.setText(at + 4, 259, toNarrow(p.memoryCardGraphics[i]));
        payload.setI16(at + 260, p.memoryCardSizes.value(i).width());
        payload.setI16(at + 262, p.memoryCardSizes.value(i).height());
        payload.setI16(at + 264, i + 1);
      }
      break;
    case 6117:
      payload.setI32(2, p.maxCopies);
      payload.setI16(8, p.generalFlags);
      payload.setI16(10, p.frontColors.isEmpty() && p.backColors.isEmpty() ? 0 : 1);
      payload.setI16(16, p.concatenateExport ? 1 : 0);
      break;
    case 6123:
      payload.setText(2, 32, toNarrow(p.familyName));
      break;
    case 6125: {
      const int index = payload.u16(2);
      detail = QStringLiteral(" index %1").arg(index);
      if (index >= p.tagTypes.size()) {
        payload.setI16(4, 0);
        break;
      }
      const VirtualTagType& tag = p.tagTypes[index];
      payload.setI16(4, tag.id);
      payload.setI16(6, tag.flags);
      payload.setI16(10, tag.blocks);
      payload.setI16(14, tag.blockSize);
      payload.setText(18, 32, toNarrow(tag.name));
      payload.setI32(86, tag.supportedFields);
      payload.setText(118, 32, toNarrow(tag.uniqueId));
      break;
    }
    case 6141: {
      const int index = payload.u16(4);
      detail = QStringLiteral(" index %1").arg(index);
      if (index >= p.fieldTypes.size()) {
        payload.setI32(10, 0);
        break;
      }
      const VirtualFieldType& field = p.fieldTypes[index];
      payload.setI16(6, field.blocks);
      payload.setI16(8, field.blockSize);
      payload.setI32(10, field.type);
      payload.setText(14, 32, toNarrow(field.name));
      payload.setI16(54, field.readFlags);
      break;
    }
    case 6127: answerParameter(payload, result); return 1;
    case 6132:
      result = static_cast<int>(p.printParameters.size());
      for (int i = 0; i < p.printParameters.size() && payload.contains((i + 1) * kPrintParameterSize - 1, 1); ++i) {
        const VirtualPrintParameter& pp = p.printParameters[i];
        const int at = i * kPrintParameterSize;
        payload.setI16(at, kPrintParameterSize);
        payload.setText(at + 2, 15, toNarrow(pp.name));
        payload.setI16(at + 18, pp.repeat);
        payload.setI16(at + 20, pp.id);
        payload.setI16(at + 22, pp.value);
        payload.setI16(at + 24, pp.separateLast);
      }
      break;
    case 6133: payload.setI16(24, p.synchronousPrinting ? 1 : 0); break;
    case 6134:
      payload.setI16(66, static_cast<int>(p.exportVariants.size()));
      for (int i = 0; i < p.exportVariants.size(); ++i) {
        payload.setText(68 + 64 * i, 63, toNarrow(p.exportVariants[i].name));
        payload.setU8(582 + i, p.exportVariants[i].flags);
      }
      payload.setI16(580, p.maxFormName);
      break;
    case 6135: {
      const QList<uint32_t>& colors = payload.i16(2) ? p.backColors : p.frontColors;
      payload.setI16(4, static_cast<int>(colors.size()));
      for (int i = 0; i < colors.size(); ++i) payload.setI32(6 + 4 * i, colors[i]);  // as far as the block reaches
      detail = QStringLiteral(" palette %1, %2 colours").arg(payload.i16(2)).arg(colors.size());
      break;
    }
    default:
      result = 0;
      write(QStringLiteral("%1 unknown command, %2 bytes").arg(command).arg(payload.size()));
      return -1;
  }
  write(QStringLiteral("%1 query, %2 bytes%3: result %4").arg(command).arg(payload.size()).arg(detail).arg(result));
  return 1;
}

QList<DeviceFontFace> VirtualLabelDriver::DeviceFonts() const {
  QList<DeviceFontFace> faces;
  for (const VirtualFont& font : profile_->fonts)
    faces.append({font.face, font.standIn, font.baseWidth, font.baseHeight, font.internalLeading, font.scalable});
  return faces;
}

void VirtualLabelDriver::answerFontQuery(const ByteRecord& payload) {
  // The record form follows from its size: 26 and 68 bytes carry a 16-character face at 4 and
  // the identifier at 20, the 128-byte form a 32-character face and the identifier at 68.
  const bool longForm = payload.size() >= 128;
  const QString face = narrow(payload, 4, longForm ? 32 : 16);
  const VirtualFont* font = profile_->font(face);
  const int base = longForm ? 68 : 20;
  write(QStringLiteral("7 font query, %1 bytes: face \"%2\" -> %3")
            .arg(payload.size()).arg(face).arg(font ? QStringLiteral("resident id %1").arg(font->id) : QStringLiteral("not resident")));
  if (!font) return;  // the identifier stays -1
  const int status = font->hidden ? kHiddenFontStatus : 0;
  payload.setI16(2, status);
  payload.setI16(base, font->id);
  payload.setI16(base + 2, font->scalable ? 1 : 0);
  payload.setI16(base + 4, font->featureFlags);
  if (payload.size() < 68) return;
  payload.setI16(base + 6, font->scalable ? 1 : 0);
  payload.setI16(base + 8, static_cast<int>(font->widthMultipliers.size()));
  for (int i = 0; i < font->widthMultipliers.size(); ++i) payload.setU8(base + 10 + i, font->widthMultipliers[i]);
  payload.setI16(base + 25, static_cast<int>(font->heightMultipliers.size()));
  for (int i = 0; i < font->heightMultipliers.size(); ++i) payload.setU8(base + 27 + i, font->heightMultipliers[i]);
  if (!longForm) return;
  payload.setI16(2, status);
  payload.setText(36, 32, toNarrow(font->printerName));
  payload.setI16(116, font->baseWidth);
  payload.setI16(118, font->baseHeight);
  payload.setI16(120, font->internalLeading);
}

void VirtualLabelDriver::answerParameter(const ByteRecord& payload, int& result) {
  const int id = payload.i16(2);
  const VirtualParameter* parameter = profile_->parameter(id);
  result = 1;
  if (payload.size() < kParameterRecordSize) {
    result = 0;
    write(QStringLiteral("6127 parameter %1, %2 bytes: refused, shorter than the record").arg(id).arg(payload.size()));
    return;
  }
  if (!parameter) {
    payload.setI16(4, 0);
    write(QStringLiteral("6127 parameter %1, %2 bytes: unknown").arg(id).arg(payload.size()));
    return;
  }
  int32_t value = parameter->value;
  const int end = devMode_.end();
  if (parameter->offset > 0) value = parameter->width == 2 ? devMode_.i16(end - parameter->offset) : devMode_.i32(end - parameter->offset);
  const QByteArray list = toNarrow(parameter->list);
  payload.setI16(4, parameter->type);
  payload.setI16(10, list.isEmpty() ? 0 : static_cast<int>(list.size()));  // the list and its zero from offset 42
  payload.setI32(12, value);
  payload.setI16(16, parameter->offset);
  payload.setText(18, 23, toNarrow(parameter->unit));
  // The list text goes as far as the caller's block reaches, always terminated inside it.
  const int room = payload.size() - 42;
  payload.setText(42, room, list.left(room - 1));
  write(QStringLiteral("6127 parameter %1, %2 bytes: type %3, value %4, offset %5, unit \"%6\", list \"%7\"")
            .arg(id).arg(payload.size()).arg(parameter->type).arg(value).arg(parameter->offset)
            .arg(parameter->unit, QString::fromLatin1(list.left(room - 1))));
}

QList<int> VirtualLabelDriver::cycleItems() const {
  // A printer that keeps its own clocks first asks for them alone; then one cycle with the print
  // kinds and the variables it processes itself; then nothing more.
  const bool clocks = profile_->clockFlags & 0x4;
  const int cycle = clocks ? productionCycle_ : productionCycle_ + 1;
  if (!profile_->requiresItems) return {};
  if (cycle == 0) return {kPrinterClocks};
  if (cycle > 1) return {};
  QList<int> items(std::begin(kPrintKinds), std::end(kPrintKinds));
  if (profile_->hardwareIncrement.value(0) != 0) items << kOtherVariables << kPrinterCounters;
  if (profile_->concatenateExport) items << kPrinterFunctions;
  return items;
}

void VirtualLabelDriver::answerProductionQuery(const ByteRecord& payload, int& result) {
  const QList<int> items = cycleItems();
  if (payload.size() == 0) {
    result = static_cast<int>(items.size());
    write(QStringLiteral("6094 0 bytes: %1 items required").arg(result));
    return;
  }
  const int filled = std::min(static_cast<int>(items.size()), payload.size() / 3);
  QStringList keys;
  for (int i = 0; i < filled; ++i) {
    payload.setI16(3 * i, items[i]);
    payload.setU8(3 * i + 2, 3);
    keys.append(QString::number(items[i]));
  }
  result = filled;
  ++productionCycle_;
  write(QStringLiteral("6094 %1 bytes: cycle %2 requires %3").arg(payload.size()).arg(productionCycle_).arg(keys.join(QLatin1Char(' '))));
}

int VirtualLabelDriver::answerElement(int command, const ByteRecord& payload) {
  // A printer that prints in bands draws only the element's current band.
  const bool draws = command != 6098 && command != 6120 && command != 6121 && command != 6143 && command != 6144;
  const bool clipped = draws && pageImages_ && profile_->bandHeight > 0;
  if (clipped) painter().setClipRect(element_.band);
  const int answered = drawElement(command, payload);
  if (clipped) painter().setClipping(false);
  return answered;
}

int VirtualLabelDriver::drawElement(int command, const ByteRecord& payload) {
  const QString head = QStringLiteral("%1 %2 bytes: ").arg(command).arg(payload.size());
  switch (command) {
    case 6096:
      write(head + QStringLiteral("box thickness %1 x %2, line style %3, radius %4, fill style %5")
                       .arg(payload.i16(2)).arg(payload.i16(4)).arg(hex(payload.i32(6))).arg(payload.i16(10)).arg(hex(payload.i32(12))));
      if (pageImages_) drawBox(payload);
      break;
    case 6129:
      write(head + QStringLiteral("line %1, line style %2").arg(payload.i16(2)).arg(hex(payload.i32(4))));
      if (pageImages_) painter().fillRect(element_.rect, element_.color);
      break;
    case 6130:
      write(head + QStringLiteral("ellipse thickness %1, line style %2, fill style %3")
                       .arg(payload.i16(2)).arg(hex(payload.i32(4))).arg(hex(payload.i32(8))));
      if (pageImages_) drawEllipse(payload);
      break;
    case 6131:
      write(head + QStringLiteral("inverse area, erase %1").arg(payload.i16(2)));
      if (pageImages_) drawInverse(payload);
      break;
    case 6116:
      write(head + QStringLiteral("bitmap %1 x %2, %3 bytes a row, coding %4, %5 data bytes")
                       .arg(payload.i16(2)).arg(payload.i16(4)).arg(payload.i16(6)).arg(payload.i16(8)).arg(payload.i32(10)));
      if (pageImages_) drawBitmap(payload);
      break;
    case 6097:
      write(head + QStringLiteral("barcode command block %1%2")
                       .arg(QString::fromLatin1(QByteArray(payload.data(), std::min(payload.size(), 32)).toHex(' ')),
                            pageImages_ ? drawBarcode(payload) : QString()));
      break;
    case 6114:
      write(head + QStringLiteral("memory-card graphic %1/%2, rotation %3, mirror %4 %5, factors %6 x %7")
                       .arg(payload.i16(2)).arg(payload.i16(4)).arg(payload.i16(6)).arg(payload.i16(8)).arg(payload.i16(10))
                       .arg(payload.i16(12)).arg(payload.i16(14)));
      if (pageImages_) drawCardGraphic(payload);
      break;
    case 6115: {
      const bool shortHeader = payload.i16(0) == 31;
      const int header = shortHeader ? 30 : payload.i16(0) == 113 ? 112 : 46;
      const int length = shortHeader ? payload.i16(28) : payload.i16(header - 2);
      const int flags = shortHeader ? 0 : payload.i16(42);
      // The text as far as the packet holds it: UTF-16 for a Unicode font, else narrow.
      const QByteArray bytes(payload.data() + std::min(header, payload.size()),
                             std::clamp(length, 0, std::max(0, payload.size() - header)));
      const QString text = (flags & 0x1000) ? QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2)
                                            : CodePages::toWide(bytes);
      write(head + QStringLiteral("text face \"%1\", width %2, height %3, rotation %4, flags %5, %6 text bytes \"%7\"")
                       .arg(narrow(payload, 2, shortHeader ? 16 : 32)).arg(payload.i16(shortHeader ? 18 : 34))
                       .arg(payload.i16(shortHeader ? 20 : 36)).arg(payload.i16(shortHeader ? 24 : 40))
                       .arg(hex(flags)).arg(length).arg(text));
      if (pageImages_) drawText(payload, text, shortHeader);
      break;
    }
    case 6098:
      copies_ = std::max(1, static_cast<int>(payload.i32(2)));
      productionCycle_ = 0;
      write(head + QStringLiteral("page header: copies %1, parameter %2 = %3, incomplete %4, RFID read %5")
                       .arg(payload.i32(2)).arg(payload.i16(6)).arg(payload.i16(8)).arg(payload.i16(10)).arg(payload.i16(12)));
      break;
    case 6143:
      write(head + QStringLiteral("job start: kind %1, store variant %2, name \"%3\", flags %4")
                       .arg(payload.i16(2)).arg(payload.i16(4)).arg(narrow(payload, 6, 260)).arg(hex(payload.i16(266))));
      break;
    case 6120:
      write(head + QStringLiteral("export header: to form %1, name \"%2\", variant %3")
                       .arg(payload.i16(2)).arg(narrow(payload, 4, 16).toHtmlEscaped()).arg(payload.i16(84)));
      break;
    case 6121:
      write(head + QStringLiteral("variable %1 \"%2\": kind %3, length %4, value \"%5\", prefix \"%6\", suffix \"%7\", step %8, flags %9")
                       .arg(payload.i16(9)).arg(narrow(payload, 11, 32)).arg(payload.i16(4)).arg(payload.i16(2))
                       .arg(narrow(payload, 43, 32), narrow(payload, 107, 32), narrow(payload, 139, 32))
                       .arg(payload.i16(173)).arg(hex(payload.i16(305))));
      break;
    case 6144:
      write(head + QStringLiteral("long text of variable %1, part %2: \"%3\"")
                       .arg(payload.i16(6)).arg(payload.i16(8)).arg(narrow(payload, 12, payload.i16(10))));
      break;
  }
  return 1;
}

void VirtualLabelDriver::drawBox(const ByteRecord& payload) {
  const QRect r = element_.rect;
  const int edgeX = std::clamp<int>(payload.i16(2), 1, std::max(1, r.height() / 2 + 1));  // top and bottom edges
  const int edgeY = std::clamp<int>(payload.i16(4), 1, std::max(1, r.width() / 2 + 1));   // left and right edges
  const int radius = std::max<int>(0, payload.i16(10));
  QPainter& p = painter();
  if (payload.i32(12) != 0) {
    p.fillRect(r, element_.color);
    return;
  }
  if (radius > 0) {
    QPainterPath outer, inner;
    outer.addRoundedRect(QRectF(r.x(), r.y(), r.width(), r.height()), radius, radius);
    inner.addRoundedRect(QRectF(r.x() + edgeY, r.y() + edgeX, r.width() - 2 * edgeY, r.height() - 2 * edgeX),
                         std::max(0, radius - edgeY), std::max(0, radius - edgeX));
    p.fillPath(outer.subtracted(inner), element_.color);
    return;
  }
  p.fillRect(QRect(r.left(), r.top(), r.width(), edgeX), element_.color);
  p.fillRect(QRect(r.left(), r.bottom() - edgeX + 1, r.width(), edgeX), element_.color);
  p.fillRect(QRect(r.left(), r.top(), edgeY, r.height()), element_.color);
  p.fillRect(QRect(r.right() - edgeY + 1, r.top(), edgeY, r.height()), element_.color);
}

// A stored graphic stands as a black block of its size times the factors, turned by quarters, at
// the element's top-left corner. An unknown reference draws nothing.
void VirtualLabelDriver::drawCardGraphic(const ByteRecord& payload) {
  const int index = payload.i16(2) - 1;
  if (index < 0 || index >= profile_->memoryCardSizes.size())
    return;
  const QSize stored = profile_->memoryCardSizes[index];
  const int factorX = std::clamp<int>(payload.i16(12), 1, 100);
  const int factorY = std::clamp<int>(payload.i16(14), 1, 100);
  QSize size(stored.width() * factorX, stored.height() * factorY);
  if (payload.i16(6) % 2 != 0)
    size.transpose();
  painter().fillRect(QRect(element_.rect.topLeft(), size), element_.color);
}

// The barcode centred on the element's rectangle (which leaves out the quiet zones), its dark
// modules in the element's colour; what the log adds about it.
QString VirtualLabelDriver::drawBarcode(const ByteRecord& payload) {
  const std::optional<PrinterBarcodeRecord> record = PrinterBarcodeRecord::Decode(QByteArray(payload.data(), payload.size()));
  if (!record) return QStringLiteral(", not a barcode record");
  int result = 0;
  const QImage symbol = record->Render(&result);
  if (symbol.isNull()) return QStringLiteral(", refused with %1").arg(result);
  QImage dark(symbol.size(), QImage::Format_ARGB32);
  dark.fill(Qt::transparent);
  for (int y = 0; y < symbol.height(); ++y)
    for (int x = 0; x < symbol.width(); ++x)
      if (qGray(symbol.pixel(x, y)) < 128) dark.setPixelColor(x, y, element_.color);
  const QPoint at = element_.rect.center() - QPoint(symbol.width() / 2, symbol.height() / 2);
  painter().drawImage(at, dark);
  return QStringLiteral(", symbology %1, %2 x %3 dots").arg(record->symbology).arg(symbol.width()).arg(symbol.height());
}

void VirtualLabelDriver::drawEllipse(const ByteRecord& payload) {
  const QRectF r(element_.rect);
  const double thickness = std::max<int>(1, payload.i16(2));
  QPainterPath outer, inner;
  outer.addEllipse(r);
  inner.addEllipse(r.adjusted(thickness, thickness, -thickness, -thickness));
  painter().fillPath(payload.i32(8) != 0 ? outer : outer.subtracted(inner), element_.color);
}

// The text in the resident font's stand-in face at the font's height in dots, turned by the
// rotation's quarter turns, inside the element's rectangle: left, centred or right aligned along it.
void VirtualLabelDriver::drawText(const ByteRecord& payload, const QString& text, bool shortHeader) {
  const QString face = narrow(payload, 2, shortHeader ? 16 : 32);
  const VirtualFont* font = profile_->font(face);
  const int height = std::abs(payload.i16(shortHeader ? 20 : 36));
  const int quarters = ((payload.i16(shortHeader ? 24 : 40) % 4) + 4) % 4;
  const int flags = shortHeader ? 0 : payload.u16(42);
  if (text.isEmpty() || height <= 0 || height > kMaxPageDots) return;
  QFont qfont(font ? font->standIn : face);
  qfont.setPixelSize(height);
  qfont.setBold(flags & 0x0002);
  qfont.setItalic(flags & 0x0004);
  qfont.setUnderline(flags & 0x0040);
  const QRect r = element_.rect;
  const bool turned = quarters % 2 == 1;
  const QRectF box(0, 0, turned ? r.height() : r.width(), turned ? r.width() : r.height());
  QPainter& p = painter();
  p.save();
  p.translate(r.center() + QPointF(0.5, 0.5));
  p.rotate(-90.0 * quarters);
  p.translate(-box.width() / 2, -box.height() / 2);
  if (flags & 0x0100) {
    p.translate(box.width(), 0);
    p.scale(-1, 1);
  }
  if (flags & 0x0008) p.fillRect(box, element_.color);
  p.setFont(qfont);
  p.setPen(flags & 0x0008 ? QColor(Qt::white) : element_.color);
  const Qt::Alignment along = (flags & 0x4000) ? Qt::AlignHCenter : (flags & 0x8000) ? Qt::AlignRight : Qt::AlignLeft;
  p.drawText(box, along | Qt::AlignVCenter | Qt::TextSingleLine, text);
  p.restore();
}

void VirtualLabelDriver::drawInverse(const ByteRecord& payload) {
  QPainter& p = painter();
  if (payload.i16(2) == 1) {
    p.fillRect(element_.rect, Qt::white);
    return;
  }
  p.save();
  p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  p.fillRect(element_.rect, Qt::white);
  p.restore();
}

void VirtualLabelDriver::drawBitmap(const ByteRecord& payload) {
  constexpr int kHeader = 14;
  const bool repeat = payload.size() == 15 && payload.i32(10) == 0;
  if (repeat) {
    // The element's last picture again.
    const auto last = lastBitmaps_.constFind(element_.number);
    if (last == lastBitmaps_.constEnd()) {
      write(QStringLiteral("6116 repeat: no earlier picture of element %1").arg(element_.number));
      return;
    }
    QByteArray again = *last;
    drawBitmap(ByteRecord(again));
    return;
  }
  const int width = payload.i16(2), height = payload.i16(4), bytesPerRow = payload.i16(6), coding = payload.i16(8);
  const int length = payload.i32(10);
  // The data length comes from the sender: it must lie inside the packet.
  if (width <= 0 || height <= 0 || bytesPerRow <= 0 || length < 0 || length > payload.size() - kHeader) {
    write(QStringLiteral("6116 refused: header does not match the %1 bytes received").arg(payload.size()));
    return;
  }
  lastBitmaps_.insert(element_.number, QByteArray(payload.data(), kHeader + length));
  const int bits = pixelBits(width, bytesPerRow);
  if (bits == 0) {
    write(QStringLiteral("6116 refused: %1 bytes a row fit no pixel size for width %2").arg(bytesPerRow).arg(width));
    return;
  }
  // An element lies on its page: a bitmap with more pixels than the page is damage, however few
  // bytes announce it.
  const QSize page = pageSize();
  if (static_cast<long long>(width) * height > static_cast<long long>(page.width()) * page.height()) {
    write(QStringLiteral("6116 refused: %1 x %2 pixels exceed the page of %3 x %4").arg(width).arg(height)
              .arg(page.width()).arg(page.height()));
    return;
  }
  const long long rowsSize = static_cast<long long>(bytesPerRow) * height;
  // Compressed rows could announce far more than any page holds: no bitmap larger than the
  // largest page of 32-bit pixels is unpacked.
  if (rowsSize > kMaxBitmapBytes) {
    write(QStringLiteral("6116 refused: %1 row bytes exceed any page").arg(rowsSize));
    return;
  }
  QByteArray rows;
  if (coding == 0) {
    rows = QByteArray(payload.data() + kHeader, length);
  } else if (coding == 1) {
    auto decoded = LZDecode(payload.data() + kHeader, length, static_cast<int>(rowsSize));
    if (!decoded) {
      write(QStringLiteral("6116 refused: malformed compressed rows"));
      return;
    }
    rows = *decoded;
  } else if (coding == 2) {
    drawPcx(QByteArray(payload.data() + kHeader, length));
    return;
  } else {
    write(QStringLiteral("6116 refused: unknown coding %1").arg(coding));
    return;
  }
  if (rows.size() < rowsSize) {
    write(QStringLiteral("6116 refused: %1 row bytes for %2 rows of %3").arg(rows.size()).arg(height).arg(bytesPerRow));
    return;
  }
  drawRows(rows, QSize(width, height), bytesPerRow, bits);
}

int VirtualLabelDriver::pixelBits(int width, int bytesPerRow) {
  // Rows of a bitmap compatible with the printer: one bit a pixel on a monochrome printer, 24 or 32
  // bits on a colour one; rows padded to 16 bits. 0 when the row size fits none.
  int bits = 0;
  for (int candidate : {1, 24, 32})
    if ((candidate * width + 15) / 16 * 2 == bytesPerRow) bits = candidate;
  return bits;
}

void VirtualLabelDriver::drawRows(const QByteArray& rows, QSize size, int bytesPerRow, int bits) {
  // A set bit is white; colour pixels are blue, green, red (and a fourth byte at 32 bits).
  const QImage::Format format = bits == 1 ? QImage::Format_Mono : bits == 24 ? QImage::Format_BGR888 : QImage::Format_RGB32;
  const QImage bitmap(reinterpret_cast<const uchar*>(rows.constData()), size.width(), size.height(), bytesPerRow, format);
  QPainter& p = painter();
  // Only the part on the page is converted and drawn.
  const QRect placed(element_.band.topLeft(), size);
  const QRect visible = placed & page_.rect();
  if (visible.isEmpty()) return;
  QImage part = bitmap.copy(visible.translated(-placed.topLeft()));
  if (bits == 1) part.setColorTable({element_.color.rgb(), qRgb(255, 255, 255)});
  p.drawImage(visible.topLeft(), part);
}

void VirtualLabelDriver::drawPcx(const QByteArray& pcx) {
  // The picture's own size comes from its header: no larger than the page, checked before decoding.
  QByteArray header = pcx.left(12);
  const ByteRecord h(header);
  const int width = h.u16(8) - h.u16(4) + 1, height = h.u16(10) - h.u16(6) + 1;
  const QSize page = pageSize();
  if (pcx.size() < 128 || static_cast<long long>(width) * height > static_cast<long long>(page.width()) * page.height()) {
    write(QStringLiteral("6116 refused: PCX picture of %1 x %2 does not fit the page").arg(width).arg(height));
    return;
  }
  const QImage picture = PcxCodec::Read(pcx);
  if (picture.isNull()) {
    write(QStringLiteral("6116 refused: not a PCX picture"));
    return;
  }
  const QRect placed(element_.band.topLeft(), picture.size());
  const QRect visible = placed & page_.rect();
  if (visible.isEmpty()) return;
  painter().drawImage(visible.topLeft(), picture.copy(visible.translated(-placed.topLeft())));
}
