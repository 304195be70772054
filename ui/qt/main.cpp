#include "platform/local_time.h"
#include "platform/one_heap.h"
#include "platform/random_source.h"
#include "qt/display_check.h"
#include "qt/fontconfig_start.h"
#include "qt/form1_window.h"
#include "qt/session_bus.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    mirutena::platform::shareOneHeapAcrossThreads();
    // The desktop's own factor, 1.25 and 1.5 as they are: the gadget draws
    // at any scale (common::Scale).
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    // One wakeup a second: Qt's own event loop instead of glib's, and no
    // shared-memory image transfer, whose completion event costs a second
    // wakeup for every tiny repaint. Set only where the user has not set
    // them: Qt takes an empty QT_NO_GLIB for unset, but any QT_XCB_NO_MITSHM,
    // even an empty one, for "no MIT-SHM".
    for (const char *name : { "QT_NO_GLIB", "QT_XCB_NO_MITSHM" }) {
        if (!qEnvironmentVariableIsSet(name))
            qputenv(name, "1");
    }
    if (!mirutena::qt::displayReachable())
        return 1;
    const mirutena::qt::LateBridge bridge = mirutena::qt::routeAroundSilentSessionBus();
    // Once the environment is set, as fontconfig reads it meanwhile, and a
    // display is known to be there: a program that cannot start ends at once.
    std::jthread fontconfig = mirutena::qt::startLoadingFontconfig();
    QApplication application(argc, argv);
    // WM_CLASS and the desktop entry's name, so that docks match the window
    // to the installed entry and its icon.
    QApplication::setApplicationName(QStringLiteral("mirutena"));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.mirutena.Mirutena"));

    fontconfig.join();
    mirutena::platform::SystemClock clock;
    mirutena::platform::SystemRandom random;
    mirutena::qt::Form1Window window(clock, random);
    window.show();
    mirutena::qt::joinWhenSessionBusAnswers(bridge);
    return application.exec();
}
