#pragma once
// One node of a layout description, read the same way whether it is an XML element
// (TinyXML) or a JSON object, so that one builder serves both formats.
//
// Plain readings follow each format's own typed conversions:
// - XML: an attribute is present when the element has it; its text reads as a
//   number with strtol's rules (base prefixes, no leading number gives 0) and as a
//   boolean true unless empty, "0" or "false" (core/XmlAttribute.h).
// - JSON: a member is present when the object has it, whatever its type; a number
//   must be a whole JSON number within 32 bits, a boolean a JSON boolean, a text a
//   JSON string (core/JsonConvert.h).
// A panel's content description (a panel of a custom page) is JSON read with the same
// plain rules; it is a third format only where marked.
//
// Where the formats say different things about the same description, the difference
// is kept here, in the functions marked "Formats differ".

#include "core/JsonConvert.h"
#include "core/LayoutAssembly.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSizePolicy>
#include <QString>
#include <QStringList>

class TiXmlElement;

class CLayoutNode
{
public:
    // What a layout child builds.
    enum class Kind { Other, Caption, Layout, Panel, Switch, Splitter, ScrollArea, Widget, Web };

    // Both keep a reference: the element or the object's data must outlive the node.
    explicit CLayoutNode(const TiXmlElement *element);
    explicit CLayoutNode(const QJsonObject &object);
    // An element of a panel's content description.
    static CLayoutNode panelContent(const QJsonObject &object);

    bool isXml() const { return m_element != nullptr; }
    // The JSON object read (empty for XML).
    const QJsonObject &object() const { return m_object; }

    // --- Plain readings, the same rule in both formats -------------------------
    bool has(const char *name) const;
    // A present integer: true when present; a value that does not read as a number gives 0.
    bool readInt(const char *name, int *out) const;
    // A present boolean: true when present; XML reads the text, JSON anything but true as false.
    bool readBool(const char *name, bool *out) const;
    // Only a value that reads as a number: XML text that starts with one, a whole JSON number.
    bool readNumber(const char *name, int *out) const;
    // A present text: any XML attribute, a JSON string only.
    bool readText(const char *name, QString *out) const;
    // The text, or empty when there is none.
    QString text(const char *name) const;

    // --- Formats differ ----------------------------------------------------------
    // An integer with a default for the absent value. A present value that does not
    // read as a number is 0 in XML (strtol) but the default in JSON.
    int integer(const char *name, int defaultValue) const;
    // A layout's required "type": any present XML text (no number gives 0), a whole
    // JSON number only.
    bool layoutType(int *out) const;
    // The kind of layout a layout node describes; false for none. XML and JSON: the
    // "type" (layoutType) 0 vertical, 1 horizontal, 2 grid, 3 stacked. Panel content: the
    // "layout" text "vbox", "hbox", "grid", "stacked" or "switchStacked".
    bool layoutKind(CLayoutAssembly::Kind *out) const;
    // A grid child's cell. XML and JSON: false without "row" and "col" (read as readInt);
    // "rowSpan" and "colSpan" default to 1 and are moved into [1, MaxGridCells]. Panel
    // content: "row" and "col" default to -1 (no cell), "row_span" and "col_span" to 1, as
    // written (-1 reaches the grid's far edge); always true.
    bool gridCell(CLayoutAssembly::Cell *out) const;
    // What a layout child builds: the XML element's name without regard to ASCII case,
    // any of the eight layout children; the JSON member "target" exactly, and only
    // "layout", "widget", "panel" and "switch" (JSON has no captions, splitters,
    // scroll areas or web views).
    Kind kind() const;
    // The layout children: every XML child element; the objects of the JSON "content"
    // array, where an element that is not an object reads as an empty object. Panel
    // content: its "items" array, read the same way.
    class Children;
    Children children() const;
    // A switch bar's items: XML children named exactly "item"; the JSON "item" array.
    Children switchItems() const;
    // A panel's attribute descriptions: XML "attr" children (named exactly), the JSON
    // "attribute" array; each read with its format's reader of core/XmlProperty.h, and
    // those that do not read are left out. Panel content: the "attributes" array of
    // key and value pairs as the panel writes them (core/JsonConvert.h).
    PanelAttributes panelAttributes() const;
    // "policy", always a policy (Fixed without one). XML: the whole text names the
    // horizontal policy and the text after the first comma the vertical one (the whole
    // text without a comma). JSON: the text split at commas with empty parts dropped;
    // one part names both, two or more the first two. Panel content: exactly two parts
    // name the two policies, otherwise the whole text names both.
    QSizePolicy sizePolicy() const;
    // "event", split at commas with empty parts dropped. XML and panel content:
    // whenever present (an empty text or, in panel content, a value that is no string
    // gives an empty list); JSON: only a string that is not empty.
    bool readEventList(QStringList *out) const;

private:
    QJsonValue jsonValue(const char *name) const;

    const TiXmlElement *m_element = nullptr;
    QJsonObject m_object;
    bool m_panelContent = false;
};

// Children of a node in order, read one at a time as they are visited (a view is built
// often; nothing is copied out first). Lives no longer than the node's element or object.
class CLayoutNode::Children
{
public:
    class Iterator
    {
    public:
        CLayoutNode operator*() const;
        Iterator &operator++();
        bool operator!=(const Iterator &other) const { return m_element != other.m_element || m_json != other.m_json; }

    private:
        friend class Children;
        const TiXmlElement *m_element = nullptr;
        const char *m_name = nullptr;
        QJsonArray::const_iterator m_json;
        bool m_panelContent = false;
    };

    Children() = default;
    // The objects of a JSON array, read as the node they came from reads them.
    Children(const QJsonArray &array, bool panelContent);

    Iterator begin() const;
    Iterator end() const;

private:
    friend class CLayoutNode;
    // XML: the parent element and the name children must have (null: any name).
    const TiXmlElement *m_parent = nullptr;
    const char *m_name = nullptr;
    QJsonArray m_array;
    bool m_panelContent = false;
};
