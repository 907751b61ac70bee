#pragma once
// What a user made on a label, one line a fact, to compare with what a journey's row says the user
// made: each object bottom first by class and name, its position and size (label units), for a
// text its font, and its value (the fixed contents, or the variable it shows); then each variable
// by its long name, class, kind of input, its counting and its short name. The lines are read through the objects' and
// the variables' members, not through the label file, so that a property that a save leaves out or
// a name it forgets shows as a difference.

#include "label/TLabel.h"
#include "objects/TBarcode.h"
#include "objects/TObject.h"
#include "text/TText.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QStringList>

#include <cxxabi.h>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace journeys {

// The class of a polymorphic object as the code names it.
template <class T>
QString ClassOf(const T& object) {
  int status = 0;
  const std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(object).name(), nullptr, nullptr, &status),
                                                    std::free);
  return QString::fromLatin1(status == 0 && name ? name.get() : typeid(object).name());
}

// shortNames: each variable's line ends with its short name, which the label gives it as it is saved.
inline QStringList LabelFacts(TLabel& label, bool shortNames = true) {
  QStringList facts;
  for (TObject* object : label.GetObjects()) {
    QString fact = QStringLiteral("%1 %2 at %3,%4 size %5x%6")
                       .arg(ClassOf(*object), QString::fromUtf8(object->Name))
                       .arg(object->Get_Left())
                       .arg(object->Get_Top())
                       .arg(object->Get_Width())
                       .arg(object->Get_Height());
    const auto* text = dynamic_cast<const TText*>(object);
    if (text)
      fact += QStringLiteral(" font %1 %2%3%4")
                  .arg(text->Get_FontName())
                  .arg(text->Get_PtSizeY())
                  .arg(QLatin1String(text->Get_IsBold() ? " bold" : ""), QLatin1String(text->Get_IsItalic() ? " italic" : ""));
    const auto* barcode = dynamic_cast<const TBarcode*>(object);
    if (barcode)
      fact += QStringLiteral(" symbology ") + QString::fromLatin1(barcode->Get_BarcodeType());
    QStringList shown;
    for (const TVar* var : label.GetVariables())
      if (object->ShowsVariable(var->ID))
        shown << QString::fromUtf8(var->LongName);
    if (!shown.isEmpty())
      fact += QStringLiteral(" from ") + shown.join(QLatin1Char(','));
    else if (text)
      fact += QStringLiteral(" \"%1\"").arg(text->Get_Contents());
    else if (barcode)
      fact += QStringLiteral(" \"%1\"").arg(barcode->Get_Contents().GetWide());
    facts << fact;
  }
  // The label file keeps its variables in groups of their own order: they are compared as a set.
  QStringList variables;
  for (const TVar* var : label.GetVariables())
    variables << QStringLiteral("variable %1 %2 input %3%4%5")
                     .arg(QString::fromUtf8(var->LongName), ClassOf(*var))
                     .arg(var->InputType)
                     .arg(var->IncrementType ? QStringLiteral(" increment %1").arg(var->IncrementType) : QString())
                     .arg(shortNames ? QStringLiteral(" short ") + QString::fromUtf8(var->Name) : QString());
  variables.sort();
  return facts + variables;
}

}  // namespace journeys
