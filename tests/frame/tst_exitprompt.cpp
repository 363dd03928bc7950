// The exit question's result codes for each way out, its fixed form, and the
// contact dialog's numbers from the installation's settings.

#include "FrameFixture.h"

#include "frame/CallCenterDlg.h"
#include "frame/CloseMessageBox.h"
#include "support/ConfigFolders.h"
#include "support/ModalAnswer.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <QLabel>
#include <QPushButton>

// Drives the exit question and the contact dialog as real widgets and checks what they show and
// return. Set-up arms the warning guard and points the configuration at two temporary folders,
// which the later tests share. The exit tests arrange an answer first and then call the blocking
// question, so the click arrives while it is open. The contact tests change one settings file
// before building each dialog, and compare what it then holds.
class TestExitPrompt : public QObject, private TestConfig::Folders
{
    Q_OBJECT

private slots:
    void initTestCase();
    // QtTest calls this after each test function and each data row, so a stray warning is charged
    // to the case that raised it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }
    void cleanupTestCase() { forgetFolders(); }

    void form();
    void ask_data();
    void ask();
    void askWithParentIsOwnWindow();
    void contacts();
    void contactsMissing();
};

void TestExitPrompt::initTestCase()
{
    TestSupport::WarningGuard::install();
    QVERIFY(m_systemDir.isValid() && m_userDir.isValid());
    useFolders();
    Quillon::CSystemConfig::reload();
    // Tests close their windows one after another; with Qt's default, closing the last visible one
    // would ask the application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestExitPrompt::form()
{
    QFont other(QStringLiteral("DejaVu Sans"), 7);
    const QFont old = QApplication::font();
    // The box has to be built while the foreign font is set, or the font checks below would prove
    // nothing. The old font returns before the first check, because a failing QCOMPARE leaves the
    // function at once and would pass the font on to later tests.
    QApplication::setFont(other);
    CloseMessageBox box;
    QApplication::setFont(old);
    QCOMPARE(box.size(), QSize(440, 193));
    QCOMPARE(box.windowTitle(), QStringLiteral("退出"));
    QVERIFY(box.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(box.windowModality(), Qt::ApplicationModal);
    QCOMPARE(box.questionLabel()->text(), QStringLiteral("你确定退出本系统？"));
    // Its own font whatever the application's.
    QCOMPARE(box.questionLabel()->font().family(), QStringLiteral("微软雅黑"));
    QCOMPARE(box.questionLabel()->font().pointSize(), 14);
    // The caption is 20 pixels wider than the 440 pixel box, so its right end is cut off by the
    // window edge.
    QCOMPARE(box.findChild<CCaptionBar *>("caption")->geometry(), QRect(0, 0, 460, 30));
    QCOMPARE(box.switchAccountButton()->text(), QStringLiteral("切换账号"));
    // The buttons share one row below the question, switching the account apart on the left,
    // each at least the usual size. Modal, but shown, not run: it waits for nobody.
    TestSupport::ExpectModal shownOnly;
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // Measured again because showing a window can activate a layout and resize it.
    QCOMPARE(box.size(), QSize(440, 193));
    QPushButton *const row[] = {box.switchAccountButton(), box.cancelButton(), box.exitButton()};
    for (QPushButton *button : row) {
        QCOMPARE(button->y(), row[0]->y());
        QVERIFY(button->y() > box.questionLabel()->geometry().bottom());
        QVERIFY(box.rect().contains(button->geometry()));
        QVERIFY(button->width() >= 50 && button->height() >= 26);
    }
    QVERIFY(row[0]->width() >= 76);
    // QRect::right() is the last pixel inside, so with right() at 100 the next button starts at
    // 118 or later, leaving at least 17 free pixels.
    QVERIFY(row[0]->geometry().right() + 17 < row[1]->x());
    QVERIFY(row[1]->geometry().right() < row[2]->x());
}

void TestExitPrompt::ask_data()
{
    QTest::addColumn<QString>("way");
    QTest::addColumn<int>("result");
    QTest::newRow("switch account") << "pushButton" << int(QMessageBox::Reset);
    QTest::newRow("exit") << "pushButton_3" << int(QMessageBox::Yes);
    QTest::newRow("cancel") << "pushButton_2" << int(QMessageBox::No);
    // Dismissing the box gives 0, not No as the cancel button does, so a caller comparing with No
    // alone would miss it.
    QTest::newRow("escape") << "escape" << 0;
    QTest::newRow("caption close") << "caption" << 0;
}

void TestExitPrompt::ask()
{
    QFETCH(QString, way);
    QFETCH(int, result);
    // Any way other than the two special words is taken as a button's object name, so a new row
    // must name an existing child; findChild returns null otherwise.
    TestSupport::AnswerModal<CloseMessageBox> answer([way](CloseMessageBox *box) {
        if (way == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (way == "caption")
            box->findChild<CCaptionBar *>("caption")->closeButton()->click();
        else
            box->findChild<QPushButton *>(way)->click();
    });
    QCOMPARE(CloseMessageBox::ask(nullptr), result);
}

void TestExitPrompt::askWithParentIsOwnWindow()
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    TestSupport::AnswerModal<CloseMessageBox> answer([&parent](CloseMessageBox *box) {
        // A child widget without a window flag would be drawn inside its parent; the box must keep
        // the parent yet remain a top-level window.
        QVERIFY(box->isWindow());
        QCOMPARE(box->parentWidget(), &parent);
        box->exitButton()->click();
    });
    QCOMPARE(CloseMessageBox::ask(&parent), int(QMessageBox::Yes));
}

void TestExitPrompt::contacts()
{
    TestConfig::writeFile(systemFile("callcenter.json"),
                          QStringLiteral(R"({"chat": "1001、1002", "telephone": "400-1"})").toUtf8());
    CallCenterDlg dialog;
    QCOMPARE(dialog.windowTitle(), QStringLiteral("客服中心"));
    QVERIFY(dialog.windowFlags() & Qt::FramelessWindowHint);
    QVERIFY(dialog.windowFlags() & Qt::Dialog);
    QCOMPARE(dialog.size(), QSize(300, 150));
    QCOMPARE(dialog.findChild<QLabel *>("label_3")->text(), QStringLiteral("1001、1002"));
    QCOMPARE(dialog.findChild<QLabel *>("label_4")->text(), QStringLiteral("400-1"));
}

void TestExitPrompt::contactsMissing()
{
    // Removes what an earlier test may have left, so the result does not depend on test order.
    QFile::remove(systemFile("callcenter.json"));
    CallCenterDlg none;
    QVERIFY(none.chatNumbers().isEmpty() && none.telephone().isEmpty());

    TestConfig::writeFile(systemFile("callcenter.json"), "{broken");
    // Announced before the dialog is built, since reading the malformed file is what raises the
    // warning and cleanup() accepts no unexpected ones.
    TestSupport::WarningGuard::expect(QStringLiteral("callcenter.json"));
    CallCenterDlg broken;
    QVERIFY(broken.chatNumbers().isEmpty() && broken.telephone().isEmpty());
}

HOST_TEST_MAIN(TestExitPrompt)

#include "tst_exitprompt.moc"
