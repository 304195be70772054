#include "qt/fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <chrono>

namespace mirutena::qt {

namespace {

using namespace std::chrono_literals;

class MaximiseUndo final : public QObject
{
public:
    MaximiseUndo(QWidget &window, QSize size)
        : QObject(&window)
        , window_(window)
        , size_(size)
    {
        window.setFixedSize(size);
        window.installEventFilter(this);
        // A compositor that refuses the maximise never says so.
        refused_.setSingleShot(true);
        refused_.setInterval(3s);
        connect(&refused_, &QTimer::timeout, this, [this] {
            if (window_.isMaximized())
                return;
            fix();
            // Qt still holds the window for maximised.
            watched_->setWindowStates(watched_->windowStates() & ~Qt::WindowMaximized);
        });
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            // The platform window exists from the show on.
            if (QWindow *handle = window_.windowHandle(); handle && handle != watched_) {
                watched_ = handle;
                connect(handle, &QWindow::windowStateChanged, this, &MaximiseUndo::stateAsked);
            }
            break;
        case QEvent::Paint:
            // Drawn at the maximised size, so the compositor accepts the
            // restore that follows.
            if (lifted_ && !restoring_ && window_.isMaximized()) {
                restoring_ = true;
                QMetaObject::invokeMethod(
                    this,
                    [this] {
                        window_.setWindowState(window_.windowState() & ~Qt::WindowMaximized);
                    },
                    Qt::QueuedConnection);
            }
            break;
        case QEvent::Resize:
            if (lifted_ && !window_.isMaximized() && window_.size() == size_)
                fix();
            break;
        default:
            break;
        }
        return false;
    }

private:
    // Emitted as the request leaves, before the compositor answers.
    void stateAsked(Qt::WindowState state)
    {
        if (state != Qt::WindowMaximized || lifted_)
            return;
        lifted_ = true;
        restoring_ = false;
        window_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        refused_.start();
    }

    void fix()
    {
        lifted_ = false;
        refused_.stop();
        window_.setFixedSize(size_);
    }

    QWidget &window_;
    const QSize size_;
    QWindow *watched_ = nullptr;
    bool lifted_ = false;
    bool restoring_ = false;
    QTimer refused_;
};

} // namespace

void keepFixedSize(QWidget &window, QSize size)
{
    // Elsewhere the window manager honours the size limits and offers no
    // maximise at all.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new MaximiseUndo(window, size);
    else
        window.setFixedSize(size);
}

} // namespace mirutena::qt
