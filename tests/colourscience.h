/*
 * Turns 8-bit sRGB pixels into linear light and back, so that a colour can be passed through a
 * dichromat's 3×3 matrix, weighed for relative luminance and contrast, or placed in CIELAB for a
 * CIEDE2000 difference. The functions share no state and work on QRgb alone, ignoring alpha:
 * linear is the first step of seenBy, luminance and lab, and encoded is the last step of seenBy.
 */
#pragma once

// How eyes see the lesson's pixels: dichromacy simulated after Machado,
// Oliveira and Fernandes (2009) at full severity on linear sRGB, WCAG 2's
// contrast ratio, and CIEDE2000 colour differences.

#include <QColor>
#include <array>
#include <cmath>
#include <numbers>

namespace kansu::testing {

enum class Eye { Normal, Protan, Deutan, Tritan };

// Decodes one 0–255 channel to linear light in 0..1, with a straight segment below 0.04045 in
// place of the steep power: 0 gives 0, 255 gives 1.
inline double linear(int channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

inline int encoded(double v) {
    v = std::clamp(v, 0.0, 1.0);
    return int(
        std::lround(255 * (v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055)));
}

// Each output channel is one matrix row applied to the linear input channels, then encoded; the
// result is opaque.
inline QRgb seenBy(Eye eye, QRgb colour) {
    using Matrix = std::array<std::array<double, 3>, 3>;
    static const Matrix matrices[] = {
        {{{0.152286, 1.052583, -0.204868},
          {0.114503, 0.786281, 0.099216},
          {-0.003882, -0.048116, 1.051998}}},
        {{{0.367322, 0.860646, -0.227968},
          {0.280085, 0.672501, 0.047413},
          {-0.011820, 0.042940, 0.968881}}},
        {{{1.255528, -0.076749, -0.178779},
          {-0.078411, 0.930809, 0.147602},
          {0.004733, 0.691367, 0.303900}}},
    };
    if (eye == Eye::Normal)
        return colour;
    // The Eye order picks the row: Protan, Deutan and Tritan (1 to 3) take matrices 0 to 2, and
    // Normal has already returned, so there is no index -1.
    const Matrix& m = matrices[int(eye) - 1];
    const double rgb[3] = {linear(qRed(colour)), linear(qGreen(colour)), linear(qBlue(colour))};
    int out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = encoded(m[i][0] * rgb[0] + m[i][1] * rgb[1] + m[i][2] * rgb[2]);
    return qRgb(out[0], out[1], out[2]);
}

// Relative luminance from linear channels: 0 for black, 1 for white.
inline double luminance(QRgb c) {
    return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
}

// The order of the arguments does not matter; the ratio runs from 1 (equal luminance) to 21 for
// black on white, (1 + 0.05) / (0 + 0.05).
inline double contrastRatio(QRgb a, QRgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Linear RGB to XYZ, with x and z divided by the white point's X and Z; below 216/24389 f takes a
// straight line in place of the cube root, and white gives L 100, a 0, b 0.
inline std::array<double, 3> lab(QRgb c) {
    const double r = linear(qRed(c)), g = linear(qGreen(c)), b = linear(qBlue(c));
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

inline double ciede2000(QRgb first, QRgb second) {
    const auto [l1, a1, b1] = lab(first);
    const auto [l2, a2, b2] = lab(second);
    const auto rad = [](double degrees) { return degrees * std::numbers::pi / 180; };
    const double cBar = (std::hypot(a1, b1) + std::hypot(a2, b2)) / 2;
    const double g =
        0.5 * (1 - std::sqrt(std::pow(cBar, 7) / (std::pow(cBar, 7) + std::pow(25, 7))));
    const double a1p = (1 + g) * a1, a2p = (1 + g) * a2;
    const double c1 = std::hypot(a1p, b1), c2 = std::hypot(a2p, b2);
    const auto hue = [](double b, double a) {
        const double h = std::atan2(b, a) * 180 / std::numbers::pi;
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(b1, a1p), h2 = hue(b2, a2p);
    // When either chroma is zero there is no hue, so the hue difference is 0; otherwise it is
    // wrapped into -180..180, so h1 350 and h2 10 give 20.
    double dh = c1 * c2 == 0 ? 0 : h2 - h1;
    dh += dh > 180 ? -360 : dh < -180 ? 360 : 0;
    const double dL = l2 - l1, dC = c2 - c1, dH = 2 * std::sqrt(c1 * c2) * std::sin(rad(dh / 2));
    const double lMean = (l1 + l2) / 2, cMean = (c1 + c2) / 2;
    double hMean = h1 + h2;
    // Hues more than 180 apart are averaged across 0/360: 350 and 10 sum to 360, which is not
    // below 360, so 360 - 360 = 0, and the mean is 0, not 180.
    if (c1 * c2 != 0)
        hMean = std::abs(h1 - h2) <= 180 ? hMean / 2 : (hMean + (hMean < 360 ? 360 : -360)) / 2;
    const double t = 1 - 0.17 * std::cos(rad(hMean - 30)) + 0.24 * std::cos(rad(2 * hMean)) +
                     0.32 * std::cos(rad(3 * hMean + 6)) - 0.20 * std::cos(rad(4 * hMean - 63));
    const double rc = 2 * std::sqrt(std::pow(cMean, 7) / (std::pow(cMean, 7) + std::pow(25, 7)));
    const double rt = -std::sin(rad(60 * std::exp(-std::pow((hMean - 275) / 25, 2)))) * rc;
    const double sl = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    const double sc = 1 + 0.045 * cMean, sh = 1 + 0.015 * cMean * t;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) +
                     rt * (dC / sc) * (dH / sh));
}

} // namespace kansu::testing
