/*
 * Answers the same questions about a layout description from a TinyXML element or a JSON object. A
 * non-null element pointer selects XML; otherwise the object is read, and a flag marks a panel's
 * content description, whose member names and some rules differ. The flag travels with the child
 * ranges into the nodes they yield, so a nested description keeps the rules of its root. Iteration
 * walks siblings or array positions lazily and builds a light node at each step, so the underlying
 * element or array has to stay alive and unchanged meanwhile.
 */
#include "core/LayoutNode.h"

#include "core/XmlAttribute.h"
#include "core/XmlProperty.h"

#include <tinyxml.h>

#include <QJsonArray>
#include <QLatin1String>

#include <cstdlib>
#include <cstring>

namespace {

// Spaces are kept, so "a,,b" gives "a" and "b" but "a, b" gives "a" and " b". An empty text gives
// an empty list.
QStringList splitNames(const QString &text)
{
    return text.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

// The first sibling from element on (itself included) that is named name (any name: null).
const TiXmlElement *elementFrom(const TiXmlElement *element, const char *name)
{
    // A null name fails the loop condition at once, so the starting element itself is returned.
    // The comparison is case-sensitive, unlike the one in kind().
    while (element && name && std::strcmp(element->Value(), name) != 0)
        element = element->NextSiblingElement();
    return element;
}

} // namespace

// A null element makes a node that reads as JSON with an empty object, since the pointer alone
// tells the formats apart.
CLayoutNode::CLayoutNode(const TiXmlElement *element)
    : m_element(element)
{
}

CLayoutNode::CLayoutNode(const QJsonObject &object)
    : m_object(object)
{
}

CLayoutNode CLayoutNode::panelContent(const QJsonObject &object)
{
    CLayoutNode node(object);
    node.m_panelContent = true;
    return node;
}

QJsonValue CLayoutNode::jsonValue(const char *name) const
{
    // An absent member gives Undefined, which differs from a JSON null: the callers that test
    // isUndefined() count a null as present.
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
    // The result is ignored on purpose: when the value is no whole number, the 0 set just before
    // stands and the member still counts as present.
    jsonToInt(value, out);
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
        return jsonToInt(jsonValue(name), out);
    const char *text = xmlAttribute(m_element, name);
    if (!text)
        return false;
    char *end = nullptr;
    // A trial conversion whose value is dropped; what matters is how far it got. "12px" stops at
    // "px" and is accepted, while "px" leaves end at the start and is refused instead of reading
    // as 0.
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
    // Starts at the default because an absent value leaves it untouched in both formats.
    int value = defaultValue;
    if (m_element)
        xmlAttribute(m_element, name, &value);
    else
        jsonToInt(jsonValue(name), &value);
    return value;
}

bool CLayoutNode::layoutType(int *out) const
{
    // So type="abc" in XML reads as 0, a vertical layout to layoutKind(), while a JSON "type" of
    // "0" is a string and makes the node no layout.
    return m_element ? readInt("type", out) : readNumber("type", out);
}

bool CLayoutNode::layoutKind(CLayoutAssembly::Kind *out) const
{
    using LayoutKind = CLayoutAssembly::Kind;
    // Tested before "type", because a panel's content names its layout by text. On false, *out is
    // left as the caller had it.
    if (m_panelContent) {
        const QString kind = text("layout");
        if (kind == QLatin1String("vbox"))
            *out = LayoutKind::VBox;
        else if (kind == QLatin1String("hbox"))
            *out = LayoutKind::HBox;
        else if (kind == QLatin1String("grid"))
            *out = LayoutKind::Grid;
        else if (kind == QLatin1String("stacked") || kind == QLatin1String("switchStacked"))
            *out = LayoutKind::Stacked;
        else
            return false;
        return true;
    }
    int type = -1;
    if (!layoutType(&type))
        return false;
    switch (type) {
    case 0: *out = LayoutKind::VBox; return true;
    case 1: *out = LayoutKind::HBox; return true;
    case 2: *out = LayoutKind::Grid; return true;
    case 3: *out = LayoutKind::Stacked; return true;
    default: return false;
    }
}

bool CLayoutNode::gridCell(CLayoutAssembly::Cell *out) const
{
    if (m_panelContent) {
        out->row = integer("row", -1);
        out->column = integer("col", -1);
        out->rowSpan = integer("row_span", 1);
        out->columnSpan = integer("col_span", 1);
        return true;
    }
    // The column is stored before the row is looked up, so a missing "row" returns false with
    // out->column already changed. The cell is meaningful only when the result is true.
    if (!readInt("col", &out->column) || !readInt("row", &out->row))
        return false;
    // A span of 0 or -1 becomes 1 here, so -1 does not mean "to the far edge" as it does in panel
    // content.
    out->rowSpan = qBound(1, integer("rowSpan", 1), LayoutBounds::MaxGridCells);
    out->columnSpan = qBound(1, integer("colSpan", 1), LayoutBounds::MaxGridCells);
    return true;
}

CLayoutNode::Kind CLayoutNode::kind() const
{
    // Both JSON forms take this branch, and an absent or non-string "target" becomes an empty
    // string and ends as Other.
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
    } kinds[] = {{"caption", Kind::Caption},   {"layout", Kind::Layout},
                 {"panel", Kind::Panel},       {"switch", Kind::Switch},
                 {"splitter", Kind::Splitter}, {"scrollArea", Kind::ScrollArea},
                 {"widget", Kind::Widget},     {"web", Kind::Web}};
    for (const auto &entry : kinds) {
        if (qstricmp(name, entry.name) == 0)
            return entry.kind;
    }
    return Kind::Other;
}

CLayoutNode::Children CLayoutNode::children() const
{
    // A missing or non-array member becomes an empty array, so callers can loop without checking
    // first.
    if (!m_element)
        return Children(jsonValue(m_panelContent ? "items" : "content").toArray(), m_panelContent);
    Children children;
    children.m_parent = m_element;
    return children;
}

CLayoutNode::Children CLayoutNode::switchItems() const
{
    Children items;
    if (m_element) {
        items.m_parent = m_element;
        // The range stores just the pointer, which a string literal keeps valid for the whole run.
        items.m_name = "item";
    } else {
        items.m_array = jsonValue("item").toArray();
        items.m_panelContent = m_panelContent;
    }
    return items;
}

CLayoutNode::Children::Children(const QJsonArray &array, bool panelContent)
    : m_array(array)
    , m_panelContent(panelContent)
{
}

CLayoutNode::Children::Iterator CLayoutNode::Children::begin() const
{
    Iterator it;
    it.m_name = m_name;
    it.m_panelContent = m_panelContent;
    // The first match is sought here, so dereferencing never meets a child of another name.
    // Without a match the element is null and begin equals end.
    if (m_parent)
        it.m_element = elementFrom(m_parent->FirstChildElement(), m_name);
    else
        it.m_json = m_array.constBegin();
    return it;
}

CLayoutNode::Children::Iterator CLayoutNode::Children::end() const
{
    // For XML the end is a null element, with the JSON position left default on both sides. For
    // JSON the element is null on both sides and the position decides. The iterators refer to this
    // range's own array, so the range must outlive them, as it does in a range-based for.
    Iterator it;
    if (!m_parent)
        it.m_json = m_array.constEnd();
    return it;
}

CLayoutNode CLayoutNode::Children::Iterator::operator*() const
{
    if (m_element)
        return CLayoutNode(m_element);
    // An array entry that is not an object turns into an empty object, whose kind() is Other, so
    // positions are not skipped.
    const QJsonObject object = (*m_json).toObject();
    return m_panelContent ? CLayoutNode::panelContent(object) : CLayoutNode(object);
}

CLayoutNode::Children::Iterator &CLayoutNode::Children::Iterator::operator++()
{
    if (m_element)
        m_element = elementFrom(m_element->NextSiblingElement(), m_name);
    else
        ++m_json;
    return *this;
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
            // Reset for each description, so that nothing read from the previous one carries over.
            id = 0;
            value = QJsonValue(QJsonValue::Null);
            if (xmlPropertyToJson(attr, id, value))
                attributes.insert(Quillon::PanelAttibute(id), value);
        }
        return attributes;
    }
    if (m_panelContent)
        return jsonToPanelAttributes(jsonValue("attributes").toArray());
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
        // Called through this because the local variable hides the method of the same name.
        const QString text = this->text("policy");
        const int comma = text.indexOf(QLatin1Char(','));
        horizontal = sizePolicyFromString(text);
        // For "Expanding,Fixed" the horizontal lookup gets the whole text and the vertical one
        // "Fixed"; with a second comma, the rest after the first is passed on whole.
        vertical = comma >= 0 ? sizePolicyFromString(text.mid(comma + 1)) : horizontal;
    } else if (m_panelContent) {
        const QString text = this->text("policy");
        const QStringList parts = splitNames(text);
        // With three parts, as in "a,b,c", the whole text is looked up for both directions, where
        // the plain JSON branch below would take "a" and "b".
        horizontal = sizePolicyFromString(parts.size() == 2 ? parts.at(0) : text);
        vertical = sizePolicyFromString(parts.size() == 2 ? parts.at(1) : text);
    } else {
        // With no parts left, neither branch below runs and both directions keep the Fixed they
        // started with.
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
    if (m_panelContent) {
        // Presence is tested separately because text() gives an empty string for an absent member
        // and for a non-string one alike. An "event" of 5 therefore yields true with an empty
        // list.
        if (!has("event"))
            return false;
        *out = splitNames(text("event"));
        return true;
    }
    QString text;
    // An empty event="" in XML passes and clears the list, while an empty JSON string returns
    // false and leaves *out alone.
    if (!readText("event", &text) || (!m_element && text.isEmpty()))
        return false;
    *out = splitNames(text);
    return true;
}
