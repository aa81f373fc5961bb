/*
 * Turns the rows of a spreadsheet into the items of a stock count. The chosen columns are checked
 * first; then the quantities, costs and codes are each read into parallel lists of values and
 * sheet line numbers, and the codes are looked up in the product catalogue. The line number is
 * what ties a code to its quantity and cost again. Errors are gathered by column instead of
 * stopping at the first, so they can be shown together. Two jobs wrap the slow parts, loading and
 * validating, and hand over their result only when it is complete; storing the items is a separate
 * last step.
 */
#include "stock/counting_sheet_import.h"

#include "framework/core/errors.h"
#include "framework/db/company_keys.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dataset_field.h"
#include "framework/db/row_set.h"
#include "framework/db/statistics.h"
#include "framework/db/value_slices.h"
#include "stock/conferencia_inventario.h"
#include "stock/ry_spreedsheet.h"
#include "stock/ry_spreedsheet_dataset.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <limits>

namespace tarvo::stock {

namespace {

// Gives whole numbers without decimals and others with a comma and no trailing zeros: 7891 stays
// "7891", and 12.5 goes from "12.500000000000" to "12.5" to "12,5".
QString numberShown(double value)
{
    // The bound keeps the cast inside the range of qint64. A larger whole number takes the path
    // below, where the trimming stops at the decimal point, so the zeros of its integer part
    // survive.
    if (value == std::trunc(value) && std::fabs(value) < 1e18)
        return QString::number(qint64(value));
    QString text = QString::number(value, 'f', 12);
    while (text.endsWith(u'0'))
        text.chop(1);
    if (text.endsWith(u'.'))
        text.chop(1);
    return text.replace(u'.', u',');
}

// A cell's value as a number, and the text the clerk typed ("" for an empty cell). The
// records' fields were made of these texts, so they read alike.
bool readNumber(const TRySpreedsheetJSonDataCell *cell, double &value, QString &text)
{
    // The text is set before the reading is tried, so a caller can quote it in its error even when
    // the number is refused. A missing cell and the literal text null both read as empty.
    text = !cell || cell->value == u"null" ? QString() : cell->value;
    return TRySpreedsheetDataset::LeDecimal(text, value);
}

// A row without cells counts as blank as well. Validation skips such rows, so empty lines between
// or after the data raise no errors.
bool blankRow(const TRySpreedsheetJSonDataRow &row)
{
    for (const TRySpreedsheetJSonDataCell &cell : row.cells)
        if (cell.value != u"null" && !cell.value.trimmed().isEmpty())
            return false;
    return true;
}

// Ends at WHERE so that withStockRow can append the key condition, which is written for the alias
// P. The column aliases are the names ProductColumns looks up, so both must change together.
const QString kProductColumns =
    QStringLiteral("SELECT P.COD_PROD, P.DESCRICAO, P.PROCODBAR AS EAN, P.UNID AS COD_UNID,"
                   " P.FATORUN AS COD_UNID_FATOR, P.FATOR AS QTD_FATOR, P.PE_UNID AS COD_UNID_PE,"
                   " P.PE_QTD AS QTD_PE, P.VR_COMPRA AS VAL_CUSTO FROM CE_PRODUTOS P WHERE ");

// The lookup's columns, found once per statement.
struct ProductColumns {
    explicit ProductColumns(const QSqlRecord &r)
        : code(db::requireColumn(r, QStringLiteral("COD_PROD"))),
          description(db::requireColumn(r, QStringLiteral("DESCRICAO"))),
          ean(db::requireColumn(r, QStringLiteral("EAN"))),
          unit(db::requireColumn(r, QStringLiteral("COD_UNID"))),
          factorUnit(db::requireColumn(r, QStringLiteral("COD_UNID_FATOR"))),
          factor(db::requireColumn(r, QStringLiteral("QTD_FATOR"))),
          packUnit(db::requireColumn(r, QStringLiteral("COD_UNID_PE"))),
          pack(db::requireColumn(r, QStringLiteral("QTD_PE"))),
          cost(db::requireColumn(r, QStringLiteral("VAL_CUSTO")))
    {
    }
    int code, description, ean, unit, factorUnit, factor, packUnit, pack, cost;

    // The query must already stand on a row. Null texts become empty and null numbers 0, which
    // GravaItensTransacao later treats as not informed for units and factors.
    TRyLoadFromSpreedsheetProduct read(const QSqlQuery &query) const
    {
        TRyLoadFromSpreedsheetProduct p;
        p.COD_PROD = query.value(code).toInt();
        p.DESCRICAO = query.value(description).toString();
        p.EAN = query.value(ean).toString();
        p.UNID = query.value(unit).toString();
        p.UNID_FATOR = query.value(factorUnit).toString();
        p.FATOR = query.value(factor).toDouble();
        p.UNID_PE = query.value(packUnit).toString();
        p.FATOR_PE = query.value(pack).toDouble();
        p.VAL_CUSTO = query.value(cost).toDouble();
        return p;
    }
};

} // namespace

QString TRyImportacaoPlanilhaContagem::RoleName(int role)
{
    switch (role) {
    case 0:
        return QStringLiteral("Código do Produto");
    case 1:
        return QStringLiteral("Quantidade do Produto");
    default:
        return QStringLiteral("Custo do Produto");
    }
}

// The one conversion from a code in the sheet to text. The EAN keys sent to the database and the
// later lookup both go through it; a different format on one side would make the matches fail.
QString TRyImportacaoPlanilhaContagem::CodeText(double code)
{
    return numberShown(code);
}

// Collects the problems of all three roles before answering; an empty text means the choice is
// usable. A position of -1 stands for no column, which is refused for code and quantity. For the
// cost it is accepted once costChosen says that the clerk has made the choice.
QString TRyImportacaoPlanilhaContagem::ValidaColunas(const TRySpreedsheetSheet &sheet,
                                                     const TRyLoadFromSpreedsheetColumnIndex &columns,
                                                     bool costChosen)
{
    const int fields = sheet.dataset().FieldCount();
    QString problems;
    const auto check = [&](int position, int role, bool defined) {
        // Position 0 is refused because the sheet's cells begin at field 1: with 4 fields,
        // positions 1 to 3 are valid.
        if (!defined)
            problems += QStringLiteral("\n - Coluna para %1 não definida").arg(RoleName(role));
        else if (position != -1 && (position < 1 || position >= fields))
            problems += QStringLiteral("\n - Coluna para %1 inválida").arg(RoleName(role));
    };
    check(columns.code, 0, columns.code != -1);
    check(columns.quantity, 1, columns.quantity != -1);
    check(columns.cost, 2, costChosen);
    if (problems.isEmpty())
        return {};
    return QStringLiteral("Há problemas no preenchimento dos valores:\r\n") + problems;
}

// Reads one column from top to bottom and appends each good value with its sheet line, so values
// and lines stay the same length and match by index. A bad line goes to errors and the reading
// continues. The lists are appended to and not cleared, and a sheet with only blank rows passes
// with nothing accepted.
bool TRyImportacaoPlanilhaContagem::ValidaValoresColuna(const TRySpreedsheetSheet &sheet,
                                                        int position, bool allowNegative,
                                                        bool allowZero,
                                                        TRyLoadFromSpreedsheetValues &accepted,
                                                        QStringList &errors)
{
    const TRySpreedsheetJSonDataRowList &rows = sheet.linhasDados();
    bool passed = true;
    for (const TRySpreedsheetJSonDataRow &row : rows) {
        if (blankRow(row))
            continue;
        const int line = row.number;
        double value = 0;
        QString text;
        // Field positions count from 1 and cells from 0, so position 3 reads cell 2. A row shorter
        // than that yields no cell and is read as an empty text, not skipped.
        const qsizetype cell = position - 1;
        if (!readNumber(cell >= 0 && cell < row.cells.size() ? &row.cells.at(cell) : nullptr, value,
                        text)) {
            // The last two texts are replaced in a single call, so a "%3" typed in the cell is
            // shown as typed and not filled in.
            errors << QStringLiteral("Linha %1: \"%2\" não é um %3 válido")
                          .arg(line)
                          .arg(text, QStringLiteral("NÚMERO REAL (número com casas decimais)"));
            passed = false;
        } else if (value == 0 && !allowZero) {
            errors << QStringLiteral(
                          "Linha %1: \"%2\" não é um valor válido. Valor ZERO não é permitido")
                          .arg(line)
                          .arg(text);
            passed = false;
        } else if (value < 0 && !allowNegative) {
            errors << QStringLiteral("Linha %1: \"%2\" não é um valor válido. Valores negativos "
                                     "não são permitidos")
                          .arg(line)
                          .arg(text);
            passed = false;
        } else {
            accepted.values << value;
            accepted.lines << line;
        }
    }
    return passed;
}

namespace {

// The checks, with a step reported after each and a cancel answered between them.
TRyLoadFromSpreedsheetSelectedData validaDados(db::Database &db, const ImportacaoContagem &import,
                                               const TRySpreedsheetSheet &sheet,
                                               const TRyLoadFromSpreedsheetColumnIndex &columns,
                                               jobs::JobControl *control)
{
    // The cancel is tested before the new status is shown, so a cancelled run stops between two
    // steps. Without a control both helpers do nothing and the checks run straight through.
    const auto passo = [control](const QString &status) {
        if (!control)
            return;
        control->checkCancel();
        control->setStatus(status);
    };
    const auto feito = [control] {
        if (control)
            control->advance();
    };
    using Regras = TRyImportacaoPlanilhaContagem;
    TRyLoadFromSpreedsheetSelectedData selected;
    selected.costColumn = columns.cost != -1;
    passo(QStringLiteral("Validando as quantidades..."));
    // A quantity may be zero but not negative, since counting none of a product is a valid result.
    // Costs and codes below must be above zero.
    const bool quantities = Regras::ValidaValoresColuna(
        sheet, columns.quantity, false, true, selected.data.quantities, selected.errors.quantities);
    feito();
    passo(QStringLiteral("Validando os custos..."));
    // Without a cost column this step counts as passed; LocalizaProdutos then takes the cost from
    // elsewhere.
    const bool costs = columns.cost == -1 ||
                       Regras::ValidaValoresColuna(sheet, columns.cost, false, false,
                                                   selected.data.costs, selected.errors.costs);
    feito();
    passo(QStringLiteral("Validando os códigos..."));
    bool found = Regras::ValidaValoresColuna(sheet, columns.code, false, false, selected.data.codes,
                                             selected.errors.codes);
    feito();
    passo(QStringLiteral("Localizando os produtos..."));
    // The search runs only when the code column had no errors, but it does not wait for quantities
    // and costs. Products may therefore be filled in while success is false, so callers have to
    // test success before using them.
    if (found)
        found = Regras::LocalizaProdutos(db, import, selected);
    feito();
    selected.success = quantities && costs && found;
    return selected;
}

} // namespace

TRyLoadFromSpreedsheetSelectedData
TRyImportacaoPlanilhaContagem::ValidaDados(db::Database &db, const ImportacaoContagem &import,
                                           const TRySpreedsheetSheet &sheet,
                                           const TRyLoadFromSpreedsheetColumnIndex &columns)
{
    return validaDados(db, import, sheet, columns, nullptr);
}

// The file name is copied into the job, but destino is held by reference and must outlive it.
jobs::Job JobCarregaPlanilha(db::Database &db, const QString &file,
                             std::unique_ptr<TRySpreedsheet> &destino)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Importação de planilha");
    job.banco = &db;
    // The reading touches no connection and nothing the window shows.
    job.conexaoPropria = true;
    job.trabalho = [file, &destino](db::Database &, jobs::JobControl &control) {
        control.setStatus(QStringLiteral("Aguarde, carregando a planilha..."));
        auto lida = std::make_unique<TRySpreedsheet>();
        if (!lida->CarregarArquivo(file))
            throw Error(lida->ultimoErro());
        control.checkCancel();
        // Assigned only after a good load and the last cancel check, so a failure or a cancel
        // leaves the caller's previous sheet in place.
        destino = std::move(lida);
    };
    return job;
}

// The import settings and column positions are copied, while the sheet and selected are held by
// reference: both must stay alive, and the sheet unchanged, until the job ends.
jobs::Job JobValidaDadosPlanilha(db::Database &db, const ImportacaoContagem &import,
                                 const TRySpreedsheetSheet &sheet,
                                 const TRyLoadFromSpreedsheetColumnIndex &columns,
                                 TRyLoadFromSpreedsheetSelectedData &selected)
{
    jobs::Job job;
    job.titulo = QStringLiteral("Importação de planilha");
    job.banco = &db;
    // Reads the sheet and the products only; the count is saved later by its window.
    job.conexaoPropria = true;
    job.trabalho = [import, &sheet, columns, &selected](db::Database &banco,
                                                        jobs::JobControl &control) {
        // Matches the four steps that validaDados reports: quantities, costs, codes and products.
        // A step added there needs this number raised.
        control.setMaximum(4);
        TRyLoadFromSpreedsheetSelectedData pronto =
            validaDados(banco, import, sheet, columns, &control);
        control.checkCancel();
        // The result is built aside and moved over in one go after the last cancel check, so a
        // cancelled run leaves selected as it was.
        selected = std::move(pronto);
    };
    return job;
}

namespace {

// The products the keys name that have a stock row of the company. Each key is a whole one:
// beside the company bound once, PostgreSQL on a database never analysed reads the company's
// products, and their stock rows, whole for the codes.
QList<TRyLoadFromSpreedsheetProduct> withStockRow(db::Database &db, const db::CompanyKeys &keys)
{
    QList<TRyLoadFromSpreedsheetProduct> products;
    // EXISTS instead of a join keeps one row per product even when it has stock rows in several
    // branches. A product without a stock row in the company is left out and is later reported as
    // not located.
    QSqlQuery query = db.exec(kProductColumns + keys.condition +
                                  QStringLiteral(" AND EXISTS (SELECT 1 FROM CE_ESTOQUEFILIAL E"
                                                 " WHERE E.COD_EMP = P.COD_EMP AND"
                                                 " E.COD_PROD = P.COD_PROD)"),
                              keys.values);
    const ProductColumns columns(query.record());
    while (query.next())
        products << columns.read(query);
    return products;
}

// PostgreSQL plans a catalogue it never analysed (restored, imported) as a few hundred rows and
// reads it whole for the sheet's keys: its statistics first, outside any transaction so that no
// one waits on ANALYZE's lock; once gathered, only the catalogue is asked. Plans without them
// are slower, not wrong: a failure is only logged.
void gatherProductStatistics(db::Database &db)
{
    if (db.inTransaction())
        return;
    try {
        db::gatherMissingStatistics(db, {QStringLiteral("CE_PRODUTOS")});
    } catch (const std::exception &e) {
        qWarning("Estatísticas do cadastro de produtos não atualizadas: %s",
                 qUtf8Printable(errorMessage(e)));
    }
}

} // namespace

// Works in three passes: gather the distinct keys, read their products in slices, then walk the
// sheet's codes again in order. Each matched line adds its own product, so the codes 10, 10 and 12
// make two keys but three products. A code without a match adds an error and makes the result
// false, while the remaining lines are still handled.
bool TRyImportacaoPlanilhaContagem::LocalizaProdutos(db::Database &db,
                                                     const ImportacaoContagem &import,
                                                     TRyLoadFromSpreedsheetSelectedData &selected)
{
    const bool byEan = import.field == CampoLocalizacaoProduto::CodigoEan;
    const TRyLoadFromSpreedsheetDataList &data = selected.data;
    // Distinct keys: the codes as whole numbers, or the EAN texts.
    QList<QVariant> keys;
    QSet<QString> seenTexts;
    QSet<qint64> seenCodes;
    for (const double code : data.codes.values) {
        // Only a whole number from 1 to the largest int can be an internal code, which also keeps
        // the int conversion in range. A code such as 12.5 or 3000000000 gets no key here and ends
        // up as not located.
        const bool whole = code == std::trunc(code) && code > 0 && code <= std::numeric_limits<int>::max();
        if (byEan) {
            const QString text = CodeText(code);
            if (!seenTexts.contains(text)) {
                seenTexts.insert(text);
                keys << text;
            }
        } else if (whole && !seenCodes.contains(qint64(code))) {
            seenCodes.insert(qint64(code));
            keys << int(code);
        }
    }
    QList<TRyLoadFromSpreedsheetProduct> found;
    QHash<QString, qsizetype> byText;  // EAN → found
    QHash<qint64, qsizetype> byCode;   // COD_PROD → found
    const QString keyColumn = byEan ? QStringLiteral("PROCODBAR") : QStringLiteral("COD_PROD");
    gatherProductStatistics(db);
    db::forEachCompanyKeySlice(
        db, QStringLiteral("COD_EMP"), import.company, keyColumn, keys,
        [&](const db::CompanyKeys &k) {
            for (const TRyLoadFromSpreedsheetProduct &p : withStockRow(db, k)) {
                if (!byEan) {
                    // The index is taken before the append, so it is the place the product is
                    // about to get.
                    byCode.insert(p.COD_PROD, found.size());
                    found << p;
                    continue;
                }
                // Of products sharing an EAN, the lowest code.
                const auto kept = byText.constFind(p.EAN);
                if (kept == byText.cend()) {
                    byText.insert(p.EAN, found.size());
                    found << p;
                } else if (found.at(*kept).COD_PROD > p.COD_PROD) {
                    // Replaced in place, so the index held in byText stays right. If products 40
                    // and 15 share an EAN and 40 came first, 15 takes its slot.
                    found[*kept] = p;
                }
            }
        },
        QStringLiteral("P."));
    // The pointers returned point into found, which no longer changes once the slices have been
    // read.
    const auto lookup = [&](double code) -> const TRyLoadFromSpreedsheetProduct * {
        if (byEan) {
            const auto it = byText.constFind(CodeText(code));
            return it == byText.cend() ? nullptr : &found.at(*it);
        }
        const auto it = byCode.constFind(qint64(code));
        // The conversion cuts decimals, so 12.5 would find product 12 if another line had asked
        // for it; the comparison with the truncated value rejects that.
        return it == byCode.cend() || code != std::trunc(code) ? nullptr : &found.at(*it);
    };

    const bool costColumn = selected.costColumn;
    // The parameter is read only when the sheet brings no costs; -1 marks that it plays no part.
    const int costType = costColumn ? -1 : TRyConferenciaInventario::TipoCustoContagem(db);
    QHash<int, double> quantityOfLine;
    for (qsizetype i = 0; i < data.quantities.lines.size(); ++i)
        quantityOfLine.insert(data.quantities.lines.at(i), data.quantities.values.at(i));
    QHash<int, double> costOfLine;
    for (qsizetype i = 0; i < data.costs.lines.size(); ++i)
        costOfLine.insert(data.costs.lines.at(i), data.costs.values.at(i));

    bool passed = true;
    for (qsizetype i = 0; i < data.codes.values.size(); ++i) {
        const int line = data.codes.lines.at(i);
        const TRyLoadFromSpreedsheetProduct *match = lookup(data.codes.values.at(i));
        if (!match) {
            const QString text = CodeText(data.codes.values.at(i));
            selected.errors.codes
                << QStringLiteral("Linha %1: Não foi possível localizar no sistema um produto com "
                                  "o %2 igual a \"%3\"")
                       .arg(line)
                       .arg(byEan ? QStringLiteral("Cóidog EAN") : QStringLiteral("Código Interno"),
                            text);
            passed = false;
            continue;
        }
        // A copy, because several lines may share one entry of found and each needs its own
        // quantity and cost.
        TRyLoadFromSpreedsheetProduct product = *match;
        product.quantity = quantityOfLine.value(line);
        // The cost comes from the sheet's column when there is one, else from CustoProduto at the
        // entry date for cost type 1. For other types the catalogue's VR_COMPRA, already in the
        // copy, stays.
        if (costColumn)
            product.VAL_CUSTO = costOfLine.value(line);
        else if (costType == 1)
            product.VAL_CUSTO = TRyConferenciaInventario::CustoProduto(
                db, import.company, import.branch, import.entryDate, product.COD_PROD);
        selected.products << product;
    }
    return passed;
}

// Builds one text with a section for each column that has errors, in the order code, quantity,
// cost; without errors the text is empty.
QString TRyImportacaoPlanilhaContagem::MostraErros(const TRyLoadFromSpreedsheetErrorList &errors,
                                                   const TRySpreedsheetSheet &sheet,
                                                   const TRyLoadFromSpreedsheetColumnIndex &columns)
{
    QStringList lines;
    const auto section = [&](const QStringList &list, const QString &title, int position) {
        if (list.isEmpty())
            return;
        lines << QString() << title << QString(title.size(), u'=');
        // The heading names the column only for a position that is a real sheet column, so a cost
        // column left at -1 never reaches Fields.
        if (position > 0 && position < sheet.dataset().FieldCount())
            lines << QStringLiteral("Coluna \"%1\" (%2)")
                         .arg(sheet.dataset().Fields(position).DisplayLabel(),
                              sheet.letraColuna(position));
        lines << list;
    };
    section(errors.codes, QStringLiteral("ERROS NO CÓDIGO DO PRODUTO"), columns.code);
    section(errors.quantities, QStringLiteral("ERROS NA QUANTIDADE DO PRODUTO"), columns.quantity);
    section(errors.costs, QStringLiteral("ERROS NO CUSTO DO PRODUTO"), columns.cost);
    return lines.join(u'\n');
}

// Counts the matched lines of the sheet, so a product that appears on two lines counts twice.
QString TRyImportacaoPlanilhaContagem::MostraResumo(const TRyLoadFromSpreedsheetSelectedData &selected)
{
    return QStringLiteral("Número de produtos importados: %1").arg(selected.products.size());
}

// Replaces the whole item list instead of adding to it: earlier items are dropped, numbering
// starts again at 1, and an empty product list leaves the count without items.
void TRyImportacaoPlanilhaContagem::GravaItensTransacao(
    QList<ItemContagem> &items, const TRyLoadFromSpreedsheetProductList &products)
{
    QList<ItemContagem> fresh;
    fresh.reserve(products.size());
    int number = 0;
    for (const TRyLoadFromSpreedsheetProduct &p : products) {
        ItemContagem item;
        item.item = ++number;
        item.product = p.COD_PROD;
        item.description = p.DESCRICAO;
        item.ean = p.EAN;
        item.quantity = p.quantity;
        item.unit = p.UNID;
        // Blank units and factors that are not above zero are not copied, so the item keeps the
        // defaults of ItemContagem for them.
        if (!p.UNID_FATOR.trimmed().isEmpty())
            item.conversionUnit = p.UNID_FATOR;
        if (p.FATOR > 0)
            item.factor = p.FATOR;
        if (!p.UNID_PE.trimmed().isEmpty())
            item.packUnit = p.UNID_PE;
        if (p.FATOR_PE > 0)
            item.packFactor = p.FATOR_PE;
        // A negative cost can still arrive from the catalogue or from CustoProduto, since only the
        // sheet's costs were checked for sign; it is stored as 0.
        item.cost = p.VAL_CUSTO >= 0 ? p.VAL_CUSTO : 0;
        fresh << item;
    }
    items = std::move(fresh);
}

} // namespace tarvo::stock
