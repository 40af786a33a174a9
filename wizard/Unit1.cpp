#include "wizard/Unit1.h"

#include "build/BuildRun.h"
#include "build/Configuration.h"
#include "build/Redirect.h"
#include "build/ServerLines.h"
#include "build/StartRecovery.h"
#include "game/GameLayout.h"
#include "game/GamePaths.h"
#include "media/PcxCheck.h"
#include "media/WavCheck.h"
#include "package/TextureSize.h"
#include "package/Workspace.h"
#include "picture/PictureConversion.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "platform/Process.h"
#include "desktop/FileDialogs.h"
#include "ui/Boxes.h"
#include "ui/Theme.h"
#include "wizard/BackgroundWork.h"
#include "wizard/ConversionOffer.h"
#include "wizard/Flow.h"
#include "wizard/OpenDialog.h"
#include "wizard/SoundOffer.h"
#include "wizard/StepScreens.h"
#include "wizard/ToolWait.h"
#include "wording/BuildText.h"
#include "wording/Captions.h"
#include "wording/MediaText.h"
#include "wording/PictureText.h"
#include "wording/RecoveryText.h"
#include "wording/RedirectText.h"
#include "wording/RunningGameText.h"
#include "wording/ServerLinesText.h"
#include "wording/WizardText.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <utility>

namespace tavrin {

namespace {

const QString kBlank = QStringLiteral(" ");

std::string toStd(const QString& text) {
    return text.toStdString();
}

void setLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QString caption(WizardButton button) {
    return QString::fromUtf8(buttonCaption(button));
}

OpenDialog* makeOpenDialog(const FileDialogTexts& texts, bool fileMustExist, QObject* parent) {
    return new OpenDialog(QString::fromStdString(texts.title), QString::fromStdString(texts.filter),
                          QString::fromStdString(texts.offeredName), fileMustExist, parent);
}

void apply(Change change, QWidget* widget, void (QWidget::*set)(bool)) {
    if (change != Change::Keep)
        (widget->*set)(change == Change::On);
}

// Runs a handler's file work; an I/O failure shows the default error box and
// stops the handler there. The one place the window catches them.
template <class Work> bool guarded(Boxes& boxes, Work&& work) {
    try {
        work();
        return true;
    } catch (const platform::IoFailure& failure) {
        boxes.showIoFailure(failure);
        return false;
    }
}

// Until the build handler ends the window paints but takes no input; a close
// asked for meanwhile is carried out afterwards, in its turn.
class BusyWindow {
public:
    BusyWindow(bool& busy, bool& closePending, QWidget* window)
        : busy_(busy), closePending_(closePending), window_(window) {
        busy_ = true;
    }
    ~BusyWindow() {
        busy_ = false;
        if (closePending_)
            QTimer::singleShot(0, window_, &QWidget::close);
    }
    BusyWindow(const BusyWindow&) = delete;
    BusyWindow& operator=(const BusyWindow&) = delete;

private:
    bool& busy_;
    bool& closePending_;
    QWidget* window_;
};

// Enter on a button presses that button, as in any dialog: a keyboard user
// who tabbed to Cancel means Cancel, not Next. Qt's buttons take Enter only
// in dialogs, and this window is not one.
class EnterPressesTheButton : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* const button = qobject_cast<QPushButton*>(watched);
        if (button == nullptr || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        if (button->isEnabled())
            button->click();
        return true;
    }
};

} // namespace

WizardEnvironment defaultEnvironment() {
    WizardEnvironment environment;
    environment.makeTool = [](const game::Installation& game) {
        return std::make_unique<build::GameTool>(game.layout());
    };
    environment.boxes = std::make_shared<ScreenBoxes>();
    environment.fileDialogs = desktop::systemFileDialogs();
    environment.now = [] { return std::chrono::steady_clock::now(); };
    return environment;
}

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

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QString::fromStdString(wizardTitle()));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(248, 114, 548, 340);
    setFixedSize(548, 340);
    theme::applyWindow(this);

    GroupBox1 = new QGroupBox(QString::fromUtf8(stepTexts(Screen::Step1AtCreation).caption), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    GroupBox1->setGeometry(16, 16, 497, 265);
    theme::applyGroup(GroupBox1);

    const auto makeLabel = [this](const char* name, int left, int top) {
        auto* label = new QLabel(GroupBox1);
        label->setObjectName(QString::fromLatin1(name));
        label->setWordWrap(false);
        label->setTextFormat(Qt::PlainText);
        label->move(left, top);
        return label;
    };
    Label1 = makeLabel("Label1", 32, 32);
    Label2 = makeLabel("Label2", 32, 48);
    Label3 = makeLabel("Label3", 32, 64);
    Label4 = makeLabel("Label4", 32, 168);
    Label5 = makeLabel("Label5", 32, 152);
    Label6 = makeLabel("Label6", 32, 216);

    const auto makeEdit = [this](const char* name, QRect geometry, const QString& text) {
        auto* edit = new QLineEdit(text, GroupBox1);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setGeometry(geometry);
        edit->setFrame(false);
        theme::applyEdit(edit);
        return edit;
    };
    const auto makeButton = [](QWidget* parent, const char* name, QRect geometry,
                               const QString& text) {
        auto* button = new QPushButton(text, parent);
        button->setObjectName(QString::fromLatin1(name));
        button->setGeometry(geometry);
        button->setAutoDefault(false);
        theme::applyButton(button);
        return button;
    };

    nombre_logo =
        makeEdit("nombre_logo", {32, 80, 225, 21}, QString::fromStdString(defaultPackageName()));
    ruta_foto = makeEdit("ruta_foto", {32, 184, 353, 21}, QString());
    Button1 = makeButton(GroupBox1, "Button1", {392, 184, 57, 25}, caption(WizardButton::Browse));
    compilar =
        makeButton(GroupBox1, "compilar", {168, 128, 153, 25}, caption(WizardButton::Compile));
    theme::applyCompileButton(compilar);
    // Beside the memo that shows the lines it adds; step 4 only.
    botonlineas = makeButton(GroupBox1, "botonlineas", {392, 168, 97, 25},
                             QString::fromStdString(addServerLinesCaption()));
    botonlineas->hide();
    ruta_audio = makeEdit("ruta_audio", {32, 232, 353, 21}, QString());
    Button2 = makeButton(GroupBox1, "Button2", {392, 232, 57, 25}, caption(WizardButton::Browse));

    ProgressBar = new QProgressBar(GroupBox1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(32, 208, 433, 17);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    checksound = new QCheckBox(GroupBox1);
    checksound->setObjectName(QStringLiteral("checksound"));
    checksound->setGeometry(8, 232, 17, 17);
    checksound->setChecked(true);
    theme::applyFocusFrame(checksound);
    checksound->hide();

    botonsig = makeButton(this, "botonsig", {416, 296, 97, 25}, caption(WizardButton::Next));
    botonsig->setDefault(true);
    botoncancel =
        makeButton(this, "botoncancel", {328, 296, 81, 25}, caption(WizardButton::Cancel));
    botoncancel->setEnabled(false);
    botonuz = makeButton(this, "botonuz", {16, 296, 185, 25},
                         QString::fromStdString(redirectOfferCaption()));
    botonuz->hide();

    OpenDialog1 = makeOpenDialog(pictureDialogTexts(), true, this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog2 = makeOpenDialog(soundDialogTexts(), false, this);
    OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));

    setTabOrder(nombre_logo, ruta_foto);
    setTabOrder(ruta_foto, Button1);
    setTabOrder(Button1, compilar);
    setTabOrder(compilar, ruta_audio);
    setTabOrder(ruta_audio, Button2);
    setTabOrder(Button2, checksound);
    setTabOrder(checksound, botonsig);
    setTabOrder(botonsig, botoncancel);

    createGameFolderControls();

    auto* const enter = new EnterPressesTheButton(this);
    for (QPushButton* button :
         {Button1, compilar, botonlineas, Button2, botonsig, botoncancel, botonuz, botoncarpeta})
        button->installEventFilter(enter);

    connect(Button1, &QPushButton::clicked, this, &TForm1::dialogoabrir);
    connect(Button2, &QPushButton::clicked, this, &TForm1::buscaraudio);
    connect(compilar, &QPushButton::clicked, this, &TForm1::compila);
    connect(botonlineas, &QPushButton::clicked, this, &TForm1::anadirlineas);
    connect(checksound, &QCheckBox::clicked, this, &TForm1::activaaudio);
    connect(botonsig, &QPushButton::clicked, this, &TForm1::actualizarestado);
    connect(botoncancel, &QPushButton::clicked, this, &TForm1::cancelar);
    connect(botonuz, &QPushButton::clicked, this, &TForm1::crearuz);
    connect(botoncarpeta, &QPushButton::clicked, this, &TForm1::elegircarpeta);
    connect(OpenDialog1, &OpenDialog::shown, this, &TForm1::setproperties1);
    connect(OpenDialog1, &OpenDialog::canClose, this, &TForm1::pillarruta);
    connect(OpenDialog2, &OpenDialog::shown, this, &TForm1::setproperties2);
    connect(OpenDialog2, &OpenDialog::canClose, this, &TForm1::OpenDialog2CanClose);
}

// The memo, where step 2 notes what it found of the sound and step 4 shows
// the server's lines: made the first time it is needed, in its place among
// the group's controls and in the tab order.
QPlainTextEdit* TForm1::memo() {
    if (Memo != nullptr)
        return Memo;
    Memo = new QPlainTextEdit(GroupBox1);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(32, 168, 353, 89);
    Memo->setReadOnly(true);
    Memo->setPlainText(QStringLiteral(" \n \n "));
    theme::applyMemo(Memo);
    Memo->hide();
    Memo->stackUnder(checksound);
    setTabOrder(Button2, Memo);
    setTabOrder(Memo, checksound);
    return Memo;
}

QString TForm1::packageName() const {
    return nombre_logo->text();
}

QString TForm1::dialogFolder() const {
    return QString::fromStdString(platform::resolvePath(state_.cursor.folder()));
}

void TForm1::showScreen(const StepScreen& screen) {
    const StepTexts& texts = stepTexts(screen.screen);
    GroupBox1->setTitle(QString::fromUtf8(texts.caption));
    QLabel* const labels[] = {Label1, Label2, Label3, Label4, Label5, Label6};
    for (std::size_t i = 0; i < texts.labels.size(); ++i) {
        if (texts.labels[i] == nullptr)
            continue;
        QString text = QString::fromUtf8(texts.labels[i]);
        if (text.contains(QStringLiteral("%1")))
            text = text.arg(packageName());
        setLabel(labels[i], text);
    }
    for (QWidget* field : {static_cast<QWidget*>(nombre_logo), static_cast<QWidget*>(ruta_foto),
                           static_cast<QWidget*>(Button1), static_cast<QWidget*>(ruta_audio),
                           static_cast<QWidget*>(Button2)})
        apply(screen.fields, field, &QWidget::setVisible);
    apply(screen.checksound, checksound, &QWidget::setVisible);
    apply(screen.compilar, compilar, &QWidget::setVisible);
    apply(screen.progress, ProgressBar, &QWidget::setVisible);
    // The memo is only made when it first shows or is written to.
    if (screen.memo == Change::On || (screen.memo == Change::Off && Memo != nullptr))
        apply(screen.memo, memo(), &QWidget::setVisible);
    if (texts.next != nullptr)
        botonsig->setText(QString::fromUtf8(texts.next));
    apply(screen.nextEnabled, botonsig, &QWidget::setEnabled);
    if (texts.cancel != nullptr)
        botoncancel->setText(QString::fromUtf8(texts.cancel));
    apply(screen.cancelEnabled, botoncancel, &QWidget::setEnabled);
    state_.paso = screen.paso;
}

void TForm1::showServerLines() {
    const std::string name = toStd(packageName());
    setMemoLine(0, kBlank);
    setMemoLine(1, QString::fromStdString(serverPackagesLine(name)));
    setMemoLine(2, QString::fromStdString(serverActorsLine(name)));
    // Below them, when a Linux server reads another configuration than
    // System\UnrealTournament.ini, which one; the lines of an earlier build
    // give way to this one's.
    const game::GameLayout& layout = state_.game.layout();
    QStringList lines = memo()->toPlainText().split(QLatin1Char('\n'));
    lines.remove(3, std::min<qsizetype>(serverLines_, lines.size() - 3));
    serverLines_ = 0;
    for (const std::string& line :
         serverConfigurationLines(game::serverConfigurations(layout, platform::homeFolder())))
        lines.insert(3 + serverLines_++, QString::fromStdString(iniCommentLine(line)));
    // Whatever else the memo holds (what the sound checks noted) is pasted
    // with the two lines: the game must read it as a comment.
    const QString comment = QString::fromStdString(iniCommentLine(std::string()));
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty() && !lines[i].startsWith(comment.trimmed()))
            lines[i] = QString::fromStdString(iniCommentLine(toStd(lines[i])));
    memo()->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::setMemoLine(int index, const QString& text) {
    QStringList lines = memo()->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = text;
    memo()->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::limpiar() {
    state_.limpiado = true;
    package::limpiar(state_.game.package(toStd(packageName())), state_.cursor, state_.written,
                     state_.journal.get());
    state_.journal.reset();
}

// The handlers. Each runs to completion on the window's thread.

// Creation: step 1, with Next only when the game tool is where the program
// was started.
void TForm1::inicializar() {
    state_.limpiado = false;
    state_.creado = false;
    showStep(Screen::Step1AtCreation);
    // The game's tool in the game folder: system\ucc.exe, or on Linux a
    // native build this machine runs.
    const bool toolFound = state_.game.hasTool();
    botonsig->setEnabled(toolFound);
    setLabel(Label4, toolFound ? QString::fromStdString(toolFoundText()) : kBlank);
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
        if (state_.creado && !state_.limpiado)
            limpiar();
        state_.creado = false;
        state_.limpiado = false;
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
        const std::string logo = platform::resolvePath(
            platform::joinPath(state_.game.package(toStd(packageName())).textures(), game::kLogo));
        state_.tamano_logo = environment_.askSize(state_.tamano_logo, logo);
    }
    return fitTexture();
}

// Typed paths are judged as the "Buscar" dialogs judge the files they give,
// with the same messages and the same conversion offer: a path typed or
// pasted must not reach the game's tool unchecked. A path with no file
// behind it is left to the package step, which names what is missing.
bool TForm1::checkTypedMedia() {
    // Relative paths are taken from the game folder, as the package step takes them.
    state_.cursor.enter(state_.game.paths().base());
    const QString picture = ruta_foto->text();
    if (platform::fileExists(state_.cursor.path(toStd(picture)))) {
        pillarruta(picture, boxes());
        offerChosenPictureConversion();
        if (!pictureTaken())
            return false;
    }
    if (!checksound->isChecked())
        return true;
    const QString sound = ruta_audio->text();
    return !platform::fileExists(state_.cursor.path(toStd(sound))) || judgeSound(sound, boxes()) ||
           offerChosenSoundConversion();
}

// Whether the image field now names a PCX the game takes: the file checked,
// or the conversion made of it. Quietly: whatever was wrong has been said.
bool TForm1::pictureTaken() const {
    try {
        return media::checkPcxFile(state_.cursor.path(toStd(ruta_foto->text()))).empty();
    } catch (const platform::IoFailure&) {
        return false;
    }
}

// The package's texture made the size chosen. Should that fail, the
// package goes again, so that Next can make it anew.
bool TForm1::fitTexture() {
    const bool fitted = guarded(boxes(), [&] {
        package::fitLogoToSize(state_.game.package(toStd(packageName())), state_.tamano_logo,
                               state_.cursor, state_.written, state_.journal.get());
    });
    if (!fitted) {
        limpiar();
        state_.creado = false;
        state_.limpiado = false;
    }
    return fitted;
}

// The package folder made and filled from the step-2 fields, or the message
// that says why not; true when it is ready.
bool TForm1::preparePackage() {
    package::PackageInputs inputs;
    inputs.name = toStd(packageName());
    inputs.imagePath = toStd(ruta_foto->text());
    inputs.audioPath = toStd(ruta_audio->text());
    inputs.withAudio = checksound->isChecked();
    const package::PrepareOutcome outcome =
        package::prepare(state_.game.paths(), inputs, state_.cursor);
    if (outcome.problem != package::PrepareProblem::None) {
        boxes().showMessage(QString::fromStdString(prepareProblemText(
            outcome, package::newVersionName(state_.game.paths(), inputs.name))));
        return false;
    }
    state_.creado = outcome.created;
    state_.limpiado = false;
    state_.written = outcome.written;
    state_.journal = outcome.journal;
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
    if (state_.creado && !state_.limpiado)
        limpiar();
}

// The picture's "Buscar"; a picture the game cannot take is offered for
// conversion once the dialog has closed.
void TForm1::dialogoabrir() {
    OpenDialog1->execute(this, dialogFolder(), *environment_.fileDialogs, boxes());
    offerChosenPictureConversion();
}

void TForm1::offerChosenPictureConversion() {
    if (toConvert_.isNull())
        return;
    const QImage picture = std::exchange(toConvert_, QImage());
    const std::vector<std::string> refusals = std::exchange(pictureRefusals_, {});
    const std::optional<QString> field = offerConversion(
        picture, toConvertFrom_, refusals, this, boxes(), *environment_.fileDialogs, *pictureWork_);
    // A file the check refused stays in the field only until the answer.
    if (field || !refusals.empty())
        ruta_foto->setText(field.value_or(kBlank));
}

// The sound's "Buscar"; a sound the game cannot take is offered for
// conversion once the dialog has closed.
void TForm1::buscaraudio() {
    OpenDialog2->execute(this, dialogFolder(), *environment_.fileDialogs, boxes());
    offerChosenSoundConversion();
}

// True when the sound's field got a greeting the game takes.
bool TForm1::offerChosenSoundConversion() {
    if (soundToConvert_.isEmpty())
        return false;
    const QString source = std::exchange(soundToConvert_, QString());
    const std::optional<QString> field = offerSoundConversion(
        source, soundVerdict_, this, boxes(), *environment_.fileDialogs, *pictureWork_);
    // The refused file stayed in the field until the answer.
    ruta_audio->setText(field.value_or(kBlank));
    return field && !field->trimmed().isEmpty();
}

// The picture dialog shows: its next opening offers the pattern again.
void TForm1::setproperties1() {
    OpenDialog1->setFileName(QString::fromStdString(pictureDialogTexts().offeredName));
}

// The sound dialog shows: likewise.
void TForm1::setproperties2() {
    OpenDialog2->setFileName(QString::fromStdString(soundDialogTexts().offeredName));
}

// A picture confirmed: a PCX's header decides whether it goes into the
// field. A picture of another kind, or a PCX the header refuses, is kept to
// be offered for conversion, when it can be read; the header's messages then
// wait for the offer's box, and the field shows the file until the answer. A
// PCX that cannot be read is told them at once. One refused for its size
// says so, rather than earning the PCX header's verdicts on bytes that are no
// PCX header. Pictures are read off the window's thread; cancelling the
// reading leaves the field as it was.
void TForm1::pillarruta(const QString& fileName, Boxes& boxes) {
    const std::string path = state_.cursor.path(toStd(fileName));
    toConvert_ = QImage();
    pictureRefusals_.clear();
    toConvertFrom_ = QString::fromStdString(platform::resolvePath(path));
    const bool pcxName = fileName.endsWith(QStringLiteral(".pcx"), Qt::CaseInsensitive);
    const auto tell = [&boxes](const std::vector<std::string>& texts) {
        for (const std::string& text : texts)
            boxes.showMessage(QString::fromStdString(text));
    };
    if (!pcxName) {
        std::vector<std::string> told;
        const std::optional<PictureRead> read = readChosenPicture(toConvertFrom_, told);
        tell(told);
        if (!read)
            return;
        toConvert_ = read->image;
        if (!toConvert_.isNull())
            return;
        if (read->refusal) {
            ruta_foto->setText(kBlank);
            return;
        }
    }
    std::vector<std::string> messages;
    if (!guarded(boxes, [&] { messages = pcxProblemTexts(media::checkPcxFile(path)); }))
        return;
    if (messages.empty()) {
        ruta_foto->setText(fileName);
        return;
    }
    // A PCX the game cannot take but that can be read is offered for
    // conversion in one box with the check's messages, and stays in the
    // field until the answer.
    std::vector<std::string> told;
    if (pcxName) {
        toConvert_ = readChosenPicture(toConvertFrom_, told).value_or(PictureRead()).image;
        if (!toConvert_.isNull()) {
            pictureRefusals_ = messages;
            ruta_foto->setText(fileName);
            return;
        }
    }
    tell(messages);
    tell(told);
    ruta_foto->setText(kBlank);
}

std::optional<PictureRead> TForm1::readChosenPicture(const QString& path,
                                                     std::vector<std::string>& told) {
    const std::optional<PictureRead> read = pictureWork_->run<PictureRead>(
        this, QString::fromStdString(pictureReadingText()),
        [path](const Cancellation& cancel) { return loadPicture(path, &cancel); });
    if (pictureWork_->ranOutOfMemory())
        told.push_back(pictureRefusalText(media::PictureRefusal::OutOfMemory));
    if (!read || read->cancelled)
        return std::nullopt;
    if (read->refusal)
        told.push_back(pictureRefusalText(*read->refusal));
    return read;
}

// A sound confirmed: likewise, with what it holds noted in the memo.
void TForm1::OpenDialog2CanClose(const QString& fileName, Boxes& boxes) {
    judgeSound(fileName, boxes);
}

bool TForm1::judgeSound(const QString& fileName, Boxes& boxes) {
    const std::string path = state_.cursor.path(toStd(fileName));
    soundToConvert_.clear();
    media::WavVerdict verdict;
    if (!guarded(boxes, [&] { verdict = media::checkWavFile(path); }))
        return false;
    if (!verdict.accepted())
        soundToConvert_ = QString::fromStdString(platform::resolvePath(path));
    soundVerdict_ = verdict;
    // A refused sound's one box comes with the conversion offer, or alone
    // when it cannot be converted, once the dialog has closed: until the
    // answer the field keeps the user's file.
    ruta_audio->setText(fileName);
    if (const std::string memoLine = wavMemoLine(verdict); !memoLine.empty())
        memo()->appendPlainText(QString::fromStdString(memoLine));
    return verdict.accepted();
}

// The audio box: the sound's field and button follow it.
void TForm1::activaaudio() {
    const bool on = checksound->isChecked();
    ruta_audio->setEnabled(on);
    Button2->setEnabled(on);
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
    std::optional<build::BuildOutcome> outcome = runBuild();
    while (outcome && outcome->result == build::BuildOutcome::Result::GameRunning &&
           askAgainWhileTheGameRuns(*outcome))
        outcome = runBuild();
    compilar->setEnabled(true);
    botoncancel->setEnabled(true);
    focusForward();
    const bool built = outcome && outcome->result == build::BuildOutcome::Result::Built;
    if (!built)
        ProgressBar->setValue(0);
    if (!outcome)
        return false;
    // The user was told of the running game, and chose not to try again.
    if (outcome->result == build::BuildOutcome::Result::GameRunning)
        return false;
    const BuildReport report = buildReport(*outcome, toStd(packageName()));
    for (const std::string& message : report.messages)
        boxes().showMessage(QString::fromStdString(message));
    if (report.ioFailure)
        boxes().showIoFailure(*report.ioFailure);
    return built;
}

std::optional<build::BuildOutcome> TForm1::runBuild() {
    // A failed build took the package folder with it: it is made again, as
    // Next in step 2 makes it.
    if ((!state_.creado || state_.limpiado) && (!preparePackage() || !fitTexture()))
        return std::nullopt;
    const build::BuildRequest request{
        state_.game,        toStd(packageName()), checksound->isChecked(),
        state_.tamano_logo, state_.written,       state_.journal.get()};
    const std::unique_ptr<build::Tool> tool = environment_.makeTool(state_.game);
    build::BuildOutcome outcome = build::runBuild(request, state_.cursor, *tool, waitHooks());
    state_.written = outcome.written;
    if (outcome.cleanedUp) {
        state_.limpiado = true;
        state_.journal.reset();
    }
    return outcome;
}

bool TForm1::askAgainWhileTheGameRuns(const build::BuildOutcome& outcome) {
    return boxes().askYesNo(QString::fromStdString(runningGameText(outcome.runningGame) + "\n\n" +
                                                   runningGameQuestion()),
                            true);
}

// Step 4's offer: NAME.u.uz made with the game's tool, and where it goes.
void TForm1::crearuz() {
    botonuz->setEnabled(false);
    botonsig->setEnabled(false);
    const BusyWindow busy(busy_, closePending_, this);
    // Cancel offers to stop the tool meanwhile, as during a build.
    stopRequested_ = false;
    const std::unique_ptr<build::Tool> tool = environment_.makeTool(state_.game);
    build::WaitHooks hooks = waitHooks();
    hooks.setProgress = {};
    const std::string name = toStd(packageName());
    const build::RedirectOutcome outcome = build::makeRedirectFile(state_.game, name, *tool, hooks);
    botonsig->setEnabled(true);
    // A file made, or one the user has, is not made again from here.
    const bool again = outcome.result != build::RedirectOutcome::Result::Made &&
                       outcome.result != build::RedirectOutcome::Result::AlreadyThere;
    botonuz->setEnabled(again);
    focusForward();
    boxes().showMessage(QString::fromStdString(
        redirectOutcomeText(outcome, name, platform::absolutePath(outcome.file))));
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
    hooks.stopRequested = [this] { return stopRequested_; };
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
    for (const build::FolderRecovery& settled : build::recoverInstallation(state_.game)) {
        const std::string told =
            recoveryText(settled.recovery, platform::absolutePath(settled.folder));
        if (!told.empty())
            boxes().showMessage(QString::fromStdString(told));
    }
}

// The user chooses the file among those a server may read, one question
// each, and whether the lines of logos the server loads already give way.
void TForm1::anadirlineas() {
    const std::string name = toStd(packageName());
    const std::vector<std::string> files =
        build::serverConfigurationFiles(state_.game, platform::homeFolder());
    if (files.empty()) {
        boxes().showMessage(QString::fromStdString(noServerConfigurationText()));
        return;
    }
    std::optional<std::string> chosen;
    for (const std::string& file : files) {
        const std::string shown = platform::resolvePath(file);
        if (boxes().askYesNo(QString::fromStdString(addServerLinesQuestion(shown)), false)) {
            chosen = file;
            break;
        }
    }
    if (!chosen)
        return;
    std::vector<std::string> others;
    if (!guarded(boxes(), [&] { others = build::otherLogos(state_.game, *chosen, name); }))
        return;
    std::vector<std::string> replacing;
    if (!others.empty() &&
        boxes().askYesNo(QString::fromStdString(replaceLogosQuestion(others, name)), false))
        replacing = others;
    const build::ServerLinesOutcome outcome =
        build::addServerLines({state_.game, *chosen, name, replacing});
    if (outcome.ioFailure) {
        boxes().showIoFailure(*outcome.ioFailure);
        return;
    }
    boxes().showMessage(QString::fromStdString(serverLinesText(outcome, name)));
    using Result = build::ServerLinesOutcome::Result;
    if (outcome.result == Result::Added || outcome.result == Result::AlreadyThere) {
        botonlineas->setEnabled(false);
        focusForward();
    }
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter reaches the window when no button took it (see
    // EnterPressesTheButton): it is Next's, as long as Next can be used. Esc
    // is Cancel wherever the focus is; Space presses the focused button by
    // itself.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (botonsig->isVisible() && botonsig->isEnabled())
            botonsig->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        // In step 4 Cancel is "Nuevo", which puts the built package's lines
        // away: a key pressed to close a box must not do that unasked.
        if (botoncancel->isVisible() && botoncancel->isEnabled() &&
            (state_.paso != 4 || busy_ ||
             boxes().askYesNo(QString::fromStdString(newLogoQuestion(toStd(packageName()))),
                              false)))
            botoncancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // While the build waits on the tool, closing means stopping it first: the
    // window closes once the configuration is back.
    if (busy_) {
        if (askToStop())
            closePending_ = true;
        event->ignore();
        return;
    }
    closePending_ = false;
    QWidget::closeEvent(event);
}

} // namespace tavrin
