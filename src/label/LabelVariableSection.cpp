// The label's variable section: the groups of variable records in the binary, text and XML forms.
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "core/TDeskTop.h"
#include "core/TExtVoraError.h"
#include "label/UniqueNames.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"
#include "platform/TXOwl.h"
#include "variables/NewVar.h"
#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"

#include <array>
#include <memory>
#include <string>

namespace {

enum Group { PromptedGroup, ClockGroup, OtherGroup, DatabaseGroup, GroupCount };

struct GroupForm {
  const char* section;  // text-form section, numbered from 1
  const char* topic;
  int startKind;  // the kind a record of an old "resolved at start" variable goes back to
};

constexpr std::array<GroupForm, GroupCount> kVariableGroups = {{
    {"PROMPTVAR%d", "promptv", InputPrompted},
    {"CLOCKVAR%d", "variable", InputComputerClock},
    {"VARIABLE%d", "variable", InputFunctionOutput},
    {"DBVARIABLE%d", "variable", InputDatabaseField},
}};

// The group of a variable's kind, as a record without a group (the XML form) is read back. Every
// kind has one, so that none is lost on saving: held values and the kinds that no dialog makes go
// with the function outputs.
Group groupOfKind(int kind) {
  switch (kind) {
  case InputPrompted:
    return PromptedGroup;
  case InputComputerClock:
  case InputPrinterClock:
    return ClockGroup;
  case InputDatabaseField:
    return DatabaseGroup;
  default:
    return OtherGroup;
  }
}

// The group a variable is written in. Its class decides first: each group reads its records back
// into its own class, and a prompted variable writes values after its record that no other class
// reads, whatever its kind.
Group groupOf(const TVar& var) {
  if (dynamic_cast<const TPromptVar*>(&var))
    return PromptedGroup;
  if (dynamic_cast<const TClockVar*>(&var))
    return ClockGroup;
  const Group byKind = groupOfKind(var.GetStoredInputType());
  return byKind == DatabaseGroup ? DatabaseGroup : OtherGroup;
}

// Labels saved while a prompted variable could be written among the plain ones (the barcode
// wizard's hidden fixed value had no kind) hold its prompt values after its plain record. There
// the prompt, a text, stands where a plain record is followed by nothing, by the next record's
// number or by the next group's count: such a record is read back whole, into a prompted variable.
// The text form, whose values are all text, tells the prompt by its key.
std::unique_ptr<TVar> withStrayPromptValues(std::unique_ptr<TVar> var, TIO& io) {
  if (const auto* text = dynamic_cast<const TProfileIO*>(&io); text && text->NextKey() != "Prompt")
    return var;
  std::string prompt;
  try {
    io.Read(prompt);
  } catch (const TIOError&) {
    return var;
  }
  std::unique_ptr<TPromptVar> prompted = TPromptVar::TakeOver(std::move(*var));
  prompted->LoadPromptValuesAfter(io, QByteArray::fromStdString(prompt));
  return prompted;
}

QByteArray sectionName(const char* format, int number) {
  return QByteArray(format).replace("%d", QByteArray::number(number));
}

QByteArray shortName(const QByteArray& longName, int n) {
  const QByteArray suffix = "~" + QByteArray::number(n);
  return longName.left(TVar::kShortNameLength - suffix.size()) + suffix;
}

}  // namespace

void TLabel::MakeShortNames(TVars& list) {
  for (TVar* var : list) {
    if (var->LongName.size() <= TVar::kShortNameLength) {
      var->Name = var->LongName;
      continue;
    }
    var->Name.clear();
    for (int n = 1;; ++n) {
      const QByteArray name = shortName(var->LongName, n);
      if (!FindVarShort(list, name, -1)) {
        var->Name = name;
        break;
      }
    }
  }
}

void TLabelPrivate::saveGroup(TIO& io, bool clipboard, const std::vector<TVar*>& group, const char* section,
                       const char* topic) {
  auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
  const bool xml = dynamic_cast<TXmlIO*>(&io) != nullptr;
  if (!xml)
    io.Write(static_cast<int>(group.size()), nullptr);
  int number = 0;
  for (TVar* var : group) {
    if (text)
      text->SetSection(sectionName(section, ++number).constData(), topic);
    var->Save(io);
  }
}

void TLabel::SaveVars(TVars& list, TIO& io, bool clipboard, bool withDatabaseVars) {
  // Short names stay unique among all of the label's variables, also when only some are written.
  MakeShortNames(clipboard ? d->Variables : list);
  std::array<std::vector<TVar*>, GroupCount> groups;
  for (TVar* var : list) {
    if (var->InputType == InputOverloaded)
      var->Undefine();
    // The keyboard terminal is not told of the variables the program makes for itself.
    if (var->bInternal && DeskTop.bExportingToTerminal)
      continue;
    const Group group = groupOf(*var);
    if (group != DatabaseGroup || withDatabaseVars)
      groups[group].push_back(var);
  }
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  if (xml)
    xml->Createtag("Variables");
  for (int group = 0; group < GroupCount; ++group) {
    if (group != DatabaseGroup || withDatabaseVars)
      d->saveGroup(io, clipboard, groups[group], kVariableGroups[group].section, kVariableGroups[group].topic);
  }
  if (xml)
    xml->CloseCurrentTag();
}

void TLabelPrivate::takeLoadedVariable(TVars& list, TVar* var, int startKind, UniqueNames& names) {
  if (var->InputType == InputResolvedAtStart)
    var->StartInputType = startKind;
  const QByteArray oldName = var->LongName;
  const QByteArray newName = names.Claim(oldName);
  if (newName != oldName) {
    var->LongName = newName;
    Renamed.push_back("VarName=" + oldName + "\r\nNewVarName=" + newName);
    ExtVoraError.AddError(kVariableRenamed, TVoraContents(Renamed.back()));
  }
  list.Add(var);
}

int TLabelPrivate::loadGroup(TVars& list, TIO& io, bool clipboard, int group, UniqueNames& names) {
  auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
  const char* section = kVariableGroups[group].section;
  const char* topic = kVariableGroups[group].topic;
  int count = 0;
  io.Read(count);
  // Each record takes more than one value, so a count beyond the values left is damage that
  // the stream reports when the records run out.
  for (int number = 1; number <= count; ++number) {
    if (text)
      text->SetSection(sectionName(section, number).constData(), topic);
    auto var = std::unique_ptr<TVar>(NewVarOfKind(&q(), kVariableGroups[group].startKind));
    var->Load(io);
    if (group == OtherGroup || group == DatabaseGroup)
      var = withStrayPromptValues(std::move(var), io);
    takeLoadedVariable(list, var.release(), kVariableGroups[group].startKind, names);
  }
  return count;
}

// In the XML form the records carry no group: each is read as a plain variable and then given the
// class of its kind.
void TLabelPrivate::loadXmlVars(TVars& list, TXmlIO& io, UniqueNames& names) {
  io.Createtag("Variables");
  while (true) {
    try {
      io.Createtag("Variable");
    } catch (const TIOError&) {
      break;
    }
    TVar plain(&q());
    plain.Load(io);
    const Group group = groupOfKind(plain.GetStoredInputType());
    auto var = std::unique_ptr<TVar>(NewVarOfKind(&q(), kVariableGroups[group].startKind));
    *var = std::move(plain);
    if (group == PromptedGroup)
      static_cast<TPromptVar&>(*var).LoadPromptValues(io);
    else if (group != ClockGroup)
      var = withStrayPromptValues(std::move(var), io);
    io.CloseCurrentTag();
    takeLoadedVariable(list, var.release(), kVariableGroups[group].startKind, names);
  }
  io.CloseCurrentTag();
}

bool TLabel::LoadVars(TVars& list, TIO& io, bool clipboard, bool withDatabaseVars) {
  d->Renamed.clear();
  UniqueNames names;
  for (TVar* var : list)
    names.Use(var->LongName);
  const int before = list.GetItemsInContainer();
  // A section cut short keeps the variables read before the damage.
  try {
    if (auto* xml = dynamic_cast<TXmlIO*>(&io)) {
      d->loadXmlVars(list, *xml, names);
    } else {
      for (int group = 0; group < GroupCount; ++group) {
        if (group != DatabaseGroup || withDatabaseVars)
          d->loadGroup(list, io, clipboard, group, names);
      }
    }
  } catch (const TIOError& error) {
    WriteLog("The variable section ends early after %d variables: %s\r\n", list.GetItemsInContainer() - before,
             error.what());
    // A file's document reports the damage with its error and the file's name.
    if (!clipboard)
      throw;
    return false;
  } catch (const TXOwl& error) {
    ErrorHandler(error.Code(), d->ParentWindow);
    return false;
  }
  if (!d->Renamed.empty())
    ErrorHandler(kVariablesRenamed);
  return true;
}

void TLabel::SaveVars(TIO& io, bool withDatabaseVars) { SaveVars(d->Variables, io, false, withDatabaseVars); }

bool TLabel::LoadVars(TIO& io, bool withDatabaseVars) { return LoadVars(d->Variables, io, false, withDatabaseVars); }

const std::vector<QByteArray>& TLabel::RenamedVariables() const { return d->Renamed; }
