#pragma once
// Objects that an ObjectStream can write and read back by registered type number.

#include <cstdint>

namespace xot {

class ObjectStream;

// Stream type numbers of the framework's own classes (the system's own start at 70).
// 1-19 the core views, 20-49 dialogs and controls, 50-69 menus, status line and the rest.
constexpr uint16_t kStreamView = 1;
constexpr uint16_t kStreamFrame = 2;
constexpr uint16_t kStreamScrollBar = 3;
constexpr uint16_t kStreamScroller = 4;
constexpr uint16_t kStreamGroup = 6;
constexpr uint16_t kStreamWindow = 7;
constexpr uint16_t kStreamBackground = 8;

// Registers the framework's core view types above with the object stream.
void registerViewTypes();

// Passed to the constructors that build an empty object for ObjectStream to load into.
struct StreamTag {};

class Streamable {
 public:
  virtual ~Streamable() = default;
  // The registered type number written before the record; 0 means "not streamable".
  virtual uint16_t streamType() const { return 0; }
  // Write and read the object's own record (a derived class calls its base first).
  virtual void store(ObjectStream&) const {}
  virtual void load(ObjectStream&) {}
};

}  // namespace xot
