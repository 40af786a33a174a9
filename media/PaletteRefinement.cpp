#include "media/PaletteRefinement.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <limits>
#include <mutex>
#include <numeric>
#include <system_error>
#include <thread>
#include <utility>

namespace tavrin::media {

namespace {

// Colours a thread takes at a time: enough that taking them costs nothing
// beside the work, few enough that a thread slow to start leaves the rest to
// the others.
constexpr std::size_t kBlock = 1024;

// Runs rounds of numbered blocks on the calling thread and a few helpers. A
// helper that is slow to wake (on a busy machine) takes no block and is not
// waited for: the caller takes whatever block nobody has, so a round never
// costs more than doing it alone. `work(block, slot)` gets the block's
// number and the slot of the thread doing it, 0 for the caller. The blocks
// are taken without a lock; the threads sleep and wake on a condition
// variable (libstdc++'s atomic waits can miss a wake-up where the system
// has no futex, as on Windows).
class Helpers {
public:
    using Work = std::function<void(std::size_t block, unsigned slot)>;

    Helpers(unsigned helpers, std::size_t blocks, Work work)
        : blocks_(static_cast<std::uint32_t>(blocks)), work_(std::move(work)) {
        threads_.reserve(helpers);
        // A helper the system will not start leaves its share to the others.
        try {
            for (unsigned slot = 1; slot <= helpers; ++slot)
                threads_.emplace_back([this, slot] { help(slot); });
        } catch (const std::system_error&) {
        }
    }
    Helpers(const Helpers&) = delete;
    Helpers& operator=(const Helpers&) = delete;

    ~Helpers() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& thread : threads_)
            thread.join();
    }

    // One round: returns once every block is done.
    void run() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            ++round_;
            done_.store(0, std::memory_order_relaxed);
            ticket_.store(std::uint64_t{round_} << 32, std::memory_order_release);
        }
        wake_.notify_all();
        take(0, round_);
        std::unique_lock<std::mutex> lock(mutex_);
        finished_.wait(lock, [this] { return done_.load(std::memory_order_acquire) == blocks_; });
    }

private:
    // Takes the round's blocks one by one until none is left, or until the
    // round is over (a late helper finds a newer round's ticket).
    void take(unsigned slot, std::uint32_t round) {
        for (;;) {
            std::uint64_t ticket = ticket_.load(std::memory_order_acquire);
            const std::uint32_t block = static_cast<std::uint32_t>(ticket);
            if (ticket >> 32 != round || block >= blocks_)
                return;
            if (!ticket_.compare_exchange_weak(ticket, ticket + 1, std::memory_order_acq_rel))
                continue;
            work_(block, slot);
            if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 == blocks_) {
                // Under the lock, so the caller is either still to look or
                // already waiting.
                const std::lock_guard<std::mutex> lock(mutex_);
                finished_.notify_all();
            }
        }
    }

    void help(unsigned slot) {
        std::uint32_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [&] { return stop_ || round_ != seen; });
                if (stop_)
                    return;
                seen = round_;
            }
            take(slot, seen);
        }
    }

    const std::uint32_t blocks_;
    const Work work_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    std::uint32_t round_ = 0; // under mutex_
    bool stop_ = false;       // under mutex_
    // The round in the high half, the next block to take in the low one.
    std::atomic<std::uint64_t> ticket_{0};
    std::atomic<std::uint32_t> done_{0};
    std::vector<std::thread> threads_;
};

struct Point {
    double r = 0, g = 0, b = 0;
};

double distance(const Point& a, const Point& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return std::sqrt(dr * dr + dg * dg + db * db);
}

Point pointOf(const Rgb& c) {
    return {static_cast<double>(c.r), static_cast<double>(c.g), static_cast<double>(c.b)};
}

double squaredDistance(const Point& a, const Point& b) {
    const double dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b;
    return dr * dr + dg * dg + db * db;
}

// The direction along which the entries spread most (the principal axis of
// their colours): two colours are at least as far apart as their places
// along it, which lets the search for the nearest entry stop early among
// entries sorted by place, soonest along this axis.
Point spreadAxis(const std::vector<Point>& points) {
    Point mean;
    for (const Point& p : points) {
        mean.r += p.r;
        mean.g += p.g;
        mean.b += p.b;
    }
    const auto n = static_cast<double>(points.size());
    mean = {mean.r / n, mean.g / n, mean.b / n};
    std::array<double, 6> c{}; // rr, rg, rb, gg, gb, bb
    for (const Point& p : points) {
        const double r = p.r - mean.r, g = p.g - mean.g, b = p.b - mean.b;
        c[0] += r * r;
        c[1] += r * g;
        c[2] += r * b;
        c[3] += g * g;
        c[4] += g * b;
        c[5] += b * b;
    }
    Point axis{1, 1, 1};
    for (int step = 0; step < 32; ++step) {
        const Point next{c[0] * axis.r + c[1] * axis.g + c[2] * axis.b,
                         c[1] * axis.r + c[3] * axis.g + c[4] * axis.b,
                         c[2] * axis.r + c[4] * axis.g + c[5] * axis.b};
        const double length = std::sqrt(squaredDistance(next, Point{}));
        if (length == 0)
            return {1 / std::sqrt(3.0), 1 / std::sqrt(3.0), 1 / std::sqrt(3.0)};
        axis = {next.r / length, next.g / length, next.b / length};
    }
    return axis;
}

double place(const Point& p, const Point& axis) {
    return p.r * axis.r + p.g * axis.g + p.b * axis.b;
}

struct Sums {
    std::uint64_t r = 0, g = 0, b = 0, count = 0;
};

// Hamerly's k-means: each colour keeps an upper bound on its distance to its
// entry and a lower bound on its distance to any other, so that most colours
// are settled without a search once the entries move little. The bounds only
// spare work: each colour's entry is the nearest (the lower index among
// equally near ones), whichever thread looks at it.
class Refinement {
public:
    Refinement(std::span<const ColourGroup> colours, std::span<const Rgb> palette)
        : colours_(colours), points_(colours.size()), centres_(palette.size()),
          half_(palette.size()), moved_(palette.size(), 0.0), neighbour_(palette.size(), 0),
          order_(palette.size()), sortedAt_(palette.size()), sortedPlace_(palette.size()),
          sortedCentre_(palette.size()), entry_(colours.size(), 0),
          upper_(colours.size(), std::numeric_limits<double>::infinity()),
          lower_(colours.size(), 0.0) {
        std::transform(palette.begin(), palette.end(), centres_.begin(), pointOf);
        axis_ = spreadAxis(centres_);
        std::transform(colours.begin(), colours.end(), points_.begin(), [](const ColourGroup& c) {
            const auto n = static_cast<double>(c.count);
            return Point{static_cast<double>(c.r) / n, static_cast<double>(c.g) / n,
                         static_cast<double>(c.b) / n};
        });
    }

    std::size_t blocks() const { return (colours_.size() + kBlock - 1) / kBlock; }

    void prepare(unsigned slots) {
        sums_.assign(static_cast<std::size_t>(slots) * centres_.size(), Sums{});
        changed_.assign(slots, 0);
    }

    // Before a round: what the search needs of the entries.
    void beginRound() {
        const std::size_t k = centres_.size();
        std::fill(half_.begin(), half_.end(), std::numeric_limits<double>::infinity());
        for (std::size_t i = 0; i < k; ++i)
            for (std::size_t j = i + 1; j < k; ++j) {
                const double d = squaredDistance(centres_[i], centres_[j]);
                if (d < half_[i]) {
                    half_[i] = d;
                    neighbour_[i] = static_cast<std::uint16_t>(j);
                }
                if (d < half_[j]) {
                    half_[j] = d;
                    neighbour_[j] = static_cast<std::uint16_t>(i);
                }
            }
        for (double& half : half_)
            half = std::sqrt(half) / 2;
        std::iota(order_.begin(), order_.end(), std::uint16_t{0});
        std::sort(order_.begin(), order_.end(), [this](std::uint16_t a, std::uint16_t b) {
            const double pa = place(centres_[a], axis_), pb = place(centres_[b], axis_);
            return pa < pb || (pa == pb && a < b);
        });
        for (std::size_t at = 0; at < k; ++at) {
            sortedCentre_[at] = centres_[order_[at]];
            sortedPlace_[at] = place(sortedCentre_[at], axis_);
            sortedAt_[order_[at]] = static_cast<std::uint16_t>(at);
        }
        // How far the entries moved last round loosens the bounds.
        largestMove_ = 0;
        secondMove_ = 0;
        largestMoved_ = 0;
        for (std::size_t i = 0; i < k; ++i) {
            if (moved_[i] > largestMove_) {
                secondMove_ = largestMove_;
                largestMove_ = moved_[i];
                largestMoved_ = i;
            } else if (moved_[i] > secondMove_) {
                secondMove_ = moved_[i];
            }
        }
        std::fill(sums_.begin(), sums_.end(), Sums{});
        std::fill(changed_.begin(), changed_.end(), 0);
    }

    // One block of colours: each to its nearest entry, added to the sums of
    // the thread's slot.
    void assign(std::size_t block, unsigned slot) {
        const std::size_t k = centres_.size();
        Sums* const sums = sums_.data() + static_cast<std::size_t>(slot) * k;
        const std::size_t first = block * kBlock;
        const std::size_t end = std::min(colours_.size(), first + kBlock);
        // Counted here and added once: the slots' counts share a cache line.
        std::uint64_t changed = 0;
        for (std::size_t at = first; at < end; ++at) {
            const ColourGroup& c = colours_[at];
            const Point& x = points_[at];
            std::size_t entry = entry_[at];
            // A colour not yet placed starts from the entry of the one
            // before it in its block, often a colour of nearly the same
            // shade: the search is as exact from there, and shorter.
            if (at > first && std::isinf(upper_[at]))
                entry = entry_[at - 1];
            upper_[at] += moved_[entry];
            lower_[at] -= entry == largestMoved_ ? secondMove_ : largestMove_;
            const double bound = std::max(half_[entry], lower_[at]);
            if (upper_[at] >= bound) {
                upper_[at] = distance(x, centres_[entry]);
                if (upper_[at] >= bound) {
                    entry = search(x, entry, upper_[at], lower_[at]);
                }
            }
            if (entry != entry_[at]) {
                ++changed;
                entry_[at] = static_cast<std::uint16_t>(entry);
            }
            Sums& s = sums[entry];
            s.r += c.r;
            s.g += c.g;
            s.b += c.b;
            s.count += c.count;
        }
        changed_[slot] += changed;
    }

    // After a round: each entry at the mean of its colours. False when no
    // colour changed entry, and the entries stay where they are.
    bool endRound(bool first) {
        const std::size_t k = centres_.size();
        std::uint64_t changed = 0;
        for (const std::uint64_t c : changed_)
            changed += c;
        const std::size_t slots = changed_.size();
        for (std::size_t i = 0; i < k; ++i) {
            Sums total;
            for (std::size_t slot = 0; slot < slots; ++slot) {
                const Sums& s = sums_[slot * k + i];
                total.r += s.r;
                total.g += s.g;
                total.b += s.b;
                total.count += s.count;
            }
            moved_[i] = 0;
            if (total.count == 0)
                continue;
            const auto n = static_cast<double>(total.count);
            const Point mean{static_cast<double>(total.r) / n, static_cast<double>(total.g) / n,
                             static_cast<double>(total.b) / n};
            moved_[i] = distance(mean, centres_[i]);
            centres_[i] = mean;
        }
        return first || changed > 0;
    }

    std::vector<Rgb> palette() const {
        std::vector<Rgb> out(centres_.size());
        const auto channel = [](double v) {
            return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        };
        std::transform(centres_.begin(), centres_.end(), out.begin(), [&](const Point& p) {
            return Rgb{channel(p.r), channel(p.g), channel(p.b)};
        });
        return out;
    }

private:
    // The nearest entry to `x` and, in `nearest` and `second`, its distance
    // and that of the next nearest. The search starts with `entry`, the
    // nearest last round, and its own nearest entry, which are often the
    // two, so that it stops soonest.
    std::size_t search(const Point& x, std::size_t entry, double& nearest, double& second) const {
        const double at = place(x, axis_);
        const std::size_t k = sortedPlace_.size();
        // Squared distances, compared as they are.
        double d1 = std::numeric_limits<double>::infinity();
        double d2 = d1;
        std::size_t best = 0;
        const auto consider = [&](std::size_t sorted) {
            const double d = squaredDistance(x, sortedCentre_[sorted]);
            const std::size_t candidate = order_[sorted];
            if (d < d1 || (d == d1 && candidate < best)) {
                d2 = d1;
                d1 = d;
                best = candidate;
            } else if (d < d2) {
                d2 = d;
            }
        };
        const std::size_t first = sortedAt_[entry];
        const std::size_t other = sortedAt_[neighbour_[entry]];
        consider(first);
        consider(other);
        const std::size_t start = static_cast<std::size_t>(
            std::lower_bound(sortedPlace_.begin(), sortedPlace_.end(), at) - sortedPlace_.begin());
        for (std::size_t up = start; up < k; ++up) {
            const double gap = sortedPlace_[up] - at;
            if (gap * gap > d2)
                break;
            if (up != first && up != other)
                consider(up);
        }
        for (std::size_t down = start; down-- > 0;) {
            const double gap = at - sortedPlace_[down];
            if (gap * gap > d2)
                break;
            if (down != first && down != other)
                consider(down);
        }
        nearest = std::sqrt(d1);
        second = std::sqrt(d2);
        return best;
    }

    std::span<const ColourGroup> colours_;
    std::vector<Point> points_;
    std::vector<Point> centres_;
    Point axis_;
    std::vector<double> half_;
    std::vector<double> moved_;
    double largestMove_ = 0;
    double secondMove_ = 0;
    std::size_t largestMoved_ = 0;
    std::vector<std::uint16_t> neighbour_;
    std::vector<std::uint16_t> order_;
    std::vector<std::uint16_t> sortedAt_;
    std::vector<double> sortedPlace_;
    std::vector<Point> sortedCentre_;
    std::vector<std::uint16_t> entry_;
    std::vector<double> upper_;
    std::vector<double> lower_;
    std::vector<Sums> sums_;
    std::vector<std::uint64_t> changed_;
};

} // namespace

std::vector<ColourGroup> opaqueColours(std::span<const std::uint8_t> rgba) {
    // The opaque pixels' colours sorted by a radix sort, a byte a pass, then
    // counted in runs.
    std::vector<std::uint32_t> keys;
    keys.reserve(rgba.size() / RgbaPicture::kChannels);
    for (std::size_t at = 0; at + 3 < rgba.size(); at += RgbaPicture::kChannels)
        if (rgba[at + 3] == 255)
            keys.push_back(std::uint32_t{rgba[at]} << 16 | std::uint32_t{rgba[at + 1]} << 8 |
                           rgba[at + 2]);
    std::vector<std::uint32_t> sorted(keys.size());
    for (unsigned shift = 0; shift < 24; shift += 8) {
        std::array<std::size_t, 257> start{};
        for (const std::uint32_t key : keys)
            ++start[(key >> shift & 255) + 1];
        std::partial_sum(start.begin(), start.end(), start.begin());
        for (const std::uint32_t key : keys)
            sorted[start[key >> shift & 255]++] = key;
        keys.swap(sorted);
    }
    std::vector<ColourGroup> colours;
    for (std::size_t at = 0; at < keys.size();) {
        const std::uint32_t key = keys[at];
        std::uint64_t count = 0;
        for (; at < keys.size() && keys[at] == key; ++at)
            ++count;
        colours.push_back(
            {(key >> 16) * count, (key >> 8 & 255) * count, (key & 255) * count, count});
    }
    return colours;
}

namespace {

unsigned channelOf(const ColourGroup& c, unsigned channel) {
    const std::uint64_t sum = channel == 0 ? c.r : channel == 1 ? c.g : c.b;
    return static_cast<unsigned>(sum / c.count);
}

struct Box {
    std::size_t begin = 0, end = 0; // in the order of the cut
    double error = 0;               // the squared error about its mean
    unsigned channel = 0;           // the one it spreads most along
};

void measure(std::span<const ColourGroup> colours, const std::vector<std::uint32_t>& order,
             Box& box) {
    std::array<double, 3> sum{}, squares{};
    double count = 0;
    for (std::size_t at = box.begin; at < box.end; ++at) {
        const ColourGroup& c = colours[order[at]];
        const auto n = static_cast<double>(c.count);
        for (unsigned channel = 0; channel < 3; ++channel) {
            const double v = channelOf(c, channel);
            sum[channel] += v * n;
            squares[channel] += v * v * n;
        }
        count += n;
    }
    box.error = 0;
    double widest = -1;
    for (unsigned channel = 0; channel < 3; ++channel) {
        const double spread = squares[channel] - sum[channel] * sum[channel] / count;
        box.error += spread;
        if (spread > widest) {
            widest = spread;
            box.channel = channel;
        }
    }
    // A box of one colour is not cut, however rounding left its error.
    if (box.end - box.begin < 2)
        box.error = 0;
}

} // namespace

std::vector<Rgb> medianCut(std::span<const ColourGroup> colours, std::size_t entries) {
    if (colours.empty() || entries == 0)
        return {};
    std::vector<std::uint32_t> order(colours.size());
    std::iota(order.begin(), order.end(), 0U);
    std::vector<Box> boxes(1);
    boxes[0].end = colours.size();
    measure(colours, order, boxes[0]);
    while (boxes.size() < entries) {
        std::size_t worst = 0;
        for (std::size_t i = 1; i < boxes.size(); ++i)
            if (boxes[i].error > boxes[worst].error)
                worst = i;
        const Box box = boxes[worst];
        if (box.error <= 0)
            break;
        // The weighted median of the box's channel, by a count of its values.
        std::array<double, 256> weight{};
        double total = 0;
        for (std::size_t at = box.begin; at < box.end; ++at) {
            const ColourGroup& c = colours[order[at]];
            weight[channelOf(c, box.channel)] += static_cast<double>(c.count);
            total += static_cast<double>(c.count);
        }
        unsigned low = 0, high = 255;
        while (weight[low] == 0)
            ++low;
        while (weight[high] == 0)
            --high;
        unsigned median = low;
        for (double below = weight[low]; median + 1 < high && below < total / 2;)
            below += weight[++median];
        const auto middle = std::partition(
            order.begin() + static_cast<std::ptrdiff_t>(box.begin),
            order.begin() + static_cast<std::ptrdiff_t>(box.end),
            [&](std::uint32_t at) { return channelOf(colours[at], box.channel) <= median; });
        Box lower = box, upper = box;
        lower.end = upper.begin = static_cast<std::size_t>(middle - order.begin());
        measure(colours, order, lower);
        measure(colours, order, upper);
        boxes[worst] = lower;
        boxes.push_back(upper);
    }
    std::vector<Rgb> palette;
    palette.reserve(boxes.size());
    for (const Box& box : boxes) {
        std::uint64_t r = 0, g = 0, b = 0, count = 0;
        for (std::size_t at = box.begin; at < box.end; ++at) {
            const ColourGroup& c = colours[order[at]];
            r += c.r;
            g += c.g;
            b += c.b;
            count += c.count;
        }
        const auto mean = [count](std::uint64_t sum) {
            return static_cast<std::uint8_t>((sum + count / 2) / count);
        };
        palette.push_back({mean(r), mean(g), mean(b)});
    }
    return palette;
}

std::vector<Rgb> refinePalette(std::span<const ColourGroup> colours, std::span<const Rgb> palette,
                               int rounds, unsigned threads) {
    if (palette.size() < 2 || colours.empty() || rounds <= 0)
        return {palette.begin(), palette.end()};
    Refinement refinement(colours, palette);
    const std::size_t blocks = refinement.blocks();
    const unsigned helpers =
        static_cast<unsigned>(std::min<std::size_t>(std::max(threads, 1U), blocks) - 1);
    refinement.prepare(helpers + 1);
    Helpers team(helpers, blocks, [&refinement](std::size_t block, unsigned slot) {
        refinement.assign(block, slot);
    });
    for (int round = 0; round < rounds; ++round) {
        refinement.beginRound();
        team.run();
        if (!refinement.endRound(round == 0))
            break;
    }
    return refinement.palette();
}

unsigned quantizerThreads() {
    // A few threads are enough for a logo's colours; more would spend longer
    // starting than working.
    constexpr unsigned kMostThreads = 8;
    return std::clamp(std::thread::hardware_concurrency(), 1U, kMostThreads);
}

} // namespace tavrin::media
