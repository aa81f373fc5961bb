/*
 * Decides whether a product's tax data may be saved and words the refusal.
 * verificaCamposFiscaisProduto looks at the values in memory; verificaTributacaoProduto then looks
 * codes up in the tax tables and, in the detailed model, takes the fiscal lines one by one through
 * falhaDaLinha. The second pass reads a missing PIS or COFINS rate as 0, so it relies on the first
 * to have refused it. Internal checks return the first broken rule without showing it, while the
 * bool functions that start with Valida show the message and return false. The structures checked
 * are copies loaded from the datasets.
 */
#include "catalogue/product_tax_validation.h"

#include "framework/core/messages.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace tarvo::catalogue {

namespace {

using Falha = std::optional<QString>;

QString u8(const char *text)
{
    return QString::fromUtf8(text);
}

// The carriage return puts the text on its own line under the label, as in "CFOP: 5102 UF: SP",
// then "CFOP inválido!".
QString comRotulo(const QString &rotulo, const QString &texto)
{
    return rotulo + QLatin1Char('\r') + texto;
}

// A text made of blanks counts as empty.
bool vazio(const QString &text)
{
    return text.trimmed().isEmpty();
}

// A missing value reads as 0. Where "not informed" must differ from a typed zero, the checks test
// the optional itself instead.
double valor(const std::optional<double> &v)
{
    return v.value_or(0.0);
}

// Relies on the query selecting a constant such as 1: a row found then gives a value that is not
// null, so null can only mean that there was no row. A query on a nullable column would break
// this.
bool existe(db::Database &db, const QString &sql, const QVariantList &params)
{
    return !db.scalar(sql, params).isNull();
}

bool modeloDetalhado(const ProdutoFiscal &p)
{
    return p.tipoInfFisc.trimmed() == QLatin1String("1");
}

// An unset type counts as the summary model. A value other than empty, "0" or "1" matches neither
// model, and verificaTributacaoProduto then runs neither the summary ICMS check nor the line
// checks.
bool modeloResumido(const ProdutoFiscal &p)
{
    const QString tipo = p.tipoInfFisc.trimmed();
    return tipo.isEmpty() || tipo == QLatin1String("0");
}

// The flags of an ICMS situation code; an empty flag asks nothing.
struct SituacaoIcms {
    // Stays empty when the fiscal code has no match; falhaCstIcms then turns it into the number 0.
    QString cst;
    QString pIcms, pRedBc, pMvaSt, pIcmsSt;
};

// Finds the ICMS situation behind a fiscal code. The code's TRIB_ICMS is looked up in both
// NF_CST_ICMS and NF_CSOSN, and sorting by the sixth column, ORDEM, lets the CST table win if both
// hold it. Without a fiscal code the flags of CST 00 apply.
SituacaoIcms situacaoDoTexto(db::Database &db, std::optional<int> codFiscal)
{
    QSqlQuery q =
        codFiscal
            ? db.exec(
                  QStringLiteral("SELECT C.CST, C.pICMS, C.pRedBC, C.pMVAST, C.pICMSST, 1 AS ORDEM"
                                 " FROM CE_FISCAL F JOIN NF_CST_ICMS C ON C.CST = TRIM(F.TRIB_ICMS)"
                                 " WHERE F.COD_FISCAL = ?"
                                 " UNION ALL"
                                 " SELECT C.CST, C.pICMS, C.pRedBC, C.pMVAST, C.pICMSST, 2 AS ORDEM"
                                 " FROM CE_FISCAL F JOIN NF_CSOSN C ON C.CST = TRIM(F.TRIB_ICMS)"
                                 " WHERE F.COD_FISCAL = ?"
                                 " ORDER BY 6"),
                  {*codFiscal, *codFiscal})
            : db.exec(QStringLiteral("SELECT CST, pICMS, pRedBC, pMVAST, pICMSST FROM NF_CST_ICMS"
                                     " WHERE CST = '00'"));
    SituacaoIcms s;
    // With no row the flags stay empty, and the rate rules built on them pass.
    if (!q.next())
        return s;
    s.cst = codFiscal ? q.value(0).toString().trimmed() : QStringLiteral("00");
    // Both queries list the four flags in the same positions, so one set of indexes serves the
    // two.
    s.pIcms = q.value(1).toString().trimmed();
    s.pRedBc = q.value(2).toString().trimmed();
    s.pMvaSt = q.value(3).toString().trimmed();
    s.pIcmsSt = q.value(4).toString().trimmed();
    return s;
}

// 'S' asks for a value above zero, 'N' for none.
bool flagFalha(const QString &flag, double value)
{
    // With 'S' a rate of 0 fails and 18 passes; with 'N' it is the reverse. Another flag,
    // including an empty one, passes with either rate.
    return (flag == QLatin1String("S") && value == 0) || (flag == QLatin1String("N") && value > 0);
}

// Both sides are trimmed, so padding in the column or in the typed text does not hide a match.
bool cfopTratado(const ContextoFiscal &ctx, const QString &cfop)
{
    return existe(ctx.db,
                  QStringLiteral("SELECT 1 FROM NF_TRAT_FISC WHERE COD_EMP = ?"
                                 " AND TRIM(COD_FISCAL) = ? LIMIT 1"),
                  {ctx.company, cfop.trimmed()});
}

bool ufExiste(const ContextoFiscal &ctx, const QString &uf)
{
    return existe(ctx.db, QStringLiteral("SELECT 1 FROM T_ESTADOS WHERE SIGLA = ?"),
                  {uf.trimmed()});
}

// An NCM is valid when the company's own NF_IBPTAX rows contain it; the same code may be valid for
// one company and refused for another.
Falha falhaNcm(db::Database &db, int company, const QString &ncm)
{
    if (existe(db, QStringLiteral("SELECT 1 FROM NF_IBPTAX WHERE COD_EMP = ? AND NCM = ? LIMIT 1"),
               {company, ncm.trimmed()}))
        return std::nullopt;
    return u8("NCM inválido!");
}

// The CEST comes from the product, even when a fiscal line is being checked. With 7 characters or
// more it settles the matter, whatever the situation code; the rest only decides whether a shorter
// or empty one may pass.
Falha falhaCest(const ContextoFiscal &ctx, const QString &rotulo, int cst, double aliqSt)
{
    if (ctx.produto.cest.trimmed().size() >= 7)
        return std::nullopt;
    // Codes 90 and 900 need a CEST only together with an ST rate: 90 with 18 is refused here,
    // while 90 with 0 goes on to the switch, is not listed there and passes.
    if ((cst == 90 || cst == 900) && aliqSt > 0)
        return comRotulo(rotulo, QStringLiteral(" CEST deve ser informado quando CST 90 e/ou 900 e"
                                                " possuir alíquota de ICMS ST!"));
    // Two-digit CST and three-digit CSOSN codes share this switch, as their numbers do not
    // overlap. A code added here must also go into the message, which spells the list out.
    switch (cst) {
    case 10:
    case 30:
    case 60:
    case 70:
    case 201:
    case 202:
    case 203:
    case 500:
        return comRotulo(rotulo, QStringLiteral(" CEST deve ser informado para as CSTs 10, 30, 60,"
                                                " 70, 201, 202, 203 e 500!"));
    default:
        return std::nullopt;
    }
}

// Checks the exempted ICMS rate and its reason against each other and then against the CST. Both
// values exist only on a fiscal line; in the summary model, where there is none, they read as 0
// and the function passes.
Falha falhaIcmsDesonerado(const ContextoFiscal &ctx, const QString &rotulo, int cst)
{
    const double aliquota = ctx.linha ? valor(ctx.linha->aliqIcmsDesonerado) : 0.0;
    const int motivo = ctx.linha ? ctx.linha->motivoDesoneracao.value_or(0) : 0;
    // Rate and reason must come together, so this test and the next refuse one without the other.
    // Past both, a positive rate is known to have a reason.
    if (aliquota > 0 && motivo == 0)
        return comRotulo(rotulo, u8("Informada Alíquota de ICMS Desonerado mas não informado o"
                                    " Motivo da Desoneração!"));
    if (motivo > 0 && aliquota == 0)
        return comRotulo(rotulo, u8("Informado Motivo da Desoneração mas não informada a Alíquota"
                                    " de ICMS Desonerado!"));
    const auto entre = [](int value, std::initializer_list<int> values) {
        return std::find(values.begin(), values.end(), value) != values.end();
    };
    if (aliquota > 0 && !entre(cst, {20, 30, 40, 41, 50, 70, 90}))
        return comRotulo(rotulo, u8("Cálculo do ICMS Desonerado não permitido para CST de ICMS"
                                    " informada!"));
    // Reason 0 is in each of the accepted sets, so a line without exemption passes. CST 20 accepts
    // reason 9 but refuses 7; CST 40 accepts 11 and 16 but refuses 12. A CST outside the three
    // groups leaves the flag false, since a positive rate with it was already refused above.
    bool incompativel = false;
    if (entre(cst, {20, 70, 90}))
        incompativel = !entre(motivo, {0, 3, 9, 12});
    else if (cst == 30)
        incompativel = !entre(motivo, {0, 6, 7, 9});
    else if (entre(cst, {40, 41, 50}))
        incompativel = !((motivo >= 0 && motivo <= 11) || motivo == 16 || motivo == 90);
    if (incompativel)
        return comRotulo(rotulo, u8("Motivo de Desoneração não compatível com a CST de ICMS"
                                    " informada!"));
    return std::nullopt;
}

// Compares the rates with what the situation code asks for, then applies the CEST and exemption
// rules. The five doubles are easy to swap unnoticed: ICMS rate, base reduction, MVA, ST rate,
// Carga Média.
Falha falhaCstIcms(const ContextoFiscal &ctx, const QString &rotulo, std::optional<int> codFiscal,
                   double aliqIcms, double redBc, double mva, double aliqSt, double cargaMedia)
{
    // Direction of the line's CFOP, 'E' for entry or 'S' for exit. It stays empty in the summary
    // model, without a line, or when TCFO lacks the CFOP, and the detailed rate rule below is then
    // skipped.
    QString est;
    if (modeloDetalhado(ctx.produto) && ctx.linha)
        est = ctx.db
                  .scalar(QStringLiteral("SELECT EST FROM TCFO WHERE COD_EMP = ?"
                                         " AND TRIM(COD_FISCAL) = ? LIMIT 1"),
                          {ctx.company, ctx.linha->cfop.trimmed()})
                  .toString()
                  .trimmed();

    const SituacaoIcms s = situacaoDoTexto(ctx.db, codFiscal);
    // The code is compared as a number from here on: "00" becomes 0, and so does the empty text of
    // an unmatched code.
    const int cst = s.cst.toInt();

    // Shared by the two models, so both report the rate before the base reduction.
    const auto regraAliquota = [&]() -> Falha {
        if (flagFalha(s.pIcms, aliqIcms))
            return comRotulo(rotulo, u8("CST ICMS não condiz com a alíquota ICMS!"));
        if (flagFalha(s.pRedBc, redBc))
            return comRotulo(rotulo,
                             u8("CST ICMS não condiz com a redução da base de cálculo ICMS!"));
        return std::nullopt;
    };

    // Codes 90 and 900 skip the flag comparisons but still reach the CEST and exemption checks at
    // the end.
    if (cst != 90 && cst != 900) {
        const QString tipo = ctx.produto.tipoInfFisc.trimmed();
        // The ST flags are left out here because verificaTributacaoProduto passes 0 for the ST
        // values of a summary product; an 'S' in pMVAST or pICMSST would refuse it on those zeros.
        if (modeloResumido(ctx.produto)) {
            if (Falha f = regraAliquota())
                return f;
        } else if (tipo == QLatin1String("1")) {
            // An entry with ST carries the supplier's rates, not this code's.
            if (est == QLatin1String("S") || (est == QLatin1String("E") && aliqSt == 0)) {
                if (Falha f = regraAliquota())
                    return f;
            }
            // MVA and Carga Média exclude each other, so this is settled before the next test
            // treats them as alternatives.
            if (mva > 0 && cargaMedia > 0)
                return comRotulo(rotulo, u8(" Não é permitido possuir alíquota MVA e percentual de"
                                            " Carga Média em uma mesma operação!"));
            // Either value satisfies 'S' and either one breaks 'N'. With 'S', an MVA of 40 and a
            // Carga Média of 0 pass, while 0 and 0 fail; with 'N', the MVA of 40 alone is enough
            // to fail.
            if ((s.pMvaSt == QLatin1String("S") && mva == 0 && cargaMedia == 0) ||
                (s.pMvaSt == QLatin1String("N") && (mva > 0 || cargaMedia > 0)))
                return comRotulo(rotulo, u8(" CST ICMS não condiz com a alíquota MVA / percentual"
                                            " de Carga Média!"));
            if (flagFalha(s.pIcmsSt, aliqSt))
                return comRotulo(rotulo, u8(" CST ICMS não condiz com a alíquota ICMS ST!"));
        }
    }
    if (Falha f = falhaCest(ctx, rotulo, cst, aliqSt))
        return f;
    return falhaIcmsDesonerado(ctx, rotulo, cst);
}

// Compares the line's CFOP with the auxiliary CFOP of its fiscal code, by the in-state flag and by
// direction. The rule has nothing to compare, and passes, when there is no fiscal code.
Falha falhaCfopAuxiliar(const ContextoFiscal &ctx, const QString &cfop,
                        std::optional<int> codFiscal)
{
    if (!codFiscal)
        return std::nullopt;
    // The two differences come in a fixed order: in-state flag first.
    const QString junta = QStringLiteral(
        " FROM CE_FISCAL F"
        " JOIN TCFO L ON L.COD_EMP = F.COD_EMP AND TRIM(L.COD_FISCAL) = ?"
        " JOIN TCFO A ON A.COD_EMP = F.COD_EMP AND TRIM(A.COD_FISCAL) = TRIM(F.CFOP_AUX)"
        " WHERE F.COD_FISCAL = ?");
    // The shared join text occurs in both halves of the UNION, so its CFOP and fiscal code are
    // bound twice, in the same order. LIMIT 1 after the sort keeps just the first difference.
    const QString tag = ctx.db
                            .scalar(QStringLiteral("SELECT TAG FROM (SELECT 1 AS ORDEM,"
                                                   " 'FORA_ESTADO' AS TAG") +
                                        junta +
                                        QStringLiteral(" AND L.FORA_ESTADO <> A.FORA_ESTADO"
                                                       " UNION ALL SELECT 2 AS ORDEM,"
                                                       " 'ENT_SAI' AS TAG") +
                                        junta +
                                        QStringLiteral(" AND L.EST <> A.EST) D ORDER BY ORDEM"
                                                       " LIMIT 1"),
                                    {cfop.trimmed(), *codFiscal, cfop.trimmed(), *codFiscal})
                            .toString();
    // No tag means that the two CFOPs agree, or that the inner joins found no pair to compare, for
    // example because the fiscal code has no auxiliary CFOP in TCFO.
    if (tag.isEmpty())
        return std::nullopt;
    // The context may carry no line; a temporary one holding just the CFOP then feeds the label.
    LinhaFiscal semLinha;
    semLinha.cfop = cfop;
    const QString rotulo = rotuloLinhaFiscal(ctx.linha ? *ctx.linha : semLinha);
    if (tag == QLatin1String("FORA_ESTADO"))
        return comRotulo(rotulo, u8("CFOP não condiz com o tipo de operação(dentro/fora do estado)"
                                    " do CFOP auxiliar!"));
    return rotulo + u8("CFOP não condiz com o tipo de operação(entrada/saída) do CFOP auxiliar!");
}

// Mode and value must agree in both directions: ICMS mode 1 and ST mode 5 need a value above zero,
// and other modes must not have one. Mode "1" with 0 is refused, and so is mode "3" with 12.50.
// Mind the parameters: the modes come ICMS first, the values ST first.
Falha falhaModalidadePauta(const QString &modalidadeIcms, const QString &modalidadeSt,
                           double pautaSt, double pautaIcms)
{
    const bool pautaIcmsMod = modalidadeIcms.trimmed() == QLatin1String("1");
    const bool pautaStMod = modalidadeSt.trimmed() == QLatin1String("5");
    if (pautaIcmsMod && !(pautaIcms > 0))
        return comRotulo(
            QStringLiteral("Pauta ICMS:"),
            QStringLiteral("Modalidade BC ICMS 1-Pauta informada sem Valor de Pauta!"));
    if (!pautaIcmsMod && pautaIcms > 0)
        return comRotulo(QStringLiteral("Pauta ICMS:"),
                         QStringLiteral("Valor de Pauta ICMS informado sem Modalidade BC ICMS"
                                        " 1-Pauta!"));
    if (pautaStMod && !(pautaSt > 0))
        return comRotulo(QStringLiteral("Pauta ICMS ST:"),
                         QStringLiteral("Modalidade BC ICMS ST 5-Pauta informada sem Valor de"
                                        " Pauta!"));
    if (!pautaStMod && pautaSt > 0)
        return comRotulo(QStringLiteral("Pauta ICMS ST:"),
                         QStringLiteral("Valor de Pauta ICMS ST informado sem Modalidade BC ICMS"
                                        " ST 5-Pauta!"));
    return std::nullopt;
}

// Turns a check's result into the answer of the public functions: no failure shows nothing and
// gives true, a failure is shown and gives false.
bool mostra(const Falha &falha)
{
    if (!falha)
        return true;
    MensagemSistema(*falha, QStringLiteral("I"));
    return false;
}

// A line of -1 marks a refusal that belongs to the product rather than to a fiscal line.
FalhaFiscal falhaDe(const QString &mensagem, CampoFiscal campo, bool destaca = false,
                    int linha = -1)
{
    return FalhaFiscal{mensagem, campo, destaca, linha};
}

// Runs the rules of one fiscal line in order and stops at the first failure. The row's index
// travels with the refusal, so the caller can tell which line it concerns.
std::optional<FalhaFiscal> falhaDaLinha(const ContextoFiscal &ctx, const LinhaFiscal &l, int index)
{
    const QString rotulo = rotuloLinhaFiscal(l);
    // Two ways to build a refusal: falhaLinha puts the line's label before the text, while propria
    // takes messages that the shared checks have already labelled and would otherwise carry two
    // labels.
    const auto falhaLinha = [&](const QString &texto,
                                CampoFiscal campo = CampoFiscal::LinhaFiscal) {
        return falhaDe(comRotulo(rotulo, texto), campo, false, index);
    };
    const auto propria = [&](const QString &mensagem,
                             CampoFiscal campo = CampoFiscal::LinhaFiscal) {
        return falhaDe(mensagem, campo, false, index);
    };
    const QString cfop = l.cfop.trimmed();
    const QString cstPis = l.cstPis.trimmed();
    const QString cstCofins = l.cstCofins.trimmed();
    const QString cstIpi = l.cstIpi.trimmed();
    const QString pisCofins = QStringLiteral("PIS/COFINS");
    const QString ipi = QStringLiteral("IPI");

    // The CFOP is checked before the rest because later rules look up its direction and its
    // auxiliary pair.
    if (!cfopTratado(ctx, cfop))
        return falhaLinha(u8("CFOP inválido!"));
    if (!ufExiste(ctx, l.uf))
        return falhaLinha(u8("UF inválida!"));
    // A typed 0 is accepted; only a missing rate is refused. The valor() call on it below
    // therefore cannot hide a gap.
    if (!l.aliqIcms)
        return falhaLinha(u8("A alíquota ICMS deve ser informada"));
    if (Falha f =
            falhaCstIcms(ctx, rotulo, l.codFiscal, valor(l.aliqIcms), valor(l.redBcIcms),
                         valor(l.stPercMva), valor(l.stAliqIcmsInterna), valor(l.cargaMediaSt)))
        return propria(*f);
    if (Falha f = falhaCfopAuxiliar(ctx, l.cfop, l.codFiscal))
        return propria(*f);
    // Exactly 100 is still accepted.
    if (valor(l.percDiferIcms) > 100)
        return falhaLinha(u8("O percentual de diferimento não pode ultrapassar 100 por cento!"));
    if (Falha f = falhaModalidadePauta(l.modBcIcms, l.modBcIcmsSt, valor(l.vlrPautaIcmsSt),
                                       valor(l.vlrPautaIcmsInterna)))
        return propria(*f);

    if (!cstPis.isEmpty() && !CSTExiste(ctx.db, pisCofins, cstPis))
        return falhaLinha(u8("CST PIS inválida!"));
    if (!cstCofins.isEmpty() && !CSTExiste(ctx.db, pisCofins, cstCofins))
        return falhaLinha(u8("CST COFINS inválida!"));
    // One code filled and the other blank also counts as different, so past this point PIS and
    // COFINS are both blank or both the same.
    if (cstPis != cstCofins)
        return falhaLinha(u8("A CST PIS e a CST COFINS não podem ser diferentes!"));
    // Presence is tested on the optional, not on its amount: a rate of 0 without a CST is refused
    // here, and a CST with a rate of 0 passes on to the TRIBUTADA comparison.
    if (l.aliqPis && cstPis.isEmpty())
        return falhaLinha(u8("Produto com alíquota PIS mas sem CST PIS!"));
    if (!cstPis.isEmpty() && !l.aliqPis)
        return falhaLinha(u8("Produto com CST PIS mas sem alíquota PIS!"));
    if (!CSTCondizComAliquota(ctx.db, pisCofins, cstPis, valor(l.aliqPis)))
        return falhaLinha(u8("CST PIS não condiz com a alíquota PIS!"));
    if (!cstPis.isEmpty() && !CSTCondizComCFOP(ctx.db, ctx.company, pisCofins, cfop, cstPis))
        return falhaLinha(u8("CST PIS não condiz com o tipo de operação(entrada/saída) do CFOP"
                             " relacionado!"));
    // The COFINS rate gets its own tests: equal codes do not imply that both rates were filled in.
    if (l.aliqCofins && cstCofins.isEmpty())
        return falhaLinha(u8("Produto com alíquota COFINS mas sem CST COFINS!"));
    if (!cstCofins.isEmpty() && !l.aliqCofins)
        return falhaLinha(u8("Produto com CST COFINS mas sem alíquota COFINS!"));
    if (!CSTCondizComAliquota(ctx.db, pisCofins, cstCofins, valor(l.aliqCofins)))
        return falhaLinha(u8("CST COFINS não condiz com a alíquota COFINS!"));
    if (!cstCofins.isEmpty() && !CSTCondizComCFOP(ctx.db, ctx.company, pisCofins, cfop, cstCofins))
        return falhaLinha(u8("CST COFINS não condiz com o tipo de operação(entrada/saída) do CFOP"
                             " relacionado!"));

    // From here on refusals point at the grid of fiscal lines instead of the line itself.
    const CampoFiscal grade = CampoFiscal::GradeLinhaFiscal;
    if (!cstIpi.isEmpty() && !CSTExiste(ctx.db, ipi, cstIpi))
        return falhaLinha(u8("CST IPI inválida!"), grade);
    // IPI may be given as a rate or as a fixed amount. Either one requires a CST, and the next
    // test accepts either one as the value that goes with it.
    if ((l.aliqIpi || l.vlrPautaIpi) && cstIpi.isEmpty())
        return falhaLinha(u8("Alíquota IPI ou IPI por pauta informada, mas sem informação de CST"
                             " IPI!"),
                          grade);
    if (!cstIpi.isEmpty() && !l.aliqIpi && !l.vlrPautaIpi)
        return falhaLinha(u8("CST IPI informada, mas sem informação de alíquota IPI ou IPI por"
                             " pauta!"),
                          grade);
    // Amounts are compared here, not presence: a rate of 0 beside a fixed amount of 2.50 is no
    // conflict.
    if (valor(l.aliqIpi) > 0 && valor(l.vlrPautaIpi) > 0)
        return falhaLinha(u8("Alíquota IPI e pauta IPI não podem ser informadas na mesma"
                             " operação!"),
                          grade);
    // A fixed IPI amount is charged per taxable unit, so both the unit and its quantity factor
    // must be there.
    if (valor(l.vlrPautaIpi) > 0 && (valor(l.fatorQtdTrib) == 0 || vazio(l.unidTrib)))
        return falhaLinha(u8("Informada o valor de IPI por pauta mas não há informação de unidade"
                             " tributável e/ou quantidade tributável!"),
                          grade);
    if (!CSTCondizComAliquota(ctx.db, ipi, cstIpi, valor(l.aliqIpi)))
        return falhaLinha(u8("CST IPI não condiz com a alíquota IPI!"), grade);
    if (!cstIpi.isEmpty() && !CSTCondizComCFOP(ctx.db, ctx.company, ipi, cfop, cstIpi))
        return falhaLinha(u8("CST IPI não condiz com o tipo de operação(entrada/saída) do CFOP"
                             " relacionado!"),
                          grade);
    return std::nullopt;
}

// A column that the dataset lacks reads like a null one, as an empty text, so a misspelt name
// raises no error here.
QString texto(const db::Dataset &d, const char *name)
{
    const db::Field *f = d.FindField(QLatin1String(name));
    return f && !f->IsNull() ? f->AsString() : QString();
}

// Keeps null apart from 0, which the "deve ser informada" and "deve ser preenchida" checks depend
// on.
std::optional<double> numero(const db::Dataset &d, const char *name)
{
    const db::Field *f = d.FindField(QLatin1String(name));
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsFloat();
}

std::optional<int> inteiro(const db::Dataset &d, const char *name)
{
    const db::Field *f = d.FindField(QLatin1String(name));
    if (!f || f->IsNull())
        return std::nullopt;
    return f->AsInteger();
}

} // namespace

// The result is a copy: the zeros that verificaCamposFiscaisProduto fills in stay in it and do not
// reach the dataset.
ProdutoFiscal produtoFiscalDoRegistro(const db::Dataset &d)
{
    ProdutoFiscal p;
    p.tipoInfFisc = texto(d, "TIPO_INF_FISC");
    p.nbm = texto(d, "NBM");
    p.cest = texto(d, "CEST");
    p.tipoItem = texto(d, "TIPO_ITEM");
    p.codCtContInventario = texto(d, "COD_CTCONT_INVENTARIO");
    p.icms = numero(d, "ICMS");
    p.baseIcms = numero(d, "BASEICMS");
    p.codFiscal = inteiro(d, "COD_FISCAL");
    p.origMerc = texto(d, "ORIG_MERC");
    p.cstPis = texto(d, "CST_PIS");
    p.aliqPis = numero(d, "ALIQ_PIS");
    p.cstCofins = texto(d, "CST_COFINS");
    p.aliqCofins = numero(d, "ALIQ_COFINS");
    p.cstIpi = texto(d, "CST_IPI");
    p.ipi = numero(d, "IPI");
    p.codEnquadIpi = texto(d, "COD_ENQUAD_IPI");
    return p;
}

// Walks the whole dataset, which moves its cursor, and so cannot take it as const. The list keeps
// the dataset's order, which makes FalhaFiscal's line index the position of the row in that walk.
QList<LinhaFiscal> linhasFiscaisDoDataset(db::Dataset &d)
{
    QList<LinhaFiscal> linhas;
    // An empty dataset has no current row to remember, so it returns before a bookmark is taken.
    if (d.RecordCount() == 0)
        return linhas;
    const db::Bookmark atual = d.GetBookmark();
    for (d.First(); !d.Eof(); d.Next()) {
        LinhaFiscal l;
        l.cfop = texto(d, "CFOP");
        l.uf = texto(d, "UF");
        l.aliqIcms = numero(d, "ALIQ_ICMS");
        l.redBcIcms = numero(d, "RED_BC_ICMS");
        l.codFiscal = inteiro(d, "COD_FISCAL");
        l.stPercMva = numero(d, "ST_PERC_MVA");
        l.stAliqIcmsInterna = numero(d, "ST_ALIQ_ICMS_INTERNA");
        l.cargaMediaSt = numero(d, "CARGA_MEDIA_ST");
        l.percDiferIcms = numero(d, "PERC_DIFER_ICMS");
        l.modBcIcms = texto(d, "MOD_BC_ICMS");
        l.modBcIcmsSt = texto(d, "MOD_BC_ICMS_ST");
        l.vlrPautaIcmsSt = numero(d, "VLR_PAUTA_ICMS_ST");
        l.vlrPautaIcmsInterna = numero(d, "VLR_PAUTA_ICMS_INTERNA");
        l.cstPis = texto(d, "CST_PIS");
        l.aliqPis = numero(d, "ALIQ_PIS");
        l.cstCofins = texto(d, "CST_COFINS");
        l.aliqCofins = numero(d, "ALIQ_COFINS");
        l.cstIpi = texto(d, "CST_IPI");
        l.aliqIpi = numero(d, "ALIQ_IPI");
        l.vlrPautaIpi = numero(d, "VLR_PAUTA_IPI");
        l.fatorQtdTrib = numero(d, "FATOR_QTD_TRIB");
        l.unidTrib = texto(d, "UNID_TRIB");
        l.aliqIcmsDesonerado = numero(d, "ALIQ_ICMS_DESONERADO");
        l.motivoDesoneracao = inteiro(d, "MOTIVO_DESONERACAO");
        linhas.append(l);
    }
    // Puts the cursor back on the row where it stood before the walk, provided that the bookmark
    // still holds.
    if (d.BookmarkValid(atual))
        d.GotoBookmark(atual);
    return linhas;
}

// The CFOP is padded to five characters, so a four-digit one is followed by a blank: "CFOP: 5102
// UF: SP". A longer text is not cut.
QString rotuloLinhaFiscal(const LinhaFiscal &linha)
{
    return QStringLiteral("CFOP: ") + linha.cfop.leftJustified(5, QLatin1Char(' ')) +
           QStringLiteral("UF: ") + linha.uf;
}

// Checks presence and length without touching the database. The product is taken by reference
// because missing ICMS values are filled in, and they stay filled in even when a later rule
// refuses the record.
std::optional<FalhaFiscal> verificaCamposFiscaisProduto(ProdutoFiscal &p,
                                                        const QList<LinhaFiscal> &linhas)
{
    if (!p.icms)
        p.icms = 0.0;
    if (!p.baseIcms)
        p.baseIcms = 0.0;

    using C = CampoFiscal;
    if (vazio(p.origMerc))
        return falhaDe(u8("Origem da Mercadoria deve ser preenchida!"), C::OrigemMercadoria, true);
    // Only a missing rate is refused; a typed 0 passes.
    if (!p.aliqPis)
        return falhaDe(u8("Alíquota do PIS deve ser preenchida!"), C::AliquotaPis, true);
    if (vazio(p.cstPis))
        return falhaDe(u8("CST do PIS deve ser preenchida!"), C::CstPis, true);
    if (!p.aliqCofins)
        return falhaDe(u8("Alíquota do COFINS deve ser preenchida!"), C::AliquotaCofins, true);
    if (vazio(p.cstCofins))
        return falhaDe(u8("CST do COFINS deve ser preenchida!"), C::CstCofins, true);
    if (p.cstPis.trimmed() != p.cstCofins.trimmed())
        return falhaDe(u8("As CST de PIS e COFINS não podem ser diferentes!"), C::CstPis);
    // The code "XX" switches the IPI rules off, here and again in verificaTributacaoProduto. An
    // empty code does not: it counts as defined, still needs a rate here and is refused in the
    // second pass.
    const bool ipiDefinido = p.cstIpi.trimmed() != QLatin1String("XX");
    if (ipiDefinido && !p.ipi)
        return falhaDe(u8("Alíquota do IPI deve ser preenchida!"), C::AliquotaIpi, true);
    const QString enquadramento = p.codEnquadIpi.trimmed();
    // The code may be left empty; once typed it needs exactly three characters, so "99" is
    // refused.
    if (ipiDefinido && !enquadramento.isEmpty() && enquadramento.size() != 3)
        return falhaDe(u8("Código do Enquadramento Legal do IPI deve ser preenchido com 3"
                          " caracteres!"),
                       C::EnquadramentoIpi);
    // Length is the only test here. Whether the code exists is looked up in
    // verificaTributacaoProduto.
    if (p.nbm.size() != 8)
        return falhaDe(u8("Código NCM/SH deve ser preenchido com 8 caracteres!"), C::Ncm, true);
    const QString cest = p.cest.trimmed();
    // An empty CEST passes at this point, because whether it is required depends on the ICMS
    // situation, which falhaCest examines later.
    if (!cest.isEmpty() && cest.size() != 7)
        return falhaDe(u8("Código CEST deve ser preenchido com 7 caracteres!"), C::Cest);
    // Without this test a detailed product with no lines would pass, since the loop over the lines
    // in the second pass would have nothing to check.
    if (modeloDetalhado(p) && linhas.isEmpty())
        return falhaDe(u8("O tipo de informação fiscal é detalhado.\rInforme ao menos uma linha de"
                          " tributação para o produto."),
                       C::PaginaDetalhado);
    return std::nullopt;
}

// The pointer may be null. It is written only on a refusal, after the message was shown, and keeps
// its old content on success.
bool ValidaCamposFiscaisProduto(ProdutoFiscal &produto, const QList<LinhaFiscal> &linhas,
                                FalhaFiscal *falha)
{
    const std::optional<FalhaFiscal> f = verificaCamposFiscaisProduto(produto, linhas);
    if (!f)
        return true;
    MensagemSistema(f->mensagem, QStringLiteral("I"));
    if (falha)
        *falha = *f;
    return false;
}

// Checks the codes against the tax tables: NCM and inventory account, then the summary ICMS, then
// PIS, COFINS and IPI of the product, and last the fiscal lines. It changes nothing and returns
// the first failure.
std::optional<FalhaFiscal> verificaTributacaoProduto(db::Database &db, int company,
                                                     const ProdutoFiscal &p,
                                                     const QList<LinhaFiscal> &linhas)
{
    using C = CampoFiscal;
    // Eight zeros are accepted without a lookup in NF_IBPTAX.
    if (p.nbm.trimmed() != QLatin1String("00000000")) {
        if (Falha f = falhaNcm(db, company, p.nbm))
            return falhaDe(*f, C::Ncm);
    }

    // The account rule needs both a TDIVISAO row of the company with CRT 3 and the parameter set
    // to 'S'. The parameter is not queried when the first condition fails.
    if (existe(db, QStringLiteral("SELECT 1 FROM TDIVISAO WHERE COD_EMP = ? AND CRT = 3 LIMIT 1"),
               {company}) &&
        db.scalar(QStringLiteral("SELECT VALIDA_CONTA_CONTABIL_PRODUTO FROM CE_PARAMETRO LIMIT 1"))
                .toString()
                .trimmed() == QLatin1String("S")) {
        // Item types 07, 08 and 09 must have no inventory account and the others must have one:
        // type "00" without an account is refused, and so is "09" with one. An empty type falls
        // among the others.
        const QString tipo = p.tipoItem.trimmed();
        const bool semConta = tipo == QLatin1String("07") || tipo == QLatin1String("08") ||
                              tipo == QLatin1String("09");
        const bool contaVazia = vazio(p.codCtContInventario);
        if (!semConta && contaVazia)
            return falhaDe(u8("É necessário informar conta contábil de inventário para o tipo do"
                              " item informado!"),
                           C::ContaInventario);
        if (semConta && !contaVazia)
            return falhaDe(u8("Não é possível informar conta contábil de inventário para o tipo"
                              " do item informado!"),
                           C::ContaInventario);
    }

    // A context without a line: the exemption rule then sees zeros and the CFOP direction is not
    // looked up.
    const ContextoFiscal produto{db, company, p, nullptr};
    if (modeloResumido(p)) {
        if (Falha f = falhaCstIcms(produto, QStringLiteral("Tipo resumido"), p.codFiscal,
                                   valor(p.icms), valor(p.baseIcms), 0, 0, 0))
            return falhaDe(*f, C::AliquotaIcmsResumido);
    }

    const QString pisCofins = QStringLiteral("PIS/COFINS");
    // The product's own PIS, COFINS and IPI are checked in both models, even when the detailed
    // lines carry codes of their own.
    if (!CSTExiste(db, pisCofins, p.cstPis))
        return falhaDe(u8("CST PIS inválida!"), C::CstPis);
    if (!CSTCondizComAliquota(db, pisCofins, p.cstPis, valor(p.aliqPis)))
        return falhaDe(u8("CST PIS não condiz com a alíquota PIS!"), C::CstPis);
    if (!CSTExiste(db, pisCofins, p.cstCofins))
        return falhaDe(u8("CST COFINS inválida!"), C::CstCofins);
    if (!CSTCondizComAliquota(db, pisCofins, p.cstCofins, valor(p.aliqCofins)))
        return falhaDe(u8("CST COFINS não condiz com a alíquota COFINS!"), C::CstCofins);

    const QString cstIpi = p.cstIpi.trimmed();
    if (cstIpi != QLatin1String("XX")) {
        const QString ipi = QStringLiteral("IPI");
        if (cstIpi.isEmpty())
            return falhaDe(u8("CST do IPI deve ser preenchida!"), C::CstIpi);
        if (!CSTExiste(db, ipi, cstIpi))
            return falhaDe(u8("CST IPI inválida!"), C::CstIpi);
        // Tested again because valor() below would read a missing rate as 0, which a code flagged
        // 'N' accepts.
        if (!p.ipi)
            return falhaDe(u8("Alíquota do IPI deve ser preenchida!"), C::AliquotaIpi);
        if (!CSTCondizComAliquota(db, ipi, cstIpi, valor(p.ipi)))
            return falhaDe(u8("CST IPI não condiz com a alíquota IPI!"), C::AliquotaIpi);
    }

    // Outside the detailed model the fiscal lines are ignored, even if the list has some.
    if (!modeloDetalhado(p))
        return std::nullopt;

    for (int i = 0; i < linhas.size(); ++i) {
        const ContextoFiscal ctx{db, company, p, &linhas[i]};
        if (std::optional<FalhaFiscal> f = falhaDaLinha(ctx, linhas[i], i))
            return f;
    }
    return std::nullopt;
}

bool ValidaTributacaoProduto(db::Database &db, int company, const ProdutoFiscal &produto,
                             const QList<LinhaFiscal> &linhas, FalhaFiscal *falha)
{
    const std::optional<FalhaFiscal> f = verificaTributacaoProduto(db, company, produto, linhas);
    if (!f)
        return true;
    MensagemSistema(f->mensagem, QStringLiteral("I"));
    if (falha)
        *falha = *f;
    return false;
}

// Answers true only for 'S'; a company without a row in NF_PARAMETROS, or with a null there, gives
// false.
bool consistenciaFiscalImpedeGravacao(db::Database &db, int company)
{
    return db.scalar(QStringLiteral("SELECT VALIDA_CONS_FISCAL FROM NF_PARAMETROS"
                                    " WHERE COD_EMP = ?"),
                     {company})
               .toString()
               .trimmed() == QLatin1String("S");
}

// The exemption for eight zeros is not applied here; it belongs to verificaTributacaoProduto.
bool ValidaNCM(db::Database &db, int company, const QString &ncm)
{
    return mostra(falhaNcm(db, company, ncm));
}

// PIS and COFINS share one set of codes under the key "PIS/COFINS", while IPI has its own. The key
// must match the IMPOSTO column exactly.
bool CSTExiste(db::Database &db, const QString &imposto, const QString &cst)
{
    return existe(db,
                  QStringLiteral("SELECT 1 FROM NF_CST_PIS_COFINS_IPI WHERE IMPOSTO = ?"
                                 " AND CST = ? LIMIT 1"),
                  {imposto, cst.trimmed()});
}

// A code that is not in the table has no TRIBUTADA flag and so passes; CSTExiste has to be asked
// separately. With 'S' a rate of 0 gives false, and with 'N' a rate of 1.65 does.
bool CSTCondizComAliquota(db::Database &db, const QString &imposto, const QString &cst,
                          double aliquota)
{
    const QVariant tributada =
        db.scalar(QStringLiteral("SELECT TRIBUTADA FROM NF_CST_PIS_COFINS_IPI"
                                 " WHERE IMPOSTO = ? AND CST = ? LIMIT 1"),
                  {imposto, cst.trimmed()});
    return !flagFalha(tributada.toString().trimmed(), aliquota);
}

// The code fits when its TIPO equals the EST of the company's CFOP, that is, entry with entry or
// exit with exit. A CFOP missing from TCFO finds no pair and gives false.
bool CSTCondizComCFOP(db::Database &db, int company, const QString &imposto, const QString &cfop,
                      const QString &cst)
{
    return existe(db,
                  QStringLiteral("SELECT 1 FROM TCFO T JOIN NF_CST_PIS_COFINS_IPI C"
                                 " ON C.TIPO = T.EST"
                                 " WHERE T.COD_EMP = ? AND TRIM(T.COD_FISCAL) = ?"
                                 " AND C.IMPOSTO = ? AND C.CST = ? LIMIT 1"),
                  {company, cfop.trimmed(), imposto, cst.trimmed()});
}

// Serves a CFOP that may not yet be stored in a line: the argument is what gets checked, while the
// label comes from the context's line if there is one, otherwise from the argument.
bool ValidaCFOPLinhaFiscal(const ContextoFiscal &ctx, const QString &cfop)
{
    if (cfopTratado(ctx, cfop))
        return true;
    LinhaFiscal semLinha;
    semLinha.cfop = cfop;
    return mostra(
        comRotulo(rotuloLinhaFiscal(ctx.linha ? *ctx.linha : semLinha), u8("CFOP inválido!")));
}

bool ValidaUFLinhaFiscal(const ContextoFiscal &ctx, const QString &uf)
{
    if (ufExiste(ctx, uf))
        return true;
    LinhaFiscal semLinha;
    semLinha.uf = uf;
    return mostra(
        comRotulo(rotuloLinhaFiscal(ctx.linha ? *ctx.linha : semLinha), u8("UF inválida!")));
}

bool ValidaCFOPAuxiliar(const ContextoFiscal &ctx, const QString &cfop,
                        std::optional<int> codFiscal)
{
    return mostra(falhaCfopAuxiliar(ctx, cfop, codFiscal));
}

// The label is the caller's and heads whatever message is shown. The context must carry the fiscal
// line for the direction and exemption rules to take part.
bool ValidaCSTICMS(const ContextoFiscal &ctx, const QString &rotulo, std::optional<int> codFiscal,
                   double aliqIcms, double redBc, double mva, double aliqSt, double cargaMedia)
{
    return mostra(falhaCstIcms(ctx, rotulo, codFiscal, aliqIcms, redBc, mva, aliqSt, cargaMedia));
}

bool ValidaCEST(const ContextoFiscal &ctx, const QString &rotulo, int cst, double aliqSt)
{
    return mostra(falhaCest(ctx, rotulo, cst, aliqSt));
}

bool ValidaICMSDesonerado(const ContextoFiscal &ctx, const QString &rotulo, int cst)
{
    return mostra(falhaIcmsDesonerado(ctx, rotulo, cst));
}

bool ValidaModalidadePauta(const QString &modalidadeIcms, const QString &modalidadeSt,
                           double pautaSt, double pautaIcms)
{
    return mostra(falhaModalidadePauta(modalidadeIcms, modalidadeSt, pautaSt, pautaIcms));
}

} // namespace tarvo::catalogue
