#include "app/Application.h"

#include "game/Installation.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "wording/WizardText.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "wizard/Unit1.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

namespace tavrin {

namespace {

// The standard dialogs and boxes speak Spanish like the rest of the program.
void loadSpanishTranslations(QApplication& application, QTranslator& translator) {
    // Qt's own folder, or beside the program where Qt came with it (Windows).
    for (const QString& folder :
         {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
          QCoreApplication::applicationDirPath() + QStringLiteral("/translations")}) {
        if (translator.load(QLocale(QLocale::Spanish, QLocale::Spain), QStringLiteral("qtbase"),
                            QStringLiteral("_"), folder)) {
            application.installTranslator(&translator);
            return;
        }
    }
}

} // namespace

int runApplication(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QString::fromStdString(wizardTitle()));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    QTranslator translator;
    loadSpanishTranslations(application, translator);

    // The state the wizard's steps share lives as long as the run; the game
    // folder it works on is decided here, once.
    WizardState state(game::locateInstallation(
        platform::executableDirectory(), platform::currentDirectory(), platform::machineName()));
    // The first window created is the main window; the other two wait hidden.
    TForm1 form1(state);
    TForm2 form2;
    TForm3 form3;
    WizardEnvironment environment = defaultEnvironment();
    environment.askSize = [&form3](int size, const std::string& logo) {
        return form3.askSize(size, logo);
    };
    environment.showAbout = [&form2](QWidget* mainWindow) { form2.execHiding(mainWindow); };
    form1.setEnvironment(std::move(environment));
    form1.show();
    return QApplication::exec();
}

} // namespace tavrin
