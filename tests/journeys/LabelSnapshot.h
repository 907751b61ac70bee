#pragma once
// What a label holds, to compare a label as it was made with the same label saved and opened
// again: its objects in z-order by kind and name, each object's record and each variable's record
// as the label file writes them, and the variables by name, class and kind in the order the file
// holds them.

#include "label/TLabel.h"
#include "objects/TObject.h"
#include "support/LabelRecordStreams.h"
#include "variables/TClockVar.h"
#include "variables/TPromptVar.h"
#include "variables/TVar.h"
#include "variables/TVars.h"

#include <QStringList>

#include <algorithm>
#include <map>
#include <typeinfo>
#include <vector>

struct LabelSnapshot {
  QStringList objects;                   // "kind name", bottom first
  std::map<QString, QByteArray> records; // by object name
  QStringList variables;                 // "name class kind"
  std::map<QString, QByteArray> variableRecords;

  static LabelSnapshot Of(TLabel& label) {
    LabelSnapshot snapshot;
    for (TObject* object : label.GetObjects()) {
      const QString name = QString::fromUtf8(object->Name);
      snapshot.objects << QStringLiteral("%1 %2").arg(object->Kind).arg(name);
      LabelRecordStreams record;
      record.write([object](TIO& io) { object->Save(io, false); });
      snapshot.records[name] = record.all();
    }
    // The variables are taken with the short names they have: a label opened with other names
    // than it was saved with differs.
    for (TVar* var : inFileOrder(label.GetVariables())) {
      const QString name = QString::fromUtf8(var->LongName);
      snapshot.variables << QStringLiteral("%1 %2 %3").arg(name, QLatin1String(typeid(*var).name())).arg(var->InputType);
      LabelRecordStreams record;
      record.write([var](TIO& io) { var->Save(io); });
      snapshot.variableRecords[name] = record.all();
    }
    return snapshot;
  }

  // The label file keeps its variables in groups (docs/variables.md): the prompted ones, the
  // clocks, the others, the database fields, each group in the label's order. A label made in
  // another order opens in this one.
  static std::vector<TVar*> inFileOrder(TVars& variables) {
    const auto group = [](const TVar* var) {
      if (dynamic_cast<const TPromptVar*>(var))
        return 0;
      if (dynamic_cast<const TClockVar*>(var))
        return 1;
      return var->GetStoredInputType() == InputDatabaseField ? 3 : 2;
    };
    std::vector<TVar*> ordered(variables.begin(), variables.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [&group](const TVar* a, const TVar* b) { return group(a) < group(b); });
    return ordered;
  }
};
