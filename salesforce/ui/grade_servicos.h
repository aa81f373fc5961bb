#pragma once

// What the automatic-services windows share: read-only grids filled from a row set by a
// column list, the pictures of a job's status and of a log row's result, and the modal opening
// of a window whose values are set before it shows.

#include "framework/db/row_set.h"

#include <QIcon>
#include <QList>
#include <QString>

#include <functional>

class QStandardItemModel;
class QTableView;
class QWidget;

namespace tarvo::salesforce {

enum class FormatoColuna {
    Texto,
    DataHora, // "dd/MM/yy hh:mm"
    DataHoraCompleta, // "dd/MM/yyyy hh:mm:ss"
    Marca,    // a check box, checked for "S"
    Quebra,   // long text, word-wrapped
};

// A column without a field (nullptr) stays empty for the caller (a picture, a button).
struct ColunaGrade {
    const char *campo;
    const char *titulo;
    FormatoColuna formato = FormatoColuna::Texto;
};

// A grid that shows rows only: whole rows selected, one at a time.
QTableView *criaGradeLeitura(QWidget *parent, const QString &nome);

// Sets the model's columns (from `primeira` on) to the titles and fills one row per row of the
// set; earlier model columns stay empty for the caller.
void preencheModelo(QStandardItemModel &modelo, const db::RowSet &linhas,
                    const QList<ColunaGrade> &colunas, int primeira = 0);

// A small grid of the rows, for a detail under a row.
QTableView *criaGradeDetalhe(const db::RowSet &linhas, const QList<ColunaGrade> &colunas,
                             const QString &nome);

// A job's status picture: "1" waiting, "2" running, "3" blocked; none for another value.
QIcon iconeStatusJob(const QString &status);
// A log row's result: "S" success, "E" error, "A" alert; none for another value.
QIcon iconeResultadoLog(const QString &tipo);
// The connector service's status: "S" in order, "E" error, any other a warning.
QIcon iconeStatusServico(const QString &status);

// Creates the registered window, lets `prepara` set its values, and shows it modally at the
// centre of the screen; it frees itself when closed. Nullptr when the class is not registered.
QWidget *abreJanelaModal(const QString &classe, const std::function<void(QWidget &)> &prepara);

} // namespace tarvo::salesforce
