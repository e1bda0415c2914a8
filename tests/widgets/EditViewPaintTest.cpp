// What the edit view paints, read back from its pixels.

#include "platform/widgets/TMemo.h"
#include "platform/widgets/qt/EditView.h"
#include "tests/support/ModalDriver.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QInputMethodEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

using namespace velmora::platform;

namespace {

// A memo shown on its own without the focus, so that no caret is drawn.
struct PaintedView {
    TMemo memo{nullptr};
    EditView& view = *qobject_cast<EditView*>(memo.widget());

    PaintedView(const std::string& text, int fontHeight, SetMask style = 0)
    {
        memo.setScrollBars(ssBoth);
        memo.font().setName("DejaVu Sans");
        memo.font().setHeight(fontHeight);
        memo.font().setStyle(style);
        memo.setText(text);
        view.resize(400, 200);
        view.show();
        view.clearFocus();
        QApplication::processEvents();
    }
    QImage image()
    {
        QImage image(view.viewport()->size(), QImage::Format_RGB32);
        view.viewport()->render(&image);
        return image;
    }
};

bool dark(const QImage& image, int x, int y) { return QColor(image.pixel(x, y)).lightness() < 128; }

// The leftmost and rightmost dark columns in the rows [top, bottom), or
// (-1, -1) when there is none.
std::pair<int, int> darkColumns(const QImage& image, int top, int bottom)
{
    std::pair<int, int> found{-1, -1};
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (!dark(image, x, y))
                continue;
            if (found.first < 0 || x < found.first)
                found.first = x;
            found.second = std::max(found.second, x);
        }
    }
    return found;
}

} // namespace

// Underline and strike-out lie on their own line and run as far as its
// characters: lines of blanks show nothing but the decoration, so each
// line's dark pixels are its own line's, the empty last line has none, and
// nothing is drawn below it.
TEST(EditViewPaint, UnderlineAndStrikeOutStayOnTheirOwnLine)
{
    const struct {
        const char* what;
        SetMask style;
    } cases[] = {
        {"underline", SetMask{1} << fsUnderline},
        {"strike-out", SetMask{1} << fsStrikeOut},
        {"both", (SetMask{1} << fsUnderline) | (SetMask{1} << fsStrikeOut)},
    };
    const std::string text = std::string(10, ' ') + "\r\n" + std::string(3, ' ') + "\r\n";
    for (const auto& c : cases) {
        PaintedView painted(text, -16, c.style);
        const QImage image = painted.image();
        const struct {
            std::size_t first;
            std::size_t last;
        } lines[] = {{0, 9}, {12, 14}};
        for (const auto& line : lines) {
            const QRect first = painted.view.characterRect(line.first);
            const QRect last = painted.view.characterRect(line.last);
            const auto [left, right] = darkColumns(image, first.top(), first.bottom() + 1);
            EXPECT_NEAR(left, first.left(), 1) << c.what << " line at " << line.first;
            EXPECT_NEAR(right, last.right(), 1) << c.what << " line at " << line.first;
        }
        const QRect empty = painted.view.characterRect(17);
        EXPECT_EQ(darkColumns(image, empty.top(), image.height()).second, -1) << c.what << ": a stray line at the end";
    }
}

// The zero byte, the other control characters and the code page's
// unassigned places each draw a sign of their own, at a small size and a
// large one: no two of them look the same, and none is blank.
TEST(EditViewPaint, EveryControlByteHasASignOfItsOwn)
{
    const std::string bytes("\x00\x01\x1B\x1F\x7F\x81\x8D\x8F\x90\x9D", 10);
    for (const int height : {-10, -24}) {
        PaintedView painted(bytes, height);
        const QImage image = painted.image();
        std::vector<QImage> signs;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            const QRect box = painted.view.characterRect(i);
            signs.push_back(image.copy(box));
            EXPECT_GE(darkColumns(signs.back(), 0, box.height()).first, 0)
                << "byte " << int(static_cast<unsigned char>(bytes[i])) << " at height " << height << " is blank";
        }
        for (std::size_t i = 0; i < signs.size(); ++i) {
            for (std::size_t j = i + 1; j < signs.size(); ++j)
                EXPECT_NE(signs[i], signs[j]) << "bytes " << int(static_cast<unsigned char>(bytes[i])) << " and "
                                              << int(static_cast<unsigned char>(bytes[j])) << " at height " << height;
        }
    }
}

// Without wrapping, a line far wider than 2^31 64ths of a pixel: End brings
// its end into view, a letter typed there is painted where the caret was,
// and Home brings the start back.
TEST(EditViewPaint, TheEndOfAVeryLongLineIsShownAndTypedInto)
{
    PaintedView painted(std::string(5'000'000, 'm'), -13);
    painted.view.setFocus();
    QTest::keyClick(&painted.view, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    const QRect viewport = painted.view.viewport()->rect();
    EXPECT_TRUE(viewport.contains(painted.view.caretRect())) << painted.view.caretRect().x();
    QTest::keyClick(&painted.view, Qt::Key_W);
    QApplication::processEvents();
    const QRect typed = painted.view.characterRect(painted.memo.text().size() - 1);
    ASSERT_TRUE(viewport.contains(typed)) << typed.x();
    const QImage image = painted.image();
    EXPECT_GE(darkColumns(image.copy(typed), 0, typed.height()).first, 0) << "the typed letter is not painted";
    QTest::keyClick(&painted.view, Qt::Key_Home);
    QApplication::processEvents();
    EXPECT_EQ(painted.view.caretRect().x(), painted.view.characterRect(0).x());
    EXPECT_TRUE(viewport.contains(painted.view.caretRect()));
}

// The text an input method is composing stands at the caret and pushes the
// rest of the line right: the line then ends where the same text with the
// composed letters typed in ends.
TEST(EditViewPaint, ComposedTextPushesTheRestOfTheLineRight)
{
    PaintedView composing("abcdef", -16);
    composing.memo.select(3, 3);
    QInputMethodEvent preedit(QStringLiteral("XYZ"), {});
    QApplication::sendEvent(&composing.view, &preedit);
    QApplication::processEvents();
    ASSERT_EQ(composing.view.preeditText(), QStringLiteral("XYZ"));
    PaintedView typed("abcXYZdef", -16);
    const QRect line = typed.view.characterRect(0);
    const int composedEnd = darkColumns(composing.image(), line.top(), line.bottom() + 1).second;
    const int typedEnd = darkColumns(typed.image(), line.top(), line.bottom() + 1).second;
    EXPECT_NEAR(composedEnd, typedEnd, 3);
    EXPECT_EQ(composing.memo.text(), "abcdef");
}

namespace {

// Gathers the regions the viewport is asked to paint.
struct PaintWatch : QObject {
    QRegion painted;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        return false;
    }
};

} // namespace

// A key typed on a line repaints that line and its neighbour above, not
// the whole view, wrapped or not; the caret it leaves is painted at its new
// place.
TEST(EditViewPaint, AKeyRepaintsOnlyTheLinesItChanged)
{
    std::string text;
    for (int i = 0; i < 100; ++i)
        text += "ligne " + std::to_string(i) + "\r\n";
    for (const ScrollStyle bars : {ssBoth, ssVertical}) {
        PaintedView painted(text, -13);
        painted.memo.setScrollBars(bars);
        painted.view.setFocus();
        const std::size_t at = text.find("ligne 5\r") + 7;
        painted.view.select(at, at);
        QApplication::processEvents();
        PaintWatch watch;
        painted.view.viewport()->installEventFilter(&watch);
        QTest::keyClick(&painted.view, Qt::Key_X);
        QApplication::processEvents();
        painted.view.viewport()->removeEventFilter(&watch);
        const QRect line = painted.view.characterRect(at);
        const QRect bounds = watch.painted.boundingRect();
        EXPECT_FALSE(bounds.isEmpty()) << bars;
        EXPECT_GE(bounds.top(), line.top() - line.height()) << bars;
        EXPECT_LE(bounds.bottom(), line.bottom() + 1) << bars;
        EXPECT_TRUE(watch.painted.contains(painted.view.caretRect())) << bars;
        EXPECT_EQ(painted.memo.text().substr(at, 2), "x\r");
    }
}

namespace {

// Makes every layout fail while it lives, as one that runs out of memory.
struct FailingLayout {
    FailingLayout()
    {
        edit::DisplayLines::setLayoutProbe([] { throw std::runtime_error("La mise en page a \xE9" "chou\xE9."); });
    }
    ~FailingLayout() { edit::DisplayLines::setLayoutProbe({}); }
};

// Whether the view shows text: dark pixels right of where a caret stands.
bool showsText(PaintedView& painted)
{
    return darkColumns(painted.image(), 0, painted.view.viewport()->height()).second > 3 * EditView::margin;
}

} // namespace

// A background layout that fails is told once in the error box, the view
// showing its ground meanwhile; once the layout can be made again (the next
// edit), the view shows the text and takes keys as before.
TEST(EditViewPaint, AFailedBackgroundLayoutIsToldOnceAndTheViewGoesOn)
{
    std::string text;
    while (text.size() < std::size_t{6} << 20)
        text += "Une ligne de texte pour la mise en page.\r\n";
    PaintedView painted("", -13);
    ASSERT_FALSE(showsText(painted));
    std::vector<QString> told;
    {
        const FailingLayout failing;
        const velmora::test::ModalWatch watch(10, [&](QWidget& modal) {
            if (auto* box = qobject_cast<QDialog*>(&modal)) {
                QString shown;
                for (const QLabel* label : box->findChildren<QLabel*>())
                    shown += label->text();
                told.push_back(shown);
                box->close();
            }
        });
        painted.memo.setText(text);
        // The first lines are laid out on this thread; the workers fail.
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 500)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(told.size(), 1u);
    EXPECT_FALSE(showsText(painted));
    EXPECT_TRUE(told[0].contains(QString::fromUtf16(u"La mise en page a \u00E9chou\u00E9."))) << told[0].toStdString();
    EXPECT_FALSE(painted.view.isLayingOut());

    // Usable: a key goes in, the lines are laid out again and shown.
    painted.view.setFocus();
    QTest::keyClick(&painted.view, Qt::Key_Z);
    QElapsedTimer clock;
    clock.start();
    while (painted.view.isLayingOut() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    EXPECT_EQ(painted.memo.text(), "z" + text);
    EXPECT_TRUE(showsText(painted));
    EXPECT_EQ(painted.view.model().lineCount(), text.size() / 42);
}
