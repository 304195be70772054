#include "window_checks.h"

#include "common/face_choice.h"
#include "core/faces.h"
#include "qt/fonts.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QScreen>
#include <QWindow>

#include <cstdio>
#include <cstdlib>

namespace uitest {

using namespace mirutena;

QRect rectOf(const ElementTable &table, ElementName name, int index)
{
    const core::Rect rect = table.at({ name, index }).pixelRect();
    return { rect.x, rect.y, rect.width, rect.height };
}

QString gadgetFamily()
{
    return qt::qtFamily(common::chooseFace(
        core::japaneseFaces, common::shownCharacters(), qt::faceInstalled, qt::glyphsInFace));
}

QRgb imagesPixel(const ElementTable &table, int x, int y)
{
    for (const core::Element &element : table.stack()) {
        if (element.kind != core::ElementKind::Image || !element.picture)
            continue;
        const core::Rect rect = element.pixelRect();
        if (!rect.contains(x, y))
            continue;
        const QRgb pixel = element.picture->pixel(x - rect.x, y - rect.y);
        if (qAlpha(pixel) != 0)
            return pixel;
    }
    return 0;
}

Difference differenceFromImages(
    const QImage &shot, const ElementTable &table, const QRect &area, int scale)
{
    Difference difference;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb wanted = imagesPixel(table, x, y) & RGB_MASK;
            bool differs = false;
            for (int dy = 0; dy < scale; ++dy) {
                for (int dx = 0; dx < scale; ++dx) {
                    if ((shot.pixel(x * scale + dx, y * scale + dy) & RGB_MASK) != wanted)
                        differs = true;
                }
            }
            if (differs) {
                ++difference.count;
                difference.box |= QRect(x, y, 1, 1);
            }
        }
    }
    return difference;
}

bool hasColour(const QImage &shot, const QRect &area, QRgb colour, int scale)
{
    for (int y = area.top() * scale; y < (area.bottom() + 1) * scale; ++y) {
        for (int x = area.left() * scale; x < (area.right() + 1) * scale; ++x) {
            if ((shot.pixel(x, y) & RGB_MASK) == (colour & RGB_MASK))
                return true;
        }
    }
    return false;
}

QImage onScreen(QWidget &window)
{
    settle();
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

QImage freshlyPainted(QWidget &window)
{
    return window.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void settle()
{
    // The main window paints a tick's changes at once; what a show or a
    // dialog asks for is posted. A few rounds let it all run.
    for (int round = 0; round < 5; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

HangGuard::HangGuard(std::chrono::seconds limit)
    : limit_(limit)
    , watcher_([this] { watch(); })
{
}

HangGuard::~HangGuard()
{
    {
        const std::lock_guard lock(mutex_);
        done_ = true;
    }
    changed_.notify_all();
    watcher_.join();
}

void HangGuard::OnTestStart(const ::testing::TestInfo &test)
{
    {
        const std::lock_guard lock(mutex_);
        running_ = std::string(test.test_suite_name()) + "." + test.name();
        deadline_ = std::chrono::steady_clock::now() + limit_;
    }
    changed_.notify_all();
}

void HangGuard::OnTestEnd(const ::testing::TestInfo &)
{
    {
        const std::lock_guard lock(mutex_);
        running_.clear();
    }
    changed_.notify_all();
}

void HangGuard::watch()
{
    std::unique_lock lock(mutex_);
    while (!done_) {
        if (running_.empty()) {
            changed_.wait(lock);
        } else if (changed_.wait_until(lock, deadline_) == std::cv_status::timeout
            && !running_.empty() && std::chrono::steady_clock::now() >= deadline_) {
            std::fprintf(stderr, "%s still runs after %lld s: it hangs\n", running_.c_str(),
                static_cast<long long>(limit_.count()));
            std::fflush(stderr);
            std::_Exit(3);
        }
    }
}

void WindowTest::holdTimer()
{
    window->findChild<QTimer *>(QStringLiteral("Timer1"))->stop();
}

void WindowTest::tick()
{
    window->Timer1_Timer();
    holdTimer();
    settle();
}

} // namespace uitest
