#pragma once
// The numeric locale of the calling thread, changed for the life of an object: numbers that the C
// library writes and reads on this thread (printf, strtod) follow the named locale, while its other
// categories, the process's locale (setlocale) and every other thread stay as they were. A locale
// the system lacks changes nothing (Pinned is false).

#include <clocale>

class ThreadNumericLocale {
public:
  explicit ThreadNumericLocale(const char* name);
  ~ThreadNumericLocale();
  ThreadNumericLocale(const ThreadNumericLocale&) = delete;
  ThreadNumericLocale& operator=(const ThreadNumericLocale&) = delete;

  bool Pinned() const { return pinned_ != nullptr; }

private:
  locale_t pinned_ = nullptr;
  locale_t previous_ = nullptr;
};
