// Arbitrary bytes through the typed XML attribute readers and the XML
// attribute-description reader.
//
// Input: the first byte picks the mode, the rest is the payload.
//   even: the payload is an attribute's text, read by every typed reader
//   odd:  the payload is an XML document; every element is read as an
//         attribute description and every attribute by every typed reader

#include "core/XmlAttribute.h"
#include "core/XmlParse.h"
#include "core/XmlProperty.h"

#include <tinyxml.h>

#include <QByteArray>
#include <QJsonValue>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

void readEvery(const TiXmlElement *element, const char *name)
{
    int i = 0;
    unsigned u = 0;
    long long ll = 0;
    unsigned long long ull = 0;
    float f = 0;
    double d = 0;
    bool b = false;
    xmlAttribute(element, name, &i);
    xmlAttribute(element, name, &u);
    xmlAttribute(element, name, &ll);
    xmlAttribute(element, name, &ull);
    xmlAttribute(element, name, &f);
    xmlAttribute(element, name, &d);
    xmlAttributeBool(element, name, &b);
    const std::string stdName(name);
    xmlAttribute(element, stdName, &i);
    xmlAttributeBool(element, stdName, &b);
    xmlAttribute(element, name, "default");
}

void walk(const TiXmlElement *element, int depth)
{
    for (; element; element = element->NextSiblingElement()) {
        int identifier = 0;
        QJsonValue value;
        xmlPropertyToJson(element, identifier, value);
        for (const TiXmlAttribute *a = element->FirstAttribute(); a; a = a->Next())
            readEvery(element, a->Name());
        if (depth < 64)
            walk(element->FirstChildElement(), depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const std::string payload(reinterpret_cast<const char *>(data + 1), size - 1);
    if ((data[0] & 1) == 0) {
        TiXmlElement element("attr");
        element.SetAttribute("v", payload.c_str());
        readEvery(&element, "v");
        // The same text as the key and every value of a description.
        for (const char *name : {"key", "value", "code", "setcode", "nset", "region"})
            element.SetAttribute(name, payload.c_str());
        int identifier = 0;
        QJsonValue value;
        xmlPropertyToJson(&element, identifier, value);
        // What the writers write reads back.
        int i = xmlTextToInt(payload.c_str());
        xmlSetAttribute(&element, "w", i);
        int back = 0;
        xmlAttribute(&element, "w", &back);
        if (back != i)
            __builtin_trap();
        const long long ll = xmlTextToInt64(payload.c_str());
        xmlSetAttribute(&element, "w", ll);
        long long llBack = 0;
        xmlAttribute(&element, "w", &llBack);
        if (llBack != ll)
            __builtin_trap();
        const unsigned u = xmlTextToUnsigned(payload.c_str());
        xmlSetAttribute(&element, "w", u);
        unsigned uBack = 0;
        xmlAttribute(&element, "w", &uBack);
        if (uBack != u)
            __builtin_trap();
        return 0;
    }
    TiXmlDocument doc;
    if (parseXmlText(doc, QByteArray::fromStdString(payload)))
        walk(doc.RootElement(), 0);
    return 0;
}
