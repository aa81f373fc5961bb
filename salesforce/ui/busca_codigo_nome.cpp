/*
 * Turns a combo box into a search field: typing filters the list, and finishing the edit settles
 * on one item.
 */
#include "salesforce/ui/busca_codigo_nome.h"

#include <QComboBox>
#include <QCompleter>
#include <QLineEdit>

namespace tarvo::salesforce {

void BuscaPorCodigoOuNome(QComboBox *c)
{
    // Must come first: a box that isn't editable has neither completer nor line edit.
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->completer()->setCompletionMode(QCompleter::PopupCompletion);
    c->completer()->setFilterMode(Qt::MatchContains);
    c->completer()->setCaseSensitivity(Qt::CaseInsensitive);
    QObject::connect(c->lineEdit(), &QLineEdit::editingFinished, c, [c] {
        // Compares the whole text, ignoring case, so a mere fragment falls back to item 0.
        const int i = c->findText(c->currentText(), Qt::MatchFixedString);
        c->setCurrentIndex(i < 0 ? 0 : i);
    });
}

} // namespace tarvo::salesforce
