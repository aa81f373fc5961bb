#pragma once

// What the result registers' windows share: a fourth search option and the search over the
// current company's rows.

#include <QString>

class QRadioButton;

namespace tarvo::db {
class Dataset;
}

namespace tarvo::ui {
class TfrmTempManut;
}

namespace tarvo::treasury {

// A fourth option after the template's three.
QRadioButton *AcrescentaOpcao4(ui::TfrmTempManut &form, const QString &texto);

struct PesquisaRegistro {
    QString select; // ends with the company's condition "WHERE <company column> = ?"
    QString coluna;
    bool numero = false;
    QString texto;
    bool semelhanca = false;
    bool todos = false;
};

// Reopens the dataset on the company's rows: all of them, or those whose column equals the
// trimmed text (an empty text finds none) or, `semelhanca`, contains it, ordered by the column.
void AbrePesquisaRegistro(db::Dataset &dataset, int company, const PesquisaRegistro &p);

} // namespace tarvo::treasury
