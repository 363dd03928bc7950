// The settings dialog's window and its two shortcut pages: key capture in the
// key cells, the duplicate check, saving and restoring the defaults, and both on a
// full disk; a save its file would not take.

#include "ToolBoxTestSupport.h"

#include "support/ConfigFolders.h"
#include "support/ScriptedPrompts.h"
#include "ToolBox/ShortCutEditorDelegate.h"
#include "ToolBox/ToolboxSet.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <Quillon/UserListBounds.h>
#include <Skin.h>

#include <QButtonGroup>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTableWidget>

using ShortCutTable = QMap<Quillon::ShortCut, Quillon::ShortCutContent>;

// Drives real ToolboxSet dialogs against the process-wide shortcut table, then compares dialog
// cells, that live table and shortcuts.json on disk. Before a test function or data row runs,
// init() empties the user folder and hands it to the configuration again, so a file saved by one
// case cannot reach the next. Dialogs read the live table when built, so tests that need special
// contents prepare it first. Modal questions are answered by a ModalWatcher that has to exist
// before the click; failure messages are collected by ScriptedPrompts.
class TestToolboxSetShortCuts : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;

    // Returns a reference, so a change made through it changes the live configuration itself, with
    // no save in between.
    static Quillon::CSystemConfig &config() { return CHostContext::instance().systemConfig(); }
    QString userFile(const QString &name) const { return QDir(m_userDir.path()).absoluteFilePath(name); }

    // Sets the key texts of one table's rows directly, as if edited.
    static void setKeys(QTableWidget *table, const QStringList &keys)
    {
        // Goes past the delegate's editor, so empty and duplicate keys can be entered too. The
        // item is used without a null check: the rows covered must have a key cell. Rows beyond
        // the list keep their text.
        for (int row = 0; row < keys.size(); ++row)
            table->item(row, 1)->setText(keys.at(row));
    }
    static QStringList keysOf(QTableWidget *table)
    {
        QStringList keys;
        for (int row = 0; row < table->rowCount(); ++row)
            keys << (table->item(row, 1) ? table->item(row, 1)->text() : QStringLiteral("<none>"));
        return keys;
    }
    // The framework's live table, one "id key param" text per shortcut.
    static QStringList liveTable()
    {
        QStringList rows;
        const ShortCutTable &live = config().getShortCut();
        // QMap iterates in ascending id order, so two snapshots can be compared as plain lists.
        for (auto it = live.cbegin(); it != live.cend(); ++it)
            rows << QStringLiteral("%1 %2 %3")
                        .arg(int(it.key()))
                        .arg(QString::fromUtf8(it->key), QString::fromUtf8(it->param));
        return rows;
    }
    static QString description(int id)
    {
        // value() does not insert: an unknown id gives an empty description and leaves the live
        // table as it was.
        return QString::fromUtf8(config().getShortCut().value(Quillon::ShortCut(id)).description);
    }
    // The open key-cell editor of a row, opened by making the cell current.
    static QLineEdit *openEditor(QTableWidget *table, int row)
    {
        // The table's edit triggers include the change of the current cell, so this call is what
        // opens the editor. The cell must not be current already, or nothing changes and nothing
        // opens.
        table->setCurrentCell(row, 1);
        // Null when no editor opened or when it is not a line edit, so callers check the result
        // before sending keys.
        return qobject_cast<QLineEdit *>(table->indexWidget(table->model()->index(row, 1)));
    }

private slots:
    void initTestCase()
    {
        // Runs once before the first test, with the guard in place before the skin loads. A failed
        // check here makes Qt Test skip the test functions.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
    }

    void init()
    {
        // removeRecursively() deletes the folder itself as well as its contents, so it is made
        // again at the same path before the configuration is pointed there.
        QDir(m_userDir.path()).removeRecursively();
        QDir().mkpath(m_userDir.path());
        ToolBoxTest::useFolders(m_userDir);
    }

    // Runs after each test function and data row, so an unexpected warning is charged to the case
    // that caused it.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        // These settings are static and outlive the test object, while m_userDir deletes its
        // folder on destruction. Resetting them keeps the configuration from pointing at a removed
        // folder.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
    }

    // Checks a freshly built dialog that is never shown, so what it finds is set up by
    // construction alone.
    void window()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        Ui_ToolboxSet *ui = dialog.form();
        QCOMPARE(dialog.frameId(), QByteArrayLiteral("{frame}"));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("设置"));
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        // Equal minimum and maximum sizes fix the window at 748 by 426.
        QCOMPARE(dialog.minimumSize(), QSize(748, 426));
        QCOMPARE(dialog.maximumSize(), QSize(748, 426));
        QVERIFY(!dialog.testAttribute(Qt::WA_InputMethodEnabled));
        QVERIFY(ui->caption->closeButton());
        QCOMPARE(ui->caption->titleLabel()->text(), QStringLiteral("设置"));

        // One page button on at a time, each showing its page.
        QCOMPARE(ui->stackedWidget->currentIndex(), 0);
        QVERIFY(ui->pushButton_SysShortcuts->isChecked());
        // The position in this list is also the page index in the stacked widget; the loop below
        // relies on that.
        const QList<QPushButton *> buttons{ui->pushButton_SysShortcuts, ui->pushButton_TradeShortcuts,
                                           ui->pushButton_TimeNotice, ui->pushButton_PriceNotice};
        // Page 0 is current at the start, so the order begins elsewhere and returns to 0 last.
        // That makes each of the four clicks a real page change.
        for (int i : {3, 1, 2, 0}) {
            buttons.at(i)->click();
            QCOMPARE(ui->stackedWidget->currentIndex(), i);
            for (int j = 0; j < buttons.size(); ++j)
                QCOMPARE(buttons.at(j)->isChecked(), i == j);
        }

        // Tables: headers, rows in id order, only the key column editable.
        QTableWidget *system = ui->tableWidget_SysShortcuts;
        QTableWidget *trade = ui->tableWidget_TradeShortcuts;
        QCOMPARE(system->rowCount(), 4);
        QCOMPARE(trade->rowCount(), 8);
        QCOMPARE(system->horizontalHeaderItem(0)->text(), QStringLiteral("功能说明"));
        QCOMPARE(system->horizontalHeaderItem(1)->text(), QStringLiteral("快捷键"));
        QCOMPARE(system->horizontalHeaderItem(2)->text(), QStringLiteral("参数说明"));
        QVERIFY(system->verticalHeader()->isHidden());
        QCOMPARE(system->horizontalHeader()->height(), 25);
        // openEditor() depends on these triggers: they include the change of the current cell,
        // which starts editing without a click or key.
        QCOMPARE(system->editTriggers(), QAbstractItemView::AllEditTriggers);
        QCOMPARE(ui->tableWidget_TimeNotice->editTriggers(), QAbstractItemView::NoEditTriggers);
        QVERIFY(qobject_cast<ShortCutEditorDelegate *>(system->itemDelegateForColumn(1)));
        QCOMPARE(qobject_cast<ShortCutEditorDelegate *>(trade->itemDelegateForColumn(1))->kind(), 1);
        QCOMPARE(keysOf(system), (QStringList{"Alt+G", "Alt+Z", "Ctrl+Alt+T", "Ctrl+T"}));
        QCOMPARE(keysOf(trade), (QStringList{"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"}));
        // Rows follow the ids: system row n holds id 1 + n and trade row n holds id 1001 + n, so
        // trade row 7 is id 1008.
        QCOMPARE(system->item(0, 0)->text(), description(1));
        QCOMPARE(trade->item(7, 0)->text(), description(1008));
        QCOMPARE(system->item(3, 2)->text(),
                 QString::fromUtf8(config().getShortCut().value(Quillon::ShortCutToolBox).param));
        // Compared for equality, not with testFlag(), so an extra flag such as selectable or
        // editable fails here too.
        QCOMPARE(system->item(0, 0)->flags(), Qt::ItemIsEnabled);
        QCOMPARE(system->item(0, 2)->flags(), Qt::ItemIsEnabled);
        QVERIFY(system->item(0, 1)->flags().testFlag(Qt::ItemIsEditable));
    }

    void missingIdRowStaysEmptyAndIsNotWritten()
    {
        // Removed before the dialog is built, because the dialog fills its tables from the live
        // table in its constructor.
        config().getShortCut().remove(Quillon::ShortCutShowToolBoxDialogs);
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *system = dialog.form()->tableWidget_SysShortcuts;
        // The row of the missing id 3 stays as a gap at index 2. The rows after it do not move up,
        // so row and id still match when saving.
        QCOMPARE(system->rowCount(), 4);
        for (int column = 0; column < 3; ++column)
            QVERIFY(!system->item(2, column));

        ToolBoxTest::ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::Yes;
        // Another row is edited so that the save has something to write. It must store that key
        // while the empty row creates no entry for its id.
        system->item(0, 1)->setText(QStringLiteral("F11"));
        dialog.onSaveShortCuts();
        QCOMPARE(watcher.boxTexts, QStringList{QStringLiteral("是否覆盖当前快捷键")});
        QCOMPARE(config().getShortCut().value(Quillon::ShortCutLinkGroup).key, QByteArray("F11"));
        QVERIFY(!config().getShortCut().contains(Quillon::ShortCutShowToolBoxDialogs));
    }

    void keyCapture_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("expected"); // empty: the cell keeps its text

        QTest::newRow("Ctrl+Shift+F5") << int(Qt::Key_F5) << int(Qt::ControlModifier | Qt::ShiftModifier)
                                       << QStringLiteral("Ctrl+Shift+F5");
        QTest::newRow("Ctrl+Alt+A") << int(Qt::Key_A) << int(Qt::ControlModifier | Qt::AltModifier)
                                    << QStringLiteral("Ctrl+Alt+A");
        // Both digit rows send the same key code; the keypad modifier alone decides between "D1"
        // and "NumPad1".
        QTest::newRow("main keyboard 1") << int(Qt::Key_1) << 0 << QStringLiteral("D1");
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << QStringLiteral("NumPad1");
        // Escape would normally cancel a cell editor, and Return or Enter would commit it. Here
        // they are ordinary keys to be captured as text.
        QTest::newRow("Escape") << int(Qt::Key_Escape) << 0 << QStringLiteral("Escape");
        QTest::newRow("Backspace") << int(Qt::Key_Backspace) << 0 << QStringLiteral("Backspace");
        QTest::newRow("Delete") << int(Qt::Key_Delete) << 0 << QStringLiteral("Delete");
        QTest::newRow("Return") << int(Qt::Key_Return) << 0 << QStringLiteral("Return");
        QTest::newRow("Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << QStringLiteral("Enter");
        QTest::newRow("Space") << int(Qt::Key_Space) << 0 << QStringLiteral("Space");
        // From here on the keys give no shortcut text, so the cell must keep what it had.
        QTest::newRow("Ctrl+comma") << int(Qt::Key_Comma) << int(Qt::ControlModifier) << QString();
        QTest::newRow("apostrophe") << int(Qt::Key_Apostrophe) << 0 << QString();
        QTest::newRow("keypad asterisk") << int(Qt::Key_Asterisk) << int(Qt::KeypadModifier) << QString();
        QTest::newRow("Shift+slash") << int(Qt::Key_Slash) << int(Qt::ShiftModifier) << QString();
        // Tab normally moves an item view on to the next cell; here it must neither change the
        // text nor leave the editor.
        QTest::newRow("Tab") << int(Qt::Key_Tab) << 0 << QString();
        QTest::newRow("End") << int(Qt::Key_End) << 0 << QString();
        QTest::newRow("PageUp") << int(Qt::Key_PageUp) << 0 << QString();
        QTest::newRow("PageDown") << int(Qt::Key_PageDown) << 0 << QString();
        QTest::newRow("Meta") << int(Qt::Key_Meta) << int(Qt::MetaModifier) << QString();
        QTest::newRow("NumLock") << int(Qt::Key_NumLock) << 0 << QString();
        // A modifier pressed by itself is not a shortcut yet, so it must not replace the text with
        // half a combination.
        QTest::newRow("Shift alone") << int(Qt::Key_Shift) << int(Qt::ShiftModifier) << QString();
        QTest::newRow("Control alone") << int(Qt::Key_Control) << int(Qt::ControlModifier) << QString();
    }

    void keyCapture()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, expected);

        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        // The window is exposed and the trade page brought to the front before the editor opens,
        // so the keys go to an editor on a visible page.
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget *trade = dialog.form()->tableWidget_TradeShortcuts;
        dialog.form()->pushButton_TradeShortcuts->click();

        // Row 2 is id 1003, whose shipped key is F4. That is the text the later checks start from.
        QLineEdit *editor = openEditor(trade, 2);
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("F4"));
        QVERIFY(!editor->hasFrame());
        QVERIFY(!editor->testAttribute(Qt::WA_InputMethodEnabled));
        QTest::keyClick(editor, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // For "Ctrl+comma" the expected text is empty, so F4 must still show; for "Ctrl+Alt+A" the
        // editor must show the new combination.
        const QString shown = expected.isEmpty() ? QStringLiteral("F4") : expected;
        QCOMPARE(editor->text(), shown);
        // No key commits, cancels or leaves the cell; the dialog stays open.
        QCOMPARE(trade->indexWidget(trade->model()->index(2, 1)), editor);
        QVERIFY(dialog.isVisible());
        // The captured text lives in the editor alone at this point: after Ctrl+Alt+A the editor
        // shows that, while the table item still says F4.
        QCOMPARE(trade->item(2, 1)->text(), QStringLiteral("F4"));

        // Moving on to another cell puts the captured text into the table.
        trade->setCurrentCell(5, 1);
        QCOMPARE(trade->item(2, 1)->text(), shown);
        // Only the table changed until a save.
        QCOMPARE(config().getShortCut().value(Quillon::ShortCut(1003)).key, QByteArray("F4"));
    }

    void keysReplaceTheWholeText()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit *editor = openEditor(dialog.form()->tableWidget_SysShortcuts, 0);
        QVERIFY(editor);
        // Two key presses, not typed text: "A" is captured first, then "B" replaces it. An
        // ordinary line edit would end up with both letters added to "Alt+G".
        QTest::keyClicks(editor, QStringLiteral("ab"));
        QCOMPARE(editor->text(), QStringLiteral("B"));
        QTest::keyClick(editor, Qt::Key_F10, Qt::AltModifier);
        QCOMPARE(editor->text(), QStringLiteral("Alt+F10"));
    }

    void saveConflicts_data()
    {
        QTest::addColumn<QStringList>("systemKeys");
        QTest::addColumn<QStringList>("tradeKeys");
        QTest::addColumn<QList<int>>("listedIds"); // empty: the save goes through

        const QStringList trade{"F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9"};
        // F5 is in rows 0 and 2, which are ids 1 and 3. A clash is listed once, under the last row
        // that has the key, hence 3.
        QTest::newRow("two system rows with F5")
            << QStringList{"F5", "Alt+Z", "F5", "Ctrl+T"} << trade << QList<int>{3};
        // F12 is in trade rows 1, 3 and 6, so ids 1002, 1004 and 1007 clash and 1007 alone is
        // named.
        QTest::newRow("three trade rows share a key")
            << QStringList{"Alt+G", "Alt+Z", "Ctrl+Alt+T", "Ctrl+T"}
            << QStringList{"F2", "F12", "F4", "F12", "F6", "F7", "F12", "F9"} << QList<int>{1007};
        // Ctrl+A clashes in ids 2 and 4, F5 in ids 1 and 3. "Ctrl+A" sorts before "F5", so 4 is
        // listed before 3, against the order of the ids.
        QTest::newRow("two keys duplicated: ascending key text")
            << QStringList{"F5", "Ctrl+A", "F5", "Ctrl+A"} << trade << QList<int>{4, 3};
        // F5 repeats in system ids 1 and 2, and F2 in trade ids 1001 and 1002. The system clash is
        // reported and the trade one is not mentioned.
        QTest::newRow("conflicts in both tables: system only")
            << QStringList{"F5", "F5", "Ctrl+Alt+T", "Ctrl+T"}
            << QStringList{"F2", "F2", "F4", "F5", "F6", "F7", "F8", "F9"} << QList<int>{2};
        // F2 is in system row 0 and trade row 0 at once; duplicates count within one table, not
        // across the two.
        QTest::newRow("system and trade may share a key")
            << QStringList{"F2", "Alt+Z", "Ctrl+Alt+T", "Ctrl+T"} << trade << QList<int>{};
        // Two system rows and three trade rows are empty. Treating empty text as a key would
        // report both groups as duplicates.
        QTest::newRow("unassigned keys do not clash")
            << QStringList{"", "", "Ctrl+Alt+T", "Ctrl+T"} << QStringList{"", "F3", "", "F5", "F6", "F7", "F8", ""}
            << QList<int>{};
    }

    void saveConflicts()
    {
        QFETCH(QStringList, systemKeys);
        QFETCH(QStringList, tradeKeys);
        QFETCH(QList<int>, listedIds);

        // A copy, not a reference: it has to keep the old keys for comparison even if the save
        // changes the live table.
        const ShortCutTable before = config().getShortCut();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *system = dialog.form()->tableWidget_SysShortcuts;
        QTableWidget *trade = dialog.form()->tableWidget_TradeShortcuts;
        setKeys(system, systemKeys);
        setKeys(trade, tradeKeys);

        ToolBoxTest::ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::Yes;
        // The trade page's button is pressed, yet both tables are checked and stored: a save
        // covers the two pages together.
        dialog.form()->pushButton_TradeSave->click();

        if (listedIds.isEmpty()) {
            // One box means the overwrite question was asked and no conflict message followed it.
            QCOMPARE(watcher.boxTexts.size(), 1);
            for (int row = 0; row < systemKeys.size(); ++row)
                QCOMPARE(QString::fromUtf8(config().getShortCut().value(Quillon::ShortCut(1 + row)).key),
                         systemKeys.at(row));
            for (int row = 0; row < tradeKeys.size(); ++row)
                QCOMPARE(QString::fromUtf8(config().getShortCut().value(Quillon::ShortCut(1001 + row)).key),
                         tradeKeys.at(row));
            QVERIFY(QFile::exists(userFile(QStringLiteral("shortcuts.json"))));
            return;
        }
        // The message is a heading followed by one description per line, in the order of
        // listedIds.
        QString expected = QStringLiteral("检测到以下快捷键冲突：");
        for (int id : listedIds)
            expected += QLatin1Char('\n') + description(id);
        // The overwrite question comes first and the conflict list second, so duplicates are
        // looked for after the user has answered Yes.
        QCOMPARE(watcher.boxTexts, (QStringList{QStringLiteral("是否覆盖当前快捷键"), expected}));
        // Nothing saved; the tables keep the edits.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            QCOMPARE(config().getShortCut().value(it.key()).key, it.value().key);
        QVERIFY(!QFile::exists(userFile(QStringLiteral("shortcuts.json"))));
        QCOMPARE(keysOf(system), systemKeys);
        QCOMPARE(keysOf(trade), tradeKeys);
    }

    void saveWritesKeysAndParams()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *system = dialog.form()->tableWidget_SysShortcuts;
        QTableWidget *trade = dialog.form()->tableWidget_TradeShortcuts;
        system->item(1, 1)->setText(QStringLiteral("Ctrl+Shift+W"));
        // The user cannot edit this column, but its text is read back on saving just as the key
        // is.
        system->item(1, 2)->setText(QStringLiteral("当前面板"));
        trade->item(7, 1)->setText(QStringLiteral("NumPad9"));

        ToolBoxTest::ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::Yes;
        // Saved from the system page although trade row 7 was edited too; id 1008 below shows that
        // the edit went along.
        dialog.form()->pushButton_SysSave->click();
        QCOMPARE(watcher.boxTexts.size(), 1);

        // Stored: a fresh load reads the new texts back.
        Quillon::CSystemConfig::reload();
        // Read after the reload, so these values come from the file. Without the reload, a save
        // that changed memory alone would also pass.
        const ShortCutTable stored = config().getShortCut();
        QCOMPARE(stored.value(Quillon::ShortCutWatchList).key, QByteArray("Ctrl+Shift+W"));
        QCOMPARE(stored.value(Quillon::ShortCutWatchList).param, QString::fromUtf8("当前面板").toUtf8());
        QCOMPARE(stored.value(Quillon::ShortCut(1008)).key, QByteArray("NumPad9"));
        QCOMPARE(stored.value(Quillon::ShortCutLinkGroup).key, QByteArray("Alt+G"));
    }

    void saveAnsweredNoChangesNothing()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        dialog.form()->tableWidget_SysShortcuts->item(0, 1)->setText(QStringLiteral("F12"));
        // 0 is QMessageBox::NoButton, an answer that is neither Yes nor No. Anything but Yes must
        // leave the table and the disk alone.
        for (int answer : {int(QMessageBox::No), 0}) {
            // A new watcher per answer starts with an empty list, so the count of one belongs to
            // this pass.
            ToolBoxTest::ModalWatcher watcher;
            watcher.boxAnswer = answer;
            dialog.onSaveShortCuts();
            QCOMPARE(watcher.boxTexts.size(), 1);
            QCOMPARE(config().getShortCut().value(Quillon::ShortCutLinkGroup).key, QByteArray("Alt+G"));
            QVERIFY(!QFile::exists(userFile(QStringLiteral("shortcuts.json"))));
        }
    }

    void restoreDefaults()
    {
        // A user table that differs from the shipped one in both halves.
        config().getShortCut()[Quillon::ShortCutLinkGroup].key = "F11";
        config().getShortCut()[Quillon::ShortCut(1002)].key = "F12";
        // Written to disk as well, so that restoring has to replace a stored user table and not
        // just the one in memory.
        QVERIFY(config().SaveShortCut());

        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *system = dialog.form()->tableWidget_SysShortcuts;
        QTableWidget *trade = dialog.form()->tableWidget_TradeShortcuts;
        QCOMPARE(system->item(0, 1)->text(), QStringLiteral("F11"));
        // An edit that was never saved: restoring must overwrite it in the cell as well, giving
        // Alt+Z again.
        system->item(1, 1)->setText(QStringLiteral("unsaved"));

        ToolBoxTest::ModalWatcher watcher;
        dialog.form()->pushButton_TradeDefault->click();
        // Unlike saving, restoring the defaults asks no question first.
        QVERIFY(watcher.boxTexts.isEmpty());
        QCOMPARE(keysOf(system), (QStringList{"Alt+G", "Alt+Z", "Ctrl+Alt+T", "Ctrl+T"}));
        QCOMPARE(trade->item(1, 1)->text(), QStringLiteral("F3"));
        // Reloading shows that the defaults reached the disk, for a system id and a trade id,
        // though the trade page's button was used.
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getShortCut().value(Quillon::ShortCutLinkGroup).key, QByteArray("Alt+G"));
        QCOMPARE(config().getShortCut().value(Quillon::ShortCut(1002)).key, QByteArray("F3"));
    }

    // A full disk: saving and restoring the defaults each tell the user once what was not
    // saved and why; the framework's table stays as it was, the dialog's keeps the edits
    // for another try.
    void fullDiskChangesNoShortCut()
    {
        config().getShortCut()[Quillon::ShortCutLinkGroup].key = "F11";
        // Saved while there is still room, so that a file exists whose bytes can be compared after
        // the failed attempts.
        QVERIFY(config().SaveShortCut());
        const QByteArray stored = TestConfig::readFile(userFile(QStringLiteral("shortcuts.json")));
        const QStringList before = liveTable();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *system = dialog.form()->tableWidget_SysShortcuts;
        system->item(1, 1)->setText(QStringLiteral("Ctrl+Shift+W"));

        TestSupport::ScriptedPrompts prompts;
        ToolBoxTest::ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::Yes;
        {
            // The disk counts as full for as long as this object lives; the closing brace gives
            // the room back.
            TestConfig::FullDisk full;
            // Two warnings are expected, one from the failed save and one from the failed restore.
            TestSupport::WarningGuard::expect(QStringLiteral("shortcuts.json"), 2);
            dialog.form()->pushButton_SysSave->click();
            dialog.form()->pushButton_TradeDefault->click();
        }
        HOST_VERIFY_NO_WARNINGS();
        // One question for two clicks: the save asks, the restore does not.
        QCOMPARE(watcher.boxTexts, QStringList{QStringLiteral("是否覆盖当前快捷键")});
        const QString box = QCoreApplication::applicationName() + "|以下内容未能保存：\n";
        QCOMPARE(prompts.seen, (QStringList{box + "快捷键 (shortcuts.json): " + TestConfig::FullDisk::cause(),
                                            box + "默认快捷键 (shortcuts.json): " + TestConfig::FullDisk::cause()}));
        QCOMPARE(prompts.parents, (QList<QWidget *>{&dialog, &dialog}));
        QCOMPARE(liveTable(), before);
        QCOMPARE(TestConfig::readFile(userFile(QStringLiteral("shortcuts.json"))), stored);
        // F11 in row 0 shows that the failed restore did not put Alt+G into the cells, and row 1
        // still holds the edit that could not be saved.
        QCOMPARE(keysOf(system), (QStringList{"F11", "Ctrl+Shift+W", "Ctrl+Alt+T", "Ctrl+T"}));

        // With room again, the same click saves.
        dialog.form()->pushButton_SysSave->click();
        // Still the two messages from before, so this save failed nowhere. The watcher is still in
        // scope and answers Yes again.
        QCOMPARE(prompts.seen.size(), 2);
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getShortCut().value(Quillon::ShortCutWatchList).key, QByteArray("Ctrl+Shift+W"));
    }

    // A file holding what the program keeps without modelling it, written compact close under
    // what the next start reads: the program's save adds its shortcuts, and even compact passes
    // it. The save is told once, with the figures and the file where room is made, and changes
    // neither the file nor the framework's table.
    void shortcutsPastWhatTheNextStartReadsAreNotSaved()
    {
        const QString path = userFile(QStringLiteral("shortcuts.json"));
        const qint64 maxBytes = Quillon::UserListBounds::maxFileBytes(Quillon::UserListBounds::MaxShortCuts,
                                                                      Quillon::UserListBounds::ShortCutBytes);
        QJsonArray history;
        // Written compact, n one-digit numbers take 2n + 1 bytes, and the object around them adds
        // 12. If the limit were 1000, n would be 450 and the file 913 bytes: readable as it
        // stands, with fewer than 100 bytes left for the shortcuts.
        while (history.size() < (maxBytes - 100) / 2)
            history.append(7);
        const QByteArray stored = QJsonDocument(QJsonObject{{"history", history}}).toJson(QJsonDocument::Compact);
        TestConfig::writeFile(path, stored);
        // Makes the configuration take in the prepared file before the snapshot and the dialog, so
        // both start from its state.
        Quillon::CSystemConfig::reload();
        const QStringList before = liveTable();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        dialog.form()->tableWidget_SysShortcuts->item(1, 1)->setText(QStringLiteral("Ctrl+Shift+W"));

        TestSupport::ScriptedPrompts prompts;
        ToolBoxTest::ModalWatcher watcher;
        watcher.boxAnswer = QMessageBox::Yes;
        TestSupport::WarningGuard::expect(path + QStringLiteral(": not written: "));
        dialog.form()->pushButton_SysSave->click();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(prompts.seen.size(), 1);
        // The size the file would have is matched as any number, since it depends on how the save
        // writes it; the limit must be exact. The path is escaped because its dots, and
        // backslashes on Windows, mean something else in a pattern.
        const QRegularExpression told(
            QStringLiteral("^%1\\|以下内容未能保存：\n快捷键 \\(shortcuts.json\\): 保存后文件将有\\d+字节，"
                           "超过下次启动能读取的%2字节。请先从%3中删除不再需要的内容。$")
                .arg(QCoreApplication::applicationName())
                .arg(maxBytes)
                .arg(QRegularExpression::escape(QDir::toNativeSeparators(path))));
        QVERIFY2(told.match(prompts.seen.first()).hasMatch(), qPrintable(prompts.seen.first()));
        QCOMPARE(prompts.parents, QList<QWidget *>{&dialog});
        QCOMPARE(liveTable(), before);
        QCOMPARE(TestConfig::readFile(path), stored);
    }

    void escapeDoesNotCloseTheDialog()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        // Connected before the dialog is shown, so that no early close goes unnoticed.
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.activateWindow();
        // A plain QDialog rejects on Escape and presses its default button on Return or Enter.
        // Here the keys go to the dialog itself, not to a cell editor.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&dialog, key);
        QVERIFY(dialog.isVisible());
        QCOMPARE(finished.count(), 0);
        QCOMPARE(config().getShortCut().value(Quillon::ShortCutLinkGroup).key, QByteArray("Alt+G"));
    }

    void helpAsksTheDialogsMainWindow()
    {
        // Two windows are needed to tell a request sent to the dialog's own frame from one that
        // just goes to the primary window.
        ToolBoxTest::FakeMainWindow primary(QByteArrayLiteral("{primary}"));
        ToolBoxTest::FakeMainWindow second(QByteArrayLiteral("{second}"));
        {
            ToolboxSet dialog(QByteArrayLiteral("{second}"));
            dialog.form()->pushButton_TradeHelp->click();
            dialog.form()->pushButton_SysHelp->click();
        }
        const QPair<QString, QString> help{QStringLiteral("help:4"), QStringLiteral("常见快捷键")};
        // Both pages' help buttons send the same command, and it goes to the window whose frame id
        // the dialog was given.
        QCOMPARE(second.commands, (QList<QPair<QString, QString>>{help, help}));
        QVERIFY(primary.commands.isEmpty());
        // An unknown frame falls back to the primary main window.
        ToolboxSet orphan(QByteArrayLiteral("{gone}"));
        orphan.onShortCutHelp();
        // The primary window had no commands a moment ago, so this single entry comes from the
        // dialog with the unknown frame.
        QCOMPARE(primary.commands, (QList<QPair<QString, QString>>{help}));
    }
};

HOST_TEST_MAIN(TestToolboxSetShortCuts)
#include "tst_toolboxset_shortcuts.moc"
