#include "stock/entrada_estoque.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/routines.h"
#include "framework/db/schema.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QStringList>

#include <vector>

namespace tarvo::stock {

namespace {

bool blank(const QVariant &value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty());
}

// The value as the column keeps it on both engines.
QVariant asColumnStores(const db::ColumnDef &column, const QVariant &value)
{
    switch (column.kind) {
    case db::ColumnKind::Integer: {
        if (blank(value))
            return QVariant();
        bool ok = false;
        const qint64 number = value.toString().trimmed().toLongLong(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return number;
    }
    case db::ColumnKind::Numeric:
    case db::ColumnKind::Float: {
        if (blank(value))
            return QVariant();
        // A text that is no number is refused, never stored as 0.
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw ConversionError(QStringLiteral("Valor inválido para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return column.scale >= 0 ? ArredondaValor(number, column.scale) : number;
    }
    case db::ColumnKind::Date:
    case db::ColumnKind::Timestamp: {
        if (blank(value))
            return QVariant();
        const QDateTime when = db::toDateTime(value);
        if (!when.isValid())
            throw ConversionError(QStringLiteral("Data inválida para a coluna %1: \"%2\".")
                                      .arg(column.name, value.toString()));
        return when;
    }
    case db::ColumnKind::Text:
        if (value.isNull())
            return QVariant();
        if (column.length > 0 && value.toString().size() > column.length)
            throw ConversionError(
                QStringLiteral("Valor longo demais para a coluna %1: %2 caracteres, o máximo é %3.")
                    .arg(column.name)
                    .arg(value.toString().size())
                    .arg(column.length));
        return value.toString();
    case db::ColumnKind::Blob:
        return value;
    }
    return value;
}

// The parameters of the movement writers, each filling the column of its name.
const QStringList kCabecalho = {
    u"COD_EMP"_qs, u"LANC"_qs, u"DATA"_qs, u"COD_DIV"_qs, u"COD_FORN"_qs, u"DOC"_qs,
    u"DT_EMISSAO"_qs, u"DT_SAIDA"_qs, u"CFOP"_qs, u"CPG"_qs, u"LOTE"_qs, u"TIPO"_qs,
    u"COD_PEDIDO"_qs, u"COBRANCA"_qs, u"FISCAL"_qs, u"VR_PRODUTOS"_qs, u"VR_ICMS"_qs, u"OBS"_qs,
    u"FLAG"_qs, u"BC_ICMS"_qs, u"MODELO"_qs, u"SERIE"_qs, u"EMITENTE"_qs, u"VLR_TOT_IPI"_qs,
    u"VLR_TOT_PRODUTOS"_qs, u"COD_FIL_DEST"_qs, u"ESPECIE"_qs, u"ST_BASE_ICMS"_qs,
    u"ST_VR_ICMS"_qs, u"ST_ICMS_ANTECIP"_qs, u"VR_LV_CONTABIL"_qs, u"VR_LV_BASE_CALC_ICMS"_qs,
    u"VR_LV_OUTRAS"_qs, u"VR_LV_ISENTAS"_qs, u"VR_LV_ICMS"_qs, u"ESTOQUE_NF"_qs,
    u"NF_USOCONSUMO"_qs, u"CHAVE_FISCAL_ELETRONICA"_qs, u"NOME_ARQ_XML_NFE_ENTRADA"_qs,
    u"USUARIO_INC"_qs, u"USUARIO_ALT"_qs, u"DATA_INC"_qs, u"DATA_ALT"_qs, u"COD_LANC_ORIG"_qs,
    u"VR_PIS"_qs, u"VR_COFINS"_qs, u"VR_FRETE"_qs, u"VR_SEGURO"_qs, u"VR_DESP_ACESSORIAS"_qs,
    u"VR_DESCONTO"_qs, u"TIPO_MOVTO_DEVOL"_qs, u"NF_COMPLEMENTAR"_qs, u"LANC_COMPLEMENTO"_qs,
    u"INTEGRADO_STORE"_qs, u"INTEGRA_STORE"_qs, u"CHAVE_FISCAL_ELETRONICA_REF"_qs,
    u"COD_BARRAS"_qs, u"VLR_TOT_FCP_ST"_qs, u"VLR_TOT_FCP"_qs, u"TIPO_CTE"_qs, u"TIPO_FRETE"_qs,
    u"IND_NAT_FRT"_qs, u"COD_MUN_ORIG"_qs, u"COD_MUN_DEST"_qs};

const QStringList kItem = {
    u"COD_EMP"_qs, u"LANC"_qs, u"ITEM"_qs, u"PRODUTO"_qs, u"QTD"_qs, u"VRUNIT"_qs, u"DT_VAL"_qs,
    u"SALDO"_qs, u"FLAG"_qs, u"VR_VENDA"_qs, u"VR_VENDA_ORIG"_qs, u"COD_FIL_PEDVDA"_qs,
    u"COD_PEDVDA"_qs, u"ITEM_PEDVDA"_qs, u"ICMS"_qs, u"RED_BASE_ICMS"_qs, u"PERC_IPI"_qs,
    u"VLR_IPI"_qs, u"COD_FIL_EST_FISICO"_qs, u"ST_PERC_MVA"_qs, u"ST_ALIQ_ICMS_INTERNA"_qs,
    u"CFOP_NFE"_qs, u"CST"_qs, u"ST_RED_BC_OPER_PROP"_qs, u"VR_LV_CONTABIL"_qs,
    u"VR_LV_BASE_CALC_ICMS"_qs, u"VR_LV_OUTRAS"_qs, u"VR_LV_ISENTAS"_qs, u"VR_LV_ICMS"_qs,
    u"VR_TOTAL"_qs, u"DT_PRECIFICACAO"_qs, u"USUARIO_PRECIFICACAO"_qs, u"CST_PIS"_qs,
    u"CST_COFINS"_qs, u"ALIQ_PIS"_qs, u"ALIQ_COFINS"_qs, u"VR_PIS"_qs, u"VR_COFINS"_qs,
    u"ORIG_MERC"_qs, u"BC_ICMS_ST"_qs, u"VR_ICMS_ST"_qs, u"BC_IPI"_qs, u"CST_IPI"_qs,
    u"COD_ENQUAD_IPI"_qs, u"BC_PIS"_qs, u"BC_COFINS"_qs, u"VR_FRETE"_qs, u"VR_SEGURO"_qs,
    u"VR_DESCONTO"_qs, u"VR_DESPACESS"_qs, u"QTD_ORIG"_qs, u"VRUNIT_ORIG"_qs, u"UNID_ORIG"_qs,
    u"CST_ICMS_ENFDECLARANTE"_qs, u"CST_IPI_ENFDECLARANTE"_qs, u"VLR_PAUTA_IPI"_qs,
    u"VLR_UNIT_TRIB"_qs, u"UNID_TRIB"_qs, u"FATOR_QTD_TRIB"_qs, u"QTD_TRIB"_qs,
    u"COD_CONTA_CONTABIL"_qs, u"VLR_BC_FCP_ST"_qs, u"PERC_FCP_ST"_qs, u"VLR_FCP_ST"_qs,
    u"VLR_BC_FCP"_qs, u"PERC_FCP"_qs, u"VLR_FCP"_qs, u"VR_ICMS_ORIGINAL"_qs};

// The statement of one map of columns (its keys in their order) over a declared table, made
// once per thread: a save writes its hundreds of items with the same columns each time.
struct EscritaPreparada {
    const db::TableDef *tabela = nullptr;
    QStringList chave; // empty for an insert
    qsizetype prefixo = 0; // characters before the column's name in each key
    QStringList nomes; // the map's keys, as given
    QList<qsizetype> colunas; // their place in the table's columns
    QStringList nomesColunas; // and their names then
    QString sql;
};

// Whether the statement was made from this table's declaration of these columns: a schema
// registered again may move or change them.
bool serve(const EscritaPreparada &e, const db::TableDef *def, const QStringList &chave,
           qsizetype prefixo, const QVariantMap &columns)
{
    if (e.tabela != def || e.prefixo != prefixo || e.chave != chave ||
        e.nomes.size() != columns.size())
        return false;
    qsizetype i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        const qsizetype c = e.colunas.at(i);
        if (it.key() != e.nomes.at(i) || c >= def->columns.size() ||
            def->columns.at(c).name != e.nomesColunas.at(i))
            return false;
    }
    return true;
}

// `prefixo`: the keys name their columns after that many characters (a routine's "@P").
const EscritaPreparada &escrita(const QString &table, const QVariantMap &columns,
                                const QStringList &key, qsizetype prefixo = 0)
{
    const db::TableDef *def = db::findTable(table);
    if (!def)
        throw Error(QStringLiteral("Tabela %1 não declarada.").arg(table));
    thread_local std::vector<EscritaPreparada> feitas;
    for (const EscritaPreparada &e : feitas)
        if (serve(e, def, key, prefixo, columns))
            return e;
    EscritaPreparada e;
    e.tabela = def;
    e.chave = key;
    e.prefixo = prefixo;
    QStringList names;
    QStringList sets;
    QStringList where;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
        const QString nome = it.key().mid(prefixo);
        const db::ColumnDef *column = def->column(nome.toUpper());
        if (!column)
            throw Error(QStringLiteral("Coluna %1 não declarada em %2.").arg(nome, table));
        e.nomes << it.key();
        e.colunas << qsizetype(column - def->columns.constData());
        e.nomesColunas << column->name;
        names << column->name;
        if (key.contains(column->name))
            where << column->name + QStringLiteral(" = ?");
        else
            sets << column->name + QStringLiteral(" = ?");
    }
    // The names come from the declared schema only.
    if (key.isEmpty())
        e.sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(table, names.join(QStringLiteral(", ")),
                         QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
    else if (where.size() == key.size() && !sets.isEmpty())
        e.sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                    .arg(table, sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
    // A few shapes a thread writes, kept the last used first.
    constexpr size_t kFeitas = 8;
    if (feitas.size() >= kFeitas)
        feitas.pop_back();
    feitas.insert(feitas.begin(), std::move(e));
    return feitas.front();
}

void insertRow(db::Database &db, const QString &table, const QVariantMap &columns,
               qsizetype prefixo = 0)
{
    const EscritaPreparada &e = escrita(table, columns, {}, prefixo);
    QVariantList values;
    values.reserve(columns.size());
    qsizetype i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i)
        values << asColumnStores(e.tabela->columns.at(e.colunas.at(i)), it.value());
    db.write(e.sql, values);
}

// UPDATE by the key columns, which the map must hold; 0 rows is a fault of the caller.
void updateRow(db::Database &db, const QString &table, const QVariantMap &columns,
               const QStringList &key, qsizetype prefixo = 0)
{
    const EscritaPreparada &e = escrita(table, columns, key, prefixo);
    QVariantList values;
    QVariantList keyValues;
    qsizetype i = 0;
    for (auto it = columns.cbegin(); it != columns.cend(); ++it, ++i) {
        const db::ColumnDef &column = e.tabela->columns.at(e.colunas.at(i));
        (key.contains(column.name) ? keyValues : values) << asColumnStores(column, it.value());
    }
    if (keyValues.size() != key.size())
        throw Error(QStringLiteral("Chave incompleta para alterar %1.").arg(table));
    if (values.isEmpty())
        return;
    if (db.write(e.sql, values + keyValues) == 0)
        throw Error(QStringLiteral("Registro de %1 não encontrado para alteração.").arg(table));
}

} // namespace

int ProximoLancamentoEntrada(db::Database &db, int empresa)
{
    return app::ProximoCodigoEmpresa(db, QStringLiteral("LANC"), QStringLiteral("CE_MOVIM"),
                                     empresa);
}

void AtualizaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC")});
}

void AtualizaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    updateRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ITEM")});
}

void GravaCabecalhoEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM"), colunas);
}

void GravaItemEntrada(db::Database &db, const QVariantMap &colunas)
{
    insertRow(db, QStringLiteral("CE_MOVIM_ITEM"), colunas);
}

void GravaItemEntradaDeParametros(db::Database &db, const QVariantMap &parametros)
{
    insertRow(db, QStringLiteral("CE_MOVIM_ITEM"), parametros, 2);
}

void AtualizaItemEntradaDeParametros(db::Database &db, const QVariantMap &parametros)
{
    updateRow(db, QStringLiteral("CE_MOVIM_ITEM"), parametros,
              {QStringLiteral("COD_EMP"), QStringLiteral("LANC"), QStringLiteral("ITEM")}, 2);
}

QString SaldoMovidoEntrada(db::Database &db, int empresa, const QString &cfop, bool usoConsumo,
                           bool apenasEstoqueNF, bool fiscal)
{
    if (usoConsumo)
        return QString();
    QSqlQuery cfo = db.exec(QStringLiteral("SELECT MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ? AND"
                                           " COD_FISCAL = ?"),
                            {empresa, cfop.trimmed()});
    const bool movimenta = !cfo.next() || cfo.value(0).toString().trimmed() != QLatin1String("N");
    cfo.finish();
    if (!movimenta)
        return QString();
    if (apenasEstoqueNF)
        return QStringLiteral("1");
    return fiscal ? QStringLiteral("2") : QStringLiteral("0");
}

} // namespace tarvo::stock

namespace tarvo::stock {

namespace {

QString parametro(const QString &coluna)
{
    return QStringLiteral("@P") + coluna;
}

// The routine's values as the writer's columns.
QVariantMap colunas(const db::RoutineContext &call, const QStringList &nomes)
{
    QVariantMap c;
    for (const QString &n : nomes)
        c.insert(n, call.param(parametro(n)));
    return c;
}

// Only the columns whose parameters the caller passed: an alteration keeps what it was not
// given (a freight bill's CT-e type, freight type and nature under the general movement).
QVariantMap colunasDadas(const db::RoutineContext &call, const QStringList &nomes)
{
    QVariantMap c;
    for (const QString &n : nomes)
        if (call.given(parametro(n)))
            c.insert(n, call.param(parametro(n)));
    return c;
}

// The same, keeping the "@P" names the parameter writers read.
QVariantMap parametrosDados(const db::RoutineContext &call, const QStringList &nomes)
{
    QVariantMap p;
    for (const QString &n : nomes)
        if (call.given(parametro(n)))
            p.insert(parametro(n), call.param(parametro(n)));
    return p;
}

QList<db::RoutineParameter> parametros(const QStringList &nomes)
{
    QList<db::RoutineParameter> lista;
    for (const QString &n : nomes)
        lista << db::RoutineParameter{parametro(n), QMetaType::QVariant, false};
    return lista;
}

} // namespace

const QStringList &ColunasCabecalhoEntrada()
{
    return kCabecalho;
}

const QStringList &ColunasItemEntrada()
{
    return kItem;
}

void registerEscritaEntradaRoutines()
{
    db::registerRoutine({u"SP_ERP_INSERT_CE_MOVIM"_qs, parametros(kCabecalho),
                         [](db::RoutineContext &call) {
                             GravaCabecalhoEntrada(call.db(), colunas(call, kCabecalho));
                         }});
    db::registerRoutine({u"SP_ERP_UPDATE_CE_MOVIM"_qs, parametros(kCabecalho),
                         [](db::RoutineContext &call) {
                             AtualizaCabecalhoEntrada(call.db(), colunasDadas(call, kCabecalho));
                         }});
    db::registerRoutine({u"SP_ERP_INSERT_CE_MOVIM_ITEM"_qs, parametros(kItem),
                         [](db::RoutineContext &call) {
                             GravaItemEntradaDeParametros(call.db(), call.values());
                         }});
    db::registerRoutine(
        {u"SP_ERP_UPDATE_CE_MOVIM_ITEM"_qs, parametros(kItem), [](db::RoutineContext &call) {
             AtualizaItemEntradaDeParametros(call.db(), parametrosDados(call, kItem));
         }});
}

} // namespace tarvo::stock
