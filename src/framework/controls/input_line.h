#pragma once
// InputLine: a one-line text field of at most maxLen bytes of UTF-8 text (a character that
// would not fit whole is refused). Its data is the string as a length byte followed by
// maxLen bytes (unused ones zero). Positions are byte offsets at character boundaries.

#include <string>

#include "framework/core/view.h"

namespace xot {

class InputLine : public View {
 public:
  InputLine(const Rect& bounds, int maxLen);

  void draw() override;
  void handleEvent(Event& event) override;
  void setState(uint16_t aState, bool enable) override;
  Palette getPalette() const override;
  size_t dataSize() override { return static_cast<size_t>(maxLen_) + 1; }
  void getData(void* rec) override;
  void setData(const void* rec) override;

  const std::string& text() const { return data_; }
  void setText(const std::string& text);  // truncated to maxLen, then all selected
  int maxLen() const { return maxLen_; }
  int cursorPos() const { return curPos_; }
  int selStart() const { return selStart_; }
  int selEnd() const { return selEnd_; }
  int firstPos() const { return firstPos_; }
  bool overwrite() const { return getState(kSfCursorIns); }
  void selectAll(bool enable);

 private:
  bool handleKey(const KeyData& key);
  void insertText(std::string_view s);
  void deleteSelection();
  void adjustSelection(int anchor, bool extend);
  void makeVisible();
  int mousePos(const Event& event) const;
  int cells(int from, int to) const;  // screen cells of the text between two positions
  int nextPos(int pos) const;
  int prevPos(int pos) const;

  std::string data_;
  int maxLen_;
  int curPos_ = 0;
  int firstPos_ = 0;
  int selStart_ = 0;
  int selEnd_ = 0;
};

}  // namespace xot
