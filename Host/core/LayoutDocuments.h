#pragma once
// The layout documents of the views: "layout.xml" (the user's View and Dialog
// elements win over the system ones by id) and the panel catalogue
// "paneltoolbox.json".

#include <QHash>
#include <QJsonObject>
#include <QString>

class TiXmlElement;

namespace Quillon {
class CSystemConfig;
}

class CLayoutDocuments
{
public:
    explicit CLayoutDocuments(Quillon::CSystemConfig &config);
    ~CLayoutDocuments();
    Q_DISABLE_COPY(CLayoutDocuments)

    bool loadPanelToolBox();
    QJsonObject panelToolBox() const { return m_panelToolBox; }

    // The elements stay owned here, valid until the next loadLayoutXml or their removal.
    bool loadLayoutXml();
    bool saveLayoutXml();
    TiXmlElement *viewElement(int id) const;
    // The path of the file viewElement(id) was read from; empty when there is none.
    QString viewElementFile(int id) const;
    TiXmlElement *dialogElement(int id) const;
    // A user element is removed only when the file without it is written.
    bool removeViewElement(int id);
    bool removeDialogElement(int id);

    void clear();

private:
    void freeAllElements();
    bool removeUserElement(QHash<int, TiXmlElement *> &table, int id);

    Quillon::CSystemConfig &m_config;
    QJsonObject m_panelToolBox;
    QHash<int, TiXmlElement *> m_userViewElements;
    QHash<int, TiXmlElement *> m_systemViewElements;
    QHash<int, TiXmlElement *> m_userDialogElements;
    QHash<int, TiXmlElement *> m_systemDialogElements;
};
