#pragma once
// The record the database functions dialog fills for the database wizard and reads back after it:
// the table path, the table, the fields the wizard read and the lookup's fields as they were, the
// choices of the wizard's pages and a working copy of the lookup's database description. The
// wizard changes only this record, never the label.

#include "database/TVoraDatabase.h"
#include "database/TVoraField.h"

#include <QByteArray>

class TLabel;

class TDBWizData {
public:
  // The field lists hold at most this many entries; further ones are refused.
  static constexpr int kMaxFields = 512;

  explicit TDBWizData(TLabel* label);
  TDBWizData(const TDBWizData&) = delete;
  TDBWizData& operator=(const TDBWizData&) = delete;

  // Appends a field to Fields unless the list is full; false when it was refused.
  bool AddField(const TVoraField& field);
  // Replaces Fields with the first kMaxFields entries of the list.
  void TakeFields(const TFieldArray& fields);

  TLabel* Label;
  QByteArray DatabasePath;
  QByteArray TableName;
  QByteArray FieldDefs;
  TFieldArray Fields{kMaxFields, 0, 0};
  TFieldArray OldFields{kMaxFields, 0, 0};
  bool bPlaceTexts = false;
  bool bSelectedRecords = false;
  bool bQuantityFromField = false;
  bool bQuantityEachRecord = false;
  QByteArray QuantityFieldName;
  TVoraDatabase Database;
  bool bExisting = false;
  bool bNoTextsPage = false;
};
