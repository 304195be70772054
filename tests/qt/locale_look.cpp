// Draws the main window after a tick at 23:59:59 on 31 December and the
// version dialog, in whatever locale the environment sets, and saves both
// as OUT_DIR/window.png and OUT_DIR/dialog.png. Given a REFERENCE_DIR of the
// same pictures from another run, fails unless every pixel is the same.
// Usage: locale_look OUT_DIR [REFERENCE_DIR]
#include "fake_clock.h"
#include "qt/form1_window.h"
#include "qt/ver_info_dialog.h"
#include "replay_random.h"
#include "window_checks.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLocale>
#include <QTest>

#include <cstdio>

namespace {

struct Shot
{
    const char *name;
    QImage image;
};

// Differing pixels and where they lie, or an empty box if none differ.
int differingPixels(const QImage &image, const QImage &reference, QRect &box)
{
    if (image.size() != reference.size()) {
        box = image.rect() | reference.rect();
        return box.width() * box.height();
    }
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != reference.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return count;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: locale_look OUT_DIR [REFERENCE_DIR]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    mirutena::testing::FakeClock clock;
    clock.set(2024, 12, 31, 23, 59, 59);
    mirutena::testing::ReplayRandom random({ 0.0, 0.25, 0.45, 0.65, 0.85, 0.1, 0.5 });
    mirutena::qt::Form1Window window(clock, random);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 10'000))
        return 1;
    auto *timer1 = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    timer1->stop();
    window.Timer1_Timer();
    timer1->stop();
    // The main window first: in an X server the dialog lies over it.
    const QImage main = uitest::onScreen(window);

    mirutena::qt::VerInfoDialog dialog(
        mirutena::common::VerInfo(window, window.gadget().face()).layout(), &window);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog, 10'000))
        return 1;
    const Shot shots[] = { { "window", main }, { "dialog", uitest::onScreen(dialog) } };

    std::printf("locale %s, platform %s, clock \"%s\", date \"%s\"\n",
        qPrintable(QLocale::system().name()), qPrintable(QGuiApplication::platformName()),
        window.gadget().elements().at({ mirutena::core::ElementName::Label1, 0 }).text.c_str(),
        window.gadget().elements().at({ mirutena::core::ElementName::Label2, 0 }).text.c_str());
    int status = 0;
    for (const Shot &shot : shots) {
        const QString file = QStringLiteral("%1.png").arg(QLatin1String(shot.name));
        if (!shot.image.save(out.filePath(file)))
            return 1;
        if (argc < 3)
            continue;
        const QImage reference = QImage(QDir(QString::fromLocal8Bit(argv[2])).filePath(file))
                                     .convertToFormat(shot.image.format());
        QRect box;
        if (const int count = differingPixels(shot.image, reference, box)) {
            std::printf("%s: %d pixels differ from the reference, within %dx%d+%d+%d\n", shot.name,
                count, box.width(), box.height(), box.x(), box.y());
            status = 1;
        }
    }
    return status;
}
