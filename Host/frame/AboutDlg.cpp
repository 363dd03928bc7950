#include "frame/AboutDlg.h"

#include "core/VersionText.h"
#include "widgets/ImageButton.h"

#include <QCoreApplication>
#include <QPixmap>

CAboutDlg::CAboutDlg(QWidget *parent)
    : QDialog(parent)
{
    // The caption bar takes its items from the flags the dialog has while the form is built.
    m_ui.setupUi(this);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);

    m_ui.label_productver->setText(versionText);
    // A missing file leaves the style sheet's built-in logo visible.
    const QPixmap logo(QStringLiteral("AppLogo"));
    if (!logo.isNull())
        m_ui.label_logo->setPixmap(logo.scaled(m_ui.label_logo->size(), Qt::IgnoreAspectRatio, Qt::FastTransformation));

    m_ui.pushButton_close->setImages(QStringLiteral("Close"), QStringLiteral("Close"), QStringLiteral("CloseSelect"),
                                     QString());
    // A labelled button: its "关闭" on a background of its own, over the images.
    m_ui.pushButton_close->setDefaultButtonLook();
    connect(m_ui.pushButton_close, &QPushButton::clicked, this, &QDialog::accept);
    m_ui.label->setText(QCoreApplication::applicationName());
}

CAboutDlg::~CAboutDlg() = default;
