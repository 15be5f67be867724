#pragma once

// Tables of a designer form's cells (object name, class, text, tooltip) and the checks that
// every form of the parameter dialogs shares: plain text fields, initial texts put back by
// retranslateUi, texts asked from the translator in the form's own context.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <QTextEdit>
#include <QTranslator>

namespace formcells {

struct FormCell {
    const char* object;
    const char* className;  // the widget's own class, e.g. "QLineEdit"
    const char* text;       // label or button text, or a line edit's initial text
    const char* tooltip;    // the whole rich text; "" for none, nullptr when not checked
};

inline QString shownText(QObject* o)
{
    if (auto* l = qobject_cast<QLabel*>(o))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(o))
        return b->text();
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    if (auto* t = qobject_cast<QTextEdit*>(o))
        return t->toPlainText();
    return QString();
}

inline void expectCells(QWidget* root, const std::vector<FormCell>& cells)
{
    for (const FormCell& c : cells) {
        SCOPED_TRACE(c.object);
        auto* w = root->findChild<QWidget*>(QString::fromLatin1(c.object));
        ASSERT_NE(w, nullptr);
        EXPECT_STREQ(w->metaObject()->className(), c.className);
        EXPECT_EQ(shownText(w).toStdString(), c.text);
        if (c.tooltip != nullptr) {
            EXPECT_EQ(w->toolTip().toStdString(), c.tooltip);
        }
    }
}

// Every text shown by the form's labels, buttons and fields, with their tooltips.
inline std::map<QString, QString> snapshot(QWidget* root)
{
    std::map<QString, QString> out;
    for (QWidget* w : root->findChildren<QWidget*>()) {
        if (w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        out[w->objectName()] = shownText(w) + QLatin1Char('|') + w->toolTip();
    }
    out[QStringLiteral("window title")] = root->windowTitle();
    return out;
}

// The form's fields take any text: no validator, mask, length limit or read-only flag.
inline void expectPlainFields(QWidget* root)
{
    const QList<QLineEdit*> fields = root->findChildren<QLineEdit*>();
    ASSERT_FALSE(fields.isEmpty());
    for (QLineEdit* e : fields) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(e->validator(), nullptr);
        EXPECT_TRUE(e->inputMask().isEmpty());
        EXPECT_EQ(e->maxLength(), 32767);
        EXPECT_FALSE(e->isReadOnly());
    }
}

// Answers every text of one context with "[context]source".
class MarkingTranslator : public QTranslator {
public:
    explicit MarkingTranslator(const char* context) : context_(context) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* = nullptr, int = -1) const override
    {
        if (context_ != context || source == nullptr || *source == '\0')
            return QString();
        return QStringLiteral("[%1]%2").arg(QLatin1String(context), QString::fromUtf8(source));
    }

private:
    std::string context_;
};

// One form built alone on a dialog of its own, through its generated class.
struct FormUnderTest {
    const char* context;                                  // the form's object name
    std::function<std::shared_ptr<void>(QDialog*)> setup;  // runs setupUi, keeps the form
    std::function<void(void*, QDialog*)> retranslate;
};

template <class Form>
FormUnderTest formUnderTest(const char* context)
{
    return {context,
            [](QDialog* d) {
                auto form = std::make_shared<Form>();
                form->setupUi(d);
                return std::static_pointer_cast<void>(form);
            },
            [](void* form, QDialog* d) { static_cast<Form*>(form)->retranslateUi(d); }};
}

// retranslateUi puts back every line edit's initial text over typed ones, and asks its
// texts in the form's own context.
inline void expectRetranslationRestores(const FormUnderTest& t)
{
    SCOPED_TRACE(t.context);
    QDialog d;
    const std::shared_ptr<void> form = t.setup(&d);
    EXPECT_EQ(d.objectName(), QLatin1String(t.context));
    const std::map<QString, QString> initial = snapshot(&d);
    for (QLineEdit* e : d.findChildren<QLineEdit*>())
        e->setText(QStringLiteral("typed"));
    t.retranslate(form.get(), &d);
    EXPECT_EQ(snapshot(&d), initial);

    MarkingTranslator marking(t.context);
    QCoreApplication::installTranslator(&marking);
    t.retranslate(form.get(), &d);
    QCoreApplication::removeTranslator(&marking);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("[%1]").arg(QLatin1String(t.context)) + initial.at("window title"));
}

// A picture that shows something: more than one colour.
inline bool notBlank(const QImage& image)
{
    if (image.isNull())
        return false;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

}  // namespace formcells
