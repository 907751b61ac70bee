#include "harness/LabelSetUp.h"

#include "core/TExtVoraError.h"
#include "harness/FuzzInput.h"
#include "label/TLabel.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "outside/servers/ErrorLogServer.h"
#include "outside/servers/OutsideServers.h"
#include "platform/AutoRegistry.h"

#include <QFile>

#include <memory>
#include <vector>

namespace fuzz {

void PrepareLabels() {
  static const bool prepared = [] {
    RegisterOutsideServers(AutoRegistry::Instance());
    ErrorLogServer::SetMessageBox([](const ErrorReport&) { return ErrorLogServer::kIdOk; });
    return true;
  }();
  (void)prepared;
}

void ForgetErrors() { ExtVoraError.Done(); }

namespace {

void LoadBinary(TLabel& label, const QByteArray& packed, const LabelSection& load) {
  const Streams streams = UnpackStreams(packed);
  std::vector<std::unique_ptr<MemoryByteInput>> inputs;
  TIO io;
  for (int n = 0; n < kStreamCount; ++n) {
    inputs.push_back(std::make_unique<MemoryByteInput>(streams[n]));
    io.AttachInStream(n, inputs.back().get());
  }
  load(label, io);
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

void LoadLabelSection(const uint8_t* data, size_t size, const char* fileStem, const LabelSection& load) {
  PrepareLabels();
  Input input(data, size);
  const uint8_t form = input.Byte() % 3;
  const QByteArray bytes = input.Rest();
  TLabel label;
  try {
    if (form == 0) {
      LoadBinary(label, bytes, load);
    } else if (form == 1) {
      TProfileIO io(WriteScratchFile(bytes, QString::fromLatin1(fileStem) + ".lbt"));
      load(label, io);
    } else {
      TXmlIO io(WriteScratchFile(bytes, QString::fromLatin1(fileStem) + ".xml"), true);
      load(label, io);
    }
  } catch (const TIOError&) {
  }
  ForgetErrors();
}

LabelSectionSeeds SaveLabelSection(TLabel& label, const char* fileStem, const LabelSection& save) {
  LabelSectionSeeds seeds;
  {
    Streams streams;
    std::vector<std::shared_ptr<QByteArray>> bytes;
    std::vector<std::unique_ptr<MemoryByteOutput>> outputs;
    {
      TIO io;
      for (int n = 0; n < kStreamCount; ++n) {
        bytes.push_back(std::make_shared<QByteArray>());
        outputs.push_back(std::make_unique<MemoryByteOutput>(bytes.back()));
        io.AttachOutStream(n, outputs.back().get());
      }
      save(label, io);
    }
    for (int n = 0; n < kStreamCount; ++n)
      streams[n] = *bytes[n];
    seeds.binary = char(0) + PackStreams(streams);
  }
  const QString text = ScratchFolder() + "/" + fileStem + ".lbt", xml = ScratchFolder() + "/" + fileStem + ".xml";
  {
    TProfileIO io(text);
    save(label, io);
    io.Close();
  }
  {
    TXmlIO io(xml);
    save(label, io);
    io.Close();
  }
  seeds.text = char(1) + ReadAll(text);
  seeds.xml = char(2) + ReadAll(xml);
  QFile::remove(text);
  QFile::remove(xml);
  return seeds;
}

}  // namespace fuzz
