#pragma once

// as in the core: Qt's keyword macros (slots, signals, emit) would rename words of the
// tests compiled in one batch with this header
#ifndef QT_NO_KEYWORDS
#define QT_NO_KEYWORDS
#endif

#include <QString>
#include <QXmlStreamReader>

#include <string>
#include <vector>

// An SVG file as an XML reader sees it: whether it is well-formed, its root elements and
// every element with its attributes, namespaces resolved.
struct SvgElement {
    QString name;          // local name
    QString namespaceUri;  // resolved from the declarations in force
    QXmlStreamAttributes attributes;
    int depth = 0;         // 0 for a root
};

struct SvgDocument {
    bool wellFormed = false;
    QString error; // the reader's message, with its line
    int roots = 0;
    std::vector<SvgElement> elements;

    std::vector<const SvgElement*> named(const QString& name) const
    {
        std::vector<const SvgElement*> found;
        for (const SvgElement& e : elements)
            if (e.name == name)
                found.push_back(&e);
        return found;
    }
};

inline SvgDocument parseSvg(const std::string& text)
{
    SvgDocument document;
    QXmlStreamReader reader(QByteArray::fromStdString(text));
    int depth = 0;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            if (depth == 0)
                ++document.roots;
            document.elements.push_back({reader.name().toString(), reader.namespaceUri().toString(),
                                         reader.attributes(), depth});
            ++depth;
        } else if (reader.isEndElement()) {
            --depth;
        }
    }
    document.wellFormed = !reader.hasError();
    if (reader.hasError())
        document.error = reader.errorString() + " at line " + QString::number(reader.lineNumber());
    return document;
}

const QString kSvgNamespace = "http://www.w3.org/2000/svg";
const QString kXLinkNamespace = "http://www.w3.org/1999/xlink";
