// Link-group picker: the alphabet and its cells, presets, typing, presses, clearing
// the group, the shortcut that also closes it, and closing without a result when it
// loses focus.

#include "PanelFixture.h"
#include "panels/SelectGroupDlg.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalSpy>

// Drives a CSelectGroupDlg by direct calls and by synthetic key and mouse events, then checks the
// group it holds, its current index and whether it was accepted or rejected. Each test builds its
// own dialog under a local owner, presets a group where it needs one, and hangs a signal spy on
// the dialog before acting. The slots ending in _data supply rows to the slot of the same name,
// which runs once per row. The tests share the configuration folders set up at the start and the
// shortcut table, which the shortcut test changes and puts back.
class TestSelectGroupDlg : public QObject
{
    Q_OBJECT

private:
    // A member rather than a local, so the folder outlives initTestCase and is there for all the
    // tests; QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_userDir;

    // Takes a position in the widget's own coordinates. No release follows, so a test that passes
    // with this shows that the press alone makes the choice.
    static void press(QWidget *w, const QPoint &pos)
    {
        QMouseEvent event(QEvent::MouseButtonPress, pos, w->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // sendEvent delivers before it returns, so callers can check the result at once, even on a
        // dialog that was never shown.
        QApplication::sendEvent(w, &event);
    }

    // Key code and text are passed separately because letters are told apart by their text: Key_A
    // comes with "a" in one row and "A" in another.
    static void type(QWidget *w, int key, const QString &text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(w, &event);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        PanelFixture::useFolders(m_userDir);
    }

    void alphabetAndCells()
    {
        // The order is 1 to 9, then 0 at index 9, capitals from 10, small letters from 36 (10 +
        // 26) and the slash last, at 62.
        QCOMPARE(CSelectGroupDlg::alphabet().size(), 63);
        QCOMPARE(CSelectGroupDlg::alphabet().indexOf(QLatin1Char('1')), 0);
        QCOMPARE(CSelectGroupDlg::alphabet().indexOf(QLatin1Char('0')), 9);
        QCOMPARE(CSelectGroupDlg::alphabet().indexOf(QLatin1Char('A')), 10);
        QCOMPARE(CSelectGroupDlg::alphabet().indexOf(QLatin1Char('a')), 36);
        QCOMPARE(CSelectGroupDlg::alphabet().indexOf(QLatin1Char('/')), 62);

        // The owner must be declared before the dialog: locals are destroyed in reverse, so the
        // dialog goes first and the owner never tries to delete a child that lives on the stack.
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        QCOMPARE(dlg.size(), QSize(230, 220));
        QVERIFY(dlg.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(!(dlg.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(dlg.objectName(), QStringLiteral("CSelectGroupDlg"));
        // Cells are 20 pixels wide at a pitch of 24, nine to a row. Index 62 is row 6, column 8,
        // which gives x = 9 + 8 * 24 = 201 and y = 33 + 6 * 24 = 177.
        QCOMPARE(dlg.cellRect(0), QRect(9, 33, 20, 20));
        QCOMPARE(dlg.cellRect(10), QRect(33, 57, 20, 20));
        QCOMPARE(dlg.cellRect(62), QRect(201, 177, 20, 20));
        // QRect's right and bottom are the last pixels inside, so 201 + 20 - 1 = 220.
        QCOMPARE(dlg.cellRect(62).right(), 220);
        QCOMPARE(dlg.cellRect(62).bottom(), 196);
        // The clear cell sits in the title row, clear of the title text and of the grid.
        const QRect clear = CSelectGroupDlg::clearCellRect();
        QVERIFY(dlg.rect().contains(clear));
        QVERIFY(clear.bottom() < dlg.cellRect(0).top());
        QVERIFY(clear.left() > 14 + 64);
    }

    void presetGroups_data()
    {
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<int>("index");
        QTest::newRow("empty") << QByteArray() << -1;
        QTest::newRow("digit") << QByteArray("1") << 0;
        QTest::newRow("capital") << QByteArray("A") << 10;
        QTest::newRow("small") << QByteArray("a") << 36;
        // Index -1 does not mean an empty group: setGroup keeps text that matches no cell, and
        // group() returns it unchanged.
        QTest::newRow("two characters") << QByteArray("AB") << -1;
        QTest::newRow("outside the alphabet") << QByteArray("-") << -1;
    }

    void presetGroups()
    {
        QFETCH(QByteArray, group);
        QFETCH(int, index);
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        dlg.setGroup(group);
        QCOMPARE(dlg.currentIndex(), index);
        QCOMPARE(dlg.group(), group);
    }

    void typingChoosesCaseSensitively_data()
    {
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QByteArray>("group");
        QTest::addColumn<int>("index");
        QTest::newRow("small a") << QByteArray() << int(Qt::Key_A) << "a" << true << QByteArray("a") << 36;
        QTest::newRow("capital A") << QByteArray() << int(Qt::Key_A) << "A" << true << QByteArray("A") << 10;
        QTest::newRow("slash") << QByteArray("1") << int(Qt::Key_Slash) << "/" << true << QByteArray("/") << 62;
        QTest::newRow("outside") << QByteArray("B") << int(Qt::Key_Minus) << "-" << false << QByteArray("B") << 11;
        // Choosing the group already set still accepts the dialog.
        QTest::newRow("same again") << QByteArray("B") << int(Qt::Key_B) << "B" << true << QByteArray("B") << 11;
        QTest::newRow("no text") << QByteArray("B") << int(Qt::Key_Shift) << "" << false << QByteArray("B") << 11;
        // Clearing goes by the key: Delete works both with this control character and, two rows
        // down, with empty text. It accepts even when there was no group to clear.
        QTest::newRow("Delete clears") << QByteArray("B") << int(Qt::Key_Delete) << "\x7f" << true << QByteArray()
                                       << -1;
        QTest::newRow("Backspace clears")
            << QByteArray("z") << int(Qt::Key_Backspace) << "\b" << true << QByteArray() << -1;
        QTest::newRow("clearing no group") << QByteArray() << int(Qt::Key_Delete) << "" << true << QByteArray() << -1;
    }

    void typingChoosesCaseSensitively()
    {
        QFETCH(QByteArray, preset);
        QFETCH(int, key);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QByteArray, group);
        QFETCH(int, index);
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        dlg.setGroup(preset);
        QSignalSpy spy(&dlg, &QDialog::accepted);
        type(&dlg, key, text, text == QLatin1String("A") ? Qt::ShiftModifier : Qt::NoModifier);
        QCOMPARE(spy.count(), accepted ? 1 : 0);
        QCOMPARE(dlg.group(), group);
        QCOMPARE(dlg.currentIndex(), index);
    }

    void selectIndexClearsAndIgnoresOutOfRange()
    {
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        dlg.setGroup("A");
        QSignalSpy spy(&dlg, &QDialog::accepted);
        // -1 is what currentIndex() reports for no cell, yet passing it in does not clear the
        // group; only ClearIndex does.
        for (int bad : {-1, 64, 1000}) {
            dlg.selectIndex(bad);
            QCOMPARE(dlg.group(), QByteArray("A"));
        }
        QCOMPARE(spy.count(), 0);
        dlg.selectIndex(CSelectGroupDlg::ClearIndex);
        QCOMPARE(spy.count(), 1);
        QVERIFY(dlg.group().isEmpty());
        QCOMPARE(dlg.currentIndex(), -1);
        // An accepted dialog can still take another choice.
        dlg.selectIndex(36);
        QCOMPARE(dlg.group(), QByteArray("a"));
    }

    void pressesHitCellsOnly_data()
    {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<QByteArray>("group");
        QTest::newRow("first cell") << QPoint(10, 34) << QByteArray("1");
        // Cell A spans x 33 to 52 and y 57 to 76, so this is its last pixel.
        QTest::newRow("cell A corner") << QPoint(52, 76) << QByteArray("A");
        QTest::newRow("last cell") << QPoint(210, 190) << QByteArray("/");
        // The first cell ends at x = 28 and the second starts at 33, so x = 30 falls between them.
        QTest::newRow("gap") << QPoint(30, 40) << QByteArray("B");
        QTest::newRow("title") << QPoint(20, 10) << QByteArray("B");
        QTest::newRow("below the grid") << QPoint(20, 205) << QByteArray("B");
        QTest::newRow("clear cell") << CSelectGroupDlg::clearCellRect().center() << QByteArray();
        QTest::newRow("clear cell, far corner") << CSelectGroupDlg::clearCellRect().bottomRight() << QByteArray();
        QTest::newRow("left of the clear cell")
            << CSelectGroupDlg::clearCellRect().topLeft() - QPoint(1, 0) << QByteArray("B");
    }

    void pressesHitCellsOnly()
    {
        QFETCH(QPoint, pos);
        QFETCH(QByteArray, group);
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        dlg.setGroup("B");
        QSignalSpy spy(&dlg, &QDialog::accepted);
        press(&dlg, pos);
        QCOMPARE(dlg.group(), group);
        // The preset is "B" and no row presses the B cell, so "B" as the expected group means a
        // miss, which must not accept.
        QCOMPARE(spy.count(), group == "B" ? 0 : 1);
    }

    void linkGroupShortcutClosesThenStillChooses()
    {
        // Bound by reference, so the change reaches the configuration's own table; the old key is
        // copied out first to be restored at the end.
        auto &shortcuts = CHostContext::instance().systemConfig().getShortCut();
        const QByteArray saved = shortcuts[Quillon::ShortCutLinkGroup].key;
        shortcuts[Quillon::ShortCutLinkGroup].key = "A";
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        // The dialog has to be visible first, or the later check that it closed would prove
        // nothing.
        dlg.show();
        QVERIFY(dlg.isVisible());
        QSignalSpy spy(&dlg, &QDialog::accepted);
        // The typed key matches the shortcut and is also a group letter: the dialog closes, yet
        // "a" is chosen and accepted is emitted just once.
        type(&dlg, Qt::Key_A, QStringLiteral("a"));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.group(), QByteArray("a"));
        QCOMPARE(spy.count(), 1);
        shortcuts[Quillon::ShortCutLinkGroup].key = saved;
    }

    void losingActivationRejects()
    {
        QWidget owner;
        CSelectGroupDlg dlg(&owner);
        dlg.setGroup("C");
        dlg.show();
        QSignalSpy rejected(&dlg, &QDialog::rejected);
        // The event is sent by hand, so the test does not depend on the window system moving the
        // focus.
        QEvent change(QEvent::ActivationChange);
        QApplication::sendEvent(&dlg, &change);
        QCOMPARE(rejected.count(), 1);
        QVERIFY(!dlg.isVisible());
        // Rejecting leaves the preset group as it was.
        QCOMPARE(dlg.group(), QByteArray("C"));
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestSelectGroupDlg)
#include "tst_selectgroupdlg.moc"
