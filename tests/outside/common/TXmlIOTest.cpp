// The XML form: its elements, names that are no XML names, and files it cannot read.

#include "outside/common/TXmlIO.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class TXmlIOTest : public ::testing::Test {
protected:
  void writeFile(const QByteArray& bytes) {
    QFile file(path_);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
  }

  QTemporaryDir dir_;
  // Initialised from dir_, so it has to be declared after it.
  QString path_ = dir_.filePath("vars.xml");
};

TEST_F(TXmlIOTest, RecordsStandInTheirElements) {
  {
    TXmlIO io(path_);
    io.Createtag("Variables");
    io.Createtag("Variable");
    io.Write("Counter", "Name", 1);
    io.Write(12, "Length");
    // A name with a space cannot be an XML element name, so the value goes into a Value element
    // that carries the name in its key attribute.
    io.Write(5, "Compress Graphics");
    io.CloseCurrentTag();
    io.CloseCurrentTag();
    io.Write(1.25, nullptr);
    io.Close();
  }
  QFile file(path_);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray xml = file.readAll();
  EXPECT_TRUE(xml.contains("<Variables>")) << xml.constData();
  EXPECT_TRUE(xml.contains("<Name type=\"text\">Counter</Name>")) << xml.constData();
  EXPECT_TRUE(xml.contains("<Value key=\"Compress Graphics\" type=\"int\">5</Value>")) << xml.constData();

  TXmlIO io(path_, true);
  // When reading, Createtag enters an element that is already there, and this file has no
  // Operators. The reads below use a new reader, so they do not depend on the state this failure
  // leaves.
  EXPECT_THROW(io.Createtag("Operators"), TIOError);
  TXmlIO reader(path_, true);
  reader.Createtag("Variables");
  reader.Createtag("Variable");
  std::string name;
  int length = 0;
  reader.Read(name);
  reader.Read(length);
  EXPECT_EQ(name, "Counter");
  EXPECT_EQ(length, 12);
  reader.CloseCurrentTag();  // leaves the value not read
  reader.CloseCurrentTag();
  double number = 0;
  reader.Read(number);
  EXPECT_EQ(number, 1.25);
}

TEST_F(TXmlIOTest, FilesItCannotReadThrow) {
  // In turn: an empty file, a Data element that is never closed, a wrong root element and a type
  // name the reader does not know. Each must fail in the constructor.
  const QByteArray bad[] = {"", "<Data><Value type=\"int\">1</Value>", "<Other/>",
                            "<Data><Value type=\"float\">1</Value></Data>"};
  for (const QByteArray& bytes : bad) {
    SCOPED_TRACE(bytes.constData());
    writeFile(bytes);
    EXPECT_THROW(TXmlIO(path_, true), TIOError);
  }
  EXPECT_THROW(TXmlIO(dir_.filePath("none.xml"), true), TIOError);
  // This device never reaches an end, so the reader has to give up by itself instead of reading
  // on.
  EXPECT_THROW(TXmlIO("/dev/zero", true), TIOError);
  EXPECT_THROW(TXmlIO(dir_.filePath("missing/vars.xml")), TIOError);
}

}  // namespace
