#pragma once
// What lets an automation client's interface tell a live model object from a destroyed one. The
// object holds a token; Watch hands out a weak reference to it, which expires with the object. A
// copy of an object gets a token of its own, so a handle never follows a copy.

#include <memory>

class LiveAnchor {
public:
  LiveAnchor() = default;
  LiveAnchor(const LiveAnchor&) {}
  LiveAnchor& operator=(const LiveAnchor&) { return *this; }

  std::weak_ptr<const void> Watch() const { return token_; }

private:
  std::shared_ptr<const void> token_ = std::make_shared<char>(0);
};
