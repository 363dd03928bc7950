/*
 * Runs a settings dialog of four table pages: system shortcuts, trade shortcuts, time notices and
 * price notices, all over data that the framework's configuration object holds. The constructor
 * builds and fills the tables first, then connects the page signals and the messaging end point.
 * Edits go into the live maps and list, are saved, and are put back from a copy when the save
 * fails. Buttons inside cells find their row through sender(), and item data roles tie a row to
 * its notice. Price notice changes are announced over the end point, which also brings in messages
 * that switch a row off.
 */
#include "ToolBox/ToolboxSet.h"

#include "core/AbstractViewContainer.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/LayoutBounds.h"
#include "core/SaveFailure.h"
#include "ToolBox/ShortCutEditorDelegate.h"
#include "ToolBox/TimeClockMonitor.h"
#include "ToolBox/TimeNoticeModifyDlg.h"
#include "widgets/ImageButton.h"
#include "widgets/MessageBox.h"

#include <Skin.h>

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QDoubleValidator>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QPointer>

#include <algorithm>

namespace {

// Subscribing and sending both use this channel and topic, so they must stay the same pair for
// both directions.
const QByteArray kChannel = QByteArrayLiteral("ToolBoxSet");
const QByteArray kTopic = QByteArrayLiteral("PriceNotice");

// Data roles of the cells that carry a notice's key and switch.
const int kKeyRole = Qt::UserRole;
// The time table keeps both roles on its TimeContent cell, the price table on its PriceNumber
// cell; code that reads them must ask the right column.
const int kFlagRole = Qt::UserRole + 1;

// Columns of the notice tables.
enum TimeNoticeColumn { TimeNumber = 0, TimeContent = 1, TimeText = 2, TimeModify = 3, TimeStatus = 4 };
enum PriceNoticeColumn { PriceNumber = 0, PriceCode = 1, PriceCondition = 2, PriceStatus = 3, PriceDelete = 4 };
// Both shortcut tables share this layout; column 0 holds the description.
const int kKeyColumn = 1;
const int kParamColumn = 2;

// A row's shortcut id is the table's first id plus the row, so these counts also fix the id
// ranges: first id + 0 to 3 for the system table, + 0 to 7 for the trade table.
const int kSystemRows = 4;
const int kTradeRows = 8;
// Row 0 stands for notice type 1, so the table covers types 1 to 4.
const int kTimeNoticeRows = 4;

// The framework's user files behind the three tables.
const QString kShortCutFile = QStringLiteral("shortcuts.json");
const QString kTimeNoticeFile = QStringLiteral("timenotice.json");
const QString kPriceNoticeFile = QStringLiteral("pricenotice.json");

const QString kActivate = QStringLiteral("Activate");
const QString kInActivate = QStringLiteral("InActivate");

// Hands out a reference, and the getters called on it are bound to references below: writing
// through those changes the framework's own data at once, before anything is saved.
Quillon::CSystemConfig &config()
{
    return CHostContext::instance().systemConfig();
}

// The length is bounded by the array's size, so a code that fills the array without a terminating
// zero is still read correctly.
QString codeText(const Quillon::tagCodeWithName &stock)
{
    return QString::fromUtf8(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
}

// Uses the notice's own number of decimals: 12.5 with 2 decimals gives "12.50". The price filter
// searches this same text.
QString priceText(const Quillon::PriceNotice &notice)
{
    return QString::number(notice.price, 'f', notice.decimals);
}

QTableWidgetItem *centredItem(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

// The button has no parent yet; wrapCellWidget's layout gives it one, and the table then owns the
// holder with the button in it.
CImageButton *imageButton(const QString &image, int width, int height)
{
    auto *button = new CImageButton;
    button->setImages(image, QString(), QString(), QString());
    button->setFlat(true);
    button->setFixedSize(width, height);
    return button;
}

// The cell's widget is the holder made by wrapCellWidget, not the button, hence the search among
// its children. Null when the cell has no widget.
CImageButton *cellButton(QTableWidget *table, int row, int column)
{
    QWidget *holder = table->cellWidget(row, column);
    return holder ? holder->findChild<CImageButton *>() : nullptr;
}

void showSwitch(QTableWidget *table, int row, int column, bool on)
{
    if (CImageButton *button = cellButton(table, row, column))
        button->setImages(on ? kActivate : kInActivate, QString(), QString(), QString());
}

} // namespace

// The order matters: setupUi creates the widgets that initWidgets fills, and initWidgets creates
// the button group that initEndPoint connects.
ToolboxSet::ToolboxSet(QByteArray frameId, QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_ToolboxSet)
    , m_frameId(std::move(frameId))
{
    setAttribute(Qt::WA_InputMethodEnabled, false);
    // The caption bar is built from these flags.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->setupUi(this);
    setWindowTitle(tr("设置"));
    initWidgets();
    initEndPoint();
}

// Only the struct of pointers is deleted here; the widgets it points to are children of the dialog
// and go with it.
ToolboxSet::~ToolboxSet()
{
    m_endPoint.disconnect();
    delete ui;
}

// --- Set-up ----------------------------------------------------------------------

void ToolboxSet::initWidgets()
{
    // Each button's id is its index in the list, which must match the page order of the stacked
    // widget, since the clicked id is passed straight on as the page index.
    m_pageButtons = new QButtonGroup(this);
    m_pageButtons->setExclusive(true);
    const QList<QPushButton *> pages{ui->pushButton_SysShortcuts, ui->pushButton_TradeShortcuts,
                                     ui->pushButton_TimeNotice, ui->pushButton_PriceNotice};
    for (int i = 0; i < pages.size(); ++i) {
        pages.at(i)->setCheckable(true);
        m_pageButtons->addButton(pages.at(i), i);
    }
    // The group's signal is not connected yet, and idClicked would not fire for setChecked anyway,
    // so the first page is selected by hand.
    ui->pushButton_SysShortcuts->setChecked(true);
    ui->stackedWidget->setCurrentIndex(0);

    // Limits what can be typed to 0 to 999999999 with up to 3 decimals; the filter itself still
    // compares text, not numbers.
    m_priceValidator = new QDoubleValidator(0, 999999999, 3, this);
    ui->lineEdit_PriceFilter->setValidator(m_priceValidator);
    m_searchAction =
        new QAction(QuillonSkin::CSkin::Instance().GetIcon(QStringLiteral("Search"), false), QString(), this);
    ui->lineEdit_CodeFilter->addAction(m_searchAction, QLineEdit::LeadingPosition);
    ui->lineEdit_CodeFilter->setPlaceholderText(tr("请输入代码"));

    initTables();
}

void ToolboxSet::initTables()
{
    const QStringList shortCutHeaders{tr("功能说明"), tr("快捷键"), tr("参数说明")};
    setupShortCutTable(ui->tableWidget_SysShortcuts, shortCutHeaders, SystemShortCuts);
    setupShortCutTable(ui->tableWidget_TradeShortcuts, shortCutHeaders, TradeShortCuts);
    // One copy serves both tables, because system and trade shortcuts live in the same map under
    // different ids.
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> shortCuts = config().getShortCut();
    fillShortCutTable(ui->tableWidget_SysShortcuts, shortCuts);
    fillShortCutTable(ui->tableWidget_TradeShortcuts, shortCuts);

    setupTable(ui->tableWidget_TimeNotice, {tr("序号"), tr("提醒内容"), tr("提醒时间"), tr("修改"), tr("状态")});
    fillTimeNoticeTable(config().getTimeNotice());

    setupTable(ui->tableWidget_PriceNotice, {tr("序号"), tr("股票代码"), tr("提醒价格条件"), tr("状态"), tr("操作")});
    // The condition is a sentence, longer in some languages: its column takes what it needs.
    ui->tableWidget_PriceNotice->horizontalHeader()->setSectionResizeMode(PriceCondition,
                                                                          QHeaderView::ResizeToContents);
    // The first fill takes the same path as later ones; with an empty filter it shows every
    // notice.
    filterPriceNotices();
}

void ToolboxSet::initEndPoint()
{
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    m_endPoint.subscribe(kChannel, kTopic);
    connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &ToolboxSet::onEndPointMessage);

    connect(m_pageButtons, &QButtonGroup::idClicked, ui->stackedWidget, &QStackedWidget::setCurrentIndex);
    // The Save, Default and Help buttons of both pages share their slots, so saving or resetting
    // on one page affects both tables.
    connect(ui->pushButton_SysSave, &QPushButton::clicked, this, &ToolboxSet::onSaveShortCuts);
    connect(ui->pushButton_TradeSave, &QPushButton::clicked, this, &ToolboxSet::onSaveShortCuts);
    connect(ui->pushButton_SysDefault, &QPushButton::clicked, this, &ToolboxSet::onDefaultShortCuts);
    connect(ui->pushButton_TradeDefault, &QPushButton::clicked, this, &ToolboxSet::onDefaultShortCuts);
    connect(ui->pushButton_SysHelp, &QPushButton::clicked, this, &ToolboxSet::onShortCutHelp);
    connect(ui->pushButton_TradeHelp, &QPushButton::clicked, this, &ToolboxSet::onShortCutHelp);

    connect(ui->pushButton_AddPriceNotice, &QPushButton::clicked, this, &ToolboxSet::onAddPriceNotice);
    connect(ui->lineEdit_CodeFilter, &QLineEdit::textChanged, this, &ToolboxSet::filterPriceNotices);
    connect(ui->lineEdit_PriceFilter, &QLineEdit::textChanged, this, &ToolboxSet::filterPriceNotices);
}

// The common look of all four tables: read-only, nothing selectable, columns sharing the width
// equally. Callers that need something else override it afterwards.
void ToolboxSet::setupTable(QTableWidget *table, const QStringList &headers)
{
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setFrameShape(QFrame::NoFrame);
    table->setColumnCount(headers.size());
    table->setSelectionMode(QAbstractItemView::NoSelection);
    table->verticalHeader()->hide();
    QHeaderView *header = table->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Stretch);
    header->setFixedHeight(25);
    table->setHorizontalHeaderLabels(headers);
    header->setDefaultAlignment(Qt::AlignCenter);
}

// setupTable has to come first, since it switches editing off and this switches it on again. Only
// the key column can really be edited, because fillShortCutTable leaves the other cells without
// the editable flag.
void ToolboxSet::setupShortCutTable(QTableWidget *table, const QStringList &headers, int kind)
{
    setupTable(table, headers);
    table->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // The view does not take ownership of a delegate, so the dialog is made its parent.
    table->setItemDelegateForColumn(kKeyColumn, new ShortCutEditorDelegate(kind, this));
}

// Fills either table from the full map, telling them apart by pointer. The map is taken by value,
// so the look-ups below work on this copy and not on the live one.
void ToolboxSet::fillShortCutTable(QTableWidget *table, QMap<Quillon::ShortCut, Quillon::ShortCutContent> shortCuts)
{
    const bool system = table == ui->tableWidget_SysShortcuts;
    const int rows = system ? kSystemRows : kTradeRows;
    const int firstId = system ? Quillon::ShortCutLinkGroup : Quillon::ShortCutTradeFirst;
    // Emptied first, so that rows of ids the table no longer has stay without cells.
    table->setRowCount(0);
    table->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        // Row 2 of the system table, for example, is ShortCutLinkGroup + 2. onSaveShortCuts
        // derives the id from the row in the same way, so rows must not be sorted or moved.
        const auto id = Quillon::ShortCut(firstId + row);
        if (!shortCuts.contains(id))
            continue;
        const Quillon::ShortCutContent &content = shortCuts[id];
        auto *description = new QTableWidgetItem(QString::fromUtf8(content.description));
        description->setFlags(Qt::ItemIsEnabled);
        auto *param = new QTableWidgetItem(QString::fromUtf8(content.param));
        param->setFlags(Qt::ItemIsEnabled);
        table->setItem(row, 0, description);
        table->setItem(row, kKeyColumn, new QTableWidgetItem(QString::fromUtf8(content.key)));
        table->setItem(row, kParamColumn, param);
    }
}

// The table stretches a cell's widget over the cell; the holder takes that size while the button
// inside keeps its fixed one. The margins are zero so that the button fits into the row.
QWidget *ToolboxSet::wrapCellWidget(QWidget *button)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button);
    return holder;
}

// Searches for the row at the time of the click instead of remembering it when the button is made,
// since deleting a row moves those below it up. Returns -1 for a null button or one no longer in
// the column.
int ToolboxSet::rowOfCellButton(QTableWidget *table, int column, QObject *button) const
{
    if (!button)
        return -1;
    for (int row = 0; row < table->rowCount(); ++row) {
        QWidget *holder = table->cellWidget(row, column);
        if (holder && holder->isAncestorOf(qobject_cast<QWidget *>(button)))
            return row;
    }
    return -1;
}

void ToolboxSet::keyPressEvent(QKeyEvent *event)
{
    // Taken without effect: Escape must not close the dialog, nor Return press a button.
    event->accept();
}

// --- Shortcuts -------------------------------------------------------------------

QMap<QString, int> ToolboxSet::shortCutConflicts(QTableWidget *table, int firstId) const
{
    // The first row with a key goes into seen, later ones into conflicts. With the same key in
    // rows 0, 2 and 3, seen holds firstId and conflicts first firstId + 2, then firstId + 3, as
    // insert replaces: one entry for each clashing key, naming its last row.
    QMap<QString, int> seen;
    QMap<QString, int> conflicts;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *item = table->item(row, kKeyColumn);
        if (!item)
            continue;
        const QString key = item->text();
        // Unassigned shortcuts never clash with one another.
        if (key.isEmpty())
            continue;
        if (seen.contains(key))
            conflicts.insert(key, firstId + row);
        else
            seen.insert(key, firstId + row);
    }
    return conflicts;
}

// Works in the order ask, check, write, save: nothing in the live map changes until the user has
// agreed and the tables are free of conflicts.
void ToolboxSet::onSaveShortCuts()
{
    if (CMessageBox::question(this, CMessageBox::Warning, tr("是否覆盖当前快捷键")) != QMessageBox::Yes)
        return;

    QMap<Quillon::ShortCut, Quillon::ShortCutContent> &live = config().getShortCut();
    // Each table is checked by itself, and the trade table only when the system table has no
    // conflict, so one message lists the clashes of a single table.
    QMap<QString, int> conflicts = shortCutConflicts(ui->tableWidget_SysShortcuts, Quillon::ShortCutLinkGroup);
    if (conflicts.isEmpty())
        conflicts = shortCutConflicts(ui->tableWidget_TradeShortcuts, Quillon::ShortCutTradeFirst);
    if (!conflicts.isEmpty()) {
        // Each clash is named by the description of its shortcut; value() reads the live map
        // without adding an entry for an unknown id.
        QString text = tr("检测到以下快捷键冲突：");
        for (auto it = conflicts.cbegin(); it != conflicts.cend(); ++it)
            text += QLatin1Char('\n') + QString::fromUtf8(live.value(Quillon::ShortCut(it.value())).description);
        CMessageBox::showMessage(this, CMessageBox::Warning, text, QMessageBox::Ok);
        return;
    }

    // Must be copied before the first write below. The copy shares its data with the live map
    // until that write, which detaches the two and leaves this one with the old keys.
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> before = live;
    const struct
    {
        QTableWidget *table;
        int firstId;
    } tables[] = {{ui->tableWidget_SysShortcuts, Quillon::ShortCutLinkGroup},
                  {ui->tableWidget_TradeShortcuts, Quillon::ShortCutTradeFirst}};
    for (const auto &entry : tables) {
        for (int row = 0; row < entry.table->rowCount(); ++row) {
            const auto id = Quillon::ShortCut(entry.firstId + row);
            const QTableWidgetItem *key = entry.table->item(row, kKeyColumn);
            const QTableWidgetItem *param = entry.table->item(row, kParamColumn);
            // Testing contains() first keeps operator[] below from adding an entry for an id the
            // framework does not know. Rows that were left without cells are skipped as well.
            if (!live.contains(id) || !key || !param)
                continue;
            live[id].key = key->text().toUtf8();
            live[id].param = param->text().toUtf8();
        }
    }
    // The tables keep the keys as edited, for another try.
    if (!config().SaveShortCut()) {
        live = before;
        reportNotSaved(tr("快捷键"), kShortCutFile);
    }
}

// The tables are refilled only after the save has succeeded, so on failure they keep what the user
// had typed. On success, unsaved edits in both tables are replaced.
void ToolboxSet::onDefaultShortCuts()
{
    QMap<Quillon::ShortCut, Quillon::ShortCutContent> &live = config().getShortCut();
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> before = live;
    config().LoadShortCut(true);
    if (!config().SaveShortCut()) {
        live = before;
        reportNotSaved(tr("默认快捷键"), kShortCutFile);
        return;
    }
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> shortCuts = config().getShortCut();
    fillShortCutTable(ui->tableWidget_SysShortcuts, shortCuts);
    fillShortCutTable(ui->tableWidget_TradeShortcuts, shortCuts);
}

// Does nothing when no main window is found for this frame id.
void ToolboxSet::onShortCutHelp()
{
    if (IMainWindow *window = CHostContext::instance().findMainWindow(m_frameId))
        window->executeCommand(QStringLiteral("help:4"), tr("常见快捷键"));
}

// --- Time notices ----------------------------------------------------------------

void ToolboxSet::fillTimeNoticeTable(QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> notices)
{
    // Dropping to zero rows also deletes the old cell widgets with their buttons. A type missing
    // from the map leaves its row without cells, and the other methods recognise such a row by its
    // missing content item.
    QTableWidget *table = ui->tableWidget_TimeNotice;
    table->setRowCount(0);
    table->setRowCount(kTimeNoticeRows);
    for (int row = 0; row < kTimeNoticeRows; ++row) {
        const auto type = Quillon::TimeNoticeType(row + 1);
        // Read through a const iterator: a non-const look-up would copy the whole map.
        const auto found = notices.constFind(type);
        if (found == notices.constEnd())
            continue;
        const Quillon::TimeNotice &notice = found.value();
        table->setItem(row, TimeNumber, centredItem(QString::number(row + 1)));
        // Shown cut; the notice keeps its text (the cell's text is never read back).
        QTableWidgetItem *content = centredItem(LayoutBounds::shownName(QString::fromUtf8(notice.content)));
        // From here on the row is identified by this type and its switch state is read from this
        // item; saveTimeNotices writes the flag back into the live map.
        content->setData(kKeyRole, int(type));
        content->setData(kFlagRole, notice.enabled);
        table->setItem(row, TimeContent, content);
        table->setItem(row, TimeText, centredItem(QString::fromUtf8(notice.time)));

        CImageButton *modify = imageButton(QStringLiteral("ModifyParam"), 16, 16);
        connect(modify, &QPushButton::clicked, this, &ToolboxSet::onModifyTimeNotice);
        table->setCellWidget(row, TimeModify, wrapCellWidget(modify));
        CImageButton *status = imageButton(notice.enabled ? kActivate : kInActivate, 33, 15);
        connect(status, &QPushButton::clicked, this, &ToolboxSet::onToggleTimeNotice);
        table->setCellWidget(row, TimeStatus, wrapCellWidget(status));
    }
}

// Lets the user change a notice's time in a modal dialog, then saves the whole table. The monitor
// hears of it only once the save has worked.
void ToolboxSet::onModifyTimeNotice()
{
    QTableWidget *table = ui->tableWidget_TimeNotice;
    const int row = rowOfCellButton(table, TimeModify, sender());
    QTableWidgetItem *content = row < 0 ? nullptr : table->item(row, TimeContent);
    if (!content)
        return;
    const auto type = Quillon::TimeNoticeType(content->data(kKeyRole).toInt());
    if (!config().getTimeNotice().contains(type))
        return;
    // A copy, because the old content and time are still needed after the dialog, when the live
    // entry may already hold the new time.
    const Quillon::TimeNotice notice = config().getTimeNotice().value(type);

    TimeNoticeModifyDlg dialog(this);
    dialog.setData(QJsonObject{{QStringLiteral("type"), int(type)},
                               {QStringLiteral("content"), QString::fromUtf8(notice.content)},
                               {QStringLiteral("time"), QString::fromUtf8(notice.time)}});
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live = config().getTimeNotice();
    // Taken before the dialog opens and before saveTimeNotices writes the cells into the live map,
    // so it can undo both.
    const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> before = rowTimeNotices();
    bool changed = false;
    // The row's time cell, put back when the change cannot be saved.
    QTableWidgetItem *timeItem = nullptr;
    // The event loop runs while the dialog is open, so the type is looked up again afterwards
    // instead of relying on the check made above.
    if (CHostContext::instance().modalWaits().exec(dialog) == QDialog::Accepted) {
        const QString time = dialog.data().value(QStringLiteral("time")).toString();
        if (live.contains(type)) {
            live[type].time = time.toUtf8();
            // The cell has to get the new time before the save: saveTimeNotices copies the cells'
            // times into the live map and would otherwise write the old time back over the new
            // one.
            timeItem = table->item(row, TimeText);
            if (timeItem)
                timeItem->setText(time);
            changed = true;
        }
    }
    // This also runs after a cancelled dialog, in which case a failed save is undone without a
    // message.
    if (!saveTimeNotices()) {
        restoreTimeNotices(before);
        // Only a change of the user's is worth a message.
        if (changed) {
            if (timeItem)
                timeItem->setText(QString::fromUtf8(notice.time));
            reportNotSaved(tr("时间提醒“%1”").arg(LayoutBounds::shownName(QString::fromUtf8(notice.content))),
                           kTimeNoticeFile);
        }
        return;
    }
    if (changed)
        TimeClockMonitor::instance().updateNotice(type, live.value(type));
}

// Flips the cell's flag first, because saveTimeNotices takes the state from the cell. When an
// enabled notice cannot be saved as disabled, the flag, the button's image and the live entry all
// go back to enabled.
void ToolboxSet::onToggleTimeNotice()
{
    QTableWidget *table = ui->tableWidget_TimeNotice;
    const int row = rowOfCellButton(table, TimeStatus, sender());
    QTableWidgetItem *content = row < 0 ? nullptr : table->item(row, TimeContent);
    if (!content)
        return;
    const auto type = Quillon::TimeNoticeType(content->data(kKeyRole).toInt());
    const bool enabled = !content->data(kFlagRole).toBool();
    content->setData(kFlagRole, enabled);
    showSwitch(table, row, TimeStatus, enabled);

    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live = config().getTimeNotice();
    // Taken after the cell has changed but before the live map has; it reads only the type from
    // the cells and the values from the live map, so it holds the old state.
    const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> before = rowTimeNotices();
    if (live.contains(type))
        live[type].enabled = enabled;
    if (!saveTimeNotices()) {
        restoreTimeNotices(before);
        content->setData(kFlagRole, !enabled);
        showSwitch(table, row, TimeStatus, !enabled);
        reportNotSaved(tr("时间提醒“%1”").arg(content->text()), kTimeNoticeFile);
        return;
    }
    if (live.contains(type))
        TimeClockMonitor::instance().updateNotice(type, live.value(type));
}

// Snapshot of the live entries that have a row in the table, for restoreTimeNotices. Types without
// a row are left out, so a later restore does not touch them.
QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> ToolboxSet::rowTimeNotices() const
{
    const QTableWidget *table = ui->tableWidget_TimeNotice;
    const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live = config().getTimeNotice();
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> notices;
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *content = table->item(row, TimeContent);
        if (!content)
            continue;
        const auto type = Quillon::TimeNoticeType(content->data(kKeyRole).toInt());
        const auto found = live.constFind(type);
        if (found != live.constEnd())
            notices.insert(type, found.value());
    }
    return notices;
}

// Replaces the entries given and leaves all others alone; an entry that has disappeared from the
// live map meanwhile is put in again.
void ToolboxSet::restoreTimeNotices(const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &notices)
{
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live = config().getTimeNotice();
    for (auto it = notices.cbegin(); it != notices.cend(); ++it)
        live.insert(it.key(), it.value());
}

// The cells are the source here: time and switch of every filled row overwrite the live entries
// before the file is written. Callers therefore bring the cells up to date first, and on false
// restore the live map themselves.
bool ToolboxSet::saveTimeNotices()
{
    QTableWidget *table = ui->tableWidget_TimeNotice;
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live = config().getTimeNotice();
    for (int row = 0; row < table->rowCount(); ++row) {
        const QTableWidgetItem *content = table->item(row, TimeContent);
        const QTableWidgetItem *time = table->item(row, TimeText);
        if (!content || !time)
            continue;
        const auto type = Quillon::TimeNoticeType(content->data(kKeyRole).toInt());
        if (!live.contains(type))
            continue;
        live[type].time = time->text().toUtf8();
        live[type].enabled = content->data(kFlagRole).toBool();
    }
    return config().SaveTimeNotice();
}

// --- Price notices ---------------------------------------------------------------

QString ToolboxSet::marketSuffix(int market)
{
    // Turns code "123456" in market 1 into "123456.SH" in the table; other market numbers give an
    // empty suffix.
    switch (market) {
    case 0: return QStringLiteral("SZ");
    case 1: return QStringLiteral("SH");
    case 2: return QStringLiteral("HK");
    default: return QString();
    }
}

QString ToolboxSet::conditionText(const Quillon::PriceNotice &notice)
{
    // A rising notice at 12.5 with 2 decimals reads "价格上涨到12.50元"; a condition that is neither
    // rise nor fall shows just the price.
    if (notice.condition == Quillon::PriceRisesTo)
        return tr("价格上涨到%1元").arg(priceText(notice));
    if (notice.condition == Quillon::PriceFallsTo)
        return tr("价格下跌到%1元").arg(priceText(notice));
    return tr("%1元").arg(priceText(notice));
}

// Both filters must match, each as a piece of text: "2.5" finds a price shown as "12.50". An empty
// filter lets everything pass. The code is searched without its market suffix.
void ToolboxSet::filterPriceNotices()
{
    const QString code = ui->lineEdit_CodeFilter->text();
    const QString price = ui->lineEdit_PriceFilter->text();
    QVector<Quillon::PriceNotice> kept;
    // Iterating over the const view keeps the loop from detaching the live list, which would copy
    // it if its data is shared.
    for (const Quillon::PriceNotice &notice : qAsConst(config().getPriceNotice())) {
        if (!code.isEmpty() && !codeText(notice.stock).contains(code))
            continue;
        if (!price.isEmpty() && !priceText(notice).contains(price))
            continue;
        kept.append(notice);
    }
    fillPriceNoticeTable(kept);
}

void ToolboxSet::fillPriceNoticeTable(QVector<Quillon::PriceNotice> notices)
{
    QTableWidget *table = ui->tableWidget_PriceNotice;
    const int count = notices.size();
    table->setRowCount(0);
    table->setRowCount(count);
    // The newest notice, last in the list, comes first.
    for (int row = 0; row < count; ++row) {
        // With 3 notices, row 0 shows index 2 and row 2 shows index 0. The row is thus no index
        // into the live list, even without a filter, so the slots look notices up by uID.
        const Quillon::PriceNotice &notice = notices.at(count - 1 - row);
        QTableWidgetItem *number = centredItem(QString::number(row + 1));
        number->setData(kKeyRole, QString::fromUtf8(notice.uID));
        number->setData(kFlagRole, notice.active);
        table->setItem(row, PriceNumber, number);
        table->setItem(row, PriceCode,
                       centredItem(codeText(notice.stock) + QLatin1Char('.') + marketSuffix(notice.stock.setcode)));
        table->setItem(row, PriceCondition, centredItem(conditionText(notice)));

        CImageButton *status = imageButton(notice.active ? kActivate : kInActivate, 33, 15);
        connect(status, &QPushButton::clicked, this, &ToolboxSet::onTogglePriceNotice);
        table->setCellWidget(row, PriceStatus, wrapCellWidget(status));
        CImageButton *remove = imageButton(QStringLiteral("Del"), 16, 16);
        connect(remove, &QPushButton::clicked, this, &ToolboxSet::onDeletePriceNotice);
        table->setCellWidget(row, PriceDelete, wrapCellWidget(remove));
    }
}

// Unlike the time notice switch, this changes the live entry first and the cell only after the
// save, so a failure has just the one entry to put back.
void ToolboxSet::onTogglePriceNotice()
{
    QTableWidget *table = ui->tableWidget_PriceNotice;
    const int row = rowOfCellButton(table, PriceStatus, sender());
    QTableWidgetItem *number = row < 0 ? nullptr : table->item(row, PriceNumber);
    if (!number)
        return;
    const QString uID = number->data(kKeyRole).toString();
    QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
    const QByteArray key = uID.toUtf8();
    auto it = std::find_if(live.begin(), live.end(), [&key](const Quillon::PriceNotice &n) { return n.uID == key; });
    // A notice that is gone keeps its row as it was.
    if (it == live.end())
        return;

    const bool active = !number->data(kFlagRole).toBool();
    const Quillon::PriceNotice before = *it;
    it->active = active;
    // Both marks are cleared whichever way the switch goes, so a notice switched on again does not
    // carry them over from an earlier round.
    it->fired = false;
    it->noticed = false;
    if (!config().SavePriceNotice()) {
        *it = before;
        reportNotSaved(priceNoticeName(before), kPriceNoticeFile);
        return;
    }
    number->setData(kFlagRole, active);
    showSwitch(table, row, PriceStatus, active);
    // Sent only after a successful save, so subscribers are not told of a change that was rolled
    // back.
    sendPriceNoticeMessage(active ? QStringLiteral("PriceNoticeActivated") : QStringLiteral("PriceNoticeDeActivated"),
                           uID);
}

void ToolboxSet::onDeletePriceNotice()
{
    // The question runs its own event loop, in which a refill can delete the button. The guarded
    // pointer then turns null, rowOfCellButton returns -1 and nothing is deleted.
    const QPointer<QObject> button = sender();
    if (CMessageBox::showMessage(this, CMessageBox::Warning, tr("您是否确认删除该提醒?"),
                                 QMessageBox::Ok | QMessageBox::Cancel)
        != QMessageBox::Ok)
        return;
    // The table may have been refilled while the question was open.
    QTableWidget *table = ui->tableWidget_PriceNotice;
    const int row = rowOfCellButton(table, PriceDelete, button.data());
    QTableWidgetItem *number = row < 0 ? nullptr : table->item(row, PriceNumber);
    if (!number)
        return;
    const QString uID = number->data(kKeyRole).toString();
    // Looked up only after the question has been answered, so that the iterator does not live
    // through changes made to the list meanwhile.
    QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
    const QByteArray key = uID.toUtf8();
    auto it = std::find_if(live.begin(), live.end(), [&key](const Quillon::PriceNotice &n) { return n.uID == key; });
    if (it == live.end())
        return;
    // The whole list is copied, not just the entry, so that a failed save also brings back the
    // notice's position, which decides the row order.
    const QVector<Quillon::PriceNotice> before = live;
    // The name has to be built before erase, which invalidates the iterator.
    const QString name = priceNoticeName(*it);
    live.erase(it);
    if (!config().SavePriceNotice()) {
        live = before;
        reportNotSaved(name, kPriceNoticeFile);
        return;
    }
    sendPriceNoticeMessage(QStringLiteral("PriceNoticeDeleted"), uID);
    // Only this row goes, without a refill. The rows below move up, which their buttons survive
    // because their row is searched for at each click.
    table->removeRow(row);
}

// The new notice is created by a dialog of the primary window's view container. Without a window,
// a container or a dialog, the add step is skipped; the table is refilled through the filters only
// after acceptance.
void ToolboxSet::onAddPriceNotice()
{
    IMainWindow *window = CHostContext::instance().primaryWindow();
    CAbstractViewContainer *container = window ? window->viewHost() : nullptr;
    QWidget *opened = container ? container->openLayoutDialog(LayoutDialogType::AddPriceNotice, {}) : nullptr;
    if (auto *dialog = qobject_cast<QDialog *>(opened)) {
        if (CHostContext::instance().modalWaits().exec(*dialog) == QDialog::Accepted)
            filterPriceNotices();
    }
    // Brings this dialog to the front again on every path, accepted or not.
    raise();
}

// The payload is compact JSON with two strings, such as {"cmd":"PriceNoticeDeleted","uID":"abc"}.
void ToolboxSet::sendPriceNoticeMessage(const QString &cmd, const QString &uID)
{
    const QJsonObject message{{QStringLiteral("cmd"), cmd}, {QStringLiteral("uID"), uID}};
    m_endPoint.sendMessage(kChannel, kTopic, QJsonDocument(message).toJson(QJsonDocument::Compact));
}

QString ToolboxSet::priceNoticeName(const Quillon::PriceNotice &notice)
{
    // Both values go into one arg call, which fills the two places in a single pass, so a percent
    // sign in the code text is not taken for a place marker.
    return tr("价格提醒 %1 %2").arg(codeText(notice.stock), conditionText(notice));
}

// Reads the error of the most recent save, so it must be called before another save is tried.
void ToolboxSet::reportNotSaved(const QString &what, const QString &file)
{
    CSaveFailure::warn(CHostContext::instance().prompts(), this,
                       {CSaveFailure::item(what, file, config().lastSaveError())});
}

// Follows a notice that has been reported elsewhere by showing its switch as off. Only the table
// changes here; the live list is neither written nor saved.
void ToolboxSet::onEndPointMessage(const QByteArray &topic, const QByteArray &payload)
{
    if (topic != kTopic)
        return;
    // Text that is not valid JSON yields a null document, which fails the object test and is
    // dropped.
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    // This also drops the messages this dialog itself sends on the topic, as their commands are
    // different ones.
    if (message.value(QStringLiteral("cmd")).toString() != QLatin1String("PriceNoticed"))
        return;
    const QString uID = message.value(QStringLiteral("uID")).toString();
    QTableWidget *table = ui->tableWidget_PriceNotice;
    // A notice hidden by the filters has no row, so the loop ends without effect.
    for (int row = 0; row < table->rowCount(); ++row) {
        QTableWidgetItem *number = table->item(row, PriceNumber);
        if (number && number->data(kKeyRole).toString() == uID) {
            number->setData(kFlagRole, false);
            showSwitch(table, row, PriceStatus, false);
            return;
        }
    }
}
