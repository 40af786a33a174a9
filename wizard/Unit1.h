#pragma once

#include "build/ToolRuns.h"
#include "job/LogoJob.h"
#include "media/WavCheck.h"
#include "picture/PictureConversion.h"
#include "wizard/Flow.h"
#include "wizard/WizardEnvironment.h"
#include "wizard/WizardState.h"

#include <QImage>
#include <QString>
#include <QWidget>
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
class OpenDialog;
struct StepScreen;

// The main window: the whole wizard, four steps in one group box. The logo
// package is the job's (state.job); the window turns clicks into its steps,
// answers its questions with boxes and shows what the steps return.
class TForm1 : public QWidget, public job::Questions {
    Q_OBJECT
public:
    explicit TForm1(WizardState& state, WizardEnvironment environment = defaultEnvironment(),
                    QWidget* parent = nullptr);
    ~TForm1() override;

    void setEnvironment(WizardEnvironment environment) { environment_ = std::move(environment); }

    // The job's questions, as boxes.
    bool tryAgainWhileTheGameRuns(const build::RunningGame& running) override;
    std::optional<std::string> whichConfiguration(const std::vector<std::string>& files) override;
    bool replaceOtherLogos(const std::vector<std::string>& others) override;
    bool stopTheTool() override { return stopRequested_; }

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
    // Enter, Esc and closing the window (Keys.cpp).
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The controls, the memo and the step screens (Controls.cpp).
    void createControls();
    QPlainTextEdit* memo();
    void showScreen(const StepScreen& screen);
    void showServerLines();
    void setMemoLine(int index, const QString& text);
    // Step 1's line about the game folder and its chooser (GameFolderStep.cpp).
    void createGameFolderControls();
    void showGameFolder();

    Boxes& boxes() const { return *environment_.boxes; }
    // Shows `screen` with what it holds besides its fixed texts.
    void showStep(Screen screen);
    void focusForward();
    // Carries out what the flow says `action` does in the present step.
    void follow(Action action);
    // Whether it worked: the flow goes on only then.
    bool carryOut(Effect effect);
    bool nextInStep2();
    // The step-2 fields as the job's values.
    job::LogoValues fields() const;
    bool preparePackage();
    bool fitTexture();
    // Whether the job's package step worked; told when it did not.
    bool prepared(const job::Preparation& preparation);
    bool build();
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

    // The media step's dialogs and typed paths (MediaStep.cpp).
    bool checkTypedMedia();
    bool pictureTaken() const;
    // A picture the image dialog found that the game cannot take, offered
    // for conversion; the field gets the converted file when it is made.
    void offerChosenPictureConversion();
    bool offerChosenSoundConversion();
    // The sound's checks, the memo line and the field, as the sound dialog
    // makes them on a confirmed file; true when the game takes the sound.
    bool judgeSound(const QString& fileName, tavrin::Boxes& boxes);
    // The picture in `path` read off the window's thread, with what the user
    // is to be told of its refusal added to `told`; nothing when the user
    // cancelled the reading.
    std::optional<PictureRead> readChosenPicture(const QString& path,
                                                 std::vector<std::string>& told);
    // The folder the file dialogs open in: where the file work stands.
    QString dialogFolder() const;

    WizardState& state_;
    WizardEnvironment environment_;
    // A picture the image dialog found that the game cannot take, its file
    // and what the check said of it: offered for conversion, in one box,
    // once the dialog has closed.
    QImage toConvert_;
    QString toConvertFrom_;
    std::vector<std::string> pictureRefusals_;
    // Likewise a sound; empty when there is none.
    QString soundToConvert_;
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
