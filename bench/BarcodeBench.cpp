// Drawings per second of Code 128 (20 characters) and QR Code (100 characters): through the barcode
// engine as a label draws them (lay out, then paint at the printer's resolution), and through Zint
// directly (encode, then paint its modules the same way). Each drawing has a new value, so both
// encode every time; a redrawn value shows what the engine's symbol cache saves.

#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <zint.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kDotsPerMm = 8.0;  // a 203 dpi printer
constexpr auto kRunTime = std::chrono::seconds(3);

QString Code128Value(int i) { return QString("LABEL-%1").arg(i, 14, 10, QChar('0')); }

QString QrValue(int i) {
  const QString head = QString("https://example.com/item/%1?lot=").arg(i, 10, 10, QChar('0'));
  return head + QString(100 - head.size(), 'A');
}

// Drawings per second of each way of drawing. The ways take turns in short rounds for about
// kRunTime, so that a machine busy with other work slows them alike.
std::vector<double> Rates(const std::vector<std::function<void(int)>>& ways) {
  using Clock = std::chrono::steady_clock;
  std::vector<Clock::duration> spent(ways.size(), Clock::duration::zero());
  std::vector<int> drawn(ways.size(), 0);
  const Clock::time_point end = Clock::now() + kRunTime;
  for (int round = 0; Clock::now() < end; ++round) {
    for (size_t w = 0; w < ways.size(); ++w) {
      const Clock::time_point start = Clock::now();
      for (int k = 0; k < 20; ++k)
        ways[w](round * 20 + k);
      spent[w] += Clock::now() - start;
      drawn[w] += 20;
    }
  }
  std::vector<double> rates;
  for (size_t w = 0; w < ways.size(); ++w)
    rates.push_back(drawn[w] / std::chrono::duration<double>(spent[w]).count());
  return rates;
}

class EngineDrawing {
public:
  // Without the human-readable line, which Zint alone would not draw either.
  explicit EngineDrawing(int symbology) {
    data_.Symbology = symbology;
    data_.TextPosition = TBarcodeData::kNoText;
  }
  // Lays the value out and paints it, as a barcode object does for one drawing.
  void Draw(const QString& value) {
    BarcodeLayout layout;
    if (server_.Layout(kDotsPerMm, kDotsPerMm, data_, value, layout) != kEngineOk)
      std::abort();
    if (image_.width() != layout.lengthDots || image_.height() != layout.heightDots)
      image_ = QImage(layout.lengthDots, layout.heightDots, QImage::Format_RGB32);
    image_.fill(Qt::white);
    QPainter painter(&image_);
    const std::u16string contents = value.toStdU16String();
    server_.PaintBarcode(painter, QRectF(image_.rect()), data_, contents.data(), int(contents.size()));
  }
  const TBarcodeData& Data() const { return data_; }
  int Encodings() const { return server_.Encodings(); }

private:
  TBarServerBase base_{1, QString(), true, nullptr, false, 12};
  TLabelBarServer server_{&base_};
  TBarcodeData data_;
  QImage image_;
};

// Zint alone: encodes the value and paints its dark modules in runs, with the engine's module width
// and bar height.
class LibraryDrawing {
public:
  LibraryDrawing(int zintType, const TBarcodeData& sizes) : zintType_(zintType), sizes_(sizes) {}
  void Draw(const QString& value) {
    zint_symbol* z = ZBarcode_Create();
    z->symbology = zintType_;
    z->input_mode = DATA_MODE;
    const QByteArray input = value.toLatin1();
    if (ZBarcode_Encode(z, reinterpret_cast<const unsigned char*>(input.constData()), int(input.size())) >= ZINT_ERROR)
      std::abort();
    const int module = sizes_.ModuleDots;
    const bool linear = z->rows == 1;
    const int rowDots = linear ? sizes_.BarHeightDots : module;
    if (image_.width() != z->width * module || image_.height() != z->rows * rowDots)
      image_ = QImage(z->width * module, z->rows * rowDots, QImage::Format_RGB32);
    image_.fill(Qt::white);
    QPainter painter(&image_);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    for (int r = 0; r < z->rows; ++r)
      for (int c = 0; c < z->width;) {
        int run = 0;
        while (c + run < z->width && ((z->encoded_data[r][(c + run) >> 3] >> ((c + run) & 7)) & 1))
          ++run;
        if (run)
          painter.drawRect(QRectF(c * module, r * rowDots, run * module, rowDots));
        c += run ? run : 1;
      }
    ZBarcode_Delete(z);
  }

private:
  int zintType_;
  TBarcodeData sizes_;
  QImage image_;
};

void Measure(const char* name, int symbology, int zintType, QString (*value)(int)) {
  EngineDrawing engine(symbology);
  engine.Draw(value(0));
  EngineDrawing redrawing(symbology);
  LibraryDrawing library(zintType, engine.Data());
  const int before = engine.Encodings();
  int drawings = 0;
  const std::vector<double> rates = Rates({
      [&](int i) { library.Draw(value(i)); },
      [&](int i) {
        engine.Draw(value(i + 1));
        ++drawings;
      },
      [&](int) { redrawing.Draw(value(0)); },
  });
  const double perDrawing = double(engine.Encodings() - before) / drawings;
  std::printf("%-10s library %9.0f/s   engine, new values %9.0f/s (%3.0f %%, %.2f encodings per drawing)   "
              "engine, redrawn %9.0f/s (%3.0f %%)\n",
              name, rates[0], rates[1], 100 * rates[1] / rates[0], perDrawing, rates[2], 100 * rates[2] / rates[0]);
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  std::printf("Barcode drawings per second at %.0f dots per mm, %lld s per figure\n", kDotsPerMm,
              static_cast<long long>(kRunTime.count()));
  Measure("Code 128", Symbologies::kCode128, BARCODE_CODE128, Code128Value);
  Measure("QR Code", Symbologies::kQrCode, BARCODE_QRCODE, QrValue);
  return 0;
}
