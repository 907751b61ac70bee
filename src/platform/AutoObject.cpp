#include "platform/AutoObject.h"

AutoVariant AutoObject::InvokeByName(const QString& name, AutoCallKind kind, AutoArgs& args) {
  const std::optional<int> id = GetIDOfName(name);
  if (!id)
    throw AutoError(AutoErrorCode::UnknownName, QStringLiteral("Unknown member name \"%1\".").arg(name));
  return Invoke(*id, kind, args);
}

std::optional<int> AutoMemberTable::GetIDOfName(const QString& name) const {
  for (const auto& [key, member] : members_)
    if (member.name.compare(name, Qt::CaseInsensitive) == 0)
      return key.first;
  return std::nullopt;
}

AutoVariant AutoMemberTable::Invoke(int id, AutoCallKind kind, AutoArgs& args) {
  const auto found = members_.find({id, kind});
  if (found == members_.end())
    throw AutoError(AutoErrorCode::MemberNotFound,
                    QStringLiteral("No member with id %1 for this kind of call.").arg(id));
  const Member& member = found->second;
  AutoArgs checked = CheckedArguments(member, args);
  AutoVariant result = member.handler(checked);
  for (size_t i = 0; i < member.params.size(); ++i)
    if (member.params[i].out)
      args[i] = checked[i];
  return result;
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

void AutoMemberTable::AddMethod(const QString& name, int id, std::vector<AutoParam> params,
                                Handler handler) {
  Add(name, id, AutoCallKind::Method, std::move(params), std::move(handler));
}

void AutoMemberTable::AddGet(const QString& name, int id, Handler handler) {
  Add(name, id, AutoCallKind::PropertyGet, {}, std::move(handler));
}

void AutoMemberTable::AddPut(const QString& name, int id, AutoType type, Handler handler) {
  Add(name, id, AutoCallKind::PropertyPut, {AutoIn(type)}, std::move(handler));
}

void AutoMemberTable::Add(const QString& name, int id, AutoCallKind kind,
                          std::vector<AutoParam> params, Handler handler) {
  members_[{id, kind}] = Member{name, std::move(params), std::move(handler)};
}
