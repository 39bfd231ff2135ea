#pragma once
// The stream records of the editor's views (their type numbers are part of the desktop
// file's format).

#include <cstdint>

namespace xot {

constexpr uint16_t kStreamTextEditor = 70;
constexpr uint16_t kStreamMemoEditor = 71;
constexpr uint16_t kStreamFileTextEditor = 72;
constexpr uint16_t kStreamPositionIndicator = 73;
constexpr uint16_t kStreamEditorWindow = 74;

// Registers the five records with the object stream; called once at start-up.
void registerEditorTypes();

}  // namespace xot
