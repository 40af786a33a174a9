#include "ModalRun.h"
#include "RecordingBoxes.h"
#include "media/PcxWriter.h"
#include "tests/support/Files.h"
#include "tests/support/Media.h"
#include "tests/support/TempDir.h"
#include "windows/JpegPicture.h"
#include "windows/LogoPreview.h"
#include "windows/Unit3.h"

#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <ostream>

using tavrin::JpegPicture;
using tavrin::TForm3;

namespace {

// Opens the window modally and runs action inside its event loop.
bool execWith(QDialog& dialog, const std::function<void()>& action) {
    return tavrin::testing::runModal(
        dialog, [&] { dialog.exec(); }, action);
}

// Asks for the size as the wizard does, starting from `size`, with action
// run inside the window's event loop; empty when the window had to be closed
// by force.
std::optional<int> askWith(TForm3& form, int size, const std::string& logo,
                           const std::function<void()>& action) {
    int answer = 0;
    if (!tavrin::testing::runModal(
            form, [&] { answer = form.askSize(size, logo); }, action))
        return std::nullopt;
    return answer;
}

std::optional<int> askWith(TForm3& form, int size, const std::function<void()>& action) {
    return askWith(form, size, {}, action);
}

QPushButton* button(QWidget& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromUtf8(name));
}

void click(QWidget& form, const char* name) {
    QPushButton* target = button(form, name);
    ASSERT_NE(target, nullptr) << name;
    QTest::mouseClick(target, Qt::LeftButton);
}

struct SizeButton {
    const char* name;
    int size;
    QColor square; // the colour of its square in the picture
    // The square as the game draws it on 800 x 600, scaled to the picture.
    QRectF squareArea() const { return {12 * 0.8, 150 * 0.8, size * 0.8, size * 0.8}; }
};

void PrintTo(const SizeButton& button, std::ostream* out) {
    *out << button.name;
}

const SizeButton sizeButtons[] = {
    {"Button1", 256, QColor(40, 120, 255)},
    {"Button2", 128, QColor(40, 205, 70)},
    {"Button3", 64, QColor(255, 90, 40)},
};

class SizeChooserButton : public ::testing::TestWithParam<SizeButton> {};

} // namespace

TEST_P(SizeChooserButton, StoresItsSizeAndCloses) {
    TForm3 form;
    EXPECT_EQ(askWith(form, 0, [&] { click(form, GetParam().name); }), GetParam().size);
    EXPECT_FALSE(form.isVisible());
}

TEST_P(SizeChooserButton, LiesOnItsOwnSquareInThePicture) {
    TForm3 form;
    const QPushButton* target = button(form, GetParam().name);
    ASSERT_NE(target, nullptr);
    const auto* image1 = form.findChild<JpegPicture*>(QStringLiteral("Image1"));
    ASSERT_NE(image1, nullptr);
    const QPoint centre = target->geometry().center() - image1->pos();

    for (const SizeButton& other : sizeButtons) {
        const bool inside = other.squareArea().contains(centre);
        if (other.size >= GetParam().size) {
            EXPECT_TRUE(inside) << "outside the " << other.size << " square";
        } else {
            EXPECT_FALSE(inside) << "inside the smaller " << other.size << " square";
        }
    }

    const QImage picture = tavrin::jpegImage(tavrin::decodeJpegData(tavrin::chooserPictureJpeg()));
    ASSERT_FALSE(picture.isNull());
    const QColor under = picture.pixelColor(centre);
    const QColor expected = GetParam().square;
    constexpr int tolerance = 24;
    EXPECT_NEAR(under.red(), expected.red(), tolerance) << under.name().toStdString();
    EXPECT_NEAR(under.green(), expected.green(), tolerance) << under.name().toStdString();
    EXPECT_NEAR(under.blue(), expected.blue(), tolerance) << under.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeChooserButton, ::testing::ValuesIn(sizeButtons),
                         [](const ::testing::TestParamInfo<SizeButton>& row) {
                             return std::string(row.param.name);
                         });

namespace {

struct OtherClose {
    const char* name;
    std::function<void(TForm3&)> close;
};

void PrintTo(const OtherClose& way, std::ostream* out) {
    *out << way.name;
}

class SizeChooserClosedWithoutChoice : public ::testing::TestWithParam<OtherClose> {};

} // namespace

TEST_P(SizeChooserClosedWithoutChoice, KeepsTheSizeTheCallerSet) {
    TForm3 form;
    EXPECT_EQ(askWith(form, 256, [&] { GetParam().close(form); }), 256);
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Ways, SizeChooserClosedWithoutChoice,
    ::testing::Values(OtherClose{"CloseBox", [](TForm3& form) { form.close(); }},
                      OtherClose{"Escape",
                                 [](TForm3& form) {
                                     QTest::keyClick(button(form, "Button1"), Qt::Key_Escape);
                                 }}),
    [](const ::testing::TestParamInfo<OtherClose>& row) { return std::string(row.param.name); });

TEST(SizeChooser, EachOpeningStartsFromWhatTheCallerSet) {
    TForm3 form;
    EXPECT_EQ(askWith(form, 256, [&] { click(form, "Button3"); }), 64);

    // Back in step 2 and Next again: the wizard asks again from 256, and the
    // earlier choice is not what a close keeps.
    EXPECT_EQ(askWith(form, 256, [&] { form.close(); }), 256);
    EXPECT_EQ(askWith(form, 256, [&] { click(form, "Button2"); }), 128);
}

TEST(SizeChooser, DecodesThePictureWhenFirstShownAndPaintsIt) {
    tavrin::testing::RecordingBoxes boxes;
    TForm3 form;
    auto* image1 = form.findChild<JpegPicture*>(QStringLiteral("Image1"));
    ASSERT_NE(image1, nullptr);
    image1->setBoxes(boxes);
    EXPECT_FALSE(image1->isDecoded());

    form.show();
    EXPECT_TRUE(image1->isDecoded());
    EXPECT_EQ(image1->image().size(), QSize(640, 480));

    const QImage painted = image1->grab().toImage();
    const QImage decoded = tavrin::jpegImage(tavrin::decodeJpegData(image1->jpeg()));
    for (const QPoint at : {QPoint(400, 100), QPoint(320, 240), QPoint(639, 479)}) {
        EXPECT_EQ(painted.pixel(at), decoded.pixel(at)) << at.x() << "," << at.y();
    }
    form.hide();
    EXPECT_TRUE(boxes.messages.isEmpty());
}

namespace {

// A chooser's picture that cannot be shown, and what the user is told.
struct BrokenPicture {
    const char* name;
    QByteArray (*make)();
    const char* told;
};

void PrintTo(const BrokenPicture& broken, std::ostream* out) {
    *out << broken.name;
}

class SizeChooserBrokenPicture : public ::testing::TestWithParam<BrokenPicture> {};

} // namespace

TEST_P(SizeChooserBrokenPicture, IsReportedInWordsAndTheButtonsStillWork) {
    tavrin::testing::RecordingBoxes boxes;
    TForm3 form;
    auto* image1 = form.findChild<JpegPicture*>(QStringLiteral("Image1"));
    ASSERT_NE(image1, nullptr);
    image1->setBoxes(boxes);
    image1->setJpeg(GetParam().make());

    const std::optional<int> chosen = askWith(form, 256, [&] {
        // The report comes once the window is up, not from inside its painting.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !boxes.messages.isEmpty(); }, 5000));
        click(form, "Button2");
    });
    ASSERT_EQ(boxes.messages.size(), 1);
    EXPECT_EQ(boxes.messages.front().toStdString(), GetParam().told);
    EXPECT_TRUE(image1->image().isNull());
    EXPECT_EQ(chosen, 128);

    // Opening it again does not report the same failure twice.
    ASSERT_TRUE(execWith(form, [&] { form.close(); }));
    EXPECT_EQ(boxes.messages.size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, SizeChooserBrokenPicture,
    ::testing::Values(
        BrokenPicture{"CutShort", [] { return tavrin::chooserPictureJpeg().left(2000); },
                      "No se ha podido mostrar la imagen de los tamaños del logo (sus datos se "
                      "acaban antes que la imagen). Puedes elegir el tamaño con los botones "
                      "igualmente."},
        BrokenPicture{"NotAJpeg", [] { return QByteArray("GIF89a, not a JPEG"); },
                      "No se ha podido mostrar la imagen de los tamaños del logo (sus datos no "
                      "son una imagen JPEG). Puedes elegir el tamaño con los botones "
                      "igualmente."},
        BrokenPicture{"TwelveBitSamples",
                      [] {
                          const std::string made = tavrin::testing::withJpegPrecision(
                              tavrin::chooserPictureJpeg().toStdString(), 12);
                          return QByteArray(made.data(), static_cast<qsizetype>(made.size()));
                      },
                      "No se ha podido mostrar la imagen de los tamaños del logo (es un JPEG de "
                      "un tipo que este programa no sabe leer). Puedes elegir el tamaño con los "
                      "botones igualmente."}),
    [](const ::testing::TestParamInfo<BrokenPicture>& row) { return std::string(row.param.name); });

TEST(SizeChooser, TabGoesFromTheLargestSizeToTheSmallest) {
    TForm3 form;
    QPushButton* first = button(form, "Button1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->nextInFocusChain(), button(form, "Button2"));
    EXPECT_EQ(button(form, "Button2")->nextInFocusChain(), button(form, "Button3"));
}

namespace {

struct ChooserKey {
    const char* name;
    const char* focus; // the button that has the focus
    Qt::Key key;
    int size; // what the window answers, asked from 0
};

// The row's label, as the test listing shows it.
void PrintTo(const ChooserKey& row, std::ostream* out) {
    *out << row.name;
}

class SizeChooserKeys : public ::testing::TestWithParam<ChooserKey> {};

} // namespace

// Enter and Space press the focused button; Esc closes without a choice.
TEST_P(SizeChooserKeys, PressTheFocusedButtonOrClose) {
    TForm3 form;
    bool focused = false;
    const std::optional<int> chosen = askWith(form, 0, [&] {
        QPushButton* target = button(form, GetParam().focus);
        ASSERT_NE(target, nullptr);
        target->setFocus(Qt::TabFocusReason);
        focused = form.focusWidget() == target;
        QTest::keyClick(target, GetParam().key);
    });
    EXPECT_TRUE(focused);
    EXPECT_EQ(chosen, GetParam().size);
    EXPECT_FALSE(form.isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    FocusAndKey, SizeChooserKeys,
    ::testing::Values(ChooserKey{"Size256Return", "Button1", Qt::Key_Return, 256},
                      ChooserKey{"Size128Return", "Button2", Qt::Key_Return, 128},
                      ChooserKey{"Size64KeypadEnter", "Button3", Qt::Key_Enter, 64},
                      ChooserKey{"Size128Space", "Button2", Qt::Key_Space, 128},
                      ChooserKey{"Size64Escape", "Button3", Qt::Key_Escape, 0}),
    [](const ::testing::TestParamInfo<ChooserKey>& row) { return std::string(row.param.name); });

namespace {

// A 64 x 64 logo whose left half is palette index 0 and right half magenta.
std::string halfSeeThroughLogo(const tavrin::testing::TempDir& folder) {
    tavrin::media::IndexedPicture logo;
    logo.width = 64;
    logo.height = 64;
    logo.palette[0] = {0, 0, 0};
    logo.palette[1] = {255, 0, 255};
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            logo.pixels.push_back(x < 32 ? 0 : 1);
    const std::string path = (folder / "logo.pcx").string();
    tavrin::testing::writeFile(path, tavrin::media::encodePcx(logo));
    return path;
}

// Whether the window shows the logo's magenta at `logoSide`, and the
// screenshot itself at `seeThrough`.
struct Shown {
    bool logo;
    bool screenshotThrough;
};

Shown shownAt(TForm3& form, QPoint logoSide, QPoint seeThrough) {
    const QImage window = form.grab().toImage();
    const QImage picture = tavrin::jpegImage(tavrin::decodeJpegData(tavrin::chooserPictureJpeg()));
    return {window.pixelColor(logoSide) == QColor(255, 0, 255),
            window.pixel(seeThrough) == picture.pixel(seeThrough)};
}

} // namespace

// The 128 square of the picture spans 9.6 to 112 across and 120 to 222.4 down;
// the 64 square 9.6 to 60.8 and 120 to 171.2.
TEST(SizeChooser, PreviewsTheLogoInTheSquareOfTheButtonUnderTheMouseOrWithTheFocus) {
    tavrin::testing::TempDir folder;
    TForm3 form;
    std::optional<Shown> hovered128, focused64, neither, beforeHover;
    const std::optional<int> chosen = askWith(form, 256, halfSeeThroughLogo(folder), [&] {
        for (const char* name : {"Button1", "Button2", "Button3"})
            button(form, name)->clearFocus();
        neither = shownAt(form, {86, 170}, {35, 190});
        QTest::mouseMove(&form, QPoint(600, 400));
        QTest::mouseMove(button(form, "Button2"));
        hovered128 = shownAt(form, {86, 170}, {35, 190});
        QTest::mouseMove(&form, QPoint(600, 400));
        button(form, "Button3")->setFocus(Qt::TabFocusReason);
        focused64 = shownAt(form, {48, 165}, {20, 165});
        beforeHover = shownAt(form, {86, 200}, {35, 200});
        click(form, "Button2");
    });
    EXPECT_EQ(chosen, 128);
    ASSERT_TRUE(neither && hovered128 && focused64 && beforeHover);
    EXPECT_FALSE(neither->logo) << "no button under the mouse or focused: the screenshot alone";
    EXPECT_TRUE(neither->screenshotThrough);
    EXPECT_TRUE(hovered128->logo) << "the logo fills the 128 square";
    EXPECT_TRUE(hovered128->screenshotThrough) << "index 0 lets the screenshot show";
    EXPECT_TRUE(focused64->logo) << "the focused button's square";
    EXPECT_TRUE(focused64->screenshotThrough);
    EXPECT_FALSE(beforeHover->logo) << "only in the 64 square now";
}

TEST(SizeChooser, AFileThatIsNoPcxShowsNoPreview) {
    tavrin::testing::TempDir folder;
    const std::string path = (folder / "logo.pcx").string();
    tavrin::testing::writeFile(path, std::string(300, 'x'));
    TForm3 form;
    std::optional<Shown> hovered;
    askWith(form, 256, path, [&] {
        QTest::mouseMove(&form, QPoint(600, 400));
        QTest::mouseMove(button(form, "Button2"));
        hovered = shownAt(form, {86, 170}, {35, 190});
        form.close();
    });
    ASSERT_TRUE(hovered.has_value());
    EXPECT_TRUE(hovered->screenshotThrough);
    EXPECT_EQ(form.findChild<tavrin::LogoPreview*>(QStringLiteral("LogoPreview"))->logo(),
              QImage());
}
