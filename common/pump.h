#pragma once

namespace valdrix {

// Process every user-interface event that is waiting (repaints, menu input,
// timer ticks, serial receive notifications) and return at once when none is
// left. Never blocks.
void pumpEvents();

// Sleep until at least one event arrives, then process what is waiting.
// The receive waits use this so that waiting costs no processor time.
void waitForEvents();

} // namespace valdrix
