#pragma once

// Places a top-level window the first time it is shown: centred on its
// screen, with the given outer size (frame included). The window manager's
// frame is known only after the window is mapped, so the size is corrected
// once, as soon as the frame shows up; without a frame (offscreen, a bare
// X server) the window itself has the outer size.

#include <QSize>

class QWidget;

namespace valdrix::app {

// Whether the window may then be made smaller than that first size.
enum class FirstSize { MayShrink, IsTheSmallest };

void placeOnFirstShow(QWidget* window, QSize outerSize, FirstSize first = FirstSize::MayShrink);

// Places a window that is not shown yet at its own size, centred on `over`
// (a window of the program): it opens over it, on the same screen.
void centreOver(QWidget* window, const QWidget* over);

} // namespace valdrix::app
