/*
 * Runs a plug-in provider as a function of the label and passes contents-provider questions on to
 * it. The function holds only the provider's name and looks the provider up for each call, so no
 * pointer into the provider table is kept. F evaluates and queues any failure; nearly all other
 * questions go through ask, which binds, hands over the interfaces, puts the question and clears
 * them again. Copying and pasting build on this: a copy gets its own output variables, and
 * AfterPaste fills outputs with fixed data.
 */
#include "functions/TExternalOperator.h"

#include "core/DetailText.h"
#include "core/HelpUtilities.h"
#include "core/RunLog.h"
#include "core/TExtVoraError.h"
#include "functions/RecordValues.h"
#include "functions/TExternalOpProvider.h"
#include "functions/TExternalOpProviderStorage.h"
#include "label/TLabel.h"
#include "platform/AutoError.h"
#include "platform/AutoVariant.h"
#include "platform/CodePages.h"
#include "variables/TVar.h"
#include "variables/TVarElement.h"
#include "variables/TVars.h"

#include <vector>

namespace {

// Questions about lists, fixed data, pages and order need this interface version.
constexpr int kListVersion = 3;
// From this version texts go through the Ex members.
constexpr int kExVersion = 6;


}  // namespace

TExternalOperator::TExternalOperator(TLabel* label, int id) : TOperator(label, id) { Kind = OperatorExternal; }

TExternalOperator::TExternalOperator(const TOperator& blank) : TOperator(blank) { Kind = OperatorExternal; }

bool TExternalOperator::LoadOwnValues(TIO& io, TVars& /*variables*/) {
  // The order must match DoSave. The base's values, which DoSave writes first, are not read here.
  ProviderName = records::ReadString(io);
  Definition = records::ReadString(io);
  bContentsProvider = ReadBool(io);
  return true;
}

bool TExternalOperator::DoSave(TIO& io) {
  TOperator::DoSave(io);
  records::WriteString(io, ProviderName, "ProviderName");
  records::WriteString(io, Definition, "Definition");
  io.Write(bContentsProvider, "bContentsProvider");
  return true;
}

// This is only a lookup by name, and the provider found may still be unbound. Callers must go
// through its GetProvider before they use Proxy.
TExternalOpProvider* TExternalOperator::provider() const { return GetExtProvider(CodePages::toWide(ProviderName)); }

void TExternalOperator::handOver(TExternalOpProvider& provider, TLabel* label, TVarElement* object, bool storage,
                                 bool evaluating) {
  // The proxy must already be bound; ask and F make sure of it.
  TIVCPLib4Proxy& proxy = *provider.Proxy;
  proxy.SetFunctionItfc(GetUnknown());
  if (label)
    proxy.SetLabelItfc(label->GetUnknown());
  if (object)
    proxy.SetObjectItfc(object->GetUnknown());
  // The storage comes from the function's own Label, even when the caller handed over another one.
  if (!storage || !provider.bNeedsLabelStorage || !Label)
    return;
  const TExternalOpProviderStorage* kept = Label->GetProviderStorage(CodePages::toNarrow(provider.InternalName));
  if (!kept)
    return;
  // An evaluation sets the file name through the plain member at every version; the other
  // questions use the Ex member from version 6 on.
  if (evaluating || provider.InterfaceVersion < kExVersion) {
    proxy.SetStorageFileName(kept->StoragePath);
  } else {
    // The Ex member works in both directions on a variable, so it gets a copy and the kept path
    // stays as it is.
    QString path = kept->StoragePath;
    proxy.StorageFileNameEx(path, TIVCPLib4Proxy::ToProvider);
  }
}

// The type of missing fixes the type of the answer: false makes it a yes-or-no question, 0 a
// number. The question receives the interface version so that it can choose between the plain and
// the Ex members.
template <typename Answer, typename Ask>
Answer TExternalOperator::ask(TLabel* label, TVarElement* object, bool storage, int minVersion, Answer missing,
                              Ask question) {
  TExternalOpProvider* found = provider();
  // A provider whose bind failed answers as a missing one.
  if (!found || !found->GetProvider())
    return missing;
  TIVCPLib4Proxy& proxy = *found->Proxy;
  Answer answer = missing;
  try {
    handOver(*found, label, object, storage, false);
    // For a provider that is too old the question is skipped, but the interfaces handed over are
    // still cleared.
    if (found->InterfaceVersion >= minVersion)
      answer = question(proxy, found->InterfaceVersion);
    proxy.ClearItfcs();
  } catch (const AutoError& e) {
    WriteLog("Plug-in provider %s failed: %s\r\n", ProviderName.constData(), e.what());
    return missing;
  }
  return answer;
}

// Without a usable provider the result is 0 and nothing is reported. The outputs are marked as
// changed in every case, also after a failure.
int TExternalOperator::F() {
  SetHourglass();
  int result = 0;
  TExternalOpProvider* found = provider();
  if (found && found->GetProvider()) {
    TIVCPLib4Proxy& proxy = *found->Proxy;
    try {
      handOver(*found, Label, nullptr, true, true);
      // Any code other than 0 is an error, and its text has to be fetched from the same proxy.
      if (const long code = proxy.Evaluate())
        result = reportFailure(proxy.GetErrorMessage(code));
      proxy.ClearItfcs();
    } catch (const AutoError& e) {
      result = reportFailure(e.Text());
    }
  }
  for (TVar* output : OutputVars)
    output->bChanged = true;
  ResetHourglass();
  return result;
}

// The message is queued before its detail. Whatever detail can be found, the result is
// kProviderFailed.
int TExternalOperator::reportFailure(const QString& message) {
  ExtVoraError.AddMessage(TVoraContents(message), TVoraContents());
  if (bContentsProvider) {
    TVar* output = firstOutput();
    if (Label && output)
      Label->AnyVarElement([output](const TVarElement& object) {
        // The element named is one that shows the function's first output; if no element does, the
        // message stays without detail.
        if (object.GetVariable() != output)
          return false;
        ExtVoraError.AddError(kElementDetail, TVoraContents("ElementName=" + object.GetName() + "\r\n"));
        return true;
      });
  } else {
    std::vector<char> detail(kDetailBufferSize, '\0');
    // The parameters are queued only when PrepareParams returns 0.
    if (PrepareParams(detail.data(), kDetailBufferSize, false) == 0)
      ExtVoraError.AddError(kFunctionDetail, TVoraContents(QByteArray(detail.data())));
  }
  return kProviderFailed;
}

TExternalOperator& TExternalOperator::operator=(const TOperator& source) {
  if (&source == this)
    return *this;
  TOperator::operator=(source);
  // Kind is set again after the base assignment, because the source may be a function of another
  // kind. Such a source gives only its base values, and the cast below ends the copy there.
  Kind = OperatorExternal;
  bContentsProvider = false;
  const auto* external = dynamic_cast<const TExternalOperator*>(&source);
  if (!external)
    return *this;
  Definition = external->Definition;
  ProviderName = external->ProviderName;
  // New variables take their number and name from the label's variables, so a function without a
  // label gets the texts but no outputs.
  if (!Label)
    return *this;
  TVars& variables = Label->GetVariables();
  for (const TVar* from : external->OutputVars) {
    auto* var = new TVar(Label, NewVarID(variables, 0));
    var->InputType = InputFunctionOutput;
    var->Length = from->Length;
    var->FormatID = from->FormatID;
    // ResolveFormat comes after FormatID, which it has to work from.
    var->ResolveFormat();
    var->Lifetime = -1;
    var->LongName = NewVarName(variables, from->LongName);
    // Each variable joins the label's variables before the next one is made, so the next NewVarID
    // and NewVarName are given a table that already contains it. OutputVars gets the same pointer.
    variables.Add(var);
    OutputVars.Add(var);
  }
  return *this;
}

// Works only after PrepareForPaste has set bPasting, and clears it at the end, so a second call
// does nothing.
void TExternalOperator::AfterPaste() {
  if (!bPasting)
    return;
  for (TVar* output : OutputVars) {
    if (!Label)
      break;
    Label->ForEachVarElement([this, output](TVarElement& object) {
      // Elements that show another variable are passed over first, which spares the provider a
      // question.
      if (object.GetVariable() != output || !IsElementCurrentlyFixed(Label, &object, output, true))
        return;
      TVoraContents fixed;
      GetFixedData(Label, &object, output, &fixed);
      // The value is stored in narrow form, and both values of the output are set alike before the
      // label updates what depends on this function.
      output->LastSetValue = TVoraContents(fixed.GetNarrow());
      output->CurrentValue = output->LastSetValue;
      Label->UpdateUnknownValues(this, false, false);
    });
  }
  bPasting = false;
}

bool TExternalOperator::IsDefaultCPForElement(TLabel* label, TVarElement* object, TVar* /*var*/, long* out) {
  if (!object)
    return false;
  return ask(label, object, false, kListVersion, false, [&](TIVCPLib4Proxy& proxy, int) {
    // The caller's value goes to the provider as the starting answer and comes back through out.
    // When the provider cannot be asked, out stays untouched.
    long answer = out ? *out : 0;
    const bool isDefault = proxy.IsDefaultCPForElement(object->GetUnknown(), answer) > 0;
    if (out)
      *out = answer;
    return isDefault;
  });
}

bool TExternalOperator::HasListOfValues(TLabel* label, TVarElement* object, TVar* /*var*/) {
  return ask(label, object, false, kListVersion, false,
             [](TIVCPLib4Proxy& proxy, int) { return proxy.HasListOfValues() != 0; });
}

// Does not go through ask, since the order concerns no label or element and no interfaces are
// handed over. A missing, older or failing provider gives -1.
int TExternalOperator::GetOrder() const {
  TExternalOpProvider* found = provider();
  if (!found || !found->GetProvider() || found->InterfaceVersion < kListVersion)
    return -1;
  try {
    return static_cast<int>(found->Proxy->GetOrder());
  } catch (const AutoError& e) {
    WriteLog("Plug-in provider %s failed: %s\r\n", ProviderName.constData(), e.what());
    return -1;
  }
}

int TExternalOperator::GetSelectedListElement(TLabel* /*label*/, TVarElement* object, TVar* /*var*/, std::string* out) {
  return ask(Label, object, false, kListVersion, 0, [&](TIVCPLib4Proxy& proxy, int version) {
    // Zero and negative answers both mean there is no such page. In that case out is left as it
    // was, unlike in GetListOfValues.
    if (proxy.HasAdditionalListPropertyPage() <= 0)
      return 0;
    QString element;
    if (version >= kExVersion)
      proxy.GetSelectedListElementEx(element);
    else
      element = proxy.GetSelectedListElement();
    if (out)
      *out = CodePages::toNarrow(element).toStdString();
    return 1;
  });
}

// The provider is given the label's storage for this question, as it is in GetFixedData.
bool TExternalOperator::IsElementCurrentlyFixed(TLabel* /*label*/, TVarElement* object, TVar* var, bool flag) {
  return ask(Label, object, true, kListVersion, false, [&](TIVCPLib4Proxy& proxy, int) {
    return proxy.IsElementCurrentlyFixed(GetUnknown(), var ? var->GetUnknown() : nullptr, flag ? 1 : 0) != 0;
  });
}

bool TExternalOperator::GetListOfValues(TLabel* /*label*/, TVarElement* object, TVar* /*var*/, std::string* out) {
  // Clearing first means that no old list survives a refusal. An empty list with the result true
  // comes from a provider that has a list with nothing in it.
  if (out)
    out->clear();
  return ask(Label, object, false, kListVersion, false, [&](TIVCPLib4Proxy& proxy, int version) {
    if (proxy.HasListOfValues() == 0)
      return false;
    QString list;
    if (version >= kExVersion)
      proxy.GetListOfValuesEx(list);
    else
      list = proxy.GetListOfValues();
    if (out)
      *out = CodePages::toNarrow(list).toStdString();
    return true;
  });
}

bool TExternalOperator::HasAdditionalListPropertyPage(TLabel* /*label*/, TVarElement* object, TVar* /*var*/) {
  return ask(Label, object, false, kListVersion, false,
             [](TIVCPLib4Proxy& proxy, int) { return proxy.HasAdditionalListPropertyPage() > 0; });
}

int TExternalOperator::GetFixedData(TLabel* /*label*/, TVarElement* object, TVar* var, TVoraContents* out) {
  if (out)
    *out = TVoraContents();
  return ask(Label, object, true, kListVersion, 0, [&](TIVCPLib4Proxy& proxy, int version) {
    // The provider is asked again whether the element is fixed, so callers need not check first.
    // If it is not, out stays empty and the result is 0.
    if (proxy.IsElementCurrentlyFixed(GetUnknown(), var ? var->GetUnknown() : nullptr, 1) == 0)
      return 0;
    QString data;
    if (version >= kExVersion)
      proxy.FixedDataEx(data, TIVCPLib4Proxy::FromProvider);
    else
      data = proxy.GetFixedData();
    if (out)
      *out = TVoraContents(data);
    return 1;
  });
}

int TExternalOperator::SetFixedData(TLabel* /*label*/, TVarElement* object, TVar* /*var*/, TVoraContents* data) {
  if (!data)
    return 0;
  return ask(Label, object, false, kListVersion, 0, [&](TIVCPLib4Proxy& proxy, int version) {
    // The Ex member takes a variable it could write to, so the text goes over in a local copy. A
    // result of 1 says only that the call raised no error.
    QString text = data->GetWide();
    if (version >= kExVersion)
      proxy.FixedDataEx(text, TIVCPLib4Proxy::ToProvider);
    else
      proxy.SetFixedData(text);
    return 1;
  });
}

int TExternalOperator::ShowAdditionalPropertyPage(TLabel* /*label*/, TVarElement* object, TVar* /*var*/, long data) {
  return ask(Label, object, false, kListVersion, 0, [&](TIVCPLib4Proxy& proxy, int) {
    // The result is 0 without a page, otherwise whatever the provider's page returns.
    return proxy.HasAdditionalListPropertyPage() > 0 ? static_cast<int>(proxy.ShowListPropertyPage(data)) : 0;
  });
}

int TExternalOperator::PrepareParams(char* buffer, int size, bool append) {
  // The base writes into a buffer of its own, so text already in the caller's buffer is still
  // there for StartText when append is set. A provider named Sample ends the detail with
  // "FuncProviderName=Sample".
  std::vector<char> base(static_cast<size_t>(kDetailBufferSize), '\0');
  TOperator::PrepareParams(base.data(), kDetailBufferSize, false);
  return PutDetailText(buffer, size,
                       StartText(buffer, append) + QByteArray(base.data()) + "FuncProviderName=" + ProviderName + "\r\n");
}
