#pragma once
// Pictures for the tests of pictures shown smaller or larger than they are, and how far two images
// of one size are apart, channel by channel.
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>

// Sizes and rectangles in failure messages.
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << " x " << s.height();
}
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.width() << " x " << r.height() << " at " << r.x() << ", " << r.y();
}

namespace image_compare {

/// A weather-picture-like image: gradients with fine noise, soft blobs and thin grid lines, so that
/// a scaled decode has real detail to lose. With `alpha` its left half is half transparent.
inline QImage weatherLike(int w, int h, bool alpha = false)
{
    QImage img(w, h, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QRandomGenerator rng(42);
    for (int y = 0; y < h; ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < w; ++x) {
            const int n = static_cast<int>(rng.bounded(16));
            line[x] =
                qRgba(x * 239 / w + n, y * 239 / h + n, (x + y) * 239 / (w + h) + n, alpha && x < w / 2 ? 128 : 255);
        }
    }
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (int k = 0; k < 12; ++k) {
        p.setBrush(QColor::fromHsv(static_cast<int>(rng.bounded(360)), 200, 230));
        p.drawEllipse(QPoint(static_cast<int>(rng.bounded(w)), static_cast<int>(rng.bounded(h))), w / 10, h / 10);
    }
    p.setPen(QPen(Qt::white, 2));
    for (int x = 0; x < w; x += std::max(1, w / 8))
        p.drawLine(x, 0, x, h);
    return img;
}

/// How far two images of one size are apart over their four channels (alpha not premultiplied).
struct Difference {
    int max = 0;       ///< the largest difference of one channel
    double mean = 0;   ///< the mean difference of a channel
    double over32 = 0; ///< the share of channel values more than 32 apart
};

inline Difference difference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    Difference d;
    if (x.size() != y.size() || x.isNull()) {
        d.max = 255;
        d.mean = d.over32 = 255;
        return d;
    }
    qint64 sum = 0;
    qint64 over = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            for (int shift : {0, 8, 16, 24}) {
                const int e =
                    std::abs(static_cast<int>((p[col] >> shift) & 0xFF) - static_cast<int>((q[col] >> shift) & 0xFF));
                d.max = std::max(d.max, e);
                sum += e;
                over += e > 32;
            }
    }
    const double values = 4.0 * x.width() * x.height();
    d.mean = static_cast<double>(sum) / values;
    d.over32 = static_cast<double>(over) / values;
    return d;
}

/// The three figures, for a failure message.
inline std::string describe(const Difference& d)
{
    char text[96];
    std::snprintf(text, sizeof text, "mean %.3f, share over 32 %.5f, max %d", d.mean, d.over32, d.max);
    return text;
}

/// True when an image is what a smooth scale of the whole decode gives, up to what a decoder's
/// scaled decode changes: a JPEG's DCT scaled down filters thin lines otherwise than averaging the
/// whole decode does, so up to one channel value in a hundred may be more than 32 levels apart, none
/// more than 80, with a mean difference of at most 2 levels. A sampled (not averaged) scale, a
/// shift by a pixel or swapped channels are far outside it.
inline bool closeToSmoothScale(const Difference& d)
{
    return d.mean <= 2.0 && d.over32 <= 0.01 && d.max <= 80;
}

} // namespace image_compare
