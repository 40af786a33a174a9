#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <string>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

namespace tavrin {

class OpenDialog;

// Where the wizard finds the world around it. The program uses the real
// folders; tests give their own game folder.
struct WizardEnvironment {
    std::function<std::string()> executableDirectory;
    // Opens a window modally and returns when it closes; empty: nothing to open.
    std::function<void()> showSizeChooser;
    std::function<void()> showAbout;
};

WizardEnvironment defaultEnvironment();

// The main window: the whole wizard, four steps in one group box.
class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(WizardEnvironment environment = defaultEnvironment(),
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
    void pillarruta(const QString& fileName);
    void OpenDialog2CanClose(const QString& fileName);
    void activaaudio();
    void compila();
    void limpiartodo();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Step1Screen { AtCreation, AfterCancelInStep2, AfterCancelInStep4 };

    void createControls();
    void showStep1(Step1Screen screen);
    void showStep2();
    void showStep3();
    void showStep4();
    void setLabel(QLabel* label, const QString& text);
    void showPackageFields(bool visible);
    void limpiar();
    QString packageName() const;
    // Runs while the build waits: the window paints, input waits its turn.
    void keepAlive();
    void setMemoLine(int index, const QString& text);

    WizardEnvironment environment_;
    bool busy_ = false;
    bool closePending_ = false;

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
    QLineEdit* ruta_audio = nullptr;
    QPushButton* Button2 = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QCheckBox* checksound = nullptr;
    QPushButton* botonsig = nullptr;
    QPushButton* botoncancel = nullptr;
    OpenDialog* OpenDialog1 = nullptr;
    OpenDialog* OpenDialog2 = nullptr;
};

// Whether a package name can name a folder, a package and a class qualifier.
bool isValidPackageName(const QString& name);

} // namespace tavrin
