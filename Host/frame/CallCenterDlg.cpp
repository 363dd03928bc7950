#include "frame/CallCenterDlg.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "widgets/CaptionBar.h"

#include <QDebug>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>

namespace {
// The installation's contacts: {"chat": "...", "telephone": "..."} in the system folder.
const char *const kContactsFile = "callcenter.json";
} // namespace

CallCenterDlg::CallCenterDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setupUi();

    const QString path = CHostContext::instance().systemConfig().systemConfigPath().absoluteFilePath(
        QLatin1String(kContactsFile));
    QByteArray contents;
    if (!QFile::exists(path) || !readWholeFile(path, contents))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(contents, &error);
    if (!document.isObject()) {
        qWarning().noquote() << "Contacts not readable:" << path << error.errorString();
        return;
    }
    const QJsonObject contacts = document.object();
    m_chatNumbers->setText(contacts.value(QStringLiteral("chat")).toString());
    m_telephone->setText(contacts.value(QStringLiteral("telephone")).toString());
}

QString CallCenterDlg::chatNumbers() const
{
    return m_chatNumbers->text();
}

QString CallCenterDlg::telephone() const
{
    return m_telephone->text();
}

void CallCenterDlg::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CallCenterDlg"));
    resize(300, 150);
    m_chatLabel = new QLabel(this);
    m_chatLabel->setObjectName(QStringLiteral("label"));
    m_chatLabel->setGeometry(QRect(30, 60, 64, 15));
    m_telephoneLabel = new QLabel(this);
    m_telephoneLabel->setObjectName(QStringLiteral("label_2"));
    m_telephoneLabel->setGeometry(QRect(30, 90, 64, 15));
    m_chatNumbers = new QLabel(this);
    m_chatNumbers->setObjectName(QStringLiteral("label_3"));
    m_chatNumbers->setGeometry(QRect(95, 60, 181, 16));
    m_telephone = new QLabel(this);
    m_telephone->setObjectName(QStringLiteral("label_4"));
    m_telephone->setGeometry(QRect(95, 90, 181, 16));
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setGeometry(QRect(0, 0, 300, 30));

    setWindowTitle(tr("客服中心"));
    m_chatLabel->setText(tr("客服QQ:"));
    m_telephoneLabel->setText(tr("客服电话:"));
}
