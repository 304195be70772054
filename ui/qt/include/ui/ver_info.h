#pragma once

class QWidget;

namespace mirutena::ui {

// The one version dialog of the program. Its window, elements and logo are
// built afresh at each opening and destroyed at its closing; nothing lasts
// from one opening to the next.
class VerInfo
{
public:
    // The dialog opens centred over its owner and blocks input to it.
    explicit VerInfo(QWidget *owner);

    // Shows the dialog modally; returns once it has been closed.
    void show();

private:
    QWidget *owner_;
};

} // namespace mirutena::ui
