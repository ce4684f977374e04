// SPDX-License-Identifier: MIT
#include "ReportGridDelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace zomir {

// Draws the report grid's cells and offers the whole text of a cut-off cell as a tool tip. paint
// and textFits both take the text's area from textRect, which moves just the left edge in by
// kTextMargin, so a text judged to fit is one that is drawn whole: a cell 50 pixels wide holds a
// text of up to 48. The style draws the focus frame; background and text are painted here.
QRect ReportGridDelegate::textRect(const QRect& cellRect)
{
    return cellRect.adjusted(kTextMargin, 0, 0, 0);
}

bool ReportGridDelegate::textFits(const QString& text, const QFont& font, const QRect& cellRect)
{
    return QFontMetrics(font).horizontalAdvance(text) <= textRect(cellRect).width();
}

void ReportGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The option passed in is const and does not hold the cell's text yet; initStyleOption fills
    // this copy from the index.
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    const QPalette::ColorGroup group = !(cell.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (cell.state & QStyle::State_Active) ? QPalette::Active
                                                                              : QPalette::Inactive;
    const bool selected = cell.state & QStyle::State_Selected;

    painter->save();
    painter->setClipRect(cell.rect);
    if (selected)
        painter->fillRect(cell.rect, cell.palette.brush(group, QPalette::Highlight));
    painter->setFont(cell.font);
    painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    // Without Qt::TextDontClip the text stops at the rectangle's right edge, the cell's own.
    painter->drawText(textRect(cell.rect), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, cell.text);
    if (cell.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the part both option types share, such as rectangle, state and palette;
        // backgroundColor belongs to the focus option alone and is set next.
        focus.QStyleOption::operator=(cell);
        focus.backgroundColor = cell.palette.color(group, selected ? QPalette::Highlight : QPalette::Base);
        const QWidget* widget = cell.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

bool ReportGridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                                   const QModelIndex& index)
{
    if (!event || !view || event->type() != QEvent::ToolTip)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    // Both outcomes are settled here without the base class. An empty or fitting text also takes
    // down a tip still showing from another cell.
    const QString text = index.data(Qt::DisplayRole).toString();
    if (!text.isEmpty() && !textFits(text, option.font, option.rect))
        QToolTip::showText(event->globalPos(), text, view->viewport(), option.rect);
    else
        QToolTip::hideText();
    return true;
}

} // namespace zomir
