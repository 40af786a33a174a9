// Converting a 1024 x 1024 PNG into the game's logo, as the wizard does after
// the user says yes: read and decode the file, scale it into the 256 square,
// choose the 255 colours, write the PCX. Goal: under 300 ms on a 2-core
// machine. The steps are also timed one by one, for information.
#include "media/LogoQuantizer.h"
#include "media/PcxWriter.h"
#include "platform/File.h"
#include "tests/support/TempDir.h"
#include "picture/PictureConversion.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRadialGradient>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

namespace {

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
BENCHMARK(BM_ConvertPng1024)->Unit(benchmark::kMillisecond)->UseRealTime();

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
    for (auto _ : state) {
        const auto logo = tavrin::media::quantizeLogo(rgba);
        benchmark::DoNotOptimize(tavrin::media::encodePcx(*logo));
    }
}
BENCHMARK(BM_QuantizeAndEncode256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
