#include "windows/Unit2.h"

#include "ui/WindowFonts.h"
#include "wording/AboutText.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTimer>

namespace tavrin {

namespace {

const QColor red(Qt::red);

QString fromUtf8(const std::string& text) {
    return QString::fromStdString(text);
}

QLabel* makeLabel(QWidget* parent, const QString& name, const QString& text, QPoint at,
                  const QColor& colour) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->move(at);
    label->adjustSize();
    return label;
}

// Raised inner bevel, no outer bevel: a one-pixel raised panel.
void makePanel(QFrame* panel, const QString& name, const QRect& geometry) {
    panel->setObjectName(name);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(geometry);
    panel->setAutoFillBackground(true);
}

} // namespace

TForm2::TForm2(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), terminate_([] {
          // Leaves every running event loop at once, the modal one of this
          // window and the application's own; quit() would first ask every
          // window to close and can be refused.
          QCoreApplication::exit(0);
      }) {
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(fromUtf8(aboutTexts().windowTitle));
    setFont(classicFont());
    // The caption-text and highlight-text colours of the classic desktop.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Light, Qt::white);
    white.setColor(QPalette::Dark, QColor(128, 128, 128));
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setAutoFillBackground(true);
    move(284, 131);
    setFixedSize(493, 212);

    createControls();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(200);
    connect(Timer1, &QTimer::timeout, this, &TForm2::update_state);
    Timer1->start();
}

void TForm2::createControls() {
    const AboutTexts texts = aboutTexts();
    // Creation order is stacking order: Panel1 lies over the corner of Panel2.
    Label5 = makeLabel(this, QStringLiteral("Label5"), fromUtf8(texts.version), {464, 192}, red);

    Panel2 = new QFrame(this);
    makePanel(Panel2, QStringLiteral("Panel2"), {56, 64, 393, 129});
    Label2 = makeLabel(Panel2, QStringLiteral("Label2"), fromUtf8(texts.credits), {24, 32}, red);
    // This label has a background of its own, in the colour the rest of the
    // program paints for "no colour".
    QPalette strip = Label2->palette();
    strip.setColor(QPalette::Window, Qt::black);
    Label2->setPalette(strip);
    Label2->setAutoFillBackground(true);
    Label3 = makeLabel(Panel2, QStringLiteral("Label3"), fromUtf8(texts.product), {24, 72}, red);
    Label4 =
        makeLabel(Panel2, QStringLiteral("Label4"), QString(20, QLatin1Char(' ')), {24, 88}, red);

    // The panel's caption is drawn centred, under the labels it holds.
    Panel1 = new QLabel(fromUtf8(texts.panelCaption), this);
    makePanel(Panel1, QStringLiteral("Panel1"), {8, 8, 305, 73});
    Panel1->setAlignment(Qt::AlignCenter);
    // The title paints its own background, in the window's white, so the
    // caption shows only where the title, as long as it is typed so far,
    // does not cover it.
    Label1 = makeLabel(Panel1, QStringLiteral("Label1"), fromUtf8(texts.title), {32, 16}, red);
    Label1->setAutoFillBackground(true);
    Label1->setFont(ledFont(35));
    Label1->adjustSize();
    Label7 =
        makeLabel(Panel1, QStringLiteral("Label7"), fromUtf8(texts.note), {232, 40}, Qt::black);

    Button1 = new QPushButton(fromUtf8(texts.close), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setGeometry(476, 1, 17, 17);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    QPalette redText = Button1->palette();
    redText.setColor(QPalette::ButtonText, red);
    Button1->setPalette(redText);
    // Enter presses it; Esc reaches reject(), which ends the same way.
    Button1->setDefault(true);
    connect(Button1, &QPushButton::clicked, this, &TForm2::cerrar);
}

int TForm2::execHiding(QWidget* mainWindow) {
    mainWindow_ = mainWindow;
    const int result = exec();
    mainWindow_ = nullptr;
    return result;
}

void TForm2::setTerminate(std::function<void()> terminate) {
    terminate_ = std::move(terminate);
}

void TForm2::showEvent(QShowEvent* event) {
    // Only when the program shows the window, not when the window system
    // restores it.
    if (!event->spontaneous()) {
        inicializa();
    }
    QDialog::showEvent(event);
}

void TForm2::inicializa() {
    // The title keeps what the last tick left until the next one starts the
    // typing over.
    paso_anim = 0;
    if (mainWindow_ != nullptr) {
        mainWindow_->hide();
    }
}

void TForm2::update_state() {
    const AboutTexts texts = aboutTexts();
    const QString title = fromUtf8(texts.typedTitle);
    const QString cursor = fromUtf8(texts.cursor);
    if (paso_anim == 0) {
        setTitle(cursor);
        paso_anim = 1;
    } else if (paso_anim >= 1 && paso_anim <= 5) {
        setTitle(title.left(paso_anim) + cursor);
        ++paso_anim;
    } else if (paso_anim == 6) {
        setTitle(title + cursor);
        paso_anim = 7;
    } else if (paso_anim == 7) {
        setTitle(title + QLatin1Char(' '));
        paso_anim = 6;
    }
}

void TForm2::setTitle(const QString& text) {
    Label1->setText(text);
    Label1->adjustSize();
}

void TForm2::cerrar() {
    done(QDialog::Rejected);
}

void TForm2::done(int result) {
    QDialog::done(result);
    if (terminate_) {
        terminate_();
    }
}

} // namespace tavrin
