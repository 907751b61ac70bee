#include "label/TLabel.h"

#include "database/TVoraDatabase.h"
#include "core/TDeskTop.h"
#include "core/Globals.h"
#include "core/TExportDef.h"
#include "functions/TOperator.h"
#include "objects/TGroup.h"
#include "objects/TObject.h"
#include "platform/TPrintDC.h"
#include "outside/barcode/TBarServerBase.h"
#include "outside/barcode/TLabelBarServer.h"
#include "printer/TSVisor.h"
#include "variables/TFormat.h"
#include "variables/TVar.h"

#include <algorithm>

TLabel::TLabel()
    : Variables(this), Operators(this), Supervisor(std::make_unique<TSVisor>()),
      BarServer(BarServerBase ? std::make_unique<TLabelBarServer>(BarServerBase.get()) : nullptr) {
  UpdateFormats();
  ScreenXY.SetupRes(96, 96);
  PrinterXY.SetupRes(ResX, ResY);
  BitmapXY.SetupRes(ResX, ResY);
}

// Objects and functions refer to variables, so they go first.
void TLabel::SetPrnDC(std::unique_ptr<TPrintDC> dc) { PrnDC = std::move(dc); }

TLabel::~TLabel() {
  UndoRing.clear();
  Selection.clear();
  ZOrderList.clear();
  for (TObject* object : Objects)
    delete object;
  Objects.clear();
  for (TOperator* op : Operators)
    delete op;
  Operators = TOperators(this);
  for (TVar* var : Variables)
    delete var;
  Variables.FlushList();
}

void TLabel::AttachObject(TObject* object) {
  Objects.push_back(object);
  if (object->SelState != TObject::NotSelected)
    Selection.push_back(object);
  const int at = object->ZOrder;
  if (at < 0 || at > static_cast<int>(ZOrderList.size())) {
    ZOrderList.push_back(object);
  } else {
    ZOrderList.insert(ZOrderList.begin() + at, object);
  }
  for (size_t i = 0; i < ZOrderList.size(); ++i)
    ZOrderList[i]->ZOrder = static_cast<int>(i);
}

void TLabel::DetachObject(TObject* object, bool deleteIt) {
  auto found = std::find(Objects.begin(), Objects.end(), object);
  if (found == Objects.end())
    return;
  Objects.erase(found);
  std::erase(Selection, object);
  auto place = std::find(ZOrderList.begin(), ZOrderList.end(), object);
  if (place != ZOrderList.end()) {
    object->ZOrder = static_cast<int>(place - ZOrderList.begin());
    ZOrderList.erase(place);
    for (size_t i = 0; i < ZOrderList.size(); ++i)
      ZOrderList[i]->ZOrder = static_cast<int>(i);
  }
  if (deleteIt)
    delete object;
}

TObject* TLabel::FindObject(const QByteArray& name) const {
  auto found = std::find_if(Objects.begin(), Objects.end(), [&](const TObject* o) { return o->Name == name; });
  return found == Objects.end() ? nullptr : *found;
}

TObject* TLabel::FindObject(int id) const {
  auto found = std::find_if(Objects.begin(), Objects.end(), [id](const TObject* o) { return o->ID == id; });
  return found == Objects.end() ? nullptr : *found;
}

void TLabel::Select(TObject* object, bool on) {
  object->SelState = on ? TObject::Selected : TObject::NotSelected;
  const bool listed = std::find(Selection.begin(), Selection.end(), object) != Selection.end();
  if (on && !listed)
    Selection.push_back(object);
  if (!on)
    std::erase(Selection, object);
}

void TLabel::Unselect() {
  // Groups last, so that a group sees its members already deselected.
  std::stable_partition(Selection.begin(), Selection.end(),
                        [](const TObject* o) { return o->Kind != TObject::KindGroup; });
  for (TObject* object : Selection)
    object->SelState = TObject::NotSelected;
  Selection.clear();
}

int TLabel::NumOfSelectedObjects(int kind) const {
  return static_cast<int>(std::count_if(Selection.begin(), Selection.end(),
                                        [kind](const TObject* o) { return o->Kind == kind; }));
}

void TLabel::RecordChange(int type) { RecordChange(type, std::vector<TObject*>{}); }

void TLabel::RecordChange(int type, const TObject& object) {
  RecordChange(type, std::vector<TObject*>{const_cast<TObject*>(&object)});
}

void TLabel::RecordChange(int type, const std::vector<TObject*>& objects) {
  if (type == kNoteSelection) {
    NotedSelection.clear();
    for (const TObject* object : Selection)
      NotedSelection.push_back(object->ID);
    return;
  }
  UndoRecord record;
  record.Type = type;
  record.SelectedIDs = NotedSelection;
  for (const TObject* object : objects)
    record.Copies.emplace_back(object->Clone());
  UndoRing.push_back(std::move(record));
  if (UndoRing.size() > kUndoDepth)
    UndoRing.pop_front();
}

void TLabel::DropUndoOf(const TVar& var) {
  const auto shows = [&var](const std::unique_ptr<TObject>& copy) {
    return copy->GetVariable() == &var || copy->GetSecondVariable() == &var;
  };
  std::erase_if(UndoRing, [&shows](const UndoRecord& record) {
    return std::any_of(record.Copies.begin(), record.Copies.end(), shows);
  });
}

bool TLabel::Undo() {
  if (UndoRing.empty())
    return false;
  UndoRecord record = std::move(UndoRing.back());
  UndoRing.pop_back();
  Unselect();
  for (std::unique_ptr<TObject>& copy : record.Copies) {
    if (TObject* current = FindObject(copy->ID)) {
      copy->ZOrder = current->ZOrder;
      DetachObject(current, true);
    }
    if (record.Type != kChangeAdded) {
      copy->SelState = TObject::NotSelected;
      AttachObject(copy.release());
    }
  }
  for (int id : record.SelectedIDs)
    if (TObject* object = FindObject(id))
      Select(object, true);
  return true;
}

void TLabel::RecheckElements() {
  for (TObject* object : Objects)
    if (object->bNeedsUpdate)
      object->Update();
  recalculatePositions();
}

void TLabel::RebuildGroups() {
  std::vector<TGroup*> groups;
  for (TObject* object : Objects)
    if (auto* group = dynamic_cast<TGroup*>(object))
      groups.push_back(group);
  for (TGroup* group : groups) {
    if (group->TakeMembersFromNames())
      group->Update();
    else
      DetachObject(group, true);
  }
}

void TLabel::recalculatePositions() {
  for (TObject* object : Objects)
    object->bPositionDone = false;
  // Each round positions the objects whose parents are done; objects left over when a round
  // makes no progress refer to each other in a cycle and are positioned as they come.
  bool progress = true;
  while (progress) {
    progress = false;
    for (TObject* object : Objects) {
      if (object->bPositionDone || !object->Anchor.IsParentPositionChecked())
        continue;
      object->Anchor.RecalculatePosition();
      object->bPositionDone = true;
      progress = true;
    }
  }
  for (TObject* object : Objects) {
    if (object->bPositionDone)
      continue;
    object->Anchor.RecalculatePosition();
    object->bPositionDone = true;
  }
}

void TLabel::SetSize(int32_t width, int32_t height) {
  Width = width;
  Height = height;
}

void TLabel::SetBands(bool multiband, int count, int32_t gap) {
  bMultiband = multiband;
  nBands = count;
  BandGap = gap;
}

void TLabel::SetRes(int x, int y) {
  ResX = x;
  ResY = y;
  PrinterXY.SetupRes(x, y);
  BitmapXY.SetupRes(x, y);
}

bool TLabel::TakeSuppressDefaults() {
  const bool was = bSuppressDefaults;
  bSuppressDefaults = false;
  return was;
}

TSize TLabel::GetScrollerSize() const {
  const TPoint offset = IsPrinterTransformCurrent() ? PrnOffset : Offset;
  return TSize(-offset.x, -offset.y);
}

void TLabel::UpdateFormats() {
  for (const auto& format : GlobFormats) {
    if (!FindFormat(format->ID)) {
      auto at = std::upper_bound(Formats.begin(), Formats.end(), format->ID,
                                 [](int id, const TFormat* f) { return id < f->ID; });
      Formats.insert(at, format.get());
    }
  }
  for (TVar* var : Variables)
    var->ResolveFormat();
}

TFormat* TLabel::FindFormat(int id) const {
  auto found = std::find_if(Formats.begin(), Formats.end(), [id](const TFormat* f) { return f->ID == id; });
  return found == Formats.end() ? nullptr : *found;
}

TExportDef* TLabel::GetExportDef() {
  if (!ExportDef) {
    TExportDriver driver{[this] { return Supervisor->GetGeneralData(); }, {}};
    ExportDef = std::make_unique<TExportDef>(std::move(driver), DeskTop.sSystemDir);
    if (!ExportDef->ReadConfigFile())
      ExportDef->AllowAll();
  }
  return ExportDef.get();
}
