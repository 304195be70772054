#pragma once

#include "core/picture.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;

namespace mirutena::ui {

// The window of VerInfo: logo, title, credit line, web address and the
// OK button, the default button and the only thing that takes the focus.
// Enter and Space press it; Escape does nothing, since the dialog has no
// cancel button.
class VerInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VerInfoDialog(QWidget *owner);

    void Command1_Click();

    // The elements in the order they are read: logo, title, credit line,
    // address, then the button. Those not yet built are left out.
    QList<QWidget *> readingOrder() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Picture logo_; // the pixmap may share its pixels
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *image1_ = nullptr;
    QPushButton *command1_ = nullptr;
};

} // namespace mirutena::ui
