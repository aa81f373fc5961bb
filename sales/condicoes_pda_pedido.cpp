/*
 * Answers the window's questions about an order keyed on the desktop, through stateless functions
 * that either run one parameterised query or change the item struct handed to them. Optional SQL
 * conditions and their bind values are appended in step, because the placeholders are positional.
 * Discount and bonus are settled by the two exit functions, whose answers tell the caller what to
 * lock. A service charge is put into an item's prices by one function and taken out by another,
 * with VLR_SERV remembering the amount between the two calls.
 */
#include "sales/condicoes_pda_pedido.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "sales/item_pedido.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// PDAS_PRAZOS P keeps codes as text: a term counts when TCPG gives it the INTERVALO of the
// customer's own term. Binds company, customer.
const char *const termoDoIntervalo =
    " AND EXISTS (SELECT T.COD_PAGTO FROM TCPG T, TCLIENTES C, TCPG TC"
    " WHERE T.COD_EMP = ? AND C.COD_EMP = T.COD_EMP AND C.COD_CLI = ?"
    " AND TC.COD_EMP = C.COD_EMP AND TC.COD_PAGTO = C.CPG AND T.INTERVALO = TC.INTERVALO"
    " AND CAST(T.COD_PAGTO AS VARCHAR(10)) = TRIM(P.COD_PRAZOPAGAMENTO_INTEGRACAO))";

// A ratio that is whole but for binary noise (2.4 / 0.8) counts as whole.
bool divideExato(double qtd, double multiplo)
{
    // Written as a negation so that NaN is refused along with zero and negative multiples, before
    // the division. A null MULTIPLOS reads as 0 and so ends here too.
    if (!(multiplo > 0))
        return false;
    // Six decimals absorb the noise yet keep real fractions: 2.4 / 0.8 becomes 3 and passes, 2.5 /
    // 0.8 stays 3.125 and fails. A quantity of 0 gives 0, which counts as whole for any positive
    // multiple.
    const double razao = ArredondaValor(qtd / multiplo, 6);
    return razao == std::floor(razao);
}

// Reads the first column of the remaining rows in the query's own order, so sorting is up to the
// statement. Equal percentages are kept as separate entries.
QList<double> percentuais(QSqlQuery &q)
{
    QList<double> lista;
    while (q.next())
        lista << ArredondaValor(q.value(0).toDouble(), 2);
    return lista;
}

} // namespace

// An amount per unit, not for the whole line: 3 percent of a price of 12.49 is 0.3747, stored as
// 0.375.
double DescontoFixoItem(double percDesconto, double vrUnit)
{
    return ArredondaValor(percDesconto / 100 * vrUnit, 3);
}

// The result may be fractional: 5 percent of 24 gives 1.2 bonus units.
double QtdBonificacaoItem(double percBonificacao, double qtd)
{
    return ArredondaValor(percBonificacao / 100 * qtd, 3);
}

// The item is touched only when the answer is true. PERC_BONIFICACAO_INTDUAL keeps its value; only
// the quantity derived from it is zeroed.
bool SaidaDescontoFixo(DescontoBonificacaoItem &item)
{
    if (!(item.PERC_DESCONTO_INTDUAL > 0))
        return false;
    item.QTD_BONIFICACAO_INTDUAL = 0;
    return true;
}

// Mirror of SaidaDescontoFixo: when both percentages are filled, the exit that runs last decides
// which side is zeroed.
bool SaidaBonificacao(DescontoBonificacaoItem &item)
{
    if (!(item.PERC_BONIFICACAO_INTDUAL > 0))
        return false;
    item.PERC_DESCONTO_INTDUAL = 0;
    return true;
}

// The exact comparison with 0 fits the literal 0 that SaidaBonificacao writes into the discount
// percentage.
bool OfereceBonificacao(bool pedidoNovo, double qtd, double percDesconto)
{
    return pedidoNovo && qtd > 0 && percDesconto == 0;
}

QList<double> DescontosFixosProduto(db::Database &db, int company, int product)
{
    QSqlQuery q = db.exec(text("SELECT PERC_DESCONTO FROM PDAS_DESCONTOS"
                               " WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY PERC_DESCONTO"),
                          {company, product});
    return percentuais(q);
}

QList<double> BonificacoesProduto(db::Database &db, int company, int product, double qtd)
{
    QSqlQuery q = db.exec(text("SELECT PERC_BONIFICACAO, MULTIPLOS FROM PDAS_BONIFICACOES"
                               " WHERE COD_EMP = ? AND COD_PROD = ? ORDER BY PERC_BONIFICACAO"),
                          {company, product});
    // The multiple is tested here rather than in SQL, so that divideExato can tolerate binary
    // noise. With a quantity of 24, a row with MULTIPLOS 12 is offered and one with 10 (ratio 2.4)
    // is dropped.
    QList<double> lista;
    while (q.next())
        if (divideExato(qtd, ArredondaValor(q.value(1).toDouble(), 3)))
            lista << ArredondaValor(q.value(0).toDouble(), 2);
    return lista;
}

QList<ServicoAgregado> CarregaServicosAgregados(db::Database &db, int company, int product)
{
    // A service linked to several products joins once for each of them; DISTINCT folds those rows
    // into one, which matters when no product narrows the join.
    QString sql = text("SELECT DISTINCT S.COD_SERV, S.DESCRICAO, S.TIPO_COBRANCA, S.VLR_COBRANCA"
                       " FROM TSERVICO S, TSERVICO_PRODUTOS SP WHERE S.COD_EMP = ?"
                       " AND SP.COD_EMP = S.COD_EMP AND SP.COD_SERV = S.COD_SERV");
    QVariantList params{company};
    // The condition and its value go in together, before ORDER BY is added; one without the other
    // would leave placeholders and values out of step.
    if (product != 0) {
        sql += text(" AND SP.COD_PROD = ?");
        params << product;
    }
    sql += text(" ORDER BY S.COD_SERV");
    QSqlQuery q = db.exec(sql, params);
    QList<ServicoAgregado> servicos;
    while (q.next())
        servicos << ServicoAgregado{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                                    ArredondaValor(q.value(3).toDouble(), 2)};
    return servicos;
}

void AplicaServicoAgregado(PrecoServicoItem &item, const ServicoAgregado &servico,
                           bool retiraAnterior)
{
    // The test is on the item's own COD_SERV, not on `servico`, so the caller has to set the code
    // on the item before calling.
    if (item.COD_SERV == 0)
        return;
    // Needed when a service is replaced, or the new percentage would be taken on a price that
    // already holds the old charge. From 105 with a charge of 5, the price returns to 100 and a 10
    // percent service then charges 10, not 10.50.
    if (retiraAnterior)
        item.VR_VENDA_ORIG = ArredondaValor(item.VR_VENDA_ORIG - item.VLR_SERV, 4);
    const double cobranca = servico.TIPO_COBRANCA == 1
                                ? ArredondaValor(servico.VLR_COBRANCA / 100 * item.VR_VENDA_ORIG, 4)
                                : servico.VLR_COBRANCA;
    // Has to be stored before the charge is added below: with 100 and a 5 percent service, this
    // keeps 100 while VR_VENDA_ORIG and VR_UNIT become 105.
    item.VR_UNIT_SEM_SERVICO = item.VR_VENDA_ORIG;
    item.VLR_SERV = cobranca;
    item.VR_VENDA_ORIG = ArredondaValor(item.VR_VENDA_ORIG + cobranca, 4);
    item.VR_UNIT = item.VR_VENDA_ORIG;
    // Asks whether the optional holds a value, not whether it is nonzero: a total of 0 is
    // recalculated, a null one stays null.
    if (item.VR_TOTAL)
        item.VR_TOTAL = ArredondaValor(item.QTD * PrecoUnitarioGuardado(item.VR_UNIT), 2);
}

void LimpaServicoAgregado(PrecoServicoItem &item)
{
    // Both prices must lose the charge before VLR_SERV is zeroed. VR_UNIT is reduced on its own
    // rather than copied, so a difference between the two prices survives.
    item.VR_VENDA_ORIG = ArredondaValor(item.VR_VENDA_ORIG - item.VLR_SERV, 4);
    item.VR_UNIT = ArredondaValor(item.VR_UNIT - item.VLR_SERV, 4);
    item.VLR_SERV = 0;
    item.COD_SERV = 0;
    item.VR_UNIT_SEM_SERVICO = 0;
    if (item.VR_TOTAL)
        item.VR_TOTAL = ArredondaValor(item.QTD * PrecoUnitarioGuardado(item.VR_UNIT), 2);
}

QList<FormaPagamentoPda> FormasPagamentoPedido(db::Database &db, const CondicaoPedidoPda &c)
{
    QString sql = text("SELECT F.COD_FPG, F.DESCRICAO FROM PV_FPG F WHERE F.COD_EMP = ?");
    QVariantList params{c.company};
    if (c.porIntervalo) {
        // The form code is a number in PV_FPG and text in PDAS_PRAZOS, hence the cast. Both band
        // limits are inclusive, and EXISTS lists a form once however many rows match.
        sql += text(" AND EXISTS (SELECT P.COD_INTERVALO FROM PDAS_PRAZOS P"
                    " WHERE TRIM(P.COD_TIPODOCTO_INTEGRACAO) = CAST(F.COD_FPG AS VARCHAR(10))"
                    " AND P.VALORINICIAL <= ? AND P.VALORFINAL >= ?") +
               text(termoDoIntervalo) + text(")");
        // Follows the placeholders: the order value for each band limit, then the company and
        // customer that termoDoIntervalo expects.
        params << c.VR_PEDIDO << c.VR_PEDIDO << c.company << c.customer;
    }
    sql += text(" ORDER BY F.COD_FPG");
    QSqlQuery q = db.exec(sql, params);
    QList<FormaPagamentoPda> formas;
    while (q.next())
        formas << FormaPagamentoPda{q.value(0).toInt(), q.value(1).toString()};
    return formas;
}

QList<PrazoPagamentoPda> PrazosPagamentoForma(db::Database &db, const CondicaoPedidoPda &c,
                                              int formaPagamento)
{
    QString sql = text(c.porIntervalo ? "SELECT DISTINCT" : "SELECT");
    sql += text(" P.COD_PRAZOPAGAMENTO_INTEGRACAO, P.PRAZOPAGAMENTO FROM PDAS_PRAZOS P"
                " WHERE TRIM(P.COD_TIPODOCTO_INTEGRACAO) = ?"
                " AND P.VALORINICIAL <= ? AND P.VALORFINAL >= ?");
    // The form is bound as text, 3 as "3", to compare with the trimmed text column.
    QVariantList params{QString::number(formaPagamento), c.VR_PEDIDO, c.VR_PEDIDO};
    if (c.porIntervalo) {
        sql += text(termoDoIntervalo);
        params << c.company << c.customer;
    }
    // Both sort columns are in the select list, as PostgreSQL requires of a SELECT DISTINCT.
    sql += text(" ORDER BY P.PRAZOPAGAMENTO, P.COD_PRAZOPAGAMENTO_INTEGRACAO");
    QSqlQuery q = db.exec(sql, params);
    QList<PrazoPagamentoPda> prazos;
    while (q.next())
        prazos << PrazoPagamentoPda{q.value(0).toString().trimmed(), q.value(1).toString()};
    return prazos;
}

int FormaPagamentoFechamento(db::Database &db, int codFpg, const QString &codigoIntegracaoRy,
                             const QList<FormaPagamentoPda> &formas)
{
    if (codFpg != 0)
        return codFpg;
    // Several rows may share the integration code; the one with the lowest COD_INTERVALO is taken.
    // Once a code is given, `formas` is not consulted: a null or non-numeric form turns into 0
    // through toInt.
    if (!codigoIntegracaoRy.trimmed().isEmpty())
        return db
            .scalar(text("SELECT COD_TIPODOCTO_INTEGRACAO FROM PDAS_PRAZOS"
                         " WHERE CODIGOINTEGRACAORY = ? ORDER BY COD_INTERVALO LIMIT 1"),
                    {codigoIntegracaoRy.trimmed()})
            .toString()
            .trimmed()
            .toInt();
    return formas.isEmpty() ? 0 : formas.first().COD_FPG;
}

} // namespace tarvo::sales
