// The brim, skirt and raft dialogs: their forms, the edit signal and the number checks that
// run after OK and Cancel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaMethod>
#include <QPushButton>

#include "dialogs/BrimDialog.h"
#include "dialogs/DialogTestTools.h"
#include "dialogs/RaftDialog.h"
#include "dialogs/SkirtDialog.h"
#include "forms/QuickFormTestTools.h"
#include "support/GuiTestEnv.h"
#include "ui_dialogBrim.h"
#include "ui_dialogRaft.h"
#include "ui_dialogSkirt.h"

using dialogtesttools::BoxShowWatch;
using dialogtesttools::type;

namespace {

// The two blanks after "correct" belong to the text: it is compared with the box letter by letter,
// and it is also the key under which the translation is looked up.
const char* const kMessage = "A number is expected, please correct  highlighted fields.";

// One of the three dialogs behind a common face.
struct Adhesion {
    // Also used to build other texts: "Brim" gives the box title "Brim Dialog" and the translation
    // context "BrimDialog".
    QString kind;  // "Brim", "Skirt" or "Raft"
    // The dialog has a parent widget too, but it is deleted here first. A QObject takes itself off
    // its parent's list when it is deleted, so it is not deleted twice.
    std::unique_ptr<QDialog> dialog;
    // Reads the dialog's flag at each call. The three classes have no common base that declares
    // it, so it is reached through a function.
    std::function<bool()> error;
    // Shared with the lambda connected in make(), so both keep counting in the same place when the
    // struct is returned or moved.
    std::shared_ptr<int> modified = std::make_shared<int>(0);  // modified() signals so far

    // Looked up by object name; null if the form has no such field, so the names in the tables
    // below have to match the forms exactly.
    QLineEdit* field(const QString& name) const { return dialog->findChild<QLineEdit*>(name); }
    QCheckBox* box(const QString& name) const { return dialog->findChild<QCheckBox*>(name); }
    QDialogButtonBox* buttons() const { return dialog->findChild<QDialogButtonBox*>("buttonBox"); }
    // A click goes through the button box and its accepted or rejected signal, as it does for a
    // user. Calling accept() directly would skip the slots connected to the box.
    void press(QDialogButtonBox::StandardButton which) const { buttons()->button(which)->click(); }
};

// The concrete type is needed just here, to reach the error flag and the modified signal. After
// that the tests work with the common face alone.
template <class D>
Adhesion make(const QString& kind, QWidget* parent)
{
    auto* d = new D(parent, Qt::WindowFlags());
    Adhesion a;
    a.kind = kind;
    a.dialog.reset(d);
    // The raw pointer is valid as long as the unique pointer in the same struct holds the dialog;
    // moving the struct does not change the dialog's address.
    a.error = [d] { return d->error; };
    // The lambda takes a copy of the shared pointer and not a reference to the local struct, which
    // is gone once it has been returned.
    std::shared_ptr<int> count = a.modified;
    QObject::connect(d, &D::modified, d, [count] { ++*count; });
    return a;
}

Adhesion make(const QString& kind, QWidget* parent)
{
    if (kind == "Brim")
        return make<BrimDialog>(kind, parent);
    if (kind == "Skirt")
        return make<SkirtDialog>(kind, parent);
    // Any kind other than the first two ends here, so a misspelt name builds a raft dialog and
    // shows up as missing fields or wrong texts.
    return make<RaftDialog>(kind, parent);
}

const QStringList kKinds = {"Brim", "Skirt", "Raft"};

// The numeric fields in check order; true for a whole-number field.
std::vector<std::pair<QString, bool>> numberFields(const QString& kind)
{
    // A field added to a dialog has to be added here as well, or the whole-number and edit tests
    // pass it by.
    if (kind == "Brim")
        return {{"Distance", false}, {"Perimeters", true}, {"Slices", true},
                {"AdditionalSlices", true}, {"ExtrusionWidth", false}};
    if (kind == "Skirt")
        return {{"Distance", false}, {"Perimeters", true}, {"Slices", true},
                {"AdditionalSlices", true}, {"SimplificationDistance", false},
                {"PolygonMinimumLength", false}, {"ExtrusionWidth", false}};
    return {{"Distance", false}, {"Perimeters", true}, {"ThickSliceLayerHeight", false},
            {"ThickSlices", true}, {"ThinSliceLayerHeight", false}, {"ThinSlices", true},
            {"Slices", true}, {"AdditionalSlices", true}, {"Separation", false},
            {"PerimeterMinimumLength", false}, {"PerimeterMinimumArea", false}};
}

QStringList checkBoxes(const QString& kind)
{
    return kind == "Skirt" ? QStringList{"Simplification", "Debug"} : QStringList{"Debug"};
}

// "{text}" for a one-paragraph rich-text tooltip, "{!raw}" for any other, "" for none.
QString tip(const QWidget* w)
{
    // The form texts are compared as strings, so the fixed wrapping around a tooltip is cut off to
    // keep the expected rows readable.
    const QString t = w->toolTip();
    if (t.isEmpty())
        return QString();
    const QString head = "<html><head/><body><p>", tail = "</p></body></html>";
    // Marked with an exclamation mark so that a tooltip with other wrapping cannot match an
    // expected text by chance.
    if (!t.startsWith(head) || !t.endsWith(tail))
        return "{!" + t + "}";
    // The head has 22 characters and the tail 18. A tooltip of 61 characters around "Extrusion
    // width used." therefore leaves 61 - 22 - 18 = 21.
    return "{" + t.mid(head.size(), t.size() - head.size() - tail.size()) + "}";
}

// Gives each widget a short text with its name, contents and tooltip, so that a whole form can be
// compared in one go. A label reads name:text, a check box name[text] with ",checked" when set,
// and a field name=text.
QString render(const QWidget* w)
{
    if (w == nullptr)
        return "-";
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->objectName() + ":" + l->text() + tip(l);
    if (auto* b = qobject_cast<const QCheckBox*>(w))
        return b->objectName() + "[" + b->text() + (b->isChecked() ? ",checked" : "") + "]" + tip(b);
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->objectName() + "=" + e->text() + tip(e);
    // A widget of another type is still named, so it appears in the difference instead of being
    // dropped silently.
    return "?" + w->objectName();
}

}  // namespace

class AdhesionDialogsTest : public testing::Test {
protected:
    // Declared before the owner, so the environment is set up before any widget is built and is
    // taken down after the last one.
    GuiTestEnv env{"adhesion-dialogs"};
    // Parent of every dialog in these tests. The dialogs are local to the tests and are gone
    // before it.
    QWidget owner;
};

TEST_F(AdhesionDialogsTest, FormsHoldTheirRowsTextsAndTooltips)
{
    const QString offset = "The offset distance from parts.";
    const QString debug = "Debug[Debug]{Enable debug mode for development purpose} | -";
    const QString filter = "Used as a filter to get rid of too small polygons.";
    // The quotes are written as entities because toolTip() returns the rich text as it is stored,
    // not as it is displayed.
    const QString thickThin = "The raft is decomposed a succession of &quot;thick&quot; layers followed by a "
                              "&quot;thin&quot; layers. ";
    // For the usual row, where label and field carry the same tooltip. Rows in which one of them
    // has none are written out in full, such as the brim's perimeters.
    auto both = [](const QString& label, const QString& field, const QString& text) {
        return label + "{" + text + "} | " + field + "{" + text + "}";
    };
    struct Form {
        QString kind, objectName, title;
        QStringList rows;
    };
    // Each row holds the default as text, not as a number: ".4" and "0.4" are different here. The
    // order of the rows is checked too, so moving a field in a form means moving its row in this
    // table.
    const std::vector<Form> forms = {
        {"Brim", "dialogBrim", "Brim Parameters",
         {both("label:Distance (mm):", "Distance=0.5", offset),
          "label_2:Perimeters:{The number of perimeters of the brim.} | Perimeters=10",
          // they count layers; a new brim is printed on the first layer only
          both("label_3:Slices (layers):", "Slices=1",
               "The number of layers the brim is printed on, from the first layer up."),
          both("label_4:Additional Slices (layers):", "AdditionalSlices=0",
               "More layers of the parts the brim goes round; from the second on, each also prints "
               "the brim one layer higher. 0: the brim on the first layer only."),
          both("label_5:Extrusion Width:", "ExtrusionWidth=.4", "Extrusion width used."), debug}},
        {"Skirt", "dialogSkirt", "Skirt Parameters",
         {both("label:Distance (mm):", "Distance=5", offset),
          both("label_2:Perimeters:", "Perimeters=2", "The number of perimeters of the skirt."),
          both("label_3:Slices:", "Slices=1", "The number of slices the skirt will be."),
          "label_4:Additional Slices: | AdditionalSlices=2",
          "Simplification[Polygon Simplification]{Enable/disable polygon simplification} | -",
          both("label_5:Polygon Simplification Distance:", "SimplificationDistance=0.4",
               "Distance to simply polygons when Polygon Simplification is enabled"),
          both("label_6:Polygon Minimum Length:", "PolygonMinimumLength=10", filter),
          both("label_7:Extrusion Width:", "ExtrusionWidth=.4", "Extrusion width used."), debug}},
        {"Raft", "dialogRaft", "Raft Parameters",
         {both("label:Distance (mm):", "Distance=5",
               offset + " If you have some warping issues, you should increase this value and/or "
                        "increase the number of layers."),
          both("label_3:Perimeters:", "Perimeters=1", "The optional number of perimeters of the raft."),
          both("label_9:Thick Slice Layer Height:", "ThickSliceLayerHeight=0.2",
               thickThin + "In general, the layer height is higher for this one to compensate for "
                           "levelling issues at the bed."),
          both("label_4:Thick Slices:", "ThickSlices=1", "The number of thick slices of the raft."),
          both("label_10:Thin Slice Layer Height:", "ThinSliceLayerHeight=0.1",
               thickThin + "In general, the layer height is equal or smaller for this one because thick "
                           "layers have compensated for bed levelling issues. This one is used as "
                           "interface layer(s) to tune the surface finish under the parts."),
          both("label_11:Thin Slices:", "ThinSlices=1", "The number of thin slices of the raft."),
          both("label_12:Slices:", "Slices=5",
               "The number of slices from the parts taken in consideration to build the raft."),
          both("label_5:Additional Slices:", "AdditionalSlices=20",
               "The number of additional slices from the parts taken in consideration to build the "
               "raft."),
          both("label_6:Separation (mm):", "Separation=0.14",
               "The height of the air gap separation layer added before printing the parts."),
          debug, both("label_7:Perimeter Minimum Length:", "PerimeterMinimumLength=1", filter),
          both("label_8:Perimeter Minimum Area:", "PerimeterMinimumArea=1", filter)}},
    };
    for (const Form& f : forms) {
        SCOPED_TRACE(f.kind.toStdString());
        const Adhesion a = make(f.kind, &owner);
        EXPECT_EQ(a.dialog->objectName(), f.objectName);
        EXPECT_EQ(a.dialog->windowTitle(), f.title);
        EXPECT_FALSE(a.dialog->isVisible());  // built hidden
        EXPECT_FALSE(a.error());
        auto* form = a.dialog->findChild<QFormLayout*>("formLayout");
        ASSERT_NE(form, nullptr);
        ASSERT_NE(a.dialog->findChild<QVBoxLayout*>("verticalLayout"), nullptr);
        QStringList rows;
        for (int r = 0; r < form->rowCount(); ++r) {
            auto widget = [&](QFormLayout::ItemRole role) {
                // A check box stands alone in the label column of its row, so the field column has
                // no item. The null goes on to render(), which writes "-".
                QLayoutItem* item = form->itemAt(r, role);
                return item != nullptr ? item->widget() : nullptr;
            };
            rows << render(widget(QFormLayout::LabelRole)) + " | " + render(widget(QFormLayout::FieldRole));
        }
        // Joined into one string each, so that a failure prints a line-by-line difference of the
        // whole form.
        EXPECT_EQ(rows.join("\n").toStdString(), f.rows.join("\n").toStdString());
        ASSERT_NE(a.buttons(), nullptr);
        EXPECT_EQ(a.buttons()->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        EXPECT_EQ(a.buttons()->orientation(), Qt::Horizontal);
        // The fields accept any typing, letters included. What is not a number is caught when OK
        // is pressed, and the tests below rely on being able to enter such texts.
        for (QLineEdit* e : a.dialog->findChildren<QLineEdit*>()) {
            EXPECT_EQ(e->validator(), nullptr);
            EXPECT_TRUE(e->inputMask().isEmpty());
        }
    }
}

TEST_F(AdhesionDialogsTest, DeclareTheirSignalAndSlotsInOrder)
{
    for (const QString& kind : kKinds) {
        const Adhesion a = make(kind, &owner);
        const QMetaObject* meta = a.dialog->metaObject();
        QStringList methods;
        // Starts at methodOffset() to leave out what is inherited from QDialog and its bases.
        // Signals come before slots in this list, so the first entry is the signal.
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i)
            methods << QString::fromLatin1(meta->method(i).methodSignature());
        EXPECT_EQ(methods, QStringList({"modified()", "checkValues()", "setModified()"})) << kind.toStdString();
        EXPECT_EQ(meta->method(meta->methodOffset()).methodType(), QMetaMethod::Signal);
    }
}

struct CheckCase {
    const char* what;
    const char* kind;
    // Entered in the order given here, which matters for the row with two bad fields.
    std::vector<std::pair<const char*, const char*>> texts;  // field, text
    bool fails;
    // Null in the rows that pass; it is read after those rows have left the loop body.
    const char* focused;  // the field left with the focus, when failing
};

TEST_F(AdhesionDialogsTest, OkChecksTheNumbersOfEveryField)
{
    // The rows pin down what counts as a number. "2e1" is a valid distance but no valid count, a
    // comma is refused as decimal point, and blanks around the digits do no harm. There is no
    // range check: zero and negative values pass.
    const std::vector<CheckCase> cases = {
        {"untouched brim", "Brim", {}, false, nullptr},
        {"untouched skirt", "Skirt", {}, false, nullptr},
        {"untouched raft", "Raft", {}, false, nullptr},
        {"a fractional count", "Brim", {{"Perimeters", "1.5"}}, true, "Perimeters"},
        {"a count in exponent form", "Brim", {{"Perimeters", "2e1"}}, true, "Perimeters"},
        {"a decimal in exponent form", "Brim", {{"Distance", "2e1"}}, false, nullptr},
        {"a decimal comma", "Skirt", {{"Distance", "0,5"}}, true, "Distance"},
        {"blanks around a decimal", "Skirt", {{"Distance", " 0.5 "}}, false, nullptr},
        {"blanks around a count", "Skirt", {{"Slices", " 3 "}}, false, nullptr},
        {"an empty layer height", "Raft", {{"ThinSliceLayerHeight", ""}}, true, "ThinSliceLayerHeight"},
        {"zero and negative values", "Raft", {{"Distance", "0"}, {"ThinSlices", "-2"}, {"Separation", "-0.1"}},
         false, nullptr},
        // set in the opposite order: the focus follows the check order, not the typing
        {"two bad fields", "Raft", {{"Separation", "x"}, {"Perimeters", "y"}}, true, "Separation"},
        {"not a number", "Skirt", {{"PolygonMinimumLength", "nan"}}, true, "PolygonMinimumLength"},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each row, so no bad text or error flag is carried over from the row
        // before.
        const Adhesion a = make(c.kind, &owner);
        for (const auto& [name, text] : c.texts)
            a.field(name)->setText(text);
        // an owner's handler of the same button, connected after construction
        std::vector<bool> seenByOwner;
        // Qt calls slots in the order they were connected, so this one runs after those the dialog
        // connected in its constructor. It must already see the result of the check, because an
        // owner decides by that flag whether to take over the values.
        QObject::connect(a.buttons(), &QDialogButtonBox::accepted, [&] { seenByOwner.push_back(a.error()); });
        BoxShowWatch watch(a.dialog.get());
        // Has to exist before OK is pressed: a modal box holds up the click until it is answered.
        ModalAnswerer answerer;
        a.dialog->show();
        a.press(QDialogButtonBox::Ok);

        // a refused OK keeps the dialog open for the correction
        EXPECT_EQ(a.dialog->isVisible(), c.fails);
        EXPECT_EQ(a.error(), c.fails);
        // One entry also shows that the signal came once for one click.
        EXPECT_EQ(seenByOwner, std::vector<bool>{c.fails});
        ASSERT_EQ(answerer.boxes.size(), c.fails ? 1u : 0u);
        if (!c.fails)
            continue;
        EXPECT_EQ(answerer.boxes[0].title, QString(c.kind) + " Dialog");
        EXPECT_EQ(answerer.boxes[0].text, kMessage);
        EXPECT_EQ(answerer.boxes[0].icon, QMessageBox::Critical);
        EXPECT_EQ(watch.watchedVisible, std::vector<bool>{true});  // the box shows over the open dialog
        QLineEdit* focused = a.field(c.focused);
        // In the row with two bad fields, Perimeters is checked second and Separation ninth. Each
        // bad field takes the focus in turn, so it stays on Separation, although that was the
        // first one entered. The dialog's own focus widget is asked, which does not need an active
        // window.
        EXPECT_EQ(a.dialog->focusWidget(), focused);
        EXPECT_EQ(focused->selectedText(), focused->text());
        // Comparing the selection with the entered text covers both at once: a field that is not
        // selected gives an empty text, and a changed one gives a different text.
        for (const auto& [name, text] : c.texts)  // every bad field is selected, none is changed
            EXPECT_EQ(a.field(name)->selectedText(), QString(text));

        // corrected: the next run passes
        for (const auto& [name, text] : c.texts)
            a.field(name)->setText("1");
        // The "1" entered before is valid for whole and decimal fields alike. The second run has
        // to clear the error flag of the first, or the dialog could not be closed with OK any
        // more.
        a.press(QDialogButtonBox::Ok);
        EXPECT_FALSE(a.error());
        EXPECT_FALSE(a.dialog->isVisible());
        EXPECT_EQ(answerer.boxes.size(), 1u);
    }
}

TEST_F(AdhesionDialogsTest, MessagesAreTranslatedInTheDialogsOwnContexts)
{
    for (const QString& kind : kKinds) {
        const Adhesion a = make(kind, &owner);
        // Installed after the dialog is built, so the form's own texts are not among those
        // recorded.
        formtesttools::RecordingTranslator recorder;
        QCoreApplication::installTranslator(&recorder);
        {
            ModalAnswerer answerer;
            a.field("Distance")->setText("x");
            // Called by name through the meta object, since the common face knows no more than a
            // QDialog. Within one thread this is a direct call, so the check is finished when it
            // returns.
            QMetaObject::invokeMethod(a.dialog.get(), "checkValues");
        }
        QCoreApplication::removeTranslator(&recorder);
        // The class name without a blank, unlike the box title. A shared helper that asked under a
        // context of its own would miss the translations of the three dialogs.
        const QString context = kind + "Dialog";
        using Asked = std::pair<QString, QString>;
        EXPECT_EQ(recorder.asked.count(Asked{context, kind + " Dialog"}), 1u) << context.toStdString();
        EXPECT_EQ(recorder.asked.count(Asked{context, kMessage}), 1u) << context.toStdString();
    }
}

TEST_F(AdhesionDialogsTest, EachFieldIsTestedAsWholeOrDecimal)
{
    for (const QString& kind : kKinds) {
        for (const auto& [name, whole] : numberFields(kind)) {
            SCOPED_TRACE((kind + " " + name).toStdString());
            // A new dialog for each field, so the field under test is the single one that can fail
            // the check.
            const Adhesion a = make(kind, &owner);
            ModalAnswerer answerer;
            // This value tells the two types apart: a whole-number field refuses it and a decimal
            // field takes it, so the expected error equals the flag in the table.
            a.field(name)->setText("1.5");
            QMetaObject::invokeMethod(a.dialog.get(), "checkValues");
            EXPECT_EQ(a.error(), whole);
            a.field(name)->setText("one");
            QMetaObject::invokeMethod(a.dialog.get(), "checkValues");
            EXPECT_TRUE(a.error());
            EXPECT_EQ(a.field(name)->selectedText(), "one");
            // A whole-number field fails for both texts and shows two boxes; a decimal field fails
            // for "one" alone and shows one.
            EXPECT_EQ(answerer.boxes.size(), whole ? 2u : 1u);
        }
    }
}

TEST_F(AdhesionDialogsTest, EveryUserEditEmitsModifiedOnce)
{
    for (const QString& kind : kKinds) {
        const Adhesion a = make(kind, &owner);
        for (const auto& [name, whole] : numberFields(kind)) {
            SCOPED_TRACE((kind + " " + name).toStdString());
            *a.modified = 0;
            // setText() emits textChanged but not textEdited, so loading values into the form must
            // not mark it as modified.
            a.field(name)->setText("7");  // the program's texts are not edits
            EXPECT_EQ(*a.modified, 0);
            type(a.field(name), "1");
            // The typed character goes behind the 7, which shows that the key press really reached
            // the field before the signal is counted.
            EXPECT_EQ(a.field(name)->text(), "71");
            EXPECT_EQ(*a.modified, 1);
        }
        for (const QString& name : checkBoxes(kind)) {
            SCOPED_TRACE((kind + " " + name).toStdString());
            *a.modified = 0;
            // click() toggles the box as a mouse click does. The boxes start unchecked, so one
            // click has to leave them checked.
            a.box(name)->click();
            EXPECT_TRUE(a.box(name)->isChecked());
            EXPECT_EQ(*a.modified, 1);
        }
    }
}

// Cancel puts back what the fields held when the dialog was shown, with no box, even over a
// field that is no number; reopened, the dialog shows those values.
TEST_F(AdhesionDialogsTest, CancelDiscardsTheEditsSilently)
{
    for (const QString& kind : kKinds) {
        SCOPED_TRACE(kind.toStdString());
        const Adhesion a = make(kind, &owner);
        ModalAnswerer answerer;
        // Read before the first show, while the fields still hold the form's defaults.
        const QString distance = a.field("Distance")->text();
        const QString perimeters = a.field("Perimeters")->text();
        a.dialog->show();
        // The typing follows show(), since the texts to go back to are those held at that moment.
        type(a.field("Distance"), "3");
        a.press(QDialogButtonBox::Cancel);
        EXPECT_FALSE(a.dialog->isVisible());
        EXPECT_EQ(a.field("Distance")->text(), distance);
        EXPECT_FALSE(a.error());
        EXPECT_TRUE(answerer.boxes.empty());

        a.dialog->show();
        type(a.field("Perimeters"), "abc");
        a.press(QDialogButtonBox::Cancel);
        // No error after Cancel, even though the field held letters: the discarded text must not
        // leave the flag set for an owner to read.
        EXPECT_FALSE(a.error());
        EXPECT_TRUE(answerer.boxes.empty());
        a.dialog->show();
        // Both fields are looked at again after reopening, as show() must not bring back a
        // discarded text.
        EXPECT_EQ(a.field("Perimeters")->text(), perimeters);
        EXPECT_EQ(a.field("Distance")->text(), distance);

        // an OK that passed is what the next Cancel goes back to
        type(a.field("Distance"), "7");
        a.press(QDialogButtonBox::Ok);
        // Read after the OK and expected after the next Cancel, so going back to the defaults
        // instead would be noticed.
        const QString kept = a.field("Distance")->text();
        a.dialog->show();
        type(a.field("Distance"), "9");
        // The dialog was closed by OK and shown again in between, which makes the accepted texts
        // the new ones to return to.
        a.press(QDialogButtonBox::Cancel);
        EXPECT_EQ(a.field("Distance")->text(), kept);
        EXPECT_TRUE(answerer.boxes.empty());
    }
}

TEST_F(AdhesionDialogsTest, PicturesAreNotBlank)
{
    for (const QString& kind : kKinds) {
        SCOPED_TRACE(kind.toStdString());
        const Adhesion a = make(kind, &owner);
        ASSERT_TRUE(showActive(a.dialog.get()));
        const QImage shot = saveWindowPng(a.dialog.get(), (kind + "Dialog").toStdString());
        ASSERT_FALSE(shot.isNull());
        // The picture is measured in pixels of the device, the dialog in logical units. On a
        // scaled screen the picture is larger, so equality is not asked for.
        EXPECT_GE(shot.width(), a.dialog->width());
        // An unpainted window would give a single colour; text, frames and buttons bring in
        // several shades.
        EXPECT_GE(formtesttools::colourCount(shot, 2, 8), 8u);
    }
}
