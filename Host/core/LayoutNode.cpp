#include "core/LayoutNode.h"

#include "core/XmlAttribute.h"
#include "core/XmlProperty.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QLatin1String>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

// A whole JSON number within int's range; anything else reads as absent.
bool wholeNumber(const QJsonValue &value, int *out)
{
    if (!value.isDouble())
        return false;
    // The range first: converting a double outside int's range is undefined.
    const double d = value.toDouble();
    if (!(d >= double(INT_MIN) && d <= double(INT_MAX)) || d != std::trunc(d))
        return false;
    *out = int(d);
    return true;
}

QStringList splitNames(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

QVector<CLayoutNode> childElements(const TiXmlElement *element, const char *name)
{
    QVector<CLayoutNode> nodes;
    for (const TiXmlElement *child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (!name || std::strcmp(child->Value(), name) == 0)
            nodes.append(CLayoutNode(child));
    }
    return nodes;
}

QVector<CLayoutNode> arrayObjects(const QJsonValue &value)
{
    const QJsonArray array = value.toArray();
    QVector<CLayoutNode> nodes;
    nodes.reserve(array.size());
    for (const QJsonValue &element : array)
        nodes.append(CLayoutNode(element.toObject()));
    return nodes;
}

} // namespace

CLayoutNode::CLayoutNode(const TiXmlElement *element)
    : m_element(element)
{
}

CLayoutNode::CLayoutNode(const QJsonObject &object)
    : m_object(object)
{
}

QJsonValue CLayoutNode::jsonValue(const char *name) const
{
    return m_object.value(QLatin1String(name));
}

bool CLayoutNode::has(const char *name) const
{
    if (m_element)
        return xmlAttribute(m_element, name) != nullptr;
    return m_object.contains(QLatin1String(name));
}

bool CLayoutNode::readInt(const char *name, int *out) const
{
    if (m_element)
        return xmlAttribute(m_element, name, out) != nullptr;
    const QJsonValue value = jsonValue(name);
    if (value.isUndefined())
        return false;
    *out = 0;
    wholeNumber(value, out);
    return true;
}

bool CLayoutNode::readBool(const char *name, bool *out) const
{
    if (m_element)
        return xmlAttributeBool(m_element, name, out) != nullptr;
    const QJsonValue value = jsonValue(name);
    if (value.isUndefined())
        return false;
    *out = value.toBool();
    return true;
}

bool CLayoutNode::readNumber(const char *name, int *out) const
{
    if (!m_element)
        return wholeNumber(jsonValue(name), out);
    const char *text = xmlAttribute(m_element, name);
    if (!text)
        return false;
    char *end = nullptr;
    std::strtol(text, &end, 0);
    if (end == text)
        return false;
    return xmlAttribute(m_element, name, out) != nullptr;
}

bool CLayoutNode::readText(const char *name, QString *out) const
{
    if (m_element) {
        const char *text = xmlAttribute(m_element, name);
        if (!text)
            return false;
        *out = QString::fromUtf8(text);
        return true;
    }
    const QJsonValue value = jsonValue(name);
    if (!value.isString())
        return false;
    *out = value.toString();
    return true;
}

QString CLayoutNode::text(const char *name) const
{
    QString text;
    readText(name, &text);
    return text;
}

int CLayoutNode::integer(const char *name, int defaultValue) const
{
    int value = defaultValue;
    if (m_element)
        xmlAttribute(m_element, name, &value);
    else
        wholeNumber(jsonValue(name), &value);
    return value;
}

bool CLayoutNode::layoutType(int *out) const
{
    return m_element ? readInt("type", out) : readNumber("type", out);
}

CLayoutNode::Kind CLayoutNode::kind() const
{
    if (!m_element) {
        const QString target = jsonValue("target").toString();
        if (target == QLatin1String("layout"))
            return Kind::Layout;
        if (target == QLatin1String("widget"))
            return Kind::Widget;
        if (target == QLatin1String("panel"))
            return Kind::Panel;
        if (target == QLatin1String("switch"))
            return Kind::Switch;
        return Kind::Other;
    }
    const char *name = m_element->Value();
    if (!name)
        return Kind::Other;
    static const struct
    {
        const char *name;
        Kind kind;
    } kinds[] = {{"caption", Kind::Caption},       {"layout", Kind::Layout}, {"panel", Kind::Panel},
                 {"switch", Kind::Switch},         {"splitter", Kind::Splitter},
                 {"scrollArea", Kind::ScrollArea}, {"widget", Kind::Widget}, {"web", Kind::Web}};
    for (const auto &entry : kinds) {
        if (qstricmp(name, entry.name) == 0)
            return entry.kind;
    }
    return Kind::Other;
}

QVector<CLayoutNode> CLayoutNode::children() const
{
    return m_element ? childElements(m_element, nullptr) : arrayObjects(jsonValue("content"));
}

QVector<CLayoutNode> CLayoutNode::switchItems() const
{
    return m_element ? childElements(m_element, "item") : arrayObjects(jsonValue("item"));
}

PanelAttributes CLayoutNode::panelAttributes() const
{
    PanelAttributes attributes;
    int id = 0;
    QJsonValue value(QJsonValue::Null);
    if (m_element) {
        for (const TiXmlElement *attr = m_element->FirstChildElement(); attr; attr = attr->NextSiblingElement()) {
            if (std::strcmp(attr->Value(), "attr") != 0)
                continue;
            id = 0;
            value = QJsonValue(QJsonValue::Null);
            if (xmlPropertyToJson(attr, id, value))
                attributes.insert(Quillon::PanelAttibute(id), value);
        }
        return attributes;
    }
    const QJsonArray descriptions = jsonValue("attribute").toArray();
    for (const QJsonValue &description : descriptions) {
        id = 0;
        value = QJsonValue(QJsonValue::Null);
        if (jsonPropertyToAttribute(description.toObject(), id, value))
            attributes.insert(Quillon::PanelAttibute(id), value);
    }
    return attributes;
}

QSizePolicy CLayoutNode::sizePolicy() const
{
    QSizePolicy::Policy horizontal = QSizePolicy::Fixed;
    QSizePolicy::Policy vertical = QSizePolicy::Fixed;
    if (m_element) {
        const QString text = this->text("policy");
        const int comma = text.indexOf(QLatin1Char(','));
        horizontal = sizePolicyFromString(text);
        vertical = comma >= 0 ? sizePolicyFromString(text.mid(comma + 1)) : horizontal;
    } else {
        const QStringList parts = splitNames(jsonValue("policy").toString());
        if (parts.size() == 1) {
            horizontal = vertical = sizePolicyFromString(parts.first());
        } else if (parts.size() >= 2) {
            horizontal = sizePolicyFromString(parts.at(0));
            vertical = sizePolicyFromString(parts.at(1));
        }
    }
    return QSizePolicy(horizontal, vertical, QSizePolicy::DefaultType);
}

bool CLayoutNode::readEventList(QStringList *out) const
{
    QString text;
    if (!readText("event", &text) || (!m_element && text.isEmpty()))
        return false;
    *out = splitNames(text);
    return true;
}
