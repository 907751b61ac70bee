// Rich Text Format: the bytes read into a document as a rich text's contents are, written back and
// read again, then measured and drawn into a small bitmap at a printer's resolution.
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TBitmap.h"
#include "platform/TMemoryDC.h"
#include "platform/TRichEdit.h"

#include <QTextDocument>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TRichEdit edit;
  edit.LoadRtf(QByteArrayView(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
  const QByteArray written = edit.SaveRtf();
  QTextDocument again;
  (void)RtfReader::Read(written, again);
  TBitmap bitmap(200, 100, 1);
  TMemoryDC dc(bitmap, 300, 300);
  const int fitting = edit.FormatRange({&dc, TRect(0, 0, 960, 480), 0, -1}, false);
  edit.FormatRange({&dc, TRect(0, 0, 960, 480), 0, fitting}, true);
  return 0;
}
