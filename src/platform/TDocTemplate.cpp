/*
 * Stores a template's texts and flags and moves in the two callables that later build its
 * documents and test a document's class.
 */
#include "platform/TDocTemplate.h"

#include "platform/TDocument.h"

TDocTemplate::TDocTemplate(const QString& description, const QString& filter, const QString& directory,
                           const QString& defaultExt, unsigned flags, Factory factory, KindTest isMyKind)
    : Description(description), FileFilter(filter), Directory(directory), DefaultExt(defaultExt), Flags(flags),
      MakeDocument(std::move(factory)), IsMyKind(std::move(isMyKind)) {}
