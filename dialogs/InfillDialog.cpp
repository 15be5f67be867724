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
#include <QLineEdit>
#include <QMessageBox>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

#include <initializer_list>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using Form = Ui_infillConfiguration;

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
    Ui_lineInfillDialog InfillDialog::*form;
    QDialog* InfillDialog::*window;
    void (InfillDialog::*check)();
    DAOInfillBaseConfData DAOInfillPatternPart::*base;
    double DAOInfillPatternPart::*distance;
};

const LineSet kLineSets[] = {
    {InfillKindGridLine, &InfillDialog::uiGridHorizontal, &InfillDialog::dialogGridHorizontal,
     &InfillDialog::onButtonBoxGH, &DAOInfillPatternPart::gridHorizontal,
     &DAOInfillPatternPart::gridHorizontalDistance},
    {InfillKindGridLine, &InfillDialog::uiGridVertical, &InfillDialog::dialogGridVertical,
     &InfillDialog::onButtonBoxGV, &DAOInfillPatternPart::gridVertical,
     &DAOInfillPatternPart::gridVerticalDistance},
    {InfillKindTriangleLine, &InfillDialog::uiTriangleHorizontal, &InfillDialog::dialogTriangleHorizontal,
     &InfillDialog::onButtonBoxTH, &DAOInfillPatternPart::triangleHorizontal,
     &DAOInfillPatternPart::triangleHorizontalDistance},
    {InfillKindTriangleLine, &InfillDialog::uiTriangleVertical, &InfillDialog::dialogTriangleVertical,
     &InfillDialog::onButtonBoxTV, &DAOInfillPatternPart::triangleVertical,
     &DAOInfillPatternPart::triangleVerticalDistance},
    {InfillKindTriangleLine, &InfillDialog::uiTriangleClosing, &InfillDialog::dialogTriangleClosing,
     &InfillDialog::onButtonBoxTC, &DAOInfillPatternPart::triangleClosing,
     &DAOInfillPatternPart::triangleClosingDistance},
};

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
double number(const QLineEdit* field)
{
    return field->text().toDouble();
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
bool bothSet(const QLineEdit* a, const QLineEdit* b)
{
    return !a->text().isEmpty() && !b->text().isEmpty();
}

// A live conversion's result; a zero or non-numeric divisor leaves the field as it was
// rather than writing "nan" or "inf" into it.
void setFinite(QLineEdit* field, double value)
{
    if (std::isfinite(value))
        field->setText(text(value));
}

DAOInfillBaseConfData baseFrom(const QLineEdit* offset, const QLineEdit* overlap, const QLineEdit* rotation,
                               const QLineEdit* width, InfillKind kind)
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

void showBase(QLineEdit* overlap, QLineEdit* offset, QLineEdit* rotation, QLineEdit* width,
              const DAOInfillBaseConfData& base, bool integerOverlap)
{
    overlap->setText(integerOverlap ? QString::number(qlonglong(base.overlap)) : text(base.overlap));
    offset->setText(text(base.offset));
    rotation->setText(text(base.rotation));
    width->setText(text(base.extrusionWidth));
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

InfillDialog::InfillDialog(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
    ui.setupUi(this);
    optionalLineEdit = nullptr;
    optionalLineEditOverlap = nullptr;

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
        Ui_lineInfillDialog& form = this->*s.form;
        form.setupUi(window);
        this->*s.window = window;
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

    connect(this, &QDialog::accepted, this, &InfillDialog::onAccept);
    connect(this, &QDialog::rejected, this, &InfillDialog::onReject);
    kindComboBox = nullptr;
    extruderDialog = nullptr;

    // A new grid or triangle is a sparse infill, its density shared evenly by its line sets;
    // the line form's own distance would lay 40 % per set: 80 % for a grid, 120 % for a triangle.
    for (InfillKind kind : {InfillKindGridLine, InfillKindTriangleLine}) {
        const auto ofKind = [kind](const LineSet& s) { return s.kind == kind; };
        const double sets = double(std::count_if(std::begin(kLineSets), std::end(kLineSets), ofKind));
        for (const LineSet& s : kLineSets) {
            if (s.kind == kind) {
                Ui_lineInfillDialog& form = this->*s.form;
                setFinite(form.distance, number(form.extrusionWidth) / (kFreshLineSetsDensity / sets / 100.0));
            }
        }
    }
    updateLinePercentage();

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
        if (ui.GridPercentage->isModified())
            shareLineDensity(InfillKindGridLine, ui.GridPercentage->text());
    });
    connect(ui.TrianglePercentage, &QLineEdit::editingFinished, this, [this] {
        if (ui.TrianglePercentage->isModified())
            shareLineDensity(InfillKindTriangleLine, ui.TrianglePercentage->text());
    });

    // the record says from the start what the form shows, so an untouched dialog saves
    // the infill its job slices
    setModelFromGUI();
    for (QLineEdit* e : findChildren<QLineEdit*>())
        freshTexts_.emplace_back(e, e->text());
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
    showRaiseActivate(dialogGridHorizontal);
}

void InfillDialog::showGridVerticalLineInfill()
{
    showRaiseActivate(dialogGridVertical);
}

void InfillDialog::showTriangleHorizontalLineInfill()
{
    showRaiseActivate(dialogTriangleHorizontal);
}

void InfillDialog::showTriangleVerticalLineInfill()
{
    showRaiseActivate(dialogTriangleVertical);
}

void InfillDialog::showTriangleClosingLineInfill()
{
    showRaiseActivate(dialogTriangleClosing);
}

void InfillDialog::updatePercentage()
{
    for (const SinglePage& p : kSinglePages) {
        if (!isHexagon(p.kind) && bothSet(ui.*p.distance, ui.*p.width))
            setFinite(ui.*p.density, densityShown(number(ui.*p.width), number(ui.*p.distance)));
    }
}

void InfillDialog::updateLinePercentage()
{
    updateLineSets(&InfillDialog::updateLP);
    updatePercentage();
}

void InfillDialog::updateLP(Ui_lineInfillDialog& form)
{
    if (bothSet(form.distance, form.extrusionWidth))
        setFinite(form.percentage, densityShown(number(form.extrusionWidth), number(form.distance)));
}

void InfillDialog::updateDistance()
{
    for (const SinglePage& p : kSinglePages) {
        if (!isHexagon(p.kind) && bothSet(ui.*p.width, ui.*p.density))
            setFinite(ui.*p.distance, number(ui.*p.width) / (number(ui.*p.density) / 100.0));
    }
}

void InfillDialog::updateLineDistance()
{
    updateLineSets(&InfillDialog::updateLD);
}

void InfillDialog::updateLD(Ui_lineInfillDialog& form)
{
    if (bothSet(form.extrusionWidth, form.percentage))
        setFinite(form.distance, number(form.extrusionWidth) / (number(form.percentage) / 100.0));
}

void InfillDialog::updateLineSets(void (InfillDialog::*update)(Ui_lineInfillDialog&))
{
    for (InfillKind kind : {InfillKindGridLine, InfillKindTriangleLine}) {
        double sum = 0.0;
        for (const LineSet& s : kLineSets) {
            if (s.kind != kind)
                continue;
            (this->*update)(this->*s.form);
            sum += number((this->*s.form).percentage);
        }
        (kind == InfillKindGridLine ? ui.GridPercentage : ui.TrianglePercentage)->setText(text(sum));
    }
}

void InfillDialog::shareLineDensity(InfillKind kind, const QString& typed)
{
    double total = 0.0;
    if (!readFiniteNumber(typed, total) || total <= 0.0)
        return;
    std::vector<Ui_lineInfillDialog*> forms;
    double before = 0.0;
    for (const LineSet& s : kLineSets)
        if (s.kind == kind) {
            forms.push_back(&(this->*s.form));
            before += std::max(0.0, number(forms.back()->percentage));
        }
    for (Ui_lineInfillDialog* form : forms) {
        const double share = before > 0.0 ? std::max(0.0, number(form->percentage)) / before : 1.0 / forms.size();
        setFinite(form->percentage, total * share);
        updateLD(*form);
    }
    updateLinePercentage();  // the sum as its sets now give it
    QLineEdit* sum = kind == InfillKindGridLine ? ui.GridPercentage : ui.TrianglePercentage;
    sum->setModified(false);
}

QLineEdit* InfillDialog::densityField(int page)
{
    const InfillKind kind = kindOfPage(page);
    if (const SinglePage* p = singlePage(kind))
        return ui.*p->density;
    if (kind == InfillKindGridLine)
        return ui.GridPercentage;
    if (kind == InfillKindTriangleLine)
        return ui.TrianglePercentage;
    return nullptr;
}

void InfillDialog::keepDensity(int from, int to)
{
    QLineEdit* before = densityField(from);
    QLineEdit* after = densityField(to);
    double density = 0.0;
    if (from == to || before == nullptr || after == nullptr || !readFiniteNumber(before->text(), density)
        || density <= 0.0)
        return;
    const InfillKind kind = kindOfPage(to);
    if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        shareLineDensity(kind, before->text());
    } else {
        after->setText(before->text());
        if (isHexagon(kind))
            updateHexRadius();
        else
            updateDistance();
    }
    setModified();
}

void InfillDialog::updateHexPercentage()
{
    setFinite(ui.HexDensity, HexInfill::densityFromRadius(number(ui.RadiusDistance), number(ui.HexExtrusionWidth)));
    setFinite(ui.StrongHexDensity,
              StrongHexInfill::densityFromRadius(number(ui.StrongRadiusDistance), number(ui.StrongHexExtrusionWidth)));
}

void InfillDialog::updateHexRadius()
{
    const auto radius = [](InfillBase2D* made) {
        std::unique_ptr<InfillBase2D> pattern(made);
        return static_cast<HexInfill*>(pattern.get())->getRadius() / 1000.0;
    };
    // no density gives no radius
    if (number(ui.HexDensity) > 0.0)
        setFinite(ui.RadiusDistance,
                  radius(InfillFactory::generateHex(number(ui.HexExtrusionWidth) * 1000.0, number(ui.HexDensity))));
    if (number(ui.StrongHexDensity) > 0.0)
        setFinite(ui.StrongRadiusDistance, radius(InfillFactory::generateStrongHex(
                                               number(ui.StrongHexExtrusionWidth) * 1000.0, number(ui.StrongHexDensity))));
}

void InfillDialog::setShownDensity(double percent)
{
    const int page = ui.stackedWidget->currentIndex();
    QLineEdit* field = densityField(page);
    if (field == nullptr || !std::isfinite(percent) || percent <= 0.0)
        return;
    const InfillKind kind = kindOfPage(page);
    if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        shareLineDensity(kind, text(percent));
    } else {
        field->setText(text(percent));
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
        kindComboBox->setCurrentIndex(int(kindOfPage(ui.stackedWidget->currentIndex())));
    if (optionalLineEdit)
        optionalLineEdit->setText(getCurrentPercentage());
    if (optionalLineEditOverlap)
        optionalLineEditOverlap->setText(getCurrentOverlap());
}

QString InfillDialog::getCurrentPercentage()
{
    const InfillKind kind = kindOfPage(ui.stackedWidget->currentIndex());
    if (const SinglePage* p = singlePage(kind))
        return (ui.*p->density)->text();
    if (kind == InfillKindGridLine)
        return ui.GridPercentage->text();
    if (kind == InfillKindTriangleLine)
        return ui.TrianglePercentage->text();
    return QStringLiteral("NoMatch");
}

QString InfillDialog::getCurrentOverlap()
{
    const InfillKind kind = kindOfPage(ui.stackedWidget->currentIndex());
    if (const SinglePage* p = singlePage(kind))
        return (ui.*p->overlap)->text();
    if (kind != InfillKindGridLine && kind != InfillKindTriangleLine)
        return QStringLiteral("NoMatch");
    QStringList overlaps;
    for (const LineSet& s : kLineSets) {
        if (s.kind == kind)
            overlaps << (this->*s.form).overlap->text();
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
        ui.stackedWidget->setCurrentIndex(0);
        return;
    }
    if (!known) {
        SLOG_WARNING(Infill) << "SetFromSlicerConfiguration" << " : unknown kind of infill ";
        return;
    }
    ui.stackedWidget->setCurrentIndex(pageOfKind(*known));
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

bool InfillDialog::checkValues()
{
    beginFieldCheck();
    errorValue = false;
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
        if (s.kind == shownKind && lineFormFails(this->*s.form)) {
            errorValue = true;
            failedWindow = this->*s.window;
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
    checkLineInfillDialog(uiGridHorizontal);
}

void InfillDialog::onButtonBoxGV()
{
    checkLineInfillDialog(uiGridVertical);
}

void InfillDialog::onButtonBoxTH()
{
    checkLineInfillDialog(uiTriangleHorizontal);
}

void InfillDialog::onButtonBoxTV()
{
    checkLineInfillDialog(uiTriangleVertical);
}

void InfillDialog::onButtonBoxTC()
{
    checkLineInfillDialog(uiTriangleClosing);
}

std::vector<QLineEdit*> InfillDialog::widthFields()
{
    return {ui.LineExtrusionWidth,
            ui.ConcentricExtrusionWidth,
            ui.ZigZagExtrusionWidth,
            ui.RoundZigZagExtrusionWidth,
            uiGridHorizontal.extrusionWidth,
            uiGridVertical.extrusionWidth,
            uiTriangleHorizontal.extrusionWidth,
            uiTriangleVertical.extrusionWidth,
            uiTriangleClosing.extrusionWidth,
            ui.HexExtrusionWidth,
            ui.StrongHexExtrusionWidth};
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
    for (QLineEdit* field : widthFields())
        connect(field, &QLineEdit::editingFinished, this, QOverload<>::of(&InfillDialog::updateExtrusionWidthToEDialog),
                Qt::UniqueConnection);
}

void InfillDialog::updateExtrusionWidthFromEDialog()
{
    if (!extruderDialog)
        return;
    const QString width = extruderDialog->extrusionWidthText();
    for (QLineEdit* field : widthFields())
        field->setText(width);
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
    const InfillKind kind = kindOfPage(ui.stackedWidget->currentIndex());
    double width = 0.0;
    if (const SinglePage* p = singlePage(kind)) {
        width = number(ui.*p->width);
    } else if (kind == InfillKindGridLine || kind == InfillKindTriangleLine) {
        bool first = true;
        for (const LineSet& s : kLineSets) {
            if (s.kind != kind)
                continue;
            const double w = number((this->*s.form).extrusionWidth);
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
        ui.stackedWidget->setCurrentIndex(pageOfKind(*kind));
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
        const FieldsBlocked blocked(this);
        for (const auto& [field, fresh] : freshTexts_)
            field->setText(fresh);
        ui.stackedWidget->setCurrentIndex(0);
        return;
    }
    if (!kind) {
        SLOG_WARNING(Infill) << "setGUIFromModel" << " : unknown kind of infill ";
        return;
    }
    const FieldsBlocked blocked(this);
    ui.stackedWidget->setCurrentIndex(pageOfKind(*kind));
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
    const InfillKind kind = kindOfPage(ui.stackedWidget->currentIndex());
    if (const SinglePage* p = singlePage(kind)) {
        model.base = baseFrom(ui.*p->offset, ui.*p->overlap, ui.*p->rotation, ui.*p->width, kind);
        model.*p->value = number(ui.*p->distance);
        return true;
    }
    if (kind != InfillKindGridLine && kind != InfillKindTriangleLine)
        return false;
    model.base = DAOInfillBaseConfData();
    model.base.Name = QLatin1String("");
    model.base.Description = QLatin1String("");
    model.base.kind = kind;
    for (const LineSet& s : kLineSets) {
        if (s.kind != kind)
            continue;
        const Ui_lineInfillDialog& f = this->*s.form;
        // each line set is a line pattern of its own
        model.*s.base =
            baseFrom(f.offset, f.overlap, f.rotation, f.extrusionWidth, InfillKindParallelLine);
        model.*s.distance = number(f.distance);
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
        showBase(ui.*p->overlap, ui.*p->offset, ui.*p->rotation, ui.*p->width, model.base, integerOverlap);
        (ui.*p->distance)->setText(text(distance));
        if (!densities)
            return;
        double density = densityShown(width, distance);
        if (kind == InfillKindHex)
            density = HexInfill::densityFromRadius(distance, width);
        else if (kind == InfillKindStrongHex)
            density = StrongHexInfill::densityFromRadius(distance, width);
        setFinite(ui.*p->density, density);
        return;
    }
    double sum = 0.0;
    for (const LineSet& s : kLineSets) {
        if (s.kind != kind)
            continue;
        const Ui_lineInfillDialog& f = this->*s.form;
        const DAOInfillBaseConfData& base = model.*s.base;
        const double distance = model.*s.distance;
        showBase(f.overlap, f.offset, f.rotation, f.extrusionWidth, base, integerOverlap);
        f.distance->setText(text(distance));
        if (densities) {
            const double percentage = densityShown(base.extrusionWidth, distance);
            setFinite(f.percentage, percentage);
            if (std::isfinite(percentage))
                sum += percentage;
        }
    }
    if (densities && (kind == InfillKindGridLine || kind == InfillKindTriangleLine))
        (kind == InfillKindGridLine ? ui.GridPercentage : ui.TrianglePercentage)->setText(text(sum));
}
