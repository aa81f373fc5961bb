#include "receipt/rascunho_routines.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

namespace tarvo::receipt {

namespace {

const QString kHeader = QStringLiteral("CE_MOVIM_RASCUNHO");
const QString kItems = QStringLiteral("CE_MOVIM_ITEM_RASCUNHO");
const QString kBatches = QStringLiteral("CE_LOTEVALIDADE_RASCUNHO");

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

double number(const QString &column, const QVariant &value)
{
    if (value.typeId() != QMetaType::QString)
        return value.toDouble();
    bool ok = false;
    const double read = value.toString().trimmed().replace(QLatin1Char(','), QLatin1Char('.'))
                            .toDouble(&ok);
    if (!ok)
        throw ConversionError(QStringLiteral("Valor inválido para %1: \"%2\".")
                                  .arg(column, value.toString()));
    return read;
}

QVariant stored(const db::ColumnDef &column, const QVariant &value)
{
    if (blank(value))
        return column.kind == db::ColumnKind::Text && !value.isNull() ? QVariant(QString())
                                                                       : QVariant();
    switch (column.kind) {
    case db::ColumnKind::Integer:
        return qint64(number(column.name, value));
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        const double v = number(column.name, value);
        return column.scale >= 0 ? ArredondaValor(v, column.scale) : v;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp:
        return db::toDateTime(value);
    case db::ColumnKind::Text:
        return column.length > 0 ? value.toString().trimmed().left(column.length)
                                 : value.toString().trimmed();
    case db::ColumnKind::Blob:
        return value;
    }
    return value;
}

// A given value, or null.
template <class T>
QVariant valor(const std::optional<T> &v)
{
    return v ? QVariant(*v) : QVariant();
}

// The row's columns by name, with their values before they are stored.
using Columns = QList<std::pair<QString, QVariant>>;

Columns headerColumns(const PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Args &a, int lanc)
{
    return {
            {QStringLiteral("COD_EMP"), valor(a.PCOD_EMP)},
            {QStringLiteral("LANC"), lanc},
            {QStringLiteral("DATA"), valor(a.PDATA)},
            {QStringLiteral("COD_DIV"), valor(a.PCOD_DIV)},
            {QStringLiteral("COD_FORN"), valor(a.PCOD_FORN)},
            {QStringLiteral("CNPJ_NFE"), valor(a.PCNPJ_NFE)},
            {QStringLiteral("RAZAO_SOCIAL_NFE"), valor(a.PRAZAO_SOCIAL_NFE)},
            {QStringLiteral("DOC"), valor(a.PDOC)},
            {QStringLiteral("DT_EMISSAO"), valor(a.PDT_EMISSAO)},
            {QStringLiteral("DT_SAIDA"), valor(a.PDT_SAIDA)},
            {QStringLiteral("CFOP"), valor(a.PCFOP)},
            {QStringLiteral("VR_PRODUTOS"), valor(a.PVR_PRODUTOS)},
            {QStringLiteral("VR_ICMS"), valor(a.PVR_ICMS)},
            {QStringLiteral("OBS"), valor(a.POBS)},
            {QStringLiteral("BC_ICMS"), valor(a.PBC_ICMS)},
            {QStringLiteral("SERIE"), valor(a.PSERIE)},
            {QStringLiteral("VLR_TOT_IPI"), valor(a.PVLR_TOT_IPI)},
            {QStringLiteral("VLR_TOT_PRODUTOS"), valor(a.PVLR_TOT_PRODUTOS)},
            {QStringLiteral("COD_FIL_ORIG"), valor(a.PCOD_FIL_ORIG)},
            {QStringLiteral("CHAVEACESSO"), valor(a.PCHAVEACESSO)},
            {QStringLiteral("ST_BASE_ICMS"), valor(a.PST_BASE_ICMS)},
            {QStringLiteral("ST_VR_ICMS"), valor(a.PST_VR_ICMS)},
            {QStringLiteral("ST_ICMS_ANTECIP"), valor(a.PST_ICMS_ANTECIP)},
            {QStringLiteral("ESPECIE"), valor(a.PESPECIE)},
            {QStringLiteral("ESTOQUE_NF"), valor(a.PESTOQUE_NF)},
            {QStringLiteral("NF_USOCONSUMO"), valor(a.PNF_USOCONSUMO)},
            {QStringLiteral("VR_PIS"), valor(a.PVR_PIS)},
            {QStringLiteral("VR_COFINS"), valor(a.PVR_COFINS)},
            {QStringLiteral("VR_FRETE"), valor(a.PVR_FRETE)},
            {QStringLiteral("VR_SEGURO"), valor(a.PVR_SEGURO)},
            {QStringLiteral("VR_DESP_ACESSORIAS"), valor(a.PVR_DESP_ACESSORIAS)},
            {QStringLiteral("VR_DESCONTO"), valor(a.PVR_DESCONTO)},
            {QStringLiteral("COBRANCA"), valor(a.PCOBRANCA)},
            {QStringLiteral("INTEGRA_STORE"), valor(a.PINTEGRA_STORE)},
            {QStringLiteral("NOME_ARQ_XML_NFE_ENTRADA"), valor(a.PNOME_ARQ_XML_NFE_ENTRADA)},
            {QStringLiteral("USUARIO_CRIACAO"), valor(a.PUSUARIO_CRIACAO)},
            {QStringLiteral("DATAHORA_CRIACAO"), valor(a.PDATAHORA_CRIACAO)},
            {QStringLiteral("CHAVE_FISCAL_ELETRONICA_REF"), valor(a.PCHAVE_FISCAL_ELETRONICA_REF)},
            {QStringLiteral("FLAG_CLI_FORN"), valor(a.PFLAG_CLI_FORN)},
            {QStringLiteral("CPG"), valor(a.PCPG)},
            {QStringLiteral("COD_BARRAS"), valor(a.PCOD_BARRAS)},
            {QStringLiteral("VLR_TOT_FCP_ST"), valor(a.PVLR_TOT_FCP_ST)},
            {QStringLiteral("VLR_TOT_FCP"), valor(a.PVLR_TOT_FCP)},
            {QStringLiteral("CRT_EMIT"), valor(a.PCRT_EMIT)}
    };
}

Columns itemColumns(const PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args &a)
{
    return {
            {QStringLiteral("COD_EMP"), valor(a.PCOD_EMP)},
            {QStringLiteral("LANC"), valor(a.PLANC)},
            {QStringLiteral("ITEM"), valor(a.PITEM)},
            {QStringLiteral("COD_PROD"), valor(a.PCOD_PROD)},
            {QStringLiteral("COD_PROD_NFE"), valor(a.PCOD_PROD_NFE)},
            {QStringLiteral("DESC_PROD_NFE"), valor(a.PDESC_PROD_NFE)},
            {QStringLiteral("QTD"), valor(a.PQTD)},
            {QStringLiteral("QTD_NFE"), valor(a.PQTD_NFE)},
            {QStringLiteral("UNID"), valor(a.PUNID)},
            {QStringLiteral("UNID_NFE"), valor(a.PUNID_NFE)},
            {QStringLiteral("VR_UNIT"), valor(a.PVR_UNIT)},
            {QStringLiteral("VR_UNIT_NFE"), valor(a.PVR_UNIT_NFE)},
            {QStringLiteral("BC_ICMS"), valor(a.PBC_ICMS)},
            {QStringLiteral("VR_ICMS"), valor(a.PVR_ICMS)},
            {QStringLiteral("ICMS"), valor(a.PICMS)},
            {QStringLiteral("RED_BASE_ICMS"), valor(a.PRED_BASE_ICMS)},
            {QStringLiteral("VR_ICMS_ORIGINAL"), valor(a.PVR_ICMS_ORIGINAL)},
            {QStringLiteral("PERC_IPI"), valor(a.PPERC_IPI)},
            {QStringLiteral("VLR_IPI"), valor(a.PVLR_IPI)},
            {QStringLiteral("ST_PERC_MVA"), valor(a.PST_PERC_MVA)},
            {QStringLiteral("ST_ALIQ_ICMS_INTERNA"), valor(a.PST_ALIQ_ICMS_INTERNA)},
            {QStringLiteral("VR_TOTAL"), valor(a.PVR_TOTAL)},
            {QStringLiteral("VR_TOTAL_NFE"), valor(a.PVR_TOTAL_NFE)},
            {QStringLiteral("ST_RED_BC_OPER_PROP"), valor(a.PST_RED_BC_OPER_PROP)},
            {QStringLiteral("COD_FIL_EST_FISICO"), valor(a.PCOD_FIL_EST_FISICO)},
            {QStringLiteral("CFOP_NFE"), valor(a.PCFOP_NFE)},
            {QStringLiteral("CST"), valor(a.PCST)},
            {QStringLiteral("CST_ICMS_ENFDECLARANTE"), valor(a.PCST_ICMS_ENFDECLARANTE)},
            {QStringLiteral("ALIQ_PIS"), valor(a.PALIQ_PIS)},
            {QStringLiteral("ALIQ_COFINS"), valor(a.PALIQ_COFINS)},
            {QStringLiteral("CST_PIS"), valor(a.PCST_PIS)},
            {QStringLiteral("CST_COFINS"), valor(a.PCST_COFINS)},
            {QStringLiteral("VR_PIS"), valor(a.PVR_PIS)},
            {QStringLiteral("VR_COFINS"), valor(a.PVR_COFINS)},
            {QStringLiteral("ORIG_MERC"), valor(a.PORIG_MERC)},
            {QStringLiteral("BC_ICMS_ST"), valor(a.PBC_ICMS_ST)},
            {QStringLiteral("VR_ICMS_ST"), valor(a.PVR_ICMS_ST)},
            {QStringLiteral("BC_IPI"), valor(a.PBC_IPI)},
            {QStringLiteral("CST_IPI"), valor(a.PCST_IPI)},
            {QStringLiteral("CST_IPI_ENFDECLARANTE"), valor(a.PCST_IPI_ENFDECLARANTE)},
            {QStringLiteral("COD_ENQUAD_IPI"), valor(a.PCOD_ENQUAD_IPI)},
            {QStringLiteral("BC_PIS"), valor(a.PBC_PIS)},
            {QStringLiteral("BC_COFINS"), valor(a.PBC_COFINS)},
            {QStringLiteral("VR_FRETE"), valor(a.PVR_FRETE)},
            {QStringLiteral("VR_SEGURO"), valor(a.PVR_SEGURO)},
            {QStringLiteral("VR_DESCONTO"), valor(a.PVR_DESCONTO)},
            {QStringLiteral("VR_DESPACESS"), valor(a.PVR_DESPACESS)},
            {QStringLiteral("VLR_PAUTA_IPI"), valor(a.PVLR_PAUTA_IPI)},
            {QStringLiteral("QTD_TRIB"), valor(a.PQTD_TRIB)},
            {QStringLiteral("VLR_UNIT_TRIB"), valor(a.PVLR_UNIT_TRIB)},
            {QStringLiteral("UNID_TRIB"), valor(a.PUNID_TRIB)},
            {QStringLiteral("FATOR_QTD_TRIB"), valor(a.PFATOR_QTD_TRIB)},
            {QStringLiteral("VL_BC_ICMS_SN"), valor(a.PVL_BC_ICMS_SN)},
            {QStringLiteral("ALIQ_ICMS_SN"), valor(a.PALIQ_ICMS_SN)},
            {QStringLiteral("VL_ICMS_SN"), valor(a.PVL_ICMS_SN)},
            {QStringLiteral("TIPO_INF_FISCAL"), valor(a.PTIPO_INF_FISCAL)},
            {QStringLiteral("PESQ_TRIB"), valor(a.PPESQ_TRIB)},
            {QStringLiteral("CFOP_CONTRA_PARTIDA"), valor(a.PCFOP_CONTRA_PARTIDA)},
            {QStringLiteral("PED_COMP"), valor(a.PPED_COMP)},
            {QStringLiteral("ITEM_PED_COMP"), valor(a.PITEM_PED_COMP)},
            {QStringLiteral("VLR_BC_FCP_ST"), valor(a.PVLR_BC_FCP_ST)},
            {QStringLiteral("PERC_FCP_ST"), valor(a.PPERC_FCP_ST)},
            {QStringLiteral("VLR_FCP_ST"), valor(a.PVLR_FCP_ST)},
            {QStringLiteral("VLR_BC_FCP"), valor(a.PVLR_BC_FCP)},
            {QStringLiteral("PERC_FCP"), valor(a.PPERC_FCP)},
            {QStringLiteral("VLR_FCP"), valor(a.PVLR_FCP)},
            {QStringLiteral("VR_BASEICMS_ORIGINAL"), valor(a.PVR_BASEICMS_ORIGINAL)}
    };
}

Columns batchColumns(const PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO_Args &a)
{
    return {
            {QStringLiteral("COD_EMP"), valor(a.PCOD_EMP)},
            {QStringLiteral("COD_FIL"), valor(a.PCOD_FIL)},
            {QStringLiteral("LANC"), valor(a.PLANC)},
            {QStringLiteral("COD_PROD"), valor(a.PCOD_PROD)},
            {QStringLiteral("ITEM"), valor(a.PITEM)},
            {QStringLiteral("NUM_LOTE"), valor(a.PNUM_LOTE)},
            {QStringLiteral("DT_VALIDADE"), valor(a.PDT_VALIDADE)},
            {QStringLiteral("DT_FABRICACAO"), valor(a.PDT_FABRICACAO)},
            {QStringLiteral("SLD_INICIAL"), valor(a.PSLD_INICIAL)},
            {QStringLiteral("SAIDAS"), valor(a.PSAIDAS)},
            {QStringLiteral("SLD_FINAL"), valor(a.PSLD_FINAL)},
            {QStringLiteral("LOTE_FORNECEDOR"), valor(a.PLOTE_FORNECEDOR)}
    };
}

// One row of `table`, each value as its column stores it.
void insertRow(db::Database &db, const QString &table, const Columns &columns)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    QStringList names;
    QStringList marks;
    QVariantList values;
    for (const auto &[name, value] : columns) {
        const db::ColumnDef *column = def->column(name);
        if (!column)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(name, table));
        names << column->name;
        marks << QStringLiteral("?");
        values << stored(*column, value);
    }
    // The column names come from the declared schema.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(table, names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

void requireHeader(db::Database &db, qint64 company, qint64 lanc)
{
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND"
                                 " LANC = ?"),
                  {int(company), int(lanc)})
            .toInt() == 0)
        throw Error(QStringLiteral("Rascunho %1 não encontrado.").arg(int(lanc)));
}

} // namespace

bool ExcluiRascunho(db::Database &db, int company, int lanc)
{
    const QVariantList key{company, lanc};
    db::Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM CE_LOTEVALIDADE_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"),
            key);
    db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"),
            key);
    const int removed = db.write(
        QStringLiteral("DELETE FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND LANC = ?"), key);
    tx.commit();
    return removed > 0;
}

void ExcluiRascunhosPorChave(db::Database &db, int company, const QString &chave)
{
    db::Transaction tx(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT LANC FROM CE_MOVIM_RASCUNHO WHERE COD_EMP = ? AND"
                                         " CHAVEACESSO = ?"),
                          {company, chave});
    QList<int> drafts;
    while (q.next())
        drafts << q.value(0).toInt();
    q.finish();
    for (const int lanc : drafts)
        ExcluiRascunho(db, company, lanc);
    tx.commit();
}

PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Result
PRC_ERP_INSERE_CE_MOVIM_RASCUNHO(db::Database &db, const PRC_ERP_INSERE_CE_MOVIM_RASCUNHO_Args &args)
{
    if (args.PCOD_EMP.value_or(0) <= 0)
        throw Error(QStringLiteral("Empresa não informada."));
    db::Transaction tx(db);
    const int lanc = app::ProximoCodigo(db, QStringLiteral("LANC"), kHeader);
    insertRow(db, kHeader, headerColumns(args, lanc));
    tx.commit();
    return {.PLANC = lanc};
}

void PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO(db::Database &db,
                                           const PRC_ERP_INSERE_CE_MOVIM_ITEM_RASCUNHO_Args &args)
{
    requireHeader(db, args.PCOD_EMP.value_or(0), args.PLANC.value_or(0));
    insertRow(db, kItems, itemColumns(args));
}

void PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO(
    db::Database &db, const PRC_ERP_INSERE_CE_LOTEVALIDADE_RASCUNHO_Args &args)
{
    requireHeader(db, args.PCOD_EMP.value_or(0), args.PLANC.value_or(0));
    insertRow(db, kBatches, batchColumns(args));
}

} // namespace tarvo::receipt
