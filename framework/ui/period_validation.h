#pragma once

#include <QString>

class QLineEdit;

namespace tarvo {

// Checks a period typed in two date edits (mask "  /  /  " when empty). required "S": both
// must be filled. Shows the message and focuses the offending edit when it fails.
bool ValidaPeriodo(QLineEdit *initial, QLineEdit *final, const QString &required);

} // namespace tarvo
