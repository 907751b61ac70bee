/*
 * Runs a caller's load or save against a label section in binary, text or XML form. Text and XML
 * pass through fixed-name files in the scratch folder, so each use overwrites the last; the binary
 * form stays in memory, one buffer per stream number. The one-time preparation is separate, and
 * PrepareLabelFiles runs PrepareLabels first.
 */
#include "harness/LabelSetUp.h"

#include "core/Globals.h"
#include "core/TExtVoraError.h"
#include "harness/FuzzInput.h"
#include "harness/ShippedPrinters.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"
#include "platform/ByteStream.h"

#include <QFile>

#include <memory>
#include <vector>

namespace fuzz {

namespace {

const QString kTextName = QStringLiteral("section.lbt");
const QString kXmlName = QStringLiteral("section.xml");

void LoadBinary(const QByteArray& packed, const std::function<void(TIO&)>& load) {
  const Streams streams = UnpackStreams(packed);
  // Declared before the TIO and so destroyed after it, because the TIO is given bare pointers to
  // these inputs.
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  for (int n = 0; n < kStreamCount; ++n) {
    inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
    io.AttachInStream(n, inputs.back().get());
  }
  load(io);
}

}  // namespace

QByteArray SaveBinarySection(const std::function<void(TIO&)>& save) {
  std::vector<std::shared_ptr<QByteArray>> bytes;
  std::vector<std::unique_ptr<MemoryByteOutput>> outputs;
  {
    // The TIO ends with this inner scope, before the buffers are collected below.
    TIO io;
    for (int n = 0; n < kStreamCount; ++n) {
      bytes.push_back(std::make_shared<QByteArray>());
      outputs.push_back(std::make_unique<MemoryByteOutput>(bytes.back()));
      io.AttachOutStream(n, outputs.back().get());
    }
    save(io);
  }
  Streams streams;
  for (int n = 0; n < kStreamCount; ++n)
    streams[n] = *bytes[n];
  return PackStreams(streams);
}

namespace {

QByteArray ReadScratch(const QString& name) {
  QFile file(ScratchFolder() + '/' + name);
  // A file that cannot be opened gives the same empty array as an empty file.
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void PrepareLabels() {
  static const bool prepared = [] {
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([](const ErrorReport&) { return ErrorLogServer::kIdOk; });
    return true;
  }();
  (void)prepared;
}

void PrepareLabelFiles() {
  PrepareLabels();
  InstallShippedPrinters();
  // An engine that is already set is kept.
  if (!BarServerBase)
    BarServerBase = std::make_unique<TBarServerBase>(1, QString(), true, nullptr, false, 12);
}

void ForgetErrors() { ExtVoraError.Done(); }

void LoadSection(uint8_t choice, const QByteArray& bytes, const std::function<void(TIO&)>& load) {
  // Only TIOError is swallowed; other exceptions reach the caller.
  try {
    // Any byte picks a form: 7 leaves 1, the text form.
    switch (choice % kSectionForms) {
      case 0:
        LoadBinary(bytes, load);
        break;
      case 1: {
        TProfileIO io(WriteScratchFile(bytes, kTextName));
        load(io);
        break;
      }
      default: {
        TXmlIO io(WriteScratchFile(bytes, kXmlName), true);
        load(io);
      }
    }
  } catch (const TIOError&) {
  }
}

std::array<QByteArray, kSectionForms> SaveSection(const std::function<void(TIO&)>& save) {
  {
    // The save runs three times in all, so it must write the same content each time for the forms
    // to agree. Each file is closed before it is read back.
    TProfileIO io(ScratchFolder() + '/' + kTextName);
    save(io);
    io.Close();
  }
  {
    TXmlIO io(ScratchFolder() + '/' + kXmlName);
    save(io);
    io.Close();
  }
  return {SaveBinarySection(save), ReadScratch(kTextName), ReadScratch(kXmlName)};
}

}  // namespace fuzz
