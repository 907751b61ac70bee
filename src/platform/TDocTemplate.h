#pragma once
// A document template of the class library: one kind of document with its description, file
// filter ("*.lbl", several specs separated by ';'), folder, default extension and flags, and the
// factory that makes an empty document of that kind. The document manager owns its templates.

#include <QString>

#include <functional>
#include <memory>

class TDocument;

class TDocTemplate {
public:
  // Flags with the class library's numbers; the low ones are the open-file dialog's.
  enum : unsigned {
    dtReadOnly = 0x1,
    dtOverwritePrompt = 0x2,
    dtHideReadOnly = 0x4,
    dtHidden = 0x40,
    dtSelected = 0x1000000,
    dtRegisterExt = 0x2000000,
    dtUpdateDir = 0x4000000,
    dtAutoOpen = 0x8000000,
    dtAutoDelete = 0x10000000,
    dtNoAutoView = 0x20000000,
    dtSingleView = 0x40000000,
    dtNewDoc = 0x80000000,
  };

  // Makes an empty document; toOpen: it is to be read from its file next, so it need not set up
  // what the file brings.
  using Factory = std::function<std::unique_ptr<TDocument>(bool toOpen)>;
  using KindTest = std::function<bool(const TDocument&)>;

  TDocTemplate(const QString& description, const QString& filter, const QString& directory,
               const QString& defaultExt, unsigned flags, Factory factory, KindTest isMyKind);

  // A template of documents of class Doc, made as Doc(parent, toOpen).
  template <class Doc>
  static std::unique_ptr<TDocTemplate> Make(const QString& description, const QString& filter,
                                            const QString& directory, const QString& defaultExt, unsigned flags) {
    return std::make_unique<TDocTemplate>(
        description, filter, directory, defaultExt, flags, [](bool toOpen) { return std::unique_ptr<TDocument>(new Doc(nullptr, toOpen)); },
        [](const TDocument& document) { return dynamic_cast<const Doc*>(&document) != nullptr; });
  }

  const QString& GetDescription() const { return Description; }
  const QString& GetFileFilter() const { return FileFilter; }
  void SetFileFilter(const QString& filter) { FileFilter = filter; }
  const QString& GetDirectory() const { return Directory; }
  void SetDirectory(const QString& directory) { Directory = directory; }
  const QString& GetDefaultExt() const { return DefaultExt; }
  unsigned GetFlags() const { return Flags; }
  bool IsFlagSet(unsigned flag) const { return (Flags & flag) != 0; }
  void SetFlag(unsigned flag) { Flags |= flag; }
  void ClearFlag(unsigned flag) { Flags &= ~flag; }
  bool IsVisible() const { return !IsFlagSet(dtHidden); }

  // An empty document of this kind, not yet bound to a path or the template; toOpen as for Factory.
  std::unique_ptr<TDocument> ConstructDoc(bool toOpen) const { return MakeDocument(toOpen); }
  // Whether the document is of the class this template makes.
  bool IsMyKindOfDoc(const TDocument& document) const { return IsMyKind(document); }

private:
  QString Description;
  QString FileFilter;
  QString Directory;
  QString DefaultExt;
  unsigned Flags;
  Factory MakeDocument;
  KindTest IsMyKind;
};
