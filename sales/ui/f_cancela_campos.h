#pragma once

// The read-only boxes of the order consultation window.

#include <QLineEdit>

namespace tarvo::sales {

inline QLineEdit *campoConsulta(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    return edit;
}

} // namespace tarvo::sales
