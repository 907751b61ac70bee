/*
 * Translates field names between client form and Unicode, and wraps member handlers so that a
 * DatabaseFailure is stored in the shared state before the client hears of it. AddCall answers a
 * failure with a thrown AutoError; AddStatus runs through AddCall too, but turns the failure into
 * a returned id.
 */
#include "outside/servers/DatabaseSessionState.h"

QString DatabaseSessionState::FieldNameFromClient(const QString& name) const {
  if (!utf8FieldNames)
    return name;
  // Each unit is one UTF-8 byte: the units 0xC3 0xA9 become two bytes and decode to the single
  // character U+00E9.
  QByteArray bytes;
  for (const QChar c : name) {
    if (c.unicode() > 0xff)
      return name;  // not a UTF-8 name: take it as it is
    bytes += char(c.unicode());
  }
  return QString::fromUtf8(bytes);
}

QString DatabaseSessionState::FieldNameToClient(const QString& name) const {
  return utf8FieldNames ? QString::fromLatin1(name.toUtf8()) : name;
}

void DatabaseSessionMembers::AddCall(const QString& name, int id, std::vector<AutoParam> params, Handler handler) {
  AddMethod(name, id, std::move(params), [this, name, handler = std::move(handler)](AutoArgs& args) {
    state_->ClearError();
    try {
      return handler(args);
    } catch (const DatabaseFailure& failure) {
      Fail(name, failure);
    }
  });
}

void DatabaseSessionMembers::Fail(const QString& member, const DatabaseFailure& failure) {
  state_->Fail(failure);
  throw AutoError(AutoErrorCode::ServerFailure, QStringLiteral("%1: %2").arg(member, failure.Text()));
}

void DatabaseSessionMembers::AddStatus(const QString& name, int id, std::vector<AutoParam> params,
                                       std::function<qint32(AutoArgs&)> handler) {
  AddCall(name, id, std::move(params), [this, handler = std::move(handler)](AutoArgs& args) {
    // This inner catch runs before the one in AddCall, so no AutoError is thrown.
    try {
      return AutoVariant(handler(args));
    } catch (const DatabaseFailure& failure) {
      state_->Fail(failure);
      return AutoVariant(failure.Id());
    }
  });
}
