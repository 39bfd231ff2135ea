#pragma once
// Button: a push button with a shadow that issues its command (or broadcasts it to its
// owner) when pressed by mouse, Space or Enter, or its hot letter.

#include <string>

#include "framework/core/view.h"

namespace xot {

constexpr uint8_t kBfNormal = 0x00;
constexpr uint8_t kBfDefault = 0x01;    // Enter anywhere in the dialog presses it
constexpr uint8_t kBfLeftJust = 0x02;   // title at the left instead of centred
constexpr uint8_t kBfBroadcast = 0x04;  // command sent as a broadcast to the owner
constexpr uint8_t kBfGrabFocus = 0x08;  // a click focuses the button

class Button : public View {
 public:
  Button(const Rect& bounds, std::string title, uint16_t command, uint8_t flags);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  Palette getPalette() const override;

  // Issues the command: a command event put into the queue, or a broadcast to the owner.
  virtual void press();

  const std::string& title() const { return title_; }
  uint16_t command() const { return command_; }
  uint8_t flags() const { return flags_; }
  bool isDefault() const { return amDefault_; }

 private:
  void drawState(bool down);
  void makeDefault(bool enable);
  void updateDisabled();

  std::string title_;
  uint16_t command_;
  uint8_t flags_;
  bool amDefault_;
};

}  // namespace xot
