#pragma once

// Reads back an xlsx file's first sheet for tests: its name and each cell as one line
// "<ref>\t<text>" with "\tb" added for a bold cell and "\tf=<code>" for a custom number format
// (or the text format "@"), in row and column order, so a sheet can be compared with a fixture
// file line by line.

#include <QString>
#include <QStringList>

namespace tarvo::testing {

struct PlanilhaLida {
    QString nome;
    QStringList celulas;
    QList<double> larguras; // column widths, column 1 first
    // Each cell with a look, empty ones too: "<ref>" and, as they apply, "\tb", "\tfill=RRGGBB",
    // "\tfont=RRGGBB", "\ttamanho=<points>" (other than 11), "\tbordas" (four sides thin) or
    // "\tborda-esquerda", "\tborda-direita", "\tborda-cima", "\tborda-baixo", "\tcentro".
    QStringList estilos;
    QStringList mesclas; // merged ranges, "A1:D1"
};

// Throws std::runtime_error when the file cannot be read. `folha`: the sheet, 1 the first.
PlanilhaLida LePlanilha(const QString &file, int folha = 1);
// The workbook's sheet names in order.
QStringList NomesPlanilhas(const QString &file);

} // namespace tarvo::testing
