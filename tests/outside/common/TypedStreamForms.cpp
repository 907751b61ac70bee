/*
 * Runs a record through one storage form after another: a writer stores it, then a separate reader
 * takes it back. Each function has the same signature, so allForms can hand them out by name to
 * parameterised tests. The checks sit in the caller's read function. In each form the writing side
 * is finished, by a Close, a commit or the end of a scope, before the reading side starts.
 */
#include "outside/common/TypedStreamForms.h"

#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/CompoundFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace typedstreams {

namespace {

void inMemory(const QString&, const Record& write, const Record& read) {
  MemoryByteOutput out;
  {
    TIO writer(nullptr, &out);
    write(writer);
  }
  MemoryByteInput in(out.data());
  TIO reader(&in, nullptr);
  read(reader);
}

void inMemoryBlock(const QString&, const Record& write, const Record& read) {
  MemoryHandle block = MemoryBlock::allocate(1024);
  TIO writer;
  writer.AttachOutHandle(block);
  writer.Open();
  writer.Restart();
  write(writer);
  writer.Strip();
  writer.Close();
  TIO reader;
  reader.AttachInHandle(block);
  reader.Open();
  read(reader);
  reader.Close();
}

void inFile(const QString& dir, const Record& write, const Record& read) {
  QFile file(dir + "/record.dob");
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  TIO writer;
  writer.AttachOutFile(file);
  writer.Open();
  write(writer);
  writer.Close();
  // Closing and opening again puts the file position back at the start for the reader.
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  DeviceByteInput in(file);
  TIO reader(&in, nullptr);
  read(reader);
}

void inCompoundFile(const QString& dir, const Record& write, const Record& read) {
  const QString path = dir + "/label.lbl";
  {
    // Declared before the stream and the writer, so it outlives both; commit has to come before
    // the path is opened again below.
    auto file = CompoundFile::create(path);
    auto out = file->root().createStream("Contents");
    TIO writer(nullptr, out.get());
    write(writer);
    file->commit();
  }
  auto file = CompoundFile::open(path);
  auto in = file->root().openStream("Contents");
  ASSERT_NE(in, nullptr);
  TIO reader(in.get(), nullptr);
  read(reader);
}

void inTextForm(const QString& dir, const Record& write, const Record& read) {
  const QString path = dir + "/label.lbt";
  {
    TProfileIO writer(path);
    writer.SetSection("GENERAL", "label");
    write(writer);
    writer.Close();
  }
  TProfileIO reader(path);
  // Has to match the writer's section and prefix, since unnamed values are stored under keys such
  // as label1.
  reader.SetSection("GENERAL", "label");
  read(reader);
}

void inXmlForm(const QString& dir, const Record& write, const Record& read) {
  const QString path = dir + "/label.xml";
  {
    TXmlIO writer(path);
    writer.Createtag("Record");
    write(writer);
    writer.CloseCurrentTag();
    writer.Close();
  }
  TXmlIO reader(path, true);
  reader.Createtag("Record");
  read(reader);
  reader.CloseCurrentTag();
}

}  // namespace

// The names become part of the test names, so they may hold only letters, digits and underscores.
// TypedStreamRecordTest also picks MemoryBlock and File by name; after a rename it would silently
// leave them out.
std::vector<Form> allForms() {
  return {{"Memory", inMemory},         {"MemoryBlock", inMemoryBlock}, {"File", inFile},
          {"CompoundFile", inCompoundFile}, {"TextForm", inTextForm},   {"XmlForm", inXmlForm}};
}

}  // namespace typedstreams
