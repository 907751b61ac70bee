/*
 * Keeps a printer settings block as one byte array and reads or writes its fields in place at
 * fixed offsets. The sizes stored in the block itself say where the public part ends and the
 * driver's bytes begin, so both the constructor and fromBytes leave an array that holds at least
 * what those sizes announce. Blocks with a shorter public part are accepted, which is why field
 * access checks its range and a field's bit is set only once its value fits.
 */
#include "platform/DevMode.h"

#include "platform/CodePages.h"
#include "platform/ByteRecord.h"


namespace {
constexpr int kNameLength = 32;

// The public fields a merge copies, each with its dmFields bit.
struct MergedField {
  uint32_t bit;
  int offset;
};
// Each of these is a 16-bit value; the form name is text, so merge handles it apart.
constexpr MergedField kMergedFields[] = {
    {DevMode::DM_ORIENTATION, DevMode::kOrientation}, {DevMode::DM_PAPERSIZE, DevMode::kPaperSize},
    {DevMode::DM_PAPERLENGTH, DevMode::kPaperLength}, {DevMode::DM_PAPERWIDTH, DevMode::kPaperWidth},
    {DevMode::DM_SCALE, DevMode::kScale},             {DevMode::DM_COPIES, DevMode::kCopies},
    {DevMode::DM_DEFAULTSOURCE, DevMode::kDefaultSource},
    {DevMode::DM_PRINTQUALITY, DevMode::kPrintQuality}, {DevMode::DM_COLOR, DevMode::kColor},
    {DevMode::DM_DUPLEX, DevMode::kDuplex},           {DevMode::DM_YRESOLUTION, DevMode::kYResolution},
    {DevMode::DM_COLLATE, DevMode::kCollate},
};
}  // namespace

DevMode::DevMode(const QString& deviceName, int driverExtra)
    : bytes_(kPublicSize + qMax(0, driverExtra), '\0') {
  setI16(kSpecVersion, kSpecVersionValue);
  setI16(kSize, kPublicSize);
  setI16(kDriverExtra, qMax(0, driverExtra));
  setDeviceName(deviceName);
}

std::optional<DevMode> DevMode::fromBytes(const QByteArray& bytes) {
  // Both size words must be present before they are read: 38 + 2 makes 40 bytes the least.
  if (bytes.size() < kDriverExtra + 2) return std::nullopt;
  const ByteRecord header(const_cast<char*>(bytes.constData()), static_cast<int>(bytes.size()));
  const int size = header.u16(kSize);
  const int extra = header.u16(kDriverExtra);
  // The public part must at least reach dmFields; older, shorter layouts stay readable.
  if (size < kFields + 4 || size + extra > bytes.size()) return std::nullopt;
  DevMode mode;
  mode.bytes_ = bytes.left(size + extra);
  return mode;
}

// A view for reading only: constData does not detach, so a write through it would also change
// copies sharing the buffer.
ByteRecord DevMode::record() const {
  return ByteRecord(const_cast<char*>(bytes_.constData()), static_cast<int>(bytes_.size()));
}

bool DevMode::contains(int offset, int width) const { return record().contains(offset, width); }
int16_t DevMode::i16(int offset) const { return record().i16(offset); }
int32_t DevMode::i32(int offset) const { return record().i32(offset); }

bool DevMode::setI16(int offset, int value) {
  bytes_.detach();
  return ByteRecord(bytes_).setI16(offset, value);
}

bool DevMode::setI32(int offset, int32_t value) {
  bytes_.detach();
  return ByteRecord(bytes_).setI32(offset, value);
}

// setText gives no sign when the name does not fit the block, so the range is checked here before
// the bit is set.
void DevMode::setFormName(const QString& name) {
  if (!contains(kFormName, kNameLength)) return;
  setText(kFormName, name);
  setFields(fields() | DM_FORMNAME);
}

QString DevMode::text(int offset) const {
  if (!contains(offset, kNameLength)) return {};
  QByteArray raw = bytes_.mid(offset, kNameLength);
  const int zero = raw.indexOf('\0');
  // A name filling all 32 bytes without a zero is taken whole.
  if (zero >= 0) raw.truncate(zero);
  return CodePages::toWide(raw);
}

void DevMode::setText(int offset, const QString& text) {
  if (!contains(offset, kNameLength)) return;
  // Keep room for the terminating zero, as the Windows names do.
  const QByteArray narrow = CodePages::toNarrow(text).left(kNameLength - 1);
  std::fill_n(bytes_.data() + offset, kNameLength, '\0');
  std::copy(narrow.begin(), narrow.end(), bytes_.data() + offset);
}

void DevMode::setField(int offset, uint32_t bit, int value) {
  if (setI16(offset, value)) setFields(fields() | bit);
}

void DevMode::merge(const DevMode& in, bool withPrivatePart) {
  const uint32_t inFields = in.fields();
  for (const MergedField& field : kMergedFields) {
    // Without the range check, a field beyond a short input would read as 0 and overwrite the
    // value here.
    if ((inFields & field.bit) && in.contains(field.offset, 2)) setField(field.offset, field.bit, in.i16(field.offset));
  }
  if ((inFields & DM_FORMNAME) && in.contains(kFormName, kNameLength)) setFormName(in.formName());
  if (withPrivatePart && in.dmDriverExtra() == dmDriverExtra() && in.dmDriverExtra() > 0) {
    const QByteArray priv = in.privatePart();
    // The target is this block's own dmSize, which may differ from the input's; equal private
    // sizes make the bytes fit.
    std::copy(priv.begin(), priv.end(), bytes_.data() + dmSize());
  }
}
