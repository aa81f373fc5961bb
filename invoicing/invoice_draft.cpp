#include "invoicing/invoice_draft.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/db/transaction.h"

#include <QStringList>

#include <cmath>
#include <limits>

namespace tarvo::invoicing {

RegistroNf &RegistroNf::set(const QString &column, const QVariant &value)
{
    valores_.insert(column.toUpper(), value);
    return *this;
}

QVariant RegistroNf::value(const QString &column) const
{
    const QString name = column.toUpper();
    const auto it = valores_.constFind(name);
    if (it != valores_.constEnd())
        return *it;
    confere(name);
    return {};
}

bool RegistroNf::has(const QString &column) const
{
    const auto it = valores_.constFind(column.toUpper());
    if (it == valores_.constEnd())
        confere(column.toUpper());
    return it != valores_.constEnd() && !it->isNull();
}

void RegistroNf::confere(const QString &column) const
{
    if (tabela_.isEmpty())
        return;
    // A process that registered no schema (a unit test of a computation) has nothing to check
    // against; the program always has one.
    const db::TableDef *t = db::findTable(tabela_);
    if (t && !t->column(column))
        throw Error(QStringLiteral("Campo '%1' não encontrado na tabela %2.").arg(column, tabela_));
}

namespace {

struct Linha {
    QString table;
    QVariantMap values; // keys first, then the record's columns
};

const db::TableDef &declared(const QString &table)
{
    const db::TableDef *t = db::findTable(table);
    if (!t)
        throw Error(QStringLiteral("Tabela %1 não declarada no esquema.").arg(table));
    return *t;
}

// The record's non-null values over the keys the draft gives.
Linha linha(const QString &table, const QVariantMap &keys, const RegistroNf &record)
{
    const db::TableDef &t = declared(table);
    Linha out{t.name, {}};
    for (auto it = record.valores().constBegin(); it != record.valores().constEnd(); ++it) {
        const db::ColumnDef *c = t.column(it.key());
        if (!c)
            throw Error(QStringLiteral("Coluna %1 não existe em %2.").arg(it.key(), t.name));
        if (it->isNull() || keys.contains(c->name))
            continue;
        if (c->kind == db::ColumnKind::Numeric && c->scale >= 0)
            out.values.insert(c->name, ArredondaValor(it->toDouble(), c->scale));
        else
            out.values.insert(c->name, *it);
    }
    for (auto it = keys.constBegin(); it != keys.constEnd(); ++it)
        out.values.insert(it.key(), *it);
    return out;
}

void insere(db::Database &db, const Linha &l)
{
    QStringList marks;
    QVariantList params;
    for (auto it = l.values.constBegin(); it != l.values.constEnd(); ++it) {
        marks << QStringLiteral("?");
        params << *it;
    }
    // Table and column names come from the declared schema, never from outside input.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(l.table, QStringList(l.values.keys()).join(QStringLiteral(", ")),
                     marks.join(QStringLiteral(", "))),
            params);
}

} // namespace

void InsereRegistroNf(db::Database &db, const QString &tabela, const QVariantMap &chaves,
                      const RegistroNf &registro)
{
    const Linha l = linha(tabela, chaves, registro);
    try {
        insere(db, l);
    } catch (const db::DbError &e) {
        throw FalhaGravacaoNf(l.table, e.originalMessage(), QStringLiteral("DbError"));
    }
}

int GravaRascunhoNf(db::Database &db, RascunhoNf &r, int codLancMantido)
{
    // Every row is checked against its table before the first statement runs.
    const auto invoiceKeys = [&r](int codLanc) {
        return QVariantMap{{QStringLiteral("COD_EMP"), r.codEmp},
                           {QStringLiteral("COD_DIV"), r.codDiv},
                           {QStringLiteral("COD_LANC"), codLanc}};
    };
    const auto itemKeys = [&](int codLanc, int item) {
        QVariantMap k = invoiceKeys(codLanc);
        k.insert(QStringLiteral("ITEM"), item);
        return k;
    };
    const auto rows = [&](int codLanc) {
        std::vector<Linha> out;
        out.push_back(linha(QStringLiteral("NF_LANC"), invoiceKeys(codLanc), r.cabecalho));
        for (const ItemRascunhoNf &item : r.itens) {
            out.push_back(
                linha(QStringLiteral("NF_LANC_ITEM"), itemKeys(codLanc, item.item), item.campos));
            int seq = 0;
            for (const RegistroNf &lote : item.lotes) {
                ++seq;
                QVariantMap k = itemKeys(codLanc, item.item);
                k.insert(QStringLiteral("SEQ"), lote.has(QStringLiteral("SEQ"))
                                                    ? lote.value(QStringLiteral("SEQ")).toInt()
                                                    : seq);
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LOTE_MED"), k, lote));
            }
            if (item.lei)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_LEIS"),
                                    itemKeys(codLanc, item.item), *item.lei));
            if (item.partilhaUfDest)
                out.push_back(linha(QStringLiteral("NF_LANC_ITEM_ICMS_UF_DEST"),
                                    itemKeys(codLanc, item.item), *item.partilhaUfDest));
        }
        for (const RegistroNf &p : r.pedidos)
            out.push_back(linha(QStringLiteral("NF_PEDIDO"), invoiceKeys(codLanc), p));
        for (const RegistroNf &s : r.segregacoes)
            out.push_back(linha(QStringLiteral("NF_SEGREGACAO"),
                                {{QStringLiteral("COD_EMP"), r.codEmp},
                                 {QStringLiteral("COD_DIV_NF"), r.codDiv},
                                 {QStringLiteral("COD_LANC"), codLanc}},
                                s));
        for (const RegistroNf &p : r.parcelas)
            out.push_back(linha(QStringLiteral("NF_FATURA"), invoiceKeys(codLanc), p));
        return out;
    };
    rows(0); // refuses an unknown column before anything is reserved or written

    db::Transaction tx(db);
    const int codLanc =
        codLancMantido > 0
            ? codLancMantido
            : app::ProximoCodigo(db, QStringLiteral("COD_LANC"), QStringLiteral("NF_LANC"));
    for (const Linha &l : rows(codLanc)) {
        try {
            insere(db, l);
        } catch (const db::DbError &e) {
            throw FalhaGravacaoNf(l.table, e.originalMessage(), QStringLiteral("DbError"));
        }
    }
    tx.commit();
    r.codLanc = codLanc;
    return codLanc;
}

namespace {

// A row writer's record: its keys go as given (null included), its other columns only when
// not null; a column the table does not declare is refused as the routine's parameter was.
void insereLinhaDaTabela(db::Database &db, const QString &rotina, const QString &tabela,
                         const RegistroNf &colunas, int *codLanc = nullptr)
{
    const db::TableDef &def = declared(tabela);
    RegistroNf record(def.name);
    QVariantMap keyValues;
    for (const QString &k : def.primaryKey)
        keyValues.insert(k, QVariant());
    for (auto it = colunas.valores().constBegin(); it != colunas.valores().constEnd(); ++it) {
        if (!def.column(it.key()))
            throw Error(QStringLiteral("Parâmetro %1 não existe no procedimento %2.")
                            .arg(QStringLiteral("@P") + it.key(), rotina));
        if (keyValues.contains(it.key()))
            keyValues.insert(it.key(), *it);
        else if (!it->isNull())
            record.set(it.key(), *it);
    }
    if (codLanc) {
        int codigo = keyValues.value(QStringLiteral("COD_LANC")).toInt();
        if (codigo <= 0)
            codigo = app::ProximoCodigo(db, QStringLiteral("COD_LANC"), def.name);
        keyValues.insert(QStringLiteral("COD_LANC"), codigo);
        *codLanc = codigo;
    }
    InsereRegistroNf(db, def.name, keyValues, record);
}

} // namespace

RegistroNf::RegistroNf(QString tabela, const QVariantMap &valores) : tabela_(std::move(tabela))
{
    for (auto it = valores.constBegin(); it != valores.constEnd(); ++it)
        set(it.key(), *it);
}

SP_ERP_INSERE_NF_LANC_Result SP_ERP_INSERE_NF_LANC(db::Database &db, const RegistroNf &colunas)
{
    db::Transaction tx(db);
    SP_ERP_INSERE_NF_LANC_Result r;
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_LANC"), QStringLiteral("NF_LANC"),
                        colunas, &r.PCOD_LANC);
    tx.commit();
    return r;
}

void SP_ERP_INSERE_NF_LANC_ITEM(db::Database &db, const RegistroNf &colunas)
{
    insereLinhaDaTabela(db, QStringLiteral("SP_ERP_INSERE_NF_LANC_ITEM"),
                        QStringLiteral("NF_LANC_ITEM"), colunas);
}

namespace {

bool semValor(const QVariant &valor)
{
    return valor.isNull() ||
           (valor.typeId() == QMetaType::QString && valor.toString().trimmed().isEmpty());
}

[[noreturn]] void recusaValor(const QVariant &valor, const QString &coluna)
{
    throw Error(QStringLiteral("Valor inválido para %1: \"%2\".").arg(coluna, valor.toString()));
}

} // namespace

std::optional<int> InteiroOuNulo(const QVariant &valor, const QString &coluna)
{
    if (semValor(valor))
        return std::nullopt;
    bool ok = false;
    // "3.0" or 3.0 is a whole number; 3.7 is none.
    const double d = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok)
                                                          : valor.toDouble(&ok);
    if (!ok || d != std::trunc(d) || std::abs(d) > double(std::numeric_limits<int>::max()))
        recusaValor(valor, coluna);
    return int(d);
}

std::optional<double> NumeroOuNulo(const QVariant &valor, const QString &coluna)
{
    if (semValor(valor))
        return std::nullopt;
    bool ok = false;
    const double n = valor.typeId() == QMetaType::QString ? valor.toString().trimmed().toDouble(&ok)
                                                          : valor.toDouble(&ok);
    if (!ok || !std::isfinite(n))
        recusaValor(valor, coluna);
    return n;
}

namespace {

// A typed writer's columns as the record its table's writer reads: a column without a value
// (an unset optional, a null text, an invalid date) is left out, as a null one was.
class Colunas {
public:
    explicit Colunas(const char *tabela) : registro_(QLatin1String(tabela)) {}
    Colunas &operator()(const char *coluna, int v) { return poe(coluna, v); }
    Colunas &operator()(const char *coluna, const std::optional<int> &v)
    {
        return v ? poe(coluna, *v) : *this;
    }
    Colunas &operator()(const char *coluna, const std::optional<double> &v)
    {
        return v ? poe(coluna, *v) : *this;
    }
    Colunas &operator()(const char *coluna, const QString &v)
    {
        return v.isNull() ? *this : poe(coluna, v);
    }
    Colunas &operator()(const char *coluna, const QDateTime &v)
    {
        return v.isValid() ? poe(coluna, v) : *this;
    }
    const RegistroNf &registro() const { return registro_; }

private:
    Colunas &poe(const char *coluna, const QVariant &v)
    {
        registro_.set(QLatin1String(coluna), v);
        return *this;
    }
    RegistroNf registro_;
};

void insereColunas(db::Database &db, const char *rotina, const Colunas &c)
{
    insereLinhaDaTabela(db, QLatin1String(rotina), c.registro().tabela(), c.registro());
}

} // namespace

void PRC_ERP_INSERE_NF_LANC_ITEM_LEIS(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_ITEM_LEIS_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_ITEM_LEIS",
                  Colunas("NF_LANC_ITEM_LEIS")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("COD_PROD", a.PCOD_PROD)(
                      "COD_LEI", a.PCOD_LEI)("DECRETO", a.PDECRETO)(
                      "COD_FISCAL_UTIL", a.PCOD_FISCAL_UTIL)("COD_FISCAL_ORIG", a.PCOD_FISCAL_ORIG)(
                      "ALIQ_ICMS_UTIL", a.PALIQ_ICMS_UTIL)("ALIQ_ICMS_ORIG", a.PALIQ_ICMS_ORIG)(
                      "RED_BC_ICMS_UTIL", a.PRED_BC_ICMS_UTIL)(
                      "RED_BC_ICMS_ORIG", a.PRED_BC_ICMS_ORIG)("ALIQ_MVA_UTIL", a.PALIQ_MVA_UTIL)(
                      "ALIQ_MVA_ORIG", a.PALIQ_MVA_ORIG)("ALIQ_ICMS_ST_UTIL", a.PALIQ_ICMS_ST_UTIL)(
                      "ALIQ_ICMS_ST_ORIG", a.PALIQ_ICMS_ST_ORIG)(
                      "RED_BC_ICMS_ST_UTIL", a.PRED_BC_ICMS_ST_UTIL)(
                      "RED_BC_ICMS_ST_ORIG", a.PRED_BC_ICMS_ST_ORIG)(
                      "CFOP_AUX_UTIL", a.PCFOP_AUX_UTIL)("CFOP_AUX_ORIG", a.PCFOP_AUX_ORIG)(
                      "CST_UTIL", a.PCST_UTIL)("CST_ORIG", a.PCST_ORIG));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST(db::Database &db,
                                              const PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_ITEM_ICMS_UF_DEST",
                  Colunas("NF_LANC_ITEM_ICMS_UF_DEST")("COD_EMP", a.PCOD_EMP)(
                      "COD_DIV", a.PCOD_DIV)("COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)(
                      "COD_PROD", a.PCOD_PROD)("VL_BC", a.PVL_BC)("ALIQ_FCP", a.PALIQ_FCP)(
                      "ALIQ_ICMS_UF_DEST", a.PALIQ_ICMS_UF_DEST)(
                      "ALIQ_ICMS_INTER", a.PALIQ_ICMS_INTER)(
                      "ALIQ_ICMS_INTER_PART", a.PALIQ_ICMS_INTER_PART)("VL_FCP", a.PVL_FCP)(
                      "VL_ICMS_UF_DEST", a.PVL_ICMS_UF_DEST)("VL_ICMS_UF_REMET", a.PVL_ICMS_UF_REMET)(
                      "BC_FCP_ST", a.PBC_FCP_ST)("VL_FCP_ST", a.PVL_FCP_ST)("BC_FCP", a.PBC_FCP));
}

void SP_ERP_INSERE_NF_PEDIDO(db::Database &db, const SP_ERP_INSERE_NF_PEDIDO_Args &a)
{
    insereColunas(db, "SP_ERP_INSERE_NF_PEDIDO",
                  Colunas("NF_PEDIDO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("COD_PED", a.PCOD_PED)("PED_DESC", a.PPED_DESC));
}

void PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF(db::Database &db,
                                       const PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_DEV_TOTAL_PEDNF",
                  Colunas("NF_DEV_TOTAL_PEDNF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("COD_PED", a.PCOD_PED));
}

void PRC_ERP_INSERE_NF_SEGREGACAO(db::Database &db, const PRC_ERP_INSERE_NF_SEGREGACAO_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_SEGREGACAO",
                  Colunas("NF_SEGREGACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV_NF", a.PCOD_DIV_NF)(
                      "COD_LANC", a.PCOD_LANC)("COD_DIV_PED", a.PCOD_DIV_PED)(
                      "COD_PED", a.PCOD_PED)("USUARIO", a.PUSUARIO)("DATAHORA", a.PDATAHORA)(
                      "VR_NF", a.PVR_NF)("VR_PEDIDO", a.PVR_PEDIDO)("COD_VEND", a.PCOD_VEND)(
                      "BC_COMISSAO", a.PBC_COMISSAO)("VR_COMISSAO", a.PVR_COMISSAO));
}

void PRC_ERP_INSERE_NF_LANC_CUPOM_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_CUPOM_REF_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_CUPOM_REF",
                  Colunas("NF_LANC_CUPOM_REF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("COD_ECF", a.PCOD_ECF)("NUM_CUPOM", a.PNUM_CUPOM)(
                      "DATA", a.PDATA)("MODELO", a.PMODELO));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI(db::Database &db, const PRC_ERP_INSERE_NF_LANC_ITEM_DI_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_ITEM_DI",
                  Colunas("NF_LANC_ITEM_DI")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("NUM_DI", a.PNUM_DI)(
                      "DATA_DI", a.PDATA_DI)("TIPO_DOC_DI", a.PTIPO_DOC_DI)(
                      "VLR_PAGO_PIS", a.PVLR_PAGO_PIS)("VLR_PAGO_COFINS", a.PVLR_PAGO_COFINS)(
                      "NUM_ATO_DRAWBACK", a.PNUM_ATO_DRAWBACK)("TIPO_INTERMEDIO", a.PTIPO_INTERMEDIO)(
                      "CNPJ_ADQUIRENTE", a.PCNPJ_ADQUIRENTE)("UF_ADQUIRENTE", a.PUF_ADQUIRENTE)(
                      "DATA_DESEMB", a.PDATA_DESEMB)("LOCAL_DESEMB", a.PLOCAL_DESEMB)(
                      "UF_DESEMB", a.PUF_DESEMB)("COD_EXPORTADOR", a.PCOD_EXPORTADOR)(
                      "VIA_TRANSP", a.PVIA_TRANSP)("VR_AFRMM", a.PVR_AFRMM));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI(db::Database &db,
                                        const PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_ITEM_DI_ADI",
                  Colunas("NF_LANC_ITEM_DI_ADI")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("NUM_DI", a.PNUM_DI)(
                      "NUM_ADICAO", a.PNUM_ADICAO)("NUM_ADICAO_SEQ", a.PNUM_ADICAO_SEQ)(
                      "COD_FABRIC", a.PCOD_FABRIC)("VLR_DESC_DI", a.PVLR_DESC_DI)(
                      "NUM_ATO_DRAWBACK", a.PNUM_ATO_DRAWBACK));
}

void PRC_ERP_INSERE_NF_LANC_EXPORTACAO(db::Database &db,
                                       const PRC_ERP_INSERE_NF_LANC_EXPORTACAO_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_EXPORTACAO",
                  Colunas("NF_LANC_EXPORTACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("UF_SAIDA_PAIS", a.PUF_SAIDA_PAIS)(
                      "LOCAL_EXPORTACAO", a.PLOCAL_EXPORTACAO)("LOCAL_DESPACHO", a.PLOCAL_DESPACHO));
}

void PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO(db::Database &db,
                                            const PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_ITEM_EXPORTACAO",
                  Colunas("NF_LANC_ITEM_EXPORTACAO")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("SEQ", a.PSEQ)(
                      "NUM_DRAWBACK", a.PNUM_DRAWBACK)("REG_EXPORTACAO", a.PREG_EXPORTACAO)(
                      "CHAVE_ACESSO_NFE", a.PCHAVE_ACESSO_NFE)("QTD_EXPORTADA", a.PQTD_EXPORTADA));
}

void PRC_ERP_INSERE_NF_LANC_DEVOL_REF(db::Database &db,
                                      const PRC_ERP_INSERE_NF_LANC_DEVOL_REF_Args &a)
{
    insereColunas(db, "PRC_ERP_INSERE_NF_LANC_DEVOL_REF",
                  Colunas("NF_LANC_DEVOL_REF")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("TIPO_REF", a.PTIPO_REF)(
                      "COD_DIV_REF", a.PCOD_DIV_REF)("COD_LANC_REF", a.PCOD_LANC_REF)(
                      "NF_REF", a.PNF_REF)("NFE_CHAVEACESSO_REF", a.PNFE_CHAVEACESSO_REF)(
                      "GER_ASS_DEV", a.PGER_ASS_DEV));
}

void SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED(db::Database &db,
                                         const SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED_Args &a)
{
    insereColunas(db, "SP_ERP_INSERE_NF_LANC_ITEM_LOTE_MED",
                  Colunas("NF_LANC_ITEM_LOTE_MED")("COD_EMP", a.PCOD_EMP)("COD_DIV", a.PCOD_DIV)(
                      "COD_LANC", a.PCOD_LANC)("ITEM", a.PITEM)("SEQ", a.PSEQ)(
                      "COD_PROD", a.PCOD_PROD)("LOTE", a.PLOTE)("QTD", a.PQTD)(
                      "DT_FABRIC", a.PDT_FABRIC)("DT_VALIDADE", a.PDT_VALIDADE)(
                      "VR_PMC", a.PVR_PMC));
}

} // namespace tarvo::invoicing
