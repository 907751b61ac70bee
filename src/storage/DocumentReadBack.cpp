// What a save wrote is read back before it replaces the file: the body, once, into a label of its
// own, as an open of the new file would read it. A body that does not open again leaves the old file
// where it is, and the user is told why.
#include "storage/voraDocument.h"

#include "core/ErrorHandler.h"
#include "core/TExtVoraError.h"
#include "core/TSilentError.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "platform/ByteStream.h"
#include "printer/TVoraPrinter.h"

#include <array>
#include <exception>
#include <memory>
#include <utility>

namespace {

// Reports made while the copy loads go to the silent-error object, as in a run without a user, and
// what was there before comes back, the queue of error details too: the copy asks nobody anything
// and leaves nothing for the next report.
class QuietReports {
public:
  QuietReports() : wasSilent(std::exchange(bSilentError, true)), previous(SilentError), queued(ExtVoraError) {
    SilentError = {};
  }
  ~QuietReports() {
    bSilentError = wasSilent;
    SilentError = previous;
    ExtVoraError = queued;
  }
  QuietReports(const QuietReports&) = delete;
  QuietReports& operator=(const QuietReports&) = delete;

private:
  bool wasSilent;
  TSilentError previous;
  TExtVoraError queued;
};

// Whether a load that failed ended at binding the printer: one this computer cannot set up now, or
// no printer at all, says nothing about the file, whose next open asks for another.
bool EndedAtThePrinter(TLabel& copy) {
  return copy.IsLoadErrorReported() || !copy.GetPrinter().GetSetup().GetDevMode();
}

}  // namespace

bool voraDocument::OpensAgain(TIO& io, bool textForm) {
  QString reason;
  {
    const QuietReports quiet;
    TLabel copy(false, true);
    copy.SetTextForm(textForm);
    try {
      if (!copy.Load(io, GetLabel()->GetPrinter().GetSetup().GetDeviceName()) && !EndedAtThePrinter(copy))
        reason = SilentError.nErrorID != 0 ? SilentError.OneLineReport() : QStringLiteral("the label did not load");
    } catch (const std::exception& error) {
      reason = QString::fromLocal8Bit(error.what());
    }
  }
  if (reason.isEmpty())
    return true;
  ErrorHandler(kStreamError, 0, nullptr,
               GetDocPath() + QStringLiteral(": not saved, the file was left as it was: the label as written "
                                             "would not open again (") +
                   reason + QLatin1Char(')'));
  return false;
}

bool voraDocument::BodyOpensAgain(const QByteArrayList& body) {
  std::array<std::unique_ptr<ByteInput>, kStreamCount> streams;
  TIO io;
  for (int n = 0; n <= LastReadStream(); ++n) {
    const char* name = StreamNames()[n];
    if (!name)
      continue;
    // The streams a save keeps as they are come from the storage, as an open takes them.
    streams[n] = IsReadOnlyStream(n) ? InStream(QString::fromLatin1(name)) : std::make_unique<MemoryByteInput>(body[n]);
    io.AttachInStream(n, streams[n].get());
  }
  return OpensAgain(io, false);
}

bool voraDocument::TextOpensAgain(const QByteArray& text) { return OpensAgain(*TProfileIO::Reading(text), true); }
