// The downloader's two readers of the designer's export: the first half of the input is read as
// the label-variable export (.lvr), the second as the printer job (.pnl), split against the tables
// read. Every record the split writes names a field it could read whole.
#include "platform/MessageBox.h"
#include "servers/downloader/JobSplit.h"
#include "servers/downloader/LvrFile.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    SetMessageBoxHandler([](HWND, const QString&, const QString&, unsigned) { return IDOK; });
    return true;
  }();
  (void)quiet;
  const QByteArrayView input(data, qsizetype(size));
  const qsizetype half = input.size() / 2;
  DownloaderTables tables;
  ReadLvrText(input.first(half), QStringLiteral("fuzz.lvr"), tables, nullptr);
  if (tables.PromptVars.size() > DownloaderTables::kMaxPromptVars)
    std::abort();
  const std::optional<SplitJob> split = TJobSplit(tables).BuildDatAndCnt(input.sliced(half).toByteArray());
  if (split && !split->Records.endsWith("\r\n"))
    std::abort();
  return 0;
}
