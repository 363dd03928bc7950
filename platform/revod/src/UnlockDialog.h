#pragma once
// Asks for the trade password of the logged-in account before trading is unlocked. Modal to
// the whole program and placed over the window it speaks for (its parent), without holding
// anyone's call: it ends, as cancelled, when that window closes or the program quits, and
// never keeps the program running by itself.

#include <QDialog>

class QLabel;
class QLineEdit;

class CUnlockDialog : public QDialog
{
    Q_OBJECT
public:
    explicit CUnlockDialog(QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tryUnlock();

    QLineEdit *m_password = nullptr;
    QLabel *m_error = nullptr;
};
