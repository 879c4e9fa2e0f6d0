#include "app/views/sidescrollbar.h"

#include <QEvent>
#include <QPointer>
#include <QScrollBar>
#include <QTableView>
#include <QVariant>

namespace valdrix::app {

namespace {

constexpr const char* kSideScrollBarProperty = "valdrixSideScrollBar";

class SideScrollBar final : public QObject {
public:
    SideScrollBar(QTableView* table, QScrollBar* side) : QObject(side), table_(table), side_(side) {
        QScrollBar* inner = table->verticalScrollBar();
        table->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(inner, &QScrollBar::rangeChanged, this, &SideScrollBar::follow);
        connect(inner, &QScrollBar::valueChanged, side, &QScrollBar::setValue);
        connect(side, &QScrollBar::valueChanged, inner, &QScrollBar::setValue);
        table->installEventFilter(this);
        follow();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == table_.data())
            switch (event->type()) {
            case QEvent::Show:
            case QEvent::Hide:
            case QEvent::Move:
            case QEvent::Resize:
            case QEvent::LayoutRequest:
                follow();
                break;
            default:
                break;
            }
        return false;
    }

private:
    // The table as a table, or nothing once it is gone or being destroyed: a
    // table that is hidden by its own destruction is by then only a QWidget,
    // which qobject_cast tells.
    QTableView* liveTable() const { return qobject_cast<QTableView*>(table_.data()); }

    void follow() {
        QTableView* table = liveTable();
        if (!table)
            return;
        const QScrollBar* inner = table->verticalScrollBar();
        side_->setRange(inner->minimum(), inner->maximum());
        side_->setPageStep(inner->pageStep());
        side_->setSingleStep(inner->singleStep());
        side_->setValue(inner->value());
        const QRect place = table->geometry();
        side_->setGeometry(place.right() + 1, place.top(), side_->sizeHint().width(),
                           place.height());
        side_->setVisible(!table->isHidden() && inner->maximum() > inner->minimum());
    }

    QPointer<QObject> table_; // kept as an object: see liveTable()
    QScrollBar* side_;
};

} // namespace

QScrollBar* addSideScrollBar(QTableView* table) {
    auto* side = new QScrollBar(Qt::Vertical, table->parentWidget());
    side->hide();
    new SideScrollBar(table, side);
    table->setProperty(kSideScrollBarProperty, QVariant::fromValue<QObject*>(side));
    return side;
}

QScrollBar* sideScrollBarOf(const QTableView* table) {
    return qobject_cast<QScrollBar*>(table->property(kSideScrollBarProperty).value<QObject*>());
}

} // namespace valdrix::app
