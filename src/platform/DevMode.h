#pragma once
// A printer's DEVMODE block: the public part in the byte layout of the Windows ANSI DEVMODE
// (dmSize bytes, 156 for the layout written here) followed by dmDriverExtra bytes that belong to
// the driver. Label files store these bytes as they are, so every field keeps its Windows offset;
// values are little-endian.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>

class ByteRecord;

class DevMode {
public:
  // Offsets of the public part.
  enum Offset : int {
    kDeviceName = 0,  // char[32]
    kSpecVersion = 32,
    kDriverVersion = 34,
    kSize = 36,
    kDriverExtra = 38,
    kFields = 40,  // u32
    kOrientation = 44,
    kPaperSize = 46,
    kPaperLength = 48,  // 0.1 mm
    kPaperWidth = 50,   // 0.1 mm
    kScale = 52,
    kCopies = 54,
    kDefaultSource = 56,
    kPrintQuality = 58,
    kColor = 60,
    kDuplex = 62,
    kYResolution = 64,
    kTTOption = 66,
    kCollate = 68,
    kFormName = 70,  // char[32]
    kLogPixels = 102,
    kMediaType = 132,
    kPublicSize = 156,
  };

  // dmFields bits.
  static constexpr uint32_t DM_ORIENTATION = 0x00000001;
  static constexpr uint32_t DM_PAPERSIZE = 0x00000002;
  static constexpr uint32_t DM_PAPERLENGTH = 0x00000004;
  static constexpr uint32_t DM_PAPERWIDTH = 0x00000008;
  static constexpr uint32_t DM_SCALE = 0x00000010;
  static constexpr uint32_t DM_COPIES = 0x00000100;
  static constexpr uint32_t DM_DEFAULTSOURCE = 0x00000200;
  static constexpr uint32_t DM_PRINTQUALITY = 0x00000400;
  static constexpr uint32_t DM_COLOR = 0x00000800;
  static constexpr uint32_t DM_DUPLEX = 0x00001000;
  static constexpr uint32_t DM_YRESOLUTION = 0x00002000;
  static constexpr uint32_t DM_COLLATE = 0x00008000;
  static constexpr uint32_t DM_FORMNAME = 0x00010000;
  static constexpr uint32_t DM_MEDIATYPE = 0x02000000;

  static constexpr uint16_t kSpecVersionValue = 0x0401;
  static constexpr int DMORIENT_PORTRAIT = 1;
  static constexpr int DMORIENT_LANDSCAPE = 2;
  static constexpr int DMCOLOR_MONOCHROME = 1;
  static constexpr int DMCOLOR_COLOR = 2;

  // A zeroed public part with dmSize 156, the spec version and the device name, and a zeroed
  // private part of driverExtra bytes.
  explicit DevMode(const QString& deviceName = {}, int driverExtra = 0);

  // The block read from bytes: null when the bytes are too short for the public part they announce
  // or for dmSize + dmDriverExtra. Extra bytes beyond the announced size are dropped.
  static std::optional<DevMode> fromBytes(const QByteArray& bytes);

  const QByteArray& bytes() const { return bytes_; }
  int size() const { return bytes_.size(); }
  int dmSize() const { return u16(kSize); }
  int dmDriverExtra() const { return u16(kDriverExtra); }
  // First byte after the private part (E): dmSize + dmDriverExtra.
  int end() const { return dmSize() + dmDriverExtra(); }

  // Little-endian access anywhere in the block; out-of-range reads give 0 and writes do nothing.
  int16_t i16(int offset) const;
  uint16_t u16(int offset) const { return static_cast<uint16_t>(i16(offset)); }
  int32_t i32(int offset) const;
  uint32_t u32(int offset) const { return static_cast<uint32_t>(i32(offset)); }
  bool setI16(int offset, int value);
  bool setI32(int offset, int32_t value);
  bool contains(int offset, int width) const;
  char* data() { return bytes_.data(); }
  const char* data() const { return bytes_.constData(); }

  QString deviceName() const { return text(kDeviceName); }
  void setDeviceName(const QString& name) { setText(kDeviceName, name); }
  QString formName() const { return text(kFormName); }
  void setFormName(const QString& name);

  uint32_t fields() const { return u32(kFields); }
  void setFields(uint32_t fields) { setI32(kFields, static_cast<int32_t>(fields)); }
  int orientation() const { return i16(kOrientation); }
  int paperSize() const { return i16(kPaperSize); }
  int paperLength() const { return i16(kPaperLength); }
  int paperWidth() const { return i16(kPaperWidth); }
  int copies() const { return i16(kCopies); }
  int printQuality() const { return i16(kPrintQuality); }
  int yResolution() const { return i16(kYResolution); }
  // Each setter also sets its dmFields bit.
  void setOrientation(int value) { setField(kOrientation, DM_ORIENTATION, value); }
  void setPaperSize(int code) { setField(kPaperSize, DM_PAPERSIZE, code); }
  void setPaperLength(int tenthsMm) { setField(kPaperLength, DM_PAPERLENGTH, tenthsMm); }
  void setPaperWidth(int tenthsMm) { setField(kPaperWidth, DM_PAPERWIDTH, tenthsMm); }
  void setCopies(int copies) { setField(kCopies, DM_COPIES, copies); }
  void setPrintQuality(int dpi) { setField(kPrintQuality, DM_PRINTQUALITY, dpi); }
  void setYResolution(int dpi) { setField(kYResolution, DM_YRESOLUTION, dpi); }
  void setColor(int value) { setField(kColor, DM_COLOR, value); }

  // The driver-private part (dmDriverExtra bytes from dmSize).
  QByteArray privatePart() const { return bytes_.mid(dmSize(), dmDriverExtra()); }

  // Copies into this block the public fields that `in` marks in its dmFields, as a driver's
  // DocumentProperties does for DM_IN_BUFFER. With withPrivatePart the private bytes are taken too
  // when both private parts have the same size.
  void merge(const DevMode& in, bool withPrivatePart = true);

  bool operator==(const DevMode&) const = default;

private:
  ByteRecord record() const;
  QString text(int offset) const;
  void setText(int offset, const QString& text);
  void setField(int offset, uint32_t bit, int value);

  QByteArray bytes_;
};
