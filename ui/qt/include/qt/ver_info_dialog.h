#pragma once

#include "common/front_end.h"

#include <QDialog>
#include <QList>

#include <optional>

class QLabel;
class QPushButton;

namespace mirutena::qt {

// The window of VerInfo: logo, title, credit line, web address and the
// OK button, the default button and the only thing that takes the focus.
// Enter and Space press it; Escape does nothing, since the dialog has no
// cancel button.
class VerInfoDialog : public QDialog
{
    Q_OBJECT

public:
    // Laid out as given, its client area placed over the owner's client
    // area; at a fractional device-pixel ratio its logo reduced to it.
    VerInfoDialog(common::VerInfoLayout layout, QWidget *owner);

    void Command1_Click();

    // The elements in the order they are read: logo, title, credit line,
    // address, then the button. Those not yet built are left out.
    QList<QWidget *> readingOrder() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    common::VerInfoLayout layout_; // the pixmap may share the logo's pixels
    std::optional<core::Picture> reducedLogo_; // or these
    QLabel *label1_ = nullptr;
    QLabel *label2_ = nullptr;
    QLabel *label3_ = nullptr;
    QLabel *image1_ = nullptr;
    QPushButton *command1_ = nullptr;
};

} // namespace mirutena::qt
