// The base record of every function: identity, kind, the lists of variable IDs and the values of
// later file versions (docs/functions.md).
#include "functions/RecordValues.h"
#include "functions/TOperator.h"
#include "outside/common/TXmlIO.h"
#include "variables/TVar.h"

#include <vector>

namespace {

// DoSave and LoadBase test the same two limits, so a flag is read back exactly for the versions
// that wrote it.
constexpr int kVersionWithQuantityFlag = 18;
constexpr int kVersionWithReview = 19;
constexpr int kDescriptionStream = 34;

std::vector<int> IDsOf(const TVars& list) {
  std::vector<int> ids;
  for (const TVar* var : list)
    ids.push_back(var->ID);
  return ids;
}

// The variables of the IDs found in variables, each once.
void TakeVariables(TVars& list, const std::vector<int>& ids, const TVars& variables) {
  // The order of the stored IDs becomes the order of the list. An ID without a variable is
  // dropped, and a repeated one is added once: 3, 3, 7 with only 3 known gives a list of one.
  for (int id : ids) {
    TVar* var = FindVar(variables, id);
    if (var && !FindVar(list, id))
      list.Add(var);
  }
}

}  // namespace

// One delimited record, so that a reader sees only this function's share of each numbered stream.
bool TOperator::Save(TIO& io) {
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  if (xml)
    xml->Createtag("Operator");
  io.BeginRecord();
  // The result is kept rather than returned at once, so the record and the XML tag are closed even
  // when DoSave fails.
  const bool saved = DoSave(io);
  io.EndRecord();
  if (xml)
    xml->CloseCurrentTag();
  return saved;
}

// The order of these writes is the record's format: LoadBase reads the values back in the same
// order, and derived functions append theirs after them.
bool TOperator::DoSave(TIO& io) {
  const int version = labelVersion();
  io.Write(ID, "ID");
  records::WriteCText(io, Name, "Name");
  io.Write(Kind, "OperatorKind");
  io.Write(InputVars.GetItemsInContainer(), "nInputVars");
  records::WriteIDs(io, IDsOf(InputVars), "InVar", "InVars");
  io.Write(OutputVars.GetItemsInContainer(), "nOutputVars");
  records::WriteIDs(io, IDsOf(OutputVars), "OutVar", "OutVars");
  if (version >= kVersionWithQuantityFlag)
    io.Write(BasedOnQuantity, "BasedOnQuantity");
  if (version >= kVersionWithReview)
    io.Write(Review, "Review");
  WriteSubStream(io, kDescriptionStream, [&] { records::WriteString(io, Description, "Description"); });
  return true;
}

// The function is listed with its input variables only after both parts have loaded, when
// InputVars is complete; a failed load returns before that.
bool TOperator::Load(TIO& io, TVars& variables) {
  if (!LoadBase(io, variables) || !LoadOwnValues(io, variables))
    return false;
  ListAsDependant();
  return true;
}

void TOperator::ListAsDependant() {
  for (TVar* var : InputVars) {
    // The check makes a second call harmless: a variable never gets this function twice from here.
    if (!var->DependantOperators.Contains(this))
      var->DependantOperators.Add(this);
  }
}

bool TOperator::LoadBase(TIO& io, TVars& variables) {
  const int version = labelVersion();
  ID = ReadInt(io);
  Name = records::ReadCText(io, kNameLength + 1);
  Kind = ReadInt(io);
  // The count in front of the IDs is read as the argument, so it leaves the stream before ReadIDs
  // starts.
  const std::vector<int> inputs = records::ReadIDs(io, ReadInt(io), "InVars");
  const std::vector<int> outputs = records::ReadIDs(io, ReadInt(io), "OutVars");
  // The version test must stay on the left: it stops ReadBool from taking a value that an older
  // record does not have. At version 18 this flag is read, while Review becomes false without a
  // read.
  BasedOnQuantity = version >= kVersionWithQuantityFlag && ReadBool(io);
  Review = version >= kVersionWithReview && ReadBool(io);
  if (!ReadSubStream(io, kDescriptionStream, [&] { Description = records::ReadString(io); }))
    Description.clear();
  // TakeVariables only appends, so both lists are emptied first; otherwise loading into a used
  // function would keep its former variables.
  ClearInputVars();
  OutputVars.FlushList();
  TakeVariables(InputVars, inputs, variables);
  TakeVariables(OutputVars, outputs, variables);
  return true;
}
