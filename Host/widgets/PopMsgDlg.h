#pragma once
// Corner toast: slides up into the bottom-right corner of the screen's work area,
// stays, fades out and closes itself. Shows one message and one skin picture.
// The caller sets Qt::WA_DeleteOnClose and calls popup(); the toast then lives on its own.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QTimer>

class CImageButton;

class CPopMsgDlg : public QDialog
{
    Q_OBJECT
public:
    CPopMsgDlg(const QString &text, const QString &imageName, QWidget *parent = nullptr);
    ~CPopMsgDlg() override;

    void popup();
    void fadeOut();
    void onFadeFinished();
    void onCloseClicked();

    // Where popup() puts the toast and where the slide ends, for a work area.
    static QPoint startPosition(const QRect &workArea, const QSize &size);
    static QPoint restPosition(const QRect &workArea, const QSize &size);
    // Top-left of the picture for a toast size and the size of the "HqConnect" image.
    static QPoint picturePosition(const QSize &toast, const QSize &picture);

    QString message() const { return m_text; }
    QString imageName() const { return m_imageName; }
    CImageButton *closeButton() const { return m_closeButton; }
    QPropertyAnimation *slideAnimation() const { return m_slide; }
    QPropertyAnimation *fadeAnimation() const { return m_fade; }
    QTimer *stayTimer() const { return m_stayTimer; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CImageButton *m_closeButton = nullptr;
    QString m_text;
    QString m_imageName;
    QPointer<QTimer> m_stayTimer;
    QPointer<QPropertyAnimation> m_slide;
    QPointer<QPropertyAnimation> m_fade;
};
