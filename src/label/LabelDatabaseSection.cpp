// The label's database section: the descriptions of its database lookups, which labels before
// their lookups kept their own descriptions name by "DatabaseName" (docs/functions.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/RunLog.h"
#include "database/TVoraDatabase.h"
#include "functions/TSeekOperator.h"
#include "outside/common/TIOValues.h"
#include "outside/common/TProfileIO.h"

#include <memory>

namespace {

// Numbers start at 1 and count lookups only: with operators lookup, other, lookup, the second
// lookup goes to DATABASE2.
QByteArray DatabaseSectionName(int number) { return "DATABASE" + QByteArray::number(number); }

}  // namespace

bool TLabel::SaveDatabases(TIO& io, bool clipboard) {
  // Only a profile that is not the clipboard gets a section per database; otherwise the records
  // follow the count in io itself.
  auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
  std::unique_ptr<TProfileIO> records = text ? std::make_unique<TProfileIO>(*text) : nullptr;
  // LoadDatabases reads as many records as this count says, so the operators counted by IsLookup
  // must be the same ones the cast below finds.
  int count = 0;
  for (const TOperator* op : d->Operators)
    count += op->IsLookup() ? 1 : 0;
  io.Write(count, nullptr);
  int number = 0;
  for (TOperator* op : d->Operators) {
    auto* lookup = dynamic_cast<TSeekOperator*>(op);
    if (!lookup)
      continue;
    if (records)
      records->SetSection(DatabaseSectionName(++number).constData(), "database");
    TIO& target = records ? *records : io;
    target.BeginRecord();
    lookup->Database->Save(target);
    target.EndRecord();
  }
  return true;
}

// Appends the databases to list in file order, and list owns them. If the second of three records
// throws TIOError, the first stays in list and the result is false.
bool TLabel::LoadDatabases(std::vector<std::unique_ptr<TVoraDatabase>>& list, TIO& io, bool clipboard) {
  auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
  std::unique_ptr<TProfileIO> records = text ? std::make_unique<TProfileIO>(*text) : nullptr;
  int read = 0;
  try {
    int count = 0;
    io.Read(count);
    for (int number = 1; number <= count; ++number) {
      if (records)
        records->SetSection(DatabaseSectionName(number).constData(), "database");
      TIO& source = records ? *records : io;
      // Joins list only once its record is read whole; a throw before that destroys it.
      auto database = std::make_unique<TVoraDatabase>(this);
      ReadDelimitedRecord(source, [&] { database->Load(source); });
      list.push_back(std::move(database));
      ++read;
    }
  } catch (const TIOError& error) {
    WriteLog("The database section ends early after %d databases: %s\r\n", read, error.what());
    return false;
  }
  return true;
}
