#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include <QFormLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QLayout>
#include <QStackedWidget>
#include <QString>
#include <QTabWidget>
#include <QWidget>

#include "support/GuiTestEnv.h"
#include "ui_quickSlice.h"

namespace quickformtest {

// The quick slicer's form set up on a plain top widget, as its dialog and every
// configuration set do.
struct QuickSliceForm {
    QWidget top;
    Ui_quickSlice ui;
    QuickSliceForm() { ui.setupUi(&top); }

    template <typename T = QWidget>
    T* find(const char* name) const
    {
        return top.findChild<T*>(QLatin1String(name));
    }
};

class QuickSliceFormTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ensureGuiApp(); }
};

// A tooltip in the form's compact rich text: one <p> per paragraph, "" for an empty one.
inline QString rich(std::initializer_list<const char*> paragraphs)
{
    QString body;
    for (const char* p : paragraphs)
        body += *p ? QStringLiteral("<p>%1</p>").arg(QString::fromUtf8(p)) : QStringLiteral("<p><br/></p>");
    return QStringLiteral("<html><head/><body>%1</body></html>").arg(body);
}

inline bool isRichText(const QString& tip)
{
    return tip.startsWith("<html><head/><body><p>") && tip.endsWith("</p></body></html>") &&
           tip.size() > int(std::string("<html><head/><body><p></p></body></html>").size());
}

// Whether `icon` shows the image of the resource `path` (which must load).
inline bool showsResource(const QIcon& icon, const char* path)
{
    const QImage expected = QIcon(QString::fromUtf8(path)).pixmap(16).toImage();
    return !expected.isNull() && icon.pixmap(16).toImage() == expected;
}

// The tab page a widget stands on: its nearest ancestor that is a page of a tab widget.
inline QWidget* pageOf(const QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p != nullptr; p = p->parentWidget()) {
        auto* stack = qobject_cast<QStackedWidget*>(p->parentWidget());
        if (stack != nullptr && qobject_cast<QTabWidget*>(stack->parentWidget()) != nullptr)
            return p;
    }
    return nullptr;
}

// The layout under `top` that holds `w` directly, or nullptr.
inline QLayout* layoutHolding(const QWidget& top, QWidget* w)
{
    for (QLayout* l : top.findChildren<QLayout*>())
        if (l->indexOf(w) >= 0)
            return l;
    return nullptr;
}

// Row and column of `w` in its form layout ({-1, -1} outside one); for a box layout the
// row is the widget's index and the column -1.
inline std::pair<int, int> placeIn(QLayout* l, QWidget* w)
{
    if (auto* form = qobject_cast<QFormLayout*>(l)) {
        int row = -1;
        QFormLayout::ItemRole role = QFormLayout::LabelRole;
        form->getWidgetPosition(w, &row, &role);
        return {row, int(role)};
    }
    return {l != nullptr ? l->indexOf(w) : -1, -1};
}

// The name of the widget in a form layout's cell, "" for an empty cell.
inline QString nameAt(QFormLayout* form, int row, QFormLayout::ItemRole role)
{
    QLayoutItem* item = form->itemAt(row, role);
    return item != nullptr && item->widget() != nullptr ? item->widget()->objectName() : QString();
}

// Whether a row of a form layout holds nothing in either column.
inline bool isEmptyRow(QFormLayout* form, int row)
{
    return form->itemAt(row, QFormLayout::LabelRole) == nullptr && form->itemAt(row, QFormLayout::FieldRole) == nullptr;
}

// A form-layout row that holds a label and a field.
struct LabelledRow {
    QFormLayout* form;
    QLabel* label;
    QWidget* field;
};

// The labelled rows of every form layout under `page`.
inline std::vector<LabelledRow> labelledRows(QWidget* page)
{
    std::vector<LabelledRow> rows;
    for (QFormLayout* form : page->findChildren<QFormLayout*>()) {
        for (int row = 0; row < form->rowCount(); ++row) {
            QLayoutItem* l = form->itemAt(row, QFormLayout::LabelRole);
            QLayoutItem* v = form->itemAt(row, QFormLayout::FieldRole);
            auto* label = l != nullptr ? qobject_cast<QLabel*>(l->widget()) : nullptr;
            if (label != nullptr && v != nullptr && v->widget() != nullptr)
                rows.push_back({form, label, v->widget()});
        }
    }
    return rows;
}

// A page to photograph and the pages to make current on the way, outermost first.
struct PageShot {
    QWidget* page;
    std::vector<std::pair<QTabWidget*, QWidget*>> path;
};

// Shows each page in turn and saves the window as "quickSlice-<page>.png"; a picture
// with a handful of colours means the page drew nothing.
void expectPagesDrawn(QuickSliceForm& f, const std::vector<PageShot>& shots);

}  // namespace quickformtest
