/*
 * Paints a square cover from a song entry: the mood sets the palette range and the seed decides
 * the rest. A two-colour gradient comes first, then two motifs chosen by style, then a layer of
 * soft discs, and last a vignette, grain and the conversion to bytes. The motifs share one canvas
 * and one generator, both by reference, so call order settles what lies on top and also which
 * random numbers each motif gets. An extra draw anywhere shifts the choices after it.
 */
#include "tools/songgen/CoverArt.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "tools/songgen/Random.h"

namespace songgen {

namespace {

// Channels are floats with 1 as full strength; Render clamps them when it writes bytes.
struct Rgb {
    float r = 0, g = 0, b = 0;
};

// Takes the hue in degrees, of either sign and any size, and saturation and value from 0 to 1.
Rgb Hsv(double hue, double sat, double val)
{
    // fmod keeps the sign of its input, so 360 is added and the remainder taken again: -30 becomes
    // 330, and dividing by 60 gives 5.5, sector 5.
    hue = std::fmod(std::fmod(hue, 360.0) + 360.0, 360.0) / 60.0;
    const double c = val * sat;
    const double x = c * (1.0 - std::fabs(std::fmod(hue, 2.0) - 1.0));
    // Added to all channels so that the largest equals val. Hue 330 with 0.85 and 0.95 gives c =
    // 0.8075, x = 0.404 and m = 0.1425, hence about (0.95, 0.14, 0.55).
    const double m = val - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue)) {
    case 0: r = c; g = x; break;
    case 1: r = x; g = c; break;
    case 2: g = c; b = x; break;
    case 3: g = x; b = c; break;
    case 4: r = x; b = c; break;
    default: r = c; b = x; break;
    }
    return {static_cast<float>(r + m), static_cast<float>(g + m), static_cast<float>(b + m)};
}

// The hue and its signed turn are in degrees; dark and light are the brightness at the two ends of
// the gradient.
struct MoodLook {
    double hue, hueSpan, sat, dark, light;
};

MoodLook LookOf(Mood mood)
{
    switch (mood) {
    case Mood::Bright: return {40, 60, 0.75, 0.55, 1.0};
    case Mood::Energetic: return {330, 70, 0.85, 0.25, 0.95};
    // The negative span turns backwards, from 270 to 180.
    case Mood::Dreamy: return {270, -90, 0.45, 0.35, 0.95};
    case Mood::Dark: return {250, 40, 0.7, 0.06, 0.45};
    case Mood::Chill: return {185, 50, 0.5, 0.25, 0.85};
    case Mood::Epic: return {15, 35, 0.8, 0.12, 0.9};
    case Mood::Playful: return {95, 180, 0.65, 0.45, 1.0};
    case Mood::Melancholic: return {215, 30, 0.35, 0.15, 0.7};
    }
    return {200, 60, 0.6, 0.2, 0.9};
}

// Eases from 0 at edge0 to 1 at edge1, level at both ends: a quarter of the way gives 0.156,
// halfway 0.5. The edges must differ, as their distance is the divisor. With edges one pixel
// either side of a radius it softens an outline.
float Smooth(float edge0, float edge1, float x)
{
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

class Canvas {
public:
    explicit Canvas(int size) : size_(size), pixels_(static_cast<std::size_t>(size * size)) {}

    int Size() const { return size_; }
    // Does no bounds check; Paint clips its box before it gets here.
    Rgb& At(int x, int y) { return pixels_[static_cast<std::size_t>(y * size_ + x)]; }

    // Moves the pixel towards the colour by alpha: 0 leaves it, 1 replaces it.
    void Blend(int x, int y, const Rgb& c, float alpha)
    {
        if (alpha <= 0.0f) return;
        Rgb& p = At(x, y);
        p.r += (c.r - p.r) * alpha;
        p.g += (c.g - p.g) * alpha;
        p.b += (c.b - p.b) * alpha;
    }

    // Fills where `coverage(x, y)` (0..1) says, over the box [x0, x1) x [y0, y1).
    template <typename F>
    void Paint(int x0, int y0, int x1, int y1, const Rgb& c, float alpha, F coverage)
    {
        // Clipped to the canvas, so motifs may pass boxes that reach past the edge. Coverage is
        // sampled at pixel centres, hence the added 0.5.
        for (int y = std::max(0, y0); y < std::min(size_, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(size_, x1); ++x)
                Blend(x, y, c, alpha * coverage(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
    }

private:
    int size_ = 0;
    std::vector<Rgb> pixels_;
};

void Sun(Canvas& cv, Random& rng, const Rgb& top, const Rgb& bottom)
{
    const float s = static_cast<float>(cv.Size());
    const float cx = s * static_cast<float>(0.35 + 0.3 * rng.Uniform());
    const float cy = s * static_cast<float>(0.4 + 0.15 * rng.Uniform());
    const float r = s * static_cast<float>(0.2 + 0.12 * rng.Uniform());
    const int stripes = rng.Range(4, 8);
    // The two extra pixels leave room for the softened rim.
    cv.Paint(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 2),
             static_cast<int>(cy + r + 2), top, 1.0f, [&](float x, float y) {
                 const float d = std::hypot(x - cx, y - cy);
                 float cover = 1.0f - Smooth(r - 1.0f, r + 1.0f, d);
                 // Horizontal cuts that widen towards the bottom half.
                 const float v = (y - cy) / r;
                 if (v > 0.0f) {
                     // v runs from 0 at the centre to 1 at the bottom rim, and the fraction of v *
                     // stripes is the position within one stripe.
                     const float band = std::fmod(v * stripes, 1.0f);
                     // The part of each stripe below v * 0.55 is cut away, so cuts grow towards
                     // the rim. With 4 stripes and v = 0.55 the position is 0.2, under the
                     // threshold of 0.30, and the pixel is left unpainted.
                     cover *= Smooth(v * 0.55f - 0.02f, v * 0.55f + 0.02f, band);
                 }
                 return cover;
             });
    // A glow of the lower colour inside the sun's lower half.
    cv.Paint(static_cast<int>(cx - r), static_cast<int>(cy), static_cast<int>(cx + r), static_cast<int>(cy + r), bottom,
             0.6f, [&](float x, float y) {
                 const float d = std::hypot(x - cx, y - cy);
                 // Rises from nothing at the centre line towards the bottom. The stripes are not
                 // applied here, so the glow also tints the cuts.
                 return (1.0f - Smooth(r - 1.0f, r + 1.0f, d)) * Smooth(cy, cy + r, y);
             });
}

void Rings(Canvas& cv, Random& rng, const Rgb& c)
{
    const float s = static_cast<float>(cv.Size());
    const float cx = s * static_cast<float>(0.2 + 0.6 * rng.Uniform());
    const float cy = s * static_cast<float>(0.2 + 0.6 * rng.Uniform());
    const int count = rng.Range(4, 9);
    const float gap = s * static_cast<float>(0.04 + 0.04 * rng.Uniform());
    const float width = gap * static_cast<float>(0.2 + 0.3 * rng.Uniform());
    cv.Paint(0, 0, cv.Size(), cv.Size(), c, 0.55f, [&](float x, float y) {
        const float d = std::hypot(x - cx, y - cy);
        // The number of the nearest ring, whose radius is k * gap. Zero is rejected below, which
        // keeps a dot out of the centre.
        const float k = std::round(d / gap);
        if (k < 1.0f || k > static_cast<float>(count)) return 0.0f;
        const float off = std::fabs(d - k * gap);
        // width is half a ring's thickness. Outer rings are fainter: of five, the first keeps 0.88
        // and the last 0.4.
        return (1.0f - Smooth(width - 1.0f, width + 1.0f, off)) * (1.0f - 0.6f * k / static_cast<float>(count));
    });
}

void Bokeh(Canvas& cv, Random& rng, const Rgb& a, const Rgb& b)
{
    const float s = static_cast<float>(cv.Size());
    const int count = rng.Range(10, 22);
    for (int i = 0; i < count; ++i) {
        const float cx = s * static_cast<float>(rng.Uniform());
        const float cy = s * static_cast<float>(rng.Uniform());
        // The product of two draws leans towards small values, giving many small discs and a few
        // large ones.
        const float r = s * static_cast<float>(0.02 + 0.09 * rng.Uniform() * rng.Uniform());
        const float soft = r * static_cast<float>(0.1 + 0.5 * rng.Uniform());
        const Rgb& c = rng.Chance(0.5) ? a : b;
        // The box includes the soft rim; without it the blur would end in straight edges.
        cv.Paint(static_cast<int>(cx - r - soft), static_cast<int>(cy - r - soft), static_cast<int>(cx + r + soft + 1),
                 static_cast<int>(cy + r + soft + 1), c, static_cast<float>(0.25 + 0.45 * rng.Uniform()),
                 [&](float x, float y) { return 1.0f - Smooth(r - soft, r + soft + 1.0f, std::hypot(x - cx, y - cy)); });
    }
}

void Bands(Canvas& cv, Random& rng, const Rgb& a, const Rgb& b)
{
    const float s = static_cast<float>(cv.Size());
    // Half a turn covers all directions, since a band looks the same from either side.
    const double angle = rng.Uniform() * 3.14159;
    const float nx = static_cast<float>(std::cos(angle)), ny = static_cast<float>(std::sin(angle));
    const int count = rng.Range(2, 5);
    for (int i = 0; i < count; ++i) {
        const float centre = s * static_cast<float>(rng.Uniform() * 1.2 - 0.1);
        const float half = s * static_cast<float>(0.015 + 0.06 * rng.Uniform());
        const Rgb& c = i % 2 == 0 ? a : b;
        cv.Paint(0, 0, cv.Size(), cv.Size(), c, static_cast<float>(0.35 + 0.4 * rng.Uniform()), [&](float x, float y) {
            // (nx, ny) has length 1, so this is the distance in pixels from the band's middle
            // line.
            const float d = std::fabs(x * nx + y * ny - centre);
            return 1.0f - Smooth(half - 1.0f, half + 1.0f, d);
        });
    }
}

void Shards(Canvas& cv, Random& rng, const Rgb& a, const Rgb& b)
{
    const float s = static_cast<float>(cv.Size());
    const int count = rng.Range(3, 7);
    for (int i = 0; i < count; ++i) {
        std::array<float, 6> p{};
        const float cx = s * static_cast<float>(rng.Uniform()), cy = s * static_cast<float>(rng.Uniform());
        const float r = s * static_cast<float>(0.08 + 0.2 * rng.Uniform());
        // The corners lie on a circle of radius r, so the box around that circle holds the whole
        // triangle.
        for (int k = 0; k < 3; ++k) {
            const double ang = rng.Uniform() * 6.2832;
            p[static_cast<std::size_t>(2 * k)] = cx + r * static_cast<float>(std::cos(ang));
            p[static_cast<std::size_t>(2 * k + 1)] = cy + r * static_cast<float>(std::sin(ang));
        }
        const Rgb& c = i % 2 == 0 ? a : b;
        // Signed distance to each edge; inside when all three agree.
        auto edge = [&](int k, float x, float y) {
            const float x0 = p[static_cast<std::size_t>(2 * k)], y0 = p[static_cast<std::size_t>(2 * k + 1)];
            // The modulo closes the triangle: for k = 2 the indices 6 and 7 wrap to 0 and 1, the
            // first corner.
            const float x1 = p[static_cast<std::size_t>((2 * k + 2) % 6)], y1 = p[static_cast<std::size_t>((2 * k + 3) % 6)];
            // The floor avoids a division by zero when two corners fall together.
            const float len = std::max(1e-3f, std::hypot(x1 - x0, y1 - y0));
            return ((x1 - x0) * (y - y0) - (y1 - y0) * (x - x0)) / len;
        };
        // Random corners may run either way round. The side on which the third corner lies gives
        // the sign that makes distances inside positive.
        const float orient = edge(0, p[4], p[5]) >= 0.0f ? 1.0f : -1.0f;
        cv.Paint(static_cast<int>(cx - r - 2), static_cast<int>(cy - r - 2), static_cast<int>(cx + r + 2),
                 static_cast<int>(cy + r + 2), c, static_cast<float>(0.3 + 0.4 * rng.Uniform()), [&](float x, float y) {
                     // The nearest edge decides: positive within all three, negative as soon as
                     // one is crossed.
                     const float d = std::min({edge(0, x, y) * orient, edge(1, x, y) * orient, edge(2, x, y) * orient});
                     return Smooth(-1.0f, 1.0f, d);
                 });
    }
}

}  // namespace

std::vector<std::uint8_t> CoverArt::Render(const SongEntry& entry) const
{
    // Arranger takes forks 1 to 4 of the same seed; a separate number gives the cover a stream of
    // its own.
    Random rng = Random(entry.seed).Fork(77);
    const MoodLook look = LookOf(entry.mood);
    // Up to 25 degrees either way, so songs of one mood differ in tint.
    const double hue = look.hue + (rng.Uniform() - 0.5) * 50.0;
    const Rgb deep = Hsv(hue, look.sat, look.dark);
    const Rgb glow = Hsv(hue + look.hueSpan, look.sat * 0.9, look.light);
    // Halfway between the hues of the gradient's ends, or, in about three covers out of ten, on
    // the opposite side of the colour wheel.
    const Rgb accent = Hsv(hue + look.hueSpan * 0.5 + 180.0 * (rng.Chance(0.3) ? 1 : 0), std::min(1.0, look.sat + 0.15),
                           std::min(1.0, look.light * 1.05));
    const Rgb pale = Hsv(hue + look.hueSpan, look.sat * 0.35, std::min(1.0, look.light + 0.1));

    Canvas cv(kSize);
    const double angle = rng.Uniform() * 6.2832;
    const float gx = static_cast<float>(std::cos(angle)), gy = static_cast<float>(std::sin(angle));
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            // The pixel's position along the gradient direction, measured from the picture's
            // centre. Along an axis it runs from 0.05 to 0.95; along a diagonal it passes 0 and 1,
            // and Smooth clamps it.
            const float u = ((static_cast<float>(x) / kSize - 0.5f) * gx + (static_cast<float>(y) / kSize - 0.5f) * gy) * 0.9f + 0.5f;
            const float t = Smooth(0.0f, 1.0f, u);
            cv.At(x, y) = {deep.r + (glow.r - deep.r) * t, deep.g + (glow.g - deep.g) * t, deep.b + (glow.b - deep.b) * t};
        }

    const int style = rng.Range(0, 4);
    switch (style) {
    case 0: Sun(cv, rng, accent, glow); Bands(cv, rng, pale, deep); break;
    case 1: Rings(cv, rng, pale); Bokeh(cv, rng, accent, glow); break;
    case 2: Bokeh(cv, rng, accent, pale); Shards(cv, rng, glow, deep); break;
    case 3: Bands(cv, rng, accent, pale); Rings(cv, rng, glow); break;
    default: Shards(cv, rng, accent, pale); Sun(cv, rng, glow, accent); break;
    }
    // Drawn over each style, after its two motifs.
    Bokeh(cv, rng, pale, accent);

    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(kSize * kSize * 3));
    Random grain = rng.Fork(5);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const float dx = static_cast<float>(x) / kSize - 0.5f, dy = static_cast<float>(y) / kSize - 0.5f;
            // Full brightness within 0.2 of the picture's width from the centre, about 0.54 at the
            // middle of an edge and 0.45 in the corners.
            const float vignette = 1.0f - 0.55f * Smooth(0.25f, 0.75f, std::sqrt(dx * dx + dy * dy) * 1.25f);
            // One draw per pixel, shared by the three channels, so the grain changes brightness
            // rather than tint.
            const float noise = static_cast<float>(grain.Uniform() - 0.5) * 0.03f;
            const Rgb& p = cv.At(x, y);
            const float ch[3] = {p.r, p.g, p.b};
            for (int k = 0; k < 3; ++k) {
                // Clamped before the power, since a negative base with a fractional exponent is
                // not a number, and a value above 1 would not fit a byte.
                const float v = std::clamp(ch[k] * vignette + noise, 0.0f, 1.0f);
                // Rows from the top, three bytes per pixel in red, green, blue order. The exponent
                // lifts the middle tones a little: 0.5 is written as 136 rather than 128.
                rgb[static_cast<std::size_t>((y * kSize + x) * 3 + k)] =
                    static_cast<std::uint8_t>(std::lround(std::pow(v, 1.0f / 1.1f) * 255.0f));
            }
        }
    return rgb;
}

}  // namespace songgen
