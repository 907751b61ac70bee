/*
 * Turns typed C++ calls into automation calls by numeric id, wrapping the arguments in variants
 * and converting the result back. Plain methods go through Call, while a property's getter and
 * setter share one id through Get and Put. Members that return something through an argument keep
 * the argument array and read the changed element after Invoke. The ids and the argument order
 * must match the server's interface, as the compiler cannot check either.
 */
#include "core/ErrorServerProxies.h"

namespace {
AutoVariant TextArg(const QString& text) { return AutoVariant(text); }
AutoVariant Long(qint32 value) { return AutoVariant(value); }
} // namespace

qint32 TIErrorHandlerProxy::Init(qint32 product, qint32 languageId, const QString& helpFile) const {
  return Call(201, {Long(product), Long(languageId), TextArg(helpFile)}).ToLong();
}

qint32 TIErrorHandlerProxy::GetErrorMessage(qint32 id, const QString& parameter, QString& text) const {
  return CallWithText(202, {Long(id), TextArg(parameter)}, text).ToLong();
}

qint32 TIErrorHandlerProxy::ErrorHandler(qint32 owner, qint32 id, const QString& text,
                                         const QString& messages, AutoObjectPtr silentError,
                                         qint32& answer) const {
  // The order is the server's: answer sits last, at index 6, and carries the caller's value in.
  // The sixth argument is an empty object pointer.
  AutoArgs args{Long(owner), Long(id), TextArg(text), TextArg(messages), AutoVariant(std::move(silentError)),
                AutoVariant(AutoObjectPtr()), Long(answer)};
  const qint32 result = Invoke(203, AutoCallKind::Method, args).ToLong();
  // Read back only after Invoke has updated the array; if Invoke throws, answer keeps the value it
  // came with.
  answer = args[6].ToLong();
  return result;
}

qint32 TIErrorHandlerProxy::ClearDetailedErrors() const { return Call(204).ToLong(); }

qint32 TIErrorHandlerProxy::AddErrorDetail(qint32 id, const QString& text) const {
  return Call(205, {Long(id), TextArg(text)}).ToLong();
}

void TIErrorHandlerProxy::SetProduct(qint32 product) const { Call(206, {Long(product)}); }

qint32 TISilentErrorProxy::GetErrorID() const { return Get(201).ToLong(); }
void TISilentErrorProxy::SetErrorID(qint32 id) const { Put(201, Long(id)); }
QString TISilentErrorProxy::GetErrorMessage() const { return Get(202).ToString(); }
void TISilentErrorProxy::SetErrorMessage(const QString& text) const { Put(202, TextArg(text)); }
QString TISilentErrorProxy::GetDetailedMessage() const { return Get(203).ToString(); }
void TISilentErrorProxy::SetDetailedMessage(const QString& text) const { Put(203, TextArg(text)); }
QString TISilentErrorProxy::GetProposedSolution() const { return Get(204).ToString(); }
void TISilentErrorProxy::SetProposedSolution(const QString& text) const { Put(204, TextArg(text)); }
qint32 TISilentErrorProxy::GetIsDialogAllowed() const { return Get(205).ToLong(); }
void TISilentErrorProxy::SetIsDialogAllowed(qint32 allowed) const { Put(205, Long(allowed)); }

void TISilentErrorProxy::ErrorMessageEx(QString& text, qint32 flags) const { TextEx(206, text, flags); }
void TISilentErrorProxy::DetailedMessageEx(QString& text, qint32 flags) const { TextEx(207, text, flags); }
void TISilentErrorProxy::ProposedSolutionEx(QString& text, qint32 flags) const { TextEx(208, text, flags); }

// The text is passed in at index 0 and replaced from there after the call, so moving the arguments
// means changing that index too.
void TISilentErrorProxy::TextEx(int id, QString& text, qint32 flags) const {
  AutoArgs args{TextArg(text), Long(flags)};
  Invoke(id, AutoCallKind::Method, args);
  text = args[0].ToString();
}
