#pragma once
// The toolbox's settings dialog: system and trade shortcuts edited by pressing
// keys, the four time notices, and the price notices with their bus messages.

#include "ui_ToolboxSet.h"

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QDialog>
#include <QMap>
#include <QStringList>
#include <QVector>

class QAction;
class QButtonGroup;
class QDoubleValidator;
class QTableWidget;

class ToolboxSet : public QDialog
{
    Q_OBJECT

public:
    // Table kinds of the two shortcut pages.
    enum ShortCutKind { SystemShortCuts = 0, TradeShortCuts = 1 };

    ToolboxSet(QByteArray frameId, QWidget *parent = nullptr);
    ~ToolboxSet() override;

    QByteArray frameId() const { return m_frameId; }
    Ui_ToolboxSet *form() const { return ui; }

    static QString marketSuffix(int market);
    static QString conditionText(const Quillon::PriceNotice &notice);

    bool saveTimeNotices();

public slots:
    void onSaveShortCuts();
    void onDefaultShortCuts();
    void onShortCutHelp();

    void onModifyTimeNotice();
    void onToggleTimeNotice();

    void filterPriceNotices();
    void onTogglePriceNotice();
    void onDeletePriceNotice();
    void onAddPriceNotice();

    void onEndPointMessage(const QByteArray &topic, const QByteArray &payload);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void initWidgets();
    void initEndPoint();
    void initTables();
    void setupTable(QTableWidget *table, const QStringList &headers);
    void setupShortCutTable(QTableWidget *table, const QStringList &headers, int kind);
    void fillShortCutTable(QTableWidget *table, QMap<Quillon::ShortCut, Quillon::ShortCutContent> shortCuts);
    void fillTimeNoticeTable(QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> notices);
    // The framework's notices of the table's rows, which a save writes, and what puts them
    // back after a failed save: only these, never a copy of the whole list.
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> rowTimeNotices() const;
    void restoreTimeNotices(const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &notices);
    void fillPriceNoticeTable(QVector<Quillon::PriceNotice> notices);

    // Duplicate key texts of one shortcut table, key text to the id of the last row using it.
    QMap<QString, int> shortCutConflicts(QTableWidget *table, int firstId) const;
    // A cell button centred in a plain holder widget that goes into the table.
    QWidget *wrapCellWidget(QWidget *button);
    // The row whose cell in `column` holds the clicked button; -1 when none does.
    int rowOfCellButton(QTableWidget *table, int column, QObject *button) const;
    void sendPriceNoticeMessage(const QString &cmd, const QString &uID);
    static QString priceNoticeName(const Quillon::PriceNotice &notice);
    // One message box: the framework did not write `file`; the tables were put back.
    void reportNotSaved(const QString &what, const QString &file);

    Ui_ToolboxSet *ui;
    QByteArray m_frameId;
    LocalCommunication::EndPoint m_endPoint;
    QButtonGroup *m_pageButtons = nullptr;
    QDoubleValidator *m_priceValidator = nullptr;
    QAction *m_searchAction = nullptr;
};
