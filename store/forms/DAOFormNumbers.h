#pragma once

// Number fields as the form stores read them: Qt's conversion, a text that is no number
// reads 0. "nan" and "inf" do convert, yet no field means them: a save refuses them.
#include <initializer_list>

class QLineEdit;

namespace daoformnumbers {

// Marks every field whose text converts to a value that is not finite, as the field checks
// mark a bad field, and writes one line: the operation's name and the field checks' message.
// True when a field was refused: the caller stores nothing and fails.
bool refuseNonFinite(const char* operation, std::initializer_list<QLineEdit*> fields);

} // namespace daoformnumbers
