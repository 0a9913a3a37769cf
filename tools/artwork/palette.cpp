/*
 * Reduces full-colour pictures to 256 colours. fitPalette counts a picture's colours, has
 * medianCut choose starting entries, refines them and sets them between the two lists of static
 * colours. toIndexed then maps each pixel to a palette through nearestIndex. Fitting and mapping
 * both measure with weightedDistance, so an entry is fitted by the same rule by which pixels later
 * choose it.
 */
#include "palette.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace {

// One distinct colour and the number of pixels that have it. Working on these instead of pixels
// keeps the cost tied to the number of colours, while the count still gives common colours their
// weight.
struct Bin
{
    std::array<int, 3> rgb;
    int count;
};

constexpr std::array<int, 3> channelWeights = {2, 4, 3};

// With channels from 0 to 255 the sum is at most 9 * 255 * 255 = 585225, far below the cap that
// keeps the conversion to int in range. The fraction is dropped, so two entries less than 1 apart
// in distance can tie.
int weightedDistance(const std::array<double, 3> &a, const std::array<int, 3> &b)
{
    double sum = 0;
    for (int c = 0; c < 3; ++c) {
        const double d = a[c] - b[c];
        sum += channelWeights[c] * d * d;
    }
    return int(std::min(sum, 2.0e9));
}

std::array<int, 3> channels(QRgb colour)
{
    return {qRed(colour), qGreen(colour), qBlue(colour)};
}

// Median cut: the box with the largest squared error is split at the weighted
// median of its widest channel until there are as many boxes as colours
// wanted. It gives the starting colours for the refinement below.
std::vector<std::array<double, 3>> medianCut(std::vector<Bin> &bins, int wanted)
{
    // A half-open range of bins. The boxes together cover every bin once without overlap, so
    // sorting inside one box leaves the others intact.
    struct Box
    {
        size_t begin, end;
    };
    auto meanOf = [&](const Box &box) {
        std::array<double, 3> sum{};
        double n = 0;
        for (size_t i = box.begin; i < box.end; ++i) {
            for (int c = 0; c < 3; ++c)
                sum[c] += double(bins[i].rgb[c]) * bins[i].count;
            n += bins[i].count;
        }
        for (double &s : sum)
            s /= n;
        return sum;
    };
    // Returns the box's squared error around its mean, weighted by channel and pixel count, and
    // sets widest to the channel that adds most to it. Two one-pixel bins with green 0 and 10 have
    // mean 5 and give 4 * 25 * 2 = 200.
    auto errorOf = [&](const Box &box, int *widest) {
        const auto mean = meanOf(box);
        std::array<double, 3> spread{};
        for (size_t i = box.begin; i < box.end; ++i)
            for (int c = 0; c < 3; ++c) {
                const double d = bins[i].rgb[c] - mean[c];
                spread[c] += channelWeights[c] * d * d * bins[i].count;
            }
        *widest = int(std::max_element(spread.begin(), spread.end()) - spread.begin());
        return spread[0] + spread[1] + spread[2];
    };

    std::vector<Box> boxes{{0, bins.size()}};
    while (int(boxes.size()) < wanted) {
        int best = -1, bestChannel = 0;
        double bestError = 0;
        for (size_t b = 0; b < boxes.size(); ++b) {
            // A box of one bin cannot be divided; splitting it would leave an empty box, whose
            // mean divides by zero.
            if (boxes[b].end - boxes[b].begin < 2)
                continue;
            int channel = 0;
            const double error = errorOf(boxes[b], &channel);
            if (error > bestError) {
                bestError = error;
                best = int(b);
                bestChannel = channel;
            }
        }
        if (best < 0)
            break; // fewer distinct colours than wanted
        Box &box = boxes[best];
        std::sort(bins.begin() + box.begin, bins.begin() + box.end,
                  [&](const Bin &a, const Bin &b) { return a.rgb[bestChannel] < b.rgb[bestChannel]; });
        long long total = 0;
        for (size_t i = box.begin; i < box.end; ++i)
            total += bins[i].count;
        // Finds the first bin at which half the pixels are reached. Counts 5, 1, 1 split after the
        // first bin, since 2 * 5 >= 7. Counts 1, 1, 6 never get there before the loop ends one bin
        // short of the end, so the last bin still forms the upper box.
        long long running = 0;
        size_t split = box.begin + 1;
        for (size_t i = box.begin; i < box.end - 1; ++i) {
            running += bins[i].count;
            split = i + 1;
            if (2 * running >= total)
                break;
        }
        // The order matters: box refers into boxes, and push_back may move the vector's storage,
        // so box must be read and shortened first.
        const Box upper{split, box.end};
        box.end = split;
        boxes.push_back(upper);
    }
    std::vector<std::array<double, 3>> centres;
    for (const Box &box : boxes)
        centres.push_back(meanOf(box));
    return centres;
}

} // namespace

QList<QRgb> staticColoursFirst()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),     qRgb(0, 128, 0),     qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128),   qRgb(0, 128, 128),   qRgb(192, 192, 192),
            qRgb(192, 220, 192), qRgb(166, 202, 240)};
}

// In fitPalette's result these take indexes 246 to 255, which puts white last, as the first list
// puts black at 0.
QList<QRgb> staticColoursLast()
{
    return {qRgb(255, 251, 240), qRgb(160, 160, 164), qRgb(128, 128, 128), qRgb(255, 0, 0),
            qRgb(0, 255, 0),     qRgb(255, 255, 0),   qRgb(0, 0, 255),     qRgb(255, 0, 255),
            qRgb(0, 255, 255),   qRgb(255, 255, 255)};
}

// The order differs from the static lists: here grey 128 is at index 7 and grey 192 at 8, while
// staticColoursFirst has grey 192 at 7.
QList<QRgb> sixteenColours()
{
    return {qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
            qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(128, 128, 128),
            qRgb(192, 192, 192), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
            qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
}

// On a tie the lowest index wins, so black maps to entry 0 even when the palette holds spare
// blacks further on. An empty palette gives 0.
int nearestIndex(QRgb colour, const QList<QRgb> &palette)
{
    const auto c = channels(colour);
    const std::array<double, 3> target = {double(c[0]), double(c[1]), double(c[2])};
    int best = 0, bestDistance = INT32_MAX;
    for (int i = 0; i < palette.size(); ++i) {
        const int d = weightedDistance(target, channels(palette[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

QList<QRgb> fitPalette(const QImage &image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QHash<QRgb, int> histogram;
    for (int y = 0; y < rgb.height(); ++y) {
        // Format_RGB32 stores each pixel as one 32-bit QRgb, which permits this cast. The top byte
        // is forced to 0xff below so that a colour has a single key in the histogram.
        const auto *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            ++histogram[line[x] | 0xff000000u];
    }
    std::vector<Bin> bins;
    bins.reserve(histogram.size());
    for (auto it = histogram.cbegin(); it != histogram.cend(); ++it)
        bins.push_back({channels(it.key()), it.value()});
    // A fixed order keeps the output the same from run to run.
    std::sort(bins.begin(), bins.end(), [](const Bin &a, const Bin &b) { return a.rgb < b.rgb; });

    const QList<QRgb> first = staticColoursFirst(), last = staticColoursLast();
    const int fitted = 256 - int(first.size() + last.size());
    // medianCut reorders the bins it is given, so it gets a copy and bins keeps its fixed order.
    std::vector<Bin> work = bins;
    std::vector<std::array<double, 3>> centres = medianCut(work, fitted);

    // Refinement (Lloyd's): every colour goes to its nearest entry, fixed or
    // fitted, and each fitted entry moves to the mean of what it was given.
    // The fitted ones thus stop duplicating the static colours.
    std::vector<std::array<double, 3>> fixedColours;
    for (QRgb c : first + last)
        fixedColours.push_back({double(qRed(c)), double(qGreen(c)), double(qBlue(c))});
    for (int round = 0; round < 12; ++round) {
        // For each fitted entry: three channel totals and, in the fourth place, the pixel count.
        // The entries move after all bins are assigned, so a round compares every bin with the
        // same centres.
        std::vector<std::array<double, 4>> sums(centres.size());
        for (const Bin &bin : bins) {
            // best stays -1 when a static colour is at least as near as every fitted one. Such a
            // bin is skipped and pulls no entry towards it.
            int best = -1, bestDistance = INT32_MAX;
            for (const auto &f : fixedColours)
                bestDistance = std::min(bestDistance, weightedDistance(f, bin.rgb));
            for (size_t i = 0; i < centres.size(); ++i) {
                const int d = weightedDistance(centres[i], bin.rgb);
                if (d < bestDistance) {
                    bestDistance = d;
                    best = int(i);
                }
            }
            if (best < 0)
                continue;
            for (int c = 0; c < 3; ++c)
                sums[best][c] += double(bin.rgb[c]) * bin.count;
            sums[best][3] += bin.count;
        }
        // An entry that was given nothing stays where it was, which avoids a division by zero.
        // Otherwise it takes the weighted mean: three pixels of red 100 and one of 200 give 125.
        for (size_t i = 0; i < centres.size(); ++i)
            if (sums[i][3] > 0)
                for (int c = 0; c < 3; ++c)
                    centres[i][c] = sums[i][c] / sums[i][3];
    }

    QList<QRgb> middle;
    for (const auto &c : centres)
        middle.append(qRgb(qRound(c[0]), qRound(c[1]), qRound(c[2])));
    // A picture with few colours leaves spare entries; they are filled with
    // black so the palette always has its 256 entries.
    while (middle.size() < fitted)
        middle.append(qRgb(0, 0, 0));
    // Dark to light, with equal greys ordered by value so the result is definite. This happens
    // before the lists are joined, because the static colours must keep their places at the ends.
    std::sort(middle.begin(), middle.end(),
              [](QRgb a, QRgb b) { return qGray(a) != qGray(b) ? qGray(a) < qGray(b) : a < b; });
    return first + middle + last;
}

// The palette may have at most 256 entries, since each index is stored in one byte.
QImage toIndexed(const QImage &image, const QList<QRgb> &palette)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    QImage indexed(rgb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(palette);
    // Remembers the index found for each colour, so the search through the palette runs once per
    // distinct colour and not once per pixel.
    QHash<QRgb, uchar> cache;
    for (int y = 0; y < rgb.height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        uchar *out = indexed.scanLine(y);
        for (int x = 0; x < rgb.width(); ++x) {
            const QRgb colour = in[x] | 0xff000000u;
            auto it = cache.constFind(colour);
            if (it == cache.constEnd())
                it = cache.insert(colour, uchar(nearestIndex(colour, palette)));
            out[x] = *it;
        }
    }
    return indexed;
}
