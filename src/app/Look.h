// SPDX-License-Identifier: MIT
// Fonts, colours and the few kinds of static decoration that the windows share.
#pragma once
#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>

class QAbstractItemView;
class QComboBox;
class QFrame;
class QLabel;
class QStyle;
class QWidget;

namespace zomir {

inline const QColor kMaroon(0x80, 0x00, 0x00);
inline const QColor kNavy(0x00, 0x00, 0x80);
inline const QColor kBlue(0x00, 0x00, 0xFF);

struct FontSpec {
    const char* family;
    int pointSize;
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A font asked for by family; fontconfig substitutes a family the system lacks. The family that
// stands in is looked up once for each family and style, then asked for by its own name.
QFont MakeFont(const FontSpec& fontSpec);

inline const FontSpec kWindowFont{"MS Sans Serif", 8};

// "MS Sans Serif" 8 pt. Where the system lacks it, Liberation Sans Narrow (close to its widths)
// stands in, not the wider default sans serif, so that the texts fit the places laid out for them.
QFont WindowFont();

// The application's style with a classic, narrower drop-down button, for drop-down fields
// whose texts need the width (one shared instance).
QStyle* NarrowButtonFieldStyle();

// The drop-down list of a field of NarrowButtonFieldStyle, made on the first call as it was made
// for a new field before the field became editable, and so as the fields' lists have always
// looked: rows drawn as menu items, a menu's margins. QComboBox shapes a list by the style's
// answers at the time it makes it, and asks for an editable field's list to be a plain one.
QAbstractItemView* MakeFieldList(QComboBox* box);

// Makes `box` editable with a plain edit of its own: the text stays as typed, with no completion.
void SetPlainLineEdit(QComboBox* box);

void SetTextColor(QWidget* widget, const QColor& color);

// A static caption at a fixed place, sized to its text.
QLabel* MakeCaption(QWidget* parent, const QString& text, int x, int y, const FontSpec& font,
                    const QColor& color = Qt::black);

// A value label with an object name, at a fixed place and width.
QLabel* MakeValueLabel(QWidget* parent, const char* name, const QString& text, const QRect& rect);

// A bevelled frame (raised or lowered) and the white lowered panel that holds values.
QFrame* MakeBevel(QWidget* parent, const QRect& rect, bool lowered = true);
QFrame* MakeWhitePanel(QWidget* parent, const QRect& rect);

// A horizontal separating line.
QFrame* MakeSeparator(QWidget* parent, int x, int y, int width);

} // namespace zomir
