/*
 * Finds members by name and runs them from a table keyed by id and call kind. Invoke converts the
 * arguments through CheckedArguments, while Dispatch works the call kind out from the flags and
 * uses GatheredArguments; both give the handler a converted copy and write out arguments back
 * after it returns. An id without a member of its own goes to the base table with the offset taken
 * off, so a chain of tables answers as one.
 */
#include "platform/AutoObject.h"

namespace {

AutoError UnknownName(const QString& name) {
  return AutoError(AutoErrorCode::UnknownName, QStringLiteral("Unknown member name \"%1\".").arg(name));
}

AutoError MemberNotFound(int id) {
  return AutoError(AutoErrorCode::MemberNotFound, QStringLiteral("No member with id %1 for this kind of call.").arg(id));
}

// The call kind of an outside call on a member that answers the given kinds: a method is a method;
// a property is read when the flags ask for a get, else written.
std::optional<AutoCallKind> KindOfCall(unsigned flags, unsigned kinds) {
  // FlagOf gives no put-by-reference bit, so a call with flag 8 alone matches no member.
  if ((flags & kinds) == 0)
    return std::nullopt;
  // Methods go first: flags 3 (method and get) run a method of kinds 1, and the same flags on a
  // property of kinds 6 fall through to the read.
  if (kinds & kAutoInvokeMethod)
    return AutoCallKind::Method;
  if ((flags & kAutoInvokeGet) && (kinds & kAutoInvokeGet))
    return AutoCallKind::PropertyGet;
  return AutoCallKind::PropertyPut;
}

unsigned FlagOf(AutoCallKind kind) {
  switch (kind) {
  case AutoCallKind::Method: return kAutoInvokeMethod;
  case AutoCallKind::PropertyGet: return kAutoInvokeGet;
  case AutoCallKind::PropertyPut: return kAutoInvokePut;
  }
  return 0;
}

} // namespace

// Decomposing first splits an accented letter into base letter and combining mark, so that the
// mark can be dropped: "É" ends as "e". Without it a precomposed letter would keep its accent.
QString AutoFoldedName(const QString& name) {
  QString folded;
  for (const QChar c : name.normalized(QString::NormalizationForm_D))
    if (c.category() != QChar::Mark_NonSpacing)
      folded += c;
  return folded.toCaseFolded();
}

AutoVariant AutoObject::InvokeByName(const QString& name, AutoCallKind kind, AutoArgs& args) {
  const std::optional<int> id = GetIDOfName(name);
  if (!id)
    throw UnknownName(name);
  return Invoke(*id, kind, args);
}

std::optional<int> AutoMemberTable::GetIDOfName(const QString& name) const {
  const QString wanted = AutoFoldedName(name);
  // The map runs by id, then by kind, so of two members with equal folded names the lower id wins,
  // whichever was added first.
  for (const auto& [key, member] : members_)
    if (AutoFoldedName(member.name) == wanted)
      return key.first;
  // Own names hide inherited ones. Each level adds its offset on the way back: id 3 of the base
  // becomes 103 with an offset of 100.
  if (base_)
    if (const std::optional<int> inherited = base_->GetIDOfName(name))
      return *inherited + baseOffset_;
  return std::nullopt;
}

std::optional<std::pair<AutoMemberTable*, int>> AutoMemberTable::Inherited(int id) const {
  // An own member under the id, of any kind, keeps the base from being asked. The comparison is
  // strict, so the base's ids must start at 1: with offset 100, id 101 becomes 1.
  if (base_ && id > baseOffset_ && KindsOf(id) == 0)
    return std::make_pair(base_, id - baseOffset_);
  return std::nullopt;
}

unsigned AutoMemberTable::AllKindsOf(int id) const {
  if (const auto inherited = Inherited(id))
    return inherited->first->AllKindsOf(inherited->second);
  return KindsOf(id);
}

std::optional<AutoCallKind> AutoMemberTable::CallKindOf(int id, unsigned flags) const {
  return KindOfCall(flags, AllKindsOf(id));
}

unsigned AutoMemberTable::KindsOf(int id) const {
  unsigned kinds = 0;
  for (const AutoCallKind kind : {AutoCallKind::Method, AutoCallKind::PropertyGet, AutoCallKind::PropertyPut})
    if (members_.count({id, kind}))
      kinds |= FlagOf(kind);
  return kinds;
}

const AutoMemberTable::Member* AutoMemberTable::Find(int id, AutoCallKind kind) const {
  const auto found = members_.find({id, kind});
  return found == members_.end() ? nullptr : &found->second;
}

AutoVariant AutoMemberTable::Invoke(int id, AutoCallKind kind, AutoArgs& args) {
  // Refused here, so that the message names the id the caller gave, not the inherited table's.
  if ((AllKindsOf(id) & FlagOf(kind)) == 0)
    throw MemberNotFound(id);
  if (const auto inherited = Inherited(id))
    return inherited->first->Invoke(inherited->second, kind, args);
  const Member* member = Find(id, kind);
  if (!member)
    throw MemberNotFound(id);
  // The handler works on the converted copy, so args stays untouched when a check or the handler
  // throws. It must not shrink the list, which is indexed by parameter below.
  AutoArgs checked = CheckedArguments(*member, args);
  AutoVariant result = member->handler(checked);
  for (size_t i = 0; i < member->params.size(); ++i)
    if (member->params[i].out)
      args[i] = checked[i];
  return result;
}

std::vector<int> AutoMemberTable::GetIDsOfNames(const QStringList& names) const {
  if (names.isEmpty())
    return {};
  const std::optional<int> id = GetIDOfName(names.front());
  if (!id)
    throw UnknownName(names.front());
  // The base resolves the argument names too, but puts its own id in front; the caller needs the
  // raised one.
  if (const auto inherited = Inherited(*id)) {
    std::vector<int> ids = inherited->first->GetIDsOfNames(names);
    ids.front() = *id;
    return ids;
  }
  // Argument names are those of the method, or of the put's arguments before its value.
  const Member* member = Find(*id, AutoCallKind::Method);
  if (!member)
    member = Find(*id, AutoCallKind::PropertyPut);
  std::vector<int> ids{*id};
  for (qsizetype n = 1; n < names.size(); ++n) {
    const QString wanted = AutoFoldedName(names[n]);
    const size_t count = member ? member->params.size() : 0;
    size_t position = 0;
    // Unnamed parameters are passed over, so no name leads to the put value, which AddPut declares
    // without one.
    while (position < count && (member->params[position].name.isEmpty() ||
                                AutoFoldedName(member->params[position].name) != wanted))
      ++position;
    if (position == count)
      throw UnknownName(names[n]);
    ids.push_back(static_cast<int>(position));
  }
  return ids;
}

AutoVariant AutoMemberTable::Dispatch(int id, unsigned flags, AutoCall& call) {
  const std::optional<AutoCallKind> kind = CallKindOf(id, flags);
  if (!kind)
    throw MemberNotFound(id);
  if (const auto inherited = Inherited(id))
    return inherited->first->Dispatch(inherited->second, flags, call);
  // Find cannot return null here: the kind comes from the bits of members held in this table under
  // this id.
  const Member& member = *Find(id, *kind);
  const bool put = *kind == AutoCallKind::PropertyPut;
  AutoArgs gathered = GatheredArguments(member, put, call);
  AutoVariant result = member.handler(gathered);
  // Values come back only in positional arguments; an out argument given by name keeps what the
  // client sent. The second bound matters when positional is shorter than the declaration.
  for (size_t i = 0; i < member.params.size() && i < call.positional.size(); ++i)
    if (member.params[i].out)
      call.positional[i] = gathered[i];
  return result;
}

// Builds the handler's list in declared order, looking for each slot among the named arguments
// first. A position given twice still fails: with three declared, two positional and one named 0,
// the count fits, but slot 2 finds nothing and ParamNotOptional is thrown.
AutoArgs AutoMemberTable::GatheredArguments(const Member& member, bool put, const AutoCall& call) {
  const size_t declared = member.params.size(); // a put's include its value
  if (call.positional.size() + call.named.size() > declared)
    throw AutoError(AutoErrorCode::BadParamCount,
                    QStringLiteral("%1 takes %2 argument(s), %3 given.")
                        .arg(member.name)
                        .arg(declared)
                        .arg(call.positional.size() + call.named.size()));
  const size_t ordinary = put ? declared - 1 : declared;
  for (const auto& [position, value] : call.named)
    if (position == kAutoPutValueId ? !put : position < 0 || static_cast<size_t>(position) >= ordinary)
      throw AutoError(AutoErrorCode::ParamNotFound,
                      QStringLiteral("%1 has no argument %2.").arg(member.name).arg(position));
  // The value of argument position, with its index in the call's argument array.
  const auto argument = [&](int position) -> std::pair<const AutoVariant*, size_t> {
    // Named values count on after the positional ones: with two positional, the second named one
    // has index 3.
    for (size_t n = 0; n < call.named.size(); ++n)
      if (call.named[n].first == position)
        return {&call.named[n].second, call.positional.size() + n};
    const size_t index = position == kAutoPutValueId ? ordinary : static_cast<size_t>(position);
    if (index < call.positional.size())
      return {&call.positional[index], index};
    return {nullptr, 0};
  };
  AutoArgs gathered;
  for (size_t i = 0; i < declared; ++i) {
    const bool value = put && i == ordinary;
    const auto [given, index] = argument(value ? kAutoPutValueId : static_cast<int>(i));
    const AutoParam& param = member.params[i];
    if (!given)
      throw AutoError(AutoErrorCode::ParamNotOptional,
                      value ? QStringLiteral("A put of %1 needs its value.").arg(member.name)
                            : QStringLiteral("Argument %1 of %2 is missing.").arg(i).arg(member.name));
    if (param.out && given->IsEmpty()) {
      gathered.push_back(AutoVariant());
      continue;
    }
    // The error carries index, not i, because a named value may fill slot 0 from the end of the
    // client's array.
    std::optional<AutoVariant> converted = given->ConvertedAsArgument(param.type);
    if (!converted)
      throw AutoError(AutoErrorCode::TypeMismatch,
                      QStringLiteral("Argument %1 of %2 must be %3, not %4.")
                          .arg(index)
                          .arg(member.name, AutoTypeName(param.type), AutoTypeName(given->Type())),
                      static_cast<int>(index));
    gathered.push_back(std::move(*converted));
  }
  return gathered;
}

AutoArgs AutoMemberTable::CheckedArguments(const Member& member, const AutoArgs& args) {
  if (args.size() != member.params.size())
    throw AutoError(AutoErrorCode::BadParamCount,
                    QStringLiteral("%1 takes %2 argument(s), %3 given.")
                        .arg(member.name)
                        .arg(member.params.size())
                        .arg(args.size()));
  AutoArgs checked;
  checked.reserve(args.size());
  for (size_t i = 0; i < args.size(); ++i) {
    const AutoParam& param = member.params[i];
    // An out argument may come empty; the member fills it.
    if (param.out && args[i].IsEmpty()) {
      checked.push_back(AutoVariant());
      continue;
    }
    std::optional<AutoVariant> converted = args[i].ConvertedTo(param.type);
    // The text counts arguments from 1 and the exception from 0: a bad third argument reads
    // "Argument 3" while Argument() returns 2.
    if (!converted)
      throw AutoError(AutoErrorCode::TypeMismatch,
                      QStringLiteral("Argument %1 of %2 must be %3, not %4.")
                          .arg(i + 1)
                          .arg(member.name, AutoTypeName(param.type), AutoTypeName(args[i].Type())),
                      static_cast<int>(i));
    checked.push_back(std::move(*converted));
  }
  return checked;
}

AutoTypeInfo AutoMemberTable::GetTypeInfo() const {
  AutoTypeInfo info{interfaceName_, interfaceDoc_, {}};
  for (const auto& [key, member] : members_) {
    // Entries of one id lie side by side in the map, so a property with get and put is listed
    // once, with kinds 6 and the name and arguments of its get, which sorts first.
    if (info.members.empty() || info.members.back().id != key.first) {
      std::vector<AutoParam> params = member.params;
      if (key.second == AutoCallKind::PropertyPut)
        params.pop_back(); // the put's value is no argument of the property
      const auto doc = docs_.find(key.first);
      info.members.push_back({key.first, member.name, KindsOf(key.first), std::move(params),
                              doc == docs_.end() ? QString() : doc->second});
    }
  }
  if (base_)
    for (AutoMemberInfo inherited : base_->GetTypeInfo().members) {
      inherited.id += baseOffset_;
      info.members.push_back(std::move(inherited));
    }
  return info;
}

void AutoMemberTable::AddMethod(const QString& name, int id, std::vector<AutoParam> params,
                                Handler handler) {
  Add(name, id, AutoCallKind::Method, std::move(params), std::move(handler));
}

void AutoMemberTable::AddGet(const QString& name, int id, Handler handler) {
  Add(name, id, AutoCallKind::PropertyGet, {}, std::move(handler));
}

// The one unnamed parameter is the new value; GatheredArguments and GetTypeInfo both count on it
// being the last.
void AutoMemberTable::AddPut(const QString& name, int id, AutoType type, Handler handler) {
  Add(name, id, AutoCallKind::PropertyPut, {AutoIn(type)}, std::move(handler));
}

void AutoMemberTable::SetInterfaceInfo(const QString& name, const QString& doc) {
  interfaceName_ = name;
  interfaceDoc_ = doc;
}

void AutoMemberTable::SetMemberDoc(int id, const QString& doc) { docs_[id] = doc; }

// Keeps a pointer, not a copy, so members added to base later answer as well. A second call
// replaces the first base.
void AutoMemberTable::Inherit(int offset, AutoMemberTable& base) {
  base_ = &base;
  baseOffset_ = offset;
}

void AutoMemberTable::Add(const QString& name, int id, AutoCallKind kind,
                          std::vector<AutoParam> params, Handler handler) {
  // Adding the same id and kind again replaces the member; another kind under the same id stands
  // beside it.
  members_[{id, kind}] = Member{name, std::move(params), std::move(handler)};
}
