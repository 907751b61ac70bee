// The member tables of the label, its settings, the object, variable, function and lookup
// interfaces, as clients rely on them: each name answers its member id (in any letter case), a
// get-only property refuses a put, a method takes exactly its arguments, a long argument refuses a
// text that is no number at its own position, and a truth value goes out as a long or a boolean as
// the member says. The derived interfaces answer IObject's (or IFunction's, IText's) members first.
#include "support/BarcodeLabel.h"

#include "automation/IBarcode.h"
#include "automation/ICurvedText.h"
#include "automation/IDatabase.h"
#include "automation/IDatabaseList.h"
#include "automation/IExtFunction.h"
#include "automation/IFieldList.h"
#include "automation/IFunctionList.h"
#include "automation/IGraphics.h"
#include "automation/ILabel.h"
#include "automation/ILabelSettings.h"
#include "automation/IObjectList.h"
#include "automation/IOleObject.h"
#include "automation/IParagraph.h"
#include "automation/IParameterList.h"
#include "automation/IRTFText.h"
#include "automation/IRectangle.h"
#include "automation/IText.h"
#include "automation/IVar.h"
#include "automation/IVariableList.h"
#include "database/TVoraField.h"
#include "functions/TConcOperator.h"
#include "functions/TExternalOperator.h"
#include "functions/TSeekOperator.h"
#include "functions/TSeekParam.h"
#include "objects/TBarcode.h"
#include "objects/TGraphics.h"
#include "printing/voraClient.h"
#include "text/TCurvedText.h"
#include "text/TParagraph.h"
#include "text/TRTFText.h"
#include "variables/TVar.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// How a member may be called. ExpectTypeInfo turns it into the expected invoke flags, and
// ExpectTable chooses from it which calls must be refused.
enum class Kind { Get, GetPut, Method };

// A member as the table gives it; args holds one letter per argument (L long, S string, B truth
// value), names their names, separated by blanks; a truth-value result goes out as a long 0 or 1
// ('l') or as a boolean ('b'), checked on a call with neutral arguments.
struct Row {
  // Spelled exactly as type information gives it, since that comparison minds letter case; the
  // look-up by name is tried in this spelling and in capitals.
  const char* name;
  // Clients may keep the number instead of the name, so an existing id must not move when a member
  // is added.
  int id;
  Kind kind;
  // The length of this text is the expected argument count. A letter other than L or B is treated
  // as a string, both when arguments are built and when types are compared.
  const char* args = "";
  // Needs as many words as args has letters. A missing word is compared as an empty name and
  // fails; a surplus word goes unnoticed.
  const char* names = "";
  // A blank means that the result's type is not checked. Any other letter makes ExpectTable really
  // run the member, so set it only where a call with neutral arguments does no harm to the checks
  // that follow.
  char truth = ' ';
};
using Table = std::vector<Row>;

// Puts a derived interface's rows behind those of its base. The tables are built in the order they
// stand in here, so a base table has to be defined above every table that adds to it.
Table operator+(Table a, const Table& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Ids 1 to 23, the common start of every object interface; a new row here would land in all the
// derived tables too and collide with their ids, which go on at 24.
const Table kIObject = {
    {"ID", 1, Kind::Get},          {"Left", 2, Kind::Get},
    {"Top", 3, Kind::Get},         {"Width", 4, Kind::Get},
    {"Height", 5, Kind::Get},      {"Name", 6, Kind::GetPut},
    {"Kind", 7, Kind::Get},        {"Selected", 8, Kind::GetPut},
    {"Status", 9, Kind::Get},      {"RotateFlag", 10, Kind::Get},
    {"ResizeFlag", 11, Kind::Get}, {"Rotation", 12, Kind::GetPut},
    {"IsLocked", 13, Kind::GetPut}, {"AnchorPoint", 14, Kind::GetPut},
    {"AnchorElementID", 15, Kind::GetPut}, {"AnchorLevel", 16, Kind::GetPut},
    {"Variable", 17, Kind::Get},   {"FormatID", 18, Kind::GetPut},
    {"ZOrder", 19, Kind::GetPut},  {"PageNumber", 20, Kind::GetPut},
    {"Move", 21, Kind::Method, "LL", "X Y"}, {"Resize", 22, Kind::Method, "LL", "Width Height"},
    {"SetVariable", 23, Kind::Method, "L", "ID"},
};

// Nine rows after the 23 of IObject, so type information must list exactly 32 members.
const Table kIRectangle = kIObject + Table{
    {"ThicknessX", 24, Kind::GetPut}, {"ThicknessY", 25, Kind::GetPut}, {"Radius", 26, Kind::GetPut},
    {"LineStyle", 27, Kind::GetPut},  {"FillStyle", 28, Kind::GetPut},  {"IsRounded", 29, Kind::GetPut},
    {"PrintAsGraphics", 30, Kind::GetPut}, {"Color", 31, Kind::GetPut}, {"FillColor", 32, Kind::GetPut},
};

// FileName can only be read; another picture comes in through Load, which takes the file name as
// its argument.
const Table kIGraphics = kIObject + Table{
    {"FileName", 24, Kind::Get},       {"HorzMirror", 25, Kind::GetPut}, {"VertMirror", 26, Kind::GetPut},
    {"OnMemoryCard", 27, Kind::GetPut}, {"ResizeMode", 28, Kind::GetPut}, {"Load", 29, Kind::Method, "S", "FileName"},
    {"ImageType", 30, Kind::Get},
};

// Contents refuses a put, and SetContents is the method that takes a new value. IText has the same
// pair, but with SetContents at 34 instead of 30, so the ids of one cannot be used for the other.
const Table kIBarcode = kIObject + Table{
    {"Contents", 24, Kind::Get},          {"BarcodeType", 25, Kind::Get},
    {"PrintAsGraphics", 26, Kind::GetPut}, {"HasQuietZone", 27, Kind::GetPut},
    {"IncludeCD", 28, Kind::GetPut},       {"AutoCDCalculation", 29, Kind::GetPut},
    {"SetContents", 30, Kind::Method, "S", "Value"}, {"GetProperty", 31, Kind::Method, "S", "Name"},
    {"ContentsMask", 32, Kind::GetPut},    {"MaxLength", 33, Kind::Get},
    {"Color", 34, Kind::GetPut},
};

// Serves IText, IParagraph, ICurvedText and IRTFText alike. A member added to just one of them
// would break its count against this table, and that interface would then need a table of its own,
// as IText + Table{...}.
const Table kIText = kIObject + Table{
    {"Contents", 24, Kind::Get},        {"FontName", 25, Kind::GetPut},   {"IsItalic", 26, Kind::GetPut},
    {"IsBold", 27, Kind::GetPut},       {"IsInverse", 28, Kind::GetPut},  {"IsMirror", 29, Kind::GetPut},
    {"PtSizeX", 30, Kind::GetPut},      {"PtSizeY", 31, Kind::GetPut},    {"SpacingX", 32, Kind::GetPut},
    {"SpacingY", 33, Kind::GetPut},     {"SetContents", 34, Kind::Method, "S", "Value"}, {"IsRTL", 35, Kind::GetPut},
    {"IsStacked", 36, Kind::GetPut},    {"ScaleFactor", 37, Kind::GetPut}, {"ContentsMask", 38, Kind::GetPut},
    {"CharSet", 39, Kind::GetPut},      {"BestFit", 40, Kind::GetPut},    {"MinSizeX", 41, Kind::GetPut},
    {"MinSizeY", 42, Kind::GetPut},     {"MaxSizeX", 43, Kind::GetPut},   {"MaxSizeY", 44, Kind::GetPut},
    {"IsUnderlined", 45, Kind::GetPut}, {"IsStrikeOut", 46, Kind::GetPut}, {"MaskCharacter", 47, Kind::GetPut},
    {"Justification", 48, Kind::GetPut}, {"Color", 49, Kind::GetPut},     {"NumberOfLines", 50, Kind::Get},
    {"StartAngle", 51, Kind::GetPut},   {"TextAngle", 52, Kind::GetPut},  {"TextDirection", 53, Kind::GetPut},
};

const Table kIObjectList = {{"Count", 1, Kind::Get}, {"Item", 2, Kind::Method, "L", "Index"}};

// CreateGlobal shows how the two texts pair up: "SSLLL" with its five names makes Name and Value
// strings, and Format, Length and Increment longs.
const Table kIVariableList = {
    {"Count", 1, Kind::Get},
    {"Item", 2, Kind::Method, "L", "Index"},
    {"FindByName", 3, Kind::Method, "S", "Name"},
    {"FindByID", 4, Kind::Method, "L", "ID"},
    {"Create", 5, Kind::Method, "S", "Name"},
    {"CreatePrompted", 6, Kind::Method, "S", "Name"},
    {"Add", 7, Kind::Method, "L", "ID"},
    {"Remove", 8, Kind::Method, "L", "ID"},
    {"Delete", 9, Kind::Method, "L", "ID"},
    {"FlushList", 10, Kind::Method},
    {"SetValues", 11, Kind::Method, "S", "Values"},
    {"CreateGlobal", 12, Kind::Method, "SSLLL", "Name Value Format Length Increment"},
};

// Default has the id 0 and leaves 42 empty.
const Table kIVar = {
    {"ID", 1, Kind::Get},                 {"Name", 2, Kind::GetPut},            {"Description", 3, Kind::GetPut},
    {"Prefix", 4, Kind::GetPut},          {"Suffix", 5, Kind::GetPut},          {"VarType", 6, Kind::Get},
    {"JustificationType", 7, Kind::GetPut}, {"PadCharacter", 8, Kind::GetPut},  {"FixedLength", 9, Kind::GetPut},
    {"Length", 10, Kind::GetPut},         {"IsMultiLine", 11, Kind::GetPut},    {"WordWrap", 12, Kind::GetPut},
    {"BreakLines", 13, Kind::GetPut},     {"LineLength", 14, Kind::GetPut},     {"LineCount", 15, Kind::GetPut},
    {"IsVarQuantity", 16, Kind::GetPut},  {"StrictChecking", 17, Kind::GetPut}, {"HasMinValue", 18, Kind::GetPut},
    {"MinValue", 19, Kind::GetPut},       {"HasMaxValue", 20, Kind::GetPut},    {"MaxValue", 21, Kind::GetPut},
    {"FormatID", 22, Kind::GetPut},       {"IsBasedOnQuantity", 23, Kind::GetPut}, {"PromptCount", 24, Kind::GetPut},
    {"Prompt", 25, Kind::GetPut},         {"DefaultValue", 26, Kind::GetPut},   {"DefType", 27, Kind::GetPut},
    {"DynamicValue", 28, Kind::GetPut},   {"ValueRequired", 29, Kind::GetPut},  {"IncrementType", 30, Kind::Get},
    {"IncrementKind", 31, Kind::Get},     {"IncrementCount", 32, Kind::GetPut}, {"IncrementStep", 33, Kind::GetPut},
    {"IncrementStep2", 34, Kind::GetPut}, {"IncrementStep3", 35, Kind::GetPut}, {"RollOver", 36, Kind::GetPut},
    {"TraceOn", 37, Kind::GetPut},        {"PictureType", 38, Kind::GetPut},    {"InputPicture", 39, Kind::GetPut},
    {"OutputPicture", 40, Kind::GetPut},  {"IsUsed", 41, Kind::Get},            {"Default", 0, Kind::Get},
    {"SetValue", 43, Kind::Method, "S", "Value"},  {"GetValue", 44, Kind::Method},       {"DependsOnFunction", 45, Kind::Method, "L", "FunctionID"},
    {"ShouldTraceNow", 46, Kind::Method, "L", "bStart"}, {"IsDisabled", 47, Kind::GetPut}, {"IsInternal", 48, Kind::Get},
    {"Undefine", 49, Kind::Method},       {"PromptOrder", 50, Kind::GetPut},    {"PickList", 51, Kind::Get},
    {"HasPickList", 52, Kind::Get},       {"GetPureValue", 53, Kind::Method},   {"HasAdditionalListPropertyPage", 54, Kind::Get},
    {"ShowAdditionalPropertyPage", 55, Kind::Method, "L", "Parent"}, {"GetSelectedListElement", 56, Kind::Method},
    {"GetFormatChars", 57, Kind::Method}, {"Tag", 58, Kind::GetPut},           {"AutoTrim", 59, Kind::GetPut},
    {"UpdateDependantOperators", 60, Kind::Method}, {"IsStoreVariable", 61, Kind::Get},
};

// Count, Item and the two searches have the same ids as in the variable list, but 5 differs: here
// it creates an external function and takes no argument.
const Table kIFunctionList = {
    {"Count", 1, Kind::Get},
    {"Item", 2, Kind::Method, "L", "Index"},
    {"FindByName", 3, Kind::Method, "S", "Name"},
    {"FindByID", 4, Kind::Method, "L", "ID"},
    {"CreateExternalFunction", 5, Kind::Method},
};

// Ids 1 to 11, shared by the interfaces for external functions and for databases, whose own rows
// both start at 12.
const Table kIFunction = {
    {"ID", 1, Kind::Get},       {"Name", 2, Kind::GetPut},      {"Description", 3, Kind::GetPut},
    {"Kind", 4, Kind::Get},     {"ReviewBeforePrint", 5, Kind::GetPut}, {"InputVars", 6, Kind::Get},
    {"OutputVars", 7, Kind::Get}, {"Level", 8, Kind::Get},      {"IsChecked", 9, Kind::GetPut},
    {"Check", 10, Kind::Method}, {"IsUsed", 11, Kind::Get},
};

// ProviderName and IsContentsProvider are get-only, so of the three added members only Definition
// takes a put.
const Table kIExtFunction = kIFunction + Table{
    {"Definition", 12, Kind::GetPut}, {"ProviderName", 13, Kind::Get}, {"IsContentsProvider", 14, Kind::Get}};

// Like the function list without its creating member. Both lists are made from the label's
// operators in the test below.
const Table kIDatabaseList = {
    {"Count", 1, Kind::Get},
    {"Item", 2, Kind::Method, "L", "Index"},
    {"FindByName", 3, Kind::Method, "S", "Name"},
    {"FindByID", 4, Kind::Method, "L", "ID"},
};

// Fields and Parameters answer lists that have interfaces and tables of their own below. The ids
// 12 to 14 mean other members here than in IExtFunction, as both continue IFunction separately.
const Table kIDatabase = kIFunction + Table{
    {"DriverType", 12, Kind::GetPut}, {"Alias", 13, Kind::GetPut},     {"IsDelimited", 14, Kind::GetPut},
    {"Delimiter", 15, Kind::GetPut},  {"Separator", 16, Kind::GetPut}, {"DBPassword", 17, Kind::GetPut},
    {"Table", 18, Kind::GetPut},      {"Order", 19, Kind::GetPut},     {"Fields", 20, Kind::Get},
    {"Navigation", 21, Kind::GetPut}, {"Parameters", 22, Kind::Get},   {"SQL", 23, Kind::GetPut},
    {"QDDSConnection", 24, Kind::Get}, {"HasFilter", 25, Kind::GetPut}, {"SelectedRecordCount", 26, Kind::Get},
    {"SelectRecords", 27, Kind::Method, "L", "Parent"},
};

const Table kIParameterList = {
    {"Count", 1, Kind::Get}, {"Item", 2, Kind::Method, "L", "Index"}, {"Create", 3, Kind::Method, "S", "Field"}};

// Variable is get-only; the variable is changed by its ID through SetVariable, the same split as
// in IObject.
const Table kIDBParameter = {
    {"Field", 1, Kind::GetPut}, {"Relation", 2, Kind::GetPut}, {"Variable", 3, Kind::Get},
    {"SetVariable", 4, Kind::Method, "L", "ID"}};

const Table kIFieldList = {
    {"Count", 1, Kind::Get}, {"Item", 2, Kind::Method, "L", "Index"}, {"FindByName", 3, Kind::Method, "S", "Name"}};

// The label's members in table order. A truth value is a long 0 or 1, except for the four members
// that answer booleans.
const Table kILabel = {
    {"Objects", 1, Kind::Get}, {"Variables", 2, Kind::Get}, {"Functions", 3, Kind::Get}, {"Databases", 4, Kind::Get},
    {"PrinterName", 5, Kind::GetPut}, {"CurrUnit", 6, Kind::Get}, {"GlobalVariables", 7, Kind::Get},
    {"NewVariable", 8, Kind::Method, "", "", 'l'}, {"NewFunction", 9, Kind::Method, "", "", 'l'},
    {"NewDatabase", 10, Kind::Method, "", "", 'l'}, {"ObjectProperties", 11, Kind::Method, "L", "ID", 'l'},
    {"VariableProperties", 12, Kind::Method, "L", "ID", 'l'}, {"FunctionProperties", 13, Kind::Method, "L", "ID", 'l'},
    {"DatabaseProperties", 14, Kind::Method, "L", "ID", 'l'}, {"DeleteObject", 15, Kind::Method, "L", "ID", 'l'},
    {"DeleteVariable", 16, Kind::Method, "L", "ID", 'l'}, {"DeleteFunction", 17, Kind::Method, "L", "ID", 'l'},
    {"DeleteDatabase", 18, Kind::Method, "L", "ID", 'l'}, {"SelectVariable", 19, Kind::Method, "L", "ID", 'l'},
    {"SelectDatabase", 20, Kind::Method, "L", "ID", 'l'}, {"NewVariableWiz", 21, Kind::Method, "", "", 'l'},
    {"NewDatabaseWiz", 22, Kind::Method, "", "", 'l'}, {"GeneralExport", 23, Kind::Method, "S", "ExportDir", 'l'},
    {"LastRevisionID", 24, Kind::Get}, {"StockType", 25, Kind::Get}, {"StockName", 26, Kind::Get},
    {"IsLinkedToStock", 27, Kind::Get, "", "", 'l'}, {"IsLabelReadOnly", 28, Kind::Get, "", "", 'l'},
    {"GetDependantFilesList", 29, Kind::Method, "L", "ListType"}, {"LabelSettings", 30, Kind::Get},
    {"GetPrintParam", 31, Kind::Method, "S", "Name"}, {"SetPrintParam", 32, Kind::Method, "SS", "Name Value", 'l'},
    {"PrinterPort", 33, Kind::GetPut}, {"ResX", 34, Kind::Get}, {"ResY", 35, Kind::Get},
    {"GetPrinterSpeedList", 36, Kind::Method, "S", "PrinterName"},
    {"GetPrinterSpeedUnit", 37, Kind::Method, "S", "PrinterName"},
    {"GetPrinterDarknessList", 38, Kind::Method, "S", "PrinterName"}, {"AspectRatio", 39, Kind::GetPut, "", "", 'l'},
    {"SetDirty", 40, Kind::Method, "B", "flag"}, {"OpenDEVMODE", 41, Kind::Method},
    {"UpdateDEVMODE", 42, Kind::Method, "", "", 'b'}, {"DEVMODESize", 43, Kind::Get},
    {"CloseDEVMODE", 44, Kind::Method, "", "", 'b'}, {"GetProdInfoFlags", 45, Kind::Method},
    {"GetPrintersList", 46, Kind::Method},
    {"GetLabelPreviewEx", 47, Kind::Method, "SLLLLB", "FileName Width Height LabelKind LabelSide HasBorder", 'b'},
    {"GetCurrentState", 48, Kind::Method},
    {"ExportToPrinter", 49, Kind::Method, "LSB", "ExportVariant ExportFile CreateLVR", 'l'},
    {"GetPrinterSpeedListValues", 50, Kind::Method, "S", "PrinterName"},
    {"GetPrinterDarknessListValues", 51, Kind::Method, "S", "PrinterName"},
    {"SetPrintJobName", 52, Kind::Method, "S", "JobName", 'l'},
    {"PrintAndGetJobID", 53, Kind::Method, "SS", "Quantity AdditionalParams"}, {"OriginalPrintID", 54, Kind::GetPut},
    {"OriginalPrintJobOwner", 55, Kind::GetPut},
    {"GetPrintParamList", 56, Kind::Method, "SSL", "PrinterName ParamName DataType"},
    {"GetPrintParamEx", 57, Kind::Method, "SS", "PrinterName ParamName"},
    {"CustomExport", 58, Kind::Method, "SS", "ExportName ExportDir", 'l'},
    {"SynchronizedPrinting", 59, Kind::GetPut, "", "", 'b'}, {"DownloadVariablesList", 60, Kind::Method},
    {"DownloadToPrinter", 61, Kind::Method, "", "", 'l'}, {"OriginalPrintJobWorkstation", 62, Kind::GetPut},
    {"GetDownloadLocationsList", 63, Kind::Method},
    {"GetDownloadLocationsListForPrinter", 64, Kind::Method, "S", "PrinterName"},
    {"IsStoreRecallPrintingAvailable", 65, Kind::Get, "", "", 'l'}, {"PrintType", 66, Kind::Get},
    {"IsStoreRecallSupported", 67, Kind::Get, "", "", 'l'}, {"ReasonForUnavailableStoreRecall", 68, Kind::Get},
    {"SetObjectVisible", 69, Kind::Method, "SB", "ObjectName Visible", 'l'}, {"OriginalPrinterName", 70, Kind::GetPut},
    {"GeneralExportEx", 71, Kind::Method, "SS", "ExportDir Parameters", 'l'},
    {"LocalActiveX", 72, Kind::GetPut, "", "", 'l'},
    {"UpdateVariableData", 73, Kind::Method, "LLS", "ID Identifier Data", 'l'},
    {"GetGenVariableForFunction", 74, Kind::Method, "L", "Function"}, {"SavedPrinterName", 75, Kind::Get},
};

// Three rows carry a truth letter and are therefore really called: IsMultiband, SetLabelSize and
// PrintPages. SetLabelSize gets six zeros on that call, and later one round per argument with a
// text in its place.
const Table kILabelSettings = {
    {"Title", 1, Kind::Get},          {"Description", 2, Kind::Get},    {"Author", 3, Kind::Get},
    {"LabelDimensionsUnit", 4, Kind::Get}, {"PhysPageSizeX", 5, Kind::Get}, {"PhysPageSizeY", 6, Kind::Get},
    {"PageSizeX", 7, Kind::Get},      {"PageSizeY", 8, Kind::Get},      {"PageOffsetX", 9, Kind::Get},
    {"PageOffsetY", 10, Kind::Get},   {"LabelSizeX", 11, Kind::Get},    {"LabelSizeY", 12, Kind::Get},
    {"ULabelSizeX", 13, Kind::Get},   {"ULabelSizeY", 14, Kind::Get},   {"LabelOffsetX", 15, Kind::Get},
    {"LabelOffsetY", 16, Kind::Get},  {"ULabelOffsetX", 17, Kind::Get}, {"ULabelOffsetY", 18, Kind::Get},
    {"ULabelOffsetR", 19, Kind::Get}, {"ULabelOffsetB", 20, Kind::Get}, {"GapX", 21, Kind::Get},
    {"GapY", 22, Kind::Get},          {"UGapX", 23, Kind::Get},         {"UGapY", 24, Kind::Get},
    {"WebX", 25, Kind::Get},          {"WebY", 26, Kind::Get},          {"NumberOfBands", 27, Kind::Get},
    {"Overlap", 28, Kind::Get},       {"UOverlap", 29, Kind::Get},      {"IsMultiband", 30, Kind::Get, "", "", 'l'},
    {"RadiusX", 31, Kind::Get},       {"RadiusY", 32, Kind::Get},       {"URadiusX", 33, Kind::Get},
    {"URadiusY", 34, Kind::Get},      {"PaperSizeX", 35, Kind::Get},    {"PaperSizeY", 36, Kind::Get},
    {"UPaperSizeX", 37, Kind::Get},   {"UPaperSizeY", 38, Kind::Get},   {"PaperFormat", 39, Kind::Get},
    {"SetLabelSize", 40, Kind::Method, "LLLLLL",
     "LabelWidth LabelHeight LeftOffset TopOffset RightOffset BottomOffset", 'l'},
    {"PrintPages", 41, Kind::Get, "", "", 'l'}, {"DefaultQuantity", 42, Kind::Get},
};

const Table kIDBField = {
    {"Number", 1, Kind::Get}, {"Name", 2, Kind::Get},       {"Length", 3, Kind::Get},
    {"Offset", 4, Kind::Get}, {"IsSelected", 5, Kind::Get}, {"Variable", 6, Kind::Get}};

// Makes a call only for its error code. ServerFailure stands for "no error", which works as long
// as no caller expects that code from a member; the tables expect only MemberNotFound and
// BadParamCount here. The arguments come by value so that callers can write the list in place.
AutoErrorCode CodeOf(AutoObject& object, int id, AutoCallKind kind, AutoArgs args) {
  try {
    object.Invoke(id, kind, args);
  } catch (const AutoError& error) {
    return error.Code();
  }
  return AutoErrorCode::ServerFailure;  // answered: the call ran
}

// Valid values for a method's arguments, one per letter.
AutoArgs ArgumentsOf(const std::string& letters) {
  AutoArgs args;
  // "LSB" gives 0, an empty text and false. The mapping has to agree with the one in
  // ExpectTypeInfo, or methods would be called with other types than they announce.
  for (char letter : letters)
    args.push_back(letter == 'L' ? AutoVariant(qint32(0)) : letter == 'B' ? AutoVariant(false) : AutoVariant(QString()));
  return args;
}

// What type information tells of the row's member: its name, its kinds, its arguments' names and types.
void ExpectTypeInfo(const AutoTypeInfo& info, const Row& row) {
  // Searched by id, not by position, so the order in which an interface lists its members is left
  // open.
  const auto found = std::find_if(info.members.begin(), info.members.end(),
                                  [&row](const AutoMemberInfo& member) { return member.id == row.id; });
  // Leaves only this function; ExpectTable goes on with its other checks of the row.
  ASSERT_NE(found, info.members.end());
  EXPECT_EQ(found->name, QString::fromLatin1(row.name));
  // The flags must match exactly: a get-only property that also announced a put would fail here
  // even if the put itself were refused.
  const unsigned kinds = row.kind == Kind::Get ? kAutoInvokeGet
                         : row.kind == Kind::GetPut ? kAutoInvokeGet | kAutoInvokePut
                                                    : kAutoInvokeMethod;
  EXPECT_EQ(found->kinds, kinds);
  const std::string letters = row.args;
  // Skipping empty parts matters for members without arguments: splitting an empty text would
  // otherwise give one empty name instead of none.
  const QStringList names = QString::fromLatin1(row.names).split(u' ', Qt::SkipEmptyParts);
  // Guards the loop below, which indexes params by the letters.
  ASSERT_EQ(found->params.size(), letters.size());
  for (size_t i = 0; i < letters.size(); ++i) {
    const AutoType type = letters[i] == 'L' ? AutoType::Long : letters[i] == 'B' ? AutoType::Bool : AutoType::String;
    EXPECT_EQ(found->params[i].type, type) << i;
    // value() answers an empty text past the end of the list, so a row with too few names fails
    // the comparison instead of reading out of range.
    EXPECT_EQ(found->params[i].name, names.value(static_cast<qsizetype>(i))) << i;
  }
}

// Holds one interface against its table in both directions: the equal count rules out members the
// table lacks, and the look-up by id for each row rules out missing ones. For every row it then
// compares type information, resolves the name, runs the member if it has a truth letter, and
// finally tries the calls that must be refused.
void ExpectTable(AutoObject& object, const Table& table, const char* interfaceName) {
  const AutoTypeInfo info = object.GetTypeInfo();
  EXPECT_EQ(info.name, QString::fromLatin1(interfaceName));
  EXPECT_EQ(info.members.size(), table.size()) << "no member beyond the table";
  for (const Row& row : table) {
    // Names the row in each failure message; without it a failure inside this loop would not tell
    // which member it was.
    SCOPED_TRACE(row.name);
    ExpectTypeInfo(info, row);
    const QString name = QString::fromLatin1(row.name);
    EXPECT_EQ(object.GetIDOfName(name), row.id);
    // Capitals stand for any other spelling: "ZOrder" and "ZORDER" must both answer 19.
    EXPECT_EQ(object.GetIDOfName(name.toUpper()), row.id);
    const std::string letters = row.args;
    // This call does run the member, unlike the refused ones below, so its effects remain on the
    // object for the following rows.
    if (row.truth != ' ') {
      AutoArgs args = ArgumentsOf(letters);
      const AutoVariant answer = object.Invoke(row.id, row.kind == Kind::Method ? AutoCallKind::Method : AutoCallKind::PropertyGet, args);
      // Only the type is compared, as the value depends on the state of the label: 'b' wants a
      // boolean, 'l' a long.
      EXPECT_EQ(answer.Type(), row.truth == 'b' ? AutoType::Bool : AutoType::Long);
    }
    switch (row.kind) {
    case Kind::Get:
      // Sent with one value, the right count for a put, so that the refusal can only be due to the
      // missing put and not to the arguments.
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::PropertyPut, {AutoVariant(qint32(0))}), AutoErrorCode::MemberNotFound);
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::Method, {}), AutoErrorCode::MemberNotFound);
      break;
    case Kind::GetPut:
      // Without its value the put is found and refused for the count: it exists.
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::PropertyPut, {}), AutoErrorCode::BadParamCount);
      // A property must not answer a call of the method kind alone, even though its get would take
      // no arguments either.
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::Method, {}), AutoErrorCode::MemberNotFound);
      break;
    case Kind::Method: {
      // One long more than the member takes: "SS" becomes "SSL", three arguments for two. For a
      // method without arguments this is a single one.
      AutoArgs tooMany = ArgumentsOf(letters + "L");
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::Method, tooMany), AutoErrorCode::BadParamCount);
      EXPECT_EQ(CodeOf(object, row.id, AutoCallKind::PropertyPut, {AutoVariant(qint32(0))}), AutoErrorCode::MemberNotFound);
      // Spoils one long at a time and leaves the others valid, so the reported position can only
      // come from that argument. For "LLS" the positions 0 and 1 are tried, and 2 is passed over
      // because a string takes any text.
      for (size_t i = 0; i < letters.size(); ++i) {
        if (letters[i] != 'L')
          continue;
        AutoArgs args = ArgumentsOf(letters);
        args[i] = AutoVariant(QStringLiteral("no number"));
        try {
          // The conversion has to fail before the method's body runs; reaching the next line means
          // that the text was accepted.
          object.Invoke(row.id, AutoCallKind::Method, args);
          ADD_FAILURE() << "argument " << i << " took a text";
        } catch (const AutoError& error) {
          EXPECT_EQ(error.Code(), AutoErrorCode::TypeMismatch);
          // The position counts from 0 in the order of the table's letters.
          EXPECT_EQ(error.Argument(), static_cast<int>(i));
        }
      }
      break;
    }
    }
  }
}

// Bases are built from left to right, so BarcodeEngine is set up before ObjectFixture and torn
// down after it.
class InterfaceTables : private BarcodeEngine, public ObjectFixture {};

TEST_F(InterfaceTables, ObjectInterfacesAnswerIObjectFirst) {
  // The objects are declared before the cases and therefore outlive the automation objects made
  // from them, which are destroyed first when the test ends. Each has its own ID on the same
  // label.
  TObject base(&label, 1);
  TRectangle shape(&label, 2, 0, 0, 2000, 1000, false, false, false);
  TGraphics picture(&label, 3);
  TBarcode barcode(&label, 4);
  TText text(&label, 5);
  TParagraph paragraph(&label, 6);
  TCurvedText curved(&label, 7);
  TRTFText rich(&label, 8);
  // The table is held by reference; this is fine for the constants above, but a table built in
  // place, such as kIText + Table{...}, would be gone after the initialiser of its case.
  struct Case {
    const char* name;
    AutoObjectPtr object;
    const Table& table;
  };
  // The name is used twice, as the trace and as the interface name expected from type information.
  // IOleObject is checked on the same plain object as IObject and must differ from it in nothing
  // but that name.
  const Case cases[] = {
      {"IObject", std::make_shared<IObject>(base), kIObject},
      {"IOleObject", std::make_shared<IOleObject>(base), kIObject},
      {"IRectangle", std::make_shared<IRectangle>(shape), kIRectangle},
      {"IGraphics", std::make_shared<IGraphics>(picture), kIGraphics},
      {"IBarcode", std::make_shared<IBarcode>(barcode), kIBarcode},
      {"IText", std::make_shared<IText>(text), kIText},
      {"IParagraph", std::make_shared<IParagraph>(paragraph), kIText},
      {"ICurvedText", std::make_shared<ICurvedText>(curved), kIText},
      {"IRTFText", std::make_shared<IRTFText>(rich), kIText},
      {"IObjectList", std::make_shared<IObjectList>(label), kIObjectList},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTable(*c.object, c.table, c.name);
  }
}

TEST_F(InterfaceTables, VariableFunctionAndLookupInterfaces) {
  TVar* var = label.GetVariables().Create("V");
  // The pointers keep their concrete types because the interfaces below are built from a function,
  // an external function and a lookup, while the label's list takes all three.
  auto* conc = new TConcOperator(&label, 1, label.GetVariables(), false);
  label.GetOperators().Add(conc);
  auto* plugin = new TExternalOperator(&label, 2);
  label.GetOperators().Add(plugin);
  auto* lookup = new TSeekOperator(&label, 3);
  label.GetOperators().Add(lookup);
  // Stands alone, outside the lookup's own parameters, because IDBParameter needs just one
  // condition to answer for.
  TSeekParam condition(&label);
  struct Case {
    const char* name;
    AutoObjectPtr object;
    const Table& table;
  };
  // The checks after the loop take the variable's interface as cases[1], so IVar has to stay the
  // second entry.
  const Case cases[] = {
      {"IVariableList", std::make_shared<IVariableList>(label.GetVariables()), kIVariableList},
      {"IVar", std::make_shared<IVar>(*var), kIVar},
      {"IFunctionList", std::make_shared<IFunctionList>(label.GetOperators()), kIFunctionList},
      {"IFunction", std::make_shared<IFunction>(*conc), kIFunction},
      {"IExtFunction", std::make_shared<IExtFunction>(*plugin), kIExtFunction},
      {"IDatabaseList", std::make_shared<IDatabaseList>(label.GetOperators()), kIDatabaseList},
      {"IDatabase", std::make_shared<IDatabase>(*lookup), kIDatabase},
      {"IParameterList", std::make_shared<IParameterList>(lookup->Get_Parameters()), kIParameterList},
      {"IDBParameter", std::make_shared<IDBParameter>(condition), kIDBParameter},
      {"IFieldList", std::make_shared<IFieldList>(lookup->Get_Fields()), kIFieldList},
      {"IDBField", std::make_shared<IDBField>(std::make_unique<TVoraField>()), kIDBField},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTable(*c.object, c.table, c.name);
  }
  AutoArgs none;
  // No row stands for the gap at 42, so the loop cannot cover it; it has to be asked for directly.
  EXPECT_EQ(CodeOf(*cases[1].object, 42, AutoCallKind::PropertyGet, {}), AutoErrorCode::MemberNotFound);
  // The default member 0 and the method GetValue, 44, must give the same value, one as a property
  // and one as a call.
  EXPECT_EQ(cases[1].object->Invoke(0, AutoCallKind::PropertyGet, none),
            cases[1].object->Invoke(44, AutoCallKind::Method, none));
}

// The label's interfaces on a label of a document, as a client reaches them; the members called
// for their truth values change nothing a later test sees.
TEST_F(InterfaceTables, LabelAndItsSettings) {
  // SetPrintJobName has a truth letter in the label's table and is thus really called, with an
  // empty text. The name is global, so it is kept here and put back after the loop.
  const QString jobName = PrintJobName;
  struct Case {
    const char* name;
    AutoObjectPtr object;
    const Table& table;
  };
  // Both interfaces wrap the same label, and ILabel goes first, so the settings are checked on a
  // label whose truth-value members have already been called.
  const Case cases[] = {
      {"ILabel", std::make_shared<ILabel>(label), kILabel},
      {"ILabelSettings", std::make_shared<ILabelSettings>(label), kILabelSettings},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ExpectTable(*c.object, c.table, c.name);
  }
  PrintJobName = jobName;
}

}  // namespace
