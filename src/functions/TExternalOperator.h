#pragma once
// The plug-in function (kind 9): a plug-in provider computes its output variables, and as a contents
// provider it offers label elements lists of values, fixed data and property pages. The function
// keeps only the provider's internal name and the provider's own definition text; every other fact
// comes from the program's provider table when the function runs.

#include "functions/TOperator.h"

class TExternalOpProvider;
class TIVCPLib4Proxy;

class TExternalOperator : public TOperator {
public:
  // The detail queued with a failed evaluation: a contents provider names its element, another
  // function gives its parameters.
  static constexpr int kElementDetail = 1609;
  static constexpr int kFunctionDetail = 1096;
  // F's result after the provider reported an error: the print run stops.
  static constexpr int kProviderFailed = -2;

  TExternalOperator(TLabel* label, int id);
  // The function of a record being read.
  explicit TExternalOperator(const TOperator& blank);

  bool LoadOwnValues(TIO& io, TVars& variables) override;
  bool DoSave(TIO& io) override;
  int F() override;
  bool IsSetAtStart() const override { return false; }
  // The copy is no contents provider and has output variables of its own, named uniquely in the
  // label after the source's.
  TExternalOperator& operator=(const TOperator& source) override;
  TExternalOperator& operator=(const TExternalOperator& source) {
    return operator=(static_cast<const TOperator&>(source));
  }
  void PrepareForPaste() override { bPasting = true; }
  // Takes the fixed data of each element that shows an output into that output.
  void AfterPaste() override;
  bool CanBeExported(int exportType) const override { return exportAllowed(exportType); }

  // The contents-provider operations ask the provider (interface version 3 and above); without a
  // provider they answer no, -1 or empty.
  bool IsDefaultCPForElement(TLabel* label, TVarElement* object, TVar* var, long* out) override;
  bool HasListOfValues(TLabel* label, TVarElement* object, TVar* var) override;
  int GetOrder() const override;
  int GetSelectedListElement(TLabel* label, TVarElement* object, TVar* var, std::string* out) override;
  bool IsElementCurrentlyFixed(TLabel* label, TVarElement* object, TVar* var, bool flag) override;
  bool GetListOfValues(TLabel* label, TVarElement* object, TVar* var, std::string* out) override;
  bool HasAdditionalListPropertyPage(TLabel* label, TVarElement* object, TVar* var) override;
  int GetFixedData(TLabel* label, TVarElement* object, TVar* var, TVoraContents* out) override;
  int SetFixedData(TLabel* label, TVarElement* object, TVar* var, TVoraContents* data) override;
  int ShowAdditionalPropertyPage(TLabel* label, TVarElement* object, TVar* var, long data) override;
  // The base's detail text followed by "FuncProviderName=<provider>\r\n".
  int PrepareParams(char* buffer, int size, bool append) override;
  // An IExtFunction object.
  AutoObjectPtr GetUnknown() override;

  // Accessors of the automation object: the definition is kept as UTF-8.
  QString Get_Definition() const { return QString::fromUtf8(Definition); }
  void Set_Definition(const QString& text) { Definition = text.toUtf8(); }
  QByteArray Get_ProviderName() const { return ProviderName; }
  bool Get_IsContentsProvider() const { return bContentsProvider; }

  QByteArray Definition;
  QByteArray ProviderName;
  bool bContentsProvider = false;

private:
  // The provider of the function with a bound proxy, or none.
  TExternalOpProvider* provider() const;
  // Runs one question in the provider frame: hands over the function, the label, the object and
  // (with storage) the label's provider storage, asks, and clears the interfaces. A provider that
  // is missing, older than minVersion or fails the call gives missing.
  template <typename Answer, typename Ask>
  Answer ask(TLabel* label, TVarElement* object, bool storage, int minVersion, Answer missing, Ask question);
  void handOver(TExternalOpProvider& provider, TLabel* label, TVarElement* object, bool storage, bool evaluating);
  // Queues the provider's message and the detail; the result of F.
  int reportFailure(const QString& message);
};
