// Converting a 1024 x 1024 PNG into the game's logo, as the wizard does after
// the user says yes: read and decode the file, scale it into the 256 square,
// choose the 255 colours, write the PCX. Goal: under 300 ms on a 2-core
// machine. The steps are also timed one by one, for information; the times
// are the wall's ("Time") and the whole process's on all its threads
// ("CPU"), as the palette's rounds run on every core. The quantiser's
// "psnr_dB" is the logo's colours against the square's where it shows.
//
// Then the large pictures users bring, a camera's 3000 x 2000 JPEG and a
// 4096 x 4096 PNG, each converted as the program does and as it did with its
// detours (the whole file read to look at its first byte, an opaque picture
// premultiplied before scaling): the process's CPU time and its peak memory
// ("peak_MiB") for each, and whether both give the same bytes ("identical").
//
// To time a conversion as a whole process, against another program's:
// `bench_convert --pictures FOLDER` writes the three pictures there
// (logo.png, camera.jpg, large.png), `bench_convert --convert PICTURE PCX`
// converts one as tavrin-cli does.
#include "bench/PeakMemory.h"
#include "media/LogoQuantizer.h"
#include "media/LogoSquare.h"
#include "media/PcxWriter.h"
#include "picture/PictureConversion.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QRadialGradient>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

namespace {

using tavrin::bench::peakMiBAndReset;

using tavrin::testing::TempDir;

// The hard case for a palette: a photograph-like picture with a soft
// transparent edge, smooth light and sensor grain everywhere.
QImage photographicLogo(int edge) {
    QImage image(edge, edge, QImage::Format_ARGB32);
    std::mt19937 random(11);
    std::normal_distribution<double> grain(0.0, 5.0);
    for (int y = 0; y < edge; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < edge; ++x) {
            const double u = static_cast<double>(x) / edge, v = static_cast<double>(y) / edge;
            const double r = std::hypot(u - 0.5, v - 0.5);
            const double wave = std::sin(u * 23 + std::cos(v * 17)) * 0.5 + 0.5;
            const auto channel = [&](double c) {
                return std::clamp(static_cast<int>(std::lround(c + grain(random))), 0, 255);
            };
            const int alpha = std::clamp(static_cast<int>((0.48 - r) * 255 / 0.06), 0, 255);
            row[x] = qRgba(channel(60 + 170 * u * wave), channel(40 + 150 * v),
                           channel(90 + 120 * (1 - wave) * (1 - r)), alpha);
        }
    }
    return image;
}

struct Files {
    TempDir folder;
    QString png;
    std::string pcx;

    Files() {
        png = QString::fromStdString((folder / "picture.png").string());
        pcx = (folder / "picture.pcx").string();
        if (!photographicLogo(1024).save(png, "PNG"))
            std::abort();
    }
};

Files& files() {
    static Files made;
    return made;
}

void writePcx(const std::string& path, const std::string& bytes) {
    tavrin::platform::OutputFile file(path);
    file.write(bytes);
    file.close();
}

void BM_ConvertPng1024(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state) {
        const QImage picture = tavrin::readPicture(f.png);
        const std::optional<std::string> pcx = tavrin::convertToLogoPcx(picture);
        if (!pcx)
            state.SkipWithError("the conversion failed");
        else
            writePcx(f.pcx, *pcx);
    }
}
BENCHMARK(BM_ConvertPng1024)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

void BM_DecodePng1024(benchmark::State& state) {
    Files& f = files();
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrin::readPicture(f.png));
}
BENCHMARK(BM_DecodePng1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ScaleTo256(benchmark::State& state) {
    const QImage picture = tavrin::readPicture(files().png);
    for (auto _ : state)
        benchmark::DoNotOptimize(tavrin::logoSquare(picture));
}
BENCHMARK(BM_ScaleTo256)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QuantizeAndEncode256(benchmark::State& state) {
    const QImage square = tavrin::logoSquare(tavrin::readPicture(files().png))
                              .convertToFormat(QImage::Format_RGBA8888);
    tavrin::media::RgbaPicture rgba;
    rgba.width = square.width();
    rgba.height = square.height();
    rgba.pixels.resize(static_cast<std::size_t>(rgba.width * rgba.height) * 4);
    for (int y = 0; y < rgba.height; ++y)
        std::memcpy(rgba.pixels.data() + rgba.offset(0, y), square.constScanLine(y),
                    static_cast<std::size_t>(rgba.width) * 4);
    std::optional<tavrin::media::IndexedPicture> logo;
    for (auto _ : state) {
        logo = tavrin::media::quantizeLogo(rgba);
        benchmark::DoNotOptimize(tavrin::media::encodePcx(*logo));
    }
    double squaredError = 0;
    std::size_t shown = 0;
    for (std::size_t i = 0; i < logo->pixels.size(); ++i) {
        const std::uint8_t* const want = rgba.pixels.data() + i * 4;
        if (want[3] < tavrin::media::kVisibleAlpha)
            continue;
        const tavrin::media::Rgb& got = logo->palette[logo->pixels[i]];
        squaredError += std::pow(got.r - want[0], 2) + std::pow(got.g - want[1], 2) +
                        std::pow(got.b - want[2], 2);
        ++shown;
    }
    state.counters["psnr_dB"] =
        10 * std::log10(255.0 * 255.0 / (squaredError / (static_cast<double>(shown) * 3)));
}
BENCHMARK(BM_QuantizeAndEncode256)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// A camera's picture: smooth light, edges and sensor grain, opaque.
QImage photograph(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(5);
    std::uniform_int_distribution<int> grain(-6, 6);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const double u = static_cast<double>(x) / width, v = static_cast<double>(y) / height;
            const double wave = std::sin(u * 31 + std::cos(v * 13) * 3) * 0.5 + 0.5;
            const auto channel = [&](double c) {
                return std::clamp(static_cast<int>(c) + grain(random), 0, 255);
            };
            row[x] = qRgb(channel(40 + 180 * u * wave), channel(60 + 140 * v),
                          channel(200 - 120 * wave * v));
        }
    }
    return image;
}

struct LargeFiles {
    TempDir folder;
    QString jpeg;
    QString png;

    LargeFiles() {
        jpeg = QString::fromStdString((folder / "camera.jpg").string());
        png = QString::fromStdString((folder / "large.png").string());
        if (!photograph(3000, 2000).save(jpeg, "JPEG", 90) ||
            !photograph(4096, 4096).save(png, "PNG"))
            std::abort();
    }
};

LargeFiles& largeFiles() {
    static LargeFiles made;
    return made;
}

// The conversion with the detours it used to take: the whole file read to
// look at its first byte, and the picture premultiplied before scaling
// whether or not it has any transparency. The square it gives is opaque
// where the picture is, so the program's conversion of that square is what
// the old one gave.
std::optional<std::string> convertWithDetours(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    file.close();
    if (bytes.isEmpty() || bytes.front() == 10)
        return std::nullopt;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    const int edge = tavrin::media::logoEdge(picture.width(), picture.height());
    const tavrin::media::Placement place =
        tavrin::media::placeInSquare(picture.width(), picture.height(), edge);
    const QImage scaled =
        picture.convertToFormat(QImage::Format_ARGB32_Premultiplied)
            .scaled(place.width, place.height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGBA8888);
    QImage square(edge, edge, QImage::Format_RGBA8888);
    square.fill(Qt::transparent);
    for (int y = 0; y < scaled.height(); ++y)
        std::memcpy(square.scanLine(place.y + y) + static_cast<std::size_t>(place.x) * 4,
                    scaled.constScanLine(y), static_cast<std::size_t>(scaled.width()) * 4);
    return tavrin::convertToLogoPcx(square);
}

std::optional<std::string> convertAsTheProgramDoes(const QString& path) {
    return tavrin::convertToLogoPcx(tavrin::readPicture(path));
}

void convertLarge(benchmark::State& state, const QString& path, bool detours) {
    const std::optional<std::string> today = convertAsTheProgramDoes(path);
    const std::optional<std::string> before = convertWithDetours(path);
    if (!today || !before) {
        state.SkipWithError("the conversion failed");
        return;
    }
    peakMiBAndReset();
    for (auto _ : state)
        benchmark::DoNotOptimize(detours ? convertWithDetours(path)
                                         : convertAsTheProgramDoes(path));
    state.counters["peak_MiB"] = peakMiBAndReset();
    state.counters["identical"] = *today == *before ? 1 : 0;
}

void BM_ConvertJpeg3000x2000(benchmark::State& state) {
    convertLarge(state, largeFiles().jpeg, false);
}
BENCHMARK(BM_ConvertJpeg3000x2000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);

void BM_ConvertJpeg3000x2000WithDetours(benchmark::State& state) {
    convertLarge(state, largeFiles().jpeg, true);
}
BENCHMARK(BM_ConvertJpeg3000x2000WithDetours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(5);

void BM_ConvertPng4096(benchmark::State& state) {
    convertLarge(state, largeFiles().png, false);
}
BENCHMARK(BM_ConvertPng4096)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

void BM_ConvertPng4096WithDetours(benchmark::State& state) {
    convertLarge(state, largeFiles().png, true);
}
BENCHMARK(BM_ConvertPng4096WithDetours)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Iterations(3);

// One conversion as a whole process (see the top of this file).
int oneShot(int argc, char** argv) {
    const std::string what = argv[1];
    if (what == "--pictures" && argc == 3) {
        const std::string folder = argv[2];
        const auto path = [&folder](const char* name) {
            return QString::fromStdString(folder + "/" + name);
        };
        return photographicLogo(1024).save(path("logo.png"), "PNG") &&
                       photograph(3000, 2000).save(path("camera.jpg"), "JPEG", 90) &&
                       photograph(4096, 4096).save(path("large.png"), "PNG")
                   ? 0
                   : 1;
    }
    if (what == "--convert" && argc == 4) {
        const std::optional<std::string> pcx = tavrin::logoPcxFromFile(argv[2]);
        if (!pcx)
            return 1;
        writePcx(argv[3], *pcx);
        return 0;
    }
    std::fputs("bench_convert [--pictures FOLDER | --convert PICTURE PCX | benchmark options]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strncmp(argv[1], "--benchmark", 11) != 0)
        return oneShot(argc, argv);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
