#include "app/desktop/windowplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace valdrix::app {

namespace {

class FirstShowPlacer : public QObject {
public:
    FirstShowPlacer(QWidget* window, QSize outerSize, FirstSize first)
        : QObject(window), window_(window), outerSize_(outerSize), first_(first) {
        keepAsSmallest(outerSize_);
        window_->resize(outerSize_);
        window_->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != window_)
            return false;
        if (event->type() == QEvent::Show && !shown_) {
            shown_ = true;
            centre();
        } else if (shown_ && !frameFitted_ &&
                   (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
            fitFrame();
        }
        return false;
    }

private:
    QSize frameExtra() const { return window_->frameGeometry().size() - window_->size(); }

    // Once the window manager has framed the window, shrink the inside so
    // that the frame keeps the outer size.
    void fitFrame() {
        const QSize extra = frameExtra();
        if (extra.width() <= 0 && extra.height() <= 0)
            return;
        frameFitted_ = true;
        keepAsSmallest(outerSize_ - extra);
        window_->resize(outerSize_ - extra);
        centre();
    }

    void keepAsSmallest(QSize size) {
        if (first_ == FirstSize::IsTheSmallest)
            window_->setMinimumSize(size);
    }

    void centre() {
        QScreen* screen = window_->screen() ? window_->screen() : QGuiApplication::primaryScreen();
        if (!screen)
            return;
        QRect frame(QPoint(), window_->frameGeometry().size());
        frame.moveCenter(screen->availableGeometry().center());
        window_->move(frame.topLeft());
    }

    QWidget* window_;
    QSize outerSize_;
    FirstSize first_;
    bool shown_ = false;
    bool frameFitted_ = false;
};

} // namespace

void placeOnFirstShow(QWidget* window, QSize outerSize, FirstSize first) {
    new FirstShowPlacer(window, outerSize, first);
}

void centreOver(QWidget* window, const QWidget* over) {
    // Its size as it will show: the style's sizes, then the layout's.
    for (QWidget* child : window->findChildren<QWidget*>())
        child->ensurePolished();
    window->ensurePolished();
    if (QLayout* layout = window->layout())
        layout->activate();
    window->adjustSize();
    QRect place(QPoint(), window->size());
    place.moveCenter(over->frameGeometry().center());
    // Kept on the screen of `over`, its top left corner first.
    if (const QScreen* screen = over->screen()) {
        const QRect available = screen->availableGeometry();
        place.moveRight(std::min(place.right(), available.right()));
        place.moveBottom(std::min(place.bottom(), available.bottom()));
        place.moveLeft(std::max(place.left(), available.left()));
        place.moveTop(std::max(place.top(), available.top()));
    }
    window->move(place.topLeft());
}

} // namespace valdrix::app
