#pragma once

// The heart of the nested waits: a command that waits for the programmer
// keeps the user interface alive by processing events from inside the wait,
// on the one user-interface thread (docs/architecture.md says what guards
// the re-entry this allows).

namespace valdrix {

// Process every user-interface event that is waiting (repaints, menu input,
// timer ticks, serial receive notifications) and return at once when none is
// left. Never blocks.
void pumpEvents();

// Sleep until at least one event arrives, then process what is waiting.
// The receive waits use this so that waiting costs no processor time.
void waitForEvents();

} // namespace valdrix
