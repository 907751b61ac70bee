/*
 * Forwards SVG reading and writing to entry points looked up by name in a module opened on demand.
 * Both functions keep their entry in a static, so the lookup runs once: if it gives null, later
 * calls return null without trying again. Results are wrapped in a unique_ptr, which takes over
 * the module's raw pointer.
 */
#include "platform/SvgPicture.h"

#include "platform/OnDemandLibrary.h"

#include <QPaintDevice>

namespace {

OnDemandLibrary& SvgModule() {
  static OnDemandLibrary module(OnDemandLibrary::BesideProgram(kSvgModule), QStringLiteral("The program's SVG module"));
  return module;
}

// The module's entry point `name`; null when the module cannot be loaded.
template <typename Entry>
Entry SvgEntry(const char* name) {
  return SvgModule().Open() ? reinterpret_cast<Entry>(SvgModule().Function(name)) : nullptr;
}

}  // namespace

std::unique_ptr<SvgPicture> SvgPicture::Read(const QByteArray& svg) {
  static const auto read = SvgEntry<SvgReadEntry>(kSvgReadEntry);
  return std::unique_ptr<SvgPicture>(read ? read(svg) : nullptr);
}

std::unique_ptr<QPaintDevice> SvgWriter(QIODevice* output, QSize pixels, int dpi, const QString& title) {
  static const auto writer = SvgEntry<SvgWriterEntry>(kSvgWriterEntry);
  return std::unique_ptr<QPaintDevice>(writer ? writer(output, pixels, dpi, title) : nullptr);
}
