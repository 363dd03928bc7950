/*
 * Takes a market, a code, a condition and a price for a new price notice, checks them against the
 * code table and stores the notice in the live list and its file. Edits of the market, the code or
 * the price all end in updateStock, which names the stock, may offer a price and decides whether
 * OK is enabled. Accepting looks the stock up afresh, appends to the list that CSystemConfig hands
 * out by reference, and saves at once; a refused or failed notice leaves the dialog open.
 */
#include "AddPriceNoticeDlg.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include "StockTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QUuid>
#include <QVBoxLayout>

namespace Quillon {

CAddPriceNoticeDlg::CAddPriceNoticeDlg(QByteArray screenGroup, QByteArray messageGroup, QWidget *mainWindow)
    : QDialog(mainWindow)
    , m_screenGroup(std::move(screenGroup))
    , m_messageGroup(std::move(messageGroup))
{
    setObjectName(QStringLiteral("CAddPriceNoticeDlg"));
    setWindowTitle(tr("添加到价提醒"));

    m_market = new QComboBox(this);
    // The item data is the market number: enteredStock passes it to GetStock, and findData below
    // matches it with a stock's setcode.
    m_market->addItem(tr("上海"), 1);
    m_market->addItem(tr("深圳"), 0);
    m_market->addItem(tr("香港"), 2);

    m_code = new QLineEdit(this);
    m_code->setPlaceholderText(tr("请输入代码"));
    m_code->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9A-Za-z]{1,12}")), m_code));
    m_name = new QLabel(this);

    m_condition = new QComboBox(this);
    m_condition->addItem(tr("价格上涨到"), int(PriceRisesTo));
    m_condition->addItem(tr("价格下跌到"), int(PriceFallsTo));

    m_price = new QDoubleSpinBox(this);
    m_price->setDecimals(2);
    m_price->setRange(0.0, 999999.99);
    m_price->setSuffix(tr("元"));

    auto *form = new QFormLayout;
    form->addRow(tr("市场:"), m_market);
    form->addRow(tr("代码:"), m_code);
    form->addRow(tr("名称:"), m_name);
    form->addRow(tr("条件:"), m_condition);
    form->addRow(tr("价格:"), m_price);

    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &CAddPriceNoticeDlg::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_buttons);

    // Connected only once the widgets are built and filled: adding the first market changes the
    // current index, and updateStock would then run with m_price and m_buttons still null.
    connect(m_code, &QLineEdit::textChanged, this, &CAddPriceNoticeDlg::updateStock);
    connect(m_market, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &CAddPriceNoticeDlg::updateStock);
    connect(m_price, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this, &CAddPriceNoticeDlg::updateStock);

    // Start from the stock the user is looking at.
    const tagCodeWithName visited = CurrentVisitStock();
    if (visited.key != 0) {
        // The market goes in before the code. The other way round, a code that exists in two
        // markets would first be looked up in the preselected one, and that stock's price would
        // stay.
        const int index = m_market->findData(int(visited.setcode));
        if (index >= 0)
            m_market->setCurrentIndex(index);
        m_code->setText(QString::fromUtf8(visited.code));
    }
    updateStock();
}

tagCodeWithName CAddPriceNoticeDlg::enteredStock() const
{
    tagCodeWithName stock;
    // Kept in a variable so that the pointer from constData stays valid during the call.
    const QByteArray code = m_code->text().trimmed().toUtf8();
    GetStock(short(m_market->currentData().toInt()), code.constData(), stock);
    return stock;
}

// Setting the price emits valueChanged and so runs this method again inside itself. With a
// reference price of 12.34 the inner call finds the price above 0, skips the offer and ends the
// nesting. A price already there is kept when the code changes.
void CAddPriceNoticeDlg::updateStock()
{
    const tagCodeWithName stock = enteredStock();
    // Offer the reference price as a starting point.
    if (stock.key != 0 && m_price->value() <= 0.0) {
        if (const StockEntry *entry = StockTable::findByKey(stock.key))
            m_price->setValue(entry->basePrice);
    }
    m_name->setText(stock.key ? QString::fromUtf8(stock.name)
                              : (m_code->text().isEmpty() ? QString() : tr("未知代码")));
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(stock.key != 0 && m_price->value() > 0.0);
}

void CAddPriceNoticeDlg::accept()
{
    const tagCodeWithName stock = enteredStock();
    if (stock.key == 0 || m_price->value() <= 0.0)
        return;
    PriceNotice notice;
    notice.uID = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
    notice.stock = stock;
    notice.condition = m_condition->currentData().toInt();
    notice.price = m_price->value();
    notice.decimals = m_price->decimals();
    notice.active = true;
    CSystemConfig config;
    QVector<PriceNotice> &live = config.getPriceNotice();
    // The next start reads no more than the bound: one past it is refused here, not dropped there.
    if (live.size() >= UserListBounds::MaxPriceNotices) {
        refuse(tr("无法添加到价提醒：最多保存%1条到价提醒，这样将有%2条。请先删除一条。")
                   .arg(UserListBounds::MaxPriceNotices)
                   .arg(live.size() + 1));
        return;
    }
    // Appended before the save because SavePriceNotice takes no list: it writes the live one, so
    // the failure branch has to take the entry out again.
    live.append(notice);
    // A notice the file does not hold is not kept: the dialog stays open for another try.
    if (!config.SavePriceNotice()) {
        live.removeLast();
        refuse(tr("以下内容未能保存：\n%1 (%2): %3")
                   .arg(tr("价格提醒"), QStringLiteral("pricenotice.json"), config.lastSaveError()));
        return;
    }
    QDialog::accept();
}

void CAddPriceNoticeDlg::refuse(const QString &text)
{
    // Over the dialog, without a loop of its own: whatever closes the dialog meanwhile takes the
    // box with it, and no code waits to return into either.
    auto *box = new QMessageBox(QMessageBox::Warning, windowTitle(), text, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

} // namespace Quillon
