// The module libtandrel_svg.so (SvgPicture.h): Qt Svg's side of the platform's SVG pictures.

#include "platform/SvgPicture.h"

#include <QSvgGenerator>
#include <QSvgRenderer>

#include <type_traits>

namespace {

// Puts a QSvgRenderer behind the interface the program draws through. The document is parsed in
// the constructor, so IsValid can be asked straight after.
class QtSvgPicture final : public SvgPicture {
public:
  explicit QtSvgPicture(const QByteArray& svg) : renderer_(svg) {}

  bool IsValid() const { return renderer_.isValid(); }
  QSize DefaultSize() const override { return renderer_.defaultSize(); }
  void Render(QPainter& painter, const QRectF& target) override { renderer_.render(&painter, target); }

private:
  QSvgRenderer renderer_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) SvgPicture* tandrel_svg_read(const QByteArray& svg) {
  // The entry points' types are the ones the program calls through.
  static_assert(std::is_same_v<decltype(&tandrel_svg_read), SvgReadEntry>);
  auto picture = std::make_unique<QtSvgPicture>(svg);
  // A document that does not parse is destroyed with its unique_ptr and gives null; a valid
  // picture leaves through release and belongs to the caller.
  return picture->IsValid() ? picture.release() : nullptr;
}

extern "C" __attribute__((visibility("default"))) QPaintDevice* tandrel_svg_writer(QIODevice* output, QSize pixels,
                                                                                   int dpi, const QString& title) {
  static_assert(std::is_same_v<decltype(&tandrel_svg_writer), SvgWriterEntry>);
  auto generator = std::make_unique<QSvgGenerator>();
  generator->setOutputDevice(output);
  generator->setSize(pixels);
  // The view box matches the size, so one drawing unit is one pixel: 200 by 100 pixels give the
  // view box 0 0 200 100.
  generator->setViewBox(QRect(QPoint(0, 0), pixels));
  generator->setResolution(dpi);
  generator->setTitle(title);
  return generator.release();
}
