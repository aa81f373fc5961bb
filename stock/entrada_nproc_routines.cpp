#include "stock/entrada_nproc_routines.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/counters.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

#include <limits>
#include <type_traits>
#include <variant>

namespace tarvo::stock {

namespace {

const QString headerTable = QStringLiteral("CE_MOVIM_NPROC");
const QString itemTable = QStringLiteral("CE_MOVIM_ITEM_NPROC");
const QString batchTable = QStringLiteral("CE_LOTEVALIDADE_NPROC");

// A column and the member that fills it.
template <class Args> struct Field {
    const char *column;
    std::variant<std::optional<int> Args::*, std::optional<double> Args::*, QDateTime Args::*,
                 QDate Args::*, QString Args::*>
        member;
};

using HeaderArgs = SP_ERP_INCCE_MOVIM_NPROC_Args;
using ItemArgs = SP_ERP_INCCE_MOVIM_ITEM_NPROC_Args;
using BatchArgs = SP_ERP_INSERE_LOTEVALIDADE_NPROC_Args;
using BillArgs = SP_ERP_ALTCE_MOVIM_NPROC_Args;

// clang-format off
// In the routines' parameter order; the company, the entry and the keys are handled apart.
const Field<HeaderArgs> headerFields[] = {
    {"DATA", &HeaderArgs::PDATA},
    {"COD_DIV", &HeaderArgs::PCOD_DIV},
    {"COD_FORN", &HeaderArgs::PCOD_FORN},
    {"DOC", &HeaderArgs::PDOC},
    {"DT_EMISSAO", &HeaderArgs::PDT_EMISSAO},
    {"DT_SAIDA", &HeaderArgs::PDT_SAIDA},
    {"CFOP", &HeaderArgs::PCFOP},
    {"CPG", &HeaderArgs::PCPG},
    {"TIPO", &HeaderArgs::PTIPO},
    {"FISCAL", &HeaderArgs::PFISCAL},
    {"VR_PRODUTOS", &HeaderArgs::PVR_PRODUTOS},
    {"DOC_EXIGE_CONFERENCIA", &HeaderArgs::PEXIGE_CONFERENCIA},
    {"VR_ICMS", &HeaderArgs::PVR_ICMS},
    {"OBS", &HeaderArgs::POBS},
    {"BC_ICMS", &HeaderArgs::PBC_ICMS},
    {"SERIE", &HeaderArgs::PSERIE},
    {"VLR_TOT_IPI", &HeaderArgs::PVLR_TOT_IPI},
    {"VLR_TOT_PRODUTOS", &HeaderArgs::PVLR_TOT_PRODUTOS},
    {"COD_FIL_ORIG", &HeaderArgs::PCOD_FIL_ORIG},
    {"DT_VENCTO", &HeaderArgs::PDT_VENCTO},
    {"OBS_TITULO_FINANC", &HeaderArgs::POBS_TITULO_FINANC},
    {"NUM_TITULO_FINANC", &HeaderArgs::PNUM_TITULO_FINANC},
    {"ORIGEM", &HeaderArgs::PORIGEM},
    {"ESPECIE", &HeaderArgs::PESPECIE},
    {"ST_BASE_ICMS", &HeaderArgs::PST_BASE_ICMS},
    {"ST_VR_ICMS", &HeaderArgs::PST_VR_ICMS},
    {"ST_ICMS_ANTECIP", &HeaderArgs::PST_ICMS_ANTECIP},
    {"VR_LV_CONTABIL", &HeaderArgs::PVR_LV_CONTABIL},
    {"VR_LV_BASE_CALC_ICMS", &HeaderArgs::PVR_LV_BASE_CALC_ICMS},
    {"VR_LV_OUTRAS", &HeaderArgs::PVR_LV_OUTRAS},
    {"VR_LV_ISENTAS", &HeaderArgs::PVR_LV_ISENTAS},
    {"VR_LV_ICMS", &HeaderArgs::PVR_LV_ICMS},
    {"VLR_TOT_FCP_ST", &HeaderArgs::PVLR_TOT_FCP_ST},
    {"VLR_TOT_FCP", &HeaderArgs::PVLR_TOT_FCP},
    {"COBRANCA", &HeaderArgs::PCOBRANCA},
    {"ESTOQUE_NF", &HeaderArgs::PESTOQUE_NF},
    {"NF_USOCONSUMO", &HeaderArgs::PNF_USOCONSUMO},
    {"CHAVEACESSO", &HeaderArgs::PCHAVEACESSO},
    {"COD_LANC_ORIG", &HeaderArgs::PCOD_LANC_ORIG},
    {"VR_PIS", &HeaderArgs::PVR_PIS},
    {"VR_COFINS", &HeaderArgs::PVR_COFINS},
    {"VR_FRETE", &HeaderArgs::PVR_FRETE},
    {"VR_SEGURO", &HeaderArgs::PVR_SEGURO},
    {"VR_DESP_ACESSORIAS", &HeaderArgs::PVR_DESP_ACESSORIAS},
    {"VR_DESCONTO", &HeaderArgs::PVR_DESCONTO},
    {"INTEGRADO_STORE", &HeaderArgs::PINTEGRADO_STORE},
    {"INTEGRA_STORE", &HeaderArgs::PINTEGRA_STORE},
    {"CHAVE_FISCAL_ELETRONICA_REF", &HeaderArgs::PCHAVE_FISCAL_ELETRONICA_REF},
    {"FLAG_CLI_FORN", &HeaderArgs::PFLAG_CLI_FORN},
    {"COD_BARRAS", &HeaderArgs::PCOD_BARRAS},
    {"CRT_EMIT", &HeaderArgs::PCRT_EMIT},
    {"FINANCEIRO_CR", &HeaderArgs::PFINANCEIRO_CR},
};

const Field<ItemArgs> itemFields[] = {
    {"PRODUTO", &ItemArgs::PPRODUTO},
    {"QTD", &ItemArgs::PQTD},
    {"VRUNIT", &ItemArgs::PVRUNIT},
    {"ICMS", &ItemArgs::PICMS},
    {"RED_BASE_ICMS", &ItemArgs::PRED_BASE_ICMS},
    {"PERC_IPI", &ItemArgs::PPERC_IPI},
    {"VLR_IPI", &ItemArgs::PVLR_IPI},
    {"COD_FIL_EST_FISICO", &ItemArgs::PCOD_FIL_EST_FISICO},
    {"ST_PERC_MVA", &ItemArgs::PST_PERC_MVA},
    {"ST_ALIQ_ICMS_INTERNA", &ItemArgs::PST_ALIQ_ICMS_INTERNA},
    {"CFOP_NFE", &ItemArgs::PCFOP_NFE},
    {"CST", &ItemArgs::PCST},
    {"CST_ICMS_ENFDECLARANTE", &ItemArgs::PCST_ICMS_ENFDECLARANTE},
    {"ST_RED_BC_OPER_PROP", &ItemArgs::PST_RED_BC_OPER_PROP},
    {"VR_LV_CONTABIL", &ItemArgs::PVR_LV_CONTABIL},
    {"VR_LV_BASE_CALC_ICMS", &ItemArgs::PVR_LV_BASE_CALC_ICMS},
    {"VR_LV_OUTRAS", &ItemArgs::PVR_LV_OUTRAS},
    {"VR_LV_ISENTAS", &ItemArgs::PVR_LV_ISENTAS},
    {"VR_LV_ICMS", &ItemArgs::PVR_LV_ICMS},
    {"VR_TOTAL", &ItemArgs::PVR_TOTAL},
    {"CST_PIS", &ItemArgs::PCST_PIS},
    {"CST_COFINS", &ItemArgs::PCST_COFINS},
    {"ALIQ_PIS", &ItemArgs::PALIQ_PIS},
    {"ALIQ_COFINS", &ItemArgs::PALIQ_COFINS},
    {"VR_PIS", &ItemArgs::PVR_PIS},
    {"VR_COFINS", &ItemArgs::PVR_COFINS},
    {"ORIG_MERC", &ItemArgs::PORIG_MERC},
    {"BC_ICMS_ST", &ItemArgs::PBC_ICMS_ST},
    {"VR_ICMS_ST", &ItemArgs::PVR_ICMS_ST},
    {"BC_IPI", &ItemArgs::PBC_IPI},
    {"CST_IPI", &ItemArgs::PCST_IPI},
    {"CST_IPI_ENFDECLARANTE", &ItemArgs::PCST_IPI_ENFDECLARANTE},
    {"COD_ENQUAD_IPI", &ItemArgs::PCOD_ENQUAD_IPI},
    {"BC_PIS", &ItemArgs::PBC_PIS},
    {"BC_COFINS", &ItemArgs::PBC_COFINS},
    {"VR_FRETE", &ItemArgs::PVR_FRETE},
    {"VR_SEGURO", &ItemArgs::PVR_SEGURO},
    {"VR_DESCONTO", &ItemArgs::PVR_DESCONTO},
    {"VR_DESPACESS", &ItemArgs::PVR_DESPACESS},
    {"QTD_ORIG", &ItemArgs::PQTD_ORIG},
    {"VRUNIT_ORIG", &ItemArgs::PVRUNIT_ORIG},
    {"UNID_ORIG", &ItemArgs::PUNID_ORIG},
    {"VLR_PAUTA_IPI", &ItemArgs::PVLR_PAUTA_IPI},
    {"QTD_TRIB", &ItemArgs::PQTD_TRIB},
    {"VLR_UNIT_TRIB", &ItemArgs::PVLR_UNIT_TRIB},
    {"UNID_TRIB", &ItemArgs::PUNID_TRIB},
    {"FATOR_QTD_TRIB", &ItemArgs::PFATOR_QTD_TRIB},
    {"VL_BC_ICMS_SN", &ItemArgs::PVL_BC_ICMS_SN},
    {"ALIQ_ICMS_SN", &ItemArgs::PALIQ_ICMS_SN},
    {"VL_ICMS_SN", &ItemArgs::PVL_ICMS_SN},
    {"PED_COMP", &ItemArgs::PPED_COMP},
    {"ITEM_PED_COMP", &ItemArgs::PITEM_PED_COMP},
    {"COD_CONTA_CONTABIL", &ItemArgs::PCOD_CONTA_CONTABIL},
    {"COD_FIL_PEDVDA", &ItemArgs::PCOD_FIL_PEDVDA},
    {"COD_PEDVDA", &ItemArgs::PCOD_PEDVDA},
    {"ITEM_PEDVDA", &ItemArgs::PITEM_PEDVDA},
    {"VLR_BC_FCP_ST", &ItemArgs::PVLR_BC_FCP_ST},
    {"VLR_FCP_ST", &ItemArgs::PVLR_FCP_ST},
    {"PERC_FCP_ST", &ItemArgs::PPERC_FCP_ST},
    {"VLR_BC_FCP", &ItemArgs::PVLR_BC_FCP},
    {"VLR_FCP", &ItemArgs::PVLR_FCP},
    {"PERC_FCP", &ItemArgs::PPERC_FCP},
    {"VR_ICMS_ORIGINAL", &ItemArgs::PVR_ICMS_ORIGINAL},
    {"VR_BASEICMS_ORIGINAL", &ItemArgs::PVR_BASEICMS_ORIGINAL},
};

const Field<BatchArgs> batchFields[] = {
    {"COD_FIL", &BatchArgs::PCOD_FIL},
    {"COD_PROD", &BatchArgs::PCOD_PROD},
    {"ITEM", &BatchArgs::PITEM},
    {"NUM_LOTE", &BatchArgs::PNUM_LOTE},
    {"DT_VALIDADE", &BatchArgs::PDT_VALIDADE},
    {"DT_FABRICACAO", &BatchArgs::PDT_FABRIC},
    {"SLD_INICIAL", &BatchArgs::PSLD_INICIAL},
    {"SAIDAS", &BatchArgs::PSAIDAS},
    {"SLD_FINAL", &BatchArgs::PSLD_FINAL},
    {"LOTE_FORNECEDOR", &BatchArgs::PLOTE_FORNECEDOR},
};

const Field<BillArgs> billFields[] = {
    {"VR_PRODUTOS", &BillArgs::PVR_PRODUTOS},
    {"VLR_TOT_PRODUTOS", &BillArgs::PVLR_TOT_PRODUTOS},
    {"DT_VENCTO", &BillArgs::PDT_VENCTO},
    {"OBS_TITULO_FINANC", &BillArgs::POBS_TITULO_FINANC},
    {"NUM_TITULO_FINANC", &BillArgs::PNUM_TITULO_FINANC},
};
// clang-format on

// The routine's name of the column's parameter, as its messages tell it.
QString parameterOf(const QString &column)
{
    QString member = QStringLiteral("P") + column;
    // The columns whose parameters are named otherwise.
    if (column == QLatin1String("DOC_EXIGE_CONFERENCIA"))
        member = QStringLiteral("PEXIGE_CONFERENCIA");
    else if (column == QLatin1String("DT_FABRICACAO"))
        member = QStringLiteral("PDT_FABRIC");
    return QLatin1Char('@') + member;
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

// The member's value as its column stores it.
QVariant columnValue(const QString &, const std::optional<int> &value, const db::ColumnDef &)
{
    return value ? QVariant(qlonglong(*value)) : QVariant();
}

QVariant columnValue(const QString &, const std::optional<double> &value,
                     const db::ColumnDef &column)
{
    if (!value)
        return {};
    return column.scale >= 0 ? ArredondaValor(*value, column.scale) : *value;
}

QVariant columnValue(const QString &, const QDateTime &value, const db::ColumnDef &)
{
    return value.isValid() ? QVariant(value) : QVariant();
}

QVariant columnValue(const QString &, const QDate &value, const db::ColumnDef &)
{
    return value.isValid() ? QVariant(value.startOfDay()) : QVariant();
}

QVariant columnValue(const QString &parameter, const QString &text, const db::ColumnDef &column)
{
    if (text.isNull())
        return {};
    // SQLite would keep a text that PostgreSQL refuses as too long: refused on both.
    if (column.length > 0 && text.size() > column.length)
        throw Error(QStringLiteral("O valor do parâmetro %1 excede %2 caracteres: \"%3\".")
                        .arg(parameter)
                        .arg(column.length)
                        .arg(text));
    return text;
}

// Whether the member's type is the one the column declares; a mismatch is a fault of this file.
template <class T> bool fits(const db::ColumnDef &column)
{
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return std::is_same_v<T, std::optional<int>>;
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float:
        return std::is_same_v<T, std::optional<double>>;
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp:
        return std::is_same_v<T, QDateTime> || std::is_same_v<T, QDate>;
    default:
        return std::is_same_v<T, QString>;
    }
}

template <class Args>
QVariant fieldValue(const QString &table, const Field<Args> &field, const Args &args)
{
    const QString column = QString::fromLatin1(field.column);
    const db::ColumnDef &def = declaredColumn(table, column);
    return std::visit(
        [&](auto member) {
            using T = std::remove_cvref_t<decltype(args.*member)>;
            if (!fits<T>(def))
                throw Error(QStringLiteral("Coluna %1 de %2 não é do tipo do parâmetro.")
                                .arg(column, table));
            return columnValue(parameterOf(column), args.*member, def);
        },
        field.member);
}

int requiredInteger(qint64 value, const QString &missing)
{
    if (value <= 0)
        throw Error(missing);
    return int(value);
}

int companyOf(int company)
{
    return requiredInteger(company, QStringLiteral("Informe a empresa."));
}

int entryOf(int entry)
{
    return requiredInteger(entry, QStringLiteral("Informe o lançamento não processado."));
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

// INSERT of the fixed columns followed by the members' columns.
template <class Args, std::size_t N>
void insertRow(db::Database &db, const QString &table, QStringList columns, QVariantList values,
               const Field<Args> (&fields)[N], const Args &args)
{
    for (const Field<Args> &field : fields) {
        values << fieldValue(table, field, args);
        columns << QString::fromLatin1(field.column);
    }
    QStringList marks;
    for (qsizetype i = 0; i < columns.size(); ++i)
        marks << QStringLiteral("?");
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

ConversionError invalidValue(const char *campo, const QVariant &value)
{
    return ConversionError(QStringLiteral("Valor inválido para o parâmetro @%1: \"%2\".")
                               .arg(QLatin1String(campo), value.toString()));
}

} // namespace

std::optional<int> InteiroNproc(const QVariant &value, const char *campo)
{
    if (blank(value))
        return std::nullopt;
    bool ok = false;
    const qlonglong number = value.toString().trimmed().toLongLong(&ok);
    // The columns are 32-bit: a larger number would not be stored.
    if (!ok || number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
        throw invalidValue(campo, value);
    return int(number);
}

std::optional<double> NumeroNproc(const QVariant &value, const char *campo)
{
    if (blank(value))
        return std::nullopt;
    bool ok = false;
    const double number = value.typeId() == QMetaType::QString
                              ? value.toString().trimmed().replace(u',', u'.').toDouble(&ok)
                              : value.toDouble(&ok);
    if (!ok)
        throw invalidValue(campo, value);
    return number;
}

QDateTime DataNproc(const QVariant &value, const char *campo)
{
    if (blank(value))
        return {};
    const QDateTime when = db::toDateTime(value);
    if (!when.isValid())
        throw invalidValue(campo, value);
    return when;
}

QString TextoNproc(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

SP_ERP_INCCE_MOVIM_NPROC_Result SP_ERP_INCCE_MOVIM_NPROC(db::Database &db, const HeaderArgs &args)
{
    const int company = companyOf(args.PCOD_EMP);
    db::Transaction tx(db);
    const qint64 highest =
        db.scalar(QStringLiteral("SELECT COALESCE(MAX(LANC), 0) FROM CE_MOVIM_NPROC")).toLongLong();
    // The same counter as the generic next-code of the column (ProximoCodigo).
    const qint64 entry = db::nextCounterValue(db, QStringLiteral("ProximoCodigo"),
                                              QStringLiteral("CE_MOVIM_NPROC.LANC"), highest);
    insertRow(db, headerTable,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("FLAG")},
              {company, entry, QStringLiteral("0")}, headerFields, args);
    tx.commit();
    return {.PLANC = entry};
}

void SP_ERP_INCCE_MOVIM_ITEM_NPROC(db::Database &db, const ItemArgs &args)
{
    const int company = companyOf(args.PCOD_EMP);
    const int entry = entryOf(args.PLANC);
    if (args.PITEM <= 0)
        throw Error(QStringLiteral("Informe o número do item."));
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    insertRow(db, itemTable,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ITEM")},
              {company, entry, qlonglong(args.PITEM)}, itemFields, args);
    tx.commit();
}

void SP_ERP_INSERE_LOTEVALIDADE_NPROC(db::Database &db, const BatchArgs &args)
{
    const int company = companyOf(args.PCOD_EMP);
    const int entry = entryOf(args.PLANC);
    requiredInteger(args.PID_LOTEVALIDADE, QStringLiteral("Informe o código do lote."));
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    insertRow(
        db, batchTable,
        {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ID_LOTEVALIDADE")},
        {company, entry, qlonglong(args.PID_LOTEVALIDADE)}, batchFields, args);
    tx.commit();
}

void SP_ERP_ALTCE_MOVIM_NPROC(db::Database &db, const BillArgs &args)
{
    const int company = companyOf(args.PCOD_EMP);
    const int entry = entryOf(args.PLANC);
    QStringList assignments;
    QVariantList values;
    for (const Field<BillArgs> &field : billFields) {
        const QString column = QString::fromLatin1(field.column);
        assignments << column + QStringLiteral(" = ?");
        values << fieldValue(headerTable, field, args);
    }
    values << company << entry;
    db::Transaction tx(db);
    requireEntry(db, company, entry);
    db.exec(QStringLiteral("UPDATE CE_MOVIM_NPROC SET %1 WHERE COD_EMP = ? AND LANC = ?")
                .arg(assignments.join(QStringLiteral(", "))),
            values);
    tx.commit();
}

} // namespace tarvo::stock
