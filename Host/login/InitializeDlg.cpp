/*
 * Shows a frameless window while the quote connection starts up and closes it with accept() or
 * reject(). The constructor shows the window, hooks up the signals and makes the first Connect();
 * from then on the connection's signals drive onInitializeProgress() and onComplete(). The latter
 * counts failures in m_failures and decides whether to retry, ask or give up. The connection is a
 * plain pointer that the dialog uses but does not delete, and it must not be null.
 */
#include "login/InitializeDlg.h"

#include "core/HostContext.h"
#include "core/HostResources.h"
#include "widgets/MessageBox.h"

#include <QMessageBox>
#include <QPainter>
#include <QPixmap>

CInitializeDlg::CInitializeDlg(Quillon::CQuillonConnection *connection)
    : CMovableUI<QDialog>(nullptr)
    , m_connection(connection)
{
    initHostResources();
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // With no frame and a translucent background, what shows is the picture from paintEvent() and
    // the child widgets.
    setAttribute(Qt::WA_TranslucentBackground);

    m_ui.progress->setStyleSheet(QStringLiteral("QProgressBar{border:none;background:#c3ddee;border-radius:2px;}"
                                                "QProgressBar::chunk{background:#0a91e4;border-radius:2px;}"));
    m_ui.progress->hide();
    m_ui.setting->setImage(QStringLiteral("setting.png"), CImageButton::HoverStrip, false, false);
    m_ui.close->setImage(QStringLiteral("close.png"), CImageButton::HoverStrip, false, false);
    // Image buttons without images: their texts are all they show.
    for (CImageButton *button : {m_ui.buttonCanceel, m_ui.buttonLogin})
        button->setDefaultButtonLook();

    raise();
    show();

    connect(m_ui.setting, &QPushButton::clicked, this,
            [] {
                const CModalWaits::Scope wait(CHostContext::instance().modalWaits());
                CHostContext::instance().systemConfig().openConfigDialog();
            });
    connect(m_ui.close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_connection, &Quillon::CQuillonConnection::initializeProgress, this,
            &CInitializeDlg::onInitializeProgress);
    connect(m_connection, &Quillon::CQuillonConnection::complete, this, &CInitializeDlg::onComplete);

    // Called after the signals are connected, so that nothing emitted during the call is missed. A
    // false result shows the error but leaves m_failures alone.
    if (!m_connection->Connect(QString(), CHostContext::instance().quoteMode() == 3 ? 2 : 1))
        CMessageBox::showMessage(this, CMessageBox::Warning, m_connection->errorMsg(), QMessageBox::Ok);
}

CInitializeDlg::~CInitializeDlg() = default;

void CInitializeDlg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(0, 0, QPixmap(QStringLiteral(":/bg.png")));
}

void CInitializeDlg::onInitializeProgress(const QString &text, int total, int done)
{
    if (total < 1) {
        m_ui.status->setText(text);
        m_ui.progress->hide();
        return;
    }
    // total is at least 1 here, so the division is valid. 64-bit arithmetic keeps done * 100 from
    // overflowing: 3 of 8 gives 37.
    const int percent = int(qint64(done) * 100 / total);
    // The text goes in last, so a percent marker inside it is not replaced by the number.
    m_ui.status->setText(QStringLiteral("%2(%1%)").arg(percent).arg(text));
    // The range is set first because QProgressBar ignores a value outside its range.
    m_ui.progress->setRange(0, total);
    m_ui.progress->setValue(done);
    m_ui.progress->show();
}

void CInitializeDlg::reconnect()
{
    m_connection->Connect(QString(), 2);
}

void CInitializeDlg::onComplete(bool ok)
{
    if (ok) {
        accept();
        return;
    }
    // Read before Disconnect(), so nothing that call does can change the message.
    m_ui.status->setText(m_connection->errorMsg());
    m_connection->Disconnect();
    m_ui.progress->hide();
    // Holds the count before this failure: 0 and 1 reconnect, 2 asks. Yes resets the count and
    // allows two more silent retries; after No it stays at 3, and a later failure does neither.
    const int failures = m_failures++;
    if (failures < 2) {
        reconnect();
    } else if (failures == 2) {
        if (CMessageBox::question(this, CMessageBox::Warning, tr("无法连接行情服务器，是否重试？"))
            == QMessageBox::Yes) {
            m_failures = 0;
            reconnect();
        } else {
            reject();
        }
    }
}
