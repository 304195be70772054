#include "window_checks.h"

#include <QAccessible>
#include <QAccessibleInterface>

#include <string>
#include <utility>
#include <vector>

namespace uitest {
namespace {

using enum ElementName;

class Form1Accessible : public WindowTest
{
protected:
    QAccessibleInterface *windowObject()
    {
        return QAccessible::queryAccessibleInterface(window.get());
    }

    std::vector<std::pair<std::string, QAccessible::Role>> children()
    {
        std::vector<std::pair<std::string, QAccessible::Role>> out;
        QAccessibleInterface *frame = windowObject();
        for (int i = 0; i < frame->childCount(); ++i)
            out.emplace_back(
                frame->child(i)->text(QAccessible::Name).toStdString(), frame->child(i)->role());
        return out;
    }
};

using Children = std::vector<std::pair<std::string, QAccessible::Role>>;
constexpr auto text = QAccessible::StaticText;
constexpr auto image = QAccessible::Graphic;

TEST_F(Form1Accessible, IsAFrameOfTheSeenElementsInReadingOrder)
{
    // Start-up draws symbols 0 1 2 3 4 0 (sun, cloud, umbrella, snowman, pig, sun).
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    QAccessibleInterface *frame = windowObject();
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->role(), QAccessible::Window);
    EXPECT_EQ(frame->text(QAccessible::Name), QStringLiteral("ミルテナ"));
    // Until the first tick the labels are empty, as on screen.
    EXPECT_EQ(children(),
        (Children { { "", text }, { "", text }, { "お天気キャスター", image }, { "晴れ", image },
            { "くもり", image }, { "雨", image }, { "雪", image }, { "ぶた", image },
            { "晴れ", image } }));
    // A reader that comes first hears the time anyway.
    EXPECT_EQ(frame->text(QAccessible::Description), QStringLiteral("9:05 7月18日（木）"));

    tick();
    EXPECT_EQ(children()[0], (std::pair<std::string, QAccessible::Role> { "9:05", text }));
    EXPECT_EQ(children()[1], (std::pair<std::string, QAccessible::Role> { "7月18日（木）", text }));
    EXPECT_EQ(frame->text(QAccessible::Description), QStringLiteral("9:05 7月18日（木）"));

    const std::pair<ElementName, int> shown[] = { { Label1, 0 }, { Label2, 0 }, { Image5, 0 },
        { Image2, 0 }, { Image2, 1 }, { Image2, 2 }, { Image2, 3 }, { Image2, 4 }, { Image2, 5 } };
    for (int i = 0; i < 9; ++i) {
        QAccessibleInterface *child = frame->child(i);
        const QRect place = rectOf(table(), shown[i].first, shown[i].second);
        EXPECT_EQ(child->rect(), QRect(window->mapToGlobal(place.topLeft()), place.size()))
            << "child " << i;
        EXPECT_EQ(child->parent(), frame);
        EXPECT_EQ(frame->indexOfChild(child), i);
        EXPECT_EQ(child->textInterface() != nullptr, i < 2) << "child " << i;
        // The clock and the date are texts no one edits; a picture is no text.
        EXPECT_EQ(child->state().readOnly, i < 2) << "child " << i;
    }
    QAccessibleTextInterface *clockText = frame->child(0)->textInterface();
    EXPECT_EQ(clockText->text(0, clockText->characterCount()), QStringLiteral("9:05"));

    // What lies on top at a point; the eyes belong to the presenter.
    const auto at = [&](QPoint client) {
        const QPoint screen = window->mapToGlobal(client);
        return frame->indexOfChild(frame->childAt(screen.x(), screen.y()));
    };
    EXPECT_EQ(at(rectOf(table(), Label1).center()), 0);
    EXPECT_EQ(at(rectOf(table(), Image2, 5).center()), 8);
    EXPECT_EQ(at(rectOf(table(), Image3, 0).center()), 2);
    EXPECT_EQ(at({ 240, 130 }), 2);
}

TEST_F(Form1Accessible, ALabelsTextGivesTheRangeAskedFor)
{
    open(2024, 7, 18, 9, 5, 30);
    holdTimer();
    tick();
    struct Case
    {
        int child;
        int start;
        int end;
        QString text;
    };
    const Case cases[] = { { 0, 0, 4, QStringLiteral("9:05") }, { 0, 1, 3, QStringLiteral(":0") },
        { 0, 2, 4, QStringLiteral("05") }, { 0, 3, 3, QString() },
        { 1, 2, 5, QStringLiteral("18日") }, { 1, 6, 8, QStringLiteral("木）") } };
    for (const Case &c : cases) {
        QAccessibleTextInterface *label = windowObject()->child(c.child)->textInterface();
        EXPECT_EQ(label->text(c.start, c.end), c.text)
            << "child " << c.child << ", " << c.start << " to " << c.end;
    }
}

} // namespace
} // namespace uitest
