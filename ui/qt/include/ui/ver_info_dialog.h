#pragma once

#include "core/picture.h"

#include <QDialog>

class QPushButton;

namespace mirutena::ui {

// The window of VerInfo: logo, title, credit line, web address and the
// OK button, which is the only thing that takes the focus. Enter and Space
// press it; Escape does nothing, since the dialog has no cancel button.
class VerInfoDialog : public QDialog
{
    Q_OBJECT

public:
    explicit VerInfoDialog(QWidget *owner);

    void Command1_Click();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    core::Picture logo_;
    QPushButton *command1_;
};

} // namespace mirutena::ui
