#pragma once
// The client side of a provider's result value: one text property, member id 0. The program binds
// none of these; the proxy stands for the interface providers may offer.

#include "platform/TAutoProxy.h"

#include <QString>

class TIResultVarProxy : public TAutoProxy {
public:
  QString GetValue() const;
  void SetValue(const QString& value) const;
};
