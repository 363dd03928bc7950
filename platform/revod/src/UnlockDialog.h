#pragma once
// Asks for the trade password of the logged-in account before trading is unlocked.

#include <QDialog>

class QLabel;
class QLineEdit;

class CUnlockDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CUnlockDialog(QWidget *parent = nullptr);

private:
    void tryUnlock();

    QLineEdit *m_password = nullptr;
    QLabel *m_error = nullptr;
};
