#pragma once
// StatusLine: the bottom row of key items chosen by the current help context, followed by
// the hint for that context.

#include <cstdint>
#include <string>
#include <vector>

#include "framework/core/view.h"

namespace xot {

struct StatusItem {
  std::string text;  // a tilde pair marks the key name
  uint16_t keyCode = 0;
  uint16_t command = 0;
};

// The items shown while the help context lies in min..max (both inclusive).
struct StatusLineDef {
  uint16_t min = 0;
  uint16_t max = 0xFFFF;
  std::vector<StatusItem> items;
};

// The first definition whose range holds helpCtx, or null.
const StatusLineDef* findStatusDef(const std::vector<StatusLineDef>& defs, uint16_t helpCtx);

class StatusLine : public View {
 public:
  StatusLine(const Rect& bounds, std::vector<StatusLineDef> defs);

  void draw() override;
  // Keys and clicks of enabled items become their command (the event is changed in place).
  void handleEvent(Event& event) override;
  Palette getPalette() const override;

  // The hint shown after the items for a help context; empty by default.
  virtual std::string hintFor(uint16_t helpCtx);

  // Called from the application's idle step: follows the help context of the innermost
  // modal view, redrawing when it changed.
  void update() override;
  // Sets the help context directly (what update() does after asking for it).
  void setHelpContext(uint16_t helpCtx);
  uint16_t helpContext() const { return ctx_; }

  const StatusLineDef* currentDef() const { return findStatusDef(defs_, ctx_); }
  // The item drawn at column x, or null.
  const StatusItem* itemAt(int x) const;

  // Where the items go in a line of width columns: every item in full when they fit;
  // otherwise the items from the first one that does not fit on show only their key name
  // ("F5" for "~F5~ Previous"), so that every key stays visible and clickable.
  struct Placed {
    const StatusItem* item;
    int x;
    int span;  // a blank, the text, a blank
    bool compact;
  };
  std::vector<Placed> layout() const;

 private:
  std::vector<StatusLineDef> defs_;
  uint16_t ctx_ = 0;
};

}  // namespace xot
