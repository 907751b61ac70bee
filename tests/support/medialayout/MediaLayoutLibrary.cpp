// The media-layout library of Kestra's printers for the virtual label printers: "K_BKRSET32.so" in
// the profile folder. Each printer's layouts and media kinds are a table in memory, filled on the
// printer's first connection from the section [MediaLayouts] of its profile in the library's folder:
//   Kind<i>=code|min width|min length 1|2|3|max width|max length 1|2|3
//   Layout<i>=id|name|kind|media width + 40|media length + 40|label width|label length|kind-6 length
//   Current=id (the layout a connection starts on; the first by default)
//   AddAnswer=n (the answer to every add, as a driver that refuses them; 0 adds)
// A connection starts on the current layout, or on the layout its DEVMODE's paper number names.
// Adding a layout of the name of the connection's current one answers -9: it cannot be replaced
// while it is selected. Added layouts are numbered from 3000.
#include "printer/KestraRecords.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include <dlfcn.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// Answers the KRDM calls from two maps in memory, printers by name and open connections by handle.
// KRDM_Open reads a printer's profile the first time its name is opened and gives out a handle;
// later calls go from the handle to the connection and on to its printer. The layout table is
// shared, so a layout added through one connection is seen by the printer's others, while the
// selected layout belongs to the connection alone.
struct Layout {
  std::string name;
  tag_KRDM_MediaLayoutInf record;
};

struct Printer {
  std::vector<KRDM_MediaKindInf> kinds;
  std::vector<Layout> layouts;
  // The layout on which new connections start; it is set only when the profile is read, so
  // KRDM_SetData on one connection does not move it.
  uint16_t current = 0;
  int32_t addAnswer = 0;
  uint16_t nextId = 3000;

  // The pointer goes into the layouts vector, so it must not be kept over an add, which may move
  // the elements.
  Layout* find(uint16_t id) {
    for (Layout& layout : layouts)
      if (layout.record.Flags[1] == id)
        return &layout;
    return nullptr;
  }
};

struct Connection {
  std::string printer;
  uint16_t current = 0;
};

std::map<std::string, Printer> printers;
std::map<uint32_t, Connection> connections;
// Handles count up and are not given out again after a close, so a closed handle stays unknown.
uint32_t nextHandle = 1;

// The folder the library was loaded from (through a descriptor of its file, which is still open
// while the library loads).
QString LibraryFolder() {
  static const QString folder = [] {
    Dl_info info{};
    dladdr(reinterpret_cast<void*>(&LibraryFolder), &info);
    return QFileInfo(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).canonicalFilePath()).absolutePath();
  }();
  return folder;
}
// Runs LibraryFolder() during loading, while the path through the descriptor can still be
// resolved; the function's static then keeps the folder for Read, which runs only at a printer's
// first connection.
[[maybe_unused]] const QString kFolder = LibraryFolder();

// A missing, empty or non-numeric field counts as 0, so short profile lines are accepted.
int Field(const QStringList& fields, int index) { return fields.value(index).trimmed().toInt(); }

// A name that no profile carries gives a printer without kinds or layouts, not an error.
Printer Read(const QString& name) {
  Printer printer;
  for (const QFileInfo& file : QDir(LibraryFolder()).entryInfoList({QStringLiteral("*.ini")}, QDir::Files)) {
    QSettings profile(file.filePath(), QSettings::IniFormat);
    if (profile.value(QStringLiteral("Printer/Name")).toString() != name)
      continue;
    profile.beginGroup(QStringLiteral("MediaLayouts"));
    // The numbering has to run from 1 without a gap: with Kind1, Kind2 and Kind4, reading stops
    // after Kind2.
    for (int i = 1; profile.contains(QStringLiteral("Kind%1").arg(i)); ++i) {
      const QStringList f = profile.value(QStringLiteral("Kind%1").arg(i)).toString().split(QLatin1Char('|'));
      KRDM_MediaKindInf kind;
      kind.KindCode = static_cast<uint16_t>(Field(f, 0));
      kind.MinWidth = static_cast<uint16_t>(Field(f, 1));
      // The three lengths go to every second element: fields 2, 3 and 4 land in MinLength[0], [2]
      // and [4], as fields 6, 7 and 8 do in MaxLength.
      for (int a = 0; a < 3; ++a)
        kind.MinLength[2 * a] = static_cast<uint16_t>(Field(f, 2 + a));
      kind.MaxWidth = static_cast<uint16_t>(Field(f, 5));
      for (int a = 0; a < 3; ++a)
        kind.MaxLength[2 * a] = static_cast<uint16_t>(Field(f, 6 + a));
      printer.kinds.push_back(kind);
    }
    for (int i = 1; profile.contains(QStringLiteral("Layout%1").arg(i)); ++i) {
      const QStringList f = profile.value(QStringLiteral("Layout%1").arg(i)).toString().split(QLatin1Char('|'));
      Layout layout;
      layout.name = f.value(1).toStdString();
      layout.record.Stamp();
      layout.record.Flags[1] = static_cast<uint16_t>(Field(f, 0));
      layout.record.Flags[0] = static_cast<uint16_t>(Field(f, 2));
      // The order of these indexes is that of the profile's fields 3 to 7; changing one without
      // the other puts sizes in the wrong place.
      const int values[] = {tag_KRDM_MediaLayoutInf::MediaWidth, tag_KRDM_MediaLayoutInf::MediaLength,
                            tag_KRDM_MediaLayoutInf::LabelWidth, tag_KRDM_MediaLayoutInf::LabelLength,
                            tag_KRDM_MediaLayoutInf::Kind6Length};
      for (int v = 0; v < 5; ++v)
        layout.record.Layout[values[v]] = static_cast<int16_t>(Field(f, 3 + v));
      printer.layouts.push_back(layout);
    }
    printer.current = static_cast<uint16_t>(
        profile.value(QStringLiteral("Current"), printer.layouts.empty() ? 0 : printer.layouts.front().record.Flags[1]).toInt());
    printer.addAnswer = profile.value(QStringLiteral("AddAnswer"), 0).toInt();
  }
  return printer;
}

// Null for a handle that is not open. An open one always finds its printer, because KRDM_Open
// enters the printer first and no call removes it. Callers use connections[handle] only after this
// check, as the lookup would otherwise create an empty connection.
Printer* PrinterOf(uint32_t handle) {
  auto found = connections.find(handle);
  return found == connections.end() ? nullptr : &printers[found->second.printer];
}

int32_t Add(Connection& connection, Printer& printer, const KRDM_AddLayout& add) {
  // A set answer comes before any change, so a refused add leaves the table as it was.
  if (printer.addAnswer != 0)
    return printer.addAnswer;
  // The name may fill its whole field without a terminator, hence the bounded length.
  const std::string name(add.Name, strnlen(add.Name, sizeof add.Name));
  for (Layout& layout : printer.layouts)
    if (layout.name == name) {
      // Only the adding connection's own selection blocks the replacement; the same layout
      // selected on another connection does not.
      if (layout.record.Flags[1] == connection.current)
        return -9;
      // The replaced layout keeps its id, so connections that have it selected now get the new
      // record.
      const uint16_t id = layout.record.Flags[1];
      layout.record = add.Layout;
      layout.record.Flags[1] = id;
      return 0;
    }
  Layout layout{name, add.Layout};
  // The caller's id is overwritten: the first new layout gets 3000, the next 3001, and a
  // replacement uses up no number.
  layout.record.Flags[1] = printer.nextId++;
  printer.layouts.push_back(layout);
  return 0;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) int32_t KRDM_Open(const char* printer, const char*, int32_t mode, const void* devMode,
                                                         uint32_t* handle) {
  // The profile is read once per name; later opens get the table in memory, with the layouts added
  // since, even after every connection was closed.
  auto known = printers.find(printer);
  if (known == printers.end())
    known = printers.emplace(printer, Read(QString::fromLocal8Bit(printer))).first;
  Connection connection{printer, known->second.current};
  if (mode == 2 && devMode) {
    int16_t paper = 0;
    // Copied bytewise, since the DEVMODE comes as an untyped pointer that need not be aligned for
    // the number. A paper number that no layout has leaves the connection on the printer's current
    // layout.
    std::memcpy(&paper, static_cast<const char*>(devMode) + 46, sizeof paper);
    if (known->second.find(static_cast<uint16_t>(paper)))
      connection.current = static_cast<uint16_t>(paper);
  }
  *handle = nextHandle++;
  connections[*handle] = connection;
  return 0;
}

__attribute__((visibility("default"))) int32_t KRDM_Close(uint32_t handle) { return connections.erase(handle) ? 0 : -1; }

// Null when the handle is not open or its selected layout does not exist. The context is allocated
// here and belongs to the caller until KRDM_DeleteDC frees it.
__attribute__((visibility("default"))) KRDM_DeviceContext* KRDM_CreateDC(uint32_t handle) {
  Printer* printer = PrinterOf(handle);
  Layout* layout = printer ? printer->find(connections[handle].current) : nullptr;
  if (!layout)
    return nullptr;
  auto* dc = new KRDM_DeviceContext;
  tag_KRDM_MediaLayoutInf& r = layout->record;
  dc->LayoutID = r.Flags[1];
  dc->PaperWidth = r.MediaWidthPlus40() - 40;
  // The record holds media sizes with 40 added: 640 gives a paper length of 600. A media length of
  // 0 or less has no such size, and the label length is taken instead.
  dc->PaperLength = r.MediaLengthPlus40() > 0 ? r.MediaLengthPlus40() - 40 : r.Layout[tag_KRDM_MediaLayoutInf::LabelLength];
  return dc;
}

__attribute__((visibility("default"))) KRDM_DeviceContext* KRDM_ResetDC(uint32_t, KRDM_DeviceContext* dc, const void*) { return dc; }

__attribute__((visibility("default"))) int32_t KRDM_DeleteDC(uint32_t, KRDM_DeviceContext* dc) {
  delete dc;
  return 1;
}

// The counts go both ways: on entry they are the room in the caller's arrays, on return the full
// numbers. A caller can ask with null arrays first, then allocate and ask again; with room for 2
// of 5 layouts it gets 2 ids and the count 5.
__attribute__((visibility("default"))) int32_t KRDM_GetRange(uint32_t handle, int32_t dataId, KRDM_RangeQuery* range) {
  Printer* printer = PrinterOf(handle);
  if (!printer || dataId != KestraData::kLayouts)
    return -1;
  if (range->LayoutIDs)
    for (size_t i = 0; i < printer->layouts.size() && i < range->LayoutCount; ++i)
      range->LayoutIDs[i] = printer->layouts[i].record.Flags[1];
  if (range->Kinds)
    for (size_t i = 0; i < printer->kinds.size() && i < range->KindCount; ++i)
      range->Kinds[i] = printer->kinds[i];
  range->LayoutCount = static_cast<uint16_t>(printer->layouts.size());
  range->KindCount = static_cast<uint16_t>(printer->kinds.size());
  return 0;
}

// The data id decides what record points to: a layout record, filled from the connection's
// selected layout, or a name query, which may ask for any layout of the printer.
__attribute__((visibility("default"))) int32_t KRDM_GetData(uint32_t handle, int32_t dataId, void* record) {
  Printer* printer = PrinterOf(handle);
  if (!printer)
    return -1;
  if (dataId == KestraData::kLayouts) {
    Layout* layout = printer->find(connections[handle].current);
    if (!layout)
      return -1;
    *static_cast<tag_KRDM_MediaLayoutInf*>(record) = layout->record;
    return 0;
  }
  auto* query = static_cast<KRDM_NameQuery*>(record);
  Layout* layout = dataId == KestraData::kLayoutName ? printer->find(static_cast<uint16_t>(query->LayoutID)) : nullptr;
  if (!layout)
    return -1;
  // Needed is the buffer's size on entry and the name's size with its terminator on return, so
  // "Roll" answers 5, with or without a buffer.
  if (query->Buffer)
    std::memcpy(query->Buffer, layout->name.c_str(), std::min(layout->name.size() + 1, static_cast<size_t>(query->Needed)));
  query->Needed = static_cast<int32_t>(layout->name.size() + 1);
  return 0;
}

__attribute__((visibility("default"))) int32_t KRDM_AddData(uint32_t handle, int32_t dataId, void* record) {
  Printer* printer = PrinterOf(handle);
  if (!printer || dataId != KestraData::kLayouts)
    return -1;
  return Add(connections[handle], *printer, *static_cast<KRDM_AddLayout*>(record));
}

// The broken variant lacks the last entry point.
#ifndef KESTRA_WITHOUT_SET_DATA
__attribute__((visibility("default"))) int32_t KRDM_SetData(uint32_t handle, int32_t dataId, int32_t value) {
  Printer* printer = PrinterOf(handle);
  // Only an id in the printer's table can be selected; a refused one leaves the selection
  // unchanged.
  if (!printer || dataId != KestraData::kLayouts || !printer->find(static_cast<uint16_t>(value)))
    return -1;
  connections[handle].current = static_cast<uint16_t>(value);
  return 0;
}
#endif

// For the tests: how many connections are open on the printer.
__attribute__((visibility("default"))) int32_t KestraTestConnections(const char* printer) {
  int32_t open = 0;
  for (const auto& [handle, connection] : connections)
    open += connection.printer == printer ? 1 : 0;
  return open;
}

}
