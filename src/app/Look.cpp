// SPDX-License-Identifier: MIT
#include "Look.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>

namespace zomir {

namespace {
// "MS Sans Serif" is a Windows bitmap font; where it is missing, fontconfig's choice (DejaVu
// Sans) runs wider than the fixed field widths allow. The Arial-metric families are close
// to it and keep the texts of the drop-down fields readable. Qt uses these only when the
// family itself is not installed.
void AddSubstitutes()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Arial")});
        return true;
    }();
    Q_UNUSED(done);
}
} // namespace

QFont MakeFont(const FontSpec& fontSpec)
{
    AddSubstitutes();
    QFont font(QString::fromLatin1(fontSpec.family), fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setUnderline(fontSpec.underline);
    return font;
}

void SetTextColor(QWidget* widget, const QColor& color)
{
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

QLabel* MakeCaption(QWidget* parent, const QString& text, int x, int y, const FontSpec& font, const QColor& color)
{
    auto* label = new QLabel(text, parent);
    label->setFont(MakeFont(font));
    SetTextColor(label, color);
    label->adjustSize();
    label->move(x, y);
    return label;
}

QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(rect);
    return label;
}

QFrame* MakeBevel(QWidget* parent, const QRect& rect, bool lowered)
{
    auto* frame = new QFrame(parent);
    frame->setFrameStyle(QFrame::Panel | (lowered ? QFrame::Sunken : QFrame::Raised));
    frame->setGeometry(rect);
    return frame;
}

QFrame* MakeWhitePanel(QWidget* parent, const QRect& rect)
{
    QFrame* panel = MakeBevel(parent, rect, true);
    QPalette palette = panel->palette();
    palette.setColor(QPalette::Window, Qt::white);
    panel->setPalette(palette);
    panel->setAutoFillBackground(true);
    return panel;
}

QFrame* MakeSeparator(QWidget* parent, int x, int y, int width)
{
    auto* line = new QFrame(parent);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    line->setGeometry(x, y, width, 2);
    return line;
}

QFont WindowFont()
{
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("Arial")});
    return font;
}

} // namespace zomir
