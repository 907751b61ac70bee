#pragma once
// Runs a record writer and reader through the three forms of a label stream: the binary form
// with all its numbered sub-streams bound, the INI-style text form and the XML form.

#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/ByteStream.h"

#include <QTemporaryDir>

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace recordforms {

enum class Form { Binary, Text, Xml };

inline std::string FormName(Form form) {
  return form == Form::Binary ? "Binary" : form == Form::Text ? "Text" : "Xml";
}

using Record = std::function<void(TIO&)>;

// The numbered sub-streams of the binary form that the writer fills; `without` names one left
// unbound, as in a file of an older version.
using Streams = std::array<QByteArray, TIO::kStreamCount>;

inline Streams WriteStreams(const Record& write, int without = -1) {
  std::array<std::shared_ptr<QByteArray>, TIO::kStreamCount> bytes;
  std::array<std::unique_ptr<MemoryByteOutput>, TIO::kStreamCount> outputs;
  {
    TIO writer;
    for (int n = 0; n < TIO::kStreamCount; ++n) {
      bytes[n] = std::make_shared<QByteArray>();
      outputs[n] = std::make_unique<MemoryByteOutput>(bytes[n]);
      if (n != without)
        writer.AttachOutStream(n, outputs[n].get());
    }
    write(writer);
  }
  Streams streams;
  for (int n = 0; n < TIO::kStreamCount; ++n)
    streams[n] = *bytes[n];
  return streams;
}

inline void RoundTrip(Form form, const Record& write, const Record& read, int without = -1) {
  if (form == Form::Binary) {
    const Streams streams = WriteStreams(write, without);
    std::array<std::unique_ptr<MemoryByteInput>, TIO::kStreamCount> inputs;
    TIO reader;
    for (int n = 0; n < TIO::kStreamCount; ++n) {
      inputs[n] = std::make_unique<MemoryByteInput>(streams[n]);
      if (n != without)
        reader.AttachInStream(n, inputs[n].get());
    }
    read(reader);
    return;
  }
  QTemporaryDir dir;
  if (form == Form::Text) {
    const QString path = dir.filePath("label.lbt");
    {
      TProfileIO writer(path);
      write(writer);
      writer.Close();
    }
    TProfileIO reader(path);
    read(reader);
    return;
  }
  const QString path = dir.filePath("label.xml");
  {
    TXmlIO writer(path);
    write(writer);
    writer.Close();
  }
  TXmlIO reader(path, true);
  read(reader);
}

}  // namespace recordforms
