// qt_floor: the least a Qt Widgets program does for the gadget's kind of
// tick, as the floor that script/bench-desktop measures the gadget against.
// A 256 x 192 window whose one-shot timer fires just after each second turns
// and repaints the time, H:MM:SS, in the top-left corner at once; the same
// event loop and X11 settings as the gadget.

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

namespace {

class Floor final : public QWidget
{
public:
    Floor()
    {
        setFixedSize(256, 192);
        setAttribute(Qt::WA_OpaquePaintEvent);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            text_ = QTime::currentTime().toString(QStringLiteral("H:mm:ss"));
            repaint(textArea);
            arm();
        });
        arm();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), Qt::darkBlue);
        painter.setPen(Qt::white);
        painter.drawText(textArea, Qt::AlignLeft | Qt::AlignTop, text_);
    }

private:
    static constexpr QRect textArea { 0, 0, 96, 24 };

    void arm() { timer_.start(1005 - QTime::currentTime().msec()); }

    QTimer timer_;
    QString text_;
};

} // namespace

int main(int argc, char *argv[])
{
    for (const char *name : { "QT_NO_GLIB", "QT_XCB_NO_MITSHM" }) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "1");
    }
    QApplication application(argc, argv);
    Floor window;
    window.show();
    return application.exec();
}
