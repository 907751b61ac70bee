#pragma once
// The dispatch interface of the automation layer: members are found by name and invoked by
// member id (DISPID). Out arguments are written back into the argument list.
// AutoMemberTable is the common implementation: a table of members with their argument types,
// which checks every call before it reaches the member's code.

#include "platform/AutoError.h"
#include "platform/AutoVariant.h"

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

enum class AutoCallKind { Method, PropertyGet, PropertyPut };

using AutoArgs = std::vector<AutoVariant>;

struct AutoParam {
  AutoType type;
  bool out = false; // an out argument: the member replaces the caller's value
};

inline AutoParam AutoIn(AutoType type) { return {type, false}; }
inline AutoParam AutoOut(AutoType type) { return {type, true}; }

class AutoObject {
public:
  virtual ~AutoObject() = default;

  // The member id of a name, compared without regard to case; nothing for an unknown name.
  virtual std::optional<int> GetIDOfName(const QString& name) const = 0;
  // Runs a member. Throws AutoError for an unknown member, a wrong argument count or type,
  // and for failures the member raises.
  virtual AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) = 0;

  // Looks the name up, then invokes; throws UnknownName when there is no such member.
  AutoVariant InvokeByName(const QString& name, AutoCallKind kind, AutoArgs& args);
};

class AutoMemberTable : public AutoObject {
public:
  using Handler = std::function<AutoVariant(AutoArgs&)>;

  std::optional<int> GetIDOfName(const QString& name) const override;
  AutoVariant Invoke(int id, AutoCallKind kind, AutoArgs& args) override;

protected:
  // The handler receives the arguments converted to the declared types; a property put
  // receives the new value as its one argument.
  void AddMethod(const QString& name, int id, std::vector<AutoParam> params, Handler handler);
  void AddGet(const QString& name, int id, Handler handler);
  void AddPut(const QString& name, int id, AutoType type, Handler handler);

private:
  struct Member {
    QString name;
    std::vector<AutoParam> params;
    Handler handler;
  };
  void Add(const QString& name, int id, AutoCallKind kind, std::vector<AutoParam> params,
           Handler handler);
  static AutoArgs CheckedArguments(const Member& member, const AutoArgs& args);

  std::map<std::pair<int, AutoCallKind>, Member> members_;
};
