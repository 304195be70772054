#include "qt/start_place.h"

#include "core/placement.h"
#include "qt/types.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace mirutena::qt {

namespace {

void place(QWidget &window, const core::FrameMargins &frame)
{
    const core::Rect at = core::startPlace(
        { window.width(), window.height() }, frame, coreRect(window.screen()->availableGeometry()));
    window.setGeometry(qtRect(at));
}

// Waits for the window's first exposure, then places it with its frame.
class FramedPlacement final : public QObject
{
public:
    explicit FramedPlacement(QWidget &window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The platform window exists from the show on.
        if (watched == &window_ && event->type() == QEvent::Show && window_.windowHandle()) {
            window_.removeEventFilter(this);
            window_.windowHandle()->installEventFilter(this);
        } else if (event->type() == QEvent::Expose && window_.windowHandle()->isExposed()) {
            const QRect client = window_.geometry();
            const QRect frame = window_.frameGeometry();
            if (frame != client)
                place(window_,
                    { client.left() - frame.left(), client.top() - frame.top(),
                        frame.right() - client.right(), frame.bottom() - client.bottom() });
            window_.windowHandle()->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QWidget &window_;
};

} // namespace

void placeAtStart(QWidget &window)
{
    place(window, {});
    new FramedPlacement(window);
}

} // namespace mirutena::qt
