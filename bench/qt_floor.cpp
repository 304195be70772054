// qt_floor: the least a Qt Widgets program does for the gadget's kind of
// tick, as the floor that script/bench-desktop measures the gadget against.
// A 256 x 192 window whose one-shot timer fires just after each second turns
// and repaints at once a 52 x 17 area, open two seconds and shut the third,
// as the gadget's blink does; the same event loop and X11 settings.

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QTime>
#include <QTimer>
#include <QWidget>

#include <array>

namespace {

class Floor final : public QWidget
{
public:
    Floor()
    {
        setFixedSize(256, 192);
        setAttribute(Qt::WA_OpaquePaintEvent);
        frames_[0].fill(Qt::white);
        frames_[1].fill(Qt::black);
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const bool shut = ++step_ % 3 == 0;
            if (shut != shut_) {
                shut_ = shut;
                repaint(QRect(area, frames_[0].size()));
            }
            arm();
        });
        arm();
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        if (event->rect() != QRect(area, frames_[0].size()))
            painter.fillRect(event->rect(), Qt::darkBlue);
        painter.drawImage(area, frames_[shut_ ? 1 : 0]);
    }

private:
    static constexpr QPoint area { 178, 81 };

    void arm() { timer_.start(1005 - QTime::currentTime().msec()); }

    std::array<QImage, 2> frames_ { QImage(52, 17, QImage::Format_RGB32),
        QImage(52, 17, QImage::Format_RGB32) };
    QTimer timer_;
    int step_ = 0;
    bool shut_ = false;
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
