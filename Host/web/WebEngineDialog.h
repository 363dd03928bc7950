#pragma once
// The frameless pop-up window that shows one web page: a caption bar above a web
// view. Its view is a pop-up view, so the page's window commands act on the dialog.

#include <QDialog>
#include <QUrl>

class CAbstractViewContainer;
class CCaptionBar;
class CWebEngineWidget;

class CWebEngineDialog : public QDialog
{
    Q_OBJECT

public:
    static constexpr int FormWidth = 991;
    static constexpr int FormHeight = 694;

    CWebEngineDialog(QWidget *parent, CAbstractViewContainer *container);
    ~CWebEngineDialog() override;

    void load(const QUrl &url);
    CWebEngineWidget *webView() const { return m_web; }
    CCaptionBar *captionBar() const { return m_caption; }

private:
    CCaptionBar *m_caption = nullptr;
    CWebEngineWidget *m_web = nullptr;
};
