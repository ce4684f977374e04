// SPDX-License-Identifier: MIT
#include "Look.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QCompleter>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleOption>
#include <algorithm>

namespace zomir {

namespace {
// "MS Sans Serif" is a narrow Windows bitmap font, and the fixed widths of the fields and of
// the report's cells were laid out for it. Where it is missing, fontconfig's choice (DejaVu
// Sans) and even the Arial-metric families run a fifth wider: "Кабель с бумажной изоляцией"
// would not fit its field, nor "Тср < 0,4 с" its cell. Liberation Sans Narrow comes closest
// to its widths; the Arial-metric families follow where the narrow one is missing. Qt uses
// these only when the family itself is not installed.
const QStringList& WindowFontSubstitutes()
{
    static const QStringList families{QStringLiteral("Liberation Sans Narrow"), QStringLiteral("Arial Narrow"),
                                      QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                      QStringLiteral("Arial")};
    return families;
}

void AddSubstitutes()
{
    static const bool done = [] {
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), WindowFontSubstitutes());
        // The metric-compatible families of the other fonts the windows ask for. fontconfig
        // knows them on Linux; Windows' own font mapper does not, and where the named font is
        // missing (wine, a trimmed system) it picks a wider face that clips the captions.
        QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                                   {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos")});
        QFont::insertSubstitutions(QStringLiteral("Arial"),
                                   {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo")});
        QFont::insertSubstitutions(QStringLiteral("Courier New"),
                                   {QStringLiteral("Liberation Mono"), QStringLiteral("Cousine")});
        // The two faces without a metric twin get the families fontconfig gives for them on
        // Linux. Without a substitute Windows' Qt takes the first installed family for the
        // script, whatever it is: under wine "DejaVu Math TeX Gyre", whose line box is four
        // times its size, and an edit in it centres its text out of sight.
        QFont::insertSubstitutions(QStringLiteral("Comic Sans MS"),
                                   {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arial")});
        QFont::insertSubstitutions(QStringLiteral("Georgia"),
                                   {QStringLiteral("DejaVu Serif"), QStringLiteral("Liberation Serif"),
                                    QStringLiteral("Times New Roman")});
        // The system's dialog font, which Qt's own dialogs (the print preview; the save dialog
        // where the system has none) are drawn in: "MS Shell Dlg" stands for Microsoft Sans
        // Serif or Tahoma, and wine's prefix has neither without its own fonts. There Qt, too,
        // fell back to that math font, and the dialogs' fields centred their texts out of sight.
        // DejaVu Sans is fontconfig's choice for Tahoma.
        const QStringList dialogFonts{QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Arial")};
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), dialogFonts);
        for (const char* family : {"MS Shell Dlg", "MS Shell Dlg 2"})
            QFont::insertSubstitutions(QString::fromLatin1(family), QStringList{QStringLiteral("Tahoma")} + dialogFonts);
        return true;
    }();
    Q_UNUSED(done);
}

// The stand-ins are in place before any window uses a font: Qt keeps the face it found for a
// font, and a substitute inserted after the application's font was first drawn is never asked
// for.
Q_COREAPP_STARTUP_FUNCTION(AddSubstitutes)

// The installed family that stands in for the family of `font`, looked up once for each family
// and style. Qt looks again for a family that is not installed at each new size and writing
// system of it, each time asking fontconfig for its whole list of stand-ins, even when the
// family's own substitutes come first; a font asked for by the installed family's own name is
// found at once. The family depends on the style (the stand-ins differ for italics), not on
// the size.
QString InstalledFamily(const QFont& font)
{
    static QHash<QString, QString> families;
    const QString key = QStringLiteral("%1/%2/%3").arg(font.family()).arg(int(font.weight())).arg(int(font.style()));
    const auto found = families.constFind(key);
    if (found != families.constEnd())
        return *found;
    // Listed once: each QFontDatabase::hasFamily lists them all again.
    static const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [](const QString& name) { return installed.contains(name, Qt::CaseInsensitive); };
    QString family = font.family();
    if (!isInstalled(family)) {
        // As Qt chooses: the first installed substitute, else the first of fontconfig's stand-ins.
        const QStringList substitutes = QFont::substitutes(family);
        const auto substitute = std::find_if(substitutes.begin(), substitutes.end(), isInstalled);
        family = substitute != substitutes.end() ? *substitute : QFontInfo(font).family();
    }
    families.insert(key, family);
    return family;
}

// Stands in for QComboBox's own completer while an edit is handed to a field (see
// SetPlainLineEdit); it never completes anything.
QCompleter* StandInCompleter()
{
    static QPointer<QCompleter> completer;
    if (!completer)
        completer = new QCompleter(qApp);
    return completer;
}

// The field whose drop-down list MakeFieldList is making.
const QWidget* listBeingMade = nullptr;

// Fusion's drop-down button is 19 pixels wide; a classic one is narrower, which leaves the
// edit part of a narrow field the width its longest text needs.
class FieldStyle : public QProxyStyle {
public:
    FieldStyle() { setParent(qApp); }  // lives as long as the application's own style

    // While a field's list is made, the field is taken as not editable (see MakeFieldList).
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        const auto* box = qstyleoption_cast<const QStyleOptionComboBox*>(option);
        if (box == nullptr || widget == nullptr || widget != listBeingMade)
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        QStyleOptionComboBox notEditable(*box);
        notEditable.editable = false;
        return QProxyStyle::styleHint(hint, &notEditable, widget, returnData);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
                         const QWidget* widget) const override
    {
        if (control != CC_ComboBox || (subControl != SC_ComboBoxArrow && subControl != SC_ComboBoxEditField))
            return QProxyStyle::subControlRect(control, option, subControl, widget);
        constexpr int kFrameWidth = 2;
        constexpr int kButtonWidth = 15;
        const QRect& r = option->rect;
        const QRect rect = subControl == SC_ComboBoxArrow
                               ? QRect(r.right() - kButtonWidth + 1, r.top(), kButtonWidth, r.height())
                               : QRect(r.left() + kFrameWidth, r.top() + kFrameWidth,
                                       r.width() - kButtonWidth - 2 * kFrameWidth, r.height() - 2 * kFrameWidth);
        return visualRect(option->direction, r, rect);
    }
};
} // namespace

QFont MakeFont(const FontSpec& fontSpec)
{
    AddSubstitutes();
    QFont font(QString::fromLatin1(fontSpec.family), fontSpec.pointSize);
    font.setBold(fontSpec.bold);
    font.setItalic(fontSpec.italic);
    font.setFamily(InstalledFamily(font));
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
    // The stand-ins are the font substitutes of "MS Sans Serif" (AddSubstitutes).
    return MakeFont(kWindowFont);
}

QStyle* NarrowButtonFieldStyle()
{
    static QPointer<QStyle> style;
    if (!style)
        style = new FieldStyle;
    return style;
}

QAbstractItemView* MakeFieldList(QComboBox* box)
{
    listBeingMade = box;
    QAbstractItemView* list = box->view();
    listBeingMade = nullptr;
    return list;
}

void SetPlainLineEdit(QComboBox* box)
{
    auto* edit = new QLineEdit(box);
    // QComboBox::setLineEdit gives an edit without a completer one of its own, over the whole
    // list (a proxy model and its connections), which the field would only throw away: the
    // stand-in, cleared again at once, leaves it nothing to build.
    edit->setCompleter(StandInCompleter());
    box->setLineEdit(edit);
    box->setCompleter(nullptr);
}

} // namespace zomir
