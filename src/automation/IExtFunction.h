#pragma once
// IExtFunction: the automation interface of a plug-in function, the one its provider is handed:
// IFunction's members, then Definition (the provider's own text, kept as UTF-8), ProviderName and
// IsContentsProvider.

#include "automation/IFunction.h"

class TExternalOperator;

class IExtFunction : public IFunction {
public:
  explicit IExtFunction(TExternalOperator& function);
};
