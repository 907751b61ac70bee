#pragma once
// A server's automation members never show an error of their own: a failure inside a member
// reaches the client as AutoError ServerFailure with the failure's message.

#include "platform/AutoError.h"
#include "platform/AutoVariant.h"

#include <exception>

template <class Body>
AutoVariant GuardedCall(Body body) {
  try {
    return body();
  } catch (const AutoError&) {
    throw;
  } catch (const std::exception& error) {
    throw AutoError(AutoErrorCode::ServerFailure, QString::fromLocal8Bit(error.what()));
  }
}
