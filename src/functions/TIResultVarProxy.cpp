/*
 * Get and Put both address member 0, the id Automation reserves for an object's default property.
 */
#include "functions/TIResultVarProxy.h"

namespace {

constexpr int kValue = 0;

}  // namespace

QString TIResultVarProxy::GetValue() const { return Get(kValue).ToString(); }

void TIResultVarProxy::SetValue(const QString& value) const { Put(kValue, AutoVariant(value)); }
