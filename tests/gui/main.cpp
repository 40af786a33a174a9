#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>

namespace {

// After every test, with its fixture gone and the deletions it put off done,
// no top-level window may be left: one that leaks stays open for the tests
// after it and can steal their focus, their keys and their modal loops.
class NoWindowLeft : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const QWidgetList left = QApplication::topLevelWidgets();
        if (left.isEmpty())
            return;
        std::string names;
        for (const QWidget* window : left) {
            names += std::string(names.empty() ? "" : ", ") + window->metaObject()->className() +
                     " \"" + window->objectName().toStdString() + "\"";
        }
        ADD_FAILURE() << "top-level windows left after the test: " << names;
    }
};

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("tavrin"));
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the result printer, so that it hears of the end of a
    // test first and its failure is still the test's.
    ::testing::UnitTest::GetInstance()->listeners().Append(new NoWindowLeft);
    return RUN_ALL_TESTS();
}
