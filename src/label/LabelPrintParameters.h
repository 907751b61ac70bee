#pragma once
// What a client sets on the label for its next print run: named print parameters (paper bin, printer
// offset, speed, darkness) and the values of its variables; and the checks a print run or an export
// asks of the label first. The label is built on this part, which keeps no state of its own; the steps
// are in LabelPrintParameters.cpp.

#include <QByteArray>

#include <vector>

class TVar;
class TVars;
class TVoraContents;

class LabelPrintParameters {
public:
  // Errors of the print parameters and of the variable values a client sets for the next run.
  static constexpr int kVariableValueError = 1095;
  static constexpr int kNoSuchVariable = 1140;
  static constexpr int kVariableNotSettable = 1355;
  static constexpr int kNoSuchPaperBin = 1356;
  static constexpr int kNoSuchPrintParameter = 1357;
  static constexpr int kNoParameterDescription = 1358;
  static constexpr int kValueNotAmongParameters = 1359;
  // A named print parameter (without regard to case): "PAPERBIN" chooses the paper source by its
  // name, "PRINTOFFSETX"/"PRINTOFFSETY" set the printer offset adjustment, "PRINTSPEED" and
  // "PRINTDARKNESS", "PRINTDARKNESS1".."5" choose a value of the driver's parameter by its name
  // (escape 6127) and write it into the set-up DEVMODE. 0 or one of the error ids above.
  int OverLoadPrintParam(const QByteArray& name, const QByteArray& value);
  // The driver parameter of a print parameter name (without regard to case): PRINTSPEED 309,
  // PRINTDARKNESS 308, PRINTDARKNESS1 to 4 370 to 373, PRINTDARKNESS5 383, PRINTROTATION 304;
  // -1 for any other name.
  static constexpr int kSpeedParameter = 309;
  static constexpr int kDarknessParameter = 308;
  static constexpr int kRotationParameter = 304;
  static int GetParamID(const QByteArray& name);
  // Sets the value of the variable of that name (compared in upper case without surrounding
  // blanks: its long name, the name clients see, else its short name) for the next run. 0, kNoSuchVariable, kVariableNotSettable for an internal one, or the
  // variable's own error; errors queue kVariableValueError with the variable's parameters.
  int OverLoadVariable(const QByteArray& name, TVoraContents& value, int step, int count);
  // Every variable a user may set goes back to its default value and is marked cleared.
  bool ClearVariableValues();
  // Every used prompt that asks the user is shown by a plain text object.
  bool CanEasyProd() const;
  // Inserts the source's variables into result ordered by name length, longest first; equal
  // lengths keep the source's order.
  static void SortVariablesByNameLength(std::vector<TVar*>& result, const TVars& source);
  // Picture objects without a variable keep their picture only inside the label.
  void EmbedGraphics();
  // The first object's answer other than 0 to CanBeExported for that export kind; 0 when every
  // object can be exported.
  int CheckTerminalExport(int exportKind);

protected:
  LabelPrintParameters() = default;
  ~LabelPrintParameters() = default;
};
