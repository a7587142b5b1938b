/*
 * Tests an item that shows an image centred and shrunk to fit: its change signal, the rectangle it
 * computes and the pixels it paints. Painting is checked in two ways. One calls paint() on an
 * image and works without a display; the other grabs a real window and finds the drawn area by its
 * red pixels, so the window's background must not be red.
 */
#include "ui/ImageItem.h"

#include "tests/ui/QtPrinters.h"

#include <QGuiApplication>
#include <QPainter>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace
{
QImage filled(int width, int height, Qt::GlobalColor color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

// The limits leave room for small colour shifts in rendering, while white still fails because its
// green and blue are 255.
bool isRed(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 60 && qBlue(pixel) < 60;
}

// The bounding box and the number of the red pixels of a grabbed window.
struct RedArea
{
    // Stays a null rectangle when no red pixel is found, which equals the QRect() expected for a
    // null image.
    QRect box;
    int count = 0;
};

RedArea redArea(const QImage& image)
{
    RedArea area;
    for (int y = 0; y < image.height(); ++y)
    {
        for (int x = 0; x < image.width(); ++x)
        {
            if (!isRed(image.pixel(x, y)))
                continue;
            area.box |= QRect(x, y, 1, 1);
            ++area.count;
        }
    }
    return area;
}

TEST(ImageItem, SettingTheSameImageTwiceSignalsOnce)
{
    qml::ImageItem item;
    QSignalSpy spy(&item, &qml::ImageItem::imageChanged);
    const QImage red = filled(10, 10, Qt::red);
    item.setImage(red);
    // A separate image with equal pixels, so the comparison has to go by content and not by shared
    // data.
    item.setImage(filled(10, 10, Qt::red));
    EXPECT_EQ(spy.count(), 1);
    item.setImage(filled(10, 10, Qt::blue));
    EXPECT_EQ(spy.count(), 2);
    item.setImage(QImage());
    EXPECT_EQ(spy.count(), 3);
    EXPECT_TRUE(item.image().isNull());
}

// The larger of the two ratios, image to item, sets the size, and a ratio below one is ignored.
// For 800x300 in 200x150 the ratios are 4 and 2, so the result is 200x75, placed (150 - 75) / 2 =
// 37.5 from the top.
TEST(ImageItem, TargetRectShrinksToFitAndNeverEnlarges)
{
    struct Case
    {
        const char* name;
        QSizeF image;
        QSizeF item;
        QRectF expected;
    };
    const Case cases[] = {
        {"small image keeps its size, centred", {10, 10}, {200, 150}, {95, 70, 10, 10}},
        {"exact fit", {200, 150}, {200, 150}, {0, 0, 200, 150}},
        {"too wide: shrunk until the width fits", {400, 100}, {200, 150}, {0, 50, 200, 50}},
        {"too high only: shrunk uniformly", {100, 300}, {200, 150}, {75, 0, 50, 150}},
        {"too large both ways: the larger ratio wins", {800, 300}, {200, 150}, {0, 37.5, 200, 75}},
        {"empty item", {10, 10}, {0, 0}, {}},
        {"empty image", {0, 0}, {200, 150}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(qml::ImageItem::targetRect(c.image, c.item), c.expected);
    }
}

// On a screen of two device pixels per unit, a 400x100 image in a 200x150 item takes 200x50 units, which are
// 400x100 device pixels: each image pixel lands on one device pixel, so a one-pixel checkerboard stays sharp.
TEST(ImageItem, DrawsInDevicePixels)
{
    QImage checker(400, 100, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < checker.height(); ++y)
    {
        for (int x = 0; x < checker.width(); ++x)
            checker.setPixel(x, y, (x + y) % 2 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
    }
    qml::ImageItem item;
    item.setSize(QSizeF(200, 150));
    item.setImage(checker);

    QImage device(400, 300, QImage::Format_ARGB32_Premultiplied);
    // Red occurs nowhere in the checkerboard, so it shows where the item painted nothing.
    device.fill(Qt::red);
    {
        QPainter painter(&device);
        painter.scale(2, 2);
        item.paint(&painter);
    }
    // The top edge at 50 units is device row 100. Smoothing or a shift by one pixel would break
    // the equality, and the two pixels checked next lie just outside the drawn rows 100 to 199.
    EXPECT_EQ(device.copy(0, 100, 400, 100), checker);
    EXPECT_EQ(device.pixel(0, 99), qRgb(255, 0, 0));
    EXPECT_EQ(device.pixel(399, 200), qRgb(255, 0, 0));
}

TEST(ImageItem, PaintsTheImageCentredAndShrunk)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        GTEST_SKIP() << "grabbing a window needs a display with OpenGL; ctest runs this under Xvfb";
    struct Case
    {
        const char* name;
        QImage image;
        QRect expected; // where the red pixels are; empty for none
    };
    const Case cases[] = {
        {"10x10 stays 10x10 in the middle", filled(10, 10, Qt::red), QRect(95, 70, 10, 10)},
        {"400x100 is drawn 200x50", filled(400, 100, Qt::red), QRect(0, 50, 200, 50)},
        {"100x300 is drawn 50x150", filled(100, 300, Qt::red), QRect(75, 0, 50, 150)},
        {"a null image paints nothing", QImage(), QRect()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        QQuickWindow window;
        window.setColor(Qt::white);
        window.resize(200, 150);
        // Declared after the window so that it is destroyed first; the window would otherwise
        // delete an object that lives on the stack.
        qml::ImageItem item(window.contentItem());
        item.setSize(QSizeF(200, 150));
        // Replacing an image repaints the whole item.
        item.setImage(filled(20, 20, Qt::red));
        item.setImage(c.image);
        window.show();
        // A window that is not yet exposed may have nothing to grab.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        const QImage grabbed = window.grabWindow();
        // The grab is in device pixels, so this also requires a device pixel ratio of 1, on which
        // the expected rectangles rely.
        ASSERT_EQ(grabbed.size(), QSize(200, 150));
        const RedArea area = redArea(grabbed);
        EXPECT_EQ(area.box, c.expected);
        // The box alone would match with red at its outer edges only; the count proves that it is
        // filled without gaps.
        EXPECT_EQ(area.count, c.expected.width() * c.expected.height());
    }
}
} // namespace
