#include "platform/MetaFileToSvg.h"

#include "platform/EmfLibraryHeader.h"
#include "platform/MetaFileCalls.h"
#include "platform/PlatformLog.h"
#include "platform/ThreadNumericLocale.h"

// GCC says it builds with AddressSanitizer by __SANITIZE_ADDRESS__, clang by its feature test.
#if defined(__SANITIZE_ADDRESS__)
#define TANDREL_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TANDREL_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(TANDREL_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace MetaFileToSvg {

namespace {

const char* WmfErrorName(wmf_error_t error) {
  switch (error) {
    case wmf_E_None: return "no error";
    case wmf_E_InsMem: return "out of memory";
    case wmf_E_BadFile: return "file unreadable";
    case wmf_E_BadFormat: return "not a valid metafile";
    case wmf_E_EOF: return "unexpected end of the metafile";
    case wmf_E_DeviceError: return "device error";
    case wmf_E_Glitch: return "library fault";
    case wmf_E_Assert: return "library assertion";
    case wmf_E_UserExit: return "stopped";
  }
  return "unknown error";
}

// Collects what libwmf writes to its error stream, so that a failure can say why.
class WmfMessages {
public:
  WmfMessages() : stream_(open_memstream(&text_, &length_)) {}
  ~WmfMessages() {
    close();
    std::free(text_);
  }
  WmfMessages(const WmfMessages&) = delete;
  WmfMessages& operator=(const WmfMessages&) = delete;

  FILE* stream() const { return stream_; }
  QByteArray text() {
    close();
    return QByteArray(text_, static_cast<qsizetype>(length_)).simplified();
  }

private:
  void close() {
    if (stream_)
      std::fclose(stream_);
    stream_ = nullptr;
  }
  char* text_ = nullptr;
  size_t length_ = 0;
  FILE* stream_;
};

void ReportWmfFailure(const char* step, wmf_error_t error, WmfMessages& messages) {
  QByteArray line = QByteArray("WMF playback failed to ") + step + ": " + WmfErrorName(error);
  const QByteArray said = messages.text();
  if (!said.isEmpty())
    line += " (libwmf: " + said + ")";
  PlatformLog::Write(line);
}

}  // namespace

QByteArray FromWmf(QByteArrayView wmf, const QRectF& frame) {
  if (wmf.isEmpty() || !WmfLibrary().Open())
    return {};
  // libwmf writes the SVG's numbers in the thread's numeric locale ("0,43" on a German desktop),
  // which no SVG reader takes.
  const ThreadNumericLocale numbers("C");
  WmfMessages messages;
  wmfAPI* api = nullptr;
  wmfAPI_Options options{};
  options.function = wmf_svg_function;
  options.error_out = messages.stream();
  const unsigned long flags = WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_DEBUG |
                              (messages.stream() ? WMF_OPT_LOG_ERROR : WMF_OPT_NO_ERROR);
  if (const wmf_error_t error = wmf_api_create(&api, flags, &options); error != wmf_E_None) {
    if (api)
      wmf_api_destroy(api);
    ReportWmfFailure("start", error, messages);
    return {};
  }
  // libwmf reads from a buffer it may not change; it gets its own copy.
  std::vector<unsigned char> data(wmf.begin(), wmf.end());
  QByteArray svg;
  wmfD_Rect box;
  wmf_error_t error = wmf_mem_open(api, data.data(), static_cast<long>(data.size()));
  if (error == wmf_E_None)
    error = wmf_scan(api, 0, &box);
  if (error != wmf_E_None) {
    ReportWmfFailure("read the metafile", error, messages);
  } else {
    unsigned int width = 0, height = 0;
    wmf_display_size(api, &width, &height, 72, 72);
    const double drawnWidth = box.BR.x - box.TL.x, drawnHeight = box.BR.y - box.TL.y;
    if (!frame.isEmpty() && drawnWidth > 0 && drawnHeight > 0) {
      // The picture is the frame, not just the part that holds drawing.
      width = static_cast<unsigned int>(width * frame.width() / drawnWidth + 0.5);
      height = static_cast<unsigned int>(height * frame.height() / drawnHeight + 0.5);
      box.TL.x = static_cast<float>(frame.left()), box.TL.y = static_cast<float>(frame.top());
      box.BR.x = static_cast<float>(frame.right()), box.BR.y = static_cast<float>(frame.bottom());
    }
    wmf_svg_t* device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    device->Description = const_cast<char*>("tandrel");
    device->bbox = box;
    device->width = std::max(width, 1u);
    device->height = std::max(height, 1u);
    const wmf_error_t played = wmf_play(api, 0, &box);
    char* buffer = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &buffer, &length);
    if (played != wmf_E_None)
      ReportWmfFailure("draw the metafile", played, messages);
    else if (buffer)
      svg = QByteArray(buffer, static_cast<qsizetype>(length));
  }
  // Memory handed out by libwmf belongs to the API object and goes with it.
  wmf_api_destroy(api);
  return svg;
}

QByteArray FromEmf(QByteArrayView emf, const QSizeF& size) {
  std::vector<char> data = EmfLibraryHeader::CopyForLibrary(emf);
  if (data.empty() || !Emf2SvgLibrary().Open())
    return {};
  generatorOptions options{};
  options.nameSpace = const_cast<char*>("svg");
  options.verbose = false;
  options.emfplus = true;
  options.svgDelimiter = true;
  options.imgWidth = size.width();
  options.imgHeight = size.height();
  char* out = nullptr;
  size_t length = 0;
  // As libwmf does.
  const ThreadNumericLocale numbers("C");
#if defined(TANDREL_ADDRESS_SANITIZER)
  // libemf2svg keeps a few bytes of every conversion; that is the library's, not a leak of ours.
  __lsan_disable();
#endif
  const int ok = emf2svg(data.data(), data.size(), &out, &length, &options);
#if defined(TANDREL_ADDRESS_SANITIZER)
  __lsan_enable();
#endif
  QByteArray svg;
  if (ok && out)
    svg = QByteArray(out, static_cast<qsizetype>(length));
  std::free(out);
  return svg;
}

}  // namespace MetaFileToSvg
