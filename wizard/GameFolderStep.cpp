// Step 1's game folder, when it was not found where the program is or was
// started: which folder the run works on, or why none can be, and the choice
// of another before step 2.

#include "build/StartRecovery.h"
#include "desktop/FileDialogs.h"
#include "game/Installation.h"
#include "platform/FileSystem.h"
#include "platform/Process.h"
#include "ui/Theme.h"
#include "wizard/Unit1.h"
#include "wording/WizardText.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace tavrin {

namespace {

// A folder as the line shows it: wrapped only after a separator, never at a
// space inside a name, so that no name is cut in two.
std::string keptWhole(const std::string& folder) {
    std::string kept;
    for (const char c : folder) {
        if (c == ' ') {
            kept += "\xC2\xA0"; // a space that does not break
            continue;
        }
        kept += c;
        if (c == '/' || c == '\\')
            kept += "\xE2\x80\x8B"; // a place to break that shows nothing
    }
    return kept;
}

// No line of it breaks after a hyphen, which only ever stands inside a name
// here: a folder's or a tool's (ucc-bin-amd64).
std::string joinedAtHyphens(const std::string& text) {
    std::string joined;
    for (const char c : text) {
        joined += c;
        if (c == '-')
            joined += "\xE2\x81\xA0"; // a word joiner
    }
    return joined;
}

} // namespace

void TForm1::createGameFolderControls() {
    // Below step 1's last text; wrapped, as it names a whole folder.
    LabelCarpeta = new QLabel(GroupBox1);
    LabelCarpeta->setObjectName(QStringLiteral("LabelCarpeta"));
    LabelCarpeta->setTextFormat(Qt::PlainText);
    LabelCarpeta->setWordWrap(true);
    LabelCarpeta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabelCarpeta->hide();
    // In the row of the window's buttons, where step 4 offers its redirect
    // file.
    botoncarpeta = new QPushButton(QString::fromStdString(chooseGameFolderCaption()), this);
    botoncarpeta->setObjectName(QStringLiteral("botoncarpeta"));
    botoncarpeta->setGeometry(16, 296, 185, 25);
    botoncarpeta->setAutoDefault(false);
    theme::applyButton(botoncarpeta);
    botoncarpeta->hide();
}

// Only the first screen of step 1 tells of the folder, and only when the
// program is neither in it nor was started from it: otherwise the step says
// what it always said.
void TForm1::showGameFolder() {
    const bool offered =
        state_.paso == 1 && !state_.gameSettled &&
        (state_.gameChosen || state_.found != game::GameSearch::Found::WhereStarted);
    LabelCarpeta->setVisible(offered);
    botoncarpeta->setVisible(offered);
    if (!offered)
        return;
    GameFolderFacts facts;
    facts.folder = keptWhole(platform::absolutePath(state_.game().base()));
    facts.hasTool = state_.game().hasTool();
    facts.chosen = state_.gameChosen;
    if (!state_.gameChosen && !state_.usualFolders.empty())
        facts.others = state_.usualFolders.size() - 1;
    if (!refusedFolder_.empty())
        facts.refused = keptWhole(refusedFolder_);
    LabelCarpeta->setText(QString::fromStdString(joinedAtHyphens(gameFolderText(facts))));
    // Right below the last text, which is blank without a tool: the reason
    // then has the room of both.
    const int top = state_.game().hasTool() ? 188 : 168;
    LabelCarpeta->setGeometry(32, top, 449, 258 - top);
}

void TForm1::elegircarpeta() {
    if (busy_ || state_.paso != 1 || state_.gameSettled)
        return;
    const std::string current = platform::absolutePath(state_.game().base());
    const std::string home = platform::homeFolder();
    const std::string start = state_.game().hasTool() || home.empty() ? current : home;
    const std::optional<QString> chosen = environment_.fileDialogs->chooseFolder(
        this, QString::fromStdString(gameFolderDialogTitle()), QString::fromStdString(start));
    if (!chosen)
        return;
    game::Installation installation = game::Installation::probe(
        platform::absolutePath(chosen->toStdString()), platform::machineName());
    refusedFolder_.clear();
    if (!installation.hasTool() && state_.game().hasTool()) {
        // A folder that works is not given up for one that cannot.
        refusedFolder_ = installation.base();
    } else {
        state_.chooseGame(std::move(installation));
        // The same settling as at start-up, before step 2 can touch the folder.
        recoverConfiguration();
    }
    const bool toolFound = state_.game().hasTool();
    botonsig->setEnabled(toolFound);
    Label4->setText(toolFound ? QString::fromStdString(toolFoundText()) : QStringLiteral(" "));
    Label4->adjustSize();
    showGameFolder();
    // A folder that works: Enter goes on to step 2, not to the dialog again.
    focusForward();
}

} // namespace tavrin
