// The virtual label printer's answers to the PASSTHROUGH packets: queries from its profile, element
// headers and the printing cycle.
#include "outside/labelprinter/VirtualLabelDriver.h"

#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/DriverRecords.h"
#include "outside/labelprinter/DriverText.h"

#include <algorithm>

using DriverText::hex;
using DriverText::narrow;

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

QByteArray toNarrow(const QString& text) { return CodePages::toNarrow(text); }
}  // namespace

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
    logRecord([&](QByteArray& out) { DriverLog::appendDone(out, -command); });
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
  // The value kind and the clock's offsets, where the driver's header holds them.
  const int size = payload.u16(0);
  element_.clock = size >= 20 ? payload.i16(18) : 0;
  for (int step = 0; step < 3; ++step)
    element_.clockOffset[size_t(step)] = size >= 42 ? payload.i16(36 + 2 * step) : 0;
  result = element_.band.bottom() < rect.bottom() ? 2 : 1;
  // The header as received; the band goes into it after.
  logRecord([&](QByteArray& out) { DriverLog::appendHeader(out, payload, element_.band, result, height > 0); });
  if (payload.u16(0) >= 36) {
    payload.setI16(28, element_.band.left());
    payload.setI16(30, element_.band.top());
    payload.setI16(32, element_.band.right() + 1);
    payload.setI16(34, element_.band.bottom() + 1);
  }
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
      payload.setI16(12, p.backSides ? 1 : 0);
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
      // The count is the profile's; the record has room for the names and flags of eight.
      payload.setI16(66, static_cast<int>(p.exportVariants.size()));
      for (int i = 0; i < std::min(static_cast<int>(p.exportVariants.size()), 8); ++i) {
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
  if (!profile_->requiresItems) return {};
  // A printer that keeps its own clocks first asks for them alone; then one cycle with the print
  // kinds and the variables it processes itself; then nothing more.
  const bool clocks = profile_->clockFlags & 0x4;
  const int cycle = clocks ? productionCycle_ : productionCycle_ + 1;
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
  QString keys;
  for (int i = 0; i < filled; ++i) {
    payload.setI16(3 * i, items[i]);
    payload.setU8(3 * i + 2, 3);
    if (i > 0) keys += QLatin1Char(' ');
    keys += QString::number(items[i]);
  }
  result = filled;
  ++productionCycle_;
  // Every page asks: the line is made in one pass.
  write(QStringLiteral("6094 %1 bytes: cycle %2 requires %3")
            .arg(QString::number(payload.size()), QString::number(productionCycle_), keys));
}
