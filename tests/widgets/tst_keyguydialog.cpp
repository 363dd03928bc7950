// Keyboard wizard: placement at the owner's corner, opening on typing (keys typed faster
// than it takes the focus continue its text), the keys on the line edit, the taken row's
// KeyGuyContent, and hiding on an empty text, Escape and lost activation.

#include "support/TestSupport.h"
#include "widgets/KeyGuyDialog.h"

#include <QApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QJsonObject>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <Quillon/QuillonFunctions.h>

namespace {
// Each row gets its own code, so a test can tell which row was taken: row 2 gives "600002". The
// code keeps six digits only for i from 0 to 9.
QJsonObject stockContent(int i)
{
    return QJsonObject{{"content_type", 3}, {"setcode", 1}, {"code", QStringLiteral("60000%1").arg(i)}};
}

// Replaces the framework's matches by `rows` known rows, row 0 current.
void fillRows(CKeyGuyDialog &dlg, int rows, int columns = 2)
{
    // Call this after showWithText: a change of the text rebuilds the same model and would throw
    // these rows away.
    QStandardItemModel *model = dlg.model();
    model->clear();
    for (int r = 0; r < rows; ++r) {
        QList<QStandardItem *> row;
        for (int c = 0; c < columns; ++c)
            row << new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c));
        // Only the item in column 0 carries the content, so whoever takes a row has to read that
        // column, whichever cell was clicked.
        row[0]->setData(stockContent(r), CKeyGuyDialog::ContentRole);
        model->appendRow(row);
    }
    // Clearing the model dropped the current row too. selectRow makes row 0 current again, as it
    // is after a rebuild by the framework.
    if (rows > 0)
        dlg.list->selectRow(0);
}

// A top-level window with a smaller panel inside it, so that the two alignment modes lead to
// different corners. The panel is a child of the window and goes with it.
struct Owner
{
    QWidget window;
    QWidget *panel;
    CKeyGuyDialog *dlg;
    Owner()
    {
        // Without a frame the geometry set below is also the outer one; a title bar would shift
        // the screen positions that placement expects.
        window.setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
        window.setGeometry(10, 20, 600, 500);
        panel = new QWidget(&window);
        // Relative to the window at (10, 20), which puts the panel at (60, 60) on the screen.
        panel->setGeometry(50, 40, 300, 250);
        dlg = new CKeyGuyDialog(panel);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};
} // namespace

class TestKeyGuyDialog : public QObject
{
    Q_OBJECT

private:
    // An empty folder of the test's own, removed with the object, so that the user's settings
    // neither affect the matches nor get changed.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // The framework finds its securities in the shipped system folder.
        qputenv("KORVEX_SYSTEM_CONFIG_DIR", QFile::encodeName(TestSupport::programDir() + "/quillon/system"));
        // Both variables are set before the first dialog is built, because opening one already
        // asks the framework for matches.
        qputenv("KORVEX_USER_CONFIG_DIR", QFile::encodeName(m_userDir.path()));
    }

    void builtHidden()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QVERIFY(dlg->isHidden());
        QVERIFY(dlg->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(dlg->size(), QSize(250, 300));
        QVERIFY(dlg->alignToTopLevel());
        QCOMPARE(dlg->completeMode(), 0);
        // The view shows the very model that fillRows edits, so rows put there are the ones the
        // keys act on.
        QCOMPARE(dlg->list->model(), dlg->model());
        QCOMPARE(dlg->list->selectionBehavior(), QAbstractItemView::SelectRows);
        QVERIFY(!dlg->list->showGrid());
        QVERIFY(dlg->list->horizontalHeader()->isHidden());
        QVERIFY(dlg->list->verticalHeader()->isHidden());
        QCOMPARE(dlg->list->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    }

    // Both cases subtract the dialog's 250 x 300 and a 2 px gap. The top-level case starts from
    // the last pixel, 10 + 600 - 1 = 609, hence 357; the owner case starts from the edge, 60 + 300
    // = 360, hence (108, 8).
    void placement_data()
    {
        QTest::addColumn<bool>("toTopLevel");
        QTest::addColumn<QPoint>("expected");
        // Window (10, 20) 600 x 500: last pixel (609, 519); minus (252, 302).
        QTest::newRow("top-level corner") << true << QPoint(357, 217);
        // Panel at (60, 60) on screen, 300 x 250: 2 px inside its bottom-right corner.
        QTest::newRow("owner corner") << false << QPoint(60 + 300 - 250 - 2, 60 + 250 - 300 - 2);
    }

    void placement()
    {
        QFETCH(bool, toTopLevel);
        QFETCH(QPoint, expected);
        Owner owner;
        // Set before the opening, because the position compared below is the one the dialog took
        // when it was shown.
        owner.dlg->setAlignToTopLevel(toTopLevel);
        owner.dlg->showWithText(QStringLiteral("6"));
        QVERIFY(owner.dlg->isVisible());
        QCOMPARE(owner.dlg->edit->text(), QStringLiteral("6"));
        QCOMPARE(owner.dlg->pos(), expected);
        // The window system grants the focus later, through events, so this is waited for while
        // the text and position are checked at once.
        QTRY_VERIFY(owner.dlg->edit->hasFocus());
    }

    // The first typed key opens the wizard, which takes the focus; keys that still reach the
    // owner before it has it are appended, one after another, never replacing the text.
    void typingOpensAndFastKeysAreAppended()
    {
        Owner owner;
        owner.window.activateWindow();
        // The owner's window must be active first; only then does the later check show that the
        // wizard took the activation over.
        QVERIFY(QTest::qWaitForWindowActive(&owner.window));
        CKeyGuyDialog *dlg = owner.dlg;
        // For digits only: the key code is Key_0 plus the digit's value, so '6' gives Key_6.
        auto typed = [dlg](QChar c) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_0 + c.digitValue(), Qt::NoModifier, QString(c));
            // A new key event starts out accepted. Clearing that first makes isAccepted below
            // prove that showForTyping accepted it.
            key.ignore();
            return dlg->showForTyping(&key) && key.isAccepted();
        };
        // No event is handled between the keys: the wizard cannot have the focus yet.
        for (const QChar c : QStringLiteral("600519"))
            QVERIFY(typed(c));
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->edit->text(), QStringLiteral("600519"));
        QTRY_VERIFY(dlg->isActiveWindow());
        QVERIFY(dlg->edit->hasFocus());

        // A committed input-method text while open continues it too.
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("A"));
        QVERIFY(dlg->showForTyping(&commit));
        QCOMPARE(dlg->edit->text(), QStringLiteral("600519A"));

        // Keys that type nothing do not open it; once hidden, the next key starts afresh.
        QKeyEvent function(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        QVERIFY(!dlg->showForTyping(&function));
        // The text is "600519A" at this point, so the "3" expected at the end shows that opening
        // again replaces the old text where an open wizard would append.
        dlg->hide();
        QVERIFY(!dlg->showForTyping(&function));
        QVERIFY(dlg->isHidden());
        QVERIFY(typed(QLatin1Char('3')));
        QCOMPARE(dlg->edit->text(), QStringLiteral("3"));
    }

    void arrowsMoveTheCurrentRowAndAreConsumed()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        dlg->showWithText(QStringLiteral("60"));
        fillRows(*dlg, 3);
        // Sent straight to the edit, because QTest::keyClick returns nothing and this test also
        // checks the delivery's result.
        auto press = [dlg](Qt::Key key) {
            QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
            return QApplication::sendEvent(dlg->edit, &event);
        };
        // With three rows the current one goes 0, 0, 1, 2, 2, 1: Up stops at the first row and
        // Down at the last, without wrapping round.
        QVERIFY(press(Qt::Key_Up));
        QCOMPARE(dlg->list->currentIndex().row(), 0);
        QVERIFY(press(Qt::Key_Down));
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(dlg->list->currentIndex().row(), 2);
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(dlg->list->currentIndex().row(), 2);
        QVERIFY(press(Qt::Key_Up));
        QCOMPARE(dlg->list->currentIndex().row(), 1);
        // The arrows must leave the query alone, since a changed text would rebuild the list.
        QCOMPARE(dlg->edit->text(), QStringLiteral("60"));

        // Without a current row, Down starts at row 0.
        dlg->list->setCurrentIndex(QModelIndex());
        QVERIFY(press(Qt::Key_Down));
        QCOMPARE(dlg->list->currentIndex().row(), 0);
    }

    void enterTakesTheCurrentRow()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("600"));
        fillRows(*dlg, 5);
        // Row 2 instead of the preselected row 0, so that a dialog which always took the first
        // match would fail.
        dlg->list->selectRow(2);
        QTest::keyClick(dlg->edit, Qt::Key_Return);
        // Taking a row also empties the edit and hides the dialog; neither may send the signal a
        // second time.
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toJsonObject(), stockContent(2));
        QVERIFY(dlg->edit->text().isEmpty());
        QVERIFY(dlg->isHidden());

        // The next opening starts with a fresh query.
        dlg->showWithText(QStringLiteral("0"));
        QCOMPARE(dlg->edit->text(), QStringLiteral("0"));
        QVERIFY(dlg->isVisible());
    }

    void doubleClickTakesARow()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("600"));
        fillRows(*dlg, 4);
        dlg->list->selectRow(3);
        // The index is in column 1 while the content sits in column 0, so the dialog has to go by
        // the row. Row 3 is made current first, as the press of a real double click would do.
        emit dlg->list->doubleClicked(dlg->model()->index(3, 1));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.at(0).at(0).toJsonObject(), stockContent(3));
    }

    void rowWithoutContentGivesAnEmptyObject()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("x"));
        dlg->model()->clear();
        // An item without ContentRole data yields an invalid variant, which turns into an empty
        // object. The signal is still sent, so a receiver must be ready for an object without
        // keys.
        dlg->model()->appendRow(new QStandardItem(QStringLiteral("no content")));
        // Key_Enter is the one on the numeric keypad; the other tests press Key_Return, and both
        // must take the row.
        QTest::keyClick(dlg->edit, Qt::Key_Enter);
        QCOMPARE(finished.count(), 1);
        QVERIFY(finished.at(0).at(0).toJsonObject().isEmpty());
    }

    void emptyListTakesNothing()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("zzzz"));
        // Cleared by hand so that the test does not depend on what the framework offers for
        // "zzzz".
        dlg->model()->clear();
        QTest::keyClick(dlg->edit, Qt::Key_Return);
        QCOMPARE(finished.count(), 0);
        // With no row to take, Enter leaves the dialog open and the query in place, so the user
        // can go on editing it.
        QVERIFY(dlg->isVisible());
        QCOMPARE(dlg->edit->text(), QStringLiteral("zzzz"));
    }

    void deletingTheLastCharacterHides()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        dlg->showWithText(QStringLiteral("6"));
        QTRY_VERIFY(dlg->edit->hasFocus());
        // "6" becomes the empty text, and it is this change that hides the dialog; no row is
        // taken.
        QTest::keyClick(dlg->edit, Qt::Key_Backspace);
        QVERIFY(dlg->isHidden());
    }

    void escapeHidesAndKeepsTheText()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("60"));
        QTest::keyClick(dlg->edit, Qt::Key_Escape);
        QVERIFY(dlg->isHidden());
        // Unlike Enter, which empties the edit, Escape leaves the old query behind; the next
        // opening has to replace it.
        QCOMPARE(dlg->edit->text(), QStringLiteral("60"));
        QCOMPARE(finished.count(), 0);
    }

    void losingActivationHides()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        QSignalSpy finished(dlg, &CKeyGuyDialog::keyguyFinished);
        dlg->showWithText(QStringLiteral("60"));
        // The dialog must have been active before it can lose activation, otherwise the next step
        // would change nothing.
        QTRY_VERIFY(dlg->isActiveWindow());
        owner.window.activateWindow();
        QTRY_VERIFY(dlg->isHidden());
        QCOMPARE(finished.count(), 0);
    }

    // The framework fills the list; whatever it gives, the columns share the table's width.
    void typingRebuildsTheListAndColumnsShareTheWidth()
    {
        Owner owner;
        CKeyGuyDialog *dlg = owner.dlg;
        dlg->showWithText(QStringLiteral("6"));
        QVERIFY2(dlg->model()->rowCount() > 0, "the shipped securities offer matches for \"6\"");
        const int columns = dlg->model()->columnCount();
        QVERIFY(columns > 0);
        // The division is in whole pixels: a table 250 px wide with three columns gives 83 px each
        // and leaves 1 px over.
        for (int c = 0; c < columns; ++c)
            QCOMPARE(dlg->list->columnWidth(c), dlg->list->width() / columns);
        QCOMPARE(dlg->list->currentIndex().row(), 0);

        QTRY_VERIFY(dlg->edit->hasFocus());
        QTest::keyClicks(dlg->edit, QStringLiteral("0"));
        QCOMPARE(dlg->edit->text(), QStringLiteral("60"));
        QStandardItemModel expected;
        // The expected rows come from the same framework call the dialog relies on, so the test
        // holds no counts that would change with the shipped securities. The last argument is the
        // mode, 0 by default as builtHidden checks.
        Quillon::BuildCompleteModelEx(QStringLiteral("60"), &expected, 0);
        QCOMPARE(dlg->model()->rowCount(), expected.rowCount());
        for (int r = 0; r < expected.rowCount(); ++r)
            QCOMPARE(dlg->model()->index(r, 0).data(CKeyGuyDialog::ContentRole),
                     expected.index(r, 0).data(CKeyGuyDialog::ContentRole));

        // The completion mode goes to the framework unchanged: mode 1 offers securities only.
        dlg->setCompleteMode(1);
        QStandardItemModel stocksOnly;
        // The edit holds "60" already and the "1" typed next makes it "601". That key also causes
        // the rebuild in which the new mode is checked.
        Quillon::BuildCompleteModelEx(QStringLiteral("601"), &stocksOnly, 1);
        QTest::keyClicks(dlg->edit, QStringLiteral("1"));
        QCOMPARE(dlg->model()->rowCount(), stocksOnly.rowCount());
    }
};

HOST_TEST_MAIN(TestKeyGuyDialog)
#include "tst_keyguydialog.moc"
