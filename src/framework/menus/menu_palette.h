#pragma once
// The colours of the menu bar, the menu boxes and the status line: one palette of six
// entries that map to entries 2-7 of the application palette.

#include <cstdint>

#include "framework/core/view.h"

namespace xot {

constexpr uint8_t kMenuNormal = 1;
constexpr uint8_t kMenuDisabled = 2;
constexpr uint8_t kMenuShortcut = 3;
constexpr uint8_t kMenuSelected = 4;
constexpr uint8_t kMenuSelectedDisabled = 5;
constexpr uint8_t kMenuShortcutSelected = 6;

constexpr Palette kMenuPalette{"\x02\x03\x04\x05\x06\x07", 6};

}  // namespace xot
