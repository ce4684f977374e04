// SPDX-License-Identifier: MIT
#pragma once
#include <QDialog>

namespace zomir {

class TResultForm : public QDialog {
    Q_OBJECT
public:
    TResultForm();

    // The device page and the status line; written by the device dialog and every verdict.
    void SetTypeDD(const QString& text);
    void SetToknom(const QString& text);
    void SetKZ(const QString& text);
    void SetTokSR(const QString& text);
    void SetTimeSR(const QString& text);
    void SetStatusDD(const QString& text);
};

} // namespace zomir
