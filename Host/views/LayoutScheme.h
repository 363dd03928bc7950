#pragma once
// The saved scheme of a layout engine's host ("cmd", "panels" with their attributes,
// "stock", "page", the host's dynamic properties as "propertys", the switch bars'
// choices as "selection") and putting a host back into a saved scheme.

#include <Quillon/Quillon.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QVector>

class CLayoutImplement;

class CLayoutScheme
{
public:
    explicit CLayoutScheme(CLayoutImplement &engine);

    // Kept and handed out again until something it is made of changes (see Source), so
    // saving many views describes only those that changed.
    QJsonObject save() const;
    // Made now, whatever was kept.
    QJsonObject describe() const;
    // For an engine whose build is done (the panels exist).
    void restore(const QJsonObject &scheme);

    // The host's dynamic properties changed, or the engine has another host.
    void propertiesChanged() { ++m_propertyRevision; }

private:
    // What a saved scheme is made of. Everything the engine does not own (the panels and
    // their attributes, the framework's chart lines, the switch bars' choices) is read
    // each time, cheaply: attributes and lines are implicitly shared, so unchanged ones
    // compare by identity. The host's dynamic properties count as one revision number.
    struct Source
    {
        struct Panel
        {
            const Quillon::CQuillonWidget *panel = nullptr;
            int type = 0;
            int style = 0;
            Quillon::CQuillonWidget::Attributes attributes;
            bool operator==(const Panel &o) const
            {
                return panel == o.panel && type == o.type && style == o.style && attributes == o.attributes;
            }
        };
        Quillon::ViewCommand command;
        Quillon::tagCodeWithName stock;
        int pageStep = 0;
        quint64 propertyRevision = 0;
        QVector<Panel> panels;
        QJsonArray drawLines;
        QJsonArray tradeDrawLines;
        QVector<QPair<QString, int>> selection;
        bool operator==(const Source &o) const;
    };
    Source source() const;
    // The scheme made of what source() read.
    QJsonObject describe(const Source &source) const;

    CLayoutImplement &m_engine;
    quint64 m_propertyRevision = 0;
    // The last saved scheme and what it was made of.
    mutable bool m_cached = false;
    mutable Source m_source;
    mutable QJsonObject m_scheme;
};
