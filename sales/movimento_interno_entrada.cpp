/*
 * Rules for an internal movement, applied to values that the caller supplies or that are looked up
 * by company. The product found by code feeds the cost, unit conversion and discount functions,
 * which compare its units as already trimmed. The discount is per unit, and the totals multiply it
 * by the quantity again. Amounts are rounded to the cent at each step, so adding and later
 * removing the same item uses identical figures. Lookups signal absence with an empty optional
 * instead of an error.
 */
#include "sales/movimento_interno_entrada.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "sales/entrada_item_pedido.h"

#include <QSqlQuery>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Accepts padded or lowercase flags; a null or empty value counts as no.
bool sim(const QString &valor)
{
    return valor.trimmed().toUpper() == u"S"_s;
}

} // namespace

bool ValidarTipoCliente(db::Database &db, int company, int customer)
{
    QSqlQuery q =
        db.exec(u"SELECT CLIGERVDA, CLIGERCR FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                {company, customer});
    if (!q.next())
        return true;
    return !(sim(q.value(0).toString()) && sim(q.value(1).toString()));
}

std::optional<QString> AutorizacaoMovimento(const QString &cliGerCR, const QString &cliGerVda)
{
    std::optional<QString> autorizacao;
    if (cliGerCR.trimmed().toUpper() == u"N"_s)
        autorizacao = u"SEMTITCR"_s;
    // Runs last so that it overwrites: with both flags "N" the result is "SEMGERVDA".
    if (cliGerVda.trimmed().toUpper() == u"N"_s)
        autorizacao = u"SEMGERVDA"_s;
    return autorizacao;
}

std::optional<QDate> VencimentoMovimento(db::Database &db, int company, int term, const QDate &data)
{
    if (term <= 0)
        return std::nullopt;
    // The LEFT JOIN keeps a term that has no instalments. Its INTERVALO is then null and reads as
    // 0, so the due date is `data` itself.
    QSqlQuery q = db.exec(u"SELECT I.INTERVALO FROM TCPG C LEFT JOIN TCPG_ITENS I ON"
                          " I.COD_EMP = C.COD_EMP AND I.COD_PAGTO = C.COD_PAGTO"
                          " WHERE C.COD_EMP = ? AND C.COD_PAGTO = ? ORDER BY I.PARCELA"_s,
                          {company, term});
    if (!q.next())
        return std::nullopt;
    return data.addDays(q.value(0).toInt());
}

std::optional<ProdutoMovimento> ProcuraProdutoMovimento(db::Database &db, int company,
                                                        const QString &codigo,
                                                        const QString &prodAtiInaPedVen)
{
    // Within the company: every company keeps its own codes.
    QString sql = u"SELECT COD_PROD, CODBARRAS, DESCRICAO, UNID, FATORUN, PE_UNID, FATOR, PE_QTD,"
                  " VR_COMPRA, VR_VENDA, DESCONTARAV, DESCONTARAP, DESC1AV, DESC2AV, DESC1AP,"
                  " DESC2AP FROM CE_PRODUTOS WHERE COD_EMP = ? AND CODBARRAS = ?"_s;
    if (prodAtiInaPedVen.trimmed().toUpper() == u"N"_s)
        sql += u" AND INC_ICM = 'S'"_s;
    // When several products share a barcode, the order makes the lowest COD_PROD win on each call.
    QSqlQuery q = db.exec(sql + u" ORDER BY COD_PROD"_s, {company, codigo.trimmed()});
    if (!q.next())
        return std::nullopt;
    ProdutoMovimento p;
    p.COD_PROD = q.value(0).toInt();
    p.CODBARRAS = q.value(1).toString().trimmed();
    p.DESCRICAO = q.value(2).toString().trimmed();
    p.UNID = q.value(3).toString().trimmed();
    p.FATORUN = q.value(4).toString().trimmed();
    p.PE_UNID = q.value(5).toString().trimmed();
    p.FATOR = q.value(6).toDouble();
    p.PE_QTD = q.value(7).toDouble();
    p.VR_COMPRA = q.value(8).toDouble();
    p.VR_VENDA = q.value(9).toDouble();
    p.DESCONTARAV = q.value(10).toString().trimmed();
    p.DESCONTARAP = q.value(11).toString().trimmed();
    p.DESC1AV = q.value(12).toDouble();
    p.DESC2AV = q.value(13).toDouble();
    p.DESC1AP = q.value(14).toDouble();
    p.DESC2AP = q.value(15).toDouble();
    return p;
}

double CustoItemMovimento(db::Database &db, int company, int branch,
                          const ProdutoMovimento &produto, const QString &habCustoPorFilial)
{
    // An empty parameter counts as enabled and takes the branch cost.
    if (habCustoPorFilial.trimmed().toUpper() != u"N"_s)
        return RetornaCustoFilial(db, company, branch, produto.COD_PROD);
    return produto.VR_COMPRA;
}

void ConverteUnidadeBaseMovimento(QString &unid, double &qtd, const ProdutoMovimento &produto)
{
    // A factor of zero would wipe out the quantity, so it leaves unit and quantity alone. With
    // FATOR 12, 3 in FATORUN become 36 in UNID.
    if (!produto.FATORUN.isEmpty() && unid.trimmed() == produto.FATORUN && produto.FATOR > 0) {
        unid = produto.UNID;
        qtd *= produto.FATOR;
    }
    if (!produto.PE_UNID.isEmpty() && unid.trimmed() == produto.PE_UNID && produto.PE_QTD > 0) {
        unid = produto.UNID;
        qtd *= produto.PE_QTD;
    }
}

std::optional<double> DescontoItemMovimento(double percentual, int customer, bool aPrazo,
                                            const ProdutoMovimento &produto, const QString &codProd,
                                            double vrUnit)
{
    if (percentual <= 0 || customer <= 0)
        return std::nullopt;
    const QString descontar = aPrazo ? produto.DESCONTARAP : produto.DESCONTARAV;
    const double desc1 = aPrazo ? produto.DESC1AP : produto.DESC1AV;
    const double desc2 = aPrazo ? produto.DESC2AP : produto.DESC2AV;
    const double percentualVenda = ArredondaValor(percentual / 100 * produto.VR_VENDA, 2);
    double desconto = percentualVenda;
    // With VR_VENDA 200 and DESC1 10, a percentage of 5 gives 10.00 per unit. A percentage of 10
    // is no longer below DESC1 and gives DESC2, as does 0.5.
    if (sim(descontar))
        desconto = percentual < desc1 && percentual >= 1 ? percentualVenda : desc2;
    // Comes last because code "0" replaces whatever the product's own rules gave.
    if (codProd.trimmed() == u"0"_s)
        desconto = ArredondaValor(percentual / 100 * vrUnit, 2);
    return desconto;
}

void TotaisMovimento::adiciona(const Item &item)
{
    // With QTD 3, DESCONTO 0.50, VR_TOTAL 30.00 and VR_CUSTO 4.00, the discount is 1.50, VR_PEDIDO
    // grows by 28.50 and VR_CUSTO by 12.00.
    const double desconto = ArredondaValor(item.DESCONTO * item.QTD, 2);
    VR_PEDIDO = ArredondaValor(VR_PEDIDO + ArredondaValor(item.VR_TOTAL - desconto, 2), 2);
    VR_DESC = ArredondaValor(VR_DESC + desconto, 2);
    VR_CUSTO = ArredondaValor(VR_CUSTO + ArredondaValor(item.VR_CUSTO * item.QTD, 2), 2);
}

void TotaisMovimento::retira(const Item &item)
{
    // Mirrors the rounding steps of adiciona. The item must carry the values it was added with, or
    // a difference stays in the totals.
    const double desconto = ArredondaValor(item.DESCONTO * item.QTD, 2);
    VR_PEDIDO = ArredondaValor(VR_PEDIDO - ArredondaValor(item.VR_TOTAL - desconto, 2), 2);
    VR_DESC = ArredondaValor(VR_DESC - desconto, 2);
    VR_CUSTO = ArredondaValor(VR_CUSTO - ArredondaValor(item.VR_CUSTO * item.QTD, 2), 2);
}

double TotaisMovimento::bruto() const
{
    // VR_PEDIDO is already net of discount, so adding VR_DESC restores the gross: 28.50 + 1.50 =
    // 30.00.
    return ArredondaValor(VR_PEDIDO + VR_DESC, 2);
}

VerificacaoItemMovimento ValidaItemMovimento(const QString &codProd, bool filialEstoqueVisivel,
                                             int filialEstoque, const QString &unid, double qtd)
{
    if (codProd.trimmed().isEmpty())
        return {u"Informe o código do Produto"_s, CampoItemMovimento::Produto};
    // The stock branch is required just when its field is shown; a hidden field lets zero through.
    if (filialEstoqueVisivel && filialEstoque <= 0)
        return {u"Informe a filial que irá baixar o estoque"_s, CampoItemMovimento::FilialEstoque};
    if (unid.trimmed().isEmpty())
        return {u"Informe a unidade do Produto"_s, CampoItemMovimento::Unidade};
    if (qtd == 0)
        return {u"Informe a quantidade do Produto"_s, CampoItemMovimento::Quantidade};
    return {};
}

} // namespace tarvo::sales
