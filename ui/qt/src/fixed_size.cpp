#include "qt/fixed_size.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <QWindow>
#include <QtGui/private/qwindow_p.h>
#include <qpa/qplatformwindow.h>

namespace mirutena::qt {

namespace {

constexpr Qt::WindowStates screenFilling = Qt::WindowMaximized | Qt::WindowFullScreen;

class ConfiguredSize final : public QObject
{
public:
    ConfiguredSize(QWidget &window, QSize size)
        : QObject(&window)
        , window_(window)
        , size_(size)
    {
        window.setFixedSize(size);
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == platformWindow_ && event->type() == QEvent::MetaCall
            && window_.windowHandle()) {
            applyUnclamped(event);
            return true;
        }
        if (watched == &window_)
            windowEvent(event->type());
        return false;
    }

private:
    void windowEvent(QEvent::Type type)
    {
        QWindow *handle = window_.windowHandle();
        if (type == QEvent::Show && handle) {
            // The platform window exists from the show on.
            if (auto *platform = dynamic_cast<QObject *>(handle->handle());
                platform && platform != platformWindow_) {
                platformWindow_ = platform;
                platform->installEventFilter(this);
            }
        } else if (type == QEvent::Paint && handle && (handle->windowStates() & screenFilling)
            && !restoring_) {
            // Drawn at the configured size, so the compositor has been shown
            // the state and answers the restore with the fixed size.
            restoring_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (QWindow *shown = window_.windowHandle())
                        shown->setWindowStates(shown->windowStates() & ~screenFilling);
                },
                Qt::QueuedConnection);
        }
    }

    // Qt applies a compositor's configure in a queued call on the platform
    // window: it takes the configured size clamped to the window's maximum,
    // acknowledges the configure and only then reports the new state. A
    // maximised or fullscreen configure then gets a buffer of the fixed
    // size, which the compositor may punish by closing the connection. So
    // the maximum is lifted for the call only, without telling the
    // compositor, which keeps seeing a fixed size.
    void applyUnclamped(QEvent *call)
    {
        const QPointer<QWindow> handle = window_.windowHandle();
        QSize &maximum = QWindowPrivate::get(handle)->maximumSize;
        const QSize kept = maximum;
        const QSize before = handle->size();
        maximum = QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        platformWindow_->event(call);
        if (!handle)
            return;
        maximum = kept;
        // The states are those the call applied, or else those last asked
        // for, which the compositor may not have acknowledged yet: only a
        // size that the call itself changed is certain to be acknowledged.
        if (handle->windowStates() & screenFilling)
            return;
        restoring_ = false;
        if (handle->size() != before && handle->size() != size_)
            handle->resize(size_);
    }

    QWidget &window_;
    const QSize size_;
    QPointer<QObject> platformWindow_;
    bool restoring_ = false;
};

} // namespace

void keepFixedSize(QWidget &window, QSize size)
{
    // Elsewhere the window manager honours the size limits and offers no
    // maximise at all.
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        new ConfiguredSize(window, size);
    else
        window.setFixedSize(size);
}

} // namespace mirutena::qt
