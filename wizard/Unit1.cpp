#include "wizard/Unit1.h"

#include "app/Boxes.h"
#include "app/WizardState.h"
#include "build/BuildRun.h"
#include "build/ConfigPatch.h"
#include "build/GameTool.h"
#include "media/PcxCheck.h"
#include "media/WavCheck.h"
#include "package/Sources.h"
#include "package/Workspace.h"
#include "platform/FileSystem.h"
#include "platform/IoFailure.h"
#include "wizard/OpenDialog.h"
#include "wizard/Theme.h"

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
#include <QRegularExpression>
#include <QTimer>

namespace tavrin {

namespace {

// The texts of the step screens.
const QString kStep1Line1 =
    QStringLiteral("Asegurate de haber extraido correctamente los archivos.");
const QString kStep1Line2 =
    QStringLiteral("En el directorio donde esté el ejecutable tavrin.exe (este programa) debes");
const QString kStep1Line3AtCreation =
    QStringLiteral("tener también la carpeta \\system\\ , entre otras.");
const QString kStep1Line3AfterStep2 =
    QStringLiteral("tener también las carpetas \\Cache\\ y \\system\\ , entre otras.");
const QString kStep1Line3AfterStep4 =
    QStringLiteral("tener también las carpetas \\kestal\\ y \\system\\ , entre otras.");
const QString kToolFound = QStringLiteral("Todo parece correcto, pulsa Siguiente para continuar.");
const QString kPressNext = QStringLiteral("Pulsa Siguiente para continuar.");
const QString kNext = QStringLiteral("Siguiente ->");
const QString kCancel = QStringLiteral("Cancelar");
const QString kBlank = QStringLiteral(" ");

std::string toStd(const QString& text) {
    return text.toStdString();
}

} // namespace

WizardEnvironment defaultEnvironment() {
    WizardEnvironment environment;
    environment.executableDirectory = [] { return platform::executableDirectory(); };
    return environment;
}

bool isValidPackageName(const QString& name) {
    static const QRegularExpression identifier(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]{0,62}\\z"));
    return identifier.match(name).hasMatch();
}

TForm1::TForm1(WizardEnvironment environment, QWidget* parent)
    : QWidget(parent), environment_(std::move(environment)) {
    createControls();
    inicializar();
}

TForm1::~TForm1() {
    limpiartodo();
}

void TForm1::createControls() {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("tavrin"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setGeometry(248, 114, 548, 340);
    setFixedSize(548, 340);
    theme::applyWindow(this);

    GroupBox1 = new QGroupBox(QStringLiteral(" Paso 1 "), this);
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

    nombre_logo = makeEdit("nombre_logo", {32, 80, 225, 21}, QStringLiteral("milogo"));
    ruta_foto = makeEdit("ruta_foto", {32, 184, 353, 21}, QString());
    Button1 = makeButton(GroupBox1, "Button1", {392, 184, 57, 25}, QStringLiteral("Buscar"));
    compilar = makeButton(GroupBox1, "compilar", {168, 128, 153, 25}, QStringLiteral("Compilar"));
    theme::applyCompileButton(compilar);
    ruta_audio = makeEdit("ruta_audio", {32, 232, 353, 21}, QString());
    Button2 = makeButton(GroupBox1, "Button2", {392, 232, 57, 25}, QStringLiteral("Buscar"));

    ProgressBar = new QProgressBar(GroupBox1);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(32, 208, 433, 17);
    ProgressBar->setRange(0, 100);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);
    ProgressBar->hide();

    Memo = new QPlainTextEdit(GroupBox1);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setGeometry(32, 168, 353, 89);
    Memo->setReadOnly(true);
    Memo->setPlainText(QStringLiteral(" \n \n "));
    theme::applyMemo(Memo);
    Memo->hide();

    checksound = new QCheckBox(GroupBox1);
    checksound->setObjectName(QStringLiteral("checksound"));
    checksound->setGeometry(8, 232, 17, 17);
    checksound->setChecked(true);
    checksound->hide();

    botonsig = makeButton(this, "botonsig", {416, 296, 97, 25}, kNext);
    botonsig->setDefault(true);
    botoncancel = makeButton(this, "botoncancel", {328, 296, 81, 25}, kCancel);
    botoncancel->setEnabled(false);

    OpenDialog1 =
        new OpenDialog(QStringLiteral("Seleccionar imagen"), QStringLiteral("*.pcx (*.pcx)"),
                       QStringLiteral("*.pcx"), true, this);
    OpenDialog1->setObjectName(QStringLiteral("OpenDialog1"));
    OpenDialog2 =
        new OpenDialog(QStringLiteral("Seleccionar audio"), QStringLiteral("*.wav (*.wav)"),
                       QStringLiteral("*.wav"), false, this);
    OpenDialog2->setObjectName(QStringLiteral("OpenDialog2"));

    setTabOrder(nombre_logo, ruta_foto);
    setTabOrder(ruta_foto, Button1);
    setTabOrder(Button1, compilar);
    setTabOrder(compilar, ruta_audio);
    setTabOrder(ruta_audio, Button2);
    setTabOrder(Button2, Memo);
    setTabOrder(Memo, checksound);
    setTabOrder(checksound, botonsig);
    setTabOrder(botonsig, botoncancel);

    connect(Button1, &QPushButton::clicked, this, &TForm1::dialogoabrir);
    connect(Button2, &QPushButton::clicked, this, &TForm1::buscaraudio);
    connect(compilar, &QPushButton::clicked, this, &TForm1::compila);
    connect(checksound, &QCheckBox::clicked, this, &TForm1::activaaudio);
    connect(botonsig, &QPushButton::clicked, this, &TForm1::actualizarestado);
    connect(botoncancel, &QPushButton::clicked, this, &TForm1::cancelar);
    connect(OpenDialog1, &OpenDialog::shown, this, &TForm1::setproperties1);
    connect(OpenDialog1, &OpenDialog::canClose, this, &TForm1::pillarruta);
    connect(OpenDialog2, &OpenDialog::shown, this, &TForm1::setproperties2);
    connect(OpenDialog2, &OpenDialog::canClose, this, &TForm1::OpenDialog2CanClose);
}

void TForm1::setLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
}

QString TForm1::packageName() const {
    return nombre_logo->text();
}

void TForm1::showPackageFields(bool visible) {
    for (QWidget* widget : {static_cast<QWidget*>(nombre_logo), static_cast<QWidget*>(ruta_foto),
                            static_cast<QWidget*>(Button1), static_cast<QWidget*>(ruta_audio),
                            static_cast<QWidget*>(Button2)})
        widget->setVisible(visible);
}

void TForm1::showStep1(Step1Screen screen) {
    GroupBox1->setTitle(QStringLiteral(" Paso 1 "));
    setLabel(Label1, kStep1Line1);
    setLabel(Label2, kStep1Line2);
    switch (screen) {
    case Step1Screen::AtCreation:
        setLabel(Label3, kStep1Line3AtCreation);
        setLabel(Label5, QString());
        setLabel(Label6, QString());
        break;
    case Step1Screen::AfterCancelInStep2:
        setLabel(Label3, kStep1Line3AfterStep2);
        setLabel(Label5, kBlank);
        setLabel(Label4, kPressNext);
        setLabel(Label6, kBlank);
        break;
    case Step1Screen::AfterCancelInStep4:
        setLabel(Label3, kStep1Line3AfterStep4);
        setLabel(Label5, kBlank);
        setLabel(Label4, kPressNext);
        setLabel(Label6, kBlank);
        break;
    }
    showPackageFields(false);
    checksound->hide();
    compilar->hide();
    ProgressBar->hide();
    Memo->hide();
    botonsig->setText(kNext);
    botonsig->setEnabled(true);
    if (screen == Step1Screen::AfterCancelInStep4) {
        botoncancel->setText(kCancel);
        botoncancel->setEnabled(false);
    }
    estado.paso = 1;
}

void TForm1::showStep2() {
    GroupBox1->setTitle(QStringLiteral(" Paso 2 "));
    setLabel(Label1, kBlank);
    setLabel(Label2,
             QStringLiteral("Indica el nombre que desees para tu logo. No son válidos los"));
    setLabel(Label3, QStringLiteral("nombres con signos de puntuación o paréntesis."));
    setLabel(Label5, QStringLiteral("Indica la ruta a la imagen. Debe ser pcx de 256 colores, y"));
    setLabel(Label4, QStringLiteral("de 64, 128 o 256 pixels de tamaño"));
    setLabel(Label6, QStringLiteral("Ruta para el audio (wav 22khz,8bits mono)."));
    showPackageFields(true);
    checksound->show();
    compilar->hide();
    ProgressBar->hide();
    Memo->hide();
    botonsig->setText(kNext);
    botonsig->setEnabled(true);
    estado.paso = 2;
}

void TForm1::showStep3() {
    GroupBox1->setTitle(QStringLiteral(" Paso 3 "));
    setLabel(Label1, QStringLiteral("Todo listo,"));
    setLabel(Label2,
             QStringLiteral("pulsa el botón para crear ") + packageName() + QStringLiteral(".u"));
    setLabel(Label3, kBlank);
    setLabel(Label5, kBlank);
    setLabel(Label4, kBlank);
    setLabel(Label6, kBlank);
    showPackageFields(false);
    checksound->hide();
    compilar->show();
    botonsig->setEnabled(false);
    estado.paso = 3;
}

void TForm1::showStep4() {
    const QString name = packageName();
    botoncancel->setText(QStringLiteral("Nuevo"));
    setLabel(Label1,
             name + QStringLiteral(".u") + QStringLiteral(" ha sido compilado sin errores."));
    setLabel(Label2,
             QStringLiteral("Para instalar el logo en tu servidor añade las siguientes líneas"));
    setLabel(Label3,
             QStringLiteral("a tu ini (unrealtournament.ini para ut, tacticalops.ini para TO...)"));
    nombre_logo->hide();
    compilar->hide();
    Memo->show();
    setLabel(Label5, QStringLiteral("En la sección [Engine.GameEngine] debe aparecer:"));
    setMemoLine(0, kBlank);
    setMemoLine(1, QStringLiteral("ServerPackages=") + name);
    setMemoLine(2, QStringLiteral("ServerActors=") + name + QStringLiteral(".SplashNotify"));
    ruta_foto->hide();
    ruta_audio->hide();
    Button1->hide();
    Button2->hide();
    GroupBox1->setTitle(QStringLiteral(" Paso 4 "));
    estado.paso = 4;
    ProgressBar->hide();
    botonsig->setEnabled(true);
    botonsig->setText(QStringLiteral("Terminar"));
}

void TForm1::setMemoLine(int index, const QString& text) {
    QStringList lines = Memo->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = text;
    Memo->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::inicializar() {
    estado.limpiado = false;
    estado.creado = false;
    showStep1(Step1Screen::AtCreation);
    botoncancel->setText(kCancel);
    botoncancel->setEnabled(false);
    // The tool is looked for where the program was started, not where it lives.
    const bool toolFound = platform::fileExists("./system/ucc.exe");
    botonsig->setEnabled(toolFound);
    setLabel(Label4, toolFound ? kToolFound : kBlank);
    estado.paso = 1;
    setLabel(Label6, QString());
}

void TForm1::actualizarestado() {
    switch (estado.paso) {
    case 1:
        showStep2();
        botoncancel->setEnabled(true);
        checksound->show();
        estado.paso = 2;
        return;
    case 2: {
        platform::changeDirectory(environment_.executableDirectory());
        estado.ruta_base = platform::currentDirectory();
        const QString name = packageName();
        if (name.isEmpty()) {
            showMessage(QStringLiteral("Pon un nombre para el logo."));
            return;
        }
        if (!platform::fileExists(toStd(ruta_foto->text()))) {
            showMessage(QStringLiteral("El archivo pcx indicado no existe"));
            return;
        }
        if (checksound->isChecked() && !platform::fileExists(toStd(ruta_audio->text()))) {
            showMessage(QStringLiteral("El archivo wav indicado no existe"));
            return;
        }
        // The name becomes a folder, a file and a class qualifier: only an
        // identifier is safe in all three.
        if (!isValidPackageName(name) ||
            platform::fileExists(estado.ruta_base + "\\System\\" + toStd(name) + ".u")) {
            showMessage(QStringLiteral("El nombre que has indicado para el logo no es válido, o "
                                       "ya existe un paquete con ese nombre."));
            return;
        }
        package::PackageInputs inputs;
        inputs.name = toStd(name);
        inputs.imagePath = toStd(ruta_foto->text());
        inputs.audioPath = toStd(ruta_audio->text());
        inputs.withAudio = checksound->isChecked();
        package::createAndFill(environment_.executableDirectory(), inputs, estado.creado);
        checksound->hide();
        estado.tamano_logo = 256;
        if (environment_.showSizeChooser)
            environment_.showSizeChooser();
        showStep3();
        return;
    }
    case 4:
        if (environment_.showAbout)
            environment_.showAbout();
        hide();
        return;
    default:
        return;
    }
}

void TForm1::limpiar() {
    estado.limpiado = true;
    package::limpiar(estado.ruta_base, toStd(packageName()), estado.configuracionApartada);
}

void TForm1::cancelar() {
    switch (estado.paso) {
    case 2:
        GroupBox1->setTitle(QStringLiteral(" Paso 1 "));
        if (estado.creado && !estado.limpiado)
            limpiar();
        estado.creado = false;
        estado.limpiado = false;
        showStep1(Step1Screen::AfterCancelInStep2);
        return;
    case 3:
        showStep2();
        return;
    case 4:
        if (estado.creado && !estado.limpiado)
            limpiar();
        estado.creado = false;
        estado.limpiado = false;
        showStep1(Step1Screen::AfterCancelInStep4);
        return;
    default:
        return;
    }
}

void TForm1::limpiartodo() {
    if (estado.creado && !estado.limpiado)
        limpiar();
}

void TForm1::dialogoabrir() {
    OpenDialog1->execute(this);
}

void TForm1::buscaraudio() {
    OpenDialog2->execute(this);
}

void TForm1::setproperties1() {
    OpenDialog1->setFileName(QStringLiteral("*.pcx"));
}

void TForm1::setproperties2() {
    OpenDialog2->setFileName(QStringLiteral("*.wav"));
}

void TForm1::pillarruta(const QString& fileName) {
    std::vector<std::string> messages;
    try {
        messages = media::checkPcxFile(toStd(fileName));
    } catch (const platform::IoFailure& failure) {
        showIoFailure(failure);
        return;
    }
    for (const std::string& message : messages)
        showMessage(QString::fromStdString(message));
    ruta_foto->setText(messages.empty() ? fileName : kBlank);
}

void TForm1::OpenDialog2CanClose(const QString& fileName) {
    media::WavVerdict verdict;
    try {
        verdict = media::checkWavFile(toStd(fileName));
    } catch (const platform::IoFailure& failure) {
        showIoFailure(failure);
        return;
    }
    ruta_audio->setText(kBlank);
    if (!verdict.message.empty())
        showMessage(QString::fromStdString(verdict.message));
    if (!verdict.memoLine.empty())
        Memo->appendPlainText(QString::fromStdString(verdict.memoLine));
    if (verdict.accepted)
        ruta_audio->setText(fileName);
}

void TForm1::activaaudio() {
    const bool on = checksound->isChecked();
    ruta_audio->setEnabled(on);
    Button2->setEnabled(on);
}

void TForm1::keepAlive() {
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TForm1::compila() {
    compilar->setEnabled(false);
    botoncancel->setEnabled(false);
    ProgressBar->show();

    const std::string base = estado.ruta_base;
    const std::string name = toStd(packageName());
    try {
        package::writesplash(base, name);
        package::writeSplashHUDMutator(base, name, checksound->isChecked(), estado.tamano_logo);
        package::writesplashnotify(base, name);
    } catch (const platform::IoFailure& failure) {
        showIoFailure(failure);
        return;
    }

    platform::changeDirectory(base + "\\System");
    build::GameTool tool(base);
    build::WaitHooks hooks;
    hooks.setProgress = [this](int position) {
        ProgressBar->setValue(position);
        ProgressBar->repaint();
    };
    hooks.keepAlive = [this] { keepAlive(); };

    // Until the handler ends the window paints but takes no input; a close
    // asked for meanwhile is carried out afterwards, in its turn.
    busy_ = true;
    struct EndOfWait {
        TForm1* form;
        ~EndOfWait() {
            form->busy_ = false;
            if (form->closePending_)
                QTimer::singleShot(0, form, &QWidget::close);
        }
    } endOfWait{this};

    try {
        build::ensureConfiguration(tool, hooks);
        build::writePatchedCopy("unrealtournament.ini", "utaux.ini", name);
    } catch (const platform::IoFailure& failure) {
        showIoFailure(failure);
        return;
    }
    if (!build::swapConfiguration(estado.configuracionApartada)) {
        showMessage(QStringLiteral("w0ot. Algo ha petao..."));
        return;
    }
    build::runMake(tool, name, hooks);

    limpiar();
    platform::changeDirectory(base + "\\System\\");
    compilar->setEnabled(true);
    botoncancel->setEnabled(true);
    if (platform::fileExists(name + ".u"))
        showStep4();
    else
        showMessage(QStringLiteral("Hubo algún error al compilar."));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Enter is Next and Esc is Cancel wherever the focus is, as long as the
    // button can be used; Space still presses the focused button.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (botonsig->isVisible() && botonsig->isEnabled())
            botonsig->click();
        return;
    }
    if (key == Qt::Key_Escape) {
        if (botoncancel->isVisible() && botoncancel->isEnabled())
            botoncancel->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (busy_) {
        closePending_ = true;
        event->ignore();
        return;
    }
    closePending_ = false;
    QWidget::closeEvent(event);
}

} // namespace tavrin
