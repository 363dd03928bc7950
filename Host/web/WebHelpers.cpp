#include "web/WebHelpers.h"

#include "web/WebEngineDialog.h"
#include "web/WebEngineWidget.h"
#include "widgets/PopMsgDlg.h"

#include <QDebug>
#include <QWebEngineSettings>

CWebEngineDialog *openWebDialog(QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                const QString &title, int width, int height, bool scrollBars)
{
    if (!url.isValid() || url.isEmpty()) {
        // Only the scheme: the address may carry a user's parameters.
        qWarning().noquote() << "openWebDialog: no usable address, scheme" << url.scheme().left(32);
        return nullptr;
    }
    auto *dialog = new CWebEngineDialog(parent, container);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->resize(width, height);
    dialog->setWindowTitle(title);
    dialog->load(url);
    dialog->show();
    dialog->webView()->page()->settings()->setAttribute(QWebEngineSettings::ShowScrollBars, scrollBars);
    return dialog;
}

void showPopMessage(QWidget *parent, const QString &message, const QString &imageName)
{
    auto *toast = new CPopMsgDlg(message, imageName, parent);
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->popup();
}
