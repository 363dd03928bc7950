/*
 * Changes the time in a JSON object: setData keeps the object and fills the form, confirming
 * writes the edited time back, and data() returns the result. After a cancel data() still gives
 * what setData received.
 */
#include "ToolBox/TimeNoticeModifyDlg.h"

#include <QTime>

namespace {
const QString kTimeFormat = QStringLiteral("hh:mm:ss");
}

TimeNoticeModifyDlg::TimeNoticeModifyDlg(QWidget *parent)
    : QDialog(parent)
    , ui(new Ui_TimeNoticeModifyDlg)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    ui->setupUi(this);
    setWindowTitle(tr("修改时间"));
    ui->timeEdit->setDisplayFormat(kTimeFormat);
    connect(ui->pushButton_Confirm, &QPushButton::clicked, this, &TimeNoticeModifyDlg::onConfirm);
    connect(ui->pushButton_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TimeNoticeModifyDlg::~TimeNoticeModifyDlg()
{
    delete ui;
}

void TimeNoticeModifyDlg::setData(const QJsonObject &data)
{
    m_data = data;
    ui->label_TypeContent->setText(data.value(QStringLiteral("content")).toString());
    const QTime time = QTime::fromString(data.value(QStringLiteral("time")).toString(), kTimeFormat);
    // An unreadable time leaves the editor where it starts, at midnight.
    ui->timeEdit->setTime(time.isValid() ? time : QTime(0, 0));
}

QJsonObject TimeNoticeModifyDlg::data() const
{
    return m_data;
}

void TimeNoticeModifyDlg::onConfirm()
{
    // insert() replaces the old time and leaves the other keys alone. It has to precede accept(),
    // so that whoever reacts to the acceptance reads the new time.
    m_data.insert(QStringLiteral("time"), ui->timeEdit->time().toString(kTimeFormat));
    accept();
}
