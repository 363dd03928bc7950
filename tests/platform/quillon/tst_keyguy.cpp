// The keyboard wizard follows its bound edit and reports the picked match.

#include "support/TestSupport.h"

#include <Quillon/KeyGuy.h>

#include <QJsonObject>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QVBoxLayout>

// Drives a CKeyGuy with simulated key events on a QLineEdit and checks what comes out: the rows of
// its model, the object sent by keyguyFinished and the edit it reports as bound. initTestCase()
// must set both configuration folders in the environment before a wizard is made, since the
// matches come from the sample code table. Each test then builds its own dialog, edit and wizard,
// binds them, shows the dialog and types. The user folder is a temporary directory shared by the
// whole class.
class TestKeyGuy : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        qputenv("KORVEX_SYSTEM_CONFIG_DIR",
                QFile::encodeName(TestSupport::sourceDir() + "/sample/program/quillon/system"));
        qputenv("KORVEX_USER_CONFIG_DIR", QFile::encodeName(m_userDir.path()));
    }

    void typingOffersMatchesAndEnterPicks()
    {
        QWidget dialog;
        auto *layout = new QVBoxLayout(&dialog);
        auto *edit = new QLineEdit(&dialog);
        layout->addWidget(edit);
        auto *wizard = new CKeyGuy(&dialog);
        wizard->setKeyGuyType(1);
        wizard->bindEdit(edit, KEYGUY_DIRECTION_DOWN);
        QCOMPARE(wizard->boundEdit(), edit);
        QSignalSpy finished(wizard, &CKeyGuy::keyguyFinished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        edit->setFocus();

        QTest::keyClicks(edit, QStringLiteral("600"));
        // Checked without waiting, so the matches have to be filled in while the keys are being
        // delivered.
        QVERIFY(wizard->model()->rowCount() > 0);
        QTest::keyClick(edit, Qt::Key_Return);
        QCOMPARE(finished.count(), 1);
        const QJsonObject content = finished.first().at(0).toJsonObject();
        // Content type 3 is a stock; "600" also has to be the start of the picked code, not just
        // part of it.
        QCOMPARE(content.value("content_type").toInt(), 3);
        QVERIFY(content.value("code").toString().startsWith("600"));
    }

    void downMovesTheChoice()
    {
        QWidget dialog;
        auto *edit = new QLineEdit(&dialog);
        // Declared after the dialog, its parent, so it is destroyed first and takes itself off the
        // dialog's children. The other way round the dialog would delete an object on the stack.
        CKeyGuy wizard(&dialog);
        wizard.setKeyGuyType(1);
        wizard.bindEdit(edit, KEYGUY_DIRECTION_DOWN);
        QSignalSpy finished(&wizard, &CKeyGuy::keyguyFinished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(edit, QStringLiteral("60"));
        if (wizard.model()->rowCount() < 2)
            QSKIP("the sample code table has fewer than two matches for 60");
        // Row 1 is read before any key is pressed, so the comparison does not depend on what the
        // pick does to the model. One Down leads here because the choice starts at row 0.
        const QJsonObject second = wizard.model()->index(1, 0).data(Qt::UserRole + 1).toJsonObject();
        QTest::keyClick(edit, Qt::Key_Down);
        // The keypad's Enter, where the first test uses Return: both have to pick.
        QTest::keyClick(edit, Qt::Key_Enter);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().at(0).toJsonObject(), second);
    }

    void nothingToPick()
    {
        QWidget dialog;
        auto *edit = new QLineEdit(&dialog);
        CKeyGuy wizard(&dialog);
        wizard.bindEdit(edit, KEYGUY_DIRECTION_DOWN);
        QSignalSpy finished(&wizard, &CKeyGuy::keyguyFinished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(edit, QStringLiteral("ZZZZZZ"));
        QCOMPARE(wizard.model()->rowCount(), 0);
        QTest::keyClick(edit, Qt::Key_Return);
        // Picking by row directly reports failure on an empty list and, like Return, sends no
        // signal.
        QVERIFY(!wizard.pick(0));
        QCOMPARE(finished.count(), 0);

        // Text set by the program is no typing: the wizard stays quiet.
        edit->setText(QStringLiteral("600000"));
        // "600000" would match if typed. setText() emits textChanged but not textEdited, which is
        // what tells the two cases apart.
        QCOMPARE(wizard.model()->rowCount(), 0);
    }

    void rebindingLeavesTheOldEdit()
    {
        QWidget dialog;
        auto *first = new QLineEdit(&dialog);
        auto *second = new QLineEdit(&dialog);
        CKeyGuy wizard(&dialog);
        wizard.bindEdit(first, KEYGUY_DIRECTION_DOWN);
        wizard.bindEdit(second, KEYGUY_DIRECTION_UP);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::keyClicks(first, QStringLiteral("600"));
        // Binding the second edit has to cut the link to the first, or these keys would still fill
        // the model.
        QCOMPARE(wizard.model()->rowCount(), 0);
        QTest::keyClicks(second, QStringLiteral("600"));
        QVERIFY(wizard.model()->rowCount() > 0);
        // An edit that goes away leaves the wizard unbound, not dangling.
        delete second;
        QVERIFY(!wizard.boundEdit());
    }

    // The edit's own destruction sends the wizard events (hide, focus out) after it has
    // stopped being a line edit; the wizard closes its list without touching it as one.
    void editDestroyedWhileMatchesShow()
    {
        QWidget dialog;
        auto *edit = new QLineEdit(&dialog);
        CKeyGuy wizard(&dialog);
        wizard.bindEdit(edit, KEYGUY_DIRECTION_DOWN);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("600"));
        auto *list = wizard.findChild<QListView *>();
        QVERIFY(list);
        // The list may need a few turns of the event loop to appear, so this waits; deleting the
        // edit earlier would miss the case under test.
        QTRY_VERIFY(list->isVisible());
        delete edit;
        QVERIFY(!wizard.boundEdit());
        // The list is found under the wizard, not the edit, so the pointer is still good after the
        // edit is gone.
        QVERIFY(!list->isVisible());
    }
};

HOST_TEST_MAIN(TestKeyGuy)
#include "tst_keyguy.moc"
