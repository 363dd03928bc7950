// The settings dialog's notice pages: time notices changed and switched with the
// monitor kept up to date, price notices filtered, switched, deleted and added,
// their bus messages, fired notices reflected in the table, and every change on a
// full disk.

#include "ToolBoxTestSupport.h"

#include "core/LayoutBounds.h"
#include "support/BusSpy.h"
#include "support/ConfigFolders.h"
#include "support/ScriptedPrompts.h"
#include "support/TextFit.h"
#include "ToolBox/PriceNoticeWidget.h"
#include "ToolBox/TimeClockMonitor.h"
#include "ToolBox/TimeNoticeModifyDlg.h"
#include "ToolBox/ToolboxSet.h"
#include "widgets/ImageButton.h"

#include <Quillon/UserListBounds.h>
#include <Skin.h>

#include <QDoubleValidator>
#include <QHeaderView>
#include <QTableWidget>

#include <cstring>

namespace {

// Builds one notice in memory and saves nothing. The code and the name are copied with qstrncpy,
// which cuts at the array size and still writes the closing zero. The fired and noticed flags are
// not set here, so a test that needs a fired notice sets them afterwards, as storeThreeNotices()
// does for u3.
Quillon::PriceNotice priceNotice(const char *uID, int market, const char *code, int condition, double price,
                                 int decimals = 2, bool active = true)
{
    Quillon::PriceNotice notice;
    notice.uID = uID;
    notice.stock.setcode = std::int8_t(market);
    qstrncpy(notice.stock.code, code, sizeof notice.stock.code);
    qstrncpy(notice.stock.name, "测试", sizeof notice.stock.name);
    notice.stock.key = 1;
    notice.condition = condition;
    notice.price = price;
    notice.decimals = decimals;
    notice.active = active;
    return notice;
}

// The button is a child of a holder widget placed in the cell, so it has to be searched for below
// cellWidget(). Returns null where the cell holds no widget, as in the blank row of
// timeNoticeTable(); callers that click the result directly rely on the row being filled.
CImageButton *cellButton(QTableWidget *table, int row, int column)
{
    QWidget *holder = table->cellWidget(row, column);
    return holder ? holder->findChild<CImageButton *>() : nullptr;
}

// Returns an empty string when there is no button, so a comparison with an image name fails with a
// readable message instead of dereferencing null.
QString imageOf(QTableWidget *table, int row, int column)
{
    CImageButton *button = cellButton(table, row, column);
    return button ? button->currentFrame().image : QString();
}

// Collects one column from top to bottom. A cell without an item contributes an empty string, so
// positions in the result still equal row numbers: a blank third row gives {"1", "2", "", "4"}.
QStringList column(QTableWidget *table, int col)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, col) ? table->item(row, col)->text() : QString());
    return texts;
}

} // namespace

// The tests share the process-wide configuration and TimeClockMonitor, so init() gives each run an
// emptied user folder and an early clock. Most follow one pattern: fill the live lists, build a
// ToolboxSet from them, click cell buttons, then compare the table, the lists, the files and the
// bus. Calling reload() before reading a value shows that it reached the disk.
class TestToolboxSetNotices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    // The monitor's clock function reads this field through the captured object, so assigning it
    // moves the monitor's time at once. No test waits for real time to pass.
    QDateTime m_now;

    static Quillon::CSystemConfig &config() { return CHostContext::instance().systemConfig(); }
    // Only builds the path; the file need not exist. Several tests use it to prove that nothing
    // was written.
    QString userFile(const QString &name) const { return QDir(m_userDir.path()).absoluteFilePath(name); }

    // Three stored notices, oldest first.
    static void storeThreeNotices()
    {
        // Replaces the framework's own list through the reference, in memory only. The table shows
        // the list reversed, so unfiltered u3 is row 0, u2 is row 1 and u1 is row 2; the row
        // numbers clicked in the tests depend on this.
        QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
        live = {priceNotice("u1", 1, "600000", Quillon::PriceRisesTo, 9.5),
                priceNotice("u2", 0, "000001", Quillon::PriceFallsTo, 12.345, 3, false),
                priceNotice("u3", 1, "600519", Quillon::PriceRisesTo, 1800, 0)};
        // u3 starts out active, fired and noticed, so togglePriceNotice() can check that switching
        // it off clears both marks.
        live[2].fired = true;
        live[2].noticed = true;
    }
    static QTableWidget *priceTable(ToolboxSet &dialog) { return dialog.form()->tableWidget_PriceNotice; }
    // The framework's live lists, one text per notice.
    static QStringList liveNotices()
    {
        // Gives a snapshot that two QStringLists can compare, used to show that failed saves
        // changed nothing. For price notices it covers the identity and the three flags, not the
        // price or the condition.
        QStringList rows;
        const auto &times = config().getTimeNotice();
        for (auto it = times.cbegin(); it != times.cend(); ++it)
            rows
                << QStringLiteral("time %1 %2 %3").arg(int(it.key())).arg(QString::fromUtf8(it->time)).arg(it->enabled);
        for (const Quillon::PriceNotice &notice : config().getPriceNotice())
            rows << QStringLiteral("price %1 %2 %3 %4")
                        .arg(QString::fromUtf8(notice.uID))
                        .arg(notice.active)
                        .arg(notice.fired)
                        .arg(notice.noticed);
        return rows;
    }
    static QStringList uIDs(QTableWidget *table)
    {
        // The uID sits in the Qt::UserRole data of the first column, not in visible text. Each row
        // must have an item there, since it is dereferenced without a check.
        QStringList ids;
        for (int row = 0; row < table->rowCount(); ++row)
            ids << table->item(row, 0)->data(Qt::UserRole).toString();
        return ids;
    }

private slots:
    void initTestCase()
    {
        // Installed before anything else, so warnings from the remaining setup are already
        // watched.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        // The skin has to be loaded before the first dialog is built, because the tests compare
        // the image names of skinned buttons.
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        // The lambda captures this and reads m_now on every call, so it is set once here and
        // follows the later changes of the field.
        TimeClockMonitor::instance().setClock([this] { return m_now; });
    }

    void init()
    {
        // removeRecursively() deletes the folder itself as well as its contents, so it is created
        // again before the configuration is pointed at it. Without this, files saved by one test
        // would be found by the next, and the checks that a file does not exist would fail.
        QDir(m_userDir.path()).removeRecursively();
        QDir().mkpath(m_userDir.path());
        ToolBoxTest::useFolders(m_userDir);
        // Three in the morning lies before 09:15, the earliest time in the notice table, so
        // switching a notice on is not due until a test moves the clock.
        m_now = QDateTime(QDate(2025, 9, 17), QTime(3, 0, 0));
    }

    // Qt Test runs this after each test function and each data row. A warning that was not
    // announced with WarningGuard::expect() fails the run it came from.
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        // The temporary folder disappears with this object, so the process-wide configuration is
        // pointed away from it first.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
    }

    // --- Texts ---------------------------------------------------------------------

    void texts_data()
    {
        // Markets 0, 1 and 2 have the suffixes SZ, SH and HK, and other values have none.
        // Condition 1 is a rise and 2 a fall; with another condition just the price remains. The
        // dialog's text ends in the currency unit, the notice window's does not.
        QTest::addColumn<int>("market");
        QTest::addColumn<int>("condition");
        QTest::addColumn<double>("price");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("dialogText");
        QTest::addColumn<QString>("windowText");

        QTest::newRow("falls, Shenzhen") << 0 << 2 << 9.5 << 2 << "SZ" << QStringLiteral("价格下跌到9.50元")
                                         << QStringLiteral("价格下跌到9.50");
        // With 0 decimals the price has no decimal point: 1800.0 reads 1800.
        QTest::newRow("rises, Shanghai") << 1 << 1 << 1800.0 << 0 << "SH" << QStringLiteral("价格上涨到1800元")
                                         << QStringLiteral("价格上涨到1800");
        // The price is formatted to the notice's own number of decimals: 0.1234 with 3 decimals
        // reads 0.123.
        QTest::newRow("Hong Kong, 3 decimals") << 2 << 1 << 0.1234 << 3 << "HK" << QStringLiteral("价格上涨到0.123元")
                                               << QStringLiteral("价格上涨到0.123");
        QTest::newRow("other market and condition")
            << 3 << 7 << 5.0 << 1 << "" << QStringLiteral("5.0元") << QStringLiteral("5.0");
        QTest::newRow("no market") << -1 << 0 << 5.0 << 1 << "" << QStringLiteral("5.0元") << QStringLiteral("5.0");
    }

    void texts()
    {
        QFETCH(int, market);
        QFETCH(int, condition);
        QFETCH(double, price);
        QFETCH(int, decimals);
        QFETCH(QString, suffix);
        QFETCH(QString, dialogText);
        QFETCH(QString, windowText);
        // The name and the code are the same in each row, so the stock text checked last must come
        // out the same whatever the market: it carries no market suffix.
        const Quillon::PriceNotice notice = priceNotice("u", market, "600000", condition, price, decimals);
        QCOMPARE(ToolboxSet::marketSuffix(market), suffix);
        QCOMPARE(ToolboxSet::conditionText(notice), dialogText);
        QCOMPARE(PriceNoticeWidget::conditionText(notice), windowText);
        QCOMPARE(PriceNoticeWidget::stockText(notice), QStringLiteral("测试(600000)"));
    }

    // The price sits in a translated pattern, so a language with spaces between words gets them.
    void textsInEnglish()
    {
        // A local object, so the English texts are confined to this function; the tests after it
        // compare Chinese texts again.
        TestSupport::ProgramCatalogue english(QStringLiteral("en_US"));
        QVERIFY(english.isLoaded());
        const Quillon::PriceNotice rises = priceNotice("u", 1, "600000", 1, 3050.12, 2);
        const Quillon::PriceNotice falls = priceNotice("u", 1, "600000", 2, 9.5, 2);
        QCOMPARE(PriceNoticeWidget::conditionText(rises), QStringLiteral("Price rises to 3050.12"));
        QCOMPARE(PriceNoticeWidget::conditionText(falls), QStringLiteral("Price falls to 9.50"));
        // The unit is translated along with the pattern: the dialog's 元 becomes CNY, with a space
        // before it.
        QCOMPARE(ToolboxSet::conditionText(rises), QStringLiteral("Price rises to 3050.12 CNY"));
        QCOMPARE(ToolboxSet::conditionText(falls), QStringLiteral("Price falls to 9.50 CNY"));
    }

    // --- Time notices ----------------------------------------------------------------

    void timeNoticeTable()
    {
        // The list is changed before the dialog is built, because the constructor fills the table
        // from it.
        config().getTimeNotice()[Quillon::TimeNoticeOpen].enabled = true;
        // A missing notice leaves its row in place but blank. Rows belong to fixed notice types,
        // so the closing notice stays in the fourth row and keeps the number 4.
        config().getTimeNotice().remove(Quillon::TimeNoticeNoonBreak);
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = dialog.form()->tableWidget_TimeNotice;
        QCOMPARE(table->rowCount(), 4);
        QCOMPARE(table->columnCount(), 5);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"序号", "提醒内容", "提醒时间", "修改", "状态"}));
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "", "4"}));
        QCOMPARE(column(table, 1), (QStringList{"集合竞价提醒", "开盘提醒", "", "收盘提醒"}));
        QCOMPARE(column(table, 2), (QStringList{"09:15:00", "09:30:00", "", "14:57:00"}));
        // The item in the content column carries the row's state: Qt::UserRole holds the notice
        // type, one more than the row number here, and the role after it tells whether the notice
        // is on. The price table keeps its data in column 0 instead.
        QCOMPARE(table->item(3, 1)->data(Qt::UserRole).toInt(), 4);
        QCOMPARE(table->item(1, 1)->data(Qt::UserRole + 1).toBool(), true);
        QCOMPARE(table->item(0, 1)->data(Qt::UserRole + 1).toBool(), false);
        QCOMPARE(int(table->item(0, 2)->textAlignment()), int(Qt::AlignCenter));
        QCOMPARE(imageOf(table, 0, 3), QStringLiteral("ModifyParam"));
        QCOMPARE(cellButton(table, 0, 3)->size(), QSize(16, 16));
        QCOMPARE(imageOf(table, 0, 4), QStringLiteral("InActivate"));
        QCOMPARE(imageOf(table, 1, 4), QStringLiteral("Activate"));
        QCOMPARE(cellButton(table, 1, 4)->size(), QSize(33, 15));
        // The blank row has no modify button, so there is nothing to click for a notice that does
        // not exist.
        QVERIFY(!table->cellWidget(2, 3));
    }

    void modifyTimeNotice_accepted()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = dialog.form()->tableWidget_TimeNotice;
        // Switched on, with the clock standing where the new time is due at once.
        cellButton(table, 1, 4)->click();
        // The notice was switched on at 03:00:00, long before its 09:30:00, so nothing was due
        // then. The clock now stands one second past 10:00:00, the time about to be entered, and
        // the spy is created before the change so that it catches the signal.
        m_now = QDateTime(QDate(2025, 9, 17), QTime(10, 0, 1));
        QSignalSpy due(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);

        ToolBoxTest::ModalWatcher watcher;
        QJsonObject shown;
        // The handler must be in place before the click, because the click does not return until
        // the modal dialog has been closed from inside it. QVERIFY and QCOMPARE in the lambda
        // leave just the lambda when they fail; the test function carries on.
        watcher.onDialog = [&shown](QDialog *d) {
            auto *modify = qobject_cast<TimeNoticeModifyDlg *>(d);
            QVERIFY(modify);
            // Taken before the time is edited, so it holds what the table handed to the dialog,
            // not the result.
            shown = modify->data();
            QCOMPARE(modify->form()->label_TypeContent->text(), QStringLiteral("开盘提醒"));
            QCOMPARE(modify->form()->timeEdit->time(), QTime(9, 30));
            modify->form()->timeEdit->setTime(QTime(10, 0, 0));
            modify->form()->pushButton_Confirm->click();
        };
        cellButton(table, 1, 3)->click();

        QCOMPARE(shown, (QJsonObject{{"type", 2}, {"content", QStringLiteral("开盘提醒")}, {"time", "09:30:00"}}));
        QCOMPARE(table->item(1, 2)->text(), QStringLiteral("10:00:00"));
        QCOMPARE(config().getTimeNotice().value(Quillon::TimeNoticeOpen).time, QByteArray("10:00:00"));
        // One signal shows that the monitor received the new time and checked it at once: 10:00:00
        // is due at 10:00:01.
        QCOMPARE(due.count(), 1);
        // Reads the lists from disk again. The values compared after it therefore come from the
        // saved file, and the switched-on state was saved along with the new time.
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getTimeNotice().value(Quillon::TimeNoticeOpen).time, QByteArray("10:00:00"));
        QVERIFY(config().getTimeNotice().value(Quillon::TimeNoticeOpen).enabled);
    }

    // Cancelling throws away the time entered, yet the list is still written. The file's
    // appearance is the visible effect, while the row, the stored time and the monitor stay at
    // 14:57:00 or quiet.
    void modifyTimeNotice_cancelledStillSaves()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = dialog.form()->tableWidget_TimeNotice;
        QSignalSpy due(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);
        ToolBoxTest::ModalWatcher watcher;
        watcher.onDialog = [](QDialog *d) {
            auto *modify = qobject_cast<TimeNoticeModifyDlg *>(d);
            QVERIFY(modify);
            modify->form()->timeEdit->setTime(QTime(11, 11, 11));
            modify->form()->pushButton_Cancel->click();
        };
        // Building the dialog alone writes no file, so the one found after the click comes from
        // the cancelled change.
        QVERIFY(!QFile::exists(userFile(QStringLiteral("timenotice.json"))));
        cellButton(table, 3, 3)->click();
        QCOMPARE(table->item(3, 2)->text(), QStringLiteral("14:57:00"));
        QCOMPARE(due.count(), 0);
        QVERIFY(QFile::exists(userFile(QStringLiteral("timenotice.json"))));
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getTimeNotice().value(Quillon::TimeNoticeClose).time, QByteArray("14:57:00"));
    }

    void toggleTimeNotice()
    {
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = dialog.form()->tableWidget_TimeNotice;
        // One second past the 09:15:00 of the call auction notice, so switching it on makes it due
        // immediately.
        m_now = QDateTime(QDate(2025, 9, 17), QTime(9, 15, 1));
        QSignalSpy due(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);

        cellButton(table, 0, 4)->click();
        QCOMPARE(imageOf(table, 0, 4), QStringLiteral("Activate"));
        QCOMPARE(table->item(0, 1)->data(Qt::UserRole + 1).toBool(), true);
        QVERIFY(config().getTimeNotice().value(Quillon::TimeNoticeCallAuction).enabled);
        QCOMPARE(due.count(), 1); // the monitor checked the switched-on notice at once

        // Switched off: the monitor hears it once the list is saved, and stays quiet.
        cellButton(table, 0, 4)->click();
        QCOMPARE(imageOf(table, 0, 4), QStringLiteral("InActivate"));
        QCOMPARE(due.count(), 1);
        // Asks for a check by hand at the same due time. The count staying at 1 shows that the
        // monitor works with the switched-off state and is not merely waiting for its next turn.
        TimeClockMonitor::instance().checkNotices();
        QCOMPARE(due.count(), 1);
        // Switched on a third time so that the saved state differs from the off state the notice
        // began with; after the reload only this notice may be on, not its neighbour.
        cellButton(table, 0, 4)->click();
        Quillon::CSystemConfig::reload();
        QVERIFY(config().getTimeNotice().value(Quillon::TimeNoticeCallAuction).enabled);
        QVERIFY(!config().getTimeNotice().value(Quillon::TimeNoticeOpen).enabled);
        // Leave the monitor quiet for the following tests.
        cellButton(table, 0, 4)->click();
    }

    // A notice's text longer than MaxNameLength is shown cut, in its row and in a message;
    // the notice keeps it whole through a save (the cell's text is never read back).
    void longNoticeTextsAreShownCut()
    {
        // The limit counts characters, not bytes. The character 0x9875 takes three bytes in UTF-8,
        // so the first text is three times the limit in bytes and is still shown whole.
        const int most = LayoutBounds::MaxNameLength;
        const QString atBound(most, QChar(0x9875));
        // Far past what is shown, and still within what the file of the time notices is read at.
        namespace Bounds = Quillon::UserListBounds;
        // Half the allowed size of the whole file leaves room for the other notices and the JSON
        // around them. A larger text could make the file too big to be read back, and the reload
        // below would not return it.
        const QByteArray mb(Bounds::maxFileBytes(Bounds::MaxTimeNotices, Bounds::TimeNoticeBytes) / 2, 'n');
        // The ellipsis counts towards the limit: one character fewer than the limit, then the
        // ellipsis, makes exactly MaxNameLength characters.
        const QString cut = QString(most - 1, QLatin1Char('n')) + QChar(0x2026);
        config().getTimeNotice()[Quillon::TimeNoticeCallAuction].content = atBound.toUtf8();
        config().getTimeNotice()[Quillon::TimeNoticeOpen].content = mb;
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = dialog.form()->tableWidget_TimeNotice;
        QCOMPARE(table->item(0, 1)->text(), atBound);
        QCOMPARE(table->item(1, 1)->text(), cut);
        {
            // The disk is full only inside this block. Once it closes, the same click is repeated
            // and the save succeeds.
            TestConfig::FullDisk full;
            TestSupport::ScriptedPrompts prompts;
            // Announced before the click, since the failed save logs a warning naming the file,
            // and cleanup() would fail on one that was not expected.
            TestSupport::WarningGuard::expect(QStringLiteral("timenotice.json"));
            cellButton(table, 1, 4)->click();
            QCOMPARE(prompts.seen, QStringList{QCoreApplication::applicationName() + "|以下内容未能保存：\n时间提醒“"
                                               + cut + "” (timenotice.json): " + TestConfig::FullDisk::cause()});
        }
        // The failed attempt left the notice switched off, so this click switches it on rather
        // than off. Had the state changed despite the failure, the enabled check below would fail.
        cellButton(table, 1, 4)->click();
        Quillon::CSystemConfig::reload();
        // Compared in full after the reload: had the shortened cell text been written back, just
        // the cut version would return.
        QCOMPARE(config().getTimeNotice().value(Quillon::TimeNoticeOpen).content, mb);
        QVERIFY(config().getTimeNotice().value(Quillon::TimeNoticeOpen).enabled);
        // Leave the monitor quiet for the following tests.
        cellButton(table, 1, 4)->click();
    }

    void timeNoticeModifyDialog_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QTime>("shown");
        // A time has to be complete in the form hh:mm:ss. "9:5" does not match it and an absent
        // time has nothing to match, so both start the editor at 00:00:00.
        QTest::newRow("readable") << "14:57:09" << QTime(14, 57, 9);
        QTest::newRow("unreadable starts at midnight") << "9:5" << QTime(0, 0);
        QTest::newRow("missing") << QString() << QTime(0, 0);
    }

    void timeNoticeModifyDialog()
    {
        QFETCH(QString, time);
        QFETCH(QTime, shown);
        TimeNoticeModifyDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("修改时间"));
        QVERIFY(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(dialog.size(), QSize(257, 191));
        const QJsonObject data{{"type", 3}, {"content", QStringLiteral("午间休市")}, {"time", time}};
        dialog.setData(data);
        // Until the dialog is confirmed it returns exactly what it was given, even a time it could
        // not read.
        QCOMPARE(dialog.data(), data);
        QCOMPARE(dialog.form()->timeEdit->time(), shown);
        QSignalSpy accepted(&dialog, &QDialog::accepted);
        dialog.form()->pushButton_Confirm->click();
        QCOMPARE(accepted.count(), 1);
        // Confirming replaces the time with the editor's value in full form, so "9:5" comes back
        // as "00:00:00". The type and the content pass through unchanged, which lets the caller
        // find the notice again.
        QCOMPARE(dialog.data().value("time").toString(), shown.toString("hh:mm:ss"));
        QCOMPARE(dialog.data().value("type").toInt(), 3);
        QCOMPARE(dialog.data().value("content").toString(), QStringLiteral("午间休市"));
    }

    // --- Price notices ---------------------------------------------------------------

    void priceNoticeTable()
    {
        storeThreeNotices();
        // Market 3 has no suffix, but the dot between code and suffix remains, so the code reads
        // "AB12.". Appended last, this notice is the newest and comes first in the table.
        config().getPriceNotice().append(priceNotice("u4", 3, "AB12", Quillon::PriceRisesTo, 1));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = priceTable(dialog);
        QStringList headers;
        for (int c = 0; c < 5; ++c)
            headers << table->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, (QStringList{"序号", "股票代码", "提醒价格条件", "状态", "操作"}));
        QCOMPARE(uIDs(table), (QStringList{"u4", "u3", "u2", "u1"}));
        QCOMPARE(column(table, 0), (QStringList{"1", "2", "3", "4"}));
        QCOMPARE(column(table, 1), (QStringList{"AB12.", "600519.SH", "000001.SZ", "600000.SH"}));
        QCOMPARE(column(table, 2).at(2), QStringLiteral("价格下跌到12.345元"));
        QCOMPARE(imageOf(table, 2, 3), QStringLiteral("InActivate"));
        QCOMPARE(imageOf(table, 3, 3), QStringLiteral("Activate"));
        QCOMPARE(imageOf(table, 3, 4), QStringLiteral("Del"));
        // Column 0 of the price table carries the row's state: the uID in Qt::UserRole and the
        // active flag in the role after it.
        QCOMPARE(table->item(2, 0)->data(Qt::UserRole + 1).toBool(), false);
        QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);

        const auto *validator =
            qobject_cast<const QDoubleValidator *>(dialog.form()->lineEdit_PriceFilter->validator());
        // The cast gives null for a missing validator or one of another type, so this has to hold
        // before its range is read.
        QVERIFY(validator);
        QCOMPARE(validator->bottom(), 0.0);
        QCOMPARE(validator->top(), 999999999.0);
        QCOMPARE(validator->decimals(), 3);
        QCOMPARE(dialog.form()->lineEdit_CodeFilter->placeholderText(), QStringLiteral("请输入代码"));
        QCOMPARE(dialog.form()->lineEdit_CodeFilter->actions().size(), 1);
    }

    void filter_data()
    {
        // Both filters look for a substring and both have to match. The price filter works on the
        // displayed text, not the number: 9.5 with 2 decimals reads "9.50", which contains "9.5",
        // and 12.345 contains "12.34".
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("code 600") << "600"
                                  << "" << QStringList{"u3", "u1"};
        QTest::newRow("price 9.5 reads 9.50") << ""
                                              << "9.5" << QStringList{"u1"};
        QTest::newRow("price text with decimals") << ""
                                                  << "12.34" << QStringList{"u2"};
        // The code picks u3, whose price reads 1800 and has no "9.5" in it, while u1 has that
        // price but another code. Nothing is left.
        QTest::newRow("both must match") << "600519"
                                         << "9.5" << QStringList{};
        // "6000" occurs in 600000 but not in 600519, so the code alone already leaves u1, and
        // "9.50" confirms it.
        QTest::newRow("both match") << "6000"
                                    << "9.50" << QStringList{"u1"};
        QTest::newRow("case-sensitive substring") << "00001"
                                                  << "" << QStringList{"u2"};
        // Empty filters let everything through, newest first.
        QTest::newRow("none") << ""
                              << "" << QStringList{"u3", "u2", "u1"};
    }

    void filter()
    {
        QFETCH(QString, code);
        QFETCH(QString, price);
        QFETCH(QStringList, shown);
        storeThreeNotices();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        // Setting the text refills the table at once; there is no button to press.
        dialog.form()->lineEdit_CodeFilter->setText(code);
        dialog.form()->lineEdit_PriceFilter->setText(price);
        QCOMPARE(uIDs(priceTable(dialog)), shown);
        // Row numbers follow the filtered list.
        for (int row = 0; row < shown.size(); ++row)
            QCOMPARE(priceTable(dialog)->item(row, 0)->text(), QString::number(row + 1));
        // Clearing both fields brings back the full list in its order, so filtering hides rows
        // without removing notices.
        dialog.form()->lineEdit_CodeFilter->clear();
        dialog.form()->lineEdit_PriceFilter->clear();
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"u3", "u2", "u1"}));
    }

    void togglePriceNotice()
    {
        storeThreeNotices();
        BusSpy spy;
        // The spy listens before anything is clicked, so neither message can be missed.
        QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = priceTable(dialog);

        // u3 has fired: switching it off clears both fired flags and is saved first.
        cellButton(table, 0, 3)->click();
        QCOMPARE(imageOf(table, 0, 3), QStringLiteral("InActivate"));
        QCOMPARE(table->item(0, 0)->data(Qt::UserRole + 1).toBool(), false);
        // storeThreeNotices() saved nothing, so all that is read here was written by the click.
        // The whole list is saved, not just the changed notice, which is why u2 can still be
        // switched on afterwards.
        Quillon::CSystemConfig::reload();
        Quillon::PriceNotice stored = config().getPriceNotice("u3");
        QVERIFY(!stored.active);
        QVERIFY(!stored.fired);
        QVERIFY(!stored.noticed);

        cellButton(table, 1, 3)->click(); // u2, stored inactive
        // Messages arrive asynchronously, so the test waits for both before indexing into them.
        // The payloads are compared as exact bytes and in the order of the clicks: first u3 off,
        // then u2 on.
        QVERIFY(spy.waitForCount(2));
        QCOMPARE(spy.messages().at(0).channel, QByteArray("ToolBoxSet"));
        QCOMPARE(spy.messages().at(0).topic, QByteArray("PriceNotice"));
        QCOMPARE(spy.messages().at(0).payload, QByteArray(R"({"cmd":"PriceNoticeDeActivated","uID":"u3"})"));
        QCOMPARE(spy.messages().at(1).payload, QByteArray(R"({"cmd":"PriceNoticeActivated","uID":"u2"})"));
        Quillon::CSystemConfig::reload();
        QVERIFY(config().getPriceNotice("u2").active);
    }

    void togglePriceNotice_goneLeavesTheRow()
    {
        storeThreeNotices();
        BusSpy spy;
        QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = priceTable(dialog);
        // Removed behind the dialog's back: the list is ordered oldest first, so its first entry
        // is the table's last row, which still shows u1.
        config().getPriceNotice().removeFirst(); // u1, the last row
        cellButton(table, 2, 3)->click();
        QCOMPARE(imageOf(table, 2, 3), QStringLiteral("Activate"));
        QCOMPARE(table->item(2, 0)->data(Qt::UserRole + 1).toBool(), true);
        // A notice that cannot be found leads neither to a save nor to a message, and the row
        // keeps its button and flag.
        QVERIFY(!QFile::exists(userFile(QStringLiteral("pricenotice.json"))));
        // Gives a stray message time to arrive; counting zero straight after the click would prove
        // nothing.
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);
    }

    void deletePriceNotice()
    {
        storeThreeNotices();
        BusSpy spy;
        QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *table = priceTable(dialog);

        ToolBoxTest::ModalWatcher watcher;
        // The answer is set before the click because the question is modal. Cancel must leave both
        // the table and the list at three.
        watcher.boxAnswer = QMessageBox::Cancel;
        cellButton(table, 1, 4)->click();
        QCOMPARE(watcher.boxTexts, QStringList{QStringLiteral("您是否确认删除该提醒?")});
        QCOMPARE(table->rowCount(), 3);
        QCOMPARE(config().getPriceNotice().size(), 3);

        watcher.boxAnswer = QMessageBox::Ok;
        cellButton(table, 1, 4)->click();
        QCOMPARE(uIDs(table), (QStringList{"u3", "u1"}));
        // The row is taken out without renumbering the others, so the numbers read 1 and 3 until
        // the table is filled again.
        QCOMPARE(column(table, 0), (QStringList{"1", "3"}));
        QVERIFY(spy.waitForCount(1));
        QCOMPARE(spy.last().payload, QByteArray(R"({"cmd":"PriceNoticeDeleted","uID":"u2"})"));
        Quillon::CSystemConfig::reload();
        QCOMPARE(config().getPriceNotice().size(), 2);
        // Looking up an unknown uID yields a notice with an empty uID, which is how its absence is
        // recognised.
        QVERIFY(config().getPriceNotice("u2").uID.isEmpty());
    }

    // A full disk: each change of a notice tells the user once what was not saved and why,
    // and leaves the framework's lists, the monitor and the tables as they were; nothing
    // goes on the bus.
    void fullDiskChangesNoNotice()
    {
        storeThreeNotices();
        // Saved while the disk still has room, so the price file already exists before the
        // failures. That is why the check for a missing file further down covers the time notices
        // alone.
        QVERIFY(config().SavePriceNotice());
        const QStringList before = liveNotices();
        BusSpy spy;
        QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        QTableWidget *times = dialog.form()->tableWidget_TimeNotice;
        QTableWidget *prices = priceTable(dialog);
        // Switched on, the call auction notice would be due at once.
        m_now = QDateTime(QDate(2025, 9, 17), QTime(9, 15, 1));
        QSignalSpy due(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);

        // The two helpers divide the work: prompts records the boxes about failed saves, while the
        // watcher deals with the modal dialogs, namely the time editor and the question before
        // deleting.
        TestSupport::ScriptedPrompts prompts;
        ToolBoxTest::ModalWatcher watcher;
        watcher.onDialog = [](QDialog *d) {
            auto *modify = qobject_cast<TimeNoticeModifyDlg *>(d);
            QVERIFY(modify);
            modify->form()->timeEdit->setTime(QTime(10, 0, 0));
            modify->form()->pushButton_Confirm->click();
        };
        {
            TestConfig::FullDisk full;
            // Each file's failure once: its second is of the same run, told when one succeeds.
            TestSupport::WarningGuard::expect(QStringLiteral("timenotice.json"));
            TestSupport::WarningGuard::expect(QStringLiteral("pricenotice.json"));
            cellButton(times, 0, 4)->click();  // switch the call auction notice on
            cellButton(times, 1, 3)->click();  // move the opening notice
            cellButton(prices, 0, 3)->click(); // switch u3 off
            cellButton(prices, 1, 4)->click(); // delete u2
        }
        // Four failed saves may log just the two warnings expected above, one per file; a further
        // one would fail here.
        HOST_VERIFY_NO_WARNINGS();
        const QString box = QCoreApplication::applicationName() + "|以下内容未能保存：\n";
        const QString cause = TestConfig::FullDisk::cause();
        // One box for each click, in click order. A time notice is named by its content and a
        // price notice by its code and condition, followed by the file and the cause.
        QCOMPARE(prompts.seen, (QStringList{box + "时间提醒“集合竞价提醒” (timenotice.json): " + cause,
                                            box + "时间提醒“开盘提醒” (timenotice.json): " + cause,
                                            box + "价格提醒 600519 价格上涨到1800元 (pricenotice.json): " + cause,
                                            box + "价格提醒 000001 价格下跌到12.345元 (pricenotice.json): " + cause}));
        QCOMPARE(liveNotices(), before);
        // At 09:15:01 the call auction notice would have signalled at once if the monitor had been
        // told before the save succeeded.
        QCOMPARE(due.count(), 0);
        QCOMPARE(imageOf(times, 0, 4), QStringLiteral("InActivate"));
        QCOMPARE(times->item(0, 1)->data(Qt::UserRole + 1).toBool(), false);
        QCOMPARE(times->item(1, 2)->text(), QStringLiteral("09:30:00"));
        QCOMPARE(imageOf(prices, 0, 3), QStringLiteral("Activate"));
        QCOMPARE(prices->item(0, 0)->data(Qt::UserRole + 1).toBool(), true);
        // The row of u2 is still there although the deletion was confirmed: a row goes only after
        // the list has been saved.
        QCOMPARE(uIDs(prices), (QStringList{"u3", "u2", "u1"}));
        QVERIFY(!QFile::exists(userFile(QStringLiteral("timenotice.json"))));
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);
    }

    void deletePriceNotice_goneLeavesTheRow()
    {
        storeThreeNotices();
        BusSpy spy;
        QVERIFY(spy.listen("ToolBoxSet", "PriceNotice"));
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        // The newest entry is last in the list and first in the table, so row 0 now points at a
        // notice that is gone.
        config().getPriceNotice().removeLast(); // u3, the first row
        ToolBoxTest::ModalWatcher watcher;
        cellButton(priceTable(dialog), 0, 4)->click();
        // The question still appears, and just once. That the notice is missing comes to light
        // only after the answer, and then the row, the file and the bus are left alone.
        QCOMPARE(watcher.boxTexts.size(), 1);
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"u3", "u2", "u1"}));
        QVERIFY(!QFile::exists(userFile(QStringLiteral("pricenotice.json"))));
        QVERIFY(BusSpy::settle());
        QCOMPARE(spy.count(), 0);
    }

    void addPriceNotice()
    {
        storeThreeNotices();
        // Two main windows exist and the dialog below is built with the frame of the second, yet
        // the request has to go to the first. The containers' recorded requests tell them apart.
        ToolBoxTest::FakeMainWindow primary(QByteArrayLiteral("{primary}"));
        ToolBoxTest::FakeMainWindow other(QByteArrayLiteral("{other}"));
        // The layout dialog adds the notice to the framework's list and accepts.
        primary.fakeContainer().makeDialog = [](int) -> QWidget * {
            // A new dialog for each request, which deletes itself when closed. The notice is added
            // in the accepted signal, so it is in the list before the table is refilled.
            auto *form = new QDialog;
            form->setAttribute(Qt::WA_DeleteOnClose);
            QObject::connect(form, &QDialog::accepted, [] {
                config().getPriceNotice().append(priceNotice("new", 0, "000002", Quillon::PriceFallsTo, 7));
            });
            return form;
        };
        ToolboxSet dialog(QByteArrayLiteral("{other}"));
        // "0000" is contained in 000001 and 600000 but not in 600519, so u3 is hidden. The notices
        // added later, 000002 and 000003, match as well.
        dialog.form()->lineEdit_CodeFilter->setText(QStringLiteral("0000"));
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"u2", "u1"}));
        ToolBoxTest::ModalWatcher watcher;
        watcher.onDialog = [](QDialog *form) { form->accept(); };
        dialog.form()->pushButton_AddPriceNotice->click();

        QCOMPARE(primary.fakeContainer().requested, QList<int>{945});
        QVERIFY(primary.fakeContainer().attributes.isEmpty());
        QVERIFY(other.fakeContainer().requested.isEmpty());
        // Refilled with the filters in force.
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"new", "u2", "u1"}));

        // Rejected: the table stays as it is.
        config().getPriceNotice().append(priceNotice("unseen", 0, "000003", Quillon::PriceFallsTo, 7));
        watcher.onDialog = [](QDialog *form) { form->reject(); };
        dialog.form()->pushButton_AddPriceNotice->click();
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"new", "u2", "u1"}));

        // No dialog to be had: nothing happens.
        primary.fakeContainer().makeDialog = nullptr;
        dialog.onAddPriceNotice();
        // The third request was still made, and only its result was missing. The table stays as it
        // was, still without the notice added above.
        QCOMPARE(primary.fakeContainer().requested.size(), 3);
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"new", "u2", "u1"}));
    }

    void addPriceNotice_withoutMainWindow()
    {
        // No main window exists, so there is nothing to ask for the layout dialog. The slot has to
        // return quietly; with no stored notices the table is empty.
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        dialog.onAddPriceNotice();
        QCOMPARE(priceTable(dialog)->rowCount(), 0);
    }

    void firedNotice_data()
    {
        // The last column lists the uIDs shown as inactive afterwards, in table order. u2 is
        // stored inactive and so appears in every row; u1 joins it only for a PriceNoticed command
        // on the right topic that names it.
        QTest::addColumn<QByteArray>("topic");
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("inactive");
        QTest::newRow("fired") << QByteArray("PriceNotice")
                               << QByteArray(R"({"cmd":"PriceNoticed","uID":"u1","time":"10:01:02"})")
                               << QStringList{"u2", "u1"};
        // u3 exists but its row is hidden by the filter, so no visible row may change.
        QTest::newRow("filtered out") << QByteArray("PriceNotice") << QByteArray(R"({"cmd":"PriceNoticed","uID":"u3"})")
                                      << QStringList{"u2"};
        QTest::newRow("unknown uID") << QByteArray("PriceNotice") << QByteArray(R"({"cmd":"PriceNoticed","uID":"zz"})")
                                     << QStringList{"u2"};
        QTest::newRow("other command") << QByteArray("PriceNotice")
                                       << QByteArray(R"({"cmd":"PriceNoticeDeActivated","uID":"u1"})")
                                       << QStringList{"u2"};
        QTest::newRow("other topic") << QByteArray("Stock") << QByteArray(R"({"cmd":"PriceNoticed","uID":"u1"})")
                                     << QStringList{"u2"};
        // Valid JSON that is not an object must be ignored just like text that is not JSON at all.
        QTest::newRow("not an object") << QByteArray("PriceNotice") << QByteArray(R"(["PriceNoticed","u1"])")
                                       << QStringList{"u2"};
        QTest::newRow("not JSON") << QByteArray("PriceNotice") << QByteArray("PriceNoticed u1") << QStringList{"u2"};
    }

    void firedNotice()
    {
        QFETCH(QByteArray, topic);
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, inactive);
        storeThreeNotices();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        // A decimal point occurs in "9.50" and "12.345" but not in "1800", so this filter hides u3
        // alone. Text set from code does not pass through the field's validator, which restricts
        // typing.
        dialog.form()->lineEdit_PriceFilter->setText(QStringLiteral("."));
        QCOMPARE(uIDs(priceTable(dialog)), (QStringList{"u2", "u1"}));
        // Calls the handler directly, so the result can be checked at once without waiting for the
        // bus.
        dialog.onEndPointMessage(topic, payload);
        QStringList off;
        for (int row = 0; row < priceTable(dialog)->rowCount(); ++row) {
            const bool active = priceTable(dialog)->item(row, 0)->data(Qt::UserRole + 1).toBool();
            // The stored flag and the button image are separate pieces of state and have to agree
            // in each row.
            QCOMPARE(imageOf(priceTable(dialog), row, 3),
                     active ? QStringLiteral("Activate") : QStringLiteral("InActivate"));
            if (!active)
                off << priceTable(dialog)->item(row, 0)->data(Qt::UserRole).toString();
        }
        QCOMPARE(off, inactive);
        // Nothing saved.
        QVERIFY(!QFile::exists(userFile(QStringLiteral("pricenotice.json"))));
    }

    void firedNoticeOnTheBus_popsTheWindow()
    {
        storeThreeNotices();
        ToolboxSet dialog(QByteArrayLiteral("{frame}"));
        PriceNoticeWidget window;
        BusSpy peer;
        // Sent through the real bus from a separate endpoint, so this also covers the
        // subscriptions of the dialog and the window, which the direct call in firedNotice()
        // skips.
        QVERIFY(peer.send("ToolBoxSet", "PriceNotice",
                          QJsonObject{{"cmd", "PriceNoticed"}, {"uID", "u1"}, {"time", "10:01:02"}}));
        // Runs the event loop until the message has arrived and the window has shown itself; a
        // plain check would come too early.
        QTRY_VERIFY(window.isVisible());
        // Unfiltered, u1 is the oldest notice and therefore the last row.
        QCOMPARE(priceTable(dialog)->item(2, 0)->data(Qt::UserRole + 1).toBool(), false);
        QCOMPARE(imageOf(priceTable(dialog), 2, 3), QStringLiteral("InActivate"));
        QCOMPARE(window.lines().size(), 1);
        QCOMPARE(window.lines().at(0).time, QStringLiteral("10:01:02"));
    }
};

// The class with Q_OBJECT is declared in this source file and not in a header, so the moc file has
// to be included here after it.
HOST_TEST_MAIN(TestToolboxSetNotices)
#include "tst_toolboxset_notices.moc"
