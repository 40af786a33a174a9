// The main window's controls, made once, and what each step screen shows
// in them.
#include "ui/Boxes.h"
#include "ui/Theme.h"
#include "wizard/OpenDialog.h"
#include "wizard/StepScreens.h"
#include "wizard/Unit1.h"
#include "wording/BuildText.h"
#include "wording/Captions.h"
#include "wording/MediaText.h"
#include "wording/RedirectText.h"
#include "wording/ServerLinesText.h"
#include "wording/WizardText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <algorithm>

namespace tavrin {

namespace {

const QString kBlank = QStringLiteral(" ");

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
    const std::string name = packageName().toStdString();
    setMemoLine(0, kBlank);
    setMemoLine(1, QString::fromStdString(serverPackagesLine(name)));
    setMemoLine(2, QString::fromStdString(serverActorsLine(name)));
    // Below them, when a Linux server reads another configuration than
    // System\UnrealTournament.ini, which one; the lines of an earlier build
    // give way to this one's.
    QStringList lines = memo()->toPlainText().split(QLatin1Char('\n'));
    lines.remove(3, std::min<qsizetype>(serverLines_, lines.size() - 3));
    serverLines_ = 0;
    for (const std::string& line : serverConfigurationLines(state_.job.serverConfigurations()))
        lines.insert(3 + serverLines_++, QString::fromStdString(iniCommentLine(line)));
    // Whatever else the memo holds (what the sound checks noted) is pasted
    // with the two lines: the game must read it as a comment.
    const QString comment = QString::fromStdString(iniCommentLine(std::string()));
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (!lines[i].trimmed().isEmpty() && !lines[i].startsWith(comment.trimmed()))
            lines[i] = QString::fromStdString(iniCommentLine(lines[i].toStdString()));
    memo()->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm1::setMemoLine(int index, const QString& text) {
    QStringList lines = memo()->toPlainText().split(QLatin1Char('\n'));
    while (lines.size() <= index)
        lines.append(QString());
    lines[index] = text;
    memo()->setPlainText(lines.join(QLatin1Char('\n')));
}

} // namespace tavrin
