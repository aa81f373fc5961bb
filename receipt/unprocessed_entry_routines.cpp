#include "receipt/unprocessed_entry_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::receipt {

namespace {

const QString headerTable = QStringLiteral("CE_MOVIM_NPROC");
const QString itemTable = QStringLiteral("CE_MOVIM_ITEM_NPROC");
const QString batchTable = QStringLiteral("CE_LOTEVALIDADE_NPROC");

// clang-format off
// The header procedure's parameters in its order, by column name; the company and the entry
// number are handled apart.
const char *const headerColumns[] = {
    "DATA", "COD_DIV", "COD_FORN", "DOC", "DT_EMISSAO", "DT_SAIDA", "CFOP", "CPG", "TIPO",
    "FISCAL", "VR_PRODUTOS", "DOC_EXIGE_CONFERENCIA", "VR_ICMS", "OBS", "BC_ICMS", "SERIE",
    "VLR_TOT_IPI", "VLR_TOT_PRODUTOS", "COD_FIL_ORIG", "DT_VENCTO", "OBS_TITULO_FINANC",
    "NUM_TITULO_FINANC", "ORIGEM", "ESPECIE", "ST_BASE_ICMS", "ST_VR_ICMS", "ST_ICMS_ANTECIP",
    "VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_OUTRAS", "VR_LV_ISENTAS", "VR_LV_ICMS",
    "VLR_TOT_FCP_ST", "VLR_TOT_FCP", "COBRANCA", "ESTOQUE_NF", "NF_USOCONSUMO", "CHAVEACESSO",
    "COD_LANC_ORIG", "VR_PIS", "VR_COFINS", "VR_FRETE", "VR_SEGURO", "VR_DESP_ACESSORIAS",
    "VR_DESCONTO", "INTEGRADO_STORE", "INTEGRA_STORE", "CHAVE_FISCAL_ELETRONICA_REF",
    "FLAG_CLI_FORN", "COD_BARRAS", "CRT_EMIT", "FINANCEIRO_CR"};

const char *const itemColumns[] = {
    "ITEM", "PRODUTO", "QTD", "VRUNIT", "ICMS", "RED_BASE_ICMS", "PERC_IPI", "VLR_IPI",
    "COD_FIL_EST_FISICO", "ST_PERC_MVA", "ST_ALIQ_ICMS_INTERNA", "CFOP_NFE", "CST",
    "CST_ICMS_ENFDECLARANTE", "ST_RED_BC_OPER_PROP", "VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS",
    "VR_LV_OUTRAS", "VR_LV_ISENTAS", "VR_LV_ICMS", "VR_TOTAL", "CST_PIS", "CST_COFINS",
    "ALIQ_PIS", "ALIQ_COFINS", "VR_PIS", "VR_COFINS", "ORIG_MERC", "BC_ICMS_ST", "VR_ICMS_ST",
    "BC_IPI", "CST_IPI", "CST_IPI_ENFDECLARANTE", "COD_ENQUAD_IPI", "BC_PIS", "BC_COFINS",
    "VR_FRETE", "VR_SEGURO", "VR_DESCONTO", "VR_DESPACESS", "QTD_ORIG", "VRUNIT_ORIG",
    "UNID_ORIG", "VLR_PAUTA_IPI", "QTD_TRIB", "VLR_UNIT_TRIB", "UNID_TRIB", "FATOR_QTD_TRIB",
    "VL_BC_ICMS_SN", "ALIQ_ICMS_SN", "VL_ICMS_SN", "PED_COMP", "ITEM_PED_COMP",
    "COD_CONTA_CONTABIL", "COD_FIL_PEDVDA", "COD_PEDVDA", "ITEM_PEDVDA", "VLR_BC_FCP_ST",
    "VLR_FCP_ST", "PERC_FCP_ST", "VLR_BC_FCP", "VLR_FCP", "PERC_FCP", "VR_ICMS_ORIGINAL",
    "VR_BASEICMS_ORIGINAL"};

const char *const batchColumns[] = {
    "ID_LOTEVALIDADE", "COD_FIL", "COD_PROD", "ITEM", "NUM_LOTE", "DT_VALIDADE", "DT_FABRICACAO",
    "SLD_INICIAL", "SAIDAS", "SLD_FINAL", "LOTE_FORNECEDOR"};

const char *const billColumns[] = {
    "VR_PRODUTOS", "VLR_TOT_PRODUTOS", "DT_VENCTO", "OBS_TITULO_FINANC", "NUM_TITULO_FINANC"};

// clang-format on

QString parameterOf(const QString &column)
{
    // The one column whose parameter drops its prefix.
    if (column == QLatin1String("DOC_EXIGE_CONFERENCIA"))
        return QStringLiteral("@PEXIGE_CONFERENCIA");
    if (column == QLatin1String("DT_FABRICACAO"))
        return QStringLiteral("@PDT_FABRIC");
    return QStringLiteral("@P") + column;
}

template <std::size_t N> QStringList columnList(const char *const (&names)[N])
{
    QStringList list;
    for (const char *name : names)
        list << QString::fromLatin1(name);
    return list;
}

// The declared column; a name the schema does not declare is a fault of this file.
const db::ColumnDef &declaredColumn(const QString &table, const QString &column)
{
    const db::TableDef *def = db::findTable(table);
    const db::ColumnDef *found = def ? def->column(column) : nullptr;
    if (!found)
        throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(column, table));
    return *found;
}

QMetaType::Type parameterType(const db::ColumnDef &column)
{
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return QMetaType::LongLong;
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float:
        return QMetaType::Double;
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp:
        return QMetaType::QDateTime;
    default:
        return QMetaType::QString;
    }
}

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The parameter's value as its column stores it.
QVariant columnValue(const db::RoutineContext &call, const QString &parameter,
                     const db::ColumnDef &column)
{
    const QVariant value = call.param(parameter);
    const auto invalid = [&] {
        return ConversionError(QStringLiteral("Valor inválido para o parâmetro %1: \"%2\".")
                                   .arg(parameter, value.toString()));
    };
    switch (column.kind) {
    case db::ColumnKind::Integer: {
        if (blank(value))
            return {};
        bool ok = false;
        const qlonglong number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw invalid();
        return number;
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        if (blank(value))
            return {};
        bool ok = false;
        const double number = value.typeId() == QMetaType::QString
                                  ? value.toString().trimmed().replace(u',', u'.').toDouble(&ok)
                                  : value.toDouble(&ok);
        if (!ok)
            throw invalid();
        return column.scale >= 0 ? ArredondaValor(number, column.scale) : number;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        if (blank(value))
            return {};
        const QDateTime when = db::toDateTime(value);
        if (!when.isValid())
            throw invalid();
        return when;
    }
    default: {
        if (value.isNull())
            return {};
        // SQLite would keep a text that PostgreSQL refuses as too long: refused on both.
        const QString text = value.toString();
        if (column.length > 0 && text.size() > column.length)
            throw Error(QStringLiteral("O valor do parâmetro %1 excede %2 caracteres: \"%3\".")
                            .arg(parameter)
                            .arg(column.length)
                            .arg(text));
        return text;
    }
    }
}

int requiredInteger(const db::RoutineContext &call, const QString &parameter,
                    const QString &missing)
{
    const int value = call.param(parameter).toInt();
    if (value <= 0)
        throw Error(missing);
    return value;
}

int companyOf(const db::RoutineContext &call)
{
    return requiredInteger(call, QStringLiteral("@PCOD_EMP"), QStringLiteral("Informe a empresa."));
}

int entryOf(const db::RoutineContext &call)
{
    return requiredInteger(call, QStringLiteral("@PLANC"),
                           QStringLiteral("Informe o lançamento não processado."));
}

void requireEntry(db::Database &db, int company, int entry)
{
    if (!db.exec(QStringLiteral("SELECT 1 FROM CE_MOVIM_NPROC WHERE COD_EMP = ? AND LANC = ?"),
                 {company, entry})
             .next())
        throw Error(QStringLiteral("Lançamento não processado %1 não encontrado na empresa %2.")
                        .arg(entry)
                        .arg(company));
}

// INSERT of the fixed columns followed by the parameters' columns.
void insertRow(db::Database &db, const QString &table, const QStringList &fixedColumns,
               QVariantList values, const QStringList &parameterColumns,
               const db::RoutineContext &call)
{
    QStringList columns = fixedColumns;
    for (const QString &column : parameterColumns) {
        values << columnValue(call, parameterOf(column), declaredColumn(table, column));
        columns << column;
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

void insertHeader(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    db::Transaction tx(db);
    const qint64 highest =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(LANC), 0) FROM CE_MOVIM_NPROC")).toLongLong();
    // The same counter as the generic next-code of the column (ProximoCodigo).
    const qint64 entry = db::nextCounterValue(db, QStringLiteral("ProximoCodigo"),
                                              QStringLiteral("CE_MOVIM_NPROC.LANC"), highest);
    insertRow(db, headerTable,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("FLAG")},
              {company, entry, QStringLiteral("0")}, columnList(headerColumns), call);
    tx.commit();
    call.setOutput(QStringLiteral("@PLANC"), entry);
    call.setReturnValue(0);
}

void insertItem(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    const int entry = entryOf(call);
    if (call.param(QStringLiteral("@PITEM")).toInt() <= 0)
        throw Error(QStringLiteral("Informe o número do item."));
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    insertRow(db, itemTable, {QStringLiteral("COD_EMP"), QStringLiteral("LANC")}, {company, entry},
              columnList(itemColumns), call);
    tx.commit();
    call.setReturnValue(0);
}

void insertBatch(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    const int entry = entryOf(call);
    requiredInteger(call, QStringLiteral("@PID_LOTEVALIDADE"),
                    QStringLiteral("Informe o código do lote."));
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    insertRow(db, batchTable, {QStringLiteral("COD_EMP"), QStringLiteral("LANC")},
              {company, entry}, columnList(batchColumns), call);
    tx.commit();
    call.setReturnValue(0);
}

void updateTotals(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const int company = companyOf(call);
    const int entry = entryOf(call);
    QStringList assignments;
    QVariantList values;
    for (const QString &column : columnList(billColumns)) {
        assignments << column + QStringLiteral(" = ?");
        values << columnValue(call, parameterOf(column), declaredColumn(headerTable, column));
    }
    values << company << entry;
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    db.exec(QStringLiteral("UPDATE CE_MOVIM_NPROC SET %1 WHERE COD_EMP = ? AND LANC = ?")
                .arg(assignments.join(QStringLiteral(", "))),
            values);
    tx.commit();
    call.setReturnValue(0);
}

QList<db::RoutineParameter> parametersOf(const QString &table, const QStringList &leading,
                                         const QStringList &columns)
{
    QList<db::RoutineParameter> parameters;
    for (const QString &column : leading + columns)
        parameters.append({parameterOf(column), parameterType(declaredColumn(table, column))});
    return parameters;
}

} // namespace

void registerUnprocessedEntryRoutines()
{
    QList<db::RoutineParameter> header =
        parametersOf(headerTable, {QStringLiteral("COD_EMP")}, columnList(headerColumns));
    header.append({QStringLiteral("@PLANC"), QMetaType::LongLong, true});
    db::registerRoutine({QStringLiteral("SP_ERP_INCCE_MOVIM_NPROC"), header, insertHeader});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_INCCE_MOVIM_ITEM_NPROC"),
         parametersOf(itemTable, {QStringLiteral("COD_EMP"), QStringLiteral("LANC")},
                      columnList(itemColumns)),
         insertItem});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_INSERE_LOTEVALIDADE_NPROC"),
         parametersOf(batchTable, {QStringLiteral("COD_EMP"), QStringLiteral("LANC")},
                      columnList(batchColumns)),
         insertBatch});
    db::registerRoutine(
        {QStringLiteral("SP_ERP_ALTCE_MOVIM_NPROC"),
         parametersOf(headerTable, {QStringLiteral("COD_EMP"), QStringLiteral("LANC")},
                      columnList(billColumns)),
         updateTotals});
}

} // namespace tarvo::receipt
