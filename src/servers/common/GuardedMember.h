#pragma once
// Runs the body of a server's automation member: a failure reaches the client as AutoError
// ServerFailure with its message, as the servers' members never show an error box of their own.

#include "platform/AutoError.h"
#include "platform/AutoVariant.h"

#include <exception>

template <class Body>
AutoVariant GuardedMember(Body body) {
  try {
    return body();
  } catch (const AutoError&) {
    throw;
  } catch (const std::exception& error) {
    throw AutoError(AutoErrorCode::ServerFailure, QString::fromLocal8Bit(error.what()));
  }
}
