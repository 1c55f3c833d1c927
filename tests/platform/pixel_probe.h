// Small helpers for tests that draw on images and look at the pixels.
#pragma once
#include <QImage>
#include <QRect>
#include <string>

inline QImage Canvas(int width, int height, QRgb fill = 0xFFFFFFFFu)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(fill);
    return image;
}

inline bool Inked(const QImage &image, int x, int y, QRgb background = 0xFFFFFFFFu)
{
    return image.pixel(x, y) != background;
}

// The smallest rectangle holding every pixel that differs from the background.
inline QRect InkBounds(const QImage &image, QRgb background = 0xFFFFFFFFu)
{
    QRect bounds;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (Inked(image, x, y, background))
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// Row y from x0 to x1 (exclusive) as '#' for ink and '.' for background.
inline std::string Row(const QImage &image, int y, int x0, int x1, QRgb background = 0xFFFFFFFFu)
{
    std::string row;
    for (int x = x0; x < x1; ++x)
        row += Inked(image, x, y, background) ? '#' : '.';
    return row;
}

inline int InkCount(const QImage &image, QRgb background = 0xFFFFFFFFu)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += Inked(image, x, y, background);
    return count;
}

// True when along every row and every column the dark pixels (grey below
// 128) run without a gap, as those of a solid convex figure do.
inline bool DarkRunsUnbroken(const QImage &image)
{
    auto unbroken = [&](int lines, int length, auto dark) {
        for (int i = 0; i < lines; ++i) {
            int first = -1, last = -1, count = 0;
            for (int j = 0; j < length; ++j)
                if (dark(i, j)) {
                    first = first < 0 ? j : first;
                    last = j;
                    ++count;
                }
            if (count && count != last - first + 1)
                return false;
        }
        return true;
    };
    auto darkAt = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    return unbroken(image.height(), image.width(), [&](int y, int x) { return darkAt(x, y); }) &&
           unbroken(image.width(), image.height(), [&](int x, int y) { return darkAt(x, y); });
}
