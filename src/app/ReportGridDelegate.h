// SPDX-License-Identifier: MIT
// The report grid's cells, drawn as a classic string grid draws them: the text two pixels in
// from the cell's left edge, never shortened with "…", cut off at the cell's right edge. A cell
// whose text does not fit shows the whole text as a tool tip.
#pragma once
#include <QStyledItemDelegate>

namespace zomir {

class ReportGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static constexpr int kTextMargin = 2;

    // The part of a cell that its text is drawn in.
    static QRect textRect(const QRect& cellRect);
    // Whether the text shows whole in a cell of that place.
    static bool textFits(const QString& text, const QFont& font, const QRect& cellRect);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

} // namespace zomir
