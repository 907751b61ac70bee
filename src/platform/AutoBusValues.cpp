/*
 * Translates between D-Bus values and automation values, in both directions, and enforces the size
 * limits on what a client sends. Incoming calls go through AutoBusReadCall, which reads the raw
 * lists and has Converted and ValueOf turn each item into an AutoVariant; a refusal is thrown as
 * an AutoError. Outgoing results go through AutoBusResult. Objects travel as paths, and the
 * callbacks passed in map paths to objects and back, so no table of objects is kept here.
 */
#include "platform/AutoBusValues.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QXmlStreamWriter>

#include <limits>
#include <vector>

namespace {

AutoError TooMany(qsizetype given) {
  return AutoError(AutoErrorCode::BadParamCount,
                   QStringLiteral("More than %1 arguments (%2) are refused.").arg(kAutoBusMaxArguments).arg(given));
}

AutoError Unreadable(size_t index, const QString& why) {
  return AutoError(AutoErrorCode::TypeMismatch, QStringLiteral("Argument %1: %2.").arg(index).arg(why),
                   static_cast<int>(index));
}

template <typename Number>
std::optional<AutoVariant> LongOf(Number value) {
  // The sign picks the comparison, so signed and unsigned 64-bit values are each tested without
  // wrapping: 2147483647 fits, 2147483648 gives none, and -2147483648 still fits.
  if (value < static_cast<Number>(0) ? static_cast<qint64>(value) < std::numeric_limits<qint32>::min()
                                     : static_cast<quint64>(value) > std::numeric_limits<qint32>::max())
    return std::nullopt;
  return AutoVariant(static_cast<qint32>(value));
}

// One value of a client as the automation value it stands for; none when it has no counterpart.
std::optional<AutoVariant> ValueOf(const QVariant& value, const AutoBusObjectAt& objectAt, QString& why) {
  switch (value.metaType().id()) {
  case QMetaType::Int: return AutoVariant(static_cast<qint32>(value.toInt()));
  case QMetaType::UInt: return LongOf(value.toUInt());
  case QMetaType::LongLong: return LongOf(value.toLongLong());
  case QMetaType::ULongLong: return LongOf(value.toULongLong());
  // 16-bit and 8-bit numbers always fit a 32-bit long, 65535 being the largest, so no range check
  // is needed.
  case QMetaType::Short: return AutoVariant(static_cast<qint32>(value.value<short>()));
  case QMetaType::UShort: return AutoVariant(static_cast<qint32>(value.value<ushort>()));
  case QMetaType::UChar: return AutoVariant(static_cast<qint32>(value.value<uchar>()));
  case QMetaType::Bool: return AutoVariant(value.toBool());
  case QMetaType::Double: return AutoVariant(value.toDouble());
  case QMetaType::QString: {
    const QString text = value.toString();
    if (text.size() > kAutoBusMaxText) {
      why = QStringLiteral("a text longer than %1 characters").arg(kAutoBusMaxText);
      return std::nullopt;
    }
    return AutoVariant(text);
  }
  default:
    break;
  }
  // QDBusObjectPath has no constant type id, so it cannot be a case label above. Only a path that
  // objectAt resolves is accepted.
  if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
    const QString path = value.value<QDBusObjectPath>().path();
    if (AutoObjectPtr object = objectAt(path))
      return AutoVariant(std::move(object));
    why = QStringLiteral("%1 is no served object").arg(path);
    return std::nullopt;
  }
  why = QStringLiteral("a value of D-Bus type %1 has no automation counterpart").arg(QString::fromLatin1(value.typeName()));
  return std::nullopt;
}

AutoVariant Converted(const QDBusVariant& item, size_t index, const AutoBusObjectAt& objectAt) {
  QString why;
  std::optional<AutoVariant> value = ValueOf(item.variant(), objectAt, why);
  // LongOf gives no reason of its own, so an empty why here means a number out of range.
  if (!value)
    throw Unreadable(index, why.isEmpty() ? QStringLiteral("a number out of the long range") : why);
  return std::move(*value);
}

} // namespace

QString AutoBusErrorName(AutoErrorCode code) {
  // The code's number is the index, so the names have to follow the order of AutoErrorCode and
  // cover all of its values.
  static const char* const names[] = {"UnknownName",  "MemberNotFound",   "BadParamCount",    "TypeMismatch",
                                      "ParamNotOptional", "ParamNotFound", "UnknownInterface",
                                      "ClassNotRegistered", "ServerLoadFailed", "EntryPointMissing",
                                      "NotAvailable", "NotBound",          "ServerFailure"};
  return QStringLiteral("com.quendal.Automation.Error.") + QLatin1String(names[static_cast<int>(code)]);
}

AutoCall AutoBusReadCall(const QVariant& positional, const QVariant& named, const AutoBusObjectAt& objectAt) {
  // Everything is read before anything is refused: a read left inside an array would leak.
  std::vector<QDBusVariant> items;
  const QDBusArgument list = positional.value<QDBusArgument>();
  list.beginArray();
  // One item beyond the limit is read on purpose: with a limit of 3 the loop stops at 4 items,
  // enough for the check below to refuse the call without reading a huge list through.
  while (!list.atEnd() && items.size() <= kAutoBusMaxArguments) {
    QDBusVariant item;
    list >> item;
    items.push_back(item);
  }
  list.endArray();
  std::vector<std::pair<int, QDBusVariant>> namedItems;
  // InvokeByName passes an invalid QVariant, which means no named arguments. The limit counts both
  // lists together.
  if (named.isValid()) {
    const QDBusArgument map = named.value<QDBusArgument>();
    map.beginMap();
    while (!map.atEnd() && items.size() + namedItems.size() <= kAutoBusMaxArguments) {
      int position = 0;
      QDBusVariant item;
      map.beginMapEntry();
      map >> position >> item;
      map.endMapEntry();
      namedItems.emplace_back(position, item);
    }
    map.endMap();
  }
  if (items.size() + namedItems.size() > kAutoBusMaxArguments)
    throw TooMany(items.size() + namedItems.size());
  AutoCall call;
  for (const QDBusVariant& item : items)
    call.positional.push_back(Converted(item, call.positional.size(), objectAt));
  // The index in an error continues after the positional arguments: with two of those, the first
  // named one is reported as argument 2, whatever position it names.
  for (const auto& [position, item] : namedItems)
    call.named.emplace_back(position, Converted(item, call.positional.size() + call.named.size(), objectAt));
  return call;
}

QStringList AutoBusReadNames(const QVariant& names) {
  const QStringList read = qdbus_cast<QStringList>(names);
  if (read.size() > kAutoBusMaxArguments)
    throw TooMany(read.size());
  for (qsizetype n = 0; n < read.size(); ++n)
    if (read[n].size() > kAutoBusMaxText)
      throw Unreadable(n, QStringLiteral("a name longer than %1 characters").arg(kAutoBusMaxText));
  return read;
}

QVariant AutoBusResult(const AutoVariant& value, const AutoBusPathOf& pathOf) {
  switch (value.Type()) {
  case AutoType::Long: return QVariant(static_cast<int>(value.ToLong()));
  case AutoType::Bool: return QVariant(value.ToBool());
  case AutoType::Double: return QVariant(value.ToDouble());
  case AutoType::String: return QVariant(value.ToString());
  case AutoType::Date: return QVariant(value.ToDate().toString(Qt::ISODateWithMs));
  // pathOf can do more than look up: the server's hands the object out, adding a reference of the
  // client. A null object and Empty both end as an empty list, as D-Bus has no null value.
  case AutoType::Object:
    if (value.ToObject())
      return QVariant::fromValue(QDBusObjectPath(pathOf(value.ToObject())));
    break;
  case AutoType::Empty:
    break;
  }
  return QVariant::fromValue(QVariantList());
}

QString AutoBusTypeInfo(const AutoTypeInfo& info) {
  // The index is a bit mask of 1 for method, 2 for get and 4 for put: 2 + 4 = 6 gives "get put".
  // Zero and the other combinations give an empty kind.
  static const char* const kinds[] = {"", "method", "get", "", "put", "", "get put", ""};
  QString xml;
  QXmlStreamWriter writer(&xml);
  writer.setAutoFormatting(true);
  writer.writeStartElement(QStringLiteral("interface"));
  writer.writeAttribute(QStringLiteral("name"), info.name);
  if (!info.doc.isEmpty())
    writer.writeAttribute(QStringLiteral("doc"), info.doc);
  for (const AutoMemberInfo& member : info.members) {
    writer.writeStartElement(QStringLiteral("member"));
    writer.writeAttribute(QStringLiteral("id"), QString::number(member.id));
    writer.writeAttribute(QStringLiteral("name"), member.name);
    writer.writeAttribute(QStringLiteral("kind"), QLatin1String(kinds[member.kinds & 7]));
    if (!member.doc.isEmpty())
      writer.writeAttribute(QStringLiteral("doc"), member.doc);
    for (const AutoParam& param : member.params) {
      writer.writeStartElement(QStringLiteral("arg"));
      writer.writeAttribute(QStringLiteral("name"), param.name);
      writer.writeAttribute(QStringLiteral("type"), AutoTypeName(param.type));
      writer.writeEndElement();
    }
    writer.writeEndElement();
  }
  writer.writeEndElement();
  return xml;
}
