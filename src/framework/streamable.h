#pragma once
// Objects that an ObjectStream can write and read back by registered type number.

#include <cstdint>

namespace xot {

class ObjectStream;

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
