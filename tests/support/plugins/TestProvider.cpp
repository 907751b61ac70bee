// A plug-in function provider for the tests, loaded from a plug-in folder. The ProgID's trailing
// number is the interface version it answers ("Tandrel.Provider9" answers 9). Evaluating writes the
// function's definition, ":" and its first input's value into its first output; the definition
// "fail" makes it fail with code 7. Lists and fixed data answer texts that tell which member was
// asked ("plain ..." or "ex ...").
#include "platform/AutoObject.h"

#include <QRegularExpression>

namespace {

// Builds an automation object whose members are registered by name and id in its constructor, most
// with canned answers. The host hands over its label, function and object through the three Itfc
// puts; Evaluate then works through the function object alone, reading its definition and first
// input and setting its first output. Plain and Ex members share the one stored text for fixed
// data. ClearItfcs drops the objects handed over, after which Evaluate fails until they are set
// again.
AutoVariant Long(int value) { return AutoVariant(static_cast<qint32>(value)); }

AutoVariant CallOn(const AutoObjectPtr& object, const char* name, AutoCallKind kind, AutoArgs args = {}) {
  return object->InvokeByName(QString::fromLatin1(name), kind, args);
}

// The list is read as a property of the function, and its first element is Item(1), not Item(0).
AutoObjectPtr FirstOf(const AutoObjectPtr& function, const char* list) {
  const AutoObjectPtr vars = CallOn(function, list, AutoCallKind::PropertyGet).ToObject();
  return CallOn(vars, "Item", AutoCallKind::Method, {Long(1)}).ToObject();
}

class Provider : public AutoMemberTable {
public:
  explicit Provider(int version) : version_(version) {
    // A first argument of 0 asks for the provider's own version; another value is echoed.
    // Provider9 answers 9 to 0 and 5 to 5. The other three arguments are ignored.
    AddMethod("Init", 1, {AutoIn(AutoType::Long), AutoIn(AutoType::Long), AutoIn(AutoType::Long), AutoIn(AutoType::String)},
              [this](AutoArgs& a) { return Long(a[0].ToLong() == 0 ? version_ : a[0].ToLong()); });
    AddText("GetFunctionName", 2, "Test function");
    AddText("GetCPName", 3, "Test lists");
    AddGet("IsFunction", 4, [](AutoArgs&) { return Long(1); });
    AddGet("IsContentsProvider", 5, [](AutoArgs&) { return Long(1); });
    AddItfc("SetLabelItfc", 6, label_);
    AddItfc("SetFunctionItfc", 7, function_);
    AddItfc("SetObjectItfc", 8, object_);
    AddMethod("Evaluate", 19, {}, [this](AutoArgs&) { return Long(Evaluate()); });
    AddText("GetInternalName", 21, "TESTPROVIDER");
    AddMethod("GetErrorMessage", 22, {AutoIn(AutoType::Long)},
              [](AutoArgs& a) { return AutoVariant(QStringLiteral("failed with code %1").arg(a[0].ToLong())); });
    // Resetting the pointers gives up the provider's references to the host's objects.
    AddMethod("ClearItfcs", 23, {}, [this](AutoArgs&) {
      label_.reset();
      function_.reset();
      object_.reset();
      return AutoVariant();
    });
    AddGet("HasSetup", 24, [](AutoArgs&) { return Long(0); });
    AddText("GetSetupName", 25, "");
    AddGet("NeedsLabelStorage", 26, [](AutoArgs&) { return Long(0); });
    AddMethod("IsElementCurrentlyFixed", 29, {AutoIn(AutoType::Object), AutoIn(AutoType::Object), AutoIn(AutoType::Long)},
              [](AutoArgs& a) {
                // The second argument is the one looked at; without an object the name stays empty
                // and the answer is 0. The prefix is case-sensitive, so "Fixed1" answers 1 and
                // "fixed1" answers 0.
                const AutoObjectPtr var = a[1].ToObject();
                const QString name = var ? CallOn(var, "Name", AutoCallKind::PropertyGet).ToString() : QString();
                return Long(name.startsWith(QStringLiteral("Fixed")) ? 1 : 0);
              });
    AddGet("GetFixedData", 30, [this](AutoArgs&) { return AutoVariant(fixed_.isEmpty() ? QStringLiteral("plain fixed") : fixed_); });
    // Shares id 30 with the get above, told apart by the kind of call. Putting "x" makes the get
    // answer "plain x".
    AddPut("SetFixedData", 30, AutoType::String, [this](AutoArgs& a) {
      fixed_ = QStringLiteral("plain ") + a[0].ToString();
      return AutoVariant();
    });
    AddMethod("HasAdditionalListPropertyPage", 31, {}, [](AutoArgs&) { return Long(1); });
    // The answer depends on the argument: 4 gives 5.
    AddMethod("ShowListPropertyPage", 32, {AutoIn(AutoType::Long)}, [](AutoArgs& a) { return Long(a[0].ToLong() + 1); });
    AddText("GetSelectedListElement", 33, "plain element");
    AddMethod("HasListOfValues", 34, {}, [](AutoArgs&) { return Long(1); });
    AddText("GetListOfValues", 35, "plain A\r\nplain B");
    AddMethod("GetOrder", 36, {}, [](AutoArgs&) { return Long(5); });
    AddMethod("IsDefaultCPForElement", 38, {AutoIn(AutoType::Object), AutoOut(AutoType::Long)}, [](AutoArgs& a) {
      // The out argument tells whether an object arrived, 3 with one and 0 without; the return
      // value is 1 either way.
      a[1] = Long(a[0].ToObject() ? 3 : 0);
      return Long(1);
    });
    AddOut("GetSetupNameEx", 201, "");
    AddOut("GetFunctionNameEx", 202, "Test function");
    AddOut("GetCPNameEx", 203, "Test lists");
    AddOut("GetInternalNameEx", 205, "TESTPROVIDER");
    // The second argument chooses the direction: 0 stores the text, so "x" becomes "ex x", and any
    // other value writes the stored text back into the first argument. Text stored by SetFixedData
    // comes back here with its "plain " prefix.
    AddMethod("FixedDataEx", 207, {AutoOut(AutoType::String), AutoIn(AutoType::Long)}, [this](AutoArgs& a) {
      if (a[1].ToLong() == 0)
        fixed_ = QStringLiteral("ex ") + a[0].ToString();
      else
        a[0] = AutoVariant(fixed_.isEmpty() ? QStringLiteral("ex fixed") : fixed_);
      return AutoVariant();
    });
    AddOut("GetSelectedListElementEx", 208, "ex element");
    AddOut("GetListOfValuesEx", 209, "ex A\r\nex B");
  }

private:
  // The handler keeps the pointer, not a copy, so text must outlive the provider, as a string
  // literal does.
  void AddText(const char* name, int id, const char* text) {
    AddGet(QString::fromLatin1(name), id, [text](AutoArgs&) { return AutoVariant(QString::fromLatin1(text)); });
  }
  void AddOut(const char* name, int id, const char* text) {
    AddMethod(QString::fromLatin1(name), id, {AutoOut(AutoType::String)}, [text](AutoArgs& a) {
      a[0] = AutoVariant(QString::fromLatin1(text));
      return AutoVariant();
    });
  }
  // The handler writes through the reference at each put, so slot has to be a member of this
  // provider and not a local.
  void AddItfc(const char* name, int id, AutoObjectPtr& slot) {
    AddPut(QString::fromLatin1(name), id, AutoType::Object, [&slot](AutoArgs& a) {
      slot = a[0].ToObject();
      return AutoVariant();
    });
  }
  // Answers 0 on success, 9 without a function or label, and 7 for "fail", which returns before
  // the input is read or the output touched. Definition "upper" with input "abc" sets "upper:abc".
  int Evaluate() {
    if (!function_ || !label_)
      return 9;
    const QString definition = CallOn(function_, "Definition", AutoCallKind::PropertyGet).ToString();
    if (definition == QStringLiteral("fail"))
      return 7;
    const QString input = CallOn(FirstOf(function_, "InputVars"), "GetValue", AutoCallKind::Method).ToString();
    CallOn(FirstOf(function_, "OutputVars"), "SetValue", AutoCallKind::Method, {AutoVariant(definition + ":" + input)});
    return 0;
  }

  int version_;
  QString fixed_;
  AutoObjectPtr label_;
  AutoObjectPtr function_;
  AutoObjectPtr object_;
};

}  // namespace

// The whole ProgID has to match, digits included; "Tandrel.Provider" alone gives null. The new
// object is handed to the caller.
extern "C" AutoObject* TandrelCreateAutoObject(const char* progId) {
  static const QRegularExpression name(QStringLiteral("^Tandrel\\.Provider(\\d+)$"));
  const QRegularExpressionMatch match = name.match(QString::fromLatin1(progId));
  return match.hasMatch() ? new Provider(match.captured(1).toInt()) : nullptr;
}
