#include "wizard/Unit1.h"

#include "game/GamePaths.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "ui/Boxes.h"
#include "wizard/BackgroundWork.h"
#include "wizard/BusyWindow.h"
#include "wizard/Flow.h"
#include "wizard/StepScreens.h"
#include "wizard/ToolWait.h"
#include "wording/BuildText.h"
#include "wording/RecoveryText.h"
#include "wording/RedirectText.h"
#include "wording/ServerLinesText.h"
#include "wording/WizardText.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <utility>

namespace tavrin {

namespace {

std::string toStd(const QString& text) {
    return text.toStdString();
}

} // namespace

TForm1::TForm1(WizardState& state, WizardEnvironment environment, QWidget* parent)
    : QWidget(parent), state_(state), environment_(std::move(environment)),
      pictureWork_(std::make_unique<BackgroundWork>()) {
    createControls();
    inicializar();
    recoverConfiguration();
}

TForm1::~TForm1() {
    limpiartodo();
}

QString TForm1::packageName() const {
    return nombre_logo->text();
}

// The package folder made for this run goes, and the run starts afresh.
void TForm1::limpiar() {
    state_.job.cleanUp();
}

// The handlers. Each runs to completion on the window's thread.

// Creation: step 1, with Next only when the game tool is where the program
// was started.
void TForm1::inicializar() {
    state_.job.forget();
    showStep(Screen::Step1AtCreation);
    // The game's tool in the game folder: system\ucc.exe, or on Linux a
    // native build this machine runs.
    const bool toolFound = state_.game().hasTool();
    botonsig->setEnabled(toolFound);
    Label4->setText(toolFound ? QString::fromStdString(toolFoundText()) : QStringLiteral(" "));
    Label4->adjustSize();
    focusForward();
}

// Next: step 1 to 2; in step 2 prepares the package; in step 4 ends the run
// with the About window.
void TForm1::actualizarestado() {
    follow(Action::Next);
}

// Goes where the flow says `action` leads from the present step, once its
// effect has worked.
void TForm1::follow(Action action) {
    const std::optional<Transition> step = transition(state_.paso, action);
    if (!step || !carryOut(step->effect))
        return;
    if (step->next)
        showStep(*step->next);
}

bool TForm1::carryOut(Effect effect) {
    switch (effect) {
    case Effect::None:
        return true;
    case Effect::PreparePackage:
        return nextInStep2();
    case Effect::CleanUp:
        limpiar();
        return true;
    case Effect::Build:
        return build();
    case Effect::ShowAbout:
        if (environment_.showAbout)
            environment_.showAbout(this);
        hide();
        return true;
    }
    return false;
}

void TForm1::showStep(Screen screen) {
    showScreen(stepScreen(screen));
    // The game folder is the run's once step 2 is reached.
    if (screen == Screen::Step2)
        state_.gameSettled = true;
    showGameFolder();
    botonlineas->setVisible(screen == Screen::Step4);
    botonlineas->setEnabled(true);
    if (screen == Screen::Step4)
        showServerLines();
    // Offered once for each package built.
    botonuz->setVisible(screen == Screen::Step4);
    botonuz->setEnabled(true);
    focusForward();
}

// Each step's own action takes the focus, so that Enter or Space goes on
// rather than back: Next, "Compilar" in step 3, "Terminar" in step 4. Also
// once a button that had the focus is disabled, which would hand it to the
// next one in line, "Cancelar" or "Nuevo".
void TForm1::focusForward() {
    QPushButton* const forward = state_.paso == 3 ? compilar : botonsig;
    if (forward->isEnabled())
        forward->setFocus(Qt::OtherFocusReason);
}

bool TForm1::nextInStep2() {
    if (!checkTypedMedia() || !preparePackage())
        return false;
    checksound->hide();
    state_.tamano_logo = 256;
    if (environment_.askSize) {
        const std::string logo = platform::resolvePath(platform::joinPath(
            state_.game().package(toStd(packageName())).textures(), game::kLogo));
        state_.tamano_logo = environment_.askSize(state_.tamano_logo, logo);
    }
    return fitTexture();
}

job::LogoValues TForm1::fields() const {
    return {toStd(packageName()), toStd(ruta_foto->text()), toStd(ruta_audio->text()),
            checksound->isChecked(), state_.tamano_logo};
}

// The package folder made and filled from the step-2 fields, or the message
// that says why not; true when it is ready.
bool TForm1::preparePackage() {
    state_.job.values() = fields();
    return prepared(state_.job.prepare());
}

bool TForm1::prepared(const job::Preparation& preparation) {
    if (!preparation.ok())
        boxes().showMessage(
            QString::fromStdString(prepareProblemText(preparation.outcome, preparation.newName)));
    return preparation.ok();
}

// The package's texture made the size chosen. Should that fail, the
// package goes again, so that Next can make it anew.
bool TForm1::fitTexture() {
    state_.job.values().size = state_.tamano_logo;
    if (const std::optional<platform::IoFailure> failure = state_.job.fitTexture()) {
        boxes().showIoFailure(*failure);
        return false;
    }
    return true;
}

// Cancel: while a build waits on the tool, offers to stop it; otherwise one
// step back, and back in step 1 the package folders go.
void TForm1::cancelar() {
    if (busy_)
        askToStop();
    else
        follow(Action::Cancel);
}

// Destruction: the package folders go unless already cleaned up.
void TForm1::limpiartodo() {
    limpiar();
}

// "Compilar": the build, then step 4 or what went wrong.
void TForm1::compila() {
    follow(Action::Compile);
}

// The build itself. After a failure the wizard can always go on: both buttons
// work and the bar starts again.
bool TForm1::build() {
    compilar->setEnabled(false);
    ProgressBar->show();
    const BusyWindow busy(busy_, closePending_, this);
    // Cancel offers to stop the tool meanwhile.
    stopRequested_ = false;
    botoncancel->setEnabled(true);
    state_.job.values() = fields();
    const job::BuildResult result = state_.job.build(
        [this] { return environment_.makeTool(state_.game()); }, waitHooks(), *this);
    compilar->setEnabled(true);
    botoncancel->setEnabled(true);
    focusForward();
    if (!result.built())
        ProgressBar->setValue(0);
    if (result.preparation)
        return prepared(*result.preparation);
    if (result.fitFailure)
        boxes().showIoFailure(*result.fitFailure);
    // The user was told of a running game, and chose not to try again.
    if (!result.outcome || result.outcome->result == build::BuildOutcome::Result::GameRunning)
        return false;
    const BuildReport report = buildReport(*result.outcome, toStd(packageName()));
    for (const std::string& message : report.messages)
        boxes().showMessage(QString::fromStdString(message));
    if (report.ioFailure)
        boxes().showIoFailure(*report.ioFailure);
    return result.built();
}

// Step 4's offer: NAME.u.uz made with the game's tool, and where it goes.
void TForm1::crearuz() {
    botonuz->setEnabled(false);
    botonsig->setEnabled(false);
    const BusyWindow busy(busy_, closePending_, this);
    // Cancel offers to stop the tool meanwhile, as during a build.
    stopRequested_ = false;
    const std::unique_ptr<build::Tool> tool = environment_.makeTool(state_.game());
    build::WaitHooks hooks = waitHooks();
    hooks.setProgress = {};
    const build::RedirectOutcome outcome = state_.job.makeRedirect(*tool, hooks, *this);
    botonsig->setEnabled(true);
    // A file made, or one the user has, is not made again from here.
    const bool again = outcome.result != build::RedirectOutcome::Result::Made &&
                       outcome.result != build::RedirectOutcome::Result::AlreadyThere;
    botonuz->setEnabled(again);
    focusForward();
    if (outcome.ioFailure)
        boxes().showIoFailure(*outcome.ioFailure);
    else
        boxes().showMessage(QString::fromStdString(redirectOutcomeText(
            outcome, state_.job.values().name, platform::absolutePath(outcome.file))));
}

build::WaitHooks TForm1::waitHooks() {
    build::WaitHooks hooks;
    hooks.setProgress = [this](int position) {
        ProgressBar->setValue(position);
        ProgressBar->repaint();
    };
    // The window paints and takes input while the build waits: Cancel and
    // closing the window offer to stop the tool. The wait sleeps in the event
    // loop until the tool's end, the user or the bar's next step wakes it; a
    // tool that offers nothing to wait on is looked at between slices.
    hooks.keepAlive = [] { QCoreApplication::processEvents(); };
    hooks.waitForEvents = waitForToolOrEvents;
    hooks.now = environment_.now;
    return hooks;
}

bool TForm1::askToStop() {
    if (stopRequested_)
        return true;
    // One question at a time: the box is modal, but a close may come from
    // the system meanwhile.
    if (askingToStop_)
        return false;
    askingToStop_ = true;
    stopRequested_ = boxes().askYesNo(QString::fromStdString(stopBuildQuestion()), false);
    askingToStop_ = false;
    return stopRequested_;
}

void TForm1::recoverConfiguration() {
    for (const build::FolderRecovery& settled : state_.job.recover()) {
        const std::string told =
            recoveryText(settled.recovery, platform::absolutePath(settled.folder));
        if (!told.empty())
            boxes().showMessage(QString::fromStdString(told));
    }
}

// The user chooses the file among those a server may read, one question
// each, and whether the lines of logos the server loads already give way.
void TForm1::anadirlineas() {
    stopRequested_ = false;
    const job::ConfigurationChoice choice = state_.job.chooseConfiguration(*this);
    if (choice.result == job::ConfigurationChoice::Result::NoneThere)
        boxes().showMessage(QString::fromStdString(noServerConfigurationText()));
    if (choice.result != job::ConfigurationChoice::Result::Chosen)
        return;
    const job::LinesResult lines = state_.job.addServerLines(choice.file, *this);
    if (const auto& failure = lines.readFailure ? lines.readFailure : lines.edit.ioFailure) {
        boxes().showIoFailure(*failure);
        return;
    }
    boxes().showMessage(
        QString::fromStdString(serverLinesText(lines.edit, state_.job.values().name)));
    using Result = build::ServerLinesOutcome::Result;
    if (lines.edit.result == Result::Added || lines.edit.result == Result::AlreadyThere) {
        botonlineas->setEnabled(false);
        focusForward();
    }
}

} // namespace tavrin
