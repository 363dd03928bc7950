#pragma once
// Small modal dialog that asks for one line of text (a template, scheme or tab
// name, a script prompt). It does not judge the text: callers check it after
// exec() returned Accepted. Modal to the application and centred over its parent, as the
// program's message boxes are.

#include <QDialog>
#include <QString>

class Ui_CInputName;

class CInputName : public QDialog
{
    Q_OBJECT
public:
    explicit CInputName(QWidget *parent = nullptr);
    ~CInputName() override;

    // A prompt under six characters stands left of the field, a longer one above it.
    void setInfo(QString title, QString prompt, QString text);
    // The longest text the user may type; Qt's default unless set. An initial text longer than
    // that stays whole, and may be shortened or kept. Before setInfo.
    void setTypingLimit(int length);
    QString text() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Ui_CInputName *ui;
    int m_typingLimit = 0;
};
