#pragma once
// Quote-connection toast: slides up into the bottom-right corner of its screen, shows
// whether quotes are connected, waits, fades out and hides. Any window may own one.

#include <QDialog>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QTimer>

class CImageButton;

class HQStatusTipDlg : public QDialog
{
    Q_OBJECT
public:
    explicit HQStatusTipDlg(QWidget *parent = nullptr);
    ~HQStatusTipDlg() override;

    // False when the state is unchanged; otherwise the text follows it.
    bool setConnected(bool connected);
    bool isConnected() const { return m_connected; }
    QString text() const { return m_text; }

    void popup();
    void fadeOut();
    void onCloseClicked();
    void onFadeFinished();

    CImageButton *closeButton() const { return m_closeButton; }
    QTimer *waitTimer() const { return m_waitTimer; }
    QPropertyAnimation *riseAnimation() const { return m_rise; }
    QPropertyAnimation *fadeAnimation() const { return m_fade; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void stopWait();

    CImageButton *m_closeButton = nullptr;
    QPointer<QTimer> m_waitTimer;
    bool m_connected = true;
    QString m_text;
    QPointer<QPropertyAnimation> m_rise;
    QPointer<QPropertyAnimation> m_fade;
};
