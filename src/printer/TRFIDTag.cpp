#include "printer/TRFIDTag.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "printer/TRFIDTagManager.h"
#include "variables/TVar.h"

#include <QFile>

#include <algorithm>

void TRFIDTag::RecheckRFIDObjects() {
  bool changed = false;
  for (TObject* object : Owner->GetObjects()) {
    if (object->ContentsSource != TObject::kRFIDContents) {
      object->RFIDField = 0;
      continue;
    }
    object->ContentsSource = TObject::kOrdinaryContents;
    object->RFIDField = 0;
    object->GetLimits();
    object->Update();
    Owner->InvalidateObject(object);
    changed = true;
  }
  if (changed)
    ErrorHandler(kObjectsMadeOrdinary, Owner->GetParent());
}

void TRFIDTag::SetID(int id, bool force) {
  if (id == ID && !force)
    return;
  ID = id;
  TagInfo = std::make_unique<TRFIDTagInfo>(static_cast<int16_t>(id), Owner);
  CreateDataFields(id);
  // The settings take the driver's defaults of a reported tag type; none is reported yet.
  PluginData.Clear();
}

void TRFIDTag::CreateDataFields(int id) { DataFields.clear(); }

bool TRFIDTag::IsReadAndStoreRequired() const {
  return ID != -1 && std::any_of(DataFields.begin(), DataFields.end(),
                                 [](const TRFIDTagData& field) { return field.IsReadStoreRequired; });
}

bool TRFIDTag::IsCompatibleWith(const TVar& var, int id) const {
  for (const TRFIDTagData& field : DataFields) {
    if (field.NumberOfBlocks < 1)
      continue;
    for (const TRFIDBlockData& block : field.Blocks)
      if (block.VarID == id && block.nFieldLength > 0 && var.Length > block.nFieldLength)
        return false;
  }
  return true;
}

bool TRFIDTag::Load(TIO& io) {
  TRFIDTagManager manager(this, Owner, io);
  manager.Load(TRFIDTagManager::kRecordPart);
  manager.Load(TRFIDTagManager::kStringPart);
  return true;
}

QString TRFIDTagInfo::GetRFIDTagPictureFilePath() const {
  for (const QString& name : {QStringLiteral("RFIDTagPicture%1.wmf").arg(TagPictureID), QStringLiteral("rfid-tag.wmf")}) {
    const QString path = DeskTop.SystemFile(name);
    if (QFile(path).open(QIODevice::ReadOnly))
      return path;
  }
  return {};
}
