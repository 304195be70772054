#include "ui/ver_info_dialog.h"

#include "assets/pictures.h"
#include "ui/fonts.h"
#include "ui/picture_image.h"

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
QLabel *addLabel(QWidget *dialog, const char *name, const QString &text, const QRect &place)
{
    auto *label = new QLabel(text, dialog);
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
    setWindowTitle(QStringLiteral("ﾊﾞｰｼﾞｮﾝ情報"));
    setWindowModality(Qt::ApplicationModal);
    setFixedSize(222, 125);
    // Centred client area over client area; the frames are the window
    // manager's and differ in height.
    if (owner)
        setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(),
                                        owner->geometry()));
    setFont(japaneseFont(12));

    // Created bottom of the stack first: later siblings are drawn on top.
    addLabel(this, "Label1", QStringLiteral("みどり作・こもれび堂"), {104, 96, 113, 17});
    addLabel(this, "Label2", QStringLiteral("https://mirutena.example/"), {0, 112, 233, 17});
    addLabel(this, "Label3", QStringLiteral("ミルテナver2.1"), {120, 8, 81, 57})
        ->setFont(japaneseFont(16));

    auto *image1 = new PictureView(logo_, this);
    image1->setObjectName(QStringLiteral("Image1"));
    image1->setGeometry(8, 8, logo_.width(), logo_.height());

    command1_ = new QPushButton(QStringLiteral("ＯＫ"), this);
    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(120, 64, 89, 25);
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
