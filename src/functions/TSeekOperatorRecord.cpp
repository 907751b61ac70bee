// The record of a database lookup after the base record (docs/functions.md), and the rules that
// bring records of older versions up to date.
#include "functions/TSeekOperator.h"

#include "database/TVoraCursor.h"
#include "database/TVoraDatabase.h"
#include "functions/RecordValues.h"
#include "label/TLabel.h"
#include "outside/common/TextFormIO.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <array>

namespace {

// The version limits decide which values a record holds, and the stream numbers where the later
// ones lie. A changed number makes stored labels unreadable, since saving and loading both rely on
// it.
constexpr int kVersionWithDescription = 25;
constexpr int kVersionWithFieldList = 23;
constexpr int kVersionWithOffsets = 28;
constexpr int kVersionWithCustomSQL = 18;
constexpr int kVersionWithTextFlag = 14;
constexpr int kVersionWithSkip = 25;
constexpr int kFieldTypeStream = 20;
constexpr int kOrderStream = 28;
constexpr int kTextStream = 17;
constexpr int kReservedStream = 6;
constexpr int kReservedTextsStream = 7;
constexpr int kFilterStream = 10;
constexpr int kCollectStream = 11;
constexpr int kReservedLongs = 4;
constexpr int kReservedBytes = 80;
constexpr int kReservedTexts = 20;
constexpr int kCollectSeparatorLength = 5;
constexpr int kConditionValues = 3;

// True for every form but the text form, which leaves out the reserved blocks and SelectionText.
bool BinaryForm(TIO& io) { return dynamic_cast<TextFormIO*>(&io) == nullptr; }

}  // namespace

// The base values come first, as Load also reads them before LoadOwnValues. New values must be
// added at the same place in both methods.
bool TSeekOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  const int version = labelVersion();
  // Older versions hold only the database's name; readDatabase then finds the description in the
  // label's list.
  if (version >= kVersionWithDescription)
    Database->Save(io);
  else
    records::WriteString(io, Database->Name, "DatabaseName");
  records::WriteString(io, TableName, "TableName");
  io.Write(Fields.Get_Count(), "nFields");
  {
    // Each field has seven values, or six without FieldOffset. The form ends with the enclosing
    // braces, so Index is written outside the list.
    records::ListForm form(io, "Fields", version >= kVersionWithOffsets ? 7 : 6);
    for (const TVoraField& field : Fields) {
      io.Write(field.Number, "FieldNum");
      records::WriteString(io, field.name, "FieldName");
      io.Write(field.Length, "FieldLen");
      if (version >= kVersionWithOffsets)
        io.Write(field.Offset, "FieldOffset");
      io.Write(field.bSelected, "FieldSelected");
      // The variable's present ID goes first. VarID stands in when loading found no variable for
      // the stored ID, so that saving again does not lose it.
      io.Write(field.Variable ? field.Variable->ID : field.VarID, "FieldVar");
      WriteSubStream(io, kFieldTypeStream, [&] { io.Write(static_cast<unsigned short>(field.Type), "FieldType"); });
    }
  }
  records::WriteString(io, Index, "Index");
  WriteSubStream(io, kOrderStream, [&] { records::WriteString(io, AdvancedOrder, "AdvancedOrder"); });
  io.Write(SeekType, "SeekType");
  io.Write(Lifetime, "Lifetime");
  records::WriteString(io, SQL, "SQL");
  io.Write(CustomSQL, "CustomSQL");
  // The reader loops by this number, so it must count exactly the conditions written below: of
  // three with one lacking its variable, 2 is written and two follow.
  int conditions = 0;
  for (const auto& param : Parameters)
    conditions += param->Variable ? 1 : 0;
  io.Write(conditions, "nParameters");
  {
    // A condition without a variable cannot be read back: it is not written.
    records::ListForm form(io, "Parameters", kConditionValues);
    for (const auto& param : Parameters) {
      if (param->Variable)
        param->Save(io);
    }
  }
  // The flag announces the older description of a text table. That is not written any more, so the
  // flag is always false, but it keeps its place in the record.
  if (version >= kVersionWithTextFlag)
    io.Write(false, "ASCIIDefined");
  WriteSubStream(io, kTextStream, [&] { records::WriteString(io, FieldDefs, "FieldDefs"); });
  if (version >= kVersionWithSkip)
    io.Write(static_cast<long>(SkipRecords), "SkipRecords");
  if (BinaryForm(io)) {
    // The zeros only hold a place. Their amount, four longs and 80 bytes, must equal what
    // readLaterValues skips.
    WriteSubStream(io, kReservedStream, [&] {
      for (int i = 0; i < kReservedLongs; ++i)
        io.Write(0L, nullptr);
      const std::array<char, kReservedBytes> zeros{};
      io.Write(static_cast<const void*>(zeros.data()), kReservedBytes, nullptr);
    });
    // This stream already took FieldDefs above; the two texts are told apart only by their order,
    // which loading repeats.
    WriteSubStream(io, kTextStream, [&] { records::WriteString(io, SelectionText, nullptr); });
    WriteSubStream(io, kReservedTextsStream, [&] {
      for (int i = 0; i < kReservedTexts; ++i)
        records::WriteString(io, QByteArray(), nullptr);
    });
  }
  WriteSubStream(io, kFilterStream, [&] { io.Write(bUseFilter, "bUseFilter"); });
  WriteSubStream(io, kCollectStream, [&] {
    io.Write(bEnteredForEachRecord, "bEnteredForEachRecord");
    io.Write(bCollect, "bCollect");
    io.Write(static_cast<long>(CollectLimit), "CollectLimit");
    records::WriteCText(io, CollectSeparator, "CollectSeparator");
  });
  return true;
}

// Runs after LoadBase and reads in the order DoSave writes. Values an older record lacks get a
// default instead of keeping what the object held before.
bool TSeekOperator::LoadOwnValues(TIO& io, TVars& variables) {
  const int version = labelVersion();
  readDatabase(io);
  TableName = records::ReadString(io);
  Fields.Flush();
  if (version >= kVersionWithFieldList)
    readFields(io, variables, version);
  else
    readOlderFields(io, variables);
  Index = records::ReadString(io);
  if (!ReadSubStream(io, kOrderStream, [&] { AdvancedOrder = records::ReadString(io); }))
    AdvancedOrder.clear();
  SeekType = ReadInt(io);
  Lifetime = ReadInt(io);
  SQL = records::ReadString(io);
  CustomSQL = version >= kVersionWithCustomSQL && ReadBool(io);
  readConditions(io, variables);
  // Needs both the stored lifetime and the conditions, so it comes after their reading.
  takeConditionLifetimes();
  // The order of the tests matters. Version 13 reads no flag; version 14 and later always take it
  // from the stream; only below 23 does a set flag bring the older description with it.
  if (version >= kVersionWithTextFlag && ReadBool(io) && version < kVersionWithFieldList)
    readOlderTextFields(io);
  if (!ReadSubStream(io, kTextStream, [&] { FieldDefs = records::ReadString(io); }))
    FieldDefs.clear();
  SkipRecords = 0;
  if (version >= kVersionWithSkip) {
    long skip = 0;
    io.Read(skip);
    SkipRecords = static_cast<int>(skip);
  }
  readLaterValues(io);
  makeSchemaFile();
  // These sources need their own quotes, which statements of older versions may lack.
  const QByteArray driver = Database->DriverType;
  // Stands after readLaterValues because the statement depends on bUseFilter, which is read there.
  // A statement written by hand is kept. EXCEL must be the whole driver type, while mysql may be
  // any part of it.
  if (!CustomSQL && (driver.compare("EXCEL", Qt::CaseInsensitive) == 0 || driver.toLower().contains("mysql")))
    CreateSQLStatement();
  return true;
}

void TSeekOperator::readDatabase(TIO& io) {
  // A new description each time, so nothing of a former database remains when the name is not
  // found or there is no label.
  Database = std::make_unique<TVoraDatabase>(Label);
  if (labelVersion() >= kVersionWithDescription) {
    Database->Load(io);
    return;
  }
  const QByteArray name = records::ReadString(io);
  if (!Label)
    return;
  // The values are copied into the lookup's own description, so later changes to the label's entry
  // do not reach it.
  if (const TVoraDatabase* stored = TVoraDatabase::FindDatabase(Label->GetDatabases(), name))
    *Database = *stored;
}

void TSeekOperator::readFields(TIO& io, TVars& variables, int version) {
  const int count = ReadInt(io);
  records::ListForm form(io, "Fields", version >= kVersionWithOffsets ? 7 : 6);
  int offset = 0;
  for (int i = 0; i < count; ++i) {
    TVoraField field;
    field.Number = ReadInt(io);
    field.name = records::ReadString(io);
    field.Length = ReadInt(io);
    // Before offsets were stored, a field starts where the lengths before it end: lengths 10, 5
    // and 8 give offsets 0, 10 and 15.
    field.Offset = version >= kVersionWithOffsets ? ReadInt(io) : offset;
    offset += field.Length;
    field.bSelected = ReadBool(io);
    field.VarID = ReadInt(io);
    // VarID keeps the stored number even if no such variable exists.
    field.Variable = FindVar(variables, field.VarID);
    unsigned short type = 0;
    // A single stored type marks the types as known; a field without one gets type 0.
    if (ReadSubStream(io, kFieldTypeStream, [&] { io.Read(type); }))
      bFieldTypesUnknown = false;
    field.Type = static_cast<short>(type);
    Fields.Add(field);
  }
  nFields = Fields.Get_Count();
}

// Before the field list: the table's field names, then the selected ones with their variables.
void TSeekOperator::readOlderFields(TIO& io, TVars& variables) {
  // Entries from this first list have only a name. Those from the second also carry a variable and
  // the selected mark, and both go into the same field list.
  const int names = ReadInt(io);
  for (int i = 0; i < names; ++i) {
    TVoraField field;
    field.name = records::ReadString(io);
    Fields.Add(field);
  }
  const int selected = ReadInt(io);
  for (int i = 0; i < selected; ++i) {
    TVoraField field;
    field.name = records::ReadString(io);
    field.VarID = ReadInt(io);
    field.Variable = FindVar(variables, field.VarID);
    field.bSelected = true;
    Fields.Add(field);
  }
  nFields = Fields.Get_Count();
}

// The older description of a text table: the named fields in the stored order, with their
// lengths; the outputs no field feeds any more leave the function and the label.
void TSeekOperator::readOlderTextFields(TIO& io) {
  const int count = ReadInt(io);
  TFieldArray described(512, 0, 10);
  // The position counts every stored name, also one without a field: A, unknown, B gives B the
  // number 3.
  for (int position = 1; position <= count; ++position) {
    const QByteArray name = records::ReadString(io);
    const int length = ReadInt(io);
    // Name and length are both read before an unknown name is skipped, so the next pair starts at
    // the right place.
    const int found = FindField(name);
    if (found < 0)
      continue;
    // The copy keeps the variable and the selected mark; only number, length and offset are set
    // anew.
    TVoraField field = Fields[found];
    field.Number = position;
    field.Length = length;
    field.Offset = 0;
    described.Add(field);
  }
  Fields = described;
  nFields = Fields.Get_Count();
  // The loop runs over a copy, because Detach changes OutputVars on the way.
  const TVars outputs = OutputVars;
  for (TVar* output : outputs) {
    bool fed = false;
    for (const TVoraField& field : Fields)
      fed = fed || field.Variable == output;
    if (fed)
      continue;
    // Detached before the label deletes it, so the function's list does not keep a pointer to a
    // deleted variable. The ID is still read afterwards, which relies on Detach leaving the
    // variable alive.
    OutputVars.Detach(*output);
    if (Label)
      Label->GetVariables().DeleteVar(output->ID);
  }
}

void TSeekOperator::readConditions(TIO& io, TVars& variables) {
  Parameters.Flush();
  const int count = ReadInt(io);
  records::ListForm form(io, "Parameters", kConditionValues);
  for (int i = 0; i < count; ++i) {
    auto param = std::make_unique<TSeekParam>(Label);
    // A condition that fails to load is freed and left out, and the loop still goes through the
    // stored count.
    if (param->Load(io, variables))
      Parameters.Add(std::move(param));
  }
}

// A lookup stored without a lifetime lives one label, or as long as its conditions' variables.
void TSeekOperator::takeConditionLifetimes() {
  // Only -1 stands for no stored lifetime; any other value is kept.
  if (Lifetime != -1)
    return;
  Lifetime = 1;
  // Every condition here must have a variable, as the pointers are used unchecked. A variable
  // without a positive lifetime leaves the value as it was, 1 at first.
  for (const auto& param : Parameters) {
    if (param->Variable->BasedOnQuantity)
      BasedOnQuantity = true;
    if (const int lifetime = param->Variable->GetLifetime(1); lifetime > 0)
      Lifetime = lifetime;
  }
}

void TSeekOperator::readLaterValues(TIO& io) {
  // Cleared first, because the text form has no SelectionText and the former one would stay.
  SelectionText.clear();
  if (BinaryForm(io)) {
    // The reserved values are read and dropped, to move past them.
    ReadSubStream(io, kReservedStream, [&] {
      long reserved = 0;
      for (int i = 0; i < kReservedLongs; ++i)
        io.Read(reserved);
      std::array<char, kReservedBytes> bytes{};
      io.Read(static_cast<void*>(bytes.data()), kReservedBytes);
    });
    ReadSubStream(io, kTextStream, [&] { SelectionText = records::ReadString(io); });
    ReadSubStream(io, kReservedTextsStream, [&] {
      for (int i = 0; i < kReservedTexts; ++i)
        records::ReadString(io);
    });
  }
  // A record without this flag filters when it has conditions, so the conditions must have been
  // read before.
  if (!ReadSubStream(io, kFilterStream, [&] { bUseFilter = ReadBool(io); }))
    bUseFilter = !Parameters.empty();
  const bool collectRead = ReadSubStream(io, kCollectStream, [&] {
    bEnteredForEachRecord = ReadBool(io);
    bCollect = ReadBool(io);
    long limit = 0;
    io.Read(limit);
    CollectLimit = static_cast<int>(limit);
    CollectSeparator = records::ReadCText(io, kCollectSeparatorLength);
  });
  // The collecting values are stored together, so they are also reset together; the limit is then
  // 10.
  if (!collectRead) {
    bEnteredForEachRecord = bCollect = false;
    CollectLimit = 10;
    CollectSeparator.clear();
  }
}

// A text table needs its schema file: loading writes one from the field list when it is missing,
// never over one that is there, and only in the description's own folder (the cursor's rule).
void TSeekOperator::makeSchemaFile() {
  // Without a label there is no parent to check the paths with, and other than text databases need
  // no schema file.
  if (!Label || TableName.isEmpty() || !Database->IsText())
    return;
  if (!Database->VerifyPaths(Label->GetParent(), TableName, false, false))
    return;
  // A cursor for this one task; the lookup's own Cursor is not touched.
  TVoraCursor cursor(Database.get());
  cursor.SaveSchemaFile(TableName, &Fields, false);
}
