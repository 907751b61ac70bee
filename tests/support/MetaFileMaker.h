#pragma once
// Real WMF and EMF files built record by record: a Windows metafile with a window of 1000 x 1000
// and a black rectangle over its middle, and an enhanced metafile of 100 x 100 pixels (a frame of
// 2645 x 2645 in 0.01 mm) with a black rectangle from 10,10 to 90,90.

#include "platform/TEnhMetaFilePict.h"

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace metafiles {

// Little-endian writer of metafile records.
struct Bytes {
  QByteArray data;
  Bytes& u16(int v) {
    char b[2];
    qToLittleEndian<uint16_t>(static_cast<uint16_t>(v), b);
    data.append(b, 2);
    return *this;
  }
  Bytes& u32(uint32_t v) {
    char b[4];
    qToLittleEndian<uint32_t>(v, b);
    data.append(b, 4);
    return *this;
  }
};

// A Windows metafile: window 0,0 to 1000,1000 and a black rectangle over its middle.
inline QByteArray MakeWmf() {
  Bytes records;
  auto record = [&](int function, std::initializer_list<int> params) {
    records.u32(static_cast<uint32_t>(3 + params.size())).u16(function);
    for (int p : params)
      records.u16(p);
  };
  record(0x020B, {0, 0});        // SETWINDOWORG y, x
  record(0x020C, {1000, 1000});  // SETWINDOWEXT cy, cx
  records.u32(7).u16(0x02FC).u16(0).u32(0x000000).u16(0);  // CREATEBRUSHINDIRECT solid black
  record(0x012D, {0});                                     // SELECTOBJECT 0
  record(0x041B, {750, 750, 250, 250});                    // RECTANGLE bottom, right, top, left
  record(0x0000, {});                                      // EOF
  Bytes header;
  header.u16(1).u16(9).u16(0x0300).u32(static_cast<uint32_t>((18 + records.data.size()) / 2)).u16(1).u32(7).u16(0);
  return header.data + records.data;
}

// An enhanced metafile of 100 x 100 pixels with a black rectangle from 10,10 to 90,90.
inline QByteArray MakeEmf() {
  Bytes body;
  body.u32(37).u32(12).u32(0x80000004);            // SELECTOBJECT stock BLACK_BRUSH
  body.u32(43).u32(24).u32(10).u32(10).u32(90).u32(90);  // RECTANGLE
  body.u32(14).u32(20).u32(0).u32(16).u32(20);      // EOF
  const uint32_t total = 108 + static_cast<uint32_t>(body.data.size());
  Bytes header;
  header.u32(1).u32(108);
  header.u32(0).u32(0).u32(99).u32(99);        // bounds, device units
  header.u32(0).u32(0).u32(2645).u32(2645);    // frame, 0.01 mm
  header.u32(TEnhMetaFilePict::kEmfSignature).u32(0x10000).u32(total).u32(4);
  header.u16(1).u16(0).u32(0).u32(0).u32(0);   // handles, reserved, description, palette
  header.u32(1024).u32(768).u32(320).u32(240);  // device in pixels and millimetres
  header.u32(0).u32(0).u32(0).u32(320000).u32(240000);
  return header.data + body.data;
}

}  // namespace metafiles
