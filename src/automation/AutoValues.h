#pragma once
// The conversions the automation interfaces share: longs, flags answered as the longs 0 and 1,
// texts stored in the ANSI code page and handed out as wide strings, and model objects handed out
// as their automation objects (an empty value for none).

#include "outside/common/TVoraContents.h"
#include "platform/AutoVariant.h"

#include <QByteArray>

namespace autovalues {

inline AutoVariant Long(int value) { return AutoVariant(static_cast<qint32>(value)); }
inline AutoVariant Flag(bool on) { return Long(on ? 1 : 0); }
inline AutoVariant Wide(const TVoraContents& text) { return AutoVariant(text.GetWide()); }
inline QByteArray Narrow(const AutoVariant& value) { return TVoraContents(value.ToString()).GetNarrow(); }
// A text as it crosses through the ANSI code page.
inline QString AnsiText(const QString& text) { return TVoraContents(TVoraContents(text).GetNarrow()).GetWide(); }
inline QString AnsiText(const AutoVariant& value) { return AnsiText(value.ToString()); }

// The automation object of a model object, or the empty value.
template <typename Model>
AutoVariant ObjectOf(Model* model) {
  return model ? AutoVariant(model->GetUnknown()) : AutoVariant();
}

}  // namespace autovalues
