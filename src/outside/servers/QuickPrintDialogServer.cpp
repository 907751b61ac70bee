/*
 * Runs the dialog before a print: Execute reads the variables from their automation objects into a
 * QuickPrintRequest, hands it to the installed dialog, and writes the values back once the
 * variables have accepted them. The job text travels in the same request and is kept in
 * dialogData_, where GetDialogData and GetDialogDataEx read it afterwards. The store and recall
 * lists have to be set before Execute to appear in the request. QuickPrintJobText parses and
 * rebuilds the quoted comma form of the job text.
 */
#include "outside/servers/QuickPrintDialogServer.h"

#include "outside/servers/ServerTexts.h"

#include <algorithm>

namespace {

QuickPrintDialogServer::Dialog& InstalledQuickPrintDialog() {
  // One dialog serves all server objects. It starts as an empty function, which Execute takes to
  // mean that there is no user interface.
  static QuickPrintDialogServer::Dialog dialog;
  return dialog;
}

AutoVariant CallByName(const AutoObjectPtr& object, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return object->InvokeByName(QString::fromLatin1(name), kind, args);
}

// A value shown as text: texts as they are, numbers in their usual form.
QString AsText(const AutoVariant& value) {
  switch (value.Type()) {
  case AutoType::String: return value.ToString();
  case AutoType::Long: return QString::number(value.ToLong());
  case AutoType::Double: return QString::number(value.ToDouble());
  case AutoType::Bool: return value.ToBool() ? QStringLiteral("1") : QStringLiteral("0");
  case AutoType::Date: return value.ToDate().toString(Qt::ISODate);
  default: return QString();
  }
}

// A null collection counts as empty, so Names works for a store or recall list that was never set.
// Null items are left out, so a position in the result can differ from the collection's own index:
// with a null second item of three, the third lands in row 1.
QList<AutoObjectPtr> Items(const AutoObjectPtr& collection) {
  QList<AutoObjectPtr> items;
  if (!collection)
    return items;
  const qint32 count = CallByName(collection, "Count", AutoCallKind::PropertyGet).ToLong();
  for (qint32 i = 1; i <= count; ++i)
    if (AutoObjectPtr item = CallByName(collection, "Item", AutoCallKind::Method, {AutoVariant(i)}).ToObject())
      items << item;
  return items;
}

// The question a variable asks; a variable object without one asks none.
QString PromptOf(const AutoObjectPtr& variable) {
  // The name is looked up first, so that a variable object lacking this property is not asked for
  // it.
  if (!variable->GetIDOfName(QStringLiteral("Prompt")))
    return QString();
  return CallByName(variable, "Prompt", AutoCallKind::PropertyGet).ToString();
}

// The values of a variable of a list picture, up to the first empty one: the picture text lists
// them as the items of a job text do, separated by commas, a double quote grouping one.
QStringList ChoicesOf(const AutoObjectPtr& variable) {
  constexpr qint32 kListPicture = 5;
  if (!variable->GetIDOfName(QStringLiteral("PictureType")) ||
      CallByName(variable, "PictureType", AutoCallKind::PropertyGet).ToLong() != kListPicture)
    return {};
  QStringList choices;
  for (const QString& item :
       QuickPrintJobText::Items(CallByName(variable, "InputPicture", AutoCallKind::PropertyGet).ToString())) {
    // The list ends here even if more follows: "red,green,,blue" offers red and green only. A
    // picture that starts with an empty item gives no choices, and the row then looks like one
    // without a list.
    if (item.isEmpty())
      break;
    choices << item;
  }
  return choices;
}

QStringList Names(const AutoObjectPtr& collection) {
  QStringList names;
  for (const AutoObjectPtr& item : Items(collection))
    names << CallByName(item, "Name", AutoCallKind::PropertyGet).ToString();
  return names;
}

} // namespace

QStringList QuickPrintJobText::Items(const QString& commaText) {
  QStringList items;
  QString item;
  bool quoted = false;
  // Quotes only switch the grouping on and off and are not part of the item. Inside a group a
  // doubled quote stands for one quote, and the extra step of i skips its second half. So
  // a=1,"b=x, ""y""" gives the two items a=1 and b=x, "y".
  for (qsizetype i = 0; i < commaText.size(); ++i) {
    const QChar c = commaText[i];
    if (c == QLatin1Char('"')) {
      if (quoted && i + 1 < commaText.size() && commaText[i + 1] == QLatin1Char('"'))
        item += commaText[++i];
      else
        quoted = !quoted;
    } else if (c == QLatin1Char(',') && !quoted) {
      items << item;
      item.clear();
    } else {
      item += c;
    }
  }
  // An empty text gives no items at all, but a trailing comma leaves a last empty one: "a," gives
  // "a" and "".
  if (!item.isEmpty() || !items.isEmpty())
    items << item;
  return items;
}

QString QuickPrintJobText::Value(const QString& commaText, const QString& key) {
  // The equals sign belongs to the prefix, so the key "Copy" does not match an item "CopyCount=2".
  // The comparison is case-sensitive and the first match wins.
  const QString prefix = key + QLatin1Char('=');
  for (const QString& item : Items(commaText))
    if (item.startsWith(prefix))
      return item.mid(prefix.size());
  return QString();
}

QString QuickPrintJobText::WithValue(const QString& commaText, const QString& key, const QString& value) {
  QStringList items = Items(commaText);
  const QString prefix = key + QLatin1Char('=');
  // Only the first item of the key is replaced, the same one that Value reads.
  const auto found = std::find_if(items.begin(), items.end(), [&](const QString& item) { return item.startsWith(prefix); });
  if (found == items.end())
    items << prefix + value;
  else
    *found = prefix + value;
  QStringList quoted;
  for (QString item : items) {
    // Quoting mirrors what Items undoes, so the text reads back unchanged: the item Size=5 "A" is
    // written as "Size=5 ""A""".
    if (item.contains(QLatin1Char(' ')) || item.contains(QLatin1Char(',')) || item.contains(QLatin1Char('"')))
      item = QLatin1Char('"') + item.replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
    quoted << item;
  }
  return quoted.join(QLatin1Char(','));
}

QString QuickPrintJobText::LineForm(const QString& commaText) {
  QString lines;
  // A line break inside an item would start a new key in the line form.
  for (QString item : Items(commaText))
    lines += item.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')) + QLatin1String("\r\n");
  return lines;
}

void QuickPrintDialogServer::SetDialog(Dialog dialog) { InstalledQuickPrintDialog() = std::move(dialog); }

QuickPrintDialogServer::QuickPrintDialogServer() {
  using T = AutoType;
  const AutoParam number = AutoIn(T::Long), text = AutoIn(T::String), object = AutoIn(T::Object);
  const auto ok = [] { return AutoVariant(qint32(0)); };
  AddMethod("Init", 1, {number, number, text}, [](AutoArgs&) { return AutoVariant(qint32(1)); });
  AddMethod("Execute", 2, {number, text, object, object, number}, [this](AutoArgs& a) {
    return AutoVariant(Execute(static_cast<HWND>(a[0].ToLong()), a[1].ToString(), a[3].ToObject(), a[4].ToLong()));
  });
  AddMethod("GetDialogData", 3, {}, [this](AutoArgs&) { return AutoVariant(dialogData_); });
  AddMethod("GetDialogDataEx", 201, {AutoOut(T::String)}, [this](AutoArgs& a) {
    a[0] = AutoVariant(QuickPrintJobText::LineForm(dialogData_));
    return AutoVariant();
  });
  AddMethod("SetStoreVaiablesList", 202, {object}, [this, ok](AutoArgs& a) {
    // The collection itself is kept, not its names; each Execute reads the names anew until the
    // list is cleared.
    storeList_ = a[0].ToObject();
    return ok();
  });
  AddMethod("ClearStoreVariablesList", 203, {}, [this, ok](AutoArgs&) {
    storeList_.reset();
    return ok();
  });
  AddMethod("SetRecallVaiablesList", 204, {object}, [this, ok](AutoArgs& a) {
    recallList_ = a[0].ToObject();
    return ok();
  });
  AddMethod("ClearRecallVariablesList", 205, {}, [this, ok](AutoArgs&) {
    recallList_.reset();
    return ok();
  });
}

qint32 QuickPrintDialogServer::Execute(HWND owner, const QString& jobText, const AutoObjectPtr& variables,
                                       qint32 mode) {
  // Set before anything can return early, so that after a closed dialog, a refused value or a run
  // without a dialog the client reads back the text it passed in.
  dialogData_ = jobText;
  if (!InstalledQuickPrintDialog())
    return kConfirmed;
  // Read once and used for the whole run: row i of request.variables belongs to items[i], in the
  // checks as well as when the values are written back.
  const QList<AutoObjectPtr> items = Items(variables);
  QuickPrintRequest request{
      .jobText = jobText, .mode = mode, .storeVariables = Names(storeList_), .recallVariables = Names(recallList_)};
  for (const AutoObjectPtr& item : items)
    request.variables << QuickPrintRequest::Variable{
        CallByName(item, "Name", AutoCallKind::PropertyGet).ToString(),
        AsText(CallByName(item, "DefaultValue", AutoCallKind::PropertyGet)),
        PromptOf(item), ChoicesOf(item)};
  // The variable takes the value as the one this run prints, or answers why it does not.
  request.refusal = [&items, &request](qsizetype row, const QString& value) {
    // The function refers to locals of Execute, so a dialog must not keep it beyond its own call.
    // A row outside the list gets the same empty answer as an accepted value.
    if (row < 0 || row >= items.size())
      return QString();
    const qint32 error = CallByName(items[row], "SetValue", AutoCallKind::Method, {AutoVariant(value)}).ToLong();
    if (error == 0)
      return QString();
    const QuickPrintRequest::Variable& variable = request.variables[row];
    const QString message = ServerTexts::Text(error, QStringLiteral("The value is refused (error %1).").arg(error));
    return QStringLiteral("%1: %2").arg(variable.Asked(), message);
  };
  const qint32 result = InstalledQuickPrintDialog()(owner, request);
  // Negative answers count as closed too. Edits to the request are dropped with it, since nothing
  // has been copied out yet.
  if (result <= kCancelled)
    return kCancelled;
  // Every value is the variable's for the run before any is kept; a dialog that let a refused
  // value through prints nothing.
  for (qsizetype i = 0; i < items.size() && i < request.variables.size(); ++i)
    if (!request.refusal(i, request.variables[i].value).isEmpty())
      return kCancelled;
  // Reached only when no value was refused, so the edited job text and the new defaults are kept
  // together or not at all.
  dialogData_ = request.jobText;
  // Each value opens the next dialog.
  for (qsizetype i = 0; i < items.size() && i < request.variables.size(); ++i)
    CallByName(items[i], "DefaultValue", AutoCallKind::PropertyPut, {AutoVariant(request.variables[i].value)});
  // The dialog's own answer is passed on, so the client can tell print, preview, accept and store
  // apart.
  return result;
}
