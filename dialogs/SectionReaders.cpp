#include "dialogs/SectionReaders.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace sectionreaders {

double decimal(const QLineEdit* edit) {
    // toDouble is locale-independent and gives 0 for a text it cannot read.
    return edit->text().toDouble();
}

int32_t whole(const QLineEdit* edit) { return edit->text().toInt(nullptr, 10); }

bool on(const QCheckBox* box) { return box->checkState() != Qt::Unchecked; }

bool checked(const QAbstractButton* button) { return button->isChecked(); }

int index(const QComboBox* combo) { return combo->currentIndex(); }

}  // namespace sectionreaders
