// The wizard's two file dialogs as a person meets them: the real dialog, not
// the tests' answers. The filter shows the pattern first; the file's header
// is checked on confirmation while the dialog still shows, and the dialog
// closes after the check whatever it found; a file the game cannot take is
// then told, with the offer to convert it, in one box. Nothing is left on the
// machine.

#include "WizardFixture.h"
#include "desktop/FileDialogs.h"
#include "wizard/OpenDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <ostream>

namespace fs = std::filesystem;
using namespace tavrin;
using namespace tavrin::testing;

namespace {

enum class Media { GoodPicture, WidePicture, GoodSound, FastSound };

// The pattern the game's picture needs, then every picture the wizard can
// convert.
const QStringList kPictureFilters{
    QStringLiteral("*.pcx"), QStringLiteral("Imágenes (*.png *.jpg *.jpeg *.bmp *.gif *.pcx)")};
// Qt's dialog is the Linux one: what Debian's libsndfile reads.
const QStringList kSoundFilters{
    QStringLiteral("*.wav"),
    QStringLiteral("Sonidos (*.wav *.aif *.aiff *.au *.snd *.caf *.flac *.ogg *.oga *.mp3)")};

struct DialogCase {
    const char* name;
    const char* button;
    const char* field;
    Media media;
    bool confirm;        // false: the dialog is cancelled
    QStringList filters; // the first one is shown
    const char* title;
    QStringList messages;  // while the dialog shows
    QStringList questions; // once it has closed
    bool fieldTakesTheFile;
};

// The row's label, as the test listing shows it.
void PrintTo(const DialogCase& row, std::ostream* out) {
    *out << row.name;
}

class RealFileDialog : public WizardFixture, public ::testing::WithParamInterface<DialogCase> {
protected:
    void SetUp() override {
        WizardFixture::SetUp();
        fileDialogs = desktop::systemFileDialogs();
        open();
        click("botonsig");
    }

    fs::path file(Media media) const {
        switch (media) {
        case Media::GoodPicture:
            return game.picture();
        case Media::WidePicture: {
            const fs::path path = game.root() / "Media" / "wide24.pcx";
            writeFile(path, pcxBytes(128, 64, 8, 3));
            return path;
        }
        case Media::GoodSound:
            return game.sound();
        case Media::FastSound: {
            const fs::path path = game.root() / "Media" / "fast.wav";
            writeFile(path, wavBytes({.rate = 44100}));
            return path;
        }
        }
        return {};
    }
};

TEST_P(RealFileDialog, ChecksTheFileWhileItShowsAndThenCloses) {
    const DialogCase& row = GetParam();
    const QString chosen = QString::fromStdString(file(row.media).string());
    OpenDialog* openDialogs[] = {form->findChild<OpenDialog*>(QStringLiteral("OpenDialog1")),
                                 form->findChild<OpenDialog*>(QStringLiteral("OpenDialog2"))};

    // What the check found and whether the dialog showed when it ran.
    int checks = 0;
    bool showingDuringCheck = false;
    qsizetype messagesDuringCheck = -1;
    QPointer<QFileDialog> dialog;
    for (OpenDialog* openDialog : openDialogs) {
        ASSERT_NE(openDialog, nullptr);
        QObject::connect(openDialog, &OpenDialog::canClose, form.get(), [&] {
            ++checks;
            showingDuringCheck = dialog != nullptr && dialog->isVisible();
            messagesDuringCheck = boxes.messages.size();
        });
    }

    QStringList filters;
    QString shownFilter;
    QString title;
    // A dialog that stays open is closed by force after a long guard time,
    // so that a fault fails the test instead of hanging it.
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        if (dialog != nullptr)
            dialog->QDialog::done(QDialog::Rejected);
    });
    QTimer::singleShot(0, form.get(), [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); }, 10000));
        dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        guard.start(10000);
        filters = dialog->nameFilters();
        title = dialog->windowTitle();
        if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
            shownFilter = combo->currentText();
        if (!row.confirm) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        name->setText(chosen);
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(row.button);

    EXPECT_EQ(dialog, nullptr) << "the dialog is gone once it closed";
    EXPECT_EQ(title, QString::fromUtf8(row.title));
    EXPECT_EQ(filters, row.filters);
    EXPECT_EQ(shownFilter, row.filters.front());
    EXPECT_EQ(boxes.messages, row.messages);
    EXPECT_EQ(boxes.questions, row.questions);
    if (!row.confirm) {
        EXPECT_EQ(checks, 0);
        EXPECT_EQ(child<QLineEdit>(row.field)->text(), QString());
        return;
    }
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(showingDuringCheck) << "the check ran after the dialog had closed";
    EXPECT_EQ(messagesDuringCheck, row.messages.size())
        << "the check's messages came while the dialog showed";
    EXPECT_EQ(child<QLineEdit>(row.field)->text(),
              row.fieldTakesTheFile ? chosen : QStringLiteral(" "));
}

INSTANTIATE_TEST_SUITE_P(
    FileDialogs, RealFileDialog,
    ::testing::Values(
        DialogCase{"GoodPicture",
                   "Button1",
                   "ruta_foto",
                   Media::GoodPicture,
                   true,
                   kPictureFilters,
                   "Seleccionar imagen",
                   {},
                   {},
                   true},
        DialogCase{"WidePicture",
                   "Button1",
                   "ruta_foto",
                   Media::WidePicture,
                   true,
                   kPictureFilters,
                   "Seleccionar imagen",
                   {},
                   {QStringLiteral("Error: imágenes de 24 bits no son válidas!\nError: tamaño "
                                   "incorrecto, la imagen debe ser cuadrada.\n\nLa imagen no es "
                                   "un pcx de 256 colores de 64, 128 o 256 pixels. ¿Quieres "
                                   "convertirla?")},
                   false},
        DialogCase{"PictureCancelled",
                   "Button1",
                   "ruta_foto",
                   Media::GoodPicture,
                   false,
                   kPictureFilters,
                   "Seleccionar imagen",
                   {},
                   {},
                   false},
        DialogCase{"GoodSound",
                   "Button2",
                   "ruta_audio",
                   Media::GoodSound,
                   true,
                   kSoundFilters,
                   "Seleccionar audio",
                   {},
                   {},
                   true},
        DialogCase{"FastSound",
                   "Button2",
                   "ruta_audio",
                   Media::FastSound,
                   true,
                   kSoundFilters,
                   "Seleccionar audio",
                   {},
                   {QStringLiteral("Error: el sample rate ha de ser de 22kHz!\n\nEl audio no es "
                                   "un wav de 22khz, 8 bits y mono. ¿Quieres convertirlo?")},
                   false},
        DialogCase{"SoundCancelled",
                   "Button2",
                   "ruta_audio",
                   Media::GoodSound,
                   false,
                   kSoundFilters,
                   "Seleccionar audio",
                   {},
                   {},
                   false}),
    [](const ::testing::TestParamInfo<DialogCase>& row) { return std::string(row.param.name); });

// Every folder and file under `folder`, as paths relative to it.
QStringList everythingUnder(const QString& folder) {
    QStringList found;
    const QDir root(folder);
    for (const QFileInfo& entry :
         root.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        found.append(entry.fileName());
    return found;
}

// The dialogs above, run in a copy of this program whose home is a fresh
// folder: Qt's dialog would keep its history and last folder there.
TEST(FileDialogsStoreNothing, AFreshHomeStaysEmpty) {
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    for (const char* variable : {"XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        environment.remove(QString::fromLatin1(variable));
    QProcess copy;
    copy.setProcessEnvironment(environment);
    copy.setProcessChannelMode(QProcess::MergedChannels);
    copy.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=FileDialogs/RealFileDialog.*")});
    ASSERT_TRUE(copy.waitForFinished(240000));
    const QString output = QString::fromLocal8Bit(copy.readAll());
    ASSERT_EQ(copy.exitStatus(), QProcess::NormalExit) << output.toStdString();
    ASSERT_EQ(copy.exitCode(), 0) << output.toStdString();
    ASSERT_TRUE(output.contains(QStringLiteral("[       OK ] FileDialogs/RealFileDialog.")))
        << output.toStdString();
    EXPECT_EQ(everythingUnder(home.path()), QStringList());
}

} // namespace
