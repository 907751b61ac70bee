// The label's function section: the functions in blocks by kind, in the binary, text and XML
// forms (docs/functions.md).
#include "label/TLabel.h"
#include "label/TLabelPrivate.h"

#include "core/ErrorHandler.h"
#include "core/RunLog.h"
#include "functions/NewOperator.h"
#include "functions/TOperator.h"
#include "outside/common/TProfileIO.h"
#include "outside/common/TXmlIO.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace {

struct FunctionBlock {
  int kind;
  int otherKind;  // a second kind kept in the block, or 0
  const char* section;  // text-form section, numbered from 1 in the block
  const char* topic;
  int stream;  // the sub-stream that holds the block, or 0
};

constexpr int kVersionWithCheckDigits = 21;
constexpr int kCurrencyStream = 5;
constexpr int kExternalStream = 10;

constexpr std::array<FunctionBlock, 9> kBlocks = {{
    {OperatorConcatenate, 0, "CONC%d", "concf", 0},
    {OperatorSubset, 0, "SUBSET%d", "subsetf", 0},
    {OperatorLinear, 0, "LINFUNC%d", "linfunc", 0},
    {OperatorLookup, 0, "DBFUNC%d", "dbf", 0},
    {OperatorGS1, OperatorGS1Stored, "EAN128%d", "ean128f", 0},
    {OperatorCheckDigit, 0, "ALGO%d", "algof", 0},
    {OperatorDateAddition, 0, "DATEADD%d", "dateaddf", 0},
    {OperatorCurrency, 0, "EURO%d", "eurof", kCurrencyStream},
    {OperatorExternal, 0, "EXTERNAL%d", "external", kExternalStream},
}};

bool InBlock(const TOperator& op, const FunctionBlock& block) {
  return op.Kind == block.kind || (block.otherKind != 0 && op.Kind == block.otherKind);
}

QByteArray FunctionSectionName(const char* format, int number) {
  return QByteArray(format).replace("%d", QByteArray::number(number));
}

// Whether the block has a place in the label: check digits came with later versions; a stock
// keeps neither the currency nor the plug-in functions, and the XML form no plug-in functions.
bool HasBlock(const FunctionBlock& block, int version, bool stock, bool xml) {
  if (block.kind == OperatorCheckDigit)
    return version > kVersionWithCheckDigits;
  if (block.stream == 0)
    return true;
  return !stock && !(xml && block.kind == OperatorExternal);
}

// Selects the block's sub-stream for its values and the main stream again after.
class BlockStream {
public:
  BlockStream(TIO& io, int stream) : IO(io), Stream(stream) {
    if (Stream)
      IO.SetCurrentStream(Stream);
  }
  ~BlockStream() {
    if (Stream)
      IO.ResetCurrentStream();
  }
  BlockStream(const BlockStream&) = delete;
  BlockStream& operator=(const BlockStream&) = delete;

private:
  TIO& IO;
  int Stream;
};

}  // namespace

void TLabel::SaveOperators(const TOperators& list, TIO& io, bool clipboard) {
  auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
  auto* xml = dynamic_cast<TXmlIO*>(&io);
  if (xml)
    xml->Createtag("Operators");
  // Records go to sections of their own while the caller's section goes on.
  std::unique_ptr<TProfileIO> records = text ? std::make_unique<TProfileIO>(*text) : nullptr;
  for (const FunctionBlock& block : kBlocks) {
    if (!HasBlock(block, d->Version, d->bStock, xml)) {
      if (text && block.stream)
        text->GetNextTopic();
      continue;
    }
    int count = 0;
    for (const TOperator* op : list)
      count += InBlock(*op, block) ? 1 : 0;
    if (!xml) {
      BlockStream stream(io, block.stream);
      io.Write(count, nullptr);
    }
    int number = 0;
    for (TOperator* op : list) {
      if (!InBlock(*op, block))
        continue;
      BlockStream stream(io, block.stream);
      if (records)
        records->SetSection(FunctionSectionName(block.section, ++number).constData(), block.topic);
      op->Save(records ? *records : io);
    }
  }
  if (xml)
    xml->CloseCurrentTag();
}

void TLabelPrivate::loadBlocks(TIO& io, bool clipboard, TVars& variables,
                        const std::function<void(std::unique_ptr<TOperator>)>& take) {
  if (auto* xml = dynamic_cast<TXmlIO*>(&io)) {
    // The XML form has no counts: the records stand one after the other and name their kind.
    xml->Createtag("Operators");
    while (true) {
      try {
        xml->Createtag("Operator");
      } catch (const TIOError&) {
        break;
      }
      take(ReadOperator(&q(), io, variables, OperatorBlank));
      xml->CloseCurrentTag();
    }
    xml->CloseCurrentTag();
  } else {
    auto* text = clipboard ? nullptr : dynamic_cast<TProfileIO*>(&io);
    std::unique_ptr<TProfileIO> records = text ? std::make_unique<TProfileIO>(*text) : nullptr;
    for (const FunctionBlock& block : kBlocks) {
      if (!HasBlock(block, Version, bStock, false)) {
        if (text && block.stream)
          text->GetNextTopic();
        continue;
      }
      int count = 0;
      {
        BlockStream stream(io, block.stream);
        io.Read(count);
      }
      for (int number = 1; number <= count; ++number) {
        BlockStream stream(io, block.stream);
        if (records)
          records->SetSection(FunctionSectionName(block.section, number).constData(), block.topic);
        take(ReadOperator(&q(), records ? *records : io, variables, block.kind));
      }
    }
  }
}

int TLabel::LoadOperators(TOperators& list, TIO& io, bool clipboard, TVars* pasted) {
  TVars& variables = clipboard && pasted ? *pasted : d->Variables;
  std::vector<TOperator*> loaded;
  auto take = [&](std::unique_ptr<TOperator> op) {
    if (!op)
      return;
    loaded.push_back(op.get());
    list.Add(op.release());
  };
  // A section cut short keeps the functions read before the damage.
  try {
    d->loadBlocks(io, clipboard, variables, take);
  } catch (const TIOError& error) {
    WriteLog("The function section ends early after %d functions: %s\r\n", static_cast<int>(loaded.size()),
             error.what());
  }
  return d->reportCircles(loaded);
}

// A file may hold functions that feed themselves: they stay in the label and are never evaluated
// (their level stays -1), and the user is told.
int TLabelPrivate::reportCircles(const std::vector<TOperator*>& loaded) {
  TOperators added(&q());
  for (TOperator* op : loaded)
    added.Add(op);
  const std::vector<TOperator*> circle = added.FindCycle();
  if (circle.empty())
    return 0;
  for (TOperator* op : circle) {
    op->Level = -1;
    WriteLog("Function %d (%s) is fed by its own outputs\r\n", op->ID, op->Name.constData());
  }
  ErrorHandler(TOperator::kCyclicLink);
  return TOperator::kCyclicLink;
}
