#include "app/views/wordcelldelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLine>

#include <cstring>

namespace valdrix::app {

namespace {

// Styles that draw an item with QCommonStyle's CE_ItemViewItem, which
// drawCell() follows; any other (a style sheet, a desktop's own style) gets
// the stock drawing.
bool knownItemDrawing(const QStyle& style) {
    const char* const name = style.metaObject()->className();
    return std::strcmp(name, "QFusionStyle") == 0 || std::strcmp(name, "QWindowsStyle") == 0;
}

QTextOption textOptionOf(const QStyleOptionViewItem& option) {
    QTextOption textOption;
    textOption.setWrapMode(option.features & QStyleOptionViewItem::WrapText
                               ? QTextOption::WordWrap
                               : QTextOption::ManualWrap);
    textOption.setTextDirection(option.direction);
    textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
    return textOption;
}

bool sameTextOption(const QTextOption& a, const QTextOption& b) {
    return a.wrapMode() == b.wrapMode() && a.textDirection() == b.textDirection() &&
           a.alignment() == b.alignment();
}

} // namespace

void WordCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QStyle* style = cell.widget ? cell.widget->style() : QApplication::style();
    if (!drawsLikeStyle(cell, *style)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // With neither check box nor icon the text rectangle is the cell, less
    // the text margins on either side.
    const int textMargin =
        style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, cell.widget) + 1;
    const QRect textRect = cell.rect.adjusted(textMargin, 0, -textMargin, 0);
    const LaidOutText* text = cell.text.isEmpty() ? nullptr : &laidOut(cell, textRect);
    if (text && !text->fits) {
        QStyledItemDelegate::paint(painter, option, index); // the style elides it
        return;
    }
    drawCell(painter, cell, *style, text, textRect);
}

// A marked cell has a background brush: drawsLikeStyle() leaves it to the
// stock drawing, which paints the brush and, when selected, the highlight
// over it.
void WordCellDelegate::initStyleOption(QStyleOptionViewItem* option,
                                       const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!index.data(kMarkedCellRole).toBool())
        return;
    option->backgroundBrush = option->palette.brush(QPalette::ToolTipBase);
    option->palette.setBrush(QPalette::Text, option->palette.brush(QPalette::ToolTipText));
    option->font.setBold(true);
}

bool WordCellDelegate::drawsLikeStyle(const QStyleOptionViewItem& option, const QStyle& style) {
    constexpr auto kOtherFeatures =
        QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    // Without showDecorationSelected the style fits the highlight to the
    // text's own width; these views always show it whole.
    return knownItemDrawing(style) && option.showDecorationSelected &&
           !(option.features & kOtherFeatures) && !(option.state & QStyle::State_Editing) &&
           option.backgroundBrush.style() == Qt::NoBrush;
}

const WordCellDelegate::LaidOutText& WordCellDelegate::laidOut(const QStyleOptionViewItem& option,
                                                               const QRect& textRect) const {
    const QTextOption textOption = textOptionOf(option);
    // A repaint shows a few hundred cells at most; a full cache is dropped
    // rather than held for every word of a large image.
    constexpr qsizetype kMaxTexts = 1024;
    if (option.font != cachedFont_ || !sameTextOption(textOption, cachedOption_) ||
        cache_.size() >= kMaxTexts) {
        cache_.clear();
        cachedFont_ = option.font;
        cachedOption_ = textOption;
    }
    std::shared_ptr<LaidOutText>& entry =
        cache_[{option.text, textRect.width(), textRect.height()}];
    if (!entry) {
        entry = std::make_shared<LaidOutText>();
        QTextLayout& layout = entry->layout;
        layout.setText(option.text);
        layout.setFont(option.font);
        layout.setTextOption(textOption);
        layout.setCacheEnabled(true);
        layout.beginLayout();
        qreal height = 0;
        int lines = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(textRect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
            entry->fits = entry->fits && line.naturalTextWidth() <= textRect.width();
            ++lines;
        }
        layout.endLayout();
        entry->fits = entry->fits && lines == 1;
        // The style centres the layout's bounding box, rounded to whole
        // pixels, in the text rectangle.
        const QRect placed =
            QStyle::alignedRect(Qt::LayoutDirectionAuto, option.displayAlignment,
                                layout.boundingRect().size().toSize(), QRect({}, textRect.size()));
        entry->top = placed.top();
    }
    return *entry;
}

// QCommonStyle's CE_ItemViewItem for a cell of plain text: background, text,
// focus rectangle, in that order and with the same clip.
void WordCellDelegate::drawCell(QPainter* painter, const QStyleOptionViewItem& option,
                                const QStyle& style, const LaidOutText* text,
                                const QRect& textRect) {
    const QWidget* widget = option.widget;
    painter->save();
    painter->setClipRect(option.rect);
    style.drawPrimitive(QStyle::PE_PanelItemViewItem, &option, painter, widget);

    if (text) {
        QPalette::ColorGroup group =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
            group = QPalette::Inactive;
        painter->setPen(option.palette.color(group, option.state & QStyle::State_Selected
                                                        ? QPalette::HighlightedText
                                                        : QPalette::Text));
        text->layout.draw(painter, QPointF(textRect.x(), textRect.top() + text->top));
    }

    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = style.subElementRect(QStyle::SE_ItemViewItemFocusRect, &option, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group =
            option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = option.palette.color(
            group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style.drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

} // namespace valdrix::app
