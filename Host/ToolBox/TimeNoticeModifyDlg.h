#pragma once
// Small frameless dialog that changes the time of one time notice.

#include "ui_TimeNoticeModifyDlg.h"

#include <QDialog>
#include <QJsonObject>

class TimeNoticeModifyDlg : public QDialog
{
    Q_OBJECT

public:
    explicit TimeNoticeModifyDlg(QWidget *parent = nullptr);
    ~TimeNoticeModifyDlg() override;

    // {"type", "content", "time": "hh:mm:ss"}; type and content pass through unchanged.
    void setData(const QJsonObject &data);
    QJsonObject data() const;

    Ui_TimeNoticeModifyDlg *form() const { return ui; }

public slots:
    void onConfirm();

private:
    Ui_TimeNoticeModifyDlg *ui;
    QJsonObject m_data;
};
