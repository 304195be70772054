#include "window_checks.h"

#include "assets/pictures.h"
#include "common/scale.h"
#include "common/ver_info.h"
#include "core/form1_design.h"
#include "core/ver_info_design.h"
#include "qt/fonts.h"
#include "qt/ver_info_dialog.h"
#include "rendered_pixels.h"

#include <QBackingStore>
#include <QLabel>
#include <QPainter>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

// Runs once for each desktop scale, QT_SCALE_FACTOR set to it: the window at
// the device size, its pictures reduced as the area average that the test
// computes itself, its labels drawn by Qt at the scaled size, its repaints
// equal to a whole paint, its presses at every device pixel on what is
// drawn there.
namespace uitest {
namespace {

using namespace mirutena;
using enum ElementName;
using std::chrono::seconds;

double desktopFactor()
{
    return std::atof(qgetenv("QT_SCALE_FACTOR").constData());
}

// The exact area average of the design pixels under device pixel (i, j),
// per channel, in floating point.
QRgb areaAverage(const std::vector<std::uint32_t> &design, double s, int i, int j)
{
    const double left = i / s, right = (i + 1) / s, top = j / s, bottom = (j + 1) / s;
    double sums[3] = {};
    for (int y = static_cast<int>(std::floor(top)); y < bottom; ++y) {
        for (int x = static_cast<int>(std::floor(left)); x < right; ++x) {
            const double area = (std::min(right, x + 1.0) - std::max(left, double(x)))
                * (std::min(bottom, y + 1.0) - std::max(top, double(y)));
            const QRgb pixel
                = design[static_cast<std::size_t>(std::min(y, 191) * 256 + std::min(x, 255))];
            sums[0] += area * qRed(pixel);
            sums[1] += area * qGreen(pixel);
            sums[2] += area * qBlue(pixel);
        }
    }
    const double cover = s * s;
    return qRgb(static_cast<int>(std::lround(sums[0] * cover)),
        static_cast<int>(std::lround(sums[1] * cover)),
        static_cast<int>(std::lround(sums[2] * cover)));
}

// The device pixels the window's backing store holds now: the offscreen
// screen's grabWindow gives them at the logical size.
QImage devicePixels(QWidget &window)
{
    settle();
    QImage pixels = *static_cast<QImage *>(window.backingStore()->paintDevice());
    return pixels.convertToFormat(QImage::Format_RGB32);
}

int channelDistance(QRgb a, QRgb b)
{
    return std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
        std::abs(qBlue(a) - qBlue(b)) });
}

// The device rectangle of a design rectangle, a device pixel around it.
QRect deviceAround(common::Scale scale, const QRect &design)
{
    const core::Rect on
        = scale.device(core::Rect { design.x(), design.y(), design.width(), design.height() });
    return QRect(on.x, on.y, on.width, on.height).adjusted(-1, -1, 1, 1);
}

// Where the window's device pixels, but the labels', stray furthest from the
// area average of the pictures: the portrait, the eyes over it, the symbols
// over the map.
struct Stray
{
    int worst = 0;
    QPoint at;
    int compared = 0;
};
Stray strayFromAreaAverage(QWidget &window, const ElementTable &table, double factor)
{
    const QImage shot = devicePixels(window);
    const std::vector<std::uint32_t> design = mirutena::testing::renderedPictures(table);
    const common::Scale scale = common::Scale::fromRatio(factor);
    const QRegion labels = QRegion(deviceAround(scale, rectOf(table, Label1)))
        + deviceAround(scale, rectOf(table, Label2));
    Stray stray;
    for (int j = 0; j != shot.height(); ++j) {
        for (int i = 0; i != shot.width(); ++i) {
            if (labels.contains(QPoint(i, j)))
                continue;
            const int distance
                = channelDistance(shot.pixel(i, j), areaAverage(design, factor, i, j));
            if (distance > stray.worst) {
                stray.worst = distance;
                stray.at = { i, j };
            }
            ++stray.compared;
        }
    }
    return stray;
}

// Records the menus that the gadget asks for, showing none.
class MenuSpy : public qt::Form1Window
{
public:
    using Form1Window::Form1Window;
    common::Command popupMenu(common::MenuPlace at) override
    {
        menus.push_back(at);
        return common::Command::None;
    }
    std::vector<common::MenuPlace> menus;
};

class AtEachScale : public WindowTest
{
protected:
    void SetUp() override
    {
        spy = &open<MenuSpy>(2024, 7, 18, 12, 39, 50);
        holdTimer();
        tick();
    }
    void tickOn()
    {
        clock.step(seconds { 1 });
        tick();
    }
    QRect deviceAround(const QRect &design) const { return uitest::deviceAround(scale, design); }

    const double factor = desktopFactor();
    const common::Scale scale = common::Scale::fromRatio(factor);
    MenuSpy *spy = nullptr;
};

TEST_F(AtEachScale, TheWindowHasTheDeviceSizeOfItsScale)
{
    ASSERT_GT(factor, 0) << "QT_SCALE_FACTOR is set";
    EXPECT_EQ(window->devicePixelRatio(), factor);
    EXPECT_EQ(window->gadget().scale(), scale);
    const core::Size device = scale.device(core::clientArea.size());
    EXPECT_EQ(devicePixels(*window).size(), QSize(device.width, device.height));
    EXPECT_EQ(window->gadget().scene().active(), !scale.whole());
}

TEST_F(AtEachScale, PicturesShowTheAreaAverageOfTheirPixels)
{
    const Stray stray = strayFromAreaAverage(*window, table(), factor);
    EXPECT_LE(stray.worst, 1) << "at device pixel " << stray.at.x() << "," << stray.at.y();
    const core::Size device = scale.device(core::clientArea.size());
    EXPECT_GT(stray.compared, device.width * device.height / 2);
}

TEST_F(AtEachScale, LabelsAreDrawnByQtAtTheScaledSize)
{
    // The labels as Qt draws a font of their size at this ratio over the
    // pictures' area average: not drawn small and enlarged.
    const QImage shot = devicePixels(*window);
    const std::vector<std::uint32_t> design = mirutena::testing::renderedPictures(table());
    QImage wanted(shot.size(), QImage::Format_RGB32);
    for (int j = 0; j != shot.height(); ++j) {
        for (int i = 0; i != shot.width(); ++i)
            wanted.setPixel(i, j, areaAverage(design, factor, i, j));
    }
    wanted.setDevicePixelRatio(factor);
    {
        QPainter painter(&wanted);
        for (const ElementName name : { Label1, Label2 }) {
            const core::Element &label = table().at({ name, 0 });
            const QFont font = qt::japaneseFont(
                gadgetFamily(), label.style->pixelSize, label.style->bold, label.style->italic);
            const QRect rect = rectOf(table(), name);
            painter.save();
            painter.setClipRect(rect);
            painter.setFont(font);
            painter.setPen(QColor::fromRgb(label.style->rgb));
            painter.drawText(rect.left(), rect.top() + QFontMetrics(font).ascent(),
                QString::fromStdString(label.text));
            painter.restore();
        }
    }
    for (const ElementName name : { Label1, Label2 }) {
        const QRect area = deviceAround(rectOf(table(), name)).intersected(shot.rect());
        int off = 0;
        int glyphs = 0;
        for (int j = area.top(); j <= area.bottom(); ++j) {
            for (int i = area.left(); i <= area.right(); ++i) {
                off += channelDistance(shot.pixel(i, j), wanted.pixel(i, j)) > 2;
                glyphs += channelDistance(shot.pixel(i, j), areaAverage(design, factor, i, j)) > 2;
            }
        }
        EXPECT_EQ(off, 0) << "label " << static_cast<int>(name);
        EXPECT_GT(glyphs, 100) << "label " << static_cast<int>(name);
    }
}

TEST_F(AtEachScale, ARepaintOfWhatChangedEqualsAWholePaint)
{
    // Over the ten-minute redraw: blinks, the minute, new symbols and portrait.
    for (int second = 0; second != 75; ++second) {
        tickOn();
        const QImage shown = devicePixels(*window);
        const QImage whole = freshlyPainted(*window);
        ASSERT_EQ(shown, whole) << second + 1 << " s after 12:39:51";
    }
}

TEST_F(AtEachScale, APressAtEveryDevicePixelHitsWhatIsDrawnThere)
{
    QWindow *handle = window->windowHandle();
    const QSize device = devicePixels(*window).size();
    int menus = 0;
    for (int y = 0; y < device.height(); y += 5) {
        for (int x = 0; x < device.width(); x += 5) {
            // As the window system reports a press on this device pixel.
            const QPointF native(x, y);
            const QPointF global = handle->handle()->mapToGlobal(QPoint(x, y));
            const core::Element *drawn = nullptr;
            for (const core::Element &element : table().stack()) {
                if (scale.device(element.pixelRect()).contains(x, y)) {
                    drawn = &element;
                    break;
                }
            }
            spy->menus.clear();
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                handle, native, global, Qt::RightButton, Qt::RightButton, QEvent::MouseButtonPress);
            QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
                handle, native, global, Qt::NoButton, Qt::RightButton, QEvent::MouseButtonRelease);
            const bool portrait = drawn && drawn->id.name == Image5;
            ASSERT_EQ(spy->menus.size(), portrait ? 1u : 0u) << "device pixel " << x << "," << y;
            menus += portrait;
        }
    }
    EXPECT_GT(menus, 100);
}

TEST_F(AtEachScale, TheDialogHasTheDeviceSizeAndPlaceOfItsScaleAndItsLogoTheAreaAverage)
{
    const common::VerInfo verInfo(*window, window->gadget().face());
    qt::VerInfoDialog dialog(verInfo.layout(), window.get());
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const QImage shot = devicePixels(dialog);
    const core::Size size = scale.device(core::verInfo::clientSize);
    EXPECT_EQ(shot.size(), QSize(size.width, size.height));
    // Centred over the window in device pixels; Qt places a window at a
    // whole logical pixel, which above scale 1 may miss by one.
    const QPoint over = dialog.windowHandle()->handle()->geometry().topLeft()
        - window->windowHandle()->handle()->geometry().topLeft();
    const core::Rect wanted = verInfo.layout().placeOver(scale);
    const int slack = scale == common::Scale(1) ? 0 : 1;
    EXPECT_LE(std::abs(over.x() - wanted.x), slack) << over.x() << " for " << wanted.x;
    EXPECT_LE(std::abs(over.y() - wanted.y), slack) << over.y() << " for " << wanted.y;

    // The logo is opaque: its design pixels alone give its device pixels.
    const core::Picture logo = assets::versionLogo();
    const core::Rect place = scale.device(core::verInfo::logoPlace);
    std::vector<std::uint32_t> design(256 * 192, 0);
    for (int y = 0; y != logo.height(); ++y) {
        for (int x = 0; x != logo.width(); ++x)
            design[static_cast<std::size_t>(y * 256 + x)] = logo.pixel(x, y);
    }
    int worst = 0;
    QPoint worstAt;
    for (int j = 0; j < place.height - 1; ++j) {
        for (int i = 0; i < place.width - 1; ++i) {
            const int d = channelDistance(
                shot.pixel(place.x + i, place.y + j), areaAverage(design, factor, i, j));
            if (d > worst) {
                worst = d;
                worstAt = { i, j };
            }
        }
    }
    EXPECT_LE(worst, 1) << "at device pixel " << worstAt.x() << "," << worstAt.y()
                        << " of the logo";
    dialog.close();
}

} // namespace
} // namespace uitest
