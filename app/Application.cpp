#include "app/Application.h"

#include "game/UsualPlaces.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "windows/Unit2.h"
#include "windows/Unit3.h"
#include "wizard/Unit1.h"
#include "wording/WizardText.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>
#include <memory>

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

// The About window's title animation ticks every 200 ms from the start of the
// run, seen or not. The window is only made when it first opens, so it is
// brought to the phase the ticks would have left: the typing, then the cursor
// blinking between two phases.
void catchUpAnimation(TForm2& about, qint64 sinceStartMs) {
    constexpr qint64 kTick = 200;
    constexpr qint64 kTyped = 7; // the tick that first shows the whole name
    qint64 ticks = sinceStartMs / kTick;
    if (ticks > kTyped)
        ticks = kTyped + (ticks - kTyped) % 2;
    for (qint64 i = 0; i < ticks; ++i)
        about.update_state();
}

} // namespace

void prepareApplication(QApplication& application, QTranslator& translator) {
    QApplication::setApplicationName(QString::fromStdString(wizardTitle()));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    loadSpanishTranslations(application, translator);
}

int runApplication(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QTranslator translator;
    prepareApplication(application, translator);

    // The state the wizard's steps share lives as long as the run; the game
    // folder it works on is looked for here, once, and step 1 lets the user
    // choose another when it was not where the program is or was started.
    WizardState state(game::searchGameFolder(platform::executableDirectory(),
                                             platform::currentDirectory(), platform::homeFolder(),
                                             platform::systemRoot(), platform::machineName()));
    // The first window created is the main window. The About window and the
    // size chooser are made when they first open: nothing runs or is loaded
    // for a window nobody may ever see.
    QElapsedTimer sinceStart;
    sinceStart.start();
    TForm1 form1(state);
    std::unique_ptr<TForm2> form2;
    std::unique_ptr<TForm3> form3;
    WizardEnvironment environment = defaultEnvironment();
    environment.askSize = [&form3](int size, const std::string& logo) {
        if (!form3)
            form3 = std::make_unique<TForm3>();
        return form3->askSize(size, logo);
    };
    environment.showAbout = [&form2, &sinceStart](QWidget* mainWindow) {
        if (!form2) {
            form2 = std::make_unique<TForm2>();
            catchUpAnimation(*form2, sinceStart.elapsed());
        }
        form2->execHiding(mainWindow);
    };
    form1.setEnvironment(std::move(environment));
    form1.show();
    return QApplication::exec();
}

} // namespace tavrin
