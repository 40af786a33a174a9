// The logo players see at each size: the package's texture is the size the
// logo is drawn at, and the size chooser previews exactly what the game's
// DrawTile draws of it.
#include "ModalRun.h"
#include "WizardFixture.h"
#include "media/LogoTexture.h"
#include "media/PcxWriter.h"
#include "windows/LogoPreview.h"
#include "windows/Unit3.h"

#include <QImage>
#include <ostream>
#include <span>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

// The game's tool, with the package's texture read as the build starts it:
// what the tool imports.
class TextureReadingTool : public build::Tool {
public:
    TextureReadingTool(std::shared_ptr<build::Tool> tool, fs::path texture)
        : tool_(std::move(tool)), texture_(std::move(texture)) {}

    bool start(const std::vector<std::string>& arguments) override {
        if (fs::exists(texture_))
            imported = readFile(texture_);
        return tool_->start(arguments);
    }
    std::optional<build::StartFailure> startFailure() const override {
        return tool_->startFailure();
    }
    bool hasEnded() override { return tool_->hasEnded(); }
    bool waitForEnd(std::chrono::milliseconds timeout) override {
        return tool_->waitForEnd(timeout);
    }
    void stop() override { tool_->stop(); }
    std::optional<int> exitCode() override { return tool_->exitCode(); }

    std::string imported;

private:
    std::shared_ptr<build::Tool> tool_;
    fs::path texture_;
};

// A small reference of the game's Canvas.DrawTile(Tex, XL, YL, U, V, UL,
// VL): the region UL x VL of the texture at U, V, stretched to XL x YL, the
// texture repeating past its edges; a masked texture's index 0 draws
// nothing (alpha 0 here).
QImage drawTile(const media::IndexedPicture& texture, int xl, int yl, int u, int v, int ul,
                int vl) {
    QImage screen(xl, yl, QImage::Format_ARGB32);
    for (int y = 0; y < yl; ++y) {
        for (int x = 0; x < xl; ++x) {
            const int tu = ((u + x * ul / xl) % texture.width + texture.width) % texture.width;
            const int tv = ((v + y * vl / yl) % texture.height + texture.height) % texture.height;
            const std::uint8_t index =
                texture.pixels[static_cast<std::size_t>(tv * texture.width + tu)];
            const media::Rgb& c = texture.palette[index];
            screen.setPixel(x, y, index == 0 ? qRgba(0, 0, 0, 0) : qRgb(c.r, c.g, c.b));
        }
    }
    return screen;
}

// A logo of `edge` in many colours, see-through outside a disc and in a
// square hole off its centre.
std::string logoPicture(int edge) {
    media::IndexedPicture logo;
    logo.width = edge;
    logo.height = edge;
    for (int i = 1; i < 256; ++i)
        logo.palette[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i),
                                                     static_cast<std::uint8_t>((i * 5) % 256),
                                                     static_cast<std::uint8_t>(255 - i)};
    for (int y = 0; y < edge; ++y) {
        for (int x = 0; x < edge; ++x) {
            const double dx = (x + 0.5) / edge - 0.5, dy = (y + 0.5) / edge - 0.5;
            const bool outside = dx * dx + dy * dy > 0.45 * 0.45;
            const bool hole = dx > 0.05 && dx < 0.2 && dy > -0.2 && dy < -0.05;
            const int colour = 1 + (x * 64 / edge + 3 * (y * 64 / edge)) % 255;
            logo.pixels.push_back(outside || hole ? 0 : static_cast<std::uint8_t>(colour));
        }
    }
    return media::encodePcx(logo);
}

struct Sizes {
    int picture;
    int chosen;
};

void PrintTo(const Sizes& row, std::ostream* out) {
    *out << row.picture << " drawn at " << row.chosen;
}

const char* buttonFor(int size) {
    return size == 256 ? "Button1" : size == 128 ? "Button2" : "Button3";
}

class TextureSize : public WizardFixture, public ::testing::WithParamInterface<Sizes> {};

} // namespace

TEST_P(TextureSize, TheImportedTextureIsTheChosenSizeAndThePreviewIsWhatTheGameDraws) {
    const int size = GetParam().chosen;
    const fs::path picture = game.root() / "Media" / "escudo.pcx";
    const std::string pictureBytes = logoPicture(GetParam().picture);
    writeFile(picture, pictureBytes);

    auto tool = std::make_shared<TextureReadingTool>(
        std::make_shared<build::GameTool>(installationIn(game.rootString()).layout()),
        game.root() / "milogo" / "Textures" / "logo.pcx");
    nextTool = tool;
    open();
    // Out of the way of the chooser's buttons, where the mouse goes.
    form->move(700, 0);
    // The real size chooser, its button for `size` under the mouse, then pressed.
    TForm3 chooser;
    QImage preview;
    WizardEnvironment env = environment();
    env.askSize = [&](int offered, const std::string& logo) {
        int answer = 0;
        runModal(
            chooser, [&] { answer = chooser.askSize(offered, logo); },
            [&] {
                auto* button =
                    chooser.findChild<QPushButton*>(QString::fromLatin1(buttonFor(size)));
                QTest::mouseMove(&chooser, QPoint(600, 400));
                QTest::mouseMove(button);
                auto* shown = chooser.findChild<LogoPreview*>(QStringLiteral("LogoPreview"));
                // The mouse's arrival may take a turn of the event loop.
                const bool arrived =
                    QTest::qWaitFor([&] { return shown->logo().width() == size; }, 2000);
                EXPECT_TRUE(arrived);
                preview = shown->logo();
                QTest::mouseClick(button, Qt::LeftButton);
            });
        return answer;
    };
    form->setEnvironment(env);
    click("botonsig");
    fillStep2(QStringLiteral("milogo"), picture.string(), game.sound());
    click("botonsig");
    ASSERT_EQ(state->paso, 3) << boxes.messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(state->tamano_logo, size);
    click("compilar");
    ASSERT_EQ(state->paso, 4) << boxes.messages.join(QLatin1Char('|')).toStdString();

    // The tool imported an S x S texture.
    const std::string dimensions = std::to_string(size) + "x" + std::to_string(size);
    EXPECT_NE(readFile(game.system() / "milogo.u")
                  .find("Texture: KestalLogo from Textures\\logo.pcx, " + dimensions + "\r\n"),
              std::string::npos)
        << readFile(game.system() / "milogo.u");
    const std::optional<media::IndexedPicture> texture =
        media::decodeGameLogo(std::span<const unsigned char>(
            reinterpret_cast<const unsigned char*>(tool->imported.data()), tool->imported.size()));
    ASSERT_TRUE(texture.has_value());
    ASSERT_EQ(texture->width, size);
    ASSERT_EQ(texture->height, size);
    if (GetParam().picture == size) {
        EXPECT_EQ(tool->imported, pictureBytes) << "a picture of the drawn size goes as it is";
    }
    EXPECT_EQ(readFile(picture), pictureBytes) << "the user's picture is never changed";

    // The chooser showed what the game draws, pixel for pixel.
    const QImage drawn = drawTile(*texture, size, size, 0, 0, size, size);
    ASSERT_EQ(preview.size(), QSize(size, size));
    const QImage shown = preview.convertToFormat(QImage::Format_ARGB32);
    int opaque = 0;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const QRgb inGame = drawn.pixel(x, y);
            if (qAlpha(inGame) == 0) {
                ASSERT_EQ(qAlpha(shown.pixel(x, y)), 0) << x << "," << y;
                continue;
            }
            ++opaque;
            ASSERT_EQ(shown.pixel(x, y), inGame) << x << "," << y;
        }
    }
    EXPECT_GT(opaque, size * size / 2) << "the logo's disc shows";
}

INSTANTIATE_TEST_SUITE_P(PictureAndChosen, TextureSize,
                         ::testing::Values(Sizes{64, 64}, Sizes{64, 128}, Sizes{64, 256},
                                           Sizes{128, 64}, Sizes{128, 128}, Sizes{128, 256},
                                           Sizes{256, 64}, Sizes{256, 128}, Sizes{256, 256}),
                         [](const ::testing::TestParamInfo<Sizes>& row) {
                             return std::to_string(row.param.picture) + "DrawnAt" +
                                    std::to_string(row.param.chosen);
                         });
