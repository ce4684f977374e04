// SPDX-License-Identifier: MIT
#include "ProgramIcon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>
#include <algorithm>
#include <array>

// The icons live in the static zomir_app library, which the linker would drop unregistered.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(windows);
}

namespace zomir {

namespace {

// The program's icon, drawn at seven sizes. Each PNG is decoded the first time its size is
// asked for: a window system that shows one or two sizes (or none, offscreen) never decodes
// the large ones, and none is decoded before the first window is drawn.
class ProgramIconEngine : public QIconEngine {
public:
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap drawn = drawing(Fitting(size));
        if (drawn.width() > size.width() || drawn.height() > size.height())
            drawn = drawn.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (mode != QIcon::Normal && QApplication::style()) {
            QStyleOption option;
            option.palette = QApplication::palette();
            drawn = QApplication::style()->generatedIconPixmap(mode, drawn, &option);
        }
        Q_UNUSED(state);
        return drawn;
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap drawn = pixmap(rect.size() * ratio, mode, state);
        drawn.setDevicePixelRatio(ratio);
        const QSize shown = drawn.deviceIndependentSize().toSize();
        painter->drawPixmap(QRect(rect.topLeft() + QPoint((rect.width() - shown.width()) / 2,
                                                           (rect.height() - shown.height()) / 2),
                                  shown),
                            drawn);
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({Fitting(size), size.width(), size.height()});
        return {side, side};
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (const int side : kSides)
            sizes << QSize(side, side);
        return sizes;
    }

    QIconEngine* clone() const override { return new ProgramIconEngine(*this); }
    QString key() const override { return QStringLiteral("ZomirProgramIcon"); }

private:
    static constexpr std::array<int, 7> kSides{16, 24, 32, 48, 64, 128, 256};

    // The smallest drawing that covers `size`, else the largest.
    static int Fitting(const QSize& size)
    {
        for (const int side : kSides)
            if (side >= size.width() && side >= size.height())
                return side;
        return kSides.back();
    }

    QPixmap drawing(int side)
    {
        const std::size_t index = std::size_t(std::find(kSides.begin(), kSides.end(), side) - kSides.begin());
        if (drawings_[index].isNull())
            drawings_[index] = QPixmap(QStringLiteral(":/icons/zomir-%1.png").arg(side));
        return drawings_[index];
    }

    std::array<QPixmap, kSides.size()> drawings_;
};

} // namespace

QIcon ProgramIcon()
{
    // One icon for the application and the main window alike, let go with the application
    // object, as pixmaps must be.
    static QIcon icon;
    if (icon.isNull()) {
        RegisterIconResources();
        icon = QIcon(new ProgramIconEngine);
        qAddPostRoutine([] { icon = QIcon(); });
    }
    return icon;
}

} // namespace zomir
