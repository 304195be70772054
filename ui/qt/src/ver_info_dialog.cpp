#include "ui/ver_info_dialog.h"

#include "assets/pictures.h"
#include "core/captions.h"
#include "core/ver_info_design.h"
#include "ui/fixed_size.h"
#include "ui/fonts.h"
#include "ui/picture_image.h"
#include "ui/qt_types.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStyle>

#include <initializer_list>

namespace mirutena::ui {

namespace {

// A plain text of fixed size, broken into lines at its width; it takes no
// focus and shows the dialog through its background.
QLabel *addLabel(QWidget *dialog, const char *name, std::string_view text, const core::Rect &at)
{
    const QRect place = qtRect(at);
    auto *label = new QLabel(qtText(text), dialog);
    label->setObjectName(QString::fromLatin1(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(place);
    label->setFixedSize(place.size());
    return label;
}

} // namespace

VerInfoDialog::VerInfoDialog(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , logo_(assets::versionLogo())
{
    setObjectName(QStringLiteral("VerInfo"));
    setWindowTitle(qtText(core::verInfoCaption));
    setWindowModality(Qt::ApplicationModal);
    keepFixedSize(*this, QSize(core::verInfo::clientSize.width, core::verInfo::clientSize.height));
    // Centred client area over client area; the frames are the window
    // manager's and differ in height.
    if (owner)
        setGeometry(
            QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), owner->geometry()));
    setFont(japaneseFont(core::verInfo::textPixelSize));

    // Created bottom of the stack first: later siblings are drawn on top.
    label1_ = addLabel(this, "Label1", core::verInfoCredit, core::verInfo::creditPlace);
    label2_ = addLabel(this, "Label2", core::verInfoAddress, core::verInfo::addressPlace);
    label3_ = addLabel(this, "Label3", core::verInfoTitle, core::verInfo::titlePlace);
    label3_->setFont(japaneseFont(core::verInfo::titlePixelSize));

    // The logo at its own size from the corner, never stretched.
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    image1_->setPixmap(QPixmap::fromImage(imageOf(logo_)));
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_->setGeometry(qtRect(core::verInfo::logoPlace));
    image1_->setAccessibleName(qtText(core::verInfoLogoName));
    // Read when the dialog opens: the texts in the order they are shown.
    setAccessibleDescription(
        QStringList { label3_->text(), label1_->text(), label2_->text() }.join(u'\n'));

    command1_ = new QPushButton(qtText(core::okButton), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(qtRect(core::verInfo::okPlace));
    command1_->setAutoDefault(false);
    command1_->setDefault(true);
    command1_->setFocus();
    connect(command1_, &QPushButton::clicked, this, &VerInfoDialog::Command1_Click);
}

void VerInfoDialog::Command1_Click()
{
    accept();
}

QList<QWidget *> VerInfoDialog::readingOrder() const
{
    QList<QWidget *> order;
    for (QWidget *element :
        std::initializer_list<QWidget *> { image1_, label3_, label1_, label2_, command1_ }) {
        if (element)
            order.append(element);
    }
    return order;
}

void VerInfoDialog::keyPressEvent(QKeyEvent *event)
{
    // No cancel button: Escape closes nothing. A close command of the window
    // system still closes the dialog through reject(). Enter and Space reach
    // the button, which holds the focus and is the default.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace mirutena::ui
