#pragma once
// Customer-service contacts: the chat numbers and the telephone number that the
// installation's settings name.

#include <QDialog>

class CCaptionBar;
class QLabel;

class CallCenterDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CallCenterDlg(QWidget *parent = nullptr);

    QString chatNumbers() const;
    QString telephone() const;

private:
    void setupUi();

    CCaptionBar *m_caption = nullptr;
    QLabel *m_chatLabel = nullptr;
    QLabel *m_telephoneLabel = nullptr;
    QLabel *m_chatNumbers = nullptr;
    QLabel *m_telephone = nullptr;
};
