// The virtual label-printer driver's escapes: a shipped printer's driver given a run of escapes
// (mostly PASSTHROUGH packets, in place and with an output block) taken from the fuzz bytes.
#include "outside/labelprinter/VirtualLabelDriver.h"
#include "harness/FuzzInput.h"
#include "harness/ShippedPrinters.h"

#include <QFile>

#include <cstdint>
#include <vector>

namespace {

constexpr int kEscapes[] = {Escapes::PASSTHROUGH,       Escapes::PASSTHROUGH,  Escapes::QUERYESCSUPPORT,
                            Escapes::GETPHYSPAGESIZE,   Escapes::SETCOPYCOUNT, Escapes::GETPRINTINGOFFSET,
                            Escapes::NEXTBAND};

std::span<uint8_t> Span(QByteArray& bytes) {
  return {reinterpret_cast<uint8_t*>(bytes.data()), static_cast<size_t>(bytes.size())};
}

}  // namespace

// One escape: a choice byte (escape, and whether an output block of the input's size and the
// extra bytes the next byte gives goes with it), a 16-bit length and the input bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input input(data, size);
  VirtualLabelDriver driver(fuzz::ShippedPrinterProfile(input.Byte()), fuzz::ShippedPrinterProfile(0)->defaultDevMode(),
                            fuzz::ScratchFolder() + QStringLiteral("/driver"));
  driver.StartDoc(QStringLiteral("fuzz"), QString());
  while (!input.AtEnd()) {
    const uint8_t choice = input.Byte();
    const int escape = kEscapes[choice % std::size(kEscapes)];
    const bool withOutput = choice & 0x80;
    const int extra = withOutput ? input.Byte() - 16 : 0;
    QByteArray in = input.Take(input.Word());
    QByteArray out(withOutput ? std::max<qsizetype>(0, in.size() + extra) : 0, '\0');
    driver.Escape(escape, Span(in), Span(out));
  }
  driver.AbortDoc();
  QFile::remove(driver.logPath());
  return 0;
}
