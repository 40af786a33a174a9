#pragma once

#include <QDialog>
#include <QPointer>
#include <functional>

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

namespace tavrin {

// The About window that ends the run: the program's name typed out with a
// blinking cursor, the version and the credits. However it is closed, the
// application ends.
class TForm2 : public QDialog {
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    // Shows the window modally; as it shows, it hides `mainWindow`, which
    // stays hidden: the run ends with this window.
    int execHiding(QWidget* mainWindow);

    // How the window ends the application; tests replace it. Defaults to
    // QCoreApplication::exit(0).
    void setTerminate(std::function<void()> terminate);

    // Every way of closing the window (button, Enter, Esc, a close request)
    // ends up here.
    void done(int result) override;

public Q_SLOTS:
    void inicializa();
    void update_state();
    void cerrar();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void setTitle(const QString& text);

    QPointer<QWidget> mainWindow_;
    std::function<void()> terminate_;
    // Where the title animation stands; it keeps cycling while the window is
    // hidden, and showing the window starts the typing over.
    int paso_anim = 0;

    QLabel* Label5 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label7 = nullptr;
    QPushButton* Button1 = nullptr;
    QTimer* Timer1 = nullptr;
};

} // namespace tavrin
