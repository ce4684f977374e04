// SPDX-License-Identifier: MIT
// "Схема сети": the report's points drawn as a single-line diagram, from their inputs alone.
// The core lays the network out as sheets; the window shows one sheet at a time, whole, as
// wide as the window or at its own size, and copies or saves the sheet shown as a picture
// (PNG, SVG). A modeless window of the report window's, which hands it the report's table.
#pragma once
#include <QImage>
#include <QWidget>
#include <memory>
#include <vector>

#include "network/NetworkTree.h"
#include "platform/DialogSet.h"
#include "plot/Picture.h"

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace zomir {

class NetworkSheetView;

class NetworkWindow : public QWidget {
    Q_OBJECT
public:
    // `dialogs`: the program's set, which the save dialogs come from.
    NetworkWindow(DialogSet& dialogs, QWidget* parent);

    // The network of the table's points, laid out anew. The sheet shown stays shown while the
    // network still has it. Floating-point faults propagate, leaving the window as it was.
    void showNetwork(const ReportTable& table);

    const std::vector<Picture>& sheets() const { return sheets_; }
    int currentSheet() const { return current_; }
    // Whether some point is drawn (else the sheet says there is nothing to draw).
    bool hasPoints() const { return !tree_.Points.empty(); }
    // A sheet as a picture at `pixelRatio` device pixels a logical one.
    QImage sheetImage(int sheet, qreal pixelRatio) const;

    // Handlers, each run inside the platform's guard.
    void showSheet(int sheet);
    void copySheet();
    void savePng();
    void saveSvg();

    QComboBox* SheetComboBox = nullptr;
    QToolButton* PreviousSheetButton = nullptr;
    QToolButton* NextSheetButton = nullptr;
    QComboBox* ZoomComboBox = nullptr;
    QScrollArea* SheetScrollArea = nullptr;
    QLabel* SummaryLabel = nullptr;
    QPushButton* CopyButton = nullptr;
    QPushButton* SavePngButton = nullptr;
    QPushButton* SaveSvgButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void createControls();
    void createConnections();
    void layoutSheets();
    void fillSheetChoice();
    void fitView();
    // The name offered for the sheet shown, with the kind's extension.
    std::string offeredName(const char* extension) const;

    NetworkTree tree_;
    std::vector<Picture> sheets_;
    int current_ = 0;
    std::unique_ptr<FileDialog> pngDialog_;
    std::unique_ptr<FileDialog> svgDialog_;
    NetworkSheetView* view_ = nullptr;
};

} // namespace zomir
