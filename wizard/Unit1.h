#pragma once

#include "build/BuildRun.h"
#include "build/GameTool.h"
#include "build/ToolRuns.h"
#include "media/WavCheck.h"
#include "picture/PictureConversion.h"
#include "wizard/Flow.h"
#include "wizard/WizardState.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class BackgroundWork;
class Boxes;
class OpenDialog;
struct StepScreen;
namespace desktop {
class FileDialogs;
}

// Where the wizard finds the world around it. The program uses the real
// folders, windows and tool; tests give their own.
struct WizardEnvironment {
    // Opens the size chooser modally, starting from `size`, with the logo
    // file `logo` to preview; returns the size chosen, or `size` when the
    // window was closed without a choice. Empty: the size stays.
    std::function<int(int size, const std::string& logo)> askSize;
    // Opens the About window modally; it hides `mainWindow` when it shows.
    std::function<void(QWidget* mainWindow)> showAbout;
    // The game tool a build in the game installation runs.
    std::function<std::unique_ptr<build::Tool>(const game::Installation& game)> makeTool;
    // The messages and questions.
    std::shared_ptr<Boxes> boxes;
    // The picture's and the sound's open dialogs, the save dialog of a
    // converted picture, and step 1's choice of the game folder.
    std::shared_ptr<desktop::FileDialogs> fileDialogs;
    // The clock the build's waits are measured against; empty: the steady clock.
    std::function<std::chrono::steady_clock::time_point()> now;
};

WizardEnvironment defaultEnvironment();

// The main window: the whole wizard, four steps in one group box. The
// package work and the build are the core's; the window turns clicks into
// its calls and its answers into screens and boxes.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(WizardState& state, WizardEnvironment environment = defaultEnvironment(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    void setEnvironment(WizardEnvironment environment) { environment_ = std::move(environment); }

public Q_SLOTS:
    void inicializar();
    void actualizarestado();
    void cancelar();
    void dialogoabrir();
    void buscaraudio();
    void setproperties1();
    void setproperties2();
    void pillarruta(const QString& fileName, tavrin::Boxes& boxes);
    void OpenDialog2CanClose(const QString& fileName, tavrin::Boxes& boxes);
    void activaaudio();
    void compila();
    void crearuz();
    void limpiartodo();
    // Step 4's "Añadir líneas": the two lines into the server's
    // configuration, once the user has said which file.
    void anadirlineas();
    // Step 1's "Elegir carpeta del juego...": the game folder the user
    // chooses instead of the one found, when it holds the game's tool.
    void elegircarpeta();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    // Step 1's line about the game folder and its chooser, made with the
    // controls and shown when the folder was not found where the program is
    // or was started (GameFolderStep.cpp).
    void createGameFolderControls();
    void showGameFolder();
    // Where the messages and questions go.
    Boxes& boxes() const { return *environment_.boxes; }
    void showScreen(const StepScreen& screen);
    // Shows `screen` with what it holds besides its fixed texts.
    void showStep(Screen screen);
    void showServerLines();
    void focusForward();
    // Carries out what the flow says `action` does in the present step.
    void follow(Action action);
    // Whether it worked: the flow goes on only then.
    bool carryOut(Effect effect);
    bool nextInStep2();
    bool checkTypedMedia();
    bool pictureTaken() const;
    bool fitTexture();
    // A picture the image dialog found that the game cannot take, offered
    // for conversion; the field gets the converted file when it is made.
    void offerChosenPictureConversion();
    bool offerChosenSoundConversion();
    // The sound's checks, the memo line and the field, as the sound dialog
    // makes them on a confirmed file; true when the game takes the sound.
    bool judgeSound(const QString& fileName, tavrin::Boxes& boxes);
    bool build();
    // The package made again when a failed build took it, then the build;
    // nothing when the package could not be made.
    std::optional<build::BuildOutcome> runBuild();
    // While the game runs from the folder: whether the user wants to try
    // again now (it has been told which program runs).
    bool askAgainWhileTheGameRuns(const build::BuildOutcome& outcome);
    void limpiar();
    QString packageName() const;
    // What the build's waits do to the window: the bar, and painting.
    build::WaitHooks waitHooks();
    // Asks whether the running build's tool is to be stopped; true once the
    // user has said so.
    bool askToStop();
    // What an interrupted build left in the game folder is settled before
    // anything else, and the user told when it is worth telling.
    void recoverConfiguration();
    bool preparePackage();
    void setMemoLine(int index, const QString& text);
    QPlainTextEdit* memo();
    // The picture in `path` read off the window's thread, with what the user
    // is to be told of its refusal added to `told`; nothing when the user
    // cancelled the reading.
    std::optional<PictureRead> readChosenPicture(const QString& path,
                                                 std::vector<std::string>& told);
    // The folder the file dialogs open in: where the file work stands.
    QString dialogFolder() const;

    WizardState& state_;
    WizardEnvironment environment_;
    // A picture the image dialog found that the game cannot take, and its
    // file: offered for conversion once the dialog has closed.
    QImage toConvert_;
    QString toConvertFrom_;
    // What the check said of it, told in the offer's box.
    std::vector<std::string> pictureRefusals_;
    // A sound the game cannot take, offered for conversion once its dialog
    // has closed; empty when there is none.
    QString soundToConvert_;
    // What the check said of it.
    media::WavVerdict soundVerdict_;
    // Reading and converting pictures and converting sounds, off the
    // window's thread.
    std::unique_ptr<BackgroundWork> pictureWork_;
    bool busy_ = false;
    // How many lines about the server's configuration step 4 put below the
    // server lines.
    int serverLines_ = 0;
    bool closePending_ = false;
    bool stopRequested_ = false;
    bool askingToStop_ = false;

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    QLineEdit* nombre_logo = nullptr;
    QLineEdit* ruta_foto = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* compilar = nullptr;
    QPushButton* botonlineas = nullptr;
    QLineEdit* ruta_audio = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    // Made when first needed: memo().
    QPlainTextEdit* Memo = nullptr;
    QCheckBox* checksound = nullptr;
    QPushButton* botonsig = nullptr;
    QPushButton* botoncancel = nullptr;
    // Step 4's offer of the redirect file, NAME.u.uz.
    QPushButton* botonuz = nullptr;
    // Step 1's line about the game folder, below its texts, and the button
    // that chooses another.
    QLabel* LabelCarpeta = nullptr;
    QPushButton* botoncarpeta = nullptr;
    // A folder chosen without the game's tool, told while the one found stays.
    std::string refusedFolder_;
    OpenDialog* OpenDialog1 = nullptr;
    OpenDialog* OpenDialog2 = nullptr;
};

} // namespace tavrin
