#include "ui/ver_info.h"

#include "ui/ver_info_dialog.h"

namespace mirutena::ui {

VerInfo::VerInfo(QWidget *owner)
    : owner_(owner)
{
}

void VerInfo::show()
{
    VerInfoDialog window(owner_);
    window.exec();
}

} // namespace mirutena::ui
