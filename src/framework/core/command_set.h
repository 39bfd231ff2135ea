/*
 * Keeps one bit per command from 0 to 255. enable and disable ignore larger commands, and has
 * reports them as present, so they can never be turned off. The set operators, empty and equality
 * look only at the 256 bits.
 */
#pragma once
// A set of the commands 0 to 255; commands of 256 and above are always in it.

#include <bitset>
#include <cstdint>
#include <initializer_list>

namespace xot {

class CommandSet {
 public:
  CommandSet() = default;
  CommandSet(std::initializer_list<uint16_t> commands) {
    for (auto c : commands) enable(c);
  }

  bool has(uint16_t command) const { return command > 255 || bits_.test(command); }
  void enable(uint16_t command) {
    if (command <= 255) bits_.set(command);
  }
  void disable(uint16_t command) {
    if (command <= 255) bits_.reset(command);
  }
  void enableAll() { bits_.set(); }
  void disableAll() { bits_.reset(); }
  bool empty() const { return bits_.none(); }
  CommandSet& operator+=(const CommandSet& o) {
    bits_ |= o.bits_;
    return *this;
  }
  CommandSet& operator-=(const CommandSet& o) {
    bits_ &= ~o.bits_;
    return *this;
  }
  CommandSet& operator&=(const CommandSet& o) {
    bits_ &= o.bits_;
    return *this;
  }
  bool operator==(const CommandSet&) const = default;

 private:
  std::bitset<256> bits_;
};

}  // namespace xot
