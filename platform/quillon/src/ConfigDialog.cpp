/*
 * Shows the quote and push servers and lets the user switch the push service, the simulated Level
 * 2 quotes and the quote connection. The boxes take their state from ConfigStore and
 * CQuillonConnection when the dialog is built; apply hands it back on OK, while the disconnect
 * button acts at once and Cancel does not undo it.
 */
#include "ConfigDialog.h"
#include "ConfigStore.h"

#include <Quillon/QuillonConnection.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace Quillon {

CConfigDialog::CConfigDialog(QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(tr("系统设置"));
    CQuillonConnection &connection = CQuillonConnection::Instance();
    const QuoteServerInfo info = connection.GetConnectionInfo();

    auto *form = new QFormLayout;
    form->addRow(
        tr("行情主站:"),
        new QLabel(QStringLiteral("%1 (%2:%3)").arg(info.serverName, info.quoteAddress).arg(info.quotePort), this));
    form->addRow(tr("推送服务:"), new QLabel(QStringLiteral("%1:%2").arg(info.pushAddress).arg(info.pushPort), this));

    // Called for its side effect: the first call fills openPush from the shipped settings, and
    // without it the box could show a value not loaded yet.
    ConfigStore::instance().settings();
    m_push = new QCheckBox(tr("开启推送服务"), this);
    m_push->setChecked(ConfigStore::instance().openPush);
    form->addRow(QString(), m_push);

    m_level2 = new QCheckBox(tr("Level 2极速行情 (模拟)"), this);
    m_level2->setChecked(connection.quoteType() == 2);
    form->addRow(QString(), m_level2);

    auto *disconnectButton = new QPushButton(tr("断开行情"), this);
    disconnectButton->setEnabled(connection.IsConnected() || connection.IsConnecting());
    QObject::connect(disconnectButton, &QPushButton::clicked, this, [disconnectButton] {
        CQuillonConnection::Instance().Disconnect();
        disconnectButton->setEnabled(false);
    });
    form->addRow(QString(), disconnectButton);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QObject::connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        apply();
        accept();
    });
    QObject::connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void CConfigDialog::apply()
{
    CQuillonConnection &connection = CQuillonConnection::Instance();
    ConfigStore &store = ConfigStore::instance();
    // The signal goes out only on a real change. The new state lives in the store's field; nothing
    // is written to a file here.
    if (store.openPush != m_push->isChecked()) {
        store.openPush = m_push->isChecked();
        emit connection.pushServerStateUpdate();
    }
    connection.setQuoteType(m_level2->isChecked() ? 2 : 1);
}

} // namespace Quillon
