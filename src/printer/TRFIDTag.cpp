/*
 * Keeps a label's RFID tag type, its data fields and the objects that use them in step with each
 * other and with the printer. A new ID rebuilds the tag information and drops the data fields and
 * plug-in settings, while loading fills the tag through a manager. The printer check compares
 * these fields with what the label's supervisor reports, and only records errors on the label.
 */
#include "printer/TRFIDTag.h"

#include "core/ErrorHandler.h"
#include "core/TDeskTop.h"
#include "label/TLabel.h"
#include "objects/TObject.h"
#include "printer/TRFIDTagManager.h"
#include "printer/TSVisor.h"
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
  // One message covers the whole pass, however many objects were converted.
  if (changed)
    ErrorHandler(kObjectsMadeOrdinary, Owner->GetParent());
}

void TRFIDTag::AdaptToPrinter() {
  if (ID == -1)
    return;
  const TSVisor& supervisor = Owner->GetSupervisor();
  if (supervisor.GetRFIDTagTypeCount() == 0) {
    Owner->AddPrinterChangeError(kNoRFIDPrinter);
    return;
  }
  if (!supervisor.GetRFIDinfo(ID)) {
    Owner->AddPrinterChangeError(kTagTypeNotOffered);
    return;
  }
  // A tag type without a data-field list has one field of type 0.
  std::vector<uint32_t> offered = supervisor.GetRFIDFieldTypesForTag(ID);
  if (offered.empty())
    offered.push_back(0);
  std::vector<uint32_t> held;
  for (const TRFIDTagData& field : DataFields)
    held.push_back(static_cast<uint32_t>(field.FieldTypeID));
  // The comparison covers count and order too: held 1, 2 against offered 2, 1 is reported as
  // different.
  if (held != offered)
    Owner->AddPrinterChangeError(kDataFieldsDiffer);
  if (IsReadAndStoreRequired() && !supervisor.IsReadSupportAvailable(ID))
    Owner->AddPrinterChangeError(kCannotReadBack);
}

void TRFIDTag::SetID(int id, bool force) {
  // Setting the same ID again keeps the data fields and settings unless force asks for a rebuild.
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
    // A block length of 0 sets no limit; with length 8, a variable of length 8 fits and one of 9
    // does not.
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
    // Opening the file tests that it is readable; the general picture is tried second, and an
    // empty path means neither opened.
    if (QFile(path).open(QIODevice::ReadOnly))
      return path;
  }
  return {};
}
