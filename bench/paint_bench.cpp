// Painting what one tick changed, offscreen, with the window's own painter,
// fonts and pictures: the part of a tick that the window adds to the
// controller's.

#include "assets/pictures.h"
#include "common/face_choice.h"
#include "core/eye_patches.h"
#include "core/faces.h"
#include "core/form1.h"
#include "form1_fixture.h"
#include "platform/random_source.h"
#include "qt/fonts.h"
#include "qt/painter.h"
#include "steady_seconds.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <benchmark/benchmark.h>

namespace mirutena {
namespace {

using namespace std::chrono_literals;

// Fonts need an application; it lives until the process ends.
void ensureApplication()
{
    static const QGuiApplication *application = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "mirutena_bench";
        static char *argv[] = { name, nullptr };
        return new QGuiApplication(argc, argv);
    }();
    (void)application;
}

// The main window's gadget on the real pictures and fonts, and a client
// area to paint it into.
struct Window
{
    Window()
        : gadget([this](core::ElementId id) { return pictures.designPicture(id); },
            [this](const core::LabelStyle &style, std::string_view text) {
                return fonts.measure(style, text);
            },
            clock, random, windowSystem)
        , patches(gadget.elements())
        , loop(gadget.elements(), patches)
        , painter(loop, fonts)
        , client(256, 192, QImage::Format_ARGB32_Premultiplied)
    {
        clock.set(2024, 7, 18, 9, 1, 0);
        gadget.Form_Load();
    }

    // As a paint event does: one painter, clipped to the changed region.
    void paintChanges()
    {
        QRegion region;
        for (const core::Rect &rect : gadget.elements().damage())
            region += QRect(rect.x, rect.y, rect.width, rect.height);
        gadget.elements().clearDamage();
        if (region.isEmpty())
            return;
        QPainter onClient(&client);
        onClient.setClipRegion(region);
        painter.paint(onClient, region);
    }

    assets::Form1Pictures pictures;
    qt::LabelFonts fonts { qt::qtFamily(common::chooseFace(
        core::japaneseFaces, common::shownCharacters(), qt::faceInstalled, qt::glyphsInFace)) };
    testing::FakeClock clock;
    platform::SystemRandom random;
    testing::WindowSystemSpy windowSystem;
    core::Form1 gadget;
    core::EyePatches patches;
    common::Painter loop;
    qt::ElementPainter painter;
    QImage client;
};

// An ordinary second: the blink and, once a minute, the clock text. The
// clock runs through nine minutes and is set back, so no redraw comes.
void BM_PaintSteadyTick(benchmark::State &state)
{
    ensureApplication();
    Window window;
    // The first tick loads the fonts.
    window.gadget.Timer1_Timer();
    window.paintChanges();
    bench::SteadySeconds seconds;
    for (auto _ : state) {
        seconds.step(window.clock);
        window.gadget.Timer1_Timer();
        window.paintChanges();
    }
}
BENCHMARK(BM_PaintSteadyTick)->Unit(benchmark::kMicrosecond);

// The tick with the ten-minute redraw: forecast and portrait, so nearly the
// whole client area.
void BM_PaintRedrawTick(benchmark::State &state)
{
    ensureApplication();
    Window window;
    window.clock.set(2024, 7, 18, 9, 19, 59);
    window.gadget.Timer1_Timer();
    window.paintChanges();
    bool forward = true;
    for (auto _ : state) {
        window.clock.step(forward ? 1s : -1s);
        forward = !forward;
        window.gadget.Timer1_Timer();
        window.paintChanges();
    }
}
BENCHMARK(BM_PaintRedrawTick)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace mirutena
