/*
 * Shows two contact values read from a JSON file in the system configuration folder. The
 * constructor builds all widgets first and then loads the file once, so every early return still
 * leaves a complete dialog with blank values. The labels are the only store: the getters read back
 * what the labels show.
 */
#include "frame/CallCenterDlg.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "widgets/CaptionBar.h"

#include <QDebug>
#include <QFile>
#include <QGridLayout>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {
// The installation's contacts: {"chat": "...", "telephone": "..."} in the system folder.
const char *const kContactsFile = "callcenter.json";
} // namespace

CallCenterDlg::CallCenterDlg(QWidget *parent)
    : QDialog(parent)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setupUi();

    const QString path =
        CHostContext::instance().systemConfig().systemConfigPath().absoluteFilePath(QLatin1String(kContactsFile));
    QByteArray contents;
    // A missing or unreadable file is not reported here; both values just stay blank.
    if (!QFile::exists(path) || !readWholeFile(path, contents))
        return;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(contents, &error);
    // A parse error gives a null document, so this one test covers broken JSON as well as valid
    // JSON of another shape, such as an array.
    if (!document.isObject()) {
        qWarning().noquote() << "Contacts not readable:" << path << error.errorString();
        return;
    }
    const QJsonObject contacts = document.object();
    // A missing key or a value that is not a string gives an empty text: {"telephone": 123} shows
    // nothing, {"telephone": "123"} shows 123.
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
    m_telephoneLabel = new QLabel(this);
    m_telephoneLabel->setObjectName(QStringLiteral("label_2"));
    m_chatNumbers = new QLabel(this);
    m_chatNumbers->setObjectName(QStringLiteral("label_3"));
    m_telephone = new QLabel(this);
    m_telephone->setObjectName(QStringLiteral("label_4"));
    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setFixedHeight(30);

    auto *contacts = new QGridLayout;
    contacts->setContentsMargins(30, 24, 24, 24);
    contacts->setHorizontalSpacing(6);
    contacts->setVerticalSpacing(14);
    contacts->addWidget(m_chatLabel, 0, 0);
    contacts->addWidget(m_chatNumbers, 0, 1);
    contacts->addWidget(m_telephoneLabel, 1, 0);
    contacts->addWidget(m_telephone, 1, 1);
    contacts->setColumnStretch(1, 1);
    // Row 2 holds nothing and takes the spare height, which keeps both contact rows together at
    // the top; column 1 takes the spare width.
    contacts->setRowStretch(2, 1);
    auto *layout = new QVBoxLayout(this);
    // No margins here, so the caption bar reaches the dialog's edges; the contacts grid brings its
    // own.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_caption);
    layout->addLayout(contacts);

    setWindowTitle(tr("客服中心"));
    m_chatLabel->setText(tr("客服QQ:"));
    m_telephoneLabel->setText(tr("客服电话:"));
}
