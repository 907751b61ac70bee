// Writes the first corpus of every fuzz target with the project's own writers: one folder per
// target below the folder given, one file per seed. Seeds of readers that have no writer here
// (WMF, EMF, JPEG 2000, the other PCX kinds) are checked in under fuzz/seeds/.

#include "core/TDeskTop.h"
#include "functions/TConcOperator.h"
#include "functions/TExternalOpProviderStorage.h"
#include "functions/TExternalOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSubsetOperator.h"
#include "harness/CounterLabel.h"
#include "harness/FuzzInput.h"
#include "harness/LabelSetUp.h"
#include "harness/ShippedPrinters.h"
#include "harness/TypedStreamReads.h"
#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "objects/TGroup.h"
#include "objects/TRectangle.h"
#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/barcode/Symbologies.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "outside/image/DibCodec.h"
#include "outside/image/PcxCodec.h"
#include "outside/image/RasterFiles.h"
#include "outside/labelprinter/DriverLog.h"
#include "outside/labelprinter/JobStream.h"
#include "platform/ByteRecord.h"
#include "platform/TClipboard.h"
#include "platform/CodePages.h"
#include "platform/CompoundFile.h"
#include "platform/IniFile.h"
#include "platform/OlePresentation.h"
#include "platform/PrinterDriver.h"
#include "platform/Registry.h"
#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"
#include "platform/TDib.h"
#include "platform/PropertySet.h"
#include "platform/TMetaFilePict.h"
#include "storage/TStockDocument.h"
#include "storage/voraDocument.h"
#include "text/TParagraph.h"
#include "text/TText.h"
#include "variables/NewVar.h"
#include "variables/TOperators.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QtEndian>
#include <array>

#include <cstdio>
#include <functional>

namespace {

// Collects the seeds of one run: main makes a single Corpus and passes it to the maker functions
// in turn, which build sample objects, serialise them and hand the bytes to Add under a target and
// a file name. Many of the inputs start with one or more choice bytes ahead of the data, put there
// by Prefixed or AddSections. A failed write is remembered rather than thrown, so the later makers
// still run and main turns it into the exit code. The makers share process-wide state such as the
// scratch folder and the desktop settings, so one that changes a setting has to put it back.
class Corpus {
public:
  explicit Corpus(QString folder) : folder_(std::move(folder)) {}

  // The folder is made first because opening a QFile does not create missing directories. A second
  // seed with the same target and name replaces the first, so names have to be unique within a
  // target.
  void Add(const QString& target, const QString& name, const QByteArray& bytes) {
    const QDir dir(folder_ + '/' + target);
    QDir().mkpath(dir.path());
    QFile file(dir.filePath(name));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
      std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
      failed_ = true;
    }
  }
  // The files of a shipped folder matching the pattern, as they are.
  void AddFiles(const QString& target, const QString& folder, const QString& pattern) {
    // The source folder is compiled in as a string literal, so the shipped files are found
    // whatever the current directory is. A pattern that matches nothing adds no seed and does not
    // count as a failure.
    const QDir dir(QStringLiteral(TANDREL_SOURCE_DIR "/") + folder);
    for (const QString& name : dir.entryList({pattern}, QDir::Files))
      Add(target, name, ReadFile(dir.filePath(name)));
  }
  bool Failed() const { return failed_; }

  // Returns an empty array both for an empty file and for one that cannot be opened, so a caller
  // cannot tell the two apart from the result.
  static QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

private:
  QString folder_;
  // Set by a failed write and not cleared again, so one bad seed anywhere in the run makes main
  // return 1.
  bool failed_ = false;
};

// Nine pixels a row leave padding in bitmap formats that align rows to four bytes, and the
// rectangle sits off centre (two columns free on its left, three on its right, one row above, two
// below), so a mirrored or flipped result differs from the original.
QImage Sample(QImage::Format format) {
  QImage image(9, 7, QImage::Format_RGB32);
  image.fill(Qt::white);
  // The painter is a temporary that ends with this statement, so painting is finished before the
  // image is converted.
  QPainter(&image).fillRect(2, 1, 4, 4, QColor(200, 30, 90));
  return image.convertToFormat(format);
}

// Puts one byte in front of the data. Only the low eight bits of the choice survive the cast, so a
// choice has to stay below 256.
QByteArray Prefixed(int choice, const QByteArray& bytes) { return char(choice) + bytes; }

// Streams enough in one storage that a reader whose cost grows faster than the entries shows it.
constexpr int kManyEntries = 6000;

// The compound file of `bytes` with kManyEntries more empty streams in its root.
QByteArray WithManyEntries(const QByteArray& bytes) {
  auto file = CompoundFile::fromBytes(bytes, QStringLiteral("seed.lbl"));
  // The names run from "Many 0" to "Many 5999", all different, so each pass asks for another
  // directory entry. The streams are empty, so the growth lies in the directory and not in the
  // data.
  for (int i = 0; i < kManyEntries; ++i)
    file->root().setStreamData(QStringLiteral("Many %1").arg(i), QByteArray());
  return file->toBytes();
}

void CompoundFiles(Corpus& corpus) {
  auto file = CompoundFile::create(fuzz::ScratchFolder() + "/seed.lbl");
  // The sizes fall on both sides of the 4096-byte limit below which a compound file keeps a stream
  // in its mini stream: 600 bytes here and 5 in the sub-storage are below it, the 5000 further
  // down are above it.
  file->root().setStreamData("Contents", QByteArray(600, 'x'));
  // The length is given because the data holds zero bytes; as a plain C string it would end after
  // the first two.
  file->root().createStorage("Variables").setStreamData("0", QByteArray("\x06\x01\x00\x00\x00", 5));
  file->root().setStreamData("\x05SummaryInformation", QByteArray(5000, '\1'));
  corpus.Add("compound_file", "label.lbl", file->toBytes());
  corpus.Add("compound_file", "many-entries.lbl", WithManyEntries(file->toBytes()));
}

// Writes the same kind of sample through TIO in four ways: two attached streams, one memory block,
// a text profile and an XML file. WriteSample returns the operations that go with what it wrote,
// so ops and bytes of a program have to come from the same pass.
void TypedStreams(Corpus& corpus) {
  {
    auto main = std::make_shared<QByteArray>(), second = std::make_shared<QByteArray>();
    MemoryByteOutput mainOut(main), secondOut(second);
    fuzz::StreamProgram program;
    {
      // The inner scope destroys io before the two buffers are read below, so nothing is still
      // writing to them when they are packed.
      TIO io;
      io.AttachOutStream(0, &mainOut);
      io.AttachOutStream(1, &secondOut);
      program.ops = fuzz::WriteSample(io);
    }
    fuzz::Streams streams;
    streams[0] = *main, streams[1] = *second;
    program.bytes = fuzz::PackStreams(streams);
    corpus.Add("typed_stream_binary", "streams", Prefixed(0, program.ToInput()));
  }
  {
    MemoryHandle block;
    fuzz::StreamProgram program;
    {
      TIO io;
      io.AttachOutHandle(block);
      io.Open();
      program.ops = fuzz::WriteSample(io);
      io.Strip();
      io.Close();
    }
    fuzz::Streams streams;
    // The handle starts out empty and is filled through io, so it is tested before use; without a
    // block the first stream is simply empty.
    streams[0] = block ? block->bytes() : QByteArray();
    program.bytes = fuzz::PackStreams(streams);
    corpus.Add("typed_stream_binary", "block", Prefixed(1, program.ToInput()));
  }
  {
    const QString path = fuzz::ScratchFolder() + "/seed.lbt";
    fuzz::StreamProgram program;
    {
      TProfileIO io(path);
      io.SetSection(fuzz::kRecordName, "value");
      program.ops = fuzz::WriteSample(io);
      // The file is closed before it is read back, so that the seed holds everything written.
      io.Close();
    }
    program.bytes = Corpus::ReadFile(path);
    corpus.Add("typed_stream_text", "sample", program.ToInput());
  }
  {
    const QString path = fuzz::ScratchFolder() + "/seed.xml";
    fuzz::StreamProgram program;
    {
      TXmlIO io(path);
      io.Createtag(fuzz::kRecordName);
      // The sample lies inside the record's tag, so its operations are wrapped in a step into the
      // tag and a step back out, each followed by a zero byte. Without the pair the operations
      // would not match the nesting of the XML.
      const QByteArray enter(1, char(fuzz::ReadOp::FormStep)), leave(1, char(fuzz::ReadOp::FormStepBack));
      program.ops = enter + char(0) + fuzz::WriteSample(io) + leave + char(0);
      io.CloseCurrentTag();
      io.Close();
    }
    program.bytes = Corpus::ReadFile(path);
    corpus.Add("typed_stream_xml", "sample", program.ToInput());
  }
}

void IniFiles(Corpus& corpus) {
  // The patterns overlap with the single names below: stocks.ini also matches *.ini and APPI.DEF
  // also matches *.DEF, so these two go both to the general ini target and to their own.
  corpus.AddFiles("ini_file", "data/system", "*.ini");
  corpus.AddFiles("ini_file", "data/system", "*.DEF");
  corpus.AddFiles("appi_def", "data/system", "APPI.DEF");
  corpus.AddFiles("ini_file", "data/system/printers", "*.ini");
  corpus.AddFiles("stock_data", "data/system", "stocks.ini");
  IniFile ini;
  ini.setValue("Section", "Key", "\"quoted value\"");
  // The section name differs from the one above only in case, and the value holds a semicolon, a
  // comma and a single backslash.
  ini.setValue("section", "Other", "a;b,c\\d");
  corpus.Add("ini_file", "written.ini", ini.toText());
}

void Registries(Corpus& corpus) {
  auto key = RegistryKey::open(RegistryRoot::CurrentUser, "SOFTWARE\\Quendal\\Corvane\\5.0\\DESKTOP",
                               RegistryKey::Access::ReadWrite, true);
  // Without the key the function leaves quietly: there is no registry seed, and the run still
  // counts as successful.
  if (!key)
    return;
  key->setValue("Labels directory", RegistryValue::fromString("/home/ann/Labels \"x\""));
  key->setValue("Default Zoom", RegistryValue::fromDWord(1));
  // The explicit length of 3 keeps the trailing zero as part of the binary value.
  key->setValue("Marks", RegistryValue::fromBinary(QByteArray("AB\0", 3)));
  // The seed is the whole file of the current user's root, not just the key written above, so it
  // also holds whatever else that root contains.
  corpus.Add("registry", "user.reg", Corpus::ReadFile(Registry::rootFile(RegistryRoot::CurrentUser)));
}

void Printers(Corpus& corpus) {
  corpus.AddFiles("printer_profile", "data/system/printers", "*.ini");
  corpus.Add("lock_holder", "held", QByteArray("4242\ntandrel\nprint-server-7\n3d1219c7c4c5404aaa1f6d2a48adfda4\n"
                                             "911ada43-f15a-4f60-b929-6637f9636564\n"));
  corpus.Add("printer_black_list", "two-printers", QByteArray("Office Laser\nLaser PS\n220\nTandrel Thermal 203\nTandrel Thermal 203 Driver\n412\n"));
  for (int choice = 0; choice < 3; ++choice) {
    const auto profile = fuzz::ShippedPrinterProfile(choice);
    // The choice byte repeats the number the profile was fetched with, so the device mode and the
    // profile it belongs to stay paired.
    corpus.Add("devmode", QString("default-%1").arg(choice), Prefixed(choice, profile->defaultDevMode().bytes()));
  }
}

// A PASSTHROUGH packet as the escape target reads it: choice, length, length word, command, result.
QByteArray Packet(int command, const QByteArray& payload) {
  QByteArray packet(6, '\0');
  // ByteRecord is a view on the array's own memory, so both words are set before the payload is
  // appended, since appending may move the buffer.
  const ByteRecord header(packet.data(), int(packet.size()));
  // The length word counts the command, the result word and the payload but not itself. Packet(7,
  // Record(68)) therefore has 72 here, a packet of 74 bytes, 74 as the outer length, and 77 bytes
  // in all with the three in front. The sizes have to fit 16 bits.
  header.setI16(0, int(payload.size()) + 4);
  header.setI16(2, command);
  packet += payload;
  QByteArray escape(3, '\0');
  escape[0] = 0;  // PASSTHROUGH, answered in place
  ByteRecord(escape.data(), 3).setI16(1, int(packet.size()));
  return escape + packet;
}

// Makes a zeroed record whose first word is its own size, then writes the given words at their
// byte offsets. The list is applied last, so a pair with offset 0 replaces the size: Record(14,
// {{0, 15}}) is 14 bytes long and says 15. The size has to be at least 2, and each offset has to
// leave room for its word.
QByteArray Record(int size, std::initializer_list<std::pair<int, int>> words = {}) {
  QByteArray r(size, '\0');
  const ByteRecord view(r.data(), size);
  view.setI16(0, size);
  for (const auto& [offset, value] : words)
    view.setI16(offset, value);
  return r;
}

void DriverEscapes(Corpus& corpus) {
  QByteArray queries;
  // Each of these commands gets a zeroed 600-byte record, which makes 609 bytes a packet. Command
  // 7 follows separately with a record of 68 bytes.
  for (int command : {2, 3, 4, 5, 6, 8, 10, 11, 12, 13, 14, 15, 16, 17, 6094, 6100, 6112, 6113, 6117, 6123, 6125,
                      6127, 6132, 6133, 6134, 6135, 6141})
    queries += Packet(command, Record(600));
  queries += Packet(7, Record(68));
  corpus.Add("driver_escape", "queries", Prefixed(1, queries));

  QByteArray page = Packet(6098, Record(22, {{2, 1}}));
  // The words at 8, 10, 12 and 14 are left, top, right and bottom, with the far edges exclusive:
  // 10, 10, 110, 60 is a box 100 wide and 50 high, the same one DriverLogs passes as QRect(10, 10,
  // 100, 50).
  page += Packet(6095, Record(110, {{8, 10}, {10, 10}, {12, 110}, {14, 60}, {16, 302}}));
  page += Packet(6096, Record(16, {{2, 3}, {4, 3}, {6, 1}}));
  page += Packet(6129, Record(18, {{2, 100}}));
  // This header spans 200 to 216 and 10 to 26, a square of 16 by 16 that matches the two bitmaps
  // after it.
  page += Packet(6095, Record(110, {{8, 200}, {10, 10}, {12, 216}, {14, 26}, {16, 303}}));
  // The word at 10 is the number of data bytes that follow: 16 rows of the 2 bytes named at offset
  // 6 make 32. The loop has to append exactly that many.
  QByteArray bitmap = Record(14, {{0, 15}, {2, 16}, {4, 16}, {6, 2}, {10, 32}});
  for (int row = 0; row < 16; ++row)
    bitmap += QByteArray("\x00\xFF", 2);
  page += Packet(6116, bitmap);
  // The same 16 by 16 bitmap, but with the word at 8 set and only six bytes of data, so the count
  // at 10 is 6 and no longer rows times row size.
  page += Packet(6116, Record(14, {{0, 15}, {2, 16}, {4, 16}, {6, 2}, {8, 1}, {10, 6}}) +
                           QByteArray("\x01\x00\xFF\x01\x1E\x02", 6));
  page += Packet(6097, PrinterBarcodeRecord{Symbologies::kCode128, 2, 40, 0, 1, 10, 10, 0, 0, 0, "A1"}.Encode());
  QByteArray other(3, '\0');
  // Escapes 2 to 6 carry no packet header: the choice byte, a length of 4 and four bytes of data.
  // The three-byte front is reused on each pass, which works because the sum copies it.
  for (int escape = 2; escape < 7; ++escape) {
    other[0] = char(escape);
    ByteRecord(other.data(), 3).setI16(1, 4);
    page += other + QByteArray("\x13\0\0\0", 4);
  }
  corpus.Add("driver_escape", "page", Prefixed(0, page));
}

void JobStreams(Corpus& corpus) {
  // The process number in the name keeps two runs at the same time from writing the same file; the
  // file is removed once its bytes are in the corpus.
  const QString path = QDir::temp().filePath(QStringLiteral("tandrel-seed-%1.prn").arg(QCoreApplication::applicationPid()));
  JobStream::Writer writer;
  if (!writer.open(path, nullptr))
    return;
  QByteArray packet = Packet(6096, Record(16, {{2, 3}, {4, 3}}));
  // The packet goes in whole, with the three bytes Packet puts in front of it.
  writer.packet({reinterpret_cast<const uint8_t*>(packet.constData()), static_cast<size_t>(packet.size())});
  writer.page(Sample(QImage::Format_RGB32));
  // The job has to be closed before the file is read back, or the seed could lack its end.
  writer.close(nullptr);
  corpus.Add("job_stream", "page", Corpus::ReadFile(path));
  QFile::remove(path);
}

void DriverLogs(Corpus& corpus) {
  // sizeof counts the bytes of the signature only as long as it is declared as an array; with a
  // pointer it would give the pointer's size.
  QByteArray log(DriverLog::kSignature, sizeof DriverLog::kSignature);
  DriverLog::appendLine(log, QStringLiteral("StartPage 1 (812 x 1218 dots)"));
  QByteArray header = Record(110, {{8, 10}, {10, 10}, {12, 110}, {14, 60}, {16, 302}});
  DriverLog::appendHeader(log, ByteRecord(header.data(), int(header.size())), QRect(10, 10, 100, 50), 1, true);
  QByteArray box = Record(16, {{2, 3}, {4, 3}, {6, 1}});
  DriverLog::appendElement(log, 6096, ByteRecord(box.data(), int(box.size())));
  // The fixed part is 46 bytes and the word at 44 holds the text length, so the five letters fill
  // bytes 46 to 50 and 46 + 5 gives the 51 allocated. A longer text needs all these numbers
  // changed together.
  QByteArray text = Record(51, {{0, 46}, {44, 5}});
  text.replace(46, 5, "HELLO");
  DriverLog::appendElement(log, 6115, ByteRecord(text.data(), int(text.size())));
  QByteArray barcode = PrinterBarcodeRecord{Symbologies::kCode128, 2, 40, 0, 1, 10, 10, 0, 0, 0, "A1"}.Encode();
  DriverLog::appendElement(log, 6097, ByteRecord(barcode.data(), int(barcode.size())), QStringLiteral(", symbology 24, 90 x 40 dots"));
  DriverLog::appendDone(log, 6117);
  DriverLog::appendLine(log, QStringLiteral("EndDoc \"seed\""));
  corpus.Add("driver_log", "page", log);
}

void Dibs(Corpus& corpus) {
  // With nine pixels a row takes 2, 5, 9, 27 and 36 bytes at these depths and is stored as 4, 8,
  // 12, 28 and 36, so each depth except 32 has padding.
  for (int bits : {1, 4, 8, 24, 32}) {
    TDib dib = TDib::FromImage(Sample(QImage::Format_RGB32), bits);
    corpus.Add("dib", QString("packed-%1").arg(bits), Prefixed(0, dib.ToPacked()));
    corpus.Add("dib", QString("file-%1").arg(bits), Prefixed(1, dib.ToBmpFile()));
  }
  const QByteArray indexed = DibCodec::ToPackedDib(Sample(QImage::Format_Indexed8));
  corpus.Add("dib", "codec-indexed", Prefixed(2, indexed));
  corpus.Add("dib", "codec-file", Prefixed(2, DibCodec::ToFileImage(DibCodec::ToPackedDib(Sample(QImage::Format_RGB32)))));
  // The low two bits hold the choice, 3 here after 0 to 2 above, and the bits over them hold a
  // further value of 15: 3 + 60 gives the byte 63.
  corpus.Add("dib", "turned", Prefixed(3 | (15 << 2), DibCodec::ToFileImage(indexed)));
}

// A presentation stream as an OLE container writes it: a standard clipboard format, no target
// device, aspect, index, advise flags, extent in 0.01 mm and the picture.
QByteArray Presentation(uint32_t format, const QByteArray& picture) {
  QByteArray bytes;
  // Ten 32-bit values, so the picture starts at byte 40. The first, 0xFFFFFFFF, says that a
  // standard format number follows; the 4 is the size of the target device part with nothing in
  // it; the 0 is reserved. The extent of 2540 by 1270 is 25.4 by 12.7 mm, and the last value has
  // to equal the picture's length.
  for (uint32_t v : {0xFFFFFFFFu, format, 4u, 1u, 0xFFFFFFFFu, 2u, 0u, 2540u, 1270u, uint32_t(picture.size())}) {
    char b[4];
    // The byte order is fixed here because the stream is little-endian whatever machine writes it.
    qToLittleEndian<uint32_t>(v, b);
    bytes.append(b, 4);
  }
  return bytes + picture;
}

void OlePresentations(Corpus& corpus) {
  const QString target = QStringLiteral("ole_presentation");
  corpus.Add(target, "dib", Presentation(OlePresentation::kDib, TDib::FromImage(Sample(QImage::Format_RGB32)).ToPacked()));
  const QDir wmf(QStringLiteral(TANDREL_SOURCE_DIR "/fuzz/seeds/wmf"));
  for (const QString& name : wmf.entryList(QDir::Files)) {
    const TMetaFilePict picture = TMetaFilePict::FromFile(Corpus::ReadFile(wmf.filePath(name)));
    // Files that do not yield a metafile picture are left out, as there would be no bits to wrap.
    // The EMF files below are wrapped as they are, without such a test.
    if (!picture.IsNull())
      corpus.Add(target, "wmf-" + name, Presentation(OlePresentation::kMetaFilePict, picture.Bits()));
  }
  const QDir emf(QStringLiteral(TANDREL_SOURCE_DIR "/fuzz/seeds/emf"));
  for (const QString& name : emf.entryList(QDir::Files))
    corpus.Add(target, "emf-" + name, Presentation(OlePresentation::kEnhMetaFile, Corpus::ReadFile(emf.filePath(name))));
}

void RasterPictures(Corpus& corpus) {
  corpus.Add("pcx", "rgb.pcx", PcxCodec::Write24Bit(Sample(QImage::Format_RGB32)));
  const QString tiff = fuzz::ScratchFolder() + "/seed.tif";
  // When the TIFF cannot be written its seed is skipped without marking the run as failed.
  if (RasterFiles::Write(Sample(QImage::Format_RGB32), RasterFiles::Kind::Tiff, tiff))
    corpus.Add("tiff", "rgb.tif", Corpus::ReadFile(tiff));
}

void BarcodeRecords(Corpus& corpus) {
  // The values are positional, so their order has to follow the fields of the struct. The fourth
  // one runs from 0 to 3 over the four records.
  const PrinterBarcodeRecord records[] = {
      {Symbologies::kCode128, 2, 50, 0, 1, 12, 10, PrinterBarcodeRecord::kAutoCD, 0, 0, "TANDREL-128"},
      {Symbologies::kInterleaved2of5, 3, 40, 1, 0, 0, 10, PrinterBarcodeRecord::kIncludeCD, 0, 0, "123456"},
      {Symbologies::kQrCode, 4, 0, 2, 0, 0, 4, 0, 1, 0, "https://example.org/\u00e9"},
      {Symbologies::kDataMatrix, 3, 0, 3, 0, 0, 1, 0, 0, 0, "DM 42"},
  };
  int n = 0;
  for (const PrinterBarcodeRecord& record : records)
    corpus.Add("barcode_record", QString("record-%1").arg(++n), record.Encode());
}

// The section in each form, after the form byte and the target's further choice bytes.
void AddSections(Corpus& corpus, const QString& target, const std::function<void(TIO&)>& save,
                 const QByteArray& choices = {}, const QString& prefix = {}) {
  // The index of a form is used three times: for its bytes, for its name and as the first byte of
  // the input. The names below therefore have to keep the order of SaveSection and be as many as
  // kSectionForms. For the label settings the binary seed starts with 0, then the choice byte 4,
  // then the section.
  const std::array<QByteArray, fuzz::kSectionForms> forms = fuzz::SaveSection(save);
  const char* names[] = {"binary", "text", "xml"};
  for (int form = 0; form < fuzz::kSectionForms; ++form)
    corpus.Add(target, prefix + QString::fromLatin1(names[form]), Prefixed(form, choices + forms[form]));
}

void VariableSections(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  int id = 0;
  // One variable of each listed kind, named Var1 to Var5, so that a single section holds all five
  // record layouts.
  for (int kind : {InputPrompted, InputComputerClock, InputFunctionOutput, InputDatabaseField, InputHeldValue}) {
    TVar* var = NewVarOfKind(&label, kind);
    var->InputType = kind;
    var->LongName = "Var" + QByteArray::number(++id);
    label.GetVariables().Add(var);
  }
  AddSections(corpus, "variable_section", [&](TIO& io) { label.SaveVars(io); });
}

// A label's settings with guide lines, revisions and a password, as the current version writes them.
void LabelSettings(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  TLabelSettings& settings = label.GetSettings();
  settings.GuideLines = {TGuideLine{TLPoint(0, 1500), TUnit(TUnit::Mm, 15.0, 300), true}};
  settings.RevisionHistory = {"1,\"first\""};
  // The count is kept apart from the list, so it has to be raised with every entry added to
  // RevisionHistory.
  settings.nRevisions = 1;
  settings.SetPassword("secret");
  const char currentVersion = 4;  // the choice byte: a label of the current version
  AddSections(corpus, "label_settings", [&](TIO& io) { settings.Save(io, &label); }, QByteArray(1, currentVersion));
}

// A box, a text, a barcode and a paragraph, a text computed from a held variable.
void FillSeedLabel(TLabel& label, bool stock) {
  // Fills a label for LabelDocuments. The order matters at the end: the operator needs the held
  // variable as its input, and the text can be linked only once the operator has its output
  // variable. A stock gets everything but the paragraph.
  TVars& vars = label.GetVariables();
  TVar* held = vars.Create("Var1");
  held->InputType = InputHeldValue;
  label.AttachObject(new TRectangle(&label, label.IncObjectCount(), 100, 100, 800, 400, false, false, false));
  auto* text = new TText(&label, label.IncObjectCount(), 100, 900);
  text->Contents = TVoraContents(QStringLiteral("Text"));
  label.AttachObject(text);
  auto* barcode = new TBarcode(&label, label.IncObjectCount(), 100, 1500);
  barcode->SetCurrentValue(TVoraContents(QStringLiteral("12345")), -1, -1);
  label.AttachObject(barcode);
  if (!stock)
    label.AttachObject(new TParagraph(&label, label.IncObjectCount(), 1200, 100));
  auto* conc = new TConcOperator(&label, 1, vars, true);
  label.GetOperators().Add(conc);
  conc->AppendVar(held);
  text->LinkVariable(conc->OutputVars[0]);
  label.AddGuideLine(true, TLPoint(0, 700));
}

// A summary set as the program writes it; a label file with its streams and summary sets, the
// same label in the text form, and a stock file. The shipped printers are the spooler's, so the
// files carry a printer's set-up as a label made on a computer with that printer does.
void LabelDocuments(Corpus& corpus) {
  PropertySet summary(PropertySetStorage::kSummaryInformation);
  // Numbers 2 and 4 are the title and the author in the standard summary information set.
  summary.first().writeText(2, QStringLiteral("Title"));
  summary.first().writeText(4, QStringLiteral("Author"));
  corpus.Add("property_set", "summary.bin", summary.toBytes());
  fuzz::PrepareLabelFiles();
  for (const QString& name : {QStringLiteral("label.lbl"), QStringLiteral("label.lbt")}) {
    const QString path = fuzz::ScratchFolder() + "/seed-" + name;
    // A file left by an earlier run is removed, so that the document starts out new and not from
    // old contents.
    QFile::remove(path);
    voraDocument document;
    document.SetDocPath(path);
    if (name.endsWith(QStringLiteral(".lbt"))) {
      // A file that starts as the text form stays in it.
      QFile made(path);
      if (made.open(QIODevice::WriteOnly))
        made.write("[GENERAL]\r\nMagic=Corvane\r\n\r\n\r\n\r\n\r\n");
      // The stub has to be closed, and so on disk, before InitDoc and PreOpen look at the path.
      made.close();
    }
    document.InitDoc();
    if (name.endsWith(QStringLiteral(".lbt")))
      document.PreOpen();
    document.GetLabel()->GetSettings().SummaryTitle = TVoraContents(QStringLiteral("Title"));
    FillSeedLabel(*document.GetLabel(), false);
    document.SetDirty();
    // The seeds below are read from the file, so the document has to be filled, marked dirty and
    // committed first.
    document.Commit(true);
    corpus.Add("label_document", name, Corpus::ReadFile(path));
    corpus.Add("label_resave", name, Corpus::ReadFile(path));
    if (name.endsWith(QStringLiteral(".lbl"))) {
      // The preview target's first byte tells the two file kinds apart: 0 for a label here, 1 for
      // the stock file below.
      corpus.Add("label_preview", name, QByteArray(1, '\0') + Corpus::ReadFile(path));
      corpus.Add("label_document", "many-entries.lbl", WithManyEntries(Corpus::ReadFile(path)));
    }
  }
  const QString stockPath = fuzz::ScratchFolder() + "/seed-stock.stk";
  TStockDocument stock;
  stock.SetDocPath(stockPath);
  stock.InitDoc();
  TLabelSettings& settings = stock.GetLabel()->GetSettings();
  settings.bSheetLayout = true;
  settings.LabelSizeX = 5000;
  settings.LabelSizeY = 3000;
  settings.WebX = 3;
  FillSeedLabel(*stock.GetLabel(), true);
  stock.SetDirty();
  stock.Commit(true);
  corpus.Add("stock_document", "stock.stk", Corpus::ReadFile(stockPath));
  corpus.Add("label_preview", "stock.stk", QByteArray(1, '\1') + Corpus::ReadFile(stockPath));
  fuzz::ForgetErrors();
}

// Two inputs, joined, and a part of one of them.
void FunctionSections(Corpus& corpus) {
  // Builds four operators numbered 1 to 4 on the variables A and B, one of each class used here,
  // so that one section holds a join, a subset, a table lookup and an external function.
  fuzz::PrepareLabels();
  TLabel label;
  TVars& vars = label.GetVariables();
  TVar* a = vars.Create("A");
  TVar* b = vars.Create("B");
  auto* conc = new TConcOperator(&label, 1, vars, true);
  conc->Separator = "#2C";
  label.GetOperators().Add(conc);
  conc->AppendVar(a);
  conc->AppendVar(b);
  auto* subset = new TSubsetOperator(&label, 2, vars, true);
  subset->Offset = 2;
  label.GetOperators().Add(subset);
  subset->AddInputVar(a);
  auto* lookup = new TSeekOperator(&label, 3);
  // A table name with a space has to be quoted in SQL, so the statement made below covers that
  // case too.
  lookup->TableName = "Order Items";
  label.GetOperators().Add(lookup);
  lookup->AddInputVar(a);
  TVoraField field;
  field.Number = 1;
  field.name = "Code";
  field.bSelected = true;
  lookup->Fields.Add(field);
  // The condition is filled in before it is moved into the list; after the move this variable no
  // longer holds it.
  auto condition = lookup->Parameters.Create("Code");
  condition->Variable = a;
  lookup->Parameters.Add(std::move(condition));
  lookup->bUseFilter = true;
  // Comes after the table, the field, the condition and the filter flag, since a statement made
  // earlier could not take them in.
  lookup->CreateSQLStatement();
  auto* plugin = new TExternalOperator(&label, 4);
  plugin->ProviderName = "PROVIDER";
  plugin->Set_Definition(QStringLiteral("Größe"));
  label.GetOperators().Add(plugin);
  plugin->AddInputVar(b);
  // Writes variables, operators and databases one after the other. Only the text form needs a new
  // section named before the later parts; for the other forms the cast gives null and the step is
  // skipped. Without it the text keys would land in the section of the part before.
  AddSections(corpus, "function_section", [&](TIO& io) {
    label.SaveVars(io);
    if (auto* text = dynamic_cast<TProfileIO*>(&io))
      text->SetSection("FUNCTIONS", "function");
    label.SaveOperators(label.GetOperators(), io, false);
    if (auto* text = dynamic_cast<TProfileIO*>(&io))
      text->SetSection("DATABASES", "databases");
    label.SaveDatabases(io, false);
  });
}

// A provider storage of a few bytes.
void ProviderStorages(Corpus& corpus) {
  fuzz::PrepareLabels();
  TExternalOpProviderStorage storage;
  QFile file(storage.StoragePath);
  if (file.open(QIODevice::WriteOnly)) {
    // Fourteen letters and three control bytes make 17. The length is needed because the first of
    // the three is a zero, where a C string would end.
    file.write("provider bytes\0\1\2", 17);
    // Closed before the storage is saved, so that the bytes are in the file and not still in a
    // buffer.
    file.close();
  }
  AddSections(corpus, "provider_storage", [&](TIO& io) { storage.Save(io); });
}

// Pictures embedded as a packed DIB and as PNG, taken from the clipboard (they have no file).
void PictureRecords(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  QMimeData data;
  TClipboard clipboard(data);
  TDib dib(24, 16, 8);
  for (int y = 0; y < 16; ++y)
    dib.ScanLine(y)[y] = 0;
  clipboard.SetDib(dib);
  TGraphics picture(&label, 1, 100, 100, clipboard, TGraphics::kRasterFormat);
  // The flag is global and read while a record is written, so it is set around each save and its
  // old value kept. It is put back before AddSections, whose three seeds therefore follow the
  // desktop's own setting.
  const bool compress = DeskTop.bCompressGraphics;
  for (bool png : {false, true}) {
    DeskTop.bCompressGraphics = png;
    const QByteArray binary = fuzz::SaveBinarySection([&](TIO& io) { picture.WriteRecord(io, false); });
    // The 0 is the binary form's byte, the same one AddSections would put there, so these seeds
    // are read like the others of the target.
    corpus.Add("picture_record", png ? QStringLiteral("png") : QStringLiteral("dib"), Prefixed(0, binary));
  }
  DeskTop.bCompressGraphics = compress;
  AddSections(corpus, "picture_record", [&](TIO& io) { picture.WriteRecord(io, false); });
}

// A rectangle, an ellipse, a text and a group of the two shapes; the kind bytes (the target's table:
// rectangle 0, ellipse 3, text 4, group 5) go between the form byte and the section.
void ObjectRecords(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  auto* shape = new TRectangle(&label, label.IncObjectCount(), 100, 100, 800, 400, false, false, false);
  // The last argument makes the shape an ellipse; the rectangle above passes false.
  auto* ellipse = new TRectangle(&label, label.IncObjectCount(), 1000, 100, 600, 600, false, false, true);
  auto* text = new TText(&label, label.IncObjectCount(), 100, 900);
  text->Contents = TVoraContents(QStringLiteral("Text"));
  for (TObject* object : {static_cast<TObject*>(shape), static_cast<TObject*>(ellipse), static_cast<TObject*>(text)})
    label.AttachObject(object);
  // The group is made and attached after its members, which keeps the objects in the order of the
  // kind bytes given below.
  auto* group = new TGroup(&label, label.IncObjectCount());
  group->AddMember(*shape);
  group->AddMember(*ellipse);
  label.AttachObject(group);
  for (TObject* object : label.GetObjects())
    object->Update();
  // The first of the five choice bytes is the number of records less one: 3 for the four objects
  // here, 0 for the single paragraph below. The kinds then follow in the order the objects were
  // attached, so a new object needs its kind added and the count raised.
  AddSections(
      corpus, "object_records",
      [&](TIO& io) {
        for (TObject* object : label.GetObjects())
          object->WriteRecord(io, false);
      },
      QByteArray("\x03\x00\x03\x04\x05", 5));
  // The whole section of those objects, for a label and for the clipboard (the target's second byte).
  for (const char choice : {'\x00', '\x02'})
    AddSections(
        corpus, "object_section", [&](TIO& io) { label.SaveObjects(label.GetObjects(), io, choice != 0); },
        QByteArray(1, choice), choice ? QStringLiteral("clipboard-") : QString());
  // A justified paragraph with best fit by scale and auto height (the target's kind 6).
  TParagraph paragraph(&label, label.IncObjectCount(), 100, 100);
  // The paragraph is a local object that is not attached to the label, so it is written directly
  // and is no part of the sections saved above.
  paragraph.Contents = TVoraContents(QStringLiteral("Words of a paragraph\r\nbroken to its box"));
  paragraph.Justification = 0;
  paragraph.bBestFit = true;
  paragraph.bFitBySize = false;
  paragraph.bAutoHeight = true;
  AddSections(
      corpus, "object_records", [&](TIO& io) { paragraph.WriteRecord(io, false); }, QByteArray("\x00\x06", 2),
      QStringLiteral("paragraph-"));
}

// A copy of a box and of a text whose variable a function computes from a prompted one.
void ClipboardRecords(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  TVars& vars = label.GetVariables();
  TVar* input = vars.CreatePrompted("A");
  auto* conc = new TConcOperator(&label, 1, vars, true);
  label.GetOperators().Add(conc);
  conc->AppendVar(input);
  auto* box = new TRectangle(&label, label.IncObjectCount(), 100, 100, 800, 400, false, false, false);
  auto* text = new TText(&label, label.IncObjectCount(), 100, 900);
  for (TObject* object : {static_cast<TObject*>(box), static_cast<TObject*>(text)}) {
    label.AttachObject(object);
    // Copy works on the selection, so each object is added to it as soon as it is attached.
    label.Select(object, true);
  }
  text->LinkVariable(conc->OutputVars[0]);
  QMimeData mime;
  // The clipboard object stands on a local QMimeData, which has to outlive it; the record is read
  // back from there under its format name. If the copy does not succeed there is no seed.
  TClipboard clipboard(mime);
  if (label.Copy(clipboard))
    corpus.Add("clipboard_record", "box-and-text", clipboard.GetData(QStringLiteral("VORA Label")));
}

// A schema (its length in two bytes first) and its table, delimited and fixed width.
void TextTables(Corpus& corpus) {
  auto add = [&](const QString& name, const QByteArray& schema, const QByteArray& table) {
    // The length goes low byte first. The fixed-width schema is 88 bytes long, so its input starts
    // with 58 00 in hex. Two bytes limit a schema to 65535.
    corpus.Add("text_table", name, char(schema.size() & 0xff) + QByteArray(1, char(schema.size() >> 8)) + schema + table);
  };
  // The rows hold a separator inside quotes, a quote written as two, and a last row without
  // quotes.
  add(QStringLiteral("delimited"),
      "[TABLE]\r\nFileType=VARYING\r\nDelimiter=\"\r\nSeparator=,\r\nField1=Code,CHAR,8,0,0\r\n"
      "Field2=Name,CHAR,20,0,0\r\n",
      "\"A1\",\"Apple, red\"\r\n\"B2\",\"Pear \"\"Abate\"\"\"\r\nC3,Plum\r\n");
  // The last number of a field is its offset: Code takes columns 0 to 3 and Name the ten from 4
  // on. The first row fills all 14 columns, the second ends after 8.
  add(QStringLiteral("fixed"),
      "[TABLE]\r\nFileType=FIXED\r\nCharSet=UTF8\r\nField1=Code,CHAR,4,0,0\r\nField2=Name,CHAR,10,0,4\r\n",
      "A1  Apple     \r\nB2  Pear\r\n");
}

// Statements written by hand for a lookup, each after its choice byte (bit 0 folds names to lower
// case): ones the grammar takes and ones it refuses.
void LookupStatements(Corpus& corpus) {
  corpus.Add("lookup_statement", "select",
             Prefixed(0, "SELECT \"a b\", [c], `d` AS e FROM t LEFT JOIN u USING (k) WHERE x = 'it''s' AND y = ? "
                         "GROUP BY c HAVING count(*) > 1 ORDER BY 1 DESC LIMIT 5 OFFSET 2"));
  corpus.Add("lookup_statement", "expressions",
             Prefixed(1, "SELECT TOP 3 DISTINCT CASE WHEN a NOT BETWEEN -1 AND 2.5e3 THEN upper(b || 'x') ELSE NULL "
                         "END, CAST(q AS numeric(10,2)), c NOT IN (1, ?) FROM s.t AS x CROSS JOIN v"));
  // The letters beyond ASCII are spelled as UTF-8 bytes, so the seed does not depend on the
  // encoding the compiler uses for literals.
  corpus.Add("lookup_statement", "beyond-ascii", Prefixed(1, "SELECT 'Gr\xc3\xbc\xc3\x9f' AS \"N\xc2\xb7\" FROM t"));
  // PostgreSQL joins string constants that are separated by a line break and keeps the escape
  // rules of the first, so \' in the second part is a quote inside the string and the call after
  // it is code. Read without that rule, the second part ends at the backslash and the call lies
  // inside another string, which the last quote closes.
  corpus.Add("lookup_statement", "continued-string",
             Prefixed(1, "SELECT E'a'\n'\\' ', pg_read_file($$/etc/hostname$$) AS code -- '"));
  corpus.Add("lookup_statement", "call", Prefixed(0, "SELECT load_extension('/x.so') /* c */"));
}

// Minimal shared libraries as an ODBC driver's is read and as a module is looked at before it is
// loaded: an ELF header, a segment loading the whole file and a dynamic section naming the library,
// in the 64-bit little-endian and the 32-bit big-endian forms, whole and cut short.
void ElfLibraries(Corpus& corpus) {
  for (const bool wide : {true, false}) {
    QByteArray elf;
    // Writes the low bytes of a value, lowest first for the 64-bit form and highest first for the
    // other: put(3, 2) gives 03 00 or 00 03.
    const auto put = [&](quint64 value, int width) {
      for (int i = 0; i < width; ++i)
        elf += char((value >> ((wide ? i : width - 1 - i) * 8)) & 0xff);
    };
    const int word = wide ? 8 : 4, headerSize = wide ? 64 : 52, segmentSize = wide ? 56 : 32;
    const QByteArray names("\0libsqlite3odbc-0.9998.so\0", 26);
    // Layout: header, two segment entries, four dynamic entries of two words, names. In the 64-bit
    // form the dynamic section is at 64 + 112 = 176, the names at 240 and the end at 266; in the
    // 32-bit form these are 116, 148 and 174.
    const int dynamicAt = headerSize + 2 * segmentSize, namesAt = dynamicAt + 4 * 2 * word;
    const int total = namesAt + int(names.size());
    // The literal is split because E is a hex digit and would otherwise become part of the escape.
    // Four bytes of magic, class, byte order, version and nine zeros make the 16 bytes of
    // identification.
    elf += QByteArray("\x7f" "ELF") + char(wide ? 2 : 1) + char(wide ? 1 : 2) + char(1) + QByteArray(9, '\0');
    // Type 3 is a shared object, and the machine is x86-64 or MIPS to suit the byte order. The
    // segment table follows the header directly, and the section table offset is 0 because there
    // is none.
    put(3, 2), put(wide ? 62 : 8, 2), put(1, 4), put(0, word), put(headerSize, word), put(0, word), put(0, 4);
    put(headerSize, 2), put(segmentSize, 2), put(2, 2), put(0, 2), put(0, 2), put(0, 2);
    // The two forms order the fields differently: the flags come second in the 64-bit entry and
    // second to last in the 32-bit one. Addresses equal file offsets, so the string table address
    // in the dynamic section is also its place in the file.
    const auto segment = [&](int type, int offset, int size) {
      put(type, 4);
      if (wide)
        put(4, 4), put(offset, 8), put(offset, 8), put(offset, 8), put(size, 8), put(size, 8), put(8, 8);
      else
        put(offset, 4), put(offset, 4), put(offset, 4), put(size, 4), put(size, 4), put(4, 4), put(4, 4);
    };
    segment(1, 0, total);
    segment(2, dynamicAt, 4 * 2 * word);
    // The tags are string table address, string table size, library name and end. The name's value
    // is an offset into the names, 1 to step over the leading zero byte.
    for (const auto& [tag, value] : {std::pair{5, namesAt}, std::pair{10, int(names.size())}, std::pair{14, 1}, std::pair{0, 0}})
      put(tag, word), put(value, word);
    elf += names;
    const QString form = wide ? QStringLiteral("elf64-little") : QStringLiteral("elf32-big");
    corpus.Add("elf_soname", form, elf);
    corpus.Add("elf_extent", form, elf);
    // Cut where the names begin: the 64-bit file keeps 240 bytes while its load segment still
    // claims 266.
    corpus.Add("elf_extent", form + QStringLiteral("-cut-short"), elf.left(namesAt));
  }
}

// Barcode object records of the current version in the three forms, each input prefixed with the
// choice of that version and of its form.
void BarcodeObjects(Corpus& corpus) {
  fuzz::PrepareLabels();
  TLabel label;
  for (int symbology : {Symbologies::kCode128, Symbologies::kQrCode, 7}) {
    TBarcode barcode(&label, 1, 100, 100);
    barcode.BarcodeData.Symbology = symbology;
    barcode.Contents = TVoraContents("400638133393");
    // The outer Prefixed below adds its byte last, so it stands first: the version's choice 2,
    // then the form, then the record.
    const auto forms = fuzz::SaveSection([&](TIO& io) { barcode.WriteRecord(io, false); });
    for (int form = 0; form < fuzz::kSectionForms; ++form)
      corpus.Add("barcode_object", QString("symbology-%1-form-%2").arg(symbology).arg(form),
                 Prefixed(2, Prefixed(form, forms[form])));
  }
}

void CodePageTexts(Corpus& corpus) {
  // The text mixes Latin, Cyrillic, Hebrew, Arabic, Thai, Japanese and Korean characters. Of the
  // pages listed by number after the 0, only 65001, which is UTF-8, can hold them all.
  const QString text = QStringLiteral("Tandrel \u00e9\u00df\u20ac \u0416 \u05d0 \u0627 \u0e01 \u65e5\u672c \ud55c");
  // The choice byte is the index in this list, as most page numbers do not fit a byte: 65001 is
  // sent as 15. Inserting a page therefore shifts the bytes of those after it.
  const int codePages[] = {0, 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 65001};
  for (int i = 0; i < int(std::size(codePages)); ++i)
    corpus.Add("code_pages", QString("cp%1").arg(codePages[i]), Prefixed(i, CodePages::toNarrow(text, codePages[i])));
}

void RichTexts(Corpus& corpus) {
  QTextDocument document;
  QTextCursor cursor(&document);
  QTextCharFormat format;
  format.setFontFamilies({QStringLiteral("Liberation Sans")});
  format.setFontPointSize(10);
  cursor.insertText(QStringLiteral("Tandrel "), format);
  // The same format object is changed from run to run, so settings add up: the last run is still
  // bold, red and 15.5 points when it becomes italic and underlined.
  format.setFontWeight(QFont::Bold);
  format.setForeground(QColor(200, 0, 0));
  // RTF gives font sizes in half points, so 15.5 is written as a whole number, 31, where rounding
  // to points would lose it.
  format.setFontPointSize(15.5);
  cursor.insertText(QStringLiteral("caf\u00e9 \u20ac\t\u65e5\u2028x"), format);
  QTextBlockFormat centred;
  centred.setAlignment(Qt::AlignHCenter);
  cursor.insertBlock(centred);
  format.setProperty(RtfProperty::MarkedSpan, true);
  format.setFontItalic(true);
  format.setFontUnderline(true);
  cursor.insertText(QStringLiteral("kept"), format);
  corpus.Add("rtf_reader", QStringLiteral("written"), RtfWriter::Write(document));
  corpus.Add("rtf_reader", QStringLiteral("hand-made"),
             "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
             "{\\*\\x y}{\\pict\\bin4 abcd}\\uc2\\u-300\\'c1\\'c2 \\'cf\\fl\\fs24 a\\fl0 b\\qr\\par}");
}

// The dynamic-value file the counter label writes, its Serial counter under its own name and under
// a name it had.
void DynamicValueFiles(Corpus& corpus) {
  voraDocument document;
  TVar* serial = fuzz::MakeCounterLabel(document);
  TLabel& label = *document.GetLabel();
  label.SaveDynamicValues();
  const QString path = label.GetDvvPath();
  // Read before the second save, which writes the renamed counter to the same label's file.
  corpus.Add("dynamic_values", "written", Corpus::ReadFile(path));
  serial->LongName = "Lot";
  label.SaveDynamicValues();
  corpus.Add("dynamic_values", "renamed", Corpus::ReadFile(path));
  QFile::remove(path);
}

}  // namespace

int main(int argc, char** argv) {
  // Exit codes: 2 for a wrong call, 1 when at least one seed could not be written, 0 otherwise.
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
    return 2;
  }
  fuzz::Initialize();
  Corpus corpus(QString::fromLocal8Bit(argv[1]));
  // The makers share one signature, so the braces form a list of function pointers that are called
  // in this order. A new maker writes seeds only once it is listed here.
  for (const auto& make : {CompoundFiles, TypedStreams, IniFiles, Registries, Printers, DriverEscapes, JobStreams, DriverLogs, Dibs,
                           RasterPictures, BarcodeRecords, BarcodeObjects, VariableSections, FunctionSections,
                           LabelSettings, ProviderStorages, PictureRecords, ObjectRecords, TextTables, LookupStatements, ElfLibraries,
                           CodePageTexts, RichTexts, OlePresentations, ClipboardRecords,
                           LabelDocuments, DynamicValueFiles})
    make(corpus);
  return corpus.Failed() ? 1 : 0;
}
