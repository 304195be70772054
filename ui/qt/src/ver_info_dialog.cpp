#include "qt/ver_info_dialog.h"

#include "common/reduction.h"
#include "qt/fixed_size.h"
#include "qt/fonts.h"
#include "qt/pictures.h"
#include "qt/types.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>

#include <cstddef>
#include <initializer_list>
#include <utility>

namespace mirutena::qt {

namespace {

// A plain text of fixed size, broken into lines at its width; it takes no
// focus and shows the dialog through its background.
QLabel *addLabel(
    QWidget *dialog, std::string_view name, std::string_view text, const core::Rect &at)
{
    const QRect place = qtRect(at);
    auto *label = new QLabel(qtText(text), dialog);
    label->setObjectName(qtText(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setFocusPolicy(Qt::NoFocus);
    label->setGeometry(place);
    label->setFixedSize(place.size());
    return label;
}

} // namespace

VerInfoDialog::VerInfoDialog(common::VerInfoLayout layout, QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , layout_(std::move(layout))
{
    const common::Scale scale = common::Scale::fromRatio(devicePixelRatio());
    setObjectName(QStringLiteral("VerInfo"));
    setWindowTitle(qtText(layout_.caption));
    setWindowModality(Qt::ApplicationModal);
    keepFixedSize(*this, QSize(layout_.clientSize.width, layout_.clientSize.height));
    // The client area where the layout puts it, at a fractional scale to the
    // logical pixel nearest its device place (Qt places in logical pixels);
    // the frames are the window manager's and differ in height.
    if (owner) {
        const QPoint corner = scale.whole()
            ? qtRect(layout_.placeOver(1)).topLeft()
            : (QPointF(qtRect(layout_.placeOver(scale)).topLeft()) / scale.factor()).toPoint();
        setGeometry(QRect(owner->geometry().topLeft() + corner, size()));
    }
    const QString family = qtFamily(layout_.face);
    setFont(japaneseFont(family, layout_.button.pixelSize));

    // Created bottom of the stack first: later siblings are drawn on top.
    QLabel **labels[] = { &label1_, &label2_, &label3_ };
    for (std::size_t i = 0; i != layout_.labels.size(); ++i) {
        const common::DialogText &text = layout_.labels[i];
        QLabel *label = addLabel(this, text.name, text.text, text.place);
        label->setFont(japaneseFont(family, text.pixelSize));
        *labels[i] = label;
    }

    // The logo at its own size from the corner, never stretched. Above
    // scale 1 its device pixels are made here: Qt would enlarge it smoothly.
    image1_ = new QLabel(this);
    image1_->setObjectName(QStringLiteral("Image1"));
    if (scale == common::Scale(1)) {
        image1_->setPixmap(QPixmap::fromImage(imageOf(layout_.logo)));
    } else {
        reducedLogo_.emplace(common::reduced(layout_.logo, scale));
        QPixmap logo = QPixmap::fromImage(imageOf(*reducedLogo_));
        logo.setDevicePixelRatio(scale.factor());
        image1_->setPixmap(logo);
    }
    image1_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    image1_->setGeometry(qtRect(layout_.logoPlace));
    image1_->setAccessibleName(qtText(layout_.logoName));
    // Read when the dialog opens: the texts in the order they are shown.
    setAccessibleDescription(
        QStringList { label3_->text(), label1_->text(), label2_->text() }.join(u'\n'));

    command1_ = new QPushButton(qtText(layout_.button.text), this);
    command1_->setObjectName(qtText(layout_.button.name));
    command1_->setGeometry(qtRect(layout_.button.place));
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

} // namespace mirutena::qt
