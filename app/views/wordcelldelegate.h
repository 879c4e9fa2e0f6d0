#pragma once

// Draws the cells of the memory views as QStyledItemDelegate does, pixel for
// pixel, but lays out each distinct text once: a repaint of the program view
// shows some 170 cells of a handful of words ("3FFF", "0FF8", ...), and
// shaping each of them afresh was nearly all the cost of a "Lire".

#include <QFont>
#include <QHash>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <memory>

namespace valdrix::app {

// A cell for which the model gives true in this role is marked (a word the
// verification found different): drawn on the palette's tool-tip colours,
// in bold, whatever the palette.
inline constexpr int kMarkedCellRole = Qt::UserRole + 1;

class WordCellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    // A text laid out on one line as the style lays it out, and where it
    // starts below the top of its text rectangle.
    struct LaidOutText {
        QTextLayout layout;
        int top = 0;      // offset from the text rectangle's top
        bool fits = true; // on one line, no wider than the rectangle
    };

    // Whether `option` is a cell this delegate draws like the style does:
    // text (wrapped or not), no check box, no icon, a style whose item
    // drawing it knows.
    static bool drawsLikeStyle(const QStyleOptionViewItem& option, const QStyle& style);
    const LaidOutText& laidOut(const QStyleOptionViewItem& option, const QRect& textRect) const;
    static void drawCell(QPainter* painter, const QStyleOptionViewItem& option, const QStyle& style,
                         const LaidOutText* text, const QRect& textRect);

    struct Key {
        QString text;
        int width;
        int height;
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed = 0) {
        return qHashMulti(seed, key.text, key.width, key.height);
    }

    // The texts laid out in cachedFont_ for cachedOption_; cleared when
    // either changes or when it is full.
    mutable QHash<Key, std::shared_ptr<LaidOutText>> cache_;
    mutable QFont cachedFont_;
    mutable QTextOption cachedOption_;
};

} // namespace valdrix::app
