#pragma once
// The driver's records of the printer's memory card, kept byte for byte as the driver delivers them
// (little-endian):
// - the capability record (62 bytes): [2] card present, [4] number of widths and [6] up to 12
//   horizontal magnification factors, [30] number of heights and [32] up to 12 vertical factors,
//   [56] rotation mask (bit r allows r quarter turns), [58] and [60] two option switches;
// - one graphic record per stored graphic (266 bytes): [0] record length, [2] the driver's
//   reference word, [4] the name (256 bytes, zero-terminated), [260] width and [262] height in
//   printer dots, [264] the driver's trailing word.
// Counts read from a record are clamped to the room the record has.

#include "platform/ByteRecord.h"

#include <QByteArray>

#include <cstdint>

class TMCGraphicInfo {
public:
  static constexpr int kSize = 266;
  static constexpr int kNameSize = 256;

  TMCGraphicInfo() : bytes_(kSize, '\0') { setI16(0, kSize); }
  // The first kSize bytes of a driver's record; shorter records are padded with zeros.
  static TMCGraphicInfo FromBytes(const QByteArray& bytes);

  const QByteArray& Bytes() const { return bytes_; }
  int Length() const { return i16(0); }
  int Reference() const { return i16(2); }
  QByteArray Name() const;
  int Width() const { return i16(260); }
  int Height() const { return i16(262); }
  int Trailer() const { return i16(264); }

  void SetName(const QByteArray& name);
  void SetSize(int width, int height) {
    setI16(260, width);
    setI16(262, height);
  }
  void SetWords(int reference, int trailer) {
    setI16(2, reference);
    setI16(264, trailer);
  }

private:
  // Reads stay within the bytes the record holds, whatever size it was given.
  int i16(int offset) const {
    return ByteRecord(const_cast<char*>(bytes_.constData()), static_cast<int>(bytes_.size())).i16(offset);
  }
  void setI16(int offset, int value) { ByteRecord(bytes_).setI16(offset, value); }

  QByteArray bytes_;
};

class TMCCapabilities {
public:
  static constexpr int kSize = 62;
  static constexpr int kMaxFactors = 12;
  static constexpr int kRotationMaskTaken = 0x10;

  TMCCapabilities() : bytes_(kSize, '\0') { ByteRecord(bytes_).setI16(0, kSize); }

  QByteArray& Bytes() { return bytes_; }
  const QByteArray& Bytes() const { return bytes_; }
  bool Supported() const { return word(2) != 0; }
  int WidthCount() const { return clampedCount(4); }
  int WidthFactor(int i) const { return word(6 + 2 * i); }
  int HeightCount() const { return clampedCount(30); }
  int HeightFactor(int i) const { return word(32 + 2 * i); }
  int RotationMask() const { return word(56); }
  void SetRotationMask(int mask) { ByteRecord(bytes_).setI16(56, mask); }
  bool Option1() const { return word(58) != 0; }
  bool Option2() const { return word(60) != 0; }
  void SetSupported(bool on) { ByteRecord(bytes_).setI16(2, on ? 1 : 0); }

private:
  int word(int offset) const {
    return ByteRecord(const_cast<char*>(bytes_.constData()), static_cast<int>(bytes_.size())).i16(offset);
  }
  int clampedCount(int offset) const { return word(offset) < 0 ? 0 : word(offset) > kMaxFactors ? kMaxFactors : word(offset); }

  QByteArray bytes_;
};
