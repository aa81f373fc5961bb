#pragma once

// The rules of the spreadsheet import of a count's items: the column choices of a sheet, the
// checks of the code, quantity and cost values, the product lookup and the new item list.
// Nothing reaches the database here; the count is saved later by its window.
//
// Every "Linha %d" is the sheet's own row number as the spreadsheet program shows it (a blank
// row and the header row count), lookups included, so the clerk finds the line at once; each
// column's error list names the column (its heading and letters).

#include "framework/app/job_runner.h"
#include "stock/counting_transaction.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace tarvo::db {
class Database;
}

namespace tarvo::stock {

class TRySpreedsheet;
class TRySpreedsheetSheet;

// Field positions in a sheet's dataset (0 is "__ROW_COUNT__"); -1: none.
struct TRyLoadFromSpreedsheetColumnIndex {
    int code = -1;
    int quantity = -1;
    int cost = -1;
};
using TRyLoadFromSpreedsheetColumnIndexList = QList<TRyLoadFromSpreedsheetColumnIndex>;

struct TRyLoadFromSpreedsheetProduct {
    int COD_PROD = 0;
    QString DESCRICAO;
    QString EAN;
    double quantity = 0;
    QString UNID;
    QString UNID_FATOR;
    double FATOR = 0;
    QString UNID_PE;
    double FATOR_PE = 0;
    double VAL_CUSTO = 0;
};
using TRyLoadFromSpreedsheetProductList = QList<TRyLoadFromSpreedsheetProduct>;

// The accepted values of one column with the sheet row each came from.
struct TRyLoadFromSpreedsheetValues {
    QList<double> values;
    QList<int> lines;
};

struct TRyLoadFromSpreedsheetDataList {
    TRyLoadFromSpreedsheetValues codes;
    TRyLoadFromSpreedsheetValues quantities;
    TRyLoadFromSpreedsheetValues costs;
};

struct TRyLoadFromSpreedsheetErrorList {
    QStringList codes; // the lookup's too
    QStringList quantities;
    QStringList costs;
};

struct TRyLoadFromSpreedsheetSelectedData {
    bool success = false;
    bool costColumn = false;
    TRyLoadFromSpreedsheetProductList products;
    TRyLoadFromSpreedsheetDataList data;
    TRyLoadFromSpreedsheetErrorList errors;
};

enum class CampoLocalizacaoProduto { CodigoInterno, CodigoEan };

struct ImportacaoContagem {
    int company = 0;
    int branch = 0;
    QDate entryDate;
    CampoLocalizacaoProduto field = CampoLocalizacaoProduto::CodigoInterno;
};

class TRyImportacaoPlanilhaContagem {
public:
    static QString RoleName(int role); // 0 code, 1 quantity, 2 cost

    // Empty when the columns can be used; else "Há problemas no preenchimento dos valores:"
    // and one line per problem. `costChosen`: the cost combo shows an entry.
    static QString ValidaColunas(const TRySpreedsheetSheet &sheet,
                                 const TRyLoadFromSpreedsheetColumnIndex &columns, bool costChosen);

    // The values of the field at `position`, record by record; blank records are skipped.
    static bool ValidaValoresColuna(const TRySpreedsheetSheet &sheet, int position,
                                    bool allowNegative, bool allowZero,
                                    TRyLoadFromSpreedsheetValues &accepted, QStringList &errors);

    // Quantities, costs (with a cost column), codes and, when they all pass, the lookup.
    static TRyLoadFromSpreedsheetSelectedData ValidaDados(
        db::Database &db, const ImportacaoContagem &import, const TRySpreedsheetSheet &sheet,
        const TRyLoadFromSpreedsheetColumnIndex &columns);

    // One statement per 500 codes. A code not found (or not a whole number for the internal
    // code) is a code error.
    static bool LocalizaProdutos(db::Database &db, const ImportacaoContagem &import,
                                 TRyLoadFromSpreedsheetSelectedData &selected);

    // The text of the error page.
    static QString MostraErros(const TRyLoadFromSpreedsheetErrorList &errors,
                               const TRySpreedsheetSheet &sheet,
                               const TRyLoadFromSpreedsheetColumnIndex &columns);
    static QString MostraResumo(const TRyLoadFromSpreedsheetSelectedData &selected);

    // The count's new items, numbered 1, 2, 3 …; built whole before the list is replaced, so a
    // failure leaves the former items as they were.
    static void GravaItensTransacao(QList<ItemContagem> &items,
                                    const TRyLoadFromSpreedsheetProductList &products);

    // "0.############"
    static QString CodeText(double code);
};

// The workbook's reading as a job (no database): `destino` gets the new workbook once it is read
// whole; a file that cannot be read fails the job with the reader's message, and a failure or a
// cancel leaves `destino` as it was.
jobs::Job JobCarregaPlanilha(db::Database &db, const QString &file,
                             std::unique_ptr<TRySpreedsheet> &destino);

// ValidaDados as a job, its steps the quantities, the costs, the codes and the lookup; `selected`
// is replaced after the last, so a cancel leaves it as it was. The sheet must outlive the run.
jobs::Job JobValidaDadosPlanilha(db::Database &db, const ImportacaoContagem &import,
                                 const TRySpreedsheetSheet &sheet,
                                 const TRyLoadFromSpreedsheetColumnIndex &columns,
                                 TRyLoadFromSpreedsheetSelectedData &selected);

} // namespace tarvo::stock
