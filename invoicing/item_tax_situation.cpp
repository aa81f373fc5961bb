#include "invoicing/item_tax_situation.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tarvo::invoicing {

namespace {

// A column read as the procedure hands it back: null stays null, texts are trimmed (empty is
// null), decimals are rounded to the output's scale.
std::optional<QString> texto(const QVariant &v)
{
    if (v.isNull())
        return std::nullopt;
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? std::nullopt : std::optional<QString>(s);
}
std::optional<double> decimal(const QVariant &v, int scale)
{
    return v.isNull() ? std::nullopt : std::optional<double>(ArredondaValor(v.toDouble(), scale));
}
std::optional<int> inteiro(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<int>(v.toInt());
}

// An output as the records take it: null when it has no value.
template <class V> QVariant valor(const std::optional<V> &o)
{
    return o ? QVariant::fromValue(*o) : QVariant();
}

// What a fiscal text (CE_FISCAL) gives the CST and the auxiliary CFOP.
struct TextoFiscal {
    std::optional<QString> situacao;
    std::optional<QString> cfopAux;
};
TextoFiscal textoFiscal(const QString &origem, const QVariant &tribIcms, const QVariant &cfopAux)
{
    const std::optional<QString> cst = texto(tribIcms);
    return {cst ? std::optional<QString>(origem + *cst) : std::nullopt, texto(cfopAux)};
}

// The tax line's columns, the product's origin and the fiscal text, in this order; the batch
// read adds L.COD_PROD at the end.
const QString kColunasLinha = QStringLiteral(
    "SELECT L.ALIQ_ICMS, L.RED_BC_ICMS, L.COD_FISCAL, L.MOD_BC_ICMS, L.PERC_DIFER_ICMS,"
    " L.ST_PERC_MVA, L.ST_ALIQ_ICMS_INTERNA, L.ST_RED_BC_ICMS_INTERNA, L.MOD_BC_ICMS_ST,"
    " L.VLR_PAUTA_ICMS_INTERNA, L.VLR_PAUTA_ICMS_ST, L.UNID_TRIB, L.PROCODBAR_TRIB,"
    " L.FATOR_QTD_TRIB, L.PERC_FCP, L.ALIQ_ICMS_EFETIVO, L.RED_BC_ICMS_EFETIVO,"
    " L.CARGA_MEDIA_ST, L.ALIQ_ICMS_DESONERADO, L.MOTIVO_DESONERACAO, L.TIPO_CALCULO,"
    " P.ORIG_MERC, F.TRIB_ICMS, F.CFOP_AUX");
// The product by its code's own index: beside the company a database never analysed takes a
// wide catalogue for a handful of rows and reads them all, through any index led by the
// company, for each tax line.
// `linhas` names the tax lines L: the table itself unless told.
QString origemLinha(const db::Database &db,
                    const QString &linhas = QStringLiteral("CE_PRODUTOS_TRIB L"))
{
    return QStringLiteral(" FROM ") + linhas + QStringLiteral(" LEFT JOIN CE_PRODUTOS P ON (") +
           db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")) +
           QStringLiteral(" = L.COD_EMP AND P.COD_PROD = L.COD_PROD)"
                          " LEFT JOIN CE_FISCAL F ON (F.COD_EMP = L.COD_EMP"
                          " AND F.COD_FISCAL = L.COD_FISCAL)");
}
constexpr int kColunasDaLinha = 24;

QVariantList colunasDe(const QSqlQuery &q)
{
    QVariantList l;
    l.reserve(kColunasDaLinha);
    for (int i = 0; i < kColunasDaLinha; ++i)
        l << q.value(i);
    return l;
}

using LeLei = std::function<std::optional<QVariantList>(const QString &decreto)>;
using Situacao = SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result;

// The procedure's work on a tax line already read: `l` holds the line's columns (none: the
// product has no line, and every output stays null), `mantemReducao` whether the sale keeps
// the line's base reduction, `leLei` reads the law row of a decree.
Situacao situacaoDaLinha(const QVariantList &l, bool mantemReducao, const QString &decreto,
                         const LeLei &leLei)
{
    Situacao r;
    if (l.isEmpty())
        return r;

    QString origem = l.value(21).toString().trimmed();
    if (origem.isEmpty())
        origem = QStringLiteral("0");
    const TextoFiscal semLei = textoFiscal(origem, l.value(22), l.value(23));
    std::optional<double> redBcIcms = decimal(l.value(1), 2);
    if (!mantemReducao)
        redBcIcms = 0.0;

    // Without a law: the line as it stands.
    std::optional<int> codFiscal = inteiro(l.value(2));
    TextoFiscal aplicado = semLei;
    std::optional<double> aliqIcms = decimal(l.value(0), 2), mva = decimal(l.value(5), 2),
                          aliqSt = decimal(l.value(6), 2), redSt = decimal(l.value(7), 2);
    r.PCOD_FISCAL_ORIG = codFiscal;
    r.PCFOP_AUX_ORIG = semLei.cfopAux;
    r.PSIT_TRIB_ORIG = semLei.situacao;
    r.PALIQ_ICMS_ORIG = aliqIcms;
    r.PRED_BC_ICMS_ORIG = redBcIcms;
    r.PALIQ_MVA_ORIG = mva;
    r.PALIQ_ICMS_ST_ORIG = aliqSt;
    r.PRED_BC_ICMS_ST_ORIG = redSt;

    if (!decreto.isEmpty()) {
        if (const std::optional<QVariantList> lei = leLei(decreto)) {
            r.PCOD_LEI = inteiro(lei->value(0));
            if (!lei->value(1).isNull()) {
                codFiscal = inteiro(lei->value(1));
                aplicado = textoFiscal(origem, lei->value(7), lei->value(8));
            }
            const auto troca = [&](std::optional<double> &valor, int column) {
                if (!lei->value(column).isNull())
                    valor = decimal(lei->value(column), 2);
            };
            troca(aliqIcms, 2);
            troca(redBcIcms, 3);
            troca(aliqSt, 4);
            troca(redSt, 5);
            troca(mva, 6);
        }
    }

    r.PSIT_TRIB = aplicado.situacao;
    r.PCFOP_AUX = aplicado.cfopAux;
    r.PCOD_FISCAL = codFiscal;
    r.PALIQ_ICMS = aliqIcms;
    r.PRED_BC_ICMS = redBcIcms;
    r.PST_PERC_MVA = mva;
    r.PST_ALIQ_ICMS_INTERNA = aliqSt;
    r.PST_RED_BC_ICMS_INTERNA = redSt;
    r.PMOD_BC_ICMS = texto(l.value(3));
    r.PPERC_DIFER_ICMS = decimal(l.value(4), 2);
    r.PMOD_BC_ICMS_ST = texto(l.value(8));
    r.PVLR_PAUTA_ICMS_INTERNA = decimal(l.value(9), 4);
    r.PVLR_PAUTA_ICMS_ST = decimal(l.value(10), 4);
    r.PUNID_TRIB = texto(l.value(11));
    r.PPROCODBAR_TRIB = texto(l.value(12));
    r.PFATOR_QTD_TRIB = decimal(l.value(13), 3);
    r.PPERC_FCP = decimal(l.value(14), 2);
    r.PALIQ_ICMS_EFETIVO = decimal(l.value(15), 4);
    r.PRED_BC_ICMS_EFETIVO = decimal(l.value(16), 4);
    r.PCARGA_MEDIA_ST = decimal(l.value(17), 2);
    r.PALIQ_ICMS_DESONERADO = decimal(l.value(18), 2);
    r.PMOTIVO_DESONERACAO = inteiro(l.value(19));
    r.PTIPO_CALC_BASE_ST = texto(l.value(20));
    return r;
}

// SP_ERP_GETSITFISCENTRPROD's outputs from the product's tax line (none: all null), by the same
// rule as the exit's; an entry keeps the line's base reduction.
SP_ERP_GETSITFISCENTRPROD_Result saidasEntrada(const QVariantList &linha)
{
    const Situacao s = situacaoDaLinha(linha, true, QString(), {});
    SP_ERP_GETSITFISCENTRPROD_Result r;
    r.PRED_BC_ICMS = s.PRED_BC_ICMS;
    r.PICMS = s.PALIQ_ICMS;
    r.PST_PERC_MVA = s.PST_PERC_MVA;
    r.PST_ALIQ_ICMS_INTERNA = s.PST_ALIQ_ICMS_INTERNA;
    r.PCFOP_AUX = s.PCFOP_AUX;
    r.PCST = s.PSIT_TRIB;
    r.PRED_BC_ICMS_PROD = s.PRED_BC_ICMS_ORIG;
    if (!linha.isEmpty())
        r.PALIQ_FCP = decimal(linha.value(14), 4);
    return r;
}

// The output, or `otherwise` when it is null (or, with `positive`, not above zero).
QVariant ou(const QVariant &v, const QVariant &otherwise, bool positive = false)
{
    if (v.isNull() || (positive && !(v.toDouble() > 0)))
        return otherwise;
    return v;
}

void grava(db::Dataset &d, const char *field, const QVariant &value)
{
    d.FieldByName(QLatin1String(field)).SetValue(value);
}

// Only when the output holds a value: the field keeps what it had otherwise.
void gravaSeHouver(db::Dataset &d, const char *field, const QVariant &value, bool positive = false)
{
    if (!value.isNull() && (!positive || value.toDouble() > 0))
        grava(d, field, value);
}

} // namespace

bool MantemReducaoBaseIcms(db::Database &db, int company, int branch, const QString &state,
                           const QString &redBcIcmsFe)
{
    if (redBcIcmsFe.trimmed() == QLatin1String("S"))
        return true;
    const QVariant ufFilial =
        db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {company, branch});
    return ufFilial.toString().trimmed() == state.trimmed();
}

SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
SP_ERP_GETSITUACAOTRIBPORPRODUTO(db::Database &db, const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Args &a)
{
    const QString state = a.PESTADO.trimmed();
    QSqlQuery q = db.exec(kColunasLinha + origemLinha(db) +
                              QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD = ? AND"
                                             " TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?"),
                          {a.PCOD_EMP, a.PCOD_PROD, a.PCFOP.trimmed(), state});
    const QVariantList linha = q.next() ? colunasDe(q) : QVariantList();
    const bool mantem = !linha.isEmpty() &&
                        MantemReducaoBaseIcms(db, a.PCOD_EMP, a.PCOD_FIL, state, a.PRED_BC_ICMS_FE);
    const LeLei leLei = [&](const QString &decreto) -> std::optional<QVariantList> {
        QSqlQuery lei = db.exec(
            QStringLiteral(
                "SELECT I.COD_LEI, I.COD_FISCAL, I.ALIQ_ICMS, I.RED_BC_ICMS, I.ALIQ_ICMS_ST,"
                " I.RED_BC_ICMS_ST, I.ALIQ_MVA, F.TRIB_ICMS, F.CFOP_AUX"
                " FROM NF_INCENTIVO_FISCAL_PROD I"
                " INNER JOIN NF_LEIS_FISCAIS N ON (N.COD_EMP = I.COD_EMP AND N.COD_LEI = I.COD_LEI)"
                " LEFT JOIN CE_FISCAL F ON (F.COD_EMP = I.COD_EMP AND F.COD_FISCAL = I.COD_FISCAL)"
                " WHERE I.COD_EMP = ? AND I.COD_DIV = ? AND I.COD_PROD = ? AND I.COD_TRAT_FISC = ?"
                " AND I.ATIVO = 'S' AND TRIM(N.DECRETO) = ? ORDER BY I.COD_LEI"),
            {a.PCOD_EMP, a.PCOD_FIL, a.PCOD_PROD, a.PCOD_TRAT_FISC, decreto});
        if (!lei.next())
            return std::nullopt;
        QVariantList colunas;
        for (int i = 0; i < 9; ++i)
            colunas << lei.value(i);
        return colunas;
    };
    return situacaoDaLinha(linha, mantem, a.PINCENTIVO_FISCAL.trimmed(), leLei);
}

SP_ERP_GETSITFISCENTRPROD_Result SP_ERP_GETSITFISCENTRPROD(db::Database &db, int PCOD_EMP,
                                                           const QString &PCFOP, int PCOD_PROD,
                                                           const QString &PESTADO)
{
    QSqlQuery q = db.exec(kColunasLinha + origemLinha(db) +
                              QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD = ? AND"
                                             " TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?"),
                          {PCOD_EMP, PCOD_PROD, PCFOP.trimmed(), PESTADO.trimmed()});
    return saidasEntrada(q.next() ? colunasDe(q) : QVariantList());
}

db::RowSet PRC_ERP_RETORNA_CONTA_CONTABIL(db::Database &db, int PCOD_EMP, int PCOD_PROD,
                                          const QString &PCFOP, const QString &PUF)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT COD_CONTA_CONTABIL AS CONTA_CONTABIL FROM CE_PRODUTOS_TRIB"
                       " WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(CFOP) = ? AND TRIM(UF) = ?"
                       " AND COD_CONTA_CONTABIL IS NOT NULL AND TRIM(COD_CONTA_CONTABIL) <> ''"),
        {PCOD_EMP, PCOD_PROD, PCFOP.trimmed(), PUF.trimmed()});
    return db::RowSet::fromQuery(q);
}

SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
ExecutaSitTribPorProduto(db::Database &db, int company, int cfop, int product, int branch,
                         int treatment, const QString &state, const QString &redBcIcmsFe,
                         const QString &eppMe, const QString &decree,
                         const QString &counterpartKind)
{
    // The CFOP is passed as its digits in a text parameter.
    return SP_ERP_GETSITUACAOTRIBPORPRODUTO(db, {.PCOD_EMP = company,
                                                 .PCOD_FIL = branch,
                                                 .PCFOP = QString::number(cfop),
                                                 .PCOD_PROD = product,
                                                 .PESTADO = state,
                                                 .PRED_BC_ICMS_FE = redBcIcmsFe,
                                                 .PEPP_ME = eppMe,
                                                 .PTIPO_CLI = counterpartKind,
                                                 .PCOD_TRAT_FISC = treatment,
                                                 .PINCENTIVO_FISCAL = decree});
}

namespace {

// A few hundred products a statement, bound: within every engine's limit of parameters.

// Where the batch read finds the lines of `produtos` (a list of bound marks), bound after the
// branch: company, the products, CFOP and state on SQLite; the products, company, CFOP and
// state on PostgreSQL. Never analysed, PostgreSQL takes a company's tax lines for a handful and
// reads all of them (the key by the company alone) rather than descend the key once for each
// product of the list; it descends it for each product only when the product is a row of its
// own, read by a subquery it may neither merge nor hash. SQLite looks the list up by the key.
QString linhasDosProdutos(const db::Database &db, const QString &produtos, qsizetype quantos)
{
    const QString condicao = QStringLiteral(" AND TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?");
    if (db.engine() != db::Engine::Postgres)
        return origemLinha(db) + QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD IN (") +
               produtos + QLatin1Char(')') + condicao;
    QStringList linhas;
    for (qsizetype i = 0; i < quantos; ++i)
        linhas << QStringLiteral("(CAST(? AS INTEGER))");
    return origemLinha(db, QStringLiteral("(VALUES ") + linhas.join(QStringLiteral(", ")) +
                               QStringLiteral(") K (COD_PROD) CROSS JOIN LATERAL (SELECT * FROM"
                                              " CE_PRODUTOS_TRIB L WHERE L.COD_EMP = ?"
                                              " AND L.COD_PROD = K.COD_PROD") +
                               condicao + QStringLiteral(" OFFSET 0) L"));
}

} // namespace

LinhasSituacaoTributaria LinhasSituacaoTributaria::le(db::Database &db, int company, int branch,
                                                      int cfop, const QString &state,
                                                      const QList<int> &products)
{
    LinhasSituacaoTributaria l;
    l.company = company;
    l.branch = branch;
    l.cfop = QString::number(cfop);
    l.state = state.trimmed();
    // The branch's state comes with the lines: only a product with a line reads it.
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        const bool postgres = db.engine() == db::Engine::Postgres;
        QSqlQuery q = db.exec(kColunasLinha +
                                  QStringLiteral(", L.COD_PROD, (SELECT UF FROM TDIVISAO WHERE"
                                                 " COD_EMP = ? AND COD_DIV = ?)") +
                                  linhasDosProdutos(db, marcas, codigos.size()),
                              QVariantList{company, branch} +
                                  (postgres ? codigos + QVariantList{company}
                                            : QVariantList{company} + codigos) +
                                  QVariantList{l.cfop, l.state});
        while (q.next()) {
            l.ufFilial = q.value(kColunasDaLinha + 1).toString().trimmed();
            const int produto = q.value(kColunasDaLinha).toInt();
            // The first row, as the procedure takes it.
            if (!l.linhas.contains(produto))
                l.linhas.insert(produto, colunasDe(q));
        }
    });
    for (int p : products)
        l.produtos.insert(p);
    return l;
}

bool LinhasSituacaoTributaria::cobre(int company_, int branch_, int cfop_, const QString &state_,
                                     int product) const
{
    return company_ == company && branch_ == branch && QString::number(cfop_) == cfop &&
           state_.trimmed() == state && produtos.contains(product);
}

SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result
ExecutaSitTribPorProduto(db::Database &db, const LinhasSituacaoTributaria &lines, int company,
                         int cfop, int product, int branch, int treatment, const QString &state,
                         const QString &redBcIcmsFe, const QString &eppMe, const QString &decree,
                         const QString &counterpartKind)
{
    if (!decree.trimmed().isEmpty() || !lines.cobre(company, branch, cfop, state, product))
        return ExecutaSitTribPorProduto(db, company, cfop, product, branch, treatment, state,
                                        redBcIcmsFe, eppMe, decree, counterpartKind);
    // The rule of MantemReducaoBaseIcms, on the branch's state already read.
    const bool mantem = redBcIcmsFe.trimmed() == QLatin1String("S") ||
                        lines.ufFilial == state.trimmed();
    return situacaoDaLinha(lines.linhas.value(product), mantem, QString(), {});
}

SP_ERP_GETSITFISCENTRPROD_Result ExecutaSitFiscEntrProd(db::Database &db,
                                                        const LinhasSituacaoTributaria &lines,
                                                        int company, const QString &cfop,
                                                        int product, const QString &state)
{
    // The branch does not matter to an entry's line.
    if (company != lines.company || cfop.trimmed() != lines.cfop ||
        state.trimmed() != lines.state || !lines.produtos.contains(product))
        return SP_ERP_GETSITFISCENTRPROD(db, company, cfop.trimmed(), product, state.trimmed());
    return saidasEntrada(lines.linhas.value(product));
}

namespace {

// Where the copy of the procedure's outputs goes: a dataset's current record or a plain record.
// A value the copy does not set keeps what the record had.
struct NoDataset {
    db::Dataset &d;
    void set(const char *field, const QVariant &value) { grava(d, field, value); }
    void setSeHouver(const char *field, const QVariant &value, bool positive = false)
    {
        gravaSeHouver(d, field, value, positive);
    }
    double valor(const char *field) const { return d.FieldByName(QLatin1String(field)).AsFloat(); }
};

struct NoRegistro {
    RegistroNf &r;
    void set(const char *field, const QVariant &value) { r.set(QLatin1String(field), value); }
    void setSeHouver(const char *field, const QVariant &value, bool positive = false)
    {
        if (!value.isNull() && (!positive || value.toDouble() > 0))
            set(field, value);
    }
    double valor(const char *field) const { return r.value(QLatin1String(field)).toDouble(); }
};

template <class Destino> void copiaSitTribItemNF(const Situacao &r, Destino item)
{
    const QVariant zero = 0.0;
    const QVariant situacao = valor(r.PSIT_TRIB);
    item.set("SIT_TRIB", situacao);
    item.set("ICMS", ou(valor(r.PALIQ_ICMS), zero));
    item.setSeHouver("RED_BASE_ICMS", valor(r.PRED_BC_ICMS));
    item.setSeHouver("COD_FISCAL", valor(r.PCOD_FISCAL));
    // Deferral (CST 51 after the origin digit): a deferral of 0 means the whole ICMS.
    if (situacao.toString().mid(1, 2) == QLatin1String("51")) {
        item.setSeHouver("PERC_DIFER_ICMS", valor(r.PPERC_DIFER_ICMS));
        if (!(item.valor("PERC_DIFER_ICMS") != 0))
            item.set("PERC_DIFER_ICMS", 100.0);
    }
    item.set("VR_PAUTA_ICMS_INTERNA", ou(valor(r.PVLR_PAUTA_ICMS_INTERNA), zero));
    item.set("ST_ALIQ_ICMS_INTERNA", ou(valor(r.PST_ALIQ_ICMS_INTERNA), zero));
    item.set("ST_PERC_MVA", ou(valor(r.PST_PERC_MVA), zero));
    item.set("ST_RED_BC_ICMS_INTERNA", ou(valor(r.PST_RED_BC_ICMS_INTERNA), zero));
    item.set("CFOP_NFS", valor(r.PCFOP_AUX));
    item.set("MOD_BC_ICMS", valor(r.PMOD_BC_ICMS));
    item.set("MOD_BC_ICMS_ST", valor(r.PMOD_BC_ICMS_ST));
    item.set("VR_PAUTA_ICMS_ST", ou(valor(r.PVLR_PAUTA_ICMS_ST), zero));
    item.set("UNID_TRIB", valor(r.PUNID_TRIB));
    item.set("PROCODBAR_TRIB", valor(r.PPROCODBAR_TRIB));
    item.set("FATOR_QTD_TRIB", ou(valor(r.PFATOR_QTD_TRIB), QVariant(), true));
    item.set("ALIQ_FCP", ou(valor(r.PPERC_FCP), QVariant(), true));
    item.set("ALIQ_ICMS_EFETIVO", ou(valor(r.PALIQ_ICMS_EFETIVO), zero, true));
    item.set("RED_BC_ICMS_EFETIVO", ou(valor(r.PRED_BC_ICMS_EFETIVO), zero, true));
    item.set("CARGA_MEDIA_ST", ou(valor(r.PCARGA_MEDIA_ST), zero, true));
    item.setSeHouver("ALIQ_ICMS_DESONERADO", valor(r.PALIQ_ICMS_DESONERADO), true);
    item.setSeHouver("MOTIVO_ICMS_DESONERADO", valor(r.PMOTIVO_DESONERACAO), true);
    item.set("TIPO_CALCULO_ST", ou(valor(r.PTIPO_CALC_BASE_ST), QStringLiteral("F")));
}

// The law line's applied and original values (its keys are the caller's).
template <class Destino> void copiaLeiItemNF(const Situacao &r, Destino lei, const QString &decree)
{
    const QVariant zero = 0.0;
    lei.set("COD_LEI", valor(r.PCOD_LEI));
    lei.set("DECRETO", decree);
    lei.set("COD_FISCAL_UTIL", valor(r.PCOD_FISCAL));
    lei.set("COD_FISCAL_ORIG", valor(r.PCOD_FISCAL_ORIG));
    lei.set("CFOP_AUX_UTIL", valor(r.PCFOP_AUX));
    lei.set("CFOP_AUX_ORIG", valor(r.PCFOP_AUX_ORIG));
    lei.set("CST_UTIL", valor(r.PSIT_TRIB));
    lei.set("CST_ORIG", valor(r.PSIT_TRIB_ORIG));
    lei.set("ALIQ_ICMS_UTIL", ou(valor(r.PALIQ_ICMS), zero));
    lei.set("ALIQ_ICMS_ORIG", ou(valor(r.PALIQ_ICMS_ORIG), zero));
    lei.set("RED_BC_ICMS_UTIL", ou(valor(r.PRED_BC_ICMS), zero));
    lei.set("RED_BC_ICMS_ORIG", ou(valor(r.PRED_BC_ICMS_ORIG), zero));
    lei.set("ALIQ_MVA_UTIL", ou(valor(r.PST_PERC_MVA), zero));
    lei.set("ALIQ_MVA_ORIG", ou(valor(r.PALIQ_MVA_ORIG), zero));
    lei.set("ALIQ_ICMS_ST_UTIL", ou(valor(r.PST_ALIQ_ICMS_INTERNA), zero));
    lei.set("ALIQ_ICMS_ST_ORIG", ou(valor(r.PALIQ_ICMS_ST_ORIG), zero));
    lei.set("RED_BC_ICMS_ST_UTIL", ou(valor(r.PST_RED_BC_ICMS_INTERNA), zero));
    lei.set("RED_BC_ICMS_ST_ORIG", ou(valor(r.PRED_BC_ICMS_ST_ORIG), zero));
}

} // namespace

void AplicaSitTribItemNF(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r,
                         const db::Dataset &header, db::Dataset &item, db::Dataset &itemLaws,
                         const QString &decree)
{
    copiaSitTribItemNF(r, NoDataset{item});
    if (decree != kDecretoMG46728)
        return;
    const auto h = [&](const char *name) {
        return header.FieldByName(QLatin1String(name)).Value();
    };
    itemLaws.Append();
    grava(itemLaws, "COD_EMP", h("COD_EMP"));
    grava(itemLaws, "COD_DIV", h("COD_DIV"));
    grava(itemLaws, "COD_LANC", h("COD_LANC"));
    grava(itemLaws, "ITEM", item.FieldByName(QStringLiteral("ITEM")).Value());
    grava(itemLaws, "COD_PROD", item.FieldByName(QStringLiteral("PRODUTO")).AsString().toInt());
    copiaLeiItemNF(r, NoDataset{itemLaws}, decree);
    itemLaws.Post();
}

void AplicaSitTribItemNF(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r, ItemRascunhoNf &item,
                         const QString &decree)
{
    copiaSitTribItemNF(r, NoRegistro{item.campos});
    if (decree != kDecretoMG46728)
        return;
    RegistroNf lei;
    lei.set(QStringLiteral("COD_PROD"),
            item.campos.value(QStringLiteral("PRODUTO")).toString().toInt());
    copiaLeiItemNF(r, NoRegistro{lei}, decree);
    item.lei = lei;
}

void AplicaSitTribItemPedido(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r, RegistroNf &itemTax)
{
    const auto grava = [&](const char *column, const QVariant &value) {
        itemTax.set(QLatin1String(column), value);
    };
    const QVariant zero = 0.0;
    grava("SIT_TRIB", valor(r.PSIT_TRIB));
    grava("ALIQ_ICMS", ou(valor(r.PALIQ_ICMS), zero));
    if (!valor(r.PRED_BC_ICMS).isNull())
        grava("RED_BASE_ICMS", valor(r.PRED_BC_ICMS));
    if (!valor(r.PCOD_FISCAL).isNull())
        grava("COD_FISCAL", valor(r.PCOD_FISCAL));
    grava("VR_PAUTA_ICMS_INTERNA", ou(valor(r.PVLR_PAUTA_ICMS_INTERNA), zero));
    grava("ALIQ_ICMS_ST", ou(valor(r.PST_ALIQ_ICMS_INTERNA), zero));
    grava("ST_PERC_MVA", ou(valor(r.PST_PERC_MVA), zero));
    grava("RED_BASE_ICMS_ST", ou(valor(r.PST_RED_BC_ICMS_INTERNA), zero));
    grava("CFOP_AUX", valor(r.PCFOP_AUX));
    grava("MOD_BC_ICMS", valor(r.PMOD_BC_ICMS));
    grava("MOD_BC_ICMS_ST", valor(r.PMOD_BC_ICMS_ST));
    grava("VR_PAUTA_ICMS_ST", ou(valor(r.PVLR_PAUTA_ICMS_ST), zero));
    grava("UNID_TRIB", valor(r.PUNID_TRIB));
    grava("PROCODBAR_TRIB", valor(r.PPROCODBAR_TRIB));
    grava("FATOR_QTD_TRIB", ou(valor(r.PFATOR_QTD_TRIB), QVariant(), true));
}

void AplicaSitTribItemPedido(const SP_ERP_GETSITUACAOTRIBPORPRODUTO_Result &r, db::Dataset &itemTax)
{
    // The columns the copy touches, and only those, change in the record.
    RegistroNf copia;
    AplicaSitTribItemPedido(r, copia);
    for (auto it = copia.valores().constBegin(); it != copia.valores().constEnd(); ++it)
        itemTax.FieldByName(it.key()).SetValue(*it);
}

CFOPItemDestino ComparaCFOPItemDestino(const QString &documentCfop, const QString &itemCfop)
{
    const QString doc = documentCfop.trimmed(), item = itemCfop.trimmed();
    const auto codigo = [](const QString &c) {
        return c.size() == 4 && std::all_of(c.begin(), c.end(), [](QChar ch) {
                   return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
               });
    };
    CFOPItemDestino r;
    if (!codigo(doc) || !codigo(item) || doc.front() == item.front())
        return r;
    // Inside the state and to another state, of the same direction, are twins.
    static const QHash<QChar, QChar> gemeos{{QLatin1Char('5'), QLatin1Char('6')},
                                            {QLatin1Char('6'), QLatin1Char('5')},
                                            {QLatin1Char('1'), QLatin1Char('2')},
                                            {QLatin1Char('2'), QLatin1Char('1')}};
    if (gemeos.value(item.front()) == doc.front()) {
        r.situacao = CFOPItemDestino::TemGemeo;
        r.gemeo = doc.front() + item.mid(1);
    } else {
        r.situacao = CFOPItemDestino::Diverge;
    }
    return r;
}

QString MensagemCFOPItemDestino(const QString &itemCfop, const QString &item,
                                const QString &documentCfop)
{
    return QStringLiteral("O CFOP %1 do item %2 não corresponde ao destino da nota fiscal"
                          " (CFOP %3).")
        .arg(itemCfop.trimmed(), item, documentCfop.trimmed());
}

QString CFOPItemNoDestino(db::Database &db, int company, const QString &documentCfop,
                          const QString &itemCfop, const QString &item)
{
    const CFOPItemDestino c = ComparaCFOPItemDestino(documentCfop, itemCfop);
    if (c.situacao == CFOPItemDestino::Corresponde)
        return itemCfop;
    if (c.situacao == CFOPItemDestino::TemGemeo &&
        !db.scalar(QStringLiteral("SELECT COD_FISCAL FROM TCFO WHERE COD_EMP = ?"
                                  " AND TRIM(COD_FISCAL) = ?"),
                   {company, c.gemeo})
             .isNull())
        return c.gemeo;
    throw Error(MensagemCFOPItemDestino(itemCfop, item, documentCfop));
}

namespace {

// Whether the customer is a small company in Minas Gerais, the only one a decree applies to. Read
// by its key on its own: joined to the laws and incentives, a database never analysed looked
// for it among the company's customers once per incentive row.
bool clienteDoDecretoMG(db::Database &db, int company, int customer)
{
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT UF, EPP_ME FROM TCLIENTES WHERE ") + db::customerByKey(db),
        {company, customer});
    return q.next() && q.value(0).toString().trimmed() == QLatin1String("MG") &&
           q.value(1).toString().trimmed() == QLatin1String("S");
}

// The customer's laws with the product's incentive under the treatment, each product's laws in
// order; %1 is the products' condition.
const QString kLeisDoCliente = QStringLiteral(
    "SELECT N.DECRETO, I.COD_PROD FROM TCLIENTES_LEIS CL"
    " INNER JOIN NF_LEIS_FISCAIS N ON (N.COD_EMP = CL.COD_EMP AND N.COD_LEI = CL.COD_LEI)"
    " INNER JOIN NF_INCENTIVO_FISCAL_PROD I ON (I.COD_EMP = N.COD_EMP"
    " AND I.COD_DIV = ? AND I.COD_LEI = N.COD_LEI)"
    " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = I.COD_EMP AND T.COD_TRAT_FISC = I.COD_TRAT_FISC)"
    " WHERE CL.COD_EMP = ? AND CL.COD_CLI = ? AND I.COD_PROD %1 AND I.COD_TRAT_FISC = ?"
    " AND I.ATIVO = 'S' ORDER BY I.COD_PROD, N.COD_LEI");

} // namespace

QString RetornaDecretoIncentivoFiscal(db::Database &db, int company, int branch, int treatment,
                                      int customer, int product)
{
    if (!clienteDoDecretoMG(db, company, customer))
        return {};
    QSqlQuery q = db.exec(kLeisDoCliente.arg(QStringLiteral("= ?")),
                          {branch, company, customer, product, treatment});
    if (!q.next())
        return {};
    // Only the first law counts, and only this decree.
    const QString decreto = q.value(0).toString().trimmed();
    return decreto == kDecretoMG46728 ? decreto : QString();
}

QHash<int, QString> RetornaDecretosIncentivoFiscal(db::Database &db, int company, int branch,
                                                   int treatment, int customer,
                                                   const QList<int> &products)
{
    QHash<int, QString> decretos;
    if (products.isEmpty() || !clienteDoDecretoMG(db, company, customer))
        return decretos;
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = db.exec(kLeisDoCliente.arg(QStringLiteral("IN (%1)").arg(marcas)),
                              QVariantList{branch, company, customer} + codigos +
                                  QVariantList{treatment});
        QSet<int> vistos;
        while (q.next()) {
            const int produto = q.value(1).toInt();
            // Only each product's first law counts, as in RetornaDecretoIncentivoFiscal.
            if (vistos.contains(produto))
                continue;
            vistos.insert(produto);
            const QString decreto = q.value(0).toString().trimmed();
            if (decreto == kDecretoMG46728)
                decretos.insert(produto, decreto);
        }
    });
    return decretos;
}

} // namespace tarvo::invoicing
