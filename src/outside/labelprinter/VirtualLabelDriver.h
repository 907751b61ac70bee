#pragma once
// The virtual label-printer driver: one instance per printer device context. It answers the
// private PASSTHROUGH escape packets of the maker's label printers from its profile, keeps a log
// of every escape it receives (DriverLog.h: records, made readable lines when read), and renders
// each page to a PNG file in its output folder: the printer-resident elements it draws itself as their escapes arrive, then the ordinary
// drawing that the device context hands over with EndPage.
//
// Print to file: when StartDoc's output is a path (anything but empty or a port name ending in
// ':', such as "LPT1:"), the driver writes the document's job stream there (JobStream.h): every
// PASSTHROUGH packet as received and every page's drawing as a 1-bit raster. The file is created
// or emptied, never through a link at its place; a caller that appends jobs to one file prints
// each into a file of its own first. The answers, the log and the page images stay as they are.
//
// Output that cannot be written fails the job as a printer error would: a page image or log
// records the folder does not take fail EndPage (LastError names the file and the reason), and a
// document that is aborted takes back the page images it wrote, so that the output folder shows
// only jobs that printed.

#include "outside/barcode/PrinterBarcodeRecord.h"
#include "outside/image/MonoPng.h"
#include "outside/labelprinter/DocumentPages.h"
#include "outside/labelprinter/GlyphStamps.h"
#include "outside/labelprinter/JobStream.h"
#include "outside/labelprinter/MonoPage.h"
#include "outside/labelprinter/VirtualPrinterProfile.h"
#include "platform/ByteRecord.h"
#include "platform/DevMode.h"
#include "platform/FileDescriptor.h"
#include "platform/PrinterDriver.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QRawFont>
#include <QRect>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class VirtualLabelDriver : public PrinterDriver {
public:
  static constexpr int kPacketHeader = 6;  // length word, command word, result word
  static constexpr int kLongPacket = 0xFFFF;  // length word of a packet that runs to the end of the call
  static constexpr int kPngQuality = 80;  // PNG's quality 80 is zlib's level 1

  VirtualLabelDriver(std::shared_ptr<const VirtualPrinterProfile> profile, DevMode devMode, QString outputFolder);
  ~VirtualLabelDriver() override;
  VirtualLabelDriver(const VirtualLabelDriver&) = delete;
  VirtualLabelDriver& operator=(const VirtualLabelDriver&) = delete;

  int DeviceCaps(int index) const override;
  // PASSTHROUGH packets are answered in place in the input (Escape) or in the output, into which
  // the input is copied first (ExtEscape).
  int Escape(int escape, std::span<uint8_t> input, std::span<uint8_t> output) override;
  void SelectFont(const LOGFONT& font) override;
  int StartDoc(const QString& documentName, const QString& output) override;
  int StartPage() override;
  int EndPage(const QPicture& page) override;
  int EndDoc() override;
  int AbortDoc() override;
  void TakeBackDocument() override;
  QString LastError() const override { return lastError_; }
  QList<DeviceFontFace> DeviceFonts() const override;

  // A file name made of the safe characters of a text.
  static QString fileNameOf(const QString& text);

  const VirtualPrinterProfile& profile() const { return *profile_; }
  const DevMode& devMode() const { return devMode_; }
  int resolutionX() const { return profile_->resolutionX; }
  int resolutionY() const { return profile_->resolutionY; }
  // The page size in dots, from the DEVMODE's paper and orientation.
  QSize pageSize() const;

  // Whether pages are drawn and written as images (the default); without them the driver keeps
  // only its escape log.
  void setPageImages(bool on) { pageImages_ = on; }

  // The file StartDoc's output names, or empty when it names none.
  static QString outputFile(const QString& output);

  // The newest lines of the escape log, held in memory as records: at least kLogTail of them (all
  // while fewer were written), so that a long job keeps a bounded log; the log file keeps every line.
  static constexpr int kLogTail = 10000;
  QStringList log() const;
  // The log file gets the waiting records in one write at the end of every page and document (a
  // session that keeps its document open shows its pages) and when kFlushBytes are waiting.
  static constexpr qsizetype kFlushBytes = 1024 * 1024;
  QString logPath() const;
  // The newest page images' paths: at least kPageTail of them, so that a long job keeps a bounded list.
  static constexpr int kPageTail = 1000;
  QStringList pageFiles() const { return pageFiles_; }

private:
  struct Element {
    QRect rect;
    QRect band;  // the part printed now: the whole rectangle unless the profile prints in bands
    QColor color = Qt::black;
    int kind = 0;
    int number = 0;
    bool bandGiven = false;  // NEXTBAND gave the band; the next answer is the empty band
    // A clock element's kind (1 time, 2 date; 0 none) and the steps its clock is offset by: days,
    // months and years of a date, seconds, minutes and hours of a time.
    int clock = 0;
    std::array<int, 3> clockOffset{};
  };

  int answerPacket(char* packet, int size);
  int answer(int command, const ByteRecord& payload, int& result);
  int answerQuery(int command, const ByteRecord& payload, int& result);
  int answerElement(int command, const ByteRecord& payload);
  int drawElement(int command, const ByteRecord& payload);
  int announceElement(const ByteRecord& payload, int& result);
  void answerFontQuery(const ByteRecord& payload);
  void answerParameter(const ByteRecord& payload, int& result);
  void answerProductionQuery(const ByteRecord& payload, int& result);
  QList<int> cycleItems() const;

  // The page's drawing: on the 1-bit page of a monochrome printer, else on the colour page, inside
  // the element's band while one is printed in bands.
  void fillArea(const QRect& area, const QColor& color);
  void paintArea(const QRect& area, const std::function<void(QPainter&)>& draw);
  bool drawBars(const PrinterBarcodeRecord::Layout& layout, QPoint at);
  bool stampBarcodeText(const PrinterBarcodeRecord::Layout& layout, QPoint at);
  // The face's outlines, made once.
  const QRawFont& rawFont(const GlyphStamps::Face& face);
  void drawDarkDots(const QImage& symbol, QPoint at);
  QRect pageRect() const { return monochrome() ? mono_.rect() : page_.rect(); }
  bool monochrome() const { return !profile_->color; }
  void openPage();

  void drawBox(const ByteRecord& payload);
  QString drawBarcode(const ByteRecord& payload);
  void drawEllipse(const ByteRecord& payload);
  void drawText(const ByteRecord& payload, const QString& text, bool shortHeader);
  // The code page of a text element's narrow text: its resident font's, in the character set the
  // context selected the font in.
  int textCodePage(const ByteRecord& payload) const;
  // The element's text, a clock element's picture replaced by the printer's clock reading.
  QString printedText(const QString& text) const;
  void drawCardGraphic(const ByteRecord& payload);
  void drawInverse(const ByteRecord& payload);
  void drawBitmap(const ByteRecord& payload);
  static int pixelBits(int width, int bytesPerRow);
  void drawPcx(const QByteArray& pcx);
  void drawRows(const QByteArray& rows, QSize size, int bytesPerRow, int bits);

  // A readable line for the driver's rarer events.
  void write(const QString& line);
  // Keeps the record the function appends: in the tail in memory and for the file.
  template <typename Append>
  void logRecord(Append append) {
    trimLogTail();
    tailStarts_.append(tail_.size());
    append(tail_);
    pending_.append(tail_.constData() + tailStarts_.last(), tail_.size() - tailStarts_.last());
    if (pending_.size() >= kFlushBytes) flushLog();
  }
  void trimLogTail();
  // Opens the escape log to append to, with its signature when it is new; logError_ says why not.
  void openLog();
  // False when waiting records could not be written.
  bool flushLog();
  // False, with lastError_ set, when the page image could not be written.
  bool writePage();
  // The page as a 1-bit image, dark where it is darker than middle grey.
  QImage monoPage() const;
  bool endStream();
  void removePages(const DocumentPages& pages);
  QPainter& painter();
  // Pages are drawn for their images or for the job stream.
  bool drawsPages() const { return pageImages_ || stream_.isOpen(); }

  std::shared_ptr<const VirtualPrinterProfile> profile_;
  DevMode devMode_;
  QString outputFolder_;
  QString documentTitle_;
  // The escape log's newest records and where each begins; the records not yet in the file.
  QByteArray tail_;
  QList<qsizetype> tailStarts_;
  QByteArray pending_;
  FileDescriptor logFile_;  // open from the first write on, unbuffered: pending_ is the buffer
  QString logError_;  // why the log was last not written
  QStringList pageFiles_;
  // The page images of the document being printed, which an abort takes back.
  DocumentPages documentPages_;
  DocumentPages endedPages_;  // the pages of the document EndDoc ended last
  QString lastError_;
  JobStream::Writer stream_;
  // The page being drawn, 1 bit a dot for a monochrome printer, else 32 bits; its buffer stays
  // from page to page while the size stays.
  MonoPage mono_;
  MonoPng::Encoder png_;  // the 1-bit pages' images, each coded from the one before
  QImage page_;
  QRect clip_;  // the band being printed, or all the page
  bool pageOpen_ = false;
  std::unique_ptr<QPainter> painter_;
  Element element_;
  // The face and character set of the font the context selected as the last escape came.
  QString selectedFace_;
  int selectedCharSet_ = 0;
  QHash<int, QByteArray> lastBitmaps_;  // each element's last bitmap, for the repeat packet
  // The texts drawn on 1-bit pages, by font, size, place, colour and text; emptied when full.
  static constexpr int kMaxTextStamps = 256;
  struct TextStampKey {
    int height, quarters, flags;
    QRect rect;
    QRgb color;
    QString face, text;
    bool operator==(const TextStampKey&) const = default;
    friend size_t qHash(const TextStampKey& key, size_t seed) {
      return qHashMulti(seed, key.height, key.quarters, key.flags, key.rect.x(), key.rect.y(), key.rect.width(),
                        key.rect.height(), key.color, key.face, key.text);
    }
  };
  QHash<TextStampKey, MonoPage::Stamp> textStamps_;
  GlyphStamps glyphStamps_;  // the glyphs the texts are made of
  GlyphStamps barcodeGlyphs_;  // those of the barcodes' lines, drawn as their own font and layout draw them
  // The fonts of the barcodes' lines, whose places name them in barcodeGlyphs_; emptied with it when full.
  static constexpr size_t kMaxBarcodeFonts = 16;
  std::vector<QRawFont> barcodeFonts_;
  // The resident fonts' outlines at a height in dots, by face and height: a font made anew for
  // each text would load its glyphs anew. Emptied when full.
  static constexpr int kMaxRawFonts = 64;
  QHash<GlyphStamps::Face, QRawFont> rawFonts_;
  int pageNumber_ = 0;
  int productionCycle_ = 0;
  int copies_ = 1;
  bool pageImages_ = true;
};
