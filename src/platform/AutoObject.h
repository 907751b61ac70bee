#pragma once
// The dispatch interface of the automation layer: members are found by name and invoked by
// member id (DISPID). Out arguments are written back into the argument list.
//
// Two doors lead in. Invoke is the program's own: a call kind, the arguments in declared order,
// all of them given and of the declared types (numbers convert among themselves). Dispatch is the
// door of outside clients and follows their rules:
// - the invoke flags are bits (method 1, get 2, put 4, put by reference 8) that must share one
//   with what the member is: a method called as method and get runs, a get-only property cannot
//   be put, and a property called as a plain method is not found;
// - arguments come positionally, in declared order, or named by their 0-based position; the put
//   value is the named argument -3 (kAutoPutValueId) or else the one positional argument past
//   the declared ones;
// - more arguments than declared (one more for a put) give BadParamCount, a declared argument or
//   the put value left out ParamNotOptional, a named one the member lacks ParamNotFound;
// - a text argument also takes a number, a truth value or a date, written as text in the user's
//   locale; a value that converts to nothing gives TypeMismatch with its index in the call's
//   argument array (the positional arguments, then the named ones in the order sent).
// Names compare without regard to letter case and non-spacing marks; the first match in table
// order wins.
//
// AutoMemberTable is the common implementation: a table of members with their argument names and
// types, which checks every call before it reaches the member's code, and may take in the members
// of another table after its own (their ids raised by an offset), as an interface inherits another.

#include "platform/AutoError.h"
#include "platform/AutoVariant.h"

#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class AutoCallKind { Method, PropertyGet, PropertyPut };

// The invoke flags of an outside call.
enum AutoInvokeFlag : unsigned {
  kAutoInvokeMethod = 0x1,
  kAutoInvokeGet = 0x2,
  kAutoInvokePut = 0x4,
  kAutoInvokePutRef = 0x8,
};
// The named argument that carries a put's new value.
inline constexpr int kAutoPutValueId = -3;

using AutoArgs = std::vector<AutoVariant>;

// The arguments of an outside call.
struct AutoCall {
  AutoArgs positional;
  std::vector<std::pair<int, AutoVariant>> named;
};

struct AutoParam {
  AutoType type;
  bool out = false; // an out argument: the member replaces the caller's value
  QString name;     // the name an outside client may give it by
};

inline AutoParam AutoIn(AutoType type, const QString& name = QString()) { return {type, false, name}; }
inline AutoParam AutoOut(AutoType type, const QString& name = QString()) { return {type, true, name}; }

// What a client may learn of an interface: its members with their kinds and arguments.
struct AutoMemberInfo {
  int id = 0;
  QString name;
  unsigned kinds = 0; // the invoke flags the member answers: 1 method, 2 get, 4 put
  std::vector<AutoParam> params;
  QString doc;
};

struct AutoTypeInfo {
  QString name;
  QString doc;
  std::vector<AutoMemberInfo> members;
};

class AutoObject {
public:
  virtual ~AutoObject() = default;

  // The member id of a name; nothing for an unknown name.
  virtual std::optional<int> GetIDOfName(const QString& name) const = 0;
  // Runs a member. Throws AutoError for an unknown member, a wrong argument count or type,
  // and for failures the member raises.
  virtual AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) = 0;

  // The member's id, then the positions of the further names among its arguments. Throws
  // UnknownName for any name not found.
  virtual std::vector<int> GetIDsOfNames(const QStringList& names) const {
    std::vector<int> ids;
    for (const QString& name : names) {
      const std::optional<int> id = ids.empty() ? GetIDOfName(name) : std::nullopt;
      if (!id)
        throw AutoError(AutoErrorCode::UnknownName, QStringLiteral("Unknown member name \"%1\".").arg(name));
      ids.push_back(*id);
    }
    return ids;
  }
  // An outside client's call, by the rules above. This base knows no argument names or types: it
  // turns the flags into a call kind and invokes with the positional arguments and the put value.
  virtual AutoVariant Dispatch(int id, unsigned flags, AutoCall& call) {
    AutoArgs args = call.positional;
    for (const auto& [position, value] : call.named)
      if (position == kAutoPutValueId)
        args.push_back(value);
    const AutoCallKind kind = (flags & (kAutoInvokePut | kAutoInvokePutRef)) ? AutoCallKind::PropertyPut
                              : (flags & kAutoInvokeMethod)                   ? AutoCallKind::Method
                                                                              : AutoCallKind::PropertyGet;
    return Invoke(id, kind, args);
  }
  // The interface as a client may learn it; an object without a table tells nothing.
  virtual AutoTypeInfo GetTypeInfo() const { return {}; }
  // The virtual members are defined here, so that a server library built without this layer's
  // code finds the class's type information in itself.

  // Looks the name up, then invokes; throws UnknownName when there is no such member.
  AutoVariant InvokeByName(const QString& name, AutoCallKind kind, AutoArgs& args);
};

// A name as names are compared: case folded, without non-spacing marks.
QString AutoFoldedName(const QString& name);

class AutoMemberTable : public AutoObject {
public:
  using Handler = std::function<AutoVariant(AutoArgs&)>;

  std::optional<int> GetIDOfName(const QString& name) const override;
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override;
  std::vector<int> GetIDsOfNames(const QStringList& names) const override;
  AutoVariant Dispatch(int id, unsigned flags, AutoCall& call) override;
  AutoTypeInfo GetTypeInfo() const override;
  // What an outside call of the id with these invoke flags is (inherited members included); none
  // when no member answers it.
  std::optional<AutoCallKind> CallKindOf(int id, unsigned flags) const;

protected:
  // The handler receives the arguments converted to the declared types; a property put
  // receives the new value as its one argument.
  void AddMethod(const QString& name, int id, std::vector<AutoParam> params, Handler handler);
  void AddGet(const QString& name, int id, Handler handler);
  void AddPut(const QString& name, int id, AutoType type, Handler handler);
  // The interface's external name and help text, and a member's help text, for GetTypeInfo.
  void SetInterfaceInfo(const QString& name, const QString& doc = QString());
  void SetMemberDoc(int id, const QString& doc);
  // The members of base follow this table's: base's member n answers as offset + n. The base must
  // live as long as this table.
  void Inherit(int offset, AutoMemberTable& base);

private:
  struct Member {
    QString name;
    std::vector<AutoParam> params;
    Handler handler;
  };
  void Add(const QString& name, int id, AutoCallKind kind, std::vector<AutoParam> params,
           Handler handler);
  // The inherited table that answers the id, with the id it has there; none for an own id.
  std::optional<std::pair<AutoMemberTable*, int>> Inherited(int id) const;
  unsigned KindsOf(int id) const;
  // The kinds of the member with the id, in this table or an inherited one.
  unsigned AllKindsOf(int id) const;
  const Member* Find(int id, AutoCallKind kind) const;
  static AutoArgs CheckedArguments(const Member& member, const AutoArgs& args);
  static AutoArgs GatheredArguments(const Member& member, bool put, const AutoCall& call);

  std::map<std::pair<int, AutoCallKind>, Member> members_;
  std::map<int, QString> docs_;
  QString interfaceName_;
  QString interfaceDoc_;
  AutoMemberTable* base_ = nullptr;
  int baseOffset_ = 0;
};
