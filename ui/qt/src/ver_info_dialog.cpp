#include "ui/ver_info_dialog.h"

#include "assets/pictures.h"
#include "core/captions.h"
#include "core/ver_info_design.h"
#include "ui/fonts.h"
#include "ui/picture_image.h"
#include "ui/qt_types.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace mirutena::ui {

namespace {

// Shows a picture at its own size from the widget's corner, never stretched.
class PictureView final : public QWidget
{
public:
    PictureView(const core::Picture &picture, QWidget *parent)
        : QWidget(parent), image_(imageOf(picture))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, image_);
    }

private:
    QImage image_;
};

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
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      logo_(assets::versionLogo())
{
    setObjectName(QStringLiteral("VerInfo"));
    setWindowTitle(qtText(core::verInfoCaption));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(core::verInfo::clientSize.width, core::verInfo::clientSize.height);
    // Centred client area over client area; the frames are the window
    // manager's and differ in height.
    if (owner)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        owner->geometry()));
    setFont(japaneseFont(core::verInfo::textPixelSize));

    // Created bottom of the stack first: later siblings are drawn on top.
    addLabel(this, "Label1", core::verInfoCredit, core::verInfo::creditPlace);
    addLabel(this, "Label2", core::verInfoAddress, core::verInfo::addressPlace);
    addLabel(this, "Label3", core::verInfoTitle, core::verInfo::titlePlace)
        ->setFont(japaneseFont(core::verInfo::titlePixelSize));

    auto *image1 = new PictureView(logo_, this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(qtRect(core::verInfo::logoPlace));

    command1_ = new QPushButton(qtText(core::okButton), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(qtRect(core::verInfo::okPlace));
    command1_->setAutoDefault(false);
    command1_->setDefault(false);
    command1_->setFocus();
    connect(command1_, &QPushButton::clicked, this, &VerInfoDialog::Command1_Click);
}

void VerInfoDialog::Command1_Click()
{
    accept();
}

void VerInfoDialog::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        // No cancel button: Escape closes nothing. A close command of the
        // window system still closes the dialog through reject().
        event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // The button holds the focus but is not a default button, which Qt
        // would need before Enter pressed it.
        command1_->click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace mirutena::ui
