// The common record of every label object and how an object takes its kind's defaults. Values that
// later file versions added stand in numbered sub-streams; each sub-stream is read in its own
// failure scope, so that a file without it (or a damaged one) gives that sub-stream's defaults and
// reading goes on. docs/objects.md lists the record.

#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/FileReplace.h"
#include "platform/TColor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// These numbers are part of the file format. Save and the loaders share them, so changing one
// would make the values in existing files unreachable.
constexpr int kRotateStream = 9;
constexpr int kPageStream = 2;
constexpr int kObjectNameStream = 7;
constexpr int kPrinterVariableStream = 13;
constexpr int kSideStream = 20;
constexpr int kRFIDFieldStream = 23;
constexpr int kRFIDFormatStream = 25;
constexpr int kRFIDRangeStream = 28;
constexpr int kAnchorStream = 34;
constexpr int kPrintOnceStream = 49;
// A stored rotation from this on (or below 0) is damage, taken modulo a turn on reading.
constexpr int kLargestStoredRotation = 2 * TObject::kWholeTurn;
// Save writes this block as zeros after the name values of a binary record, and loadNameStream
// reads past it. Its size cannot change without breaking that reading.
constexpr int kReservedBlockSize = 64;
// Variable IDs above this belong to variables of other lists.
constexpr int kLastOwnVariableID = 9999;

// Tells a binary record by exclusion: neither a settings profile nor XML. A new text format
// derived from TIO would have to be added here, or the reserved block would be written into it.
bool IsBinaryRecord(const TIO& io) {
  return !dynamic_cast<const TProfileIO*>(&io) && !dynamic_cast<const TXmlIO*>(&io);
}

}  // namespace

// Writes the main values by position and the later ones in numbered sub-streams, so the order of
// the calls is the file format. With defaults set it leaves out what belongs to one placed object:
// status, edges, units, format and variable.
void TObject::Save(TIO& io, bool defaults) {
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  io.Write(static_cast<unsigned>(Kind), nullptr);
  if (!defaults) {
    io.Write(Status, nullptr);
    // The reader refuses such an edge: a label that saves must open again.
    if (!WithinAnyLabel(Rect))
      throw TIOError("the object " + Name.toStdString() + " lies beyond any label");
    for (int32_t value : {Rect.left, Rect.top, Rect.right, Rect.bottom})
      io.Write(static_cast<long>(value), nullptr);
    // Version 8 is the first with units, and loadUnits draws the same line with version < 8.
    if (version > 7)
      for (const TUnit* unit : {&UnitX, &UnitY, &UnitWidth, &UnitHeight})
        io.Write(unit->GetValue(), nullptr);
  }
  const uint32_t colorRef = Color.GetValue();
  io.Write(&colorRef, static_cast<int>(sizeof colorRef), nullptr);
  io.Write(Rotation, nullptr);
  WriteSubStream(io, kRotateStream, [&] { io.Write(RotateFlag, nullptr); });
  if (!defaults) {
    if (Format) {
      // The stored ID is refreshed from the linked format, so that a format renumbered since
      // loading is written with its present ID.
      FormatID = Format->ID;
      io.Write(static_cast<unsigned>(FormatID), nullptr);
    } else {
      io.Write(0, nullptr);
    }
    // Zero stands for no variable, and loadLinks makes no lookup for it.
    io.Write(Variable ? Variable->ID : 0, nullptr);
  }
  if (version > 15)
    io.WritePlace(ZOrder, nullptr);
  WriteSubStream(io, kPageStream, [&] { io.Write(PageNumber, nullptr); });
  WriteSubStream(io, kObjectNameStream, [&] {
    io.Write(bLocked, nullptr);
    io.Write(AnchorPoint, nullptr);
    io.Write(Name.toStdString(), nullptr, 1);
    io.Write(bReserved7, nullptr);
    io.Write(AnchorElementID, nullptr);
    // Text formats carry no padding; the reader makes the same test before it expects the block.
    if (IsBinaryRecord(io)) {
      const std::array<char, kReservedBlockSize> reserved{};
      io.Write(static_cast<const void*>(reserved.data()), kReservedBlockSize, nullptr);
    }
  });
  WriteSubStream(io, kPrinterVariableStream, [&] { io.Write(bPrinterVariable, nullptr); });
  WriteSubStream(io, kSideStream, [&] {
    io.Write(Side, nullptr);
    io.Write(SideData, nullptr);
    io.Write(ContentsSource, nullptr);
  });
  WriteSubStream(io, kRFIDFieldStream, [&] { io.Write(RFIDField, nullptr); });
  WriteSubStream(io, kRFIDFormatStream, [&] { io.Write(RFIDFormat, nullptr); });
  WriteSubStream(io, kRFIDRangeStream, [&] {
    for (int value : {RFIDOffset, RFIDLength, Reserved28})
      io.Write(value, nullptr);
  });
  WriteSubStream(io, kAnchorStream, [&] { Anchor.Save(io, defaults); });
  WriteSubStream(io, kPrintOnceStream, [&] { io.Write(bPrintOnce, nullptr); });
}

// Reads what Save wrote, with version tests for values that older records lack. A TIOError in the
// main values goes to the caller, while one inside a sub-stream gives that sub-stream's defaults.
void TObject::Load(TIO& io, bool defaults, bool keepNames) {
  const int version = Label ? Label->GetVersion() : TLabel::kCurrentVersion;
  // Kept from before reading, because a settings profile that yields 0 for the flag must fall back
  // to the object's earlier value.
  const unsigned char classRotateFlag = RotateFlag;
  // The label's loader has read the kind of texts before it made them.
  if (defaults || (Kind != KindText && Kind != KindCurvedText)) {
    unsigned kind = 0;
    io.Read(kind);
    Kind = static_cast<int>(kind);
  }
  if (!defaults) {
    if (version > 4)
      io.Read(Status);
    std::array<long, 4> edges{};
    for (long& edge : edges) {
      // The edge is tested while still a long, before it is narrowed to 32 bits, so that a huge
      // number cannot wrap round into a plausible coordinate.
      io.Read(edge);
      if (!WithinAnyLabel(edge))
        throw TIOError("an object edge of " + std::to_string(edge) + " lies beyond any label");
    }
    Rect = TLRect(static_cast<int32_t>(edges[0]), static_cast<int32_t>(edges[1]), static_cast<int32_t>(edges[2]),
                  static_cast<int32_t>(edges[3]));
    loadUnits(io, version);
  }
  uint32_t colorRef = 0;
  io.Read(&colorRef, static_cast<int>(sizeof colorRef));
  Color = TColor(colorRef);
  io.Read(Rotation);
  // Quarters, a free angle, or the angle a diagonal line's geometry gives, which may pass a whole
  // turn by a little: anything beyond is damage, taken modulo a turn, so that no turning overflows.
  if (Rotation < 0 || Rotation >= kLargestStoredRotation)
    Rotation = ((Rotation % kWholeTurn) + kWholeTurn) % kWholeTurn;
  TargetQuarter = Rotation;
  if (!ReadSubStream(io, kRotateStream, [&] { io.Read(RotateFlag); })) {
    // Without a stored flag the number itself decides: 0 to 3 can be quarters, so a larger
    // rotation must be a free angle.
    if (Rotation > 3)
      RotateFlag = kFreeAngle;
  } else if (RotateFlag == 0 && dynamic_cast<TProfileIO*>(&io)) {
    RotateFlag = classRotateFlag;
  }
  if (!defaults && version > 2)
    loadLinks(io);
  // Records before version 16 hold no place in the drawing order, and -1 marks that.
  ZOrder = -1;
  if (version >= 16)
    io.Read(ZOrder);
  // Must follow the main values, because loadNameStream uses the rotation and the variable link
  // read above.
  loadSubStreams(io, defaults, keepNames);
}

// Records before version 8 have no units, so SetUnits supplies them; Rect is already set by then.
// In later records one zero among the four values is enough to mark the units as stale.
void TObject::loadUnits(TIO& io, int version) {
  if (version < 8) {
    SetUnits();
    return;
  }
  const int unit = Label ? Label->GetUnit() : TUnit::Mm;
  const int resX = Label ? Label->GetResX() : 0;
  const int resY = Label ? Label->GetResY() : 0;
  std::array<double, 4> values{};
  for (double& value : values)
    io.Read(value);
  UnitX = TUnit(unit, values[0], resX);
  UnitY = TUnit(unit, values[1], resY);
  UnitWidth = TUnit(unit, values[2], resX);
  UnitHeight = TUnit(unit, values[3], resY);
  bUnitsStale = values[0] == 0.0 || values[1] == 0.0 || values[2] == 0.0 || values[3] == 0.0;
}

// StoredVarID keeps the number from the file even when no variable is found. An ID above 9999 that
// finds nothing also flags the label: 10000 does so, while a missing 57 just leaves the object
// unlinked.
void TObject::loadLinks(TIO& io) {
  SetFormatID(ReadInt(io));
  StoredVarID = ReadInt(io);
  TVar* var = Label && StoredVarID != 0 ? FindVar(Label->GetVariables(), StoredVarID) : nullptr;
  LinkVariable(var);
  if (!var && StoredVarID > kLastOwnVariableID && Label)
    Label->SetUnresolvedVariables(true);
}

// Each sub-stream falls back to its own defaults, but the order still matters: the RFID field
// stream may correct the ContentsSource that the side stream has set.
void TObject::loadSubStreams(TIO& io, bool defaults, bool keepNames) {
  // A stored page of 0 or less becomes 1. When defaults are loaded the object keeps the page it
  // has.
  if (!ReadSubStream(io, kPageStream, [&] { PageNumber = defaults ? PageNumber : std::max(ReadInt(io), 1); }))
    PageNumber = defaults ? PageNumber : 1;
  loadNameStream(io, defaults, keepNames);
  if (ReadSubStream(io, kPrinterVariableStream, [&] { bPrinterVariable = ReadBool(io); })) {
    bPrinterVariableMissing = false;
  } else {
    bPrinterVariable = false;
    // Records that the value was absent, which the plain false above cannot show.
    bPrinterVariableMissing = true;
    bPrinterVariableDefaulted = false;
  }
  const bool sides = ReadSubStream(io, kSideStream, [&] {
    // The side is read even when defaults are loaded and it is then dropped, because SideData and
    // ContentsSource follow it by position.
    const int side = ReadInt(io);
    if (!defaults)
      Side = side;
    SideData = ReadInt(io);
    ContentsSource = ReadInt(io);
  });
  if (!sides) {
    if (!defaults)
      Side = 0;
    SideData = 0;
  }
  // Runs after a failed read too, as the stream may have broken off with ContentsSource half
  // settled.
  if (!sides || ContentsSource == 0)
    ContentsSource = kOrdinaryContents;
  if (!ReadSubStream(io, kRFIDFieldStream, [&] { RFIDField = ReadInt(io); })) {
    RFIDField = 0;
    // RFID contents make no sense without their field, so the object goes back to ordinary
    // contents.
    if (ContentsSource == kRFIDContents)
      ContentsSource = kOrdinaryContents;
  }
  if (!ReadSubStream(io, kRFIDFormatStream, [&] { RFIDFormat = ReadInt(io); }))
    RFIDFormat = 0;
  // The three values count together: if one is missing, all become 0, so an offset is not kept
  // without its length.
  std::array<int, 3> range{};
  if (!ReadSubStream(io, kRFIDRangeStream, [&] {
        for (int& value : range)
          value = ReadInt(io);
      }))
    range = {};
  RFIDOffset = range[0];
  RFIDLength = range[1];
  Reserved28 = range[2];
  // A failed load may have filled part of the anchor, so a fresh one replaces it.
  if (!ReadSubStream(io, kAnchorStream, [&] { Anchor.Load(io, defaults); }))
    Anchor = TObjectAnchor(Label, this);
  // The value is read first and then dropped if names are kept, so bPrintOnce ends up false in
  // that case whatever the record holds.
  if (!ReadSubStream(io, kPrintOnceStream, [&] { bPrintOnce = ReadBool(io) && !keepNames; }))
    bPrintOnce = false;
}

// The defaults are set before reading, because a stream that breaks off keeps the values read up
// to that point. nameRead separates a stream cut short after the name, whose name still counts,
// from one without a name.
void TObject::loadNameStream(TIO& io, bool defaults, bool keepNames) {
  bLocked = false;
  AnchorPoint = 0;
  bReserved7 = false;
  AnchorElementID = -1;
  bool nameRead = false;
  QByteArray name;
  const bool complete = ReadSubStream(io, kObjectNameStream, [&] {
    bLocked = ReadBool(io);
    AnchorPoint = ReadInt(io);
    std::string text;
    io.Read(text);
    name = QByteArray::fromStdString(text);
    nameRead = true;
    bReserved7 = ReadBool(io);
    AnchorElementID = ReadInt(io);
    if (IsBinaryRecord(io)) {
      std::array<char, kReservedBlockSize> reserved{};
      io.Read(static_cast<void*>(reserved.data()), kReservedBlockSize);
    }
  });
  // An index outside the 3 x 3 grid from a damaged record would index past the grid tables.
  if (!IsAnchorIndex(AnchorPoint))
    AnchorPoint = 0;
  // The record counts as legacy only if not even the name could be read. For a rotated object the
  // units are then marked stale as well.
  if (!complete && !nameRead) {
    bLegacyRecord = true;
    if (Rotation != 0)
      bUnitsStale = true;
  }
  if (nameRead && !defaults)
    takeLoadedName(name, keepNames);
  // The variable's long name follows the object's name, except for database fields. This comes
  // after the naming above, which may have changed Name.
  if (Variable && Variable->InputType != InputDatabaseField && !defaults)
    Variable->LongName = Name;
}

// An object without a name gets a new one in either mode. A stored name is taken as it stands when
// names are kept, and otherwise goes through AssignNewName as the wish.
void TObject::takeLoadedName(const QByteArray& name, bool keepNames) {
  Name = name;
  // A name made here is free already: the object is named once.
  if (Name.isEmpty())
    AssignNewName({}, true);
  else if (!keepNames)
    AssignNewName(Name, true);
}

void TObject::WriteRecord(TIO& io, bool defaults) {
  io.BeginRecord();
  Save(io, defaults);
  io.EndRecord();
}

// Closes the record even when loading fails, then passes the exception on. The stream is reset
// first, because ReadSub catches TIOError alone and another exception would leave a sub-stream
// selected.
void TObject::ReadRecord(TIO& io, bool defaults, bool keepNames) {
  io.BeginRecord();
  try {
    Load(io, defaults, keepNames);
  } catch (...) {
    io.ResetCurrentStream();
    io.EndRecord();
    throw;
  }
  io.EndRecord();
}

// Writes the defaults twice: into the settings block in memory, from which LoadDefaults reads, and
// into a fresh handle whose bytes become the file. If the file cannot be written, the result is
// false but the block already holds the new defaults.
bool TObject::SaveDefaults() {
  const QString file = GetSettingsFile();
  MemoryHandle block = GetSettingsHandle(true);
  if (file.isEmpty() || !block)
    return false;
  auto writeInto = [this](MemoryHandle& handle) {
    TIO io;
    io.AttachOutHandle(handle);
    io.Open();
    io.Restart();
    WriteRecord(io, true);
    io.Close();
  };
  writeInto(block);
  MemoryHandle record;
  writeInto(record);
  const QString path = DeskTop.SystemFile(file);
  QString error;
  if (FileReplace::write(path, record->bytes(), &error))
    return true;
  WriteLog(".%s cannot be written: %s\r\n", path.toUtf8().constData(), error.toUtf8().constData());
  return false;
}

// Without a settings block the object keeps the values it was made with. ReadRecord has closed the
// record by the time an error arrives here, so the stream can be closed in the usual way.
void TObject::LoadDefaults() {
  const MemoryHandle block = GetSettingsHandle(false);
  if (!block)
    return;
  if (Label && Label->TakeSuppressDefaults())
    return;
  TIO io;
  io.AttachInHandle(block);
  io.Open();
  io.Restart();
  try {
    ReadRecord(io, true, false);
  } catch (const TIOError&) {
    // The values read so far stay.
  }
  io.Close();
  // Whatever source the defaults named, a new object starts with ordinary contents.
  ContentsSource = kOrdinaryContents;
}
