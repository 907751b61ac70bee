#pragma once
// A label-converter library: a shared library of the maker's converters, loaded by its bare file
// name from the program's plug-in folder under the plug-in rules (platform/TrustedPlugin.h) and
// unloaded with this object. Its entry points, looked up by name, are C functions:
//
//   int  GetFormatNames(char* names)   null: the number of formats n; else fills n names of 32 bytes
//   int  GetFileMasks(char* masks)     fills n file masks of 10 bytes ("*.abc")
//   int  ConvertFile(const char* source, const char* output, int format)
//        0 success, < 0 the library's own error, > 0 a message id of the program; format from 1
//   void ShowErrorMsg(quintptr owner, const char* text, const char* caption)
//   void GetErrorMsg(char* text, int size)

#include "platform/FileDescriptor.h"

#include <QString>

#include <cstdint>

class ConverterLibrary {
public:
  using GetFormatNamesEntry = int (*)(char* names);
  using GetFileMasksEntry = int (*)(char* masks);
  using ConvertFileEntry = int (*)(const char* source, const char* output, int format);
  using ShowErrorMsgEntry = void (*)(std::uintptr_t owner, const char* text, const char* caption);
  using GetErrorMsgEntry = void (*)(char* text, int size);

  // Loads the library; IsLoaded tells whether it could be (a path, a missing file or one that
  // fails the plug-in rules is not loaded).
  explicit ConverterLibrary(const QString& file);
  ~ConverterLibrary();
  ConverterLibrary(const ConverterLibrary&) = delete;
  ConverterLibrary& operator=(const ConverterLibrary&) = delete;

  bool IsLoaded() const { return Handle != nullptr; }
  // The entry point of that name; null when the library lacks it or is not loaded.
  template <class Entry>
  Entry Find(const char* name) const {
    return reinterpret_cast<Entry>(Symbol(name));
  }

private:
  void* Symbol(const char* name) const;

  FileDescriptor Descriptor;
  void* Handle = nullptr;
};
