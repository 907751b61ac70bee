#pragma once
// The exception of the automation layer: what went wrong, as a code the caller can test, and a
// text for the run log and the user.

#include <QString>

#include <stdexcept>

enum class AutoErrorCode {
  UnknownName,        // no member of that name
  MemberNotFound,     // no member with that id and call kind
  BadParamCount,      // wrong number of arguments
  TypeMismatch,       // an argument of the wrong type
  ParamNotOptional,   // a declared argument or the put value left out
  ParamNotFound,      // a named argument the member does not have
  UnknownInterface,   // names asked for under an interface id other than the null one
  ClassNotRegistered, // no server registered under the ProgID
  ServerLoadFailed,   // the server's library is missing or cannot be loaded
  EntryPointMissing,  // the library has no server entry point
  NotAvailable,       // the server exists but cannot serve on this system
  NotBound,           // a proxy used before it was bound
  ServerFailure,      // the server raised an error while running a member
};

class AutoError : public std::runtime_error {
public:
  AutoError(AutoErrorCode code, const QString& text, int argument = -1)
      : std::runtime_error(text.toStdString()), code_(code), text_(text), argument_(argument) {}

  AutoErrorCode Code() const { return code_; }
  const QString& Text() const { return text_; }
  // The 0-based position of the offending argument for TypeMismatch, else -1.
  int Argument() const { return argument_; }

private:
  AutoErrorCode code_;
  QString text_;
  int argument_;
};
