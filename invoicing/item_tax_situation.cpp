#include "invoicing/item_tax_situation.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/value_slices.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tarvo::invoicing {

namespace {

using T = QMetaType::Type;

const QString situacaoRoutine = QStringLiteral("SP_ERP_GETSITUACAOTRIBPORPRODUTO");
const QString contaRoutine = QStringLiteral("PRC_ERP_RETORNA_CONTA_CONTABIL");

// The procedure's outputs by type.
const std::vector<const char *> textOutputs{
    "@PSIT_TRIB",      "@PMOD_BC_ICMS", "@PMOD_BC_ICMS_ST", "@PCFOP_AUX",         "@PCFOP_AUX_ORIG",
    "@PSIT_TRIB_ORIG", "@PUNID_TRIB",   "@PPROCODBAR_TRIB", "@PTIPO_CALC_BASE_ST"};
const std::vector<const char *> integerOutputs{"@PCOD_FISCAL", "@PCOD_LEI", "@PCOD_FISCAL_ORIG",
                                               "@PMOTIVO_DESONERACAO"};
const std::vector<const char *> decimalOutputs{
    "@PALIQ_ICMS",           "@PRED_BC_ICMS",          "@PPERC_DIFER_ICMS",
    "@PST_PERC_MVA",         "@PST_ALIQ_ICMS_INTERNA", "@PST_RED_BC_ICMS_INTERNA",
    "@PALIQ_ICMS_ORIG",      "@PRED_BC_ICMS_ORIG",     "@PALIQ_MVA_ORIG",
    "@PALIQ_ICMS_ST_ORIG",   "@PRED_BC_ICMS_ST_ORIG",  "@PVLR_PAUTA_ICMS_INTERNA",
    "@PVLR_PAUTA_ICMS_ST",   "@PFATOR_QTD_TRIB",       "@PPERC_FCP",
    "@PALIQ_ICMS_EFETIVO",   "@PRED_BC_ICMS_EFETIVO",  "@PCARGA_MEDIA_ST",
    "@PALIQ_ICMS_DESONERADO"};

// A column read as the procedure hands it back: null stays null, texts are trimmed (empty is
// null), decimals are rounded to the output's scale.
QVariant texto(const QVariant &v)
{
    if (v.isNull())
        return {};
    const QString s = v.toString().trimmed();
    return s.isEmpty() ? QVariant() : QVariant(s);
}
QVariant decimal(const QVariant &v, int scale)
{
    return v.isNull() ? QVariant() : QVariant(ArredondaValor(v.toDouble(), scale));
}
QVariant inteiro(const QVariant &v)
{
    return v.isNull() ? QVariant() : QVariant(v.toInt());
}

// What a fiscal text (CE_FISCAL) gives the CST and the auxiliary CFOP.
struct TextoFiscal {
    QVariant situacao;
    QVariant cfopAux;
};
TextoFiscal textoFiscal(const QString &origem, const QVariant &tribIcms, const QVariant &cfopAux)
{
    const QVariant cst = texto(tribIcms);
    return {cst.isNull() ? QVariant() : QVariant(origem + cst.toString()), texto(cfopAux)};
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
const QString kOrigemLinha = QStringLiteral(
    " FROM CE_PRODUTOS_TRIB L"
    " LEFT JOIN CE_PRODUTOS P ON (P.COD_EMP = L.COD_EMP AND P.COD_PROD = L.COD_PROD)"
    " LEFT JOIN CE_FISCAL F ON (F.COD_EMP = L.COD_EMP AND F.COD_FISCAL = L.COD_FISCAL)");
constexpr int kColunasDaLinha = 24;

QVariantList colunasDe(const QSqlQuery &q)
{
    QVariantList l;
    l.reserve(kColunasDaLinha);
    for (int i = 0; i < kColunasDaLinha; ++i)
        l << q.value(i);
    return l;
}

using Saida = std::function<void(const char *, const QVariant &)>;
using LeLei = std::function<std::optional<QVariantList>(const QString &decreto)>;

// The procedure's work on a tax line already read: `l` holds the line's columns (none: the
// product has no line, and every output stays null), `mantemReducao` whether the sale keeps
// the line's base reduction, `leLei` reads the law row of a decree.
void situacaoDaLinha(const QVariantList &l, bool mantemReducao, const QString &decreto,
                     const LeLei &leLei, const Saida &out)
{
    // Outputs are in/out: what a previous call left must not come back.
    for (const auto *list : {&textOutputs, &integerOutputs, &decimalOutputs})
        for (const char *name : *list)
            out(name, QVariant());
    if (l.isEmpty())
        return;

    QString origem = l.value(21).toString().trimmed();
    if (origem.isEmpty())
        origem = QStringLiteral("0");
    const TextoFiscal semLei = textoFiscal(origem, l.value(22), l.value(23));
    QVariant redBcIcms = decimal(l.value(1), 2);
    if (!mantemReducao)
        redBcIcms = 0.0;

    // Without a law: the line as it stands.
    QVariant codFiscal = inteiro(l.value(2));
    TextoFiscal aplicado = semLei;
    QVariant aliqIcms = decimal(l.value(0), 2), mva = decimal(l.value(5), 2),
             aliqSt = decimal(l.value(6), 2), redSt = decimal(l.value(7), 2);
    out("@PCOD_FISCAL_ORIG", codFiscal);
    out("@PCFOP_AUX_ORIG", semLei.cfopAux);
    out("@PSIT_TRIB_ORIG", semLei.situacao);
    out("@PALIQ_ICMS_ORIG", aliqIcms);
    out("@PRED_BC_ICMS_ORIG", redBcIcms);
    out("@PALIQ_MVA_ORIG", mva);
    out("@PALIQ_ICMS_ST_ORIG", aliqSt);
    out("@PRED_BC_ICMS_ST_ORIG", redSt);

    if (!decreto.isEmpty()) {
        if (const std::optional<QVariantList> lei = leLei(decreto)) {
            out("@PCOD_LEI", inteiro(lei->value(0)));
            if (!lei->value(1).isNull()) {
                codFiscal = inteiro(lei->value(1));
                aplicado = textoFiscal(origem, lei->value(7), lei->value(8));
            }
            const auto troca = [&](QVariant &valor, int column) {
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

    out("@PSIT_TRIB", aplicado.situacao);
    out("@PCFOP_AUX", aplicado.cfopAux);
    out("@PCOD_FISCAL", codFiscal);
    out("@PALIQ_ICMS", aliqIcms);
    out("@PRED_BC_ICMS", redBcIcms);
    out("@PST_PERC_MVA", mva);
    out("@PST_ALIQ_ICMS_INTERNA", aliqSt);
    out("@PST_RED_BC_ICMS_INTERNA", redSt);
    out("@PMOD_BC_ICMS", texto(l.value(3)));
    out("@PPERC_DIFER_ICMS", decimal(l.value(4), 2));
    out("@PMOD_BC_ICMS_ST", texto(l.value(8)));
    out("@PVLR_PAUTA_ICMS_INTERNA", decimal(l.value(9), 4));
    out("@PVLR_PAUTA_ICMS_ST", decimal(l.value(10), 4));
    out("@PUNID_TRIB", texto(l.value(11)));
    out("@PPROCODBAR_TRIB", texto(l.value(12)));
    out("@PFATOR_QTD_TRIB", decimal(l.value(13), 3));
    out("@PPERC_FCP", decimal(l.value(14), 2));
    out("@PALIQ_ICMS_EFETIVO", decimal(l.value(15), 4));
    out("@PRED_BC_ICMS_EFETIVO", decimal(l.value(16), 4));
    out("@PCARGA_MEDIA_ST", decimal(l.value(17), 2));
    out("@PALIQ_ICMS_DESONERADO", decimal(l.value(18), 2));
    out("@PMOTIVO_DESONERACAO", inteiro(l.value(19)));
    out("@PTIPO_CALC_BASE_ST", texto(l.value(20)));
}

void situacaoTributaria(db::RoutineContext &call)
{
    db::Database &db = call.db();
    const auto p = [&](const char *name) { return call.param(QLatin1String(name)); };
    const int company = p("@PCOD_EMP").toInt();
    const int branch = p("@PCOD_FIL").toInt();
    const int product = p("@PCOD_PROD").toInt();
    const QString state = p("@PESTADO").toString().trimmed();

    QSqlQuery q = db.exec(kColunasLinha + kOrigemLinha +
                              QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD = ? AND"
                                             " TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?"),
                          {company, product, p("@PCFOP").toString().trimmed(), state});
    const QVariantList linha = q.next() ? colunasDe(q) : QVariantList();
    const bool mantem =
        !linha.isEmpty() &&
        MantemReducaoBaseIcms(db, company, branch, state, p("@PRED_BC_ICMS_FE").toString());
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
            {company, branch, product, p("@PCOD_TRAT_FISC").toInt(), decreto});
        if (!lei.next())
            return std::nullopt;
        QVariantList colunas;
        for (int i = 0; i < 9; ++i)
            colunas << lei.value(i);
        return colunas;
    };
    situacaoDaLinha(linha, mantem, p("@PINCENTIVO_FISCAL").toString().trimmed(), leLei,
                    [&](const char *name, const QVariant &value) {
                        call.setOutput(QLatin1String(name), value);
                    });
}

// SP_ERP_GETSITFISCENTRPROD's outputs from the product's tax line (none: all null), by the same
// rule as the exit's; an entry keeps the line's base reduction.
void saidasEntrada(const QVariantList &linha, const Saida &out)
{
    QHash<QString, QVariant> saidas;
    situacaoDaLinha(linha, true, QString(), {}, [&](const char *name, const QVariant &value) {
        saidas.insert(QLatin1String(name), value);
    });
    const std::pair<const char *, const char *> copia[] = {
        {"@PRED_BC_ICMS", "@PRED_BC_ICMS"},
        {"@PICMS", "@PALIQ_ICMS"},
        {"@PST_PERC_MVA", "@PST_PERC_MVA"},
        {"@PST_ALIQ_ICMS_INTERNA", "@PST_ALIQ_ICMS_INTERNA"},
        {"@PCFOP_AUX", "@PCFOP_AUX"},
        {"@PCST", "@PSIT_TRIB"},
        {"@PRED_BC_ICMS_PROD", "@PRED_BC_ICMS_ORIG"}};
    for (const auto &c : copia)
        out(c.first, saidas.value(QLatin1String(c.second)));
    out("@PALIQ_FCP", linha.isEmpty() ? QVariant() : decimal(linha.value(14), 4));
}

// SP_ERP_GETSITFISCENTRPROD: the entry's view of the same tax line (company, product, CFOP,
// state).
void situacaoFiscalEntrada(db::RoutineContext &call)
{
    const auto p = [&](const char *name) { return call.param(QLatin1String(name)); };
    QSqlQuery q = call.db().exec(kColunasLinha + kOrigemLinha +
                                     QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD = ? AND"
                                                    " TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?"),
                                 {p("@PCOD_EMP").toInt(), p("@PCOD_PROD").toInt(),
                                  p("@PCFOP").toString().trimmed(),
                                  p("@PESTADO").toString().trimmed()});
    saidasEntrada(q.next() ? colunasDe(q) : QVariantList(),
                  [&](const char *name, const QVariant &value) {
                      call.setOutput(QLatin1String(name), value);
                  });
}

void contaContabil(db::RoutineContext &call)
{
    QSqlQuery q = call.db().exec(
        QStringLiteral("SELECT COD_CONTA_CONTABIL AS CONTA_CONTABIL FROM CE_PRODUTOS_TRIB"
                       " WHERE COD_EMP = ? AND COD_PROD = ? AND TRIM(CFOP) = ? AND TRIM(UF) = ?"
                       " AND COD_CONTA_CONTABIL IS NOT NULL AND TRIM(COD_CONTA_CONTABIL) <> ''"),
        {call.param(QStringLiteral("@PCOD_EMP")).toInt(),
         call.param(QStringLiteral("@PCOD_PROD")).toInt(),
         call.param(QStringLiteral("@PCFOP")).toString().trimmed(),
         call.param(QStringLiteral("@PUF")).toString().trimmed()});
    call.addResultSet(db::RowSet::fromQuery(q));
}

QVariant saida(const db::StoredProc &prc, const char *name)
{
    return prc.param(QLatin1String(name));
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

namespace {

// The procedure's inputs, as the run and the read-ahead lines both set them.
void poeEntradasSitTrib(db::StoredProc &prc, int company, int cfop, int product, int branch,
                        int treatment, const QString &state, const QString &redBcIcmsFe,
                        const QString &eppMe, const QString &decree,
                        const QString &counterpartKind)
{
    prc.setParam(QStringLiteral("@PCOD_EMP"), company);
    prc.setParam(QStringLiteral("@PCOD_FIL"), branch);
    // The CFOP is passed as its digits in a text parameter.
    prc.setParam(QStringLiteral("@PCFOP"), QString::number(cfop));
    prc.setParam(QStringLiteral("@PCOD_PROD"), product);
    prc.setParam(QStringLiteral("@PESTADO"), state);
    prc.setParam(QStringLiteral("@PRED_BC_ICMS_FE"), redBcIcmsFe);
    prc.setParam(QStringLiteral("@PEPP_ME"), eppMe);
    prc.setParam(QStringLiteral("@PTIPO_CLI"), counterpartKind);
    prc.setParam(QStringLiteral("@PCOD_TRAT_FISC"), treatment);
    prc.setParam(QStringLiteral("@PINCENTIVO_FISCAL"), decree);
}

} // namespace

void ExecutaSitTribPorProduto(db::StoredProc &prc, int company, int cfop, int product, int branch,
                              int treatment, const QString &state, const QString &redBcIcmsFe,
                              const QString &eppMe, const QString &decree,
                              const QString &counterpartKind)
{
    poeEntradasSitTrib(prc, company, cfop, product, branch, treatment, state, redBcIcmsFe, eppMe,
                       decree, counterpartKind);
    prc.ExecProc();
}

namespace {

// A few hundred products a statement, bound: within every engine's limit of parameters.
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
    l.ufFilial =
        db.scalar(QStringLiteral("SELECT UF FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"),
                  {company, branch})
            .toString()
            .trimmed();
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = db.exec(kColunasLinha + QStringLiteral(", L.COD_PROD") + kOrigemLinha +
                                  QStringLiteral(" WHERE L.COD_EMP = ? AND L.COD_PROD IN (%1) AND"
                                                 " TRIM(L.CFOP) = ? AND TRIM(L.UF) = ?")
                                      .arg(marcas),
                              QVariantList{company} + codigos + QVariantList{l.cfop, l.state});
        while (q.next()) {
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

void ExecutaSitTribPorProduto(db::StoredProc &prc, const LinhasSituacaoTributaria &lines,
                              int company, int cfop, int product, int branch, int treatment,
                              const QString &state, const QString &redBcIcmsFe,
                              const QString &eppMe, const QString &decree,
                              const QString &counterpartKind)
{
    if (!decree.trimmed().isEmpty() || !lines.cobre(company, branch, cfop, state, product)) {
        ExecutaSitTribPorProduto(prc, company, cfop, product, branch, treatment, state,
                                 redBcIcmsFe, eppMe, decree, counterpartKind);
        return;
    }
    poeEntradasSitTrib(prc, company, cfop, product, branch, treatment, state, redBcIcmsFe, eppMe,
                       decree, counterpartKind);
    // The rule of MantemReducaoBaseIcms, on the branch's state already read.
    const bool mantem = redBcIcmsFe.trimmed() == QLatin1String("S") ||
                        lines.ufFilial == state.trimmed();
    situacaoDaLinha(lines.linhas.value(product), mantem, QString(), {},
                    [&](const char *name, const QVariant &value) {
                        prc.setParam(QLatin1String(name), value);
                    });
}

void ExecutaSitFiscEntrProd(db::StoredProc &prc, const LinhasSituacaoTributaria &lines,
                            int company, const QString &cfop, int product, const QString &state)
{
    prc.setParam(QStringLiteral("@PCOD_EMP"), company);
    prc.setParam(QStringLiteral("@PCFOP"), cfop.trimmed());
    prc.setParam(QStringLiteral("@PCOD_PROD"), product);
    prc.setParam(QStringLiteral("@PESTADO"), state.trimmed());
    // The branch does not matter to an entry's line.
    if (company != lines.company || cfop.trimmed() != lines.cfop ||
        state.trimmed() != lines.state || !lines.produtos.contains(product)) {
        prc.ExecProc();
        return;
    }
    saidasEntrada(lines.linhas.value(product), [&](const char *name, const QVariant &value) {
        prc.setParam(QLatin1String(name), value);
    });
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

template <class Destino> void copiaSitTribItemNF(const db::StoredProc &prc, Destino item)
{
    const auto o = [&](const char *name) { return saida(prc, name); };
    const QVariant zero = 0.0;
    const QVariant situacao = o("@PSIT_TRIB");
    item.set("SIT_TRIB", situacao);
    item.set("ICMS", ou(o("@PALIQ_ICMS"), zero));
    item.setSeHouver("RED_BASE_ICMS", o("@PRED_BC_ICMS"));
    item.setSeHouver("COD_FISCAL", o("@PCOD_FISCAL"));
    // Deferral (CST 51 after the origin digit): a deferral of 0 means the whole ICMS.
    if (situacao.toString().mid(1, 2) == QLatin1String("51")) {
        item.setSeHouver("PERC_DIFER_ICMS", o("@PPERC_DIFER_ICMS"));
        if (!(item.valor("PERC_DIFER_ICMS") != 0))
            item.set("PERC_DIFER_ICMS", 100.0);
    }
    item.set("VR_PAUTA_ICMS_INTERNA", ou(o("@PVLR_PAUTA_ICMS_INTERNA"), zero));
    item.set("ST_ALIQ_ICMS_INTERNA", ou(o("@PST_ALIQ_ICMS_INTERNA"), zero));
    item.set("ST_PERC_MVA", ou(o("@PST_PERC_MVA"), zero));
    item.set("ST_RED_BC_ICMS_INTERNA", ou(o("@PST_RED_BC_ICMS_INTERNA"), zero));
    item.set("CFOP_NFS", o("@PCFOP_AUX"));
    item.set("MOD_BC_ICMS", o("@PMOD_BC_ICMS"));
    item.set("MOD_BC_ICMS_ST", o("@PMOD_BC_ICMS_ST"));
    item.set("VR_PAUTA_ICMS_ST", ou(o("@PVLR_PAUTA_ICMS_ST"), zero));
    item.set("UNID_TRIB", texto(o("@PUNID_TRIB")));
    item.set("PROCODBAR_TRIB", texto(o("@PPROCODBAR_TRIB")));
    item.set("FATOR_QTD_TRIB", ou(o("@PFATOR_QTD_TRIB"), QVariant(), true));
    item.set("ALIQ_FCP", ou(o("@PPERC_FCP"), QVariant(), true));
    item.set("ALIQ_ICMS_EFETIVO", ou(o("@PALIQ_ICMS_EFETIVO"), zero, true));
    item.set("RED_BC_ICMS_EFETIVO", ou(o("@PRED_BC_ICMS_EFETIVO"), zero, true));
    item.set("CARGA_MEDIA_ST", ou(o("@PCARGA_MEDIA_ST"), zero, true));
    item.setSeHouver("ALIQ_ICMS_DESONERADO", o("@PALIQ_ICMS_DESONERADO"), true);
    item.setSeHouver("MOTIVO_ICMS_DESONERADO", o("@PMOTIVO_DESONERACAO"), true);
    item.set("TIPO_CALCULO_ST", ou(o("@PTIPO_CALC_BASE_ST"), QStringLiteral("F")));
}

// The law line's applied and original values (its keys are the caller's).
template <class Destino>
void copiaLeiItemNF(const db::StoredProc &prc, Destino lei, const QString &decree)
{
    const auto o = [&](const char *name) { return saida(prc, name); };
    const QVariant zero = 0.0;
    lei.set("COD_LEI", o("@PCOD_LEI"));
    lei.set("DECRETO", decree);
    lei.set("COD_FISCAL_UTIL", o("@PCOD_FISCAL"));
    lei.set("COD_FISCAL_ORIG", o("@PCOD_FISCAL_ORIG"));
    lei.set("CFOP_AUX_UTIL", o("@PCFOP_AUX"));
    lei.set("CFOP_AUX_ORIG", o("@PCFOP_AUX_ORIG"));
    lei.set("CST_UTIL", o("@PSIT_TRIB"));
    lei.set("CST_ORIG", o("@PSIT_TRIB_ORIG"));
    lei.set("ALIQ_ICMS_UTIL", ou(o("@PALIQ_ICMS"), zero));
    lei.set("ALIQ_ICMS_ORIG", ou(o("@PALIQ_ICMS_ORIG"), zero));
    lei.set("RED_BC_ICMS_UTIL", ou(o("@PRED_BC_ICMS"), zero));
    lei.set("RED_BC_ICMS_ORIG", ou(o("@PRED_BC_ICMS_ORIG"), zero));
    lei.set("ALIQ_MVA_UTIL", ou(o("@PST_PERC_MVA"), zero));
    lei.set("ALIQ_MVA_ORIG", ou(o("@PALIQ_MVA_ORIG"), zero));
    lei.set("ALIQ_ICMS_ST_UTIL", ou(o("@PST_ALIQ_ICMS_INTERNA"), zero));
    lei.set("ALIQ_ICMS_ST_ORIG", ou(o("@PALIQ_ICMS_ST_ORIG"), zero));
    lei.set("RED_BC_ICMS_ST_UTIL", ou(o("@PST_RED_BC_ICMS_INTERNA"), zero));
    lei.set("RED_BC_ICMS_ST_ORIG", ou(o("@PRED_BC_ICMS_ST_ORIG"), zero));
}

} // namespace

void AplicaSitTribItemNF(const db::StoredProc &prc, const db::Dataset &header, db::Dataset &item,
                         db::Dataset &itemLaws, const QString &decree)
{
    copiaSitTribItemNF(prc, NoDataset{item});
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
    copiaLeiItemNF(prc, NoDataset{itemLaws}, decree);
    itemLaws.Post();
}

void AplicaSitTribItemNF(const db::StoredProc &prc, ItemRascunhoNf &item, const QString &decree)
{
    copiaSitTribItemNF(prc, NoRegistro{item.campos});
    if (decree != kDecretoMG46728)
        return;
    RegistroNf lei;
    lei.set(QStringLiteral("COD_PROD"),
            item.campos.value(QStringLiteral("PRODUTO")).toString().toInt());
    copiaLeiItemNF(prc, NoRegistro{lei}, decree);
    item.lei = lei;
}

void AplicaSitTribItemPedido(const db::StoredProc &prc, RegistroNf &itemTax)
{
    const auto o = [&](const char *name) { return saida(prc, name); };
    const auto grava = [&](const char *column, const QVariant &value) {
        itemTax.set(QLatin1String(column), value);
    };
    const QVariant zero = 0.0;
    grava("SIT_TRIB", o("@PSIT_TRIB"));
    grava("ALIQ_ICMS", ou(o("@PALIQ_ICMS"), zero));
    if (!o("@PRED_BC_ICMS").isNull())
        grava("RED_BASE_ICMS", o("@PRED_BC_ICMS"));
    if (!o("@PCOD_FISCAL").isNull())
        grava("COD_FISCAL", o("@PCOD_FISCAL"));
    grava("VR_PAUTA_ICMS_INTERNA", ou(o("@PVLR_PAUTA_ICMS_INTERNA"), zero));
    grava("ALIQ_ICMS_ST", ou(o("@PST_ALIQ_ICMS_INTERNA"), zero));
    grava("ST_PERC_MVA", ou(o("@PST_PERC_MVA"), zero));
    grava("RED_BASE_ICMS_ST", ou(o("@PST_RED_BC_ICMS_INTERNA"), zero));
    grava("CFOP_AUX", o("@PCFOP_AUX"));
    grava("MOD_BC_ICMS", o("@PMOD_BC_ICMS"));
    grava("MOD_BC_ICMS_ST", o("@PMOD_BC_ICMS_ST"));
    grava("VR_PAUTA_ICMS_ST", ou(o("@PVLR_PAUTA_ICMS_ST"), zero));
    grava("UNID_TRIB", texto(o("@PUNID_TRIB")));
    grava("PROCODBAR_TRIB", texto(o("@PPROCODBAR_TRIB")));
    grava("FATOR_QTD_TRIB", ou(o("@PFATOR_QTD_TRIB"), QVariant(), true));
}

void AplicaSitTribItemPedido(const db::StoredProc &prc, db::Dataset &itemTax)
{
    // The columns the copy touches, and only those, change in the record.
    RegistroNf copia;
    AplicaSitTribItemPedido(prc, copia);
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

QString RetornaDecretoIncentivoFiscal(db::Database &db, int company, int branch, int treatment,
                                      int customer, int product)
{
    QSqlQuery q = db.exec(
        QStringLiteral(
            "SELECT N.DECRETO, C.UF, C.EPP_ME FROM TCLIENTES C"
            " INNER JOIN TCLIENTES_LEIS CL ON (CL.COD_EMP = C.COD_EMP AND CL.COD_CLI = C.COD_CLI)"
            " INNER JOIN NF_LEIS_FISCAIS N ON (N.COD_EMP = CL.COD_EMP AND N.COD_LEI = CL.COD_LEI)"
            " INNER JOIN NF_INCENTIVO_FISCAL_PROD I ON (I.COD_EMP = N.COD_EMP"
            " AND I.COD_DIV = ? AND I.COD_LEI = N.COD_LEI)"
            " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = I.COD_EMP"
            " AND T.COD_TRAT_FISC = I.COD_TRAT_FISC)"
            " WHERE C.COD_EMP = ? AND C.COD_CLI = ? AND I.COD_PROD = ? AND I.COD_TRAT_FISC = ?"
            " AND I.ATIVO = 'S' ORDER BY N.COD_LEI"),
        {branch, company, customer, product, treatment});
    if (!q.next())
        return {};
    // Only the first law counts, and only this decree for small companies in Minas Gerais.
    const QString decreto = q.value(0).toString().trimmed();
    if (decreto == kDecretoMG46728 && q.value(1).toString().trimmed() == QLatin1String("MG") &&
        q.value(2).toString().trimmed() == QLatin1String("S"))
        return decreto;
    return {};
}

QHash<int, QString> RetornaDecretosIncentivoFiscal(db::Database &db, int company, int branch,
                                                   int treatment, int customer,
                                                   const QList<int> &products)
{
    QHash<int, QString> decretos;
    db::forEachSlice(products, [&](const QString &marcas, const QVariantList &codigos) {
        QSqlQuery q = db.exec(
            QStringLiteral(
                "SELECT N.DECRETO, C.UF, C.EPP_ME, I.COD_PROD FROM TCLIENTES C"
                " INNER JOIN TCLIENTES_LEIS CL ON (CL.COD_EMP = C.COD_EMP AND CL.COD_CLI = C.COD_CLI)"
                " INNER JOIN NF_LEIS_FISCAIS N ON (N.COD_EMP = CL.COD_EMP AND N.COD_LEI = CL.COD_LEI)"
                " INNER JOIN NF_INCENTIVO_FISCAL_PROD I ON (I.COD_EMP = N.COD_EMP"
                " AND I.COD_DIV = ? AND I.COD_LEI = N.COD_LEI)"
                " INNER JOIN NF_TRAT_FISC T ON (T.COD_EMP = I.COD_EMP"
                " AND T.COD_TRAT_FISC = I.COD_TRAT_FISC)"
                " WHERE C.COD_EMP = ? AND C.COD_CLI = ? AND I.COD_PROD IN (%1)"
                " AND I.COD_TRAT_FISC = ? AND I.ATIVO = 'S' ORDER BY I.COD_PROD, N.COD_LEI")
                .arg(marcas),
            QVariantList{branch, company, customer} + codigos + QVariantList{treatment});
        QSet<int> vistos;
        while (q.next()) {
            const int produto = q.value(3).toInt();
            // Only each product's first law counts, as in RetornaDecretoIncentivoFiscal.
            if (vistos.contains(produto))
                continue;
            vistos.insert(produto);
            const QString decreto = q.value(0).toString().trimmed();
            if (decreto == kDecretoMG46728 &&
                q.value(1).toString().trimmed() == QLatin1String("MG") &&
                q.value(2).toString().trimmed() == QLatin1String("S"))
                decretos.insert(produto, decreto);
        }
    });
    return decretos;
}

void registerItemTaxRoutines()
{
    QList<db::RoutineParameter> situacao{{QStringLiteral("@PCOD_EMP"), T::Int},
                                         {QStringLiteral("@PCOD_FIL"), T::Int},
                                         {QStringLiteral("@PCFOP"), T::QString},
                                         {QStringLiteral("@PCOD_PROD"), T::Int},
                                         {QStringLiteral("@PESTADO"), T::QString},
                                         {QStringLiteral("@PRED_BC_ICMS_FE"), T::QString},
                                         {QStringLiteral("@PEPP_ME"), T::QString},
                                         {QStringLiteral("@PTIPO_CLI"), T::QString},
                                         {QStringLiteral("@PCOD_TRAT_FISC"), T::Int},
                                         {QStringLiteral("@PINCENTIVO_FISCAL"), T::QString}};
    const auto saidas = [&](T type, const std::vector<const char *> &names) {
        for (const char *name : names)
            situacao.append({QLatin1String(name), type, true});
    };
    saidas(T::QString, textOutputs);
    saidas(T::Int, integerOutputs);
    saidas(T::Double, decimalOutputs);
    db::registerRoutine({situacaoRoutine, situacao, situacaoTributaria});

    QList<db::RoutineParameter> entrada{{QStringLiteral("@PCOD_EMP"), T::Int},
                                        {QStringLiteral("@PCFOP"), T::QString},
                                        {QStringLiteral("@PCOD_PROD"), T::Int},
                                        {QStringLiteral("@PESTADO"), T::QString}};
    for (const char *name : {"@PRED_BC_ICMS", "@PICMS", "@PST_PERC_MVA", "@PST_ALIQ_ICMS_INTERNA",
                             "@PRED_BC_ICMS_PROD", "@PALIQ_FCP"})
        entrada.append({QLatin1String(name), T::Double, true});
    for (const char *name : {"@PCFOP_AUX", "@PCST"})
        entrada.append({QLatin1String(name), T::QString, true});
    db::registerRoutine({QStringLiteral("SP_ERP_GETSITFISCENTRPROD"), entrada,
                         situacaoFiscalEntrada});

    db::registerRoutine({contaRoutine,
                         {{QStringLiteral("@PCOD_EMP"), T::Int},
                          {QStringLiteral("@PCOD_PROD"), T::Int},
                          {QStringLiteral("@PCFOP"), T::QString},
                          {QStringLiteral("@PUF"), T::QString}},
                         contaContabil});
}

} // namespace tarvo::invoicing
