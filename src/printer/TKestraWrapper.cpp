/*
 * Keeps one custom media layout in a printer maker's library, loaded at run time from the
 * printer's driver folder, in step with label sizes and DEVMODEs. A single process-wide library
 * object holds the module and its entry points, and each wrapper holds one connection whose Handle
 * goes with its library calls. InitializeModule has to succeed before a connection can open; the
 * build of the installed-printer list calls it and then tries out the printers that become
 * flagged. Most methods taking a printer name first check that flag, then connect through
 * Initialize, and only then read, change or add a layout record.
 */
#include "printer/TKestraWrapper.h"

#include "core/ErrorHandler.h"
#include "platform/DevMode.h"
#include "platform/Spooler.h"
#include "platform/TXOwl.h"
#include "printer/InstalledPrinters.h"

#include <dlfcn.h>

#include <cstring>
#include <vector>

namespace {
const char* const kKestraFile = "K_BKRSET32.so";
constexpr int kKestraAddFailed = 1664;
constexpr int kKestraAddRefusedSize = 1665;
constexpr int kKestraAddRefusedLayout = 1666;
constexpr int32_t kKestraSelectedLayout = -9;
constexpr int32_t kKestraSizeRefused = -2;
constexpr int32_t kKestraLayoutRefused = -16;
// The layout selected while the custom layout is added again.
constexpr int32_t kKestraStandInLayout = 2050;
// A layout name longer than this is not the custom layout: it is not read.
constexpr int32_t kKestraMaxNameSize = 4096;
// Some record fields hold a size plus this margin, others the plain label size: for kind 3 a label
// 1000 wide is kept as 1040 in MediaWidthPlus40 and as 1000 in LabelWidth.
constexpr int kKestraMargin = 40;
const QString kKestraOpenFailed = QStringLiteral("Open printer failed.");

// LayoutName decodes with the same local encoding, so a name sent to the library compares equal
// when it is read back.
QByteArray KestraText(const QString& text) { return text.toLocal8Bit(); }

// Binds one entry point; a missing one is the library's failure.
template <typename Fn>
void BindEntry(void* module, const char* name, Fn& entry) {
  // dlsym gives an untyped address. The signature comes from the member's declared type, and
  // nothing checks that the library's function agrees with it.
  entry = reinterpret_cast<Fn>(dlsym(module, name));
  if (!entry)
    throw TXOwl(QString::fromLatin1(name) + QStringLiteral(" function not found in Kestra library."));
}

TKestraLibrary& Kestra() { return TKestraLibrary::Instance(); }

// The length of a layout's media: the first of its length fields that the layout's kind fills.
int KestraLayoutLength(tag_KRDM_MediaLayoutInf& layout) {
  // A media length of 540 gives 500 at once; with 0 there, LabelLength is tried, then Kind6Length.
  // The result can be 0, which the caller must treat as no length known.
  if (layout.MediaLengthPlus40() > 0)
    return layout.MediaLengthPlus40() - kKestraMargin;
  if (layout.Layout[tag_KRDM_MediaLayoutInf::LabelLength] != 0)
    return layout.Layout[tag_KRDM_MediaLayoutInf::LabelLength];
  return layout.Layout[tag_KRDM_MediaLayoutInf::Kind6Length];
}
}  // namespace

// --- The library ---------------------------------------------------------------------------------

TKestraLibrary::~TKestraLibrary() { Unload(); }

TKestraLibrary& TKestraLibrary::Instance() {
  // Since it is never deleted, a wrapper destroyed while the process shuts down can still close
  // its connection through it.
  static TKestraLibrary* library = new TKestraLibrary;  // lives until the process ends
  return *library;
}

// The first printer that loads the library decides which folder it comes from; later calls return
// at once whatever printer they name. A failure throws with Module null again, so the next call
// makes a fresh attempt.
void TKestraLibrary::InitializeModule(const QString& printer) {
  if (Module)
    return;
  QString folder;
  if (const auto opened = Spooler::OpenPrinter(printer))
    if (const auto info = Spooler::GetPrinter(*opened))
      folder = info->driverFolder;
  QString why;
  if (!folder.isEmpty())
    Descriptor = OpenTrustedPlugin(folder, QString::fromLatin1(kKestraFile), why);
  // Loading goes through the open descriptor, for example /proc/self/fd/7, so the file loaded is
  // the one opened above even if its path has since been replaced. RTLD_NOW makes an unresolved
  // function fail here instead of at a later call.
  if (Descriptor.isOpen())
    Module = dlopen(("/proc/self/fd/" + QByteArray::number(Descriptor.get())).constData(), RTLD_NOW | RTLD_LOCAL);
  if (!Module) {
    Unload();
    throw TXOwl(QStringLiteral("Loading of Kestra library failed."));
  }
  // A library lacking one entry point is given up whole. Were Module left set, the next
  // InitializeModule would return at once with some pointers still null.
  try {
    BindEntryPoints();
  } catch (const TXOwl&) {
    Unload();
    throw;
  }
}

void TKestraLibrary::BindEntryPoints() {
  BindEntry(Module, "KRDM_Open", KRDM_Open);
  BindEntry(Module, "KRDM_Close", KRDM_Close);
  BindEntry(Module, "KRDM_CreateDC", KRDM_CreateDC);
  BindEntry(Module, "KRDM_ResetDC", KRDM_ResetDC);
  BindEntry(Module, "KRDM_DeleteDC", KRDM_DeleteDC);
  BindEntry(Module, "KRDM_GetRange", KRDM_GetRange);
  BindEntry(Module, "KRDM_GetData", KRDM_GetData);
  BindEntry(Module, "KRDM_AddData", KRDM_AddData);
  BindEntry(Module, "KRDM_SetData", KRDM_SetData);
}

// Works from a half-finished load too. The pointers must go back to null with the module, because
// Initialize, ClearPrinter and DeleteDC test them to learn whether the library is there.
void TKestraLibrary::Unload() {
  if (Module)
    dlclose(Module);
  Module = nullptr;
  Descriptor = FileDescriptor();
  KRDM_Open = nullptr;
  KRDM_Close = nullptr;
  KRDM_CreateDC = nullptr;
  KRDM_ResetDC = nullptr;
  KRDM_DeleteDC = nullptr;
  KRDM_GetRange = nullptr;
  KRDM_GetData = nullptr;
  KRDM_AddData = nullptr;
  KRDM_SetData = nullptr;
}

// --- The connection ------------------------------------------------------------------------------

TKestraWrapper::~TKestraWrapper() { ClearPrinter(); }

// A wrapper holds one connection at a time, and asking for another printer closes the previous
// one. The DEVMODE counts only while opening: when the same printer is already connected, the
// block passed in is not looked at.
void TKestraWrapper::Initialize(const QString& printer, const DevMode* devMode) const {
  if (Open && PrinterName == printer)
    return;
  ClearPrinter();
  const auto opened = Spooler::OpenPrinter(printer);
  if (!opened)
    throw TXOwl(kKestraOpenFailed);
  QString name;
  QString port;
  if (const auto info = Spooler::GetPrinter(*opened)) {
    name = info->name;
    port = info->port;
  }
  // Without the library no printer is flagged, so no connection is asked for; a caller that skips
  // the test finds no connection either.
  if (!Kestra().KRDM_Open ||
      Kestra().KRDM_Open(KestraText(name).constData(), KestraText(port).constData(), devMode ? 2 : 0,
                          devMode ? devMode->data() : nullptr, &Handle) != 0) {
    // Nothing stays open, so that the next call tries again rather than ask the library with no
    // connection.
    Handle = 0;
    throw TXOwl(kKestraOpenFailed);
  }
  Open = true;
  // The name as the caller gave it is kept, not the spooler's spelling, since the test at the top
  // compares it with the next caller's argument.
  PrinterName = printer;
}

// Can be called repeatedly: a Handle of 0 means there is nothing to close.
void TKestraWrapper::ClearPrinter() const {
  if (Handle && Kestra().KRDM_Close)
    Kestra().KRDM_Close(Handle);
  Handle = 0;
  Open = false;
  PrinterName.clear();
}

bool TKestraWrapper::IsKestraPrinter(const QString& printer) const {
  // Looked up on every call: the list may have been built again since.
  const TCXPrinterInfo* info = GetCXPrinterInfo(printer);
  return info && info->bMediaLayout;
}

// Throws when no connection can be made. The context must be deleted through this same wrapper
// before it connects to another printer, because DeleteDC passes the current Handle along with it.
KRDM_DeviceContext* TKestraWrapper::CreateDCA(const QString& printer, const DevMode* devMode) {
  Initialize(printer, devMode);
  return Kestra().KRDM_CreateDC(Handle);
}

// A null context is answered with 1 without asking the library, so the result of CreateDCA can be
// handed straight in.
int TKestraWrapper::DeleteDC(KRDM_DeviceContext* dc) {
  if (!dc || !Kestra().KRDM_DeleteDC)
    return 1;
  return Kestra().KRDM_DeleteDC(Handle, dc);
}

// --- Layouts -------------------------------------------------------------------------------------

QString TKestraWrapper::GetCorvaneLayoutName() { return QStringLiteral("Corvane custom layout"); }

// Needs an open connection, as do the other methods here that take no printer name: they call the
// library without testing its pointers.
tag_KRDM_MediaLayoutInf TKestraWrapper::GetCurrentMediaLayoutInf() const {
  tag_KRDM_MediaLayoutInf layout;
  layout.Stamp();
  Kestra().KRDM_GetData(Handle, KestraData::kLayouts, &layout);
  return layout;
}

// Asks twice: the first call learns the size, the second fills the buffer. A Needed of 22 gives 23
// bytes, the last kept at zero, so the text ends whether or not the library counts or writes a
// terminator.
QString TKestraWrapper::LayoutName(uint16_t id) const {
  KRDM_NameQuery query;
  query.LayoutID = id;
  Kestra().KRDM_GetData(Handle, KestraData::kLayoutName, &query);
  if (query.Needed <= 0 || query.Needed > kKestraMaxNameSize)
    return {};
  std::vector<char> buffer(static_cast<size_t>(query.Needed) + 1, '\0');
  query.Buffer = buffer.data();
  Kestra().KRDM_GetData(Handle, KestraData::kLayoutName, &query);
  buffer.back() = '\0';
  return QString::fromLocal8Bit(buffer.data());
}

// Finds the layout by its name, first match first. The answer 0 stands for no custom layout, so
// callers must not use it as an id.
int TKestraWrapper::GetCorvaneMediaLayoutID() const {
  KRDM_RangeQuery range;
  Kestra().KRDM_GetRange(Handle, KestraData::kLayouts, &range);
  if (range.LayoutCount == 0)
    return 0;
  std::vector<uint16_t> ids(range.LayoutCount);
  const uint16_t asked = range.LayoutCount;
  // The first call has written into the query, so it starts afresh with just the array and the
  // number of ids that fit in it.
  range = KRDM_RangeQuery();
  range.LayoutIDs = ids.data();
  range.LayoutCount = asked;
  Kestra().KRDM_GetRange(Handle, KestraData::kLayouts, &range);
  for (uint16_t id : ids)
    if (LayoutName(id) == GetCorvaneLayoutName())
      return id;
  return 0;
}

std::unique_ptr<tag_KRDM_MediaLayoutInf> TKestraWrapper::GetCorvaneMediaLayoutInf() const {
  const int id = GetCorvaneMediaLayoutID();
  if (id == 0)
    return nullptr;
  // Reading works on the selected layout, so the custom one is selected first. It stays selected
  // on this connection afterwards, which is why a following AddMediaLayout may have to switch away
  // from it.
  Kestra().KRDM_SetData(Handle, KestraData::kLayouts, id);
  return std::make_unique<tag_KRDM_MediaLayoutInf>(GetCurrentMediaLayoutInf());
}

std::unique_ptr<tag_KRDM_MediaLayoutInf> TKestraWrapper::GetCorvaneMediaLayoutInf(const QString& printer) const {
  if (!IsKestraPrinter(printer))
    return nullptr;
  Initialize(printer, nullptr);
  return GetCorvaneMediaLayoutInf();
}

// Never returns null, so callers use the result without a test.
std::unique_ptr<tag_KRDM_MediaLayoutInf> TKestraWrapper::CustomOrCurrentLayout() const {
  if (auto custom = GetCorvaneMediaLayoutInf())
    return custom;
  return std::make_unique<tag_KRDM_MediaLayoutInf>(GetCurrentMediaLayoutInf());
}

KRDM_MediaKindInf TKestraWrapper::GetMediaTypeInfo(uint16_t kind) const {
  KRDM_RangeQuery range;
  Kestra().KRDM_GetRange(Handle, KestraData::kLayouts, &range);
  if (range.LayoutCount == 0)
    return KRDM_MediaKindInf{0, 0};
  std::vector<uint16_t> ids(range.LayoutCount);
  std::vector<KRDM_MediaKindInf> kinds(range.KindCount);
  // Both counts are saved before the query is reset, since they are the capacities of the two
  // arrays passed to the second call.
  const KRDM_RangeQuery counts = range;
  range = KRDM_RangeQuery();
  range.LayoutCount = counts.LayoutCount;
  range.KindCount = counts.KindCount;
  range.LayoutIDs = ids.data();
  range.Kinds = kinds.data();
  Kestra().KRDM_GetRange(Handle, KestraData::kLayouts, &range);
  for (const KRDM_MediaKindInf& info : kinds)
    if (info.KindCode == kind)
      return info;
  return KRDM_MediaKindInf{0, 0};
}

void TKestraWrapper::AddMediaLayout(tag_KRDM_MediaLayoutInf record) const {
  KRDM_AddLayout add;
  const QByteArray name = KestraText(GetCorvaneLayoutName());
  // The name's 21 bytes are copied without a terminator, so the rest of Name has to be zero
  // already.
  std::memcpy(add.Name, name.constData(), static_cast<size_t>(name.size()));
  add.Layout = record;
  add.Layout.Stamp();
  add.Layout.Layout[tag_KRDM_MediaLayoutInf::Copied20] = 0;
  add.Layout.Layout[tag_KRDM_MediaLayoutInf::Copied22] = 0;
  // The id is cleared only in the copy to be added; record keeps its own for the reselection
  // below.
  add.Layout.LayoutID() = 0;
  int32_t result = Kestra().KRDM_AddData(Handle, KestraData::kLayouts, &add);
  if (result == kKestraSelectedLayout) {
    // The custom layout is the current one and cannot be replaced while it is: another is selected
    // for the time of the add.
    Kestra().KRDM_SetData(Handle, KestraData::kLayouts, kKestraStandInLayout);
    result = Kestra().KRDM_AddData(Handle, KestraData::kLayouts, &add);
    Kestra().KRDM_SetData(Handle, KestraData::kLayouts, record.LayoutID());
  }
  // After a second attempt its result is the one judged. Any other code than the two refusals, a
  // repeated -9 included, gets the general message.
  if (result == kKestraLayoutRefused)
    ErrorHandler(kKestraAddRefusedLayout);
  else if (result == kKestraSizeRefused)
    ErrorHandler(kKestraAddRefusedSize);
  else if (result != 0)
    ErrorHandler(kKestraAddFailed);
}

// Does not ask IsKestraPrinter: the list's build calls this while still deciding the flag, before
// the printer has its entry.
void TKestraWrapper::InitializeCorvaneMediaLayout(const QString& printer) const {
  Initialize(printer, nullptr);
  AddMediaLayout(GetCurrentMediaLayoutInf());
}

void TKestraWrapper::LoadCorvaneMediaLayout(const QString& printer, const tag_KRDM_MediaLayoutInf& stored) const {
  if (!IsKestraPrinter(printer))
    return;
  Initialize(printer, nullptr);
  tag_KRDM_MediaLayoutInf record = stored;
  record.Stamp();
  AddMediaLayout(record);
}

// Starts from an existing record so that the fields not set here keep their values. Width and
// length may be at most 32727 where the margin is added, as the sum must fit 16 bits.
void TKestraWrapper::UpdateCorvaneMediaLayout(const QString& printer, int16_t width, int16_t length) const {
  if (!IsKestraPrinter(printer))
    return;
  Initialize(printer, nullptr);
  std::unique_ptr<tag_KRDM_MediaLayoutInf> record = CustomOrCurrentLayout();
  record->Stamp();
  record->MediaWidthPlus40() = static_cast<int16_t>(width + kKestraMargin);
  // The kind decides where the length goes. For 1000 by 500, kind 0 gets LabelWidth 1000 and
  // LabelLength 500, kind 3 gets LabelWidth 1000 and a media length of 540, kind 6 gets
  // Kind6Length 500, and kind 5 falls to the default with 540. The media width is 1040 in all of
  // them.
  switch (record->MediaKind()) {
  case 0:
  case 1:
  case 2:
  case 7:
    record->Layout[tag_KRDM_MediaLayoutInf::LabelWidth] = width;
    record->Layout[tag_KRDM_MediaLayoutInf::LabelLength] = length;
    break;
  case 3:
  case 8:
    record->Layout[tag_KRDM_MediaLayoutInf::LabelWidth] = width;
    record->MediaLengthPlus40() = static_cast<int16_t>(length + kKestraMargin);
    break;
  case 6:
    record->Layout[tag_KRDM_MediaLayoutInf::Kind6Length] = length;
    break;
  default:
    record->MediaLengthPlus40() = static_cast<int16_t>(length + kKestraMargin);
    break;
  }
  AddMediaLayout(*record);
}

// Takes the margin off the paper sizes by kind: 1040 by 540 becomes 1000 by 500 for kind 5, 1040
// by 500 for kind 3 and 1000 by 540 for kind 6. Each call subtracts again, so a DEVMODE must pass
// through here once only.
void TKestraWrapper::UpdateDevModeDimensions(const QString& printer, DevMode& devMode) const {
  if (!IsKestraPrinter(printer))
    return;
  Initialize(printer, nullptr);
  switch (CustomOrCurrentLayout()->MediaKind()) {
  case 3:
  case 8:
    devMode.setPaperLength(devMode.paperLength() - kKestraMargin);
    break;
  case 5:
    devMode.setPaperWidth(devMode.paperWidth() - kKestraMargin);
    devMode.setPaperLength(devMode.paperLength() - kKestraMargin);
    break;
  case 6:
    devMode.setPaperWidth(devMode.paperWidth() - kKestraMargin);
    break;
  default:
    break;
  }
}

void TKestraWrapper::SetCorvaneMediaLayoutID(const QString& printer, DevMode& devMode) const {
  if (!IsKestraPrinter(printer))
    return;
  Initialize(printer, nullptr);
  // Without a custom layout there is nothing to select: the DEVMODE keeps its paper.
  const std::unique_ptr<tag_KRDM_MediaLayoutInf> custom = GetCorvaneMediaLayoutInf();
  if (!custom)
    return;
  devMode.setPaperSize(custom->LayoutID());
  devMode.setPaperWidth(custom->MediaWidthPlus40() - kKestraMargin);
  // A record that states no length leaves the DEVMODE's own length in place.
  if (const int length = KestraLayoutLength(*custom); length != 0)
    devMode.setPaperLength(length);
}

bool TKestraWrapper::IsCustomCorvaneLayout(int paperId, const QString& printer, const DevMode* devMode) const {
  if (!IsKestraPrinter(printer))
    return false;
  Initialize(printer, devMode);
  return GetCorvaneMediaLayoutID() == paperId;
}

// The extent is valid only when the answer is true: the width is already written when no length is
// found.
bool TKestraWrapper::CurrentKindExtent(const QString& printer, const DevMode* devMode, bool maximum,
                                       TPoint& extent) const {
  if (!IsKestraPrinter(printer))
    return false;
  Initialize(printer, devMode);
  const KRDM_MediaKindInf kind = GetMediaTypeInfo(GetCurrentMediaLayoutInf().MediaKind());
  // Points into the local kind. Maximum lengths of 0, 800 and 900 at places 0, 2 and 4 give a y of
  // 800.
  const uint16_t* lengths = maximum ? kind.MaxLength : kind.MinLength;
  extent.x = maximum ? kind.MaxWidth : kind.MinWidth;
  // The three alternatives lie two words apart; the first that is not 0 counts.
  for (int alternative : {0, 2, 4})
    if (lengths[alternative] != 0) {
      extent.y = lengths[alternative];
      return true;
    }
  return false;
}

bool TKestraWrapper::GetMinExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const {
  return CurrentKindExtent(printer, devMode, false, extent);
}

bool TKestraWrapper::GetMaxExtent(const QString& printer, const DevMode* devMode, TPoint& extent) const {
  return CurrentKindExtent(printer, devMode, true, extent);
}
