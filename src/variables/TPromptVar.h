#pragma once
// A variable whose value the operator enters when printing starts.

#include "variables/TVar.h"

#include <memory>

class TPromptVar : public TVar {
public:
  explicit TPromptVar(TLabel* label);
  TPromptVar(TLabel* label, int id);
  // Copies the prompt fields and the default value; the copy is of kind 1.
  TPromptVar(const TPromptVar& source);

  // The hidden variable in which a text or barcode without a variable keeps its fixed value: asked
  // never, named and described by the object's name, the decoded contents as its fixed value and
  // their length as its Length, no limits. The caller adds it to the label.
  static std::unique_ptr<TPromptVar> MakeFixedValue(TLabel* label, int id, const QByteArray& objectName,
                                                    const TVoraContents& contents);

  TVar* Clone() const override;
  bool Load(TIO& io) override;
  bool DoSave(TIO& io) override;
  // The values that follow the plain variable's record.
  void LoadPromptValues(TIO& io);
  // The same, when the first of them, the prompt, has been read already.
  void LoadPromptValuesAfter(TIO& io, const QByteArray& prompt);
  // A prompted variable that takes over what a plain variable read from its record.
  static std::unique_ptr<TPromptVar> TakeOver(TVar&& plain);

  // Run-time life: the value for the run comes from the fixed value, the operator's answer or the
  // default. In silent mode a required value without a fixed one or one kept from the last run
  // cannot be asked: 1025, with 1095 and 15006 in the error list.
  int InitVariable(TPrintType printType) override;
  int PreInit() override;
  // A fixed value comes back when a lifetime ends.
  int Update(int labels, int copies) override;
  // The value shown at design time: the fixed value, the default in the data view or when asked
  // for the shown value, the current value, or the plain variable's sample.
  void GetUnknownValue(TVoraContents& out, bool takeFixed, bool shownValue) override;

  // The prompt part of the dialog's record, the property texts and the detail text.
  void FillXfer(TVarDialogXfer& xfer) override;
  void UpdateFromXfer(TVarDialogXfer& xfer) override;
  std::string GetProperty(const std::string& name) const override;
  int PrepareParams(char* buffer, int size, bool append) override;
  // A fixed value is never asked, so it is no prompt in an exported label.
  bool IsExportedAsPrompt() const override;

  QByteArray Prompt;
  std::int32_t PromptType = 0;
  TVoraContents EnteredValue;
  std::int32_t DefaultType = 0;
  bool bDynamicValue = false;
  bool bValueRequired = true;
  std::int32_t DynamicCount = 0;

  // DefaultType: no default, a default value (or the last value, with bDynamicValue), a fixed
  // value that is never asked.
  static constexpr int kNoDefault = 0;
  static constexpr int kDefaultValue = 1;
  static constexpr int kFixedDefault = 2;
  // PromptType: the operator is asked once per run, again every Lifetime labels, again for every
  // print quantity, never (the older form of a fixed value).
  static constexpr int kAskOncePerRun = 0;
  static constexpr int kAskEveryLifetime = 1;
  static constexpr int kAskPerQuantity = 2;
  static constexpr int kNeverAsk = 3;

  // Details queued when a required value cannot be asked.
  static constexpr int kCannotAsk = 1095;
  static constexpr int kCannotAskFollowUp = 15006;

protected:
  bool requiresValue() const override { return bValueRequired; }
  bool hasFixedDefault() const override { return DefaultType == kFixedDefault; }

private:
  // The value formatted by the output picture, justified, framed and laid out in lines.
  TVoraContents designValue(const TVoraContents& value) const;
  bool lacksStartForPrint(TPrintType printType) const;
  bool keepsValue() const;
};
