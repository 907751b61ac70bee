#include "platform/MetaFileToSvg.h"

extern "C" {
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>
}

#include <cstdlib>
#include <vector>

namespace MetaFileToSvg {

QByteArray FromWmf(QByteArrayView wmf) {
  if (wmf.isEmpty())
    return {};
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
  if (wmf_api_create(&api, flags, &options) != wmf_E_None) {
    if (api)
      wmf_api_destroy(api);
    return {};
  }
  // libwmf reads from a buffer it may not change; it gets its own copy.
  std::vector<unsigned char> data(wmf.begin(), wmf.end());
  QByteArray svg;
  wmfD_Rect box;
  if (wmf_mem_open(api, data.data(), static_cast<long>(data.size())) == wmf_E_None &&
      wmf_scan(api, 0, &box) == wmf_E_None) {
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = const_cast<char*>("tandrel");
    device->bbox = box;
    unsigned int width = 0, height = 0;
    wmf_display_size(api, &width, &height, 72, 72);
    device->width = width;
    device->height = height;
    const bool played = wmf_play(api, 0, &box) == wmf_E_None;
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &buffer, &length);
    if (played && buffer)
      svg = QByteArray(buffer, static_cast<qsizetype>(length));
  }
  // Memory handed out by libwmf belongs to the API object and goes with it.
  wmf_api_destroy(api);
  return svg;
}

QByteArray FromEmf(QByteArrayView emf, const QSizeF& size) {
  if (emf.isEmpty())
    return {};
  std::vector<char> data(emf.begin(), emf.end());
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("svg");
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  char* out = nullptr;
  size_t length = 0;
  const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
  QByteArray svg;
  if (ok && out)
    svg = QByteArray(out, static_cast<qsizetype>(length));
  std::free(out);
  return svg;
}

}  // namespace MetaFileToSvg
