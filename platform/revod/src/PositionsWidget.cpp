/*
 * Fills a read-only table with the account's positions and rebuilds it whole on each refresh().
 * That runs once at construction, again whenever CSimAccount emits changed(), and as the callback
 * handed to TradeStyle::follow. The widget keeps no copy of the holdings, so the account stays the
 * single source of what is shown.
 */
#include "PositionsWidget.h"

#include "SimAccount.h"
#include "TradeStyle.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QTableWidgetItem *cell(const QString &text, Qt::Alignment align = Qt::AlignRight | Qt::AlignVCenter,
                       const QColor &color = QColor())
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(int(align));
    // A default-constructed QColor is invalid, which leaves the cell in the table's own text
    // colour.
    if (color.isValid())
        item->setForeground(color);
    return item;
}

} // namespace

CPositionsWidget::CPositionsWidget(const QJsonObject &params, QWidget *parent)
    : CTradeWidget(parent)
{
    m_params = params;
    setWindowTitle(tr("持仓"));

    m_table = new QTableWidget(0, 7, this);
    m_table->setHorizontalHeaderLabels(
        {tr("证券代码"), tr("证券名称"), tr("持仓数量"), tr("成本价"), tr("最新价"), tr("市值"), tr("浮动盈亏")});
    m_table->verticalHeader()->setVisible(false);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    m_table->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setAlternatingRowColors(true);
    m_table->setShowGrid(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_table);

    connect(CSimAccount::instance(), &CSimAccount::changed, this, &CPositionsWidget::refresh);
    // Colours are stored in the items when they are made, so a changed colour shows only after a
    // rebuild.
    TradeStyle::follow(this, [this] { refresh(); });
    refresh();
}

QJsonObject CPositionsWidget::configure()
{
    QJsonObject params = m_params;
    params.insert(QStringLiteral("module"), QStringLiteral("positions"));
    return params;
}

void CPositionsWidget::refresh()
{
    // instance() may reset the account for a new user and emit changed(), which runs a nested
    // refresh() first; the positions are read after that.
    const QVector<CSimAccount::Position> positions = CSimAccount::instance()->positions();
    // Drops surplus rows with their items; setItem() below replaces and frees the items of the
    // rows that stay.
    m_table->setRowCount(positions.size());
    for (int row = 0; row < positions.size(); ++row) {
        const CSimAccount::Position &p = positions.at(row);
        const double last = CSimAccount::lastPrice(p);
        // 200 shares with cost 10.00 and last 10.50 give 100.00. Without a usable quote
        // lastPrice() returns the cost, so the profit is 0.
        const double profit = p.quantity * (last - p.cost);
        m_table->setItem(row, 0, cell(p.code, Qt::AlignCenter));
        m_table->setItem(row, 1, cell(p.name, Qt::AlignCenter));
        m_table->setItem(row, 2, cell(QString::number(p.quantity)));
        // Averaging makes costs finer than a cent: 100 at 10.00 plus 200 at 10.01 shows as 10.007.
        m_table->setItem(row, 3, cell(QString::number(p.cost, 'f', 3)));
        m_table->setItem(row, 4,
                         cell(QString::number(last, 'f', 2), Qt::AlignRight | Qt::AlignVCenter,
                              TradeStyle::signedColor(last - p.cost)));
        m_table->setItem(row, 5, cell(TradeStyle::money(p.quantity * last)));
        m_table->setItem(
            row, 6,
            cell(TradeStyle::money(profit), Qt::AlignRight | Qt::AlignVCenter, TradeStyle::signedColor(profit)));
    }
}
