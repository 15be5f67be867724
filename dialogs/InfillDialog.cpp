#include "dialogs/InfillDialog.h"

#include "app/FieldChecks.h"
#include "app/WindowRaise.h"
#include "dialogs/ExtruderDialog.h"
#include "geometry/Log.h"
#include "slicing/infill/ConcentricInfill.h"
#include "slicing/infill/GridLineInfill.h"
#include "slicing/infill/HexInfill.h"
#include "slicing/infill/InfillFactory.h"
#include "slicing/infill/InfillKind.h"
#include "slicing/infill/ParallelLineInfill.h"
#include "slicing/infill/RoundZigZagInfill.h"
#include "slicing/infill/StrongHexInfill.h"
#include "slicing/infill/TriangleLineInfill.h"
#include "slicing/infill/ZigZagInfill.h"
#include "ui_extruderConfiguration.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

// A field of the form, or the text the dialog keeps for it while there is no form.
class InfillField
{
public:
    InfillField() = default;
    InfillField(QLineEdit* edit) : edit_(edit) {}
    explicit InfillField(QString* kept) : kept_(kept) {}

    QString text() const { return edit_ != nullptr ? edit_->text() : *kept_; }
    void setText(const QString& text) const
    {
        if (edit_ != nullptr)
            edit_->setText(text);
        else
            *kept_ = text;
    }
    // The widget, or null before the form is made.
    QLineEdit* edit() const { return edit_; }
    explicit operator bool() const { return edit_ != nullptr || kept_ != nullptr; }

private:
    QLineEdit* edit_ = nullptr;
    QString* kept_ = nullptr;
};

namespace {

using Form = Ui_infillConfiguration;
using LineForm = Ui_lineInfillDialog;
using Forms = InfillDialog::Forms;

// Every field of the main form; the dialog keeps their texts in this order, then the six
// of each line form.
QLineEdit* Form::*const kFormFields[] = {
    &Form::LineOverlap,       &Form::LineOffset,          &Form::LineRotation,
    &Form::LineExtrusionWidth, &Form::LineDistance,       &Form::LinePercentage,
    &Form::GridPercentage,    &Form::TrianglePercentage,  &Form::HexOverlap,
    &Form::HexOffset,         &Form::HexRotation,         &Form::RadiusDistance,
    &Form::HexExtrusionWidth, &Form::HexDensity,          &Form::ConcentricOverlap,
    &Form::ConcentricOffset,  &Form::ConcentricRotation,  &Form::ConcentricExtrusionWidth,
    &Form::ConcentricDistance, &Form::ConcentricPercentage, &Form::ZigZagOverlap,
    &Form::ZigZagOffset,      &Form::ZigZagRotation,      &Form::ZigZagExtrusionWidth,
    &Form::ZigZagDistance,    &Form::ZigZagPercentage,    &Form::StrongHexOverlap,
    &Form::StrongHexOffset,   &Form::StrongHexRotation,   &Form::StrongRadiusDistance,
    &Form::StrongHexExtrusionWidth, &Form::StrongHexDensity, &Form::RoundZigZagOverlap,
    &Form::RoundZigZagOffset, &Form::RoundZigZagRotation, &Form::RoundZigZagExtrusionWidth,
    &Form::RoundZigZagDistance, &Form::RoundZigZagPercentage,
};
QLineEdit* LineForm::*const kLineFields[] = {&LineForm::overlap,        &LineForm::offset,
                                             &LineForm::rotation,       &LineForm::extrusionWidth,
                                             &LineForm::distance,       &LineForm::percentage};
constexpr size_t kFormFieldCount = std::size(kFormFields);
constexpr size_t kLineFieldCount = std::size(kLineFields);

// A page of one pattern with its six fields (the distance is a radius on hexagon pages)
// and the record's own value of that kind.
struct SinglePage {
    InfillKind kind;
    QLineEdit* Form::*overlap;
    QLineEdit* Form::*offset;
    QLineEdit* Form::*rotation;
    QLineEdit* Form::*width;
    QLineEdit* Form::*distance;
    QLineEdit* Form::*density;
    double DAOInfillPatternPart::*value;
};

// In the order the checks run through them.
const SinglePage kSinglePages[] = {
    {InfillKindParallelLine, &Form::LineOverlap, &Form::LineOffset, &Form::LineRotation,
     &Form::LineExtrusionWidth, &Form::LineDistance, &Form::LinePercentage,
     &DAOInfillPatternPart::lineDistance},
    {InfillKindHex, &Form::HexOverlap, &Form::HexOffset, &Form::HexRotation, &Form::HexExtrusionWidth,
     &Form::RadiusDistance, &Form::HexDensity, &DAOInfillPatternPart::hexRadius},
    {InfillKindConcentric, &Form::ConcentricOverlap, &Form::ConcentricOffset, &Form::ConcentricRotation,
     &Form::ConcentricExtrusionWidth, &Form::ConcentricDistance, &Form::ConcentricPercentage,
     &DAOInfillPatternPart::concentricDistance},
    {InfillKindZigZag, &Form::ZigZagOverlap, &Form::ZigZagOffset, &Form::ZigZagRotation,
     &Form::ZigZagExtrusionWidth, &Form::ZigZagDistance, &Form::ZigZagPercentage,
     &DAOInfillPatternPart::zigZagDistance},
    {InfillKindStrongHex, &Form::StrongHexOverlap, &Form::StrongHexOffset, &Form::StrongHexRotation,
     &Form::StrongHexExtrusionWidth, &Form::StrongRadiusDistance, &Form::StrongHexDensity,
     &DAOInfillPatternPart::strongHexRadius},
    {InfillKindRoundZigZag, &Form::RoundZigZagOverlap, &Form::RoundZigZagOffset, &Form::RoundZigZagRotation,
     &Form::RoundZigZagExtrusionWidth, &Form::RoundZigZagDistance, &Form::RoundZigZagPercentage,
     &DAOInfillPatternPart::roundZigZagDistance},
};

// One line set of the grid or the triangle: its form, its window, its check slot and its
// sub-record.
struct LineSet {
    InfillKind kind;
    LineForm Forms::*form;
    QDialog* Forms::*window;
    void (InfillDialog::*check)();
    DAOInfillBaseConfData DAOInfillPatternPart::*base;
    double DAOInfillPatternPart::*distance;
};

const LineSet kLineSets[] = {
    {InfillKindGridLine, &Forms::uiGridHorizontal, &Forms::dialogGridHorizontal, &InfillDialog::onButtonBoxGH,
     &DAOInfillPatternPart::gridHorizontal, &DAOInfillPatternPart::gridHorizontalDistance},
    {InfillKindGridLine, &Forms::uiGridVertical, &Forms::dialogGridVertical, &InfillDialog::onButtonBoxGV,
     &DAOInfillPatternPart::gridVertical, &DAOInfillPatternPart::gridVerticalDistance},
    {InfillKindTriangleLine, &Forms::uiTriangleHorizontal, &Forms::dialogTriangleHorizontal,
     &InfillDialog::onButtonBoxTH, &DAOInfillPatternPart::triangleHorizontal,
     &DAOInfillPatternPart::triangleHorizontalDistance},
    {InfillKindTriangleLine, &Forms::uiTriangleVertical, &Forms::dialogTriangleVertical,
     &InfillDialog::onButtonBoxTV, &DAOInfillPatternPart::triangleVertical,
     &DAOInfillPatternPart::triangleVerticalDistance},
    {InfillKindTriangleLine, &Forms::uiTriangleClosing, &Forms::dialogTriangleClosing,
     &InfillDialog::onButtonBoxTC, &DAOInfillPatternPart::triangleClosing,
     &DAOInfillPatternPart::triangleClosingDistance},
};
constexpr size_t kLineSetCount = std::size(kLineSets);

// Percent, all line sets of a new grid or triangle together.
constexpr double kFreshLineSetsDensity = 20.0;

const char* const kNumberExpected = "A number is expected, please correct  highlighted fields.";

bool isHexagon(InfillKind kind)
{
    return kind == InfillKindHex || kind == InfillKindStrongHex;
}

const SinglePage* singlePage(InfillKind kind)
{
    for (const SinglePage& p : kSinglePages) {
        if (p.kind == kind)
            return &p;
    }
    return nullptr;
}

// Unchecked: an empty or non-numeric text reads as 0.
double number(const InfillField& field)
{
    return field.text().toDouble();
}

QString text(double value)
{
    return QString::number(value, 'g', 6);
}

// The density of lines `width` wide and `distance` apart as a user gave it: the shortest
// rounding of the exact value whose spacing, written as the distance field writes it, is the
// spacing shown. A density typed as 30 gives 1.33333 mm at 0.4 mm, which reads back as 30, not
// 30.0001; the spacing itself is left as it is.
double densityShown(double width, double distance)
{
    const double exact = 100.0 * (width / distance);
    if (!std::isfinite(exact) || exact <= 0.0)
        return exact;
    const QString spacing = text(distance);
    for (int digits = 1; digits < 6; ++digits) {
        const double rounded = QString::number(exact, 'g', digits).toDouble();
        if (rounded > 0.0 && text(width / (rounded / 100.0)) == spacing)
            return rounded;
    }
    return exact;
}

// Both inputs of a live conversion typed (a non-number still counts).
bool bothSet(const InfillField& a, const InfillField& b)
{
    return !a.text().isEmpty() && !b.text().isEmpty();
}

// A live conversion's result; a zero or non-numeric divisor leaves the field as it was
// rather than writing "nan" or "inf" into it.
void setFinite(const InfillField& field, double value)
{
    if (std::isfinite(value))
        field.setText(text(value));
}

// A line set's density from its distance and width, and its distance from the density.
void lineDensity(const InfillField& distance, const InfillField& width, const InfillField& percentage)
{
    if (bothSet(distance, width))
        setFinite(percentage, densityShown(number(width), number(distance)));
}

void lineSpacing(const InfillField& distance, const InfillField& width, const InfillField& percentage)
{
    if (bothSet(width, percentage))
        setFinite(distance, number(width) / (number(percentage) / 100.0));
}

DAOInfillBaseConfData baseFrom(const InfillField& offset, const InfillField& overlap, const InfillField& rotation,
                               const InfillField& width, InfillKind kind)
{
    DAOInfillBaseConfData base;
    base.Name = QLatin1String("");
    base.Description = QLatin1String("");
    base.offset = number(offset);
    base.overlap = number(overlap);
    base.rotation = number(rotation);
    base.extrusionWidth = number(width);
    base.kind = kind;
    return base;
}

void showBase(const InfillField& overlap, const InfillField& offset, const InfillField& rotation,
              const InfillField& width, const DAOInfillBaseConfData& base, bool integerOverlap)
{
    overlap.setText(integerOverlap ? QString::number(qlonglong(base.overlap)) : text(base.overlap));
    offset.setText(text(base.offset));
    rotation.setText(text(base.rotation));
    width.setText(text(base.extrusionWidth));
}

// Runs checkDoubleField on every field (each failing one is selected); true when one failed.
bool anyFails(std::initializer_list<QLineEdit*> fields)
{
    bool failed = false;
    for (QLineEdit* field : fields) {
        bool error = false;
        checkDoubleField(field, error);
        failed = failed || error;
    }
    return failed;
}

bool lineFormFails(const Ui_lineInfillDialog& f)
{
    return anyFails({f.overlap, f.offset, f.rotation, f.extrusionWidth, f.distance, f.percentage});
}

// What checkDoubleField refuses, without a widget.
bool notANumber(const InfillField& field)
{
    double value = 0.0;
    return !readFiniteNumber(field.text(), value);
}

// What every new dialog starts from: each field's text as the Designer forms give it (the
// five line forms alike), and the dialog's size.
struct DesignerForms {
    std::vector<QString> texts;
    QSize size;
};

const DesignerForms& designerForms()
{
    static const DesignerForms made = [] {
        QDialog host;
        Form f;
        f.setupUi(&host);
        QDialog lineHost;
        LineForm l;
        l.setupUi(&lineHost);
        DesignerForms d;
        for (QLineEdit* Form::*m : kFormFields)
            d.texts.push_back((f.*m)->text());
        for (size_t set = 0; set < kLineSetCount; ++set)
            for (QLineEdit* LineForm::*m : kLineFields)
                d.texts.push_back((l.*m)->text());
        d.size = host.size();
        return d;
    }();
    return made;
}

// A new dialog's texts and record, the same for every one.
struct FreshDialog {
    std::vector<QString> texts;
    DAOInfillModel record;
};

// Whether a pattern object is of a kind's class (a strong hexagon is a hexagon).
bool isOfKind(InfillKind kind, InfillBase2D* pattern)
{
    switch (kind) {
    case InfillKindParallelLine: return dynamic_cast<ParallelLineInfill*>(pattern) != nullptr;
    case InfillKindGridLine: return dynamic_cast<GridLineInfill*>(pattern) != nullptr;
    case InfillKindTriangleLine: return dynamic_cast<TriangleLineInfill*>(pattern) != nullptr;
    case InfillKindConcentric: return dynamic_cast<ConcentricInfill*>(pattern) != nullptr;
    case InfillKindHex: return dynamic_cast<HexInfill*>(pattern) != nullptr;
    case InfillKindZigZag: return dynamic_cast<ZigZagInfill*>(pattern) != nullptr;
    case InfillKindStrongHex: return dynamic_cast<StrongHexInfill*>(pattern) != nullptr;
    case InfillKindRoundZigZag: return dynamic_cast<RoundZigZagInfill*>(pattern) != nullptr;
    case InfillKindNone: return false;
    }
    return false;
}

// Blocks the signals of every field of the dialog and its line windows while it lives.
class FieldsBlocked
{
public:
    explicit FieldsBlocked(QObject* dialog)
    {
        for (QLineEdit* e : dialog->findChildren<QLineEdit*>())
            blockers.emplace_back(new QSignalBlocker(e));
    }

private:
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
};

} // namespace

// The dialog carries the form's name, title and size from the start, and the texts and record
// the new forms would give; the forms themselves are made on first use.
InfillDialog::InfillDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    setObjectName(QStringLiteral("infillConfiguration"));
    setWindowTitle(QCoreApplication::translate("infillConfiguration", "Infill Configuration [*]", nullptr));
    resize(designerForms().size);
    connect(this, &QDialog::accepted, this, &InfillDialog::onAccept);
    connect(this, &QDialog::rejected, this, &InfillDialog::onReject);

    static const FreshDialog fresh = [this] {
        texts_ = designerForms().texts;
        setFreshTexts();
        // the record says from the start what the form shows, so an untouched dialog saves
        // the infill its job slices
        setModelFromGUI();
        return FreshDialog{texts_, infillModel};
    }();
    texts_ = fresh.texts;
    infillModel = fresh.record;
    freshTexts_ = &fresh.texts;
}

void InfillDialog::setFreshTexts()
{
    // A new grid or triangle is a sparse infill, its density shared evenly by its line sets;
    // the line form's own distance would lay 40 % per set: 80 % for a grid, 120 % for a triangle.
    for (InfillKind kind : {InfillKindGridLine, InfillKindTriangleLine}) {
        const auto ofKind = [kind](const LineSet& s) { return s.kind == kind; };
        const double sets = double(std::count_if(std::begin(kLineSets), std::end(kLineSets), ofKind));
        for (size_t set = 0; set < kLineSetCount; ++set) {
            if (kLineSets[set].kind == kind)
                setFinite(lineField(set, &LineForm::distance),
                          number(lineField(set, &LineForm::extrusionWidth)) / (kFreshLineSetsDensity / sets / 100.0));
        }
    }
    updateLinePercentage();
}

Ui_infillConfiguration* InfillDialog::form() const
{
    return &forms()->ui;
}

InfillDialog::Forms* InfillDialog::forms() const
{
    if (!forms_)
        const_cast<InfillDialog*>(this)->buildForms();
    return forms_.get();
}

void InfillDialog::setVisible(bool visible)
{
    if (visible)
        forms();
    QDialog::setVisible(visible);
}

void InfillDialog::whenFormMade(QObject* context, std::function<void()> step)
{
    formSteps_.add(forms_ != nullptr, context, std::move(step));
}

void InfillDialog::watchOk(QObject* context, std::function<void()> check)
{
    whenFormMade(context, [this, context, check = std::move(check)] {
        connect(forms_->ui.buttonBox, &QDialogButtonBox::accepted, context, check);
    });
}

InfillField InfillDialog::field(QLineEdit* Form::*member)
{
    if (forms_)
        return forms_->ui.*member;
    const auto found = std::find(std::begin(kFormFields), std::end(kFormFields), member);
    return InfillField(&texts_[size_t(found - std::begin(kFormFields))]);
}

InfillField InfillDialog::lineField(size_t set, QLineEdit* LineForm::*member)
{
    if (forms_)
        return (*forms_).*kLineSets[set].form.*member;
    const auto found = std::find(std::begin(kLineFields), std::end(kLineFields), member);
    return InfillField(&texts_[kFormFieldCount + set * kLineFieldCount + size_t(found - std::begin(kLineFields))]);
}

void InfillDialog::showTexts(const std::vector<QString>& texts)
{
    for (size_t i = 0; i < kFormFieldCount; ++i)
        (forms_->ui.*kFormFields[i])->setText(texts[i]);
    for (size_t set = 0; set < kLineSetCount; ++set) {
        const LineForm& lines = (*forms_).*kLineSets[set].form;
        for (size_t i = 0; i < kLineFieldCount; ++i)
            (lines.*kLineFields[i])->setText(texts[kFormFieldCount + set * kLineFieldCount + i]);
    }
}

int InfillDialog::currentPage() const
{
    return forms_ ? forms_->ui.stackedWidget->currentIndex() : shownPage_;
}

void InfillDialog::showPage(int page)
{
    if (forms_) {
        forms_->ui.stackedWidget->setCurrentIndex(page);
        return;
    }
    // as the stacked widget takes it: no other page, no change
    if (kindOfPage(page) == InfillKindNone || page == shownPage_)
        return;
    previousPage_ = shownPage_;
    shownPage_ = page;
}

// The forms as the constructor made them before, in the same order: the title and a size
// given since are kept, the texts and the page kept since are shown, then the owners' steps run.
void InfillDialog::buildForms()
{
    const QString title = windowTitle();
    const bool resized = testAttribute(Qt::WA_Resized);
    const QSize size = this->size();
    forms_.reset(new Forms);
    Form& ui = forms_->ui;
    ui.setupUi(this);

    connect(ui.gridHorizontalLineInfill, &QPushButton::released, this, &InfillDialog::showGridHorizontalLineInfill);
    connect(ui.gridVerticalLineInfill, &QPushButton::released, this, &InfillDialog::showGridVerticalLineInfill);
    connect(ui.triangleHorizontalLineInfill, &QPushButton::released, this,
            &InfillDialog::showTriangleHorizontalLineInfill);
    connect(ui.triangleVerticalLineInfill, &QPushButton::released, this,
            &InfillDialog::showTriangleVerticalLineInfill);
    connect(ui.triangleClosingLineInfill, &QPushButton::released, this, &InfillDialog::showTriangleClosingLineInfill);

    for (const SinglePage& p : kSinglePages) {
        if (isHexagon(p.kind))
            continue;
        connect(ui.*p.distance, &QLineEdit::editingFinished, this, &InfillDialog::updatePercentage);
        connect(ui.*p.width, &QLineEdit::editingFinished, this, &InfillDialog::updatePercentage);
        connect(ui.*p.density, &QLineEdit::editingFinished, this, &InfillDialog::updateDistance);
    }
    connect(ui.LineExtrusionWidth, &QLineEdit::textEdited, this,
            QOverload<QString>::of(&InfillDialog::updateExtrusionWidthToEDialog));

    for (const LineSet& s : kLineSets) {
        auto* window = new QDialog(this);
        LineForm& form = (*forms_).*s.form;
        form.setupUi(window);
        (*forms_).*s.window = window;
        // after the form's own connections: the window is hidden before the check reports
        connect(form.buttonBox, &QDialogButtonBox::accepted, this, s.check);
        connect(form.buttonBox, &QDialogButtonBox::rejected, this, s.check);
        connect(form.distance, &QLineEdit::editingFinished, this, &InfillDialog::updateLinePercentage);
        connect(form.extrusionWidth, &QLineEdit::editingFinished, this, &InfillDialog::updateLinePercentage);
        connect(form.percentage, &QLineEdit::editingFinished, this, &InfillDialog::updateLineDistance);
    }

    for (const SinglePage& p : kSinglePages) {
        if (!isHexagon(p.kind))
            continue;
        connect(ui.*p.distance, &QLineEdit::editingFinished, this, &InfillDialog::updateHexPercentage);
        connect(ui.*p.width, &QLineEdit::editingFinished, this, &InfillDialog::updateHexPercentage);
        connect(ui.*p.density, &QLineEdit::editingFinished, this, &InfillDialog::updateHexRadius);
    }

    // what the dialog kept shows; no slot is connected yet to see it
    showTexts(texts_);
    texts_ = std::vector<QString>();
    ui.stackedWidget->setCurrentIndex(shownPage_);
    ui.comboBox->setCurrentIndex(shownPage_);

    // only a user's typing marks the configuration modified, never a text written here
    for (QLineEdit* e : findChildren<QLineEdit*>())
        connect(e, &QLineEdit::textEdited, this, &InfillDialog::setModified);

    connect(ui.comboBox, QOverload<int>::of(&QComboBox::currentIndexChanged), ui.stackedWidget,
            &QStackedWidget::setCurrentIndex);
    connect(ui.stackedWidget, &QStackedWidget::currentChanged, ui.comboBox, &QComboBox::setCurrentIndex);
    connect(ui.stackedWidget, &QStackedWidget::currentChanged, this, [this](int page) {
        previousPage_ = shownPage_;
        shownPage_ = page;
    });
    // only the user's pick carries the density over; a page shown by a load keeps its own
    connect(ui.comboBox, QOverload<int>::of(&QComboBox::activated), this,
            [this](int page) { keepDensity(previousPage_, page); });
    // what is typed into a sum is shared by its line sets, so that it reaches the pattern
    connect(ui.GridPercentage, &QLineEdit::editingFinished, this, [this] {
        if (forms_->ui.GridPercentage->isModified())
            shareLineDensity(InfillKindGridLine, forms_->ui.GridPercentage->text());
    });
    connect(ui.TrianglePercentage, &QLineEdit::editingFinished, this, [this] {
        if (forms_->ui.TrianglePercentage->isModified())
            shareLineDensity(InfillKindTriangleLine, forms_->ui.TrianglePercentage->text());
    });

    setWindowTitle(title);
    if (resized)
        resize(size);
    formSteps_.runKept();
}

InfillDialog::~InfillDialog()
{
    // The line windows die one by one as children; hiding one moves the focus, and a field
    // losing it would run the live updates over the windows already gone.
    for (QWidget* w : findChildren<QWidget*>())
        w->blockSignals(true);
}

namespace {

// The kind each selector page stands for, in page order.
const InfillKind kKindOfPage[] = {InfillKindParallelLine, InfillKindGridLine, InfillKindTriangleLine,
                                  InfillKindHex,          InfillKindConcentric, InfillKindZigZag,
                                  InfillKindStrongHex,    InfillKindRoundZigZag};

}  // namespace

int InfillDialog::pageOfKind(qlonglong kind)
{
    const auto found = std::find(std::begin(kKindOfPage), std::end(kKindOfPage), kind);
    return found == std::end(kKindOfPage) ? -1 : int(found - std::begin(kKindOfPage));
}

InfillKind InfillDialog::kindOfPage(int page)
{
    return page >= 0 && page < int(std::size(kKindOfPage)) ? kKindOfPage[page] : InfillKindNone;
}

void InfillDialog::showGridHorizontalLineInfill()
{
    showRaiseActivate(forms()->dialogGridHorizontal);
}

void InfillDialog::showGridVerticalLineInfill()
{
    showRaiseActivate(forms()->dialogGridVertical);
}

void InfillDialog::showTriangleHorizontalLineInfill()
{
    showRaiseActivate(forms()->dialogTriangleHorizontal);
}

void InfillDialog::showTriangleVerticalLineInfill()
{
    showRaiseActivate(forms()->dialogTriangleVertical);
}

void InfillDialog::showTriangleClosingLineInfill()
{
    showRaiseActivate(forms()->dialogTriangleClosing);
}

void InfillDialog::updatePercentage()
{
    for (const SinglePage& p : kSinglePages) {
        if (!isHexagon(p.kind) && bothSet(field(p.distance), field(p.width)))
            setFinite(field(p.density), densityShown(number(field(p.width)), number(field(p.distance))));
    }
}

void InfillDialog::updateLinePercentage()
{
    updateLineSets(&InfillDialog::updateLineDensity);
    updatePercentage();
}

void InfillDialog::updateLP(Ui_lineInfillDialog& form)
{
    lineDensity(form.distance, form.extrusionWidth, form.percentage);
}

void InfillDialog::updateLineDensity(size_t set)
{
    lineDensity(lineField(set, &LineForm::distance), lineField(set, &LineForm::extrusionWidth),
                lineField(set, &LineForm::percentage));
}

void InfillDialog::updateDistance()
{
    for (const SinglePage& p : kSinglePages) {
        if (!isHexagon(p.kind) && bothSet(field(p.width), field(p.density)))
            setFinite(field(p.distance), number(field(p.width)) / (number(field(p.density)) / 100.0));
    }
}

void InfillDialog::updateLineDistance()
{
    updateLineSets(&InfillDialog::updateLineSpacing);
}

void InfillDialog::updateLD(Ui_lineInfillDialog& form)
{
    lineSpacing(form.distance, form.extrusionWidth, form.percentage);
}

void InfillDialog::updateLineSpacing(size_t set)
{
    lineSpacing(lineField(set, &LineForm::distance), lineField(set, &LineForm::extrusionWidth),
                lineField(set, &LineForm::percentage));
}

void InfillDialog::updateLineSets(void (InfillDialog::*update)(size_t))
{
    for (InfillKind kind : {InfillKindGridLine, InfillKindTriangleLine}) {
        double sum = 0.0;
        for (size_t set = 0; set < kLineSetCount; ++set) {
            if (kLineSets[set].kind != kind)
                continue;
            (this->*update)(set);
            sum += number(lineField(set, &LineForm::percentage));
        }
        field(kind == InfillKindGridLine ? &Form::GridPercentage : &Form::TrianglePercentage).setText(text(sum));
    }
}

void InfillDialog::shareLineDensity(InfillKind kind, const QString& typed)
{
    double total = 0.0;
    if (!readFiniteNumber(typed, total) || total <= 0.0)
        return;
    std::vector<size_t> sets;
    double before = 0.0;
    for (size_t set = 0; set < kLineSetCount; ++set)
        if (kLineSets[set].kind == kind) {
            sets.push_back(set);
            before += std::max(0.0, number(lineField(set, &LineForm::percentage)));
        }
    for (size_t set : sets) {
        const InfillField percentage = lineField(set, &LineForm::percentage);
        const double share = before > 0.0 ? std::max(0.0, number(percentage)) / before : 1.0 / sets.size();
        setFinite(percentage, total * share);
        updateLineSpacing(set);
    }
    updateLinePercentage();  // the sum as its sets now give it
    const InfillField sum = field(kind == InfillKindGridLine ? &Form::GridPercentage : &Form::TrianglePercentage);
    if (sum.edit() != nullptr)
        sum.edit()->setModified(false);
}

InfillField InfillDialog::densityField(int page)
{
    const InfillKind kind = kindOfPage(page);
    if (const SinglePage* p = singlePage(kind))
        return field(p->density);
    if (kind == InfillKindGridLine)
        return field(&Form::GridPercentage);
    if (kind == InfillKindTriangleLine)
        return field(&Form::TrianglePercentage);
    return InfillField();
}

void InfillDialog::keepDensity(int from, int to)
{
    const InfillField before = densityField(from);
    const InfillField after = densityField(to);
    double density = 0.0;
    if (from == to || !before || !after || !readFiniteNumber(before.text(), density) || density <= 0.0)
        return;
    const InfillKind kind = kindOfPage(to);
    if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        shareLineDensity(kind, before.text());
    } else {
        after.setText(before.text());
        if (isHexagon(kind))
            updateHexRadius();
        else
            updateDistance();
    }
    setModified();
}

void InfillDialog::updateHexPercentage()
{
    setFinite(field(&Form::HexDensity), HexInfill::densityFromRadius(number(field(&Form::RadiusDistance)),
                                                                     number(field(&Form::HexExtrusionWidth))));
    setFinite(field(&Form::StrongHexDensity),
              StrongHexInfill::densityFromRadius(number(field(&Form::StrongRadiusDistance)),
                                                 number(field(&Form::StrongHexExtrusionWidth))));
}

void InfillDialog::updateHexRadius()
{
    const auto radius = [](InfillBase2D* made) {
        std::unique_ptr<InfillBase2D> pattern(made);
        return static_cast<HexInfill*>(pattern.get())->getRadius() / 1000.0;
    };
    // no density gives no radius
    if (number(field(&Form::HexDensity)) > 0.0)
        setFinite(field(&Form::RadiusDistance),
                  radius(InfillFactory::generateHex(number(field(&Form::HexExtrusionWidth)) * 1000.0,
                                                    number(field(&Form::HexDensity)))));
    if (number(field(&Form::StrongHexDensity)) > 0.0)
        setFinite(field(&Form::StrongRadiusDistance),
                  radius(InfillFactory::generateStrongHex(number(field(&Form::StrongHexExtrusionWidth)) * 1000.0,
                                                          number(field(&Form::StrongHexDensity)))));
}

void InfillDialog::setShownDensity(double percent)
{
    const int page = currentPage();
    const InfillField density = densityField(page);
    if (!density || !std::isfinite(percent) || percent <= 0.0)
        return;
    const InfillKind kind = kindOfPage(page);
    if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        shareLineDensity(kind, text(percent));
    } else {
        density.setText(text(percent));
        if (isHexagon(kind))
            updateHexRadius();
        else
            updateDistance();
    }
    setModelFromGUI();
    onUpdate();
}

void InfillDialog::onUpdate()
{
    updateLinePercentage();
    updateHexPercentage();
    updateSliceDialog();
}

void InfillDialog::updateSliceDialog()
{
    if (kindComboBox)
        kindComboBox->setCurrentIndex(int(kindOfPage(currentPage())));
    if (optionalLineEdit)
        optionalLineEdit->setText(getCurrentPercentage());
    if (optionalLineEditOverlap)
        optionalLineEditOverlap->setText(getCurrentOverlap());
}

QString InfillDialog::getCurrentPercentage()
{
    const InfillField density = densityField(currentPage());
    return density ? density.text() : QStringLiteral("NoMatch");
}

QString InfillDialog::getCurrentOverlap()
{
    const InfillKind kind = kindOfPage(currentPage());
    if (const SinglePage* p = singlePage(kind))
        return field(p->overlap).text();
    if (kind != InfillKindGridLine && kind != InfillKindTriangleLine)
        return QStringLiteral("NoMatch");
    QStringList overlaps;
    for (size_t set = 0; set < kLineSetCount; ++set) {
        if (kLineSets[set].kind == kind)
            overlaps << lineField(set, &LineForm::overlap).text();
    }
    return overlaps.join(QLatin1Char(' '));
}

void InfillDialog::setOptionalLineEdit(QLineEdit* edit)
{
    optionalLineEdit = edit;
}

void InfillDialog::setOptionalLineEditOverlap(QLineEdit* edit)
{
    optionalLineEditOverlap = edit;
}

void InfillDialog::SetFromSlicerConfiguration(int kind, InfillBase2D* pattern)
{
    const std::optional<InfillKind> known = infillKindOf(kind);
    if (known == InfillKindNone) {
        showPage(0);
        return;
    }
    if (!known) {
        SLOG_WARNING(Infill) << "SetFromSlicerConfiguration" << " : unknown kind of infill ";
        return;
    }
    showPage(pageOfKind(*known));
    if (!isOfKind(*known, pattern)) {
        static const char* const mismatch[] = {
            "", " Error in ParallelLineInfill ", " Error in GridLineInfill ", " Error in TriangleLineInfill ",
            " Error in ConcentricLineInfill ", " Error in HexInfill", " Error in ZigZagInfill ",
            " Error in StrongHexInfill", " Error in RoundZigZagInfill "};
        SLOG_ERROR(Infill) << "SetFromSlicerConfiguration" << mismatch[*known];
        return;
    }
    // read as the store reads a pattern, so both show the same millimetres
    DAOInfillModel read;
    uint32_t readKind = uint32_t(kind);
    read.SetFromSlicerConfiguration(readKind, pattern);
    const FieldsBlocked blocked(this);
    showRecord(read, false, true);
}

void InfillDialog::SetSlicerConfiguration(int& kind, InfillBase2D*& pattern)
{
    DAOInfillModel shown;
    if (!readShownPage(shown)) {
        SLOG_WARNING(Infill) << "SetSlicerConfiguration" << " : unknown kind of infill ";
        return;
    }
    // the store's conversion of the same record: micrometres rounded alike, the overlap
    // truncated, so a job sliced from the form and one loaded from its saved profile agree
    uint32_t made = 0;
    shown.SetSlicerConfiguration(made, pattern);
    kind = int(made);
}

bool InfillDialog::shownPageFails()
{
    const InfillKind shownKind = kindOfPage(currentPage());
    bool failed = false;
    if (const SinglePage* p = singlePage(shownKind))
        for (QLineEdit* Form::*m : {p->overlap, p->offset, p->rotation, p->width, p->distance, p->density})
            failed = failed || notANumber(field(m));
    for (size_t set = 0; set < kLineSetCount; ++set)
        if (kLineSets[set].kind == shownKind)
            for (QLineEdit* LineForm::*m : kLineFields)
                failed = failed || notANumber(lineField(set, m));
    return failed;
}

bool InfillDialog::checkValues()
{
    beginFieldCheck();
    errorValue = false;
    // without the form every text is one the dialog wrote: only a refusal needs the form shown
    if (!forms_ && !shownPageFails())
        return errorValue;
    Form& ui = *form();
    // only the chosen pattern is stored: the other pages neither block OK nor take the page
    const InfillKind shownKind = kindOfPage(ui.stackedWidget->currentIndex());
    if (const SinglePage* p = singlePage(shownKind)) {
        errorValue = isHexagon(p->kind) ? anyFails({ui.*p->rotation, ui.*p->distance, ui.*p->width, ui.*p->density,
                                                    ui.*p->overlap, ui.*p->offset})
                                        : anyFails({ui.*p->overlap, ui.*p->offset, ui.*p->rotation, ui.*p->width,
                                                    ui.*p->distance, ui.*p->density});
    }
    // the shown grid or triangle would otherwise slice a bad line text as distance 0
    QDialog* failedWindow = nullptr;
    for (const LineSet& s : kLineSets) {
        if (s.kind == shownKind && lineFormFails((*forms_).*s.form)) {
            errorValue = true;
            failedWindow = (*forms_).*s.window;
        }
    }
    if (errorValue) {
        showRaiseActivate(this);
        if (failedWindow)
            showRaiseActivate(failedWindow);
        QMessageBox::critical(this, tr("Infill"), tr(kNumberExpected), QMessageBox::Ok);
    }
    return errorValue;
}

bool InfillDialog::getErrorValue()
{
    return errorValue;
}

bool InfillDialog::checkLineInfillDialog(Ui_lineInfillDialog& form)
{
    beginFieldCheck();
    if (!lineFormFails(form))
        return false;
    QMessageBox::critical(this, tr("Line Infill"), tr(kNumberExpected), QMessageBox::Ok);
    return true;
}

void InfillDialog::onButtonBox()
{
    hide();
    onUpdate();
    checkValues();
}

void InfillDialog::onButtonBoxGH()
{
    checkLineInfillDialog(forms()->uiGridHorizontal);
}

void InfillDialog::onButtonBoxGV()
{
    checkLineInfillDialog(forms()->uiGridVertical);
}

void InfillDialog::onButtonBoxTH()
{
    checkLineInfillDialog(forms()->uiTriangleHorizontal);
}

void InfillDialog::onButtonBoxTV()
{
    checkLineInfillDialog(forms()->uiTriangleVertical);
}

void InfillDialog::onButtonBoxTC()
{
    checkLineInfillDialog(forms()->uiTriangleClosing);
}

std::vector<InfillField> InfillDialog::widthFields()
{
    std::vector<InfillField> fields{field(&Form::LineExtrusionWidth), field(&Form::ConcentricExtrusionWidth),
                                    field(&Form::ZigZagExtrusionWidth), field(&Form::RoundZigZagExtrusionWidth)};
    for (size_t set = 0; set < kLineSetCount; ++set)
        fields.push_back(lineField(set, &LineForm::extrusionWidth));
    fields.push_back(field(&Form::HexExtrusionWidth));
    fields.push_back(field(&Form::StrongHexExtrusionWidth));
    return fields;
}

// The owners relink after every OK and Cancel: unique connections keep one update per edit.
void InfillDialog::setExtruderDialog(ExtruderDialog* e)
{
    extruderDialog = e;
    if (!e)
        return;
    // the extruder's form may not be made yet: then once it is
    e->whenFormMade(this, [this, e] {
        connect(e->form()->ExtrusionWidth, &QLineEdit::editingFinished, this,
                &InfillDialog::updateExtrusionWidthFromEDialog, Qt::UniqueConnection);
    });
    // the width fields once, when there are fields
    if (widthFieldsLinked_)
        return;
    widthFieldsLinked_ = true;
    whenFormMade(this, [this] {
        for (const InfillField& width : widthFields())
            connect(width.edit(), &QLineEdit::editingFinished, this,
                    QOverload<>::of(&InfillDialog::updateExtrusionWidthToEDialog), Qt::UniqueConnection);
    });
}

void InfillDialog::updateExtrusionWidthFromEDialog()
{
    if (!extruderDialog)
        return;
    const QString width = extruderDialog->extrusionWidthText();
    for (const InfillField& field : widthFields())
        field.setText(width);
    updateDistance();
    updateLineDistance();
    updateHexRadius();
}

void InfillDialog::updateExtrusionWidthToEDialog(QString width)
{
    if (extruderDialog)
        extruderDialog->form()->ExtrusionWidth->setText(width);
}

void InfillDialog::updateExtrusionWidthToEDialog()
{
    if (!extruderDialog)
        return;
    const InfillKind kind = kindOfPage(currentPage());
    double width = 0.0;
    if (const SinglePage* p = singlePage(kind)) {
        width = number(field(p->width));
    } else if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        bool first = true;
        for (size_t set = 0; set < kLineSetCount; ++set) {
            if (kLineSets[set].kind != kind)
                continue;
            const double w = number(lineField(set, &LineForm::extrusionWidth));
            width = first ? w : std::max(width, w);
            first = false;
        }
    } else {
        return;
    }
    QLineEdit* target = extruderDialog->form()->ExtrusionWidth;
    const QSignalBlocker block(target);
    target->setText(text(width));
}

void InfillDialog::setModified()
{
    setWindowModified(true);
    emit modified();
}

void InfillDialog::setUnModified()
{
    setWindowModified(false);
}

void InfillDialog::setModel(DAOInfillModel model)
{
    infillModel = model;
}

DAOInfillModel InfillDialog::getModel()
{
    return infillModel;
}

void InfillDialog::setModelFromGUI()
{
    infillModel.isSet = true;
    infillModel.base.kind = InfillKindNone;
    if (!readShownPage(infillModel))
        SLOG_WARNING(Infill) << "setModelFromGUI" << " : unknown kind of infill ";
}

// While the dialog is open its shown page counts, as its OK would store it.
DAOInfillModel InfillDialog::formModel()
{
    if (isVisible()) {
        // left open: the page the user is on, as its OK would store it
        DAOInfillModel shown = infillModel;
        shown.isSet = true;
        if (!readShownPage(shown))
            return infillModel;
        updateSliceDialog();
        return shown;
    }
    if (kindComboBox == nullptr)
        return infillModel;
    // the box's entries run in kind order, entry 0 "None"
    const qlonglong index = kindComboBox->currentIndex();
    if (index == infillModel.base.kind)
        return infillModel;
    DAOInfillModel shown = infillModel;
    shown.isSet = true;
    if (index <= 0) {
        shown.base.kind = InfillKindNone;
        return shown;
    }
    const std::optional<InfillKind> kind = infillKindOf(index);
    if (!kind)
        return infillModel;
    {
        const FieldsBlocked blocked(this);
        showPage(pageOfKind(*kind));
    }
    // as opening the dialog shows the page: the extruder's width, the distance of the density
    updateExtrusionWidthFromEDialog();
    if (!readShownPage(shown))
        return infillModel;
    updateSliceDialog();  // the form's density and overlap of that page
    return shown;
}

void InfillDialog::setGUIFromModel()
{
    const std::optional<InfillKind> kind = infillKindOf(infillModel.base.kind);
    if (kind == InfillKindNone) {
        // no pattern: every page as a new dialog shows it, not as the last record left it
        if (!forms_) {
            texts_ = *freshTexts_;
        } else {
            const FieldsBlocked blocked(this);
            showTexts(*freshTexts_);
        }
        showPage(0);
        return;
    }
    if (!kind) {
        SLOG_WARNING(Infill) << "setGUIFromModel" << " : unknown kind of infill ";
        return;
    }
    const FieldsBlocked blocked(this);
    showPage(pageOfKind(*kind));
    showRecord(infillModel, true, false);
}

void InfillDialog::onReject()
{
    setGUIFromModel();
    setWindowModified(false);
}

void InfillDialog::onAccept()
{
    if (checkValues())
        return;
    setModelFromGUI();
    onUpdate();
}

bool InfillDialog::readShownPage(DAOInfillModel& model)
{
    const InfillKind kind = kindOfPage(currentPage());
    if (const SinglePage* p = singlePage(kind)) {
        model.base = baseFrom(field(p->offset), field(p->overlap), field(p->rotation), field(p->width), kind);
        model.*p->value = number(field(p->distance));
        return true;
    }
    if (kind != InfillKindGridLine && kind != InfillKindTriangleLine)
        return false;
    model.base = DAOInfillBaseConfData();
    model.base.Name = QLatin1String("");
    model.base.Description = QLatin1String("");
    model.base.kind = kind;
    for (size_t set = 0; set < kLineSetCount; ++set) {
        const LineSet& s = kLineSets[set];
        if (s.kind != kind)
            continue;
        // each line set is a line pattern of its own
        model.*s.base = baseFrom(lineField(set, &LineForm::offset), lineField(set, &LineForm::overlap),
                                 lineField(set, &LineForm::rotation), lineField(set, &LineForm::extrusionWidth),
                                 InfillKindParallelLine);
        model.*s.distance = number(lineField(set, &LineForm::distance));
    }
    return true;
}

void InfillDialog::showRecord(const DAOInfillModel& model, bool densities, bool integerOverlap)
{
    // a number outside the kinds shows nothing
    const InfillKind kind = infillKindOf(model.base.kind).value_or(InfillKindNone);
    if (const SinglePage* p = singlePage(kind)) {
        const double width = model.base.extrusionWidth;
        const double distance = model.*p->value;
        showBase(field(p->overlap), field(p->offset), field(p->rotation), field(p->width), model.base,
                 integerOverlap);
        field(p->distance).setText(text(distance));
        if (!densities)
            return;
        double density = densityShown(width, distance);
        if (kind == InfillKindHex)
            density = HexInfill::densityFromRadius(distance, width);
        else if (kind == InfillKindStrongHex)
            density = StrongHexInfill::densityFromRadius(distance, width);
        setFinite(field(p->density), density);
        return;
    }
    double sum = 0.0;
    for (size_t set = 0; set < kLineSetCount; ++set) {
        const LineSet& s = kLineSets[set];
        if (s.kind != kind)
            continue;
        const DAOInfillBaseConfData& base = model.*s.base;
        const double distance = model.*s.distance;
        showBase(lineField(set, &LineForm::overlap), lineField(set, &LineForm::offset),
                 lineField(set, &LineForm::rotation), lineField(set, &LineForm::extrusionWidth), base, integerOverlap);
        lineField(set, &LineForm::distance).setText(text(distance));
        if (densities) {
            const double percentage = densityShown(base.extrusionWidth, distance);
            setFinite(lineField(set, &LineForm::percentage), percentage);
            if (std::isfinite(percentage))
                sum += percentage;
        }
    }
    if (densities && (kind == InfillKindGridLine || kind == InfillKindTriangleLine))
        field(kind == InfillKindGridLine ? &Form::GridPercentage : &Form::TrianglePercentage).setText(text(sum));
}
