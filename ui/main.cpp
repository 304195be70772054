#include "platform/local_time.h"
#include "platform/random_source.h"
#include "ui/form1.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    // Whole scale factors only: the pictures are scaled pixel for pixel.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::Round);
    QApplication application(argc, argv);
    // WM_CLASS and the desktop entry's name, so that docks match the window
    // to the installed entry and its icon.
    QApplication::setApplicationName(QStringLiteral("mirutena"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.mirutena.Mirutena"));

    mirutena::platform::SystemClock clock;
    mirutena::platform::SystemRandom random;
    mirutena::ui::Form1 window(clock, random);
    window.show();
    return application.exec();
}
