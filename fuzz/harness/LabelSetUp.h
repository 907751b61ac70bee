#pragma once
// What a label needs around it while the fuzzer loads records into it: the outside servers, with
// the error server's message box answering OK without showing anything; and the three forms a
// label section is stored in (binary numbered streams, the text form, XML).

#include "outside/common/TIO.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <functional>

namespace fuzz {
// Once per process; later calls do nothing.
void PrepareLabels();
// What a whole label or stock file needs besides, once per process: the shipped printers on the
// spooler (fuzz/harness/ShippedPrinters.h), for the label to bind, and the barcode engine, from
// which its barcodes make their servers.
void PrepareLabelFiles();
// Drops the errors a load collected, so that they do not pile up from one input to the next.
void ForgetErrors();

// The choice byte of a section input picks the form: 0 binary (fuzz::PackStreams), 1 text, 2 XML.
constexpr int kSectionForms = 3;
// Runs the load over the bytes in the form the choice picks, as opening a label does; the reader's
// own error (TIOError) ends the load quietly.
void LoadSection(uint8_t choice, const QByteArray& bytes, const std::function<void(TIO&)>& load);
// What the save writes in the binary form (fuzz::PackStreams).
QByteArray SaveBinarySection(const std::function<void(TIO&)>& save);
// What the save writes, in each form, indexed by its choice byte.
std::array<QByteArray, kSectionForms> SaveSection(const std::function<void(TIO&)>& save);
}  // namespace fuzz
