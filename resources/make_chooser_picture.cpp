// Draws the size chooser's screenshot: a first-person view of a game arena
// with the three logo squares over it, where the game would draw the logo
// (at 12, 150 on an 800 x 600 screen, here scaled to 640 x 480), and writes
// it as a JPEG. Run by hand; the program only carries the result.
//
//   make_chooser_picture OUTPUT.jpg

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <vector>
// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

namespace {

constexpr int width = 640;
constexpr int height = 480;
constexpr double scale = 640.0 / 800.0;

// Where the arena's lines meet: a little above the centre, as seen by a
// player standing on the floor.
const QPointF vanishing(320, 236);

// The far wall and the outline of the two side walls.
constexpr double farLeft = 200;
constexpr double farRight = 440;
constexpr double farTop = 170;
constexpr double farBottom = 300;
constexpr double nearTop = 40;

// Fixed pseudo-random numbers: the picture comes out the same on every run.
class Noise {
public:
    double next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ULL << 53);
    }

private:
    std::uint64_t state_ = 0x7461767269ULL;
};

struct Square {
    int edge;
    QColor colour;
    const char* label;
    QRect button; // the chooser's button that lies on this square
};

// Largest first: each smaller square is drawn over the larger ones.
const std::array<Square, 3> squares = {{
    {256, QColor(40, 120, 255), "256x256", QRect(136, 288, 81, 17)},
    {128, QColor(40, 205, 70), "128x128", QRect(72, 200, 49, 17)},
    {64, QColor(255, 90, 40), "64x64", QRect(24, 136, 41, 17)},
}};

QRectF squareRect(int edge) {
    return {12 * scale, 150 * scale, edge * scale, edge * scale};
}

QFont boldFont(int pixels) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(true);
    font.setPixelSize(pixels);
    return font;
}

// Text with a dark outline, readable over any part of the scene.
void outlinedText(QPainter& painter, QPointF baseline, const QString& text, const QFont& font,
                  const QColor& fill) {
    QPainterPath path;
    path.addText(baseline, font, text);
    painter.setPen(QPen(QColor(0, 0, 0, 220), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(path);
}

void drawSky(QPainter& painter, Noise& noise) {
    QLinearGradient sky(0, 0, 0, farBottom);
    sky.setColorAt(0.0, QColor(8, 10, 32));
    sky.setColorAt(0.45, QColor(38, 28, 78));
    sky.setColorAt(0.8, QColor(150, 70, 80));
    sky.setColorAt(1.0, QColor(230, 140, 80));
    painter.fillRect(0, 0, width, height, sky);

    painter.setPen(Qt::NoPen);
    for (int i = 0; i < 140; ++i) {
        const double x = noise.next() * width;
        const double y = noise.next() * 160;
        const int light = 120 + static_cast<int>(noise.next() * 135);
        painter.setBrush(QColor(light, light, std::min(255, light + 30), 200));
        const double r = noise.next() < 0.9 ? 0.7 : 1.3;
        painter.drawEllipse(QPointF(x, y), r, r);
    }

    // A moon over the arena.
    QRadialGradient moon(QPointF(486, 62), 46, QPointF(470, 48));
    moon.setColorAt(0.0, QColor(255, 236, 210));
    moon.setColorAt(0.7, QColor(214, 170, 150));
    moon.setColorAt(1.0, QColor(120, 80, 100));
    painter.setBrush(moon);
    painter.drawEllipse(QPointF(486, 62), 40, 40);
    painter.setBrush(QColor(90, 60, 80, 90));
    painter.drawEllipse(QPointF(476, 74), 8, 6);
    painter.drawEllipse(QPointF(500, 52), 5, 4);
}

// A side wall seen in perspective: stone courses that run towards the
// vanishing point and block joints that crowd together with distance.
void drawSideWall(QPainter& painter, bool left) {
    const double nearX = left ? 0 : width;
    const double farX = left ? farLeft : farRight;
    const QPolygonF wall({{nearX, nearTop}, {farX, farTop}, {farX, farBottom}, {nearX, height}});

    painter.save();
    QPainterPath clip;
    clip.addPolygon(wall);
    painter.setClipPath(clip);
    QLinearGradient shade(nearX, 0, farX, 0);
    shade.setColorAt(0.0, QColor(122, 98, 82));
    shade.setColorAt(1.0, QColor(58, 46, 44));
    painter.fillPath(clip, shade);

    constexpr int courses = 14;
    auto at = [&](double depth, double rise) {
        // depth: 0 near, 1 far; rise: 0 top, 1 bottom.
        const double x = nearX + (farX - nearX) * depth;
        const double top = nearTop + (farTop - nearTop) * depth;
        const double bottom = height + (farBottom - height) * depth;
        return QPointF(x, top + (bottom - top) * rise);
    };
    painter.setPen(QPen(QColor(30, 22, 22, 200), 1.2));
    for (int c = 1; c < courses; ++c) {
        painter.drawLine(at(0, c / double(courses)), at(1, c / double(courses)));
    }
    // Joints: equal steps along the wall, foreshortened towards the back.
    for (int c = 0; c < courses; ++c) {
        const double offset = (c % 2 == 0) ? 0.0 : 0.5;
        for (int j = 0; j < 9; ++j) {
            const double along = (j + offset) / 9.0;
            const double depth = along / (along + (1 - along) * 3.2);
            painter.drawLine(at(depth, c / double(courses)), at(depth, (c + 1) / double(courses)));
        }
    }
    // Wall lamps.
    for (const double depth : {0.25, 0.62}) {
        const QPointF lamp = at(depth, 0.3);
        QRadialGradient glow(lamp, 34 * (1.2 - depth));
        glow.setColorAt(0.0, QColor(255, 230, 140, 230));
        glow.setColorAt(0.3, QColor(255, 190, 80, 120));
        glow.setColorAt(1.0, QColor(255, 160, 60, 0));
        painter.setPen(Qt::NoPen);
        painter.setBrush(glow);
        painter.drawEllipse(lamp, 34 * (1.2 - depth), 34 * (1.2 - depth));
    }
    painter.restore();

    painter.setPen(QPen(QColor(40, 30, 30), 2));
    painter.drawLine(QPointF(nearX, nearTop), QPointF(farX, farTop));
}

void drawFarWall(QPainter& painter) {
    const QRectF wall(farLeft, farTop, farRight - farLeft, farBottom - farTop);
    QLinearGradient shade(0, farTop, 0, farBottom);
    shade.setColorAt(0.0, QColor(70, 58, 60));
    shade.setColorAt(1.0, QColor(44, 38, 42));
    painter.fillRect(wall, shade);
    painter.setPen(QPen(QColor(26, 20, 22, 200), 1));
    for (double y = farTop + 13; y < farBottom; y += 13) {
        painter.drawLine(QPointF(farLeft, y), QPointF(farRight, y));
    }
    // A lit doorway in the middle of the far wall.
    const QRectF door(294, 222, 52, 78);
    QLinearGradient light(0, door.top(), 0, door.bottom());
    light.setColorAt(0.0, QColor(120, 230, 255));
    light.setColorAt(1.0, QColor(20, 120, 170));
    painter.setPen(QPen(QColor(20, 30, 40), 3));
    painter.setBrush(light);
    painter.drawRect(door);
    painter.setPen(Qt::NoPen);
    QRadialGradient spill(QPointF(320, 300), 90);
    spill.setColorAt(0.0, QColor(120, 220, 255, 110));
    spill.setColorAt(1.0, QColor(120, 220, 255, 0));
    painter.setBrush(spill);
    painter.drawEllipse(QPointF(320, 300), 90, 40);
}

// Floor tiles in perspective: rows at equal steps of depth, columns that run
// to the vanishing point.
void drawFloor(QPainter& painter) {
    const QPolygonF floor(
        {{0, height}, {farLeft, farBottom}, {farRight, farBottom}, {width, height}});
    painter.save();
    QPainterPath clip;
    clip.addPolygon(floor);
    painter.setClipPath(clip);

    std::vector<double> rows;
    for (int i = 0;; ++i) {
        const double y = vanishing.y() + (height - vanishing.y()) / (1 + 0.55 * i);
        rows.push_back(y);
        if (y < farBottom) {
            break;
        }
    }
    constexpr int columns = 24;
    auto column = [&](int c, double y) {
        const double bottomX = -640 + c * (1920.0 / columns);
        const double t = (y - vanishing.y()) / (height - vanishing.y());
        return QPointF(vanishing.x() + (bottomX - vanishing.x()) * t, y);
    };
    painter.setPen(QPen(QColor(20, 20, 26), 1));
    for (std::size_t r = 0; r + 1 < rows.size(); ++r) {
        for (int c = 0; c < columns; ++c) {
            const QPolygonF tile({column(c, rows[r]), column(c + 1, rows[r]),
                                  column(c + 1, rows[r + 1]), column(c, rows[r + 1])});
            const bool dark = (static_cast<int>(r) + c) % 2 == 0;
            const double fade = 1.0 - 0.45 * double(r) / double(rows.size());
            const int base = dark ? 52 : 78;
            painter.setBrush(QColor(static_cast<int>(base * fade), static_cast<int>(base * fade),
                                    static_cast<int>((base + 14) * fade)));
            painter.drawPolygon(tile);
        }
    }
    painter.restore();
}

// A glowing pickup floating over the floor.
void drawPickup(QPainter& painter) {
    const QPointF centre(392, 330);
    painter.setPen(Qt::NoPen);
    QRadialGradient glow(centre, 30);
    glow.setColorAt(0.0, QColor(120, 255, 140, 160));
    glow.setColorAt(1.0, QColor(120, 255, 140, 0));
    painter.setBrush(glow);
    painter.drawEllipse(centre, 30, 30);
    painter.setBrush(QColor(0, 0, 0, 90));
    painter.drawEllipse(QPointF(centre.x(), 352), 14, 4);
    painter.setPen(QPen(QColor(20, 80, 30), 1.5));
    painter.setBrush(QColor(90, 230, 110));
    painter.drawRoundedRect(QRectF(centre.x() - 9, centre.y() - 12, 18, 22), 4, 4);
    painter.setBrush(QColor(230, 255, 230));
    painter.setPen(Qt::NoPen);
    painter.drawRect(QRectF(centre.x() - 2, centre.y() - 8, 4, 14));
    painter.drawRect(QRectF(centre.x() - 7, centre.y() - 3, 14, 4));
}

void drawWeapon(QPainter& painter) {
    painter.setPen(QPen(QColor(16, 18, 24), 2));
    QLinearGradient metal(470, 480, 600, 360);
    metal.setColorAt(0.0, QColor(70, 76, 90));
    metal.setColorAt(0.6, QColor(150, 160, 178));
    metal.setColorAt(1.0, QColor(96, 104, 120));
    painter.setBrush(metal);
    painter.drawPolygon(QPolygonF({{448, 480}, {512, 384}, {586, 372}, {640, 404}, {640, 480}}));

    QLinearGradient barrel(500, 380, 590, 330);
    barrel.setColorAt(0.0, QColor(46, 50, 60));
    barrel.setColorAt(0.5, QColor(120, 128, 146));
    barrel.setColorAt(1.0, QColor(40, 44, 52));
    painter.setBrush(barrel);
    painter.drawPolygon(QPolygonF({{506, 394}, {536, 334}, {570, 330}, {592, 378}}));
    painter.setBrush(QColor(18, 20, 26));
    painter.drawEllipse(QPointF(553, 332), 17, 6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(90, 230, 255));
    painter.drawEllipse(QPointF(553, 332), 8, 3);

    // Energy cells along the body.
    for (int i = 0; i < 4; ++i) {
        const QPointF at(530 + i * 22, 410 + i * 4);
        QRadialGradient cell(at, 9);
        cell.setColorAt(0.0, QColor(200, 255, 255));
        cell.setColorAt(1.0, QColor(40, 160, 220));
        painter.setBrush(cell);
        painter.drawRoundedRect(QRectF(at.x() - 7, at.y() - 4, 14, 8), 3, 3);
    }
}

void drawCrosshair(QPainter& painter) {
    const QPointF c(width / 2.0, height / 2.0);
    painter.setPen(QPen(QColor(120, 255, 120), 2));
    painter.drawLine(QPointF(c.x() - 12, c.y()), QPointF(c.x() - 4, c.y()));
    painter.drawLine(QPointF(c.x() + 4, c.y()), QPointF(c.x() + 12, c.y()));
    painter.drawLine(QPointF(c.x(), c.y() - 12), QPointF(c.x(), c.y() - 4));
    painter.drawLine(QPointF(c.x(), c.y() + 4), QPointF(c.x(), c.y() + 12));
}

void drawHud(QPainter& painter) {
    // Health, bottom left.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawRoundedRect(QRectF(10, 432, 132, 40), 6, 6);
    painter.setBrush(QColor(230, 40, 40));
    painter.drawRect(QRectF(26, 440, 8, 24));
    painter.drawRect(QRectF(18, 448, 24, 8));
    outlinedText(painter, {52, 466}, QStringLiteral("100"), boldFont(30), QColor(255, 210, 60));

    // Ammunition, bottom right, over the weapon.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 120));
    painter.drawRoundedRect(QRectF(510, 432, 120, 40), 6, 6);
    painter.setBrush(QColor(230, 190, 70));
    for (int i = 0; i < 3; ++i) {
        painter.drawRoundedRect(QRectF(520 + i * 9, 442, 6, 22), 3, 3);
    }
    outlinedText(painter, {560, 466}, QStringLiteral("25"), boldFont(30), QColor(255, 210, 60));

    // Score and time, top corners.
    outlinedText(painter, {12, 28}, QStringLiteral("Frags: 7"), boldFont(16),
                 QColor(120, 220, 255));
    outlinedText(painter, {560, 28}, QStringLiteral("04:32"), boldFont(16), QColor(120, 220, 255));
}

// The three squares: each ring shows its own colour over the scene, with the
// size written at its lower left corner and a solid plate under the
// chooser's button so the button is framed in its square's colour.
void drawSquares(QPainter& painter) {
    for (std::size_t i = 0; i < squares.size(); ++i) {
        QPainterPath ring;
        ring.addRect(squareRect(squares[i].edge));
        if (i + 1 < squares.size()) {
            QPainterPath inner;
            inner.addRect(squareRect(squares[i + 1].edge));
            ring = ring.subtracted(inner);
        }
        QColor tint = squares[i].colour;
        tint.setAlpha(96);
        painter.fillPath(ring, tint);
    }
    painter.setBrush(Qt::NoBrush);
    for (const Square& square : squares) {
        painter.setPen(QPen(square.colour, 2));
        painter.drawRect(squareRect(square.edge));
    }
    for (const Square& square : squares) {
        painter.setPen(QPen(square.colour.darker(180), 1));
        painter.setBrush(square.colour);
        painter.drawRoundedRect(QRectF(square.button).adjusted(-3, -3, 3, 3), 3, 3);
        const QRectF area = squareRect(square.edge);
        outlinedText(painter, {area.left() + 4, area.bottom() - 4}, QString::fromUtf8(square.label),
                     boldFont(11), Qt::white);
    }
}

bool writeJpeg(const QImage& picture, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (file == nullptr) {
        return false;
    }
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, file);
    info.image_width = static_cast<JDIMENSION>(picture.width());
    info.image_height = static_cast<JDIMENSION>(picture.height());
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 92, TRUE);
    // Full colour resolution: the squares' edges and the small labels keep
    // their colours instead of bleeding into the scene.
    for (int c = 0; c < info.num_components; ++c) {
        info.comp_info[c].h_samp_factor = 1;
        info.comp_info[c].v_samp_factor = 1;
    }
    info.optimize_coding = TRUE;
    jpeg_start_compress(&info, TRUE);
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    while (info.next_scanline < info.image_height) {
        // libjpeg's API takes rows as non-const even though it only reads them.
        auto* row = const_cast<JSAMPLE*>(rgb.constScanLine(static_cast<int>(info.next_scanline)));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return std::fclose(file) == 0;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_chooser_picture OUTPUT.jpg\n");
        return 2;
    }
    // Text needs the font machinery, not a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);

    QImage picture(width, height, QImage::Format_RGB32);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    Noise noise;
    drawSky(painter, noise);
    drawFarWall(painter);
    drawSideWall(painter, true);
    drawSideWall(painter, false);
    drawFloor(painter);
    drawPickup(painter);
    drawSquares(painter);
    drawWeapon(painter);
    drawCrosshair(painter);
    drawHud(painter);
    painter.end();

    if (!writeJpeg(picture, argv[1])) {
        std::fprintf(stderr, "make_chooser_picture: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
