/*
 * Stores values as a tree of XML elements held in memory. Writing appends nodes to the innermost
 * open element, and Close turns the whole tree into text and saves it. Reading parses the complete
 * file in the constructor and then walks the tree. In both directions open_ is the stack of open
 * elements with the root at the bottom, each with the index of its next child to read. Values and
 * tags must be read in the order in which they were written.
 */
#include "outside/common/TXmlIO.h"

#include "platform/CodePages.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>
#include <array>

// Either a value, with its kind and text, or a tag that holds children. Children are stored by
// value, so adding one may move its siblings in memory.
struct TXmlIO::Node {
  QString name;
  QString key;  // a key that is no XML name, kept in the attribute "key"
  bool isValue = false;
  TextValue value;
  std::vector<Node> children;
};

namespace {

const QString kRoot = QStringLiteral("Data");
// Element name for values without a key, and for keys and tags whose name goes into the attribute
// instead.
const QString kPlainValue = QStringLiteral("Value");
// Deeper nesting than this is taken for a damaged file.
constexpr int kMaxDepth = 256;

using Kind = TextFormIO::ValueKind;
// These names stand in the files as the "type" attribute; renaming one makes files already written
// unreadable.
const std::array<std::pair<Kind, QLatin1StringView>, 6> kKindNames{{{Kind::Integer, QLatin1StringView("int")},
                                                                    {Kind::Double, QLatin1StringView("double")},
                                                                    {Kind::Text, QLatin1StringView("text")},
                                                                    {Kind::WideText, QLatin1StringView("wtext")},
                                                                    {Kind::Bytes, QLatin1StringView("bytes")},
                                                                    {Kind::Color, QLatin1StringView("color")}}};

// The search result is used unchecked, so each kind that gets written needs an entry in
// kKindNames.
QString kindName(Kind kind) {
  return std::find_if(kKindNames.begin(), kKindNames.end(), [&](const auto& k) { return k.first == kind; })->second;
}

Kind kindOf(QStringView name) {
  auto it = std::find_if(kKindNames.begin(), kKindNames.end(), [&](const auto& k) { return k.second == name; });
  if (it == kKindNames.end())
    FailIO(QStringLiteral("unknown value type \"%1\"").arg(name));
  return it->first;
}

// Narrower than XML itself: a colon is refused, for instance, so the key "a:b" goes into the
// attribute. Names beginning with "xml" are reserved by the standard.
bool isXmlName(const QString& name) {
  if (name.isEmpty() || !(name[0].isLetter() || name[0] == u'_') ||
      name.startsWith(QLatin1StringView("xml"), Qt::CaseInsensitive))
    return false;
  return std::all_of(name.begin(), name.end(), [](QChar c) {
    return c.isLetterOrNumber() || c == u'_' || c == u'-' || c == u'.';
  });
}

// Characters that XML text cannot carry unchanged (CR would come back as LF).
bool isXmlSafe(const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    const char16_t c = text[i].unicode();
    if ((c < 0x20 && c != u'\t' && c != u'\n') || c == 0xFFFE || c == 0xFFFF)
      return false;
    // A complete surrogate pair is one valid character and is stepped over whole; a half left
    // alone fails the test below.
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
      ++i;
      continue;
    }
    if (QChar::isSurrogate(c))
      return false;
  }
  return true;
}

// The bytes of a value are in the ANSI code page for Text, UTF-8 for WideText and Latin-1 for the
// other kinds.
QString toXmlText(const TextFormIO::TextValue& value) {
  switch (value.kind) {
  case Kind::Text: return CodePages::toWide(value.text);
  case Kind::WideText: return QString::fromUtf8(value.text);
  default: return QString::fromLatin1(value.text);
  }
}

// Reverses toXmlText; writeNode also uses it to find out whether a text survives the way there and
// back.
QByteArray fromXmlText(Kind kind, const QString& text) {
  switch (kind) {
  case Kind::Text: return CodePages::toNarrow(text);
  case Kind::WideText: return text.toUtf8();
  default: return text.toLatin1();
  }
}

void writeNode(QXmlStreamWriter& xml, const TXmlIO::Node& node) {
  xml.writeStartElement(node.name);
  if (!node.key.isEmpty())
    xml.writeAttribute(QStringLiteral("key"), node.key);
  if (node.isValue) {
    // The attribute also marks the element as a value: parse takes an element without it for a
    // tag.
    xml.writeAttribute(QStringLiteral("type"), kindName(node.value.kind));
    const QString text = toXmlText(node.value);
    // Texts that XML cannot hold, or that the ANSI code page cannot hold exactly, go as base64.
    if (isXmlSafe(text) && fromXmlText(node.value.kind, text) == node.value.text) {
      xml.writeCharacters(text);
    } else {
      // Attributes must precede the characters, so the encoding is settled first. The bytes "a",
      // CR, "b" are written as "YQ1i".
      xml.writeAttribute(QStringLiteral("encoding"), QStringLiteral("base64"));
      xml.writeCharacters(QString::fromLatin1(node.value.text.toBase64()));
    }
  }
  for (const TXmlIO::Node& child : node.children)
    writeNode(xml, child);
  xml.writeEndElement();
}

}  // namespace

TXmlIO::TXmlIO(const QString& fileName, bool forReading) : path_(fileName), root_(std::make_unique<Node>()) {
  root_->name = kRoot;
  if (forReading)
    parse(readFile(path_));
  else
    startWriting();
  open_.push_back({root_.get(), 0});
}

// Without a path Close has nothing to save, so the result is fetched with Text().
TXmlIO::TXmlIO() : root_(std::make_unique<Node>()) {
  root_->name = kRoot;
  writing_ = true;
  open_.push_back({root_.get(), 0});
}

// An exception leaving a destructor would end the program, so a failed save is only logged here. A
// caller that must know about it calls Close itself.
TXmlIO::~TXmlIO() {
  try {
    Close();
  } catch (const TIOError& e) {
    qWarning() << e.what();
  }
}

void TXmlIO::startWriting() {
  checkWritable(path_);
  writing_ = true;
}

void TXmlIO::Close() {
  if (!dirty_ || path_.isEmpty())
    return;
  saveFile(path_, Text());
  // Cleared only after the save succeeded, so that a failed Close can be repeated.
  dirty_ = false;
}

TXmlIO::Node& TXmlIO::current() { return *open_.back().node; }

void TXmlIO::Createtag(const char* name) {
  if (writing_) {
    Node tag;
    tag.name = QString::fromUtf8(name == nullptr ? "" : name);
    // A null name counts as empty and is no XML name either. The tag "2nd" becomes an element
    // Value with the key "2nd".
    if (!isXmlName(tag.name)) {
      tag.key = tag.name;
      tag.name = kPlainValue;
    }
    current().children.push_back(std::move(tag));
    // The pointer stays valid while the tag is open, because new nodes are added only to the
    // innermost element and its siblings do not move.
    open_.push_back({&current().children.back(), 0});
    dirty_ = true;
    return;
  }
  Node& tag = peek(false);
  const QString wanted = QString::fromUtf8(name == nullptr ? "" : name);
  // The key is compared too, since a tag whose name is no XML name is found only there.
  if (tag.name != wanted && tag.key != wanted)
    FailIO(QStringLiteral("element <%1> where <%2> was expected").arg(tag.name, wanted));
  // The parent steps on before the child is pushed, so after CloseCurrentTag reading resumes
  // behind this tag, even if some of its values were left unread.
  ++open_.back().next;
  open_.push_back({&tag, 0});
}

// The root is never popped, so current() and peek have an element to work on.
void TXmlIO::CloseCurrentTag() {
  if (open_.size() > 1)
    open_.pop_back();
}

void TXmlIO::putValue(const char* key, const TextValue& value) {
  if (!writing_)
    FailIO(QStringLiteral("%1 is open for reading").arg(path_));
  Node node;
  node.isValue = true;
  node.value = value;
  node.name = kPlainValue;
  if (key != nullptr) {
    const QString name = QString::fromUtf8(key);
    (isXmlName(name) ? node.name : node.key) = name;
  }
  current().children.push_back(std::move(node));
  dirty_ = true;
}

// Gives the next child without moving on; running out of children, or meeting a tag instead of a
// value or the reverse, is an error.
TXmlIO::Node& TXmlIO::peek(bool wantValue) {
  Position& at = open_.back();
  if (at.next >= at.node->children.size())
    FailIO(QStringLiteral("<%1> holds no more values").arg(at.node->name));
  Node& node = at.node->children[at.next];
  if (node.isValue != wantValue)
    FailIO(QStringLiteral("<%1> where %2 was expected").arg(node.name, wantValue ? "a value" : "an element"));
  return node;
}

// The position moves only in dropValue, and the key of the value is not looked at: order alone
// decides.
TextFormIO::TextValue TXmlIO::nextValue() { return peek(true).value; }

void TXmlIO::dropValue() { ++open_.back().next; }

QByteArray TXmlIO::Text() const {
  QByteArray bytes;
  QXmlStreamWriter xml(&bytes);
  xml.setAutoFormatting(true);
  xml.writeStartDocument();
  writeNode(xml, *root_);
  xml.writeEndDocument();
  return bytes;
}

// Builds the tree under root_, with the stack holding the path from the root to the innermost open
// element. Anything but exactly one complete root element named kRoot is an error.
void TXmlIO::parse(const QByteArray& bytes) {
  QXmlStreamReader xml(bytes);
  std::vector<Node*> stack;
  bool sawRoot = false;
  while (!xml.atEnd()) {
    const auto token = xml.readNext();
    if (token == QXmlStreamReader::StartElement) {
      if (stack.empty()) {
        if (xml.name() != kRoot)
          FailIO(QStringLiteral("%1: the root element is <%2>, not <%3>").arg(path_, xml.name(), kRoot));
        if (sawRoot)
          FailIO(QStringLiteral("%1: more than one root element").arg(path_));
        sawRoot = true;
        stack.push_back(root_.get());
        continue;
      }
      // Also bounds the recursion of writeNode. The stack includes the root, so an element with
      // 257 others around it is the first to be refused.
      if (stack.size() > kMaxDepth)
        FailIO(QStringLiteral("%1: elements are nested too deeply").arg(path_));
      Node node;
      node.name = xml.name().toString();
      node.key = xml.attributes().value(QStringLiteral("key")).toString();
      const auto type = xml.attributes().value(QStringLiteral("type"));
      if (!type.isNull()) {
        node.isValue = true;
        node.value.kind = kindOf(type);
        const bool base64 = xml.attributes().value(QStringLiteral("encoding")) == QLatin1StringView("base64");
        // Moves the reader past the element, so the attributes are read before it. A child element
        // inside a value is an error, which ends the loop and is reported below.
        const QString text = xml.readElementText();
        node.value.text = base64 ? QByteArray::fromBase64(text.toLatin1()) : fromXmlText(node.value.kind, text);
        stack.back()->children.push_back(std::move(node));
        continue;  // readElementText has consumed the end of the element
      }
      stack.back()->children.push_back(std::move(node));
      // Taken from the vector, since node itself has been moved from.
      stack.push_back(&stack.back()->children.back());
    } else if (token == QXmlStreamReader::EndElement) {
      stack.pop_back();
    }
  }
  // The loop also ends on a syntax error, so this has to be asked before the tree counts as
  // complete.
  if (xml.hasError())
    FailIO(QStringLiteral("%1: line %2: %3").arg(path_).arg(xml.lineNumber()).arg(xml.errorString()));
  if (!sawRoot || !stack.empty())
    FailIO(QStringLiteral("%1: the XML ends early").arg(path_));
}
