/*
 * Takes a list of order numbers and gives each exclusive manufacturer's items an order of their
 * own, sharing the header money between the two orders. ProcessaFabricanteExclusivo parses the
 * list, asks for each order which manufacturers qualify and hands them one by one to
 * separaFabricante, which runs the copy, cancel and condition steps in a transaction. The order of
 * the steps matters: the source's figures are read before anything moves, items are copied before
 * they are cancelled, and divideTotais comes last because it reads what the steps left. An order
 * holding just one such manufacturer's items is not split but takes the conditions itself.
 */
#include "salesforce/capture/fabricante_exclusivo.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/dialect.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "sales/finalizacao_itens_pedido.h"
#include "sales/item_pedido.h"
#include "sales/numeracao_pedido.h"
#include "sales/totais_pedido.h"
#include "salesforce/capture/captura_pedidos_pda.h"

#include <QSqlError>
#include <QSqlQuery>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// The order's live items of the manufacturer.
QString itensDoFabricante(db::Database &db)
{
    // The fragment opens with a space and has no ORDER BY, so it can follow a SELECT list or sit
    // inside a subquery. Its placeholders are bound as company, order, manufacturer, in that
    // sequence. A null CANCELADO counts as live.
    return u" FROM PV_PED_ITEM I JOIN CE_PRODUTOS P ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
           db.dialect().integerCode(u"I.COD_PROD"_s) +
           u" WHERE I.COD_EMP = ? AND I.COD_PED = ? AND P.FABRICANTE = ?"
           " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s;
}

// Copies the rows whole, with the new order number in COD_PED and, for items, ITEM from 1.
void copiaLinhas(db::Database &db, const QString &tabela, const db::RowSet &linhas, int pedidoNovo)
{
    // COD_PED is required because a copy without it could not get the new number. ITEM is optional
    // since headers pass through here too; a negative index means the set has no such column.
    const qsizetype colPed = linhas.requireColumn(u"COD_PED"_s);
    const qsizetype colItem = linhas.columnIndex(u"ITEM"_s);
    QStringList marcas;
    for (qsizetype i = 0; i < linhas.columns.size(); ++i)
        marcas << u"?"_s;
    const QString sql = u"INSERT INTO %1 (%2) VALUES (%3)"_s.arg(
        tabela, linhas.columns.join(u", "_s), marcas.join(u", "_s));
    int item = 0;
    // Each row is taken by value, so the caller's set keeps the old numbers. Numbering follows row
    // order: source items 3 and 7 become 1 and 2, which is why the item query sorts by ITEM. An
    // empty set inserts nothing.
    for (QVariantList valores : linhas.rows) {
        valores[colPed] = pedidoNovo;
        if (colItem >= 0)
            valores[colItem] = ++item;
        db.exec(sql, valores);
    }
}

// A step's failure as the log shows it; false for the caller to stop.
bool passo(SaidaCaptura &saida, const QString &mensagem, int pedidoOrigem,
           const std::function<void()> &corpo)
{
    // The exception ends here so that the calls chained with && in separaFabricante stop at the
    // first false. Nothing is undone at this point; that is left to the caller's transaction.
    try {
        corpo();
        return true;
    } catch (const std::exception &e) {
        saida.AdicionaLinhaLog(mensagem + QString::number(pedidoOrigem) + u". Msg. Orig.: "_s +
                                   errorMessage(e),
                               u"E"_s);
        return false;
    }
}

QList<int> numerosDosPedidos(const QString &pedidos)
{
    // "1, 2,,3" gives 1, 2 and 3: spaces are removed first and empty parts skipped. A part that is
    // not an integer throws, and as the whole list is read before the first order is processed, no
    // order has been touched by then.
    QList<int> out;
    for (const QString &parte : QString(pedidos).remove(u' ').split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = parte.toInt(&ok);
        if (!ok)
            throw Error(u"Pedido inválido: \"%1\""_s.arg(parte));
        out << n;
    }
    return out;
}

// The header totals of the order's live items, by the rule the order save uses; whether its
// movement type is a sale's (which alone pays commission).
struct TotaisItens {
    sales::TotaisPedido totais;
    bool habVenda = false;
};

// Works on the items as they stand at the moment of the call, so the source order gives one result
// before its manufacturer's items are cancelled and another after. divideTotais needs both.
TotaisItens totaisDosItens(db::Database &db, int empresa, int pedido)
{
    db::Dataset itens(db);
    itens.setSql(u"SELECT * FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? ORDER BY ITEM"_s);
    itens.setParams({empresa, pedido});
    itens.Open();
    const sales::ParametrosFinalizacaoItens param =
        sales::ParametrosFinalizacaoItens::le(db, empresa);
    sales::RegrasTotaisPedido regras;
    regras.comissaoProduto = param.comissaoProduto;
    regras.comissaoDesconto = param.comissaoDesconto;
    regras.tipoDescontoComissao = param.tipoDescontoComissao;
    regras.tipoBonificacao = param.tipoBonificacao;
    regras.flagCusto = param.flagCusto;
    // Any value but "S" after trimming counts as not a sale. The type is read from the stored
    // order, so for a new order it is the one PRC_AFV_FABEXCLUSIVO_FINALIZAPD may just have set.
    const bool habVenda =
        db.scalar(u"SELECT M.HAB_VENDA FROM PV_PEDIDO P JOIN VD_TIPOMOVTO M ON M.COD_EMP ="
                  " P.COD_EMP AND M.COD_TIPO_OP = P.TIPO_MOVTO WHERE P.COD_EMP = ? AND"
                  " P.COD_PED = ?"_s,
                  {empresa, pedido})
            .toString()
            .trimmed() == u"S"_s;
    return {sales::TotaisGravacaoPedido(sales::ItensDoPedido(itens), regras, habVenda), habVenda};
}

int itensVivos(db::Database &db, int empresa, int pedido)
{
    return db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                     " AND COALESCE(CANCELADO, 'N') <> 'S'"_s,
                     {empresa, pedido})
        .toInt();
}

// The source order's header money before its manufacturer's items leave, and what its live
// items weigh then.
struct CabecalhoAntes {
    // Kept as QVariant so that a null column stays apart from zero: divideTotais subtracts from a
    // zero but takes another path for a null.
    QVariant valor, custo, comissao, desconto, frete, verba;
    double valorItens = 0;
    int itens = 0;
    bool habVenda = false;
};

CabecalhoAntes leCabecalhoAntes(db::Database &db, int empresa, int pedido)
{
    QSqlQuery q = db.exec(u"SELECT VR_PEDIDO, VR_CUSTO, VR_COMISSAO, VR_DESC, VLR_FRETE,"
                          " VLR_TOTVERBA FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {empresa, pedido});
    CabecalhoAntes c;
    // The list fills the members in the order they are declared, which must match the SELECT's
    // columns. Without a header row the six figures stay null.
    if (q.next())
        c = {q.value(0), q.value(1), q.value(2), q.value(3), q.value(4), q.value(5)};
    // Has to run while the manufacturer's items are still live, because valorItens and itens are
    // the divisors of the share worked out later.
    const TotaisItens t = totaisDosItens(db, empresa, pedido);
    c.valorItens = t.totais.valor;
    c.habVenda = t.habVenda;
    c.itens = itensVivos(db, empresa, pedido);
    return c;
}

// After a split the new order carries its own items' value, cost, commission and discount,
// and the freight and allowance of the source in the share its items' value held (by item
// count when the items were worth nothing); the source keeps what is left of each, so the two
// add up to the source as it was, whatever each order's rounding. The commission is shared so
// only while both movement types pay it alike: else each order's is its own items'.
void divideTotais(db::Database &db, int empresa, int origem, int novo, const CabecalhoAntes &antes)
{
    const TotaisItens doNovoPedido = totaisDosItens(db, empresa, novo);
    const sales::TotaisPedido &proprio = doNovoPedido.totais;
    // Source items worth 200 and new ones worth 50 give a share of 0.25. If the source's items add
    // up to 0, one item out of four gives 0.25 too. With neither value nor items the share is 0,
    // so there is no division by zero.
    const double parte = antes.valorItens != 0
                             ? proprio.valor / antes.valorItens
                             : (antes.itens > 0 ? double(itensVivos(db, empresa, novo)) /
                                                      antes.itens
                                                : 0.0);
    // Freight of 10.01 at a share of 0.25 is 2.5025, so the new order gets 2.50 and the source
    // keeps 7.51 by subtraction, not by rounding a share of its own. A null stays null rather than
    // becoming 0.
    const auto fatia = [parte](const QVariant &todo) {
        return todo.isNull() ? QVariant() : QVariant(ArredondaValor(todo.toDouble() * parte, 2));
    };
    const QVariantList doNovo{ArredondaValor(proprio.valor, 2), ArredondaValor(proprio.custo, 2),
                              ArredondaValor(proprio.comissao, 2),
                              ArredondaValor(proprio.desconto, 2), fatia(antes.frete),
                              fatia(antes.verba)};
    // A figure the source never had stays its own items' (the four totals) or empty.
    const sales::TotaisPedido restantes = totaisDosItens(db, empresa, origem).totais;
    const QVariantList proprios{restantes.valor, restantes.custo, restantes.comissao,
                                restantes.desconto, QVariant(), QVariant()};
    const bool comissaoComum = doNovoPedido.habVenda == antes.habVenda;
    const QVariantList todos{antes.valor, antes.custo, comissaoComum ? antes.comissao : QVariant(),
                             antes.desconto, antes.frete, antes.verba};
    QVariantList daOrigem;
    // A header value of 210 over items worth 200, with 50 going to the new order, leaves 160 here:
    // the 10 that the items do not explain stays with the source.
    for (qsizetype i = 0; i < todos.size(); ++i)
        daOrigem << (todos[i].isNull()
                         ? (proprios[i].isNull() ? QVariant()
                                                 : QVariant(ArredondaValor(proprios[i].toDouble(), 2)))
                         : QVariant(ArredondaValor(todos[i].toDouble() - doNovo[i].toDouble(), 2)));
    const QString sql = u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_CUSTO = ?, VR_COMISSAO = ?,"
                        " VR_DESC = ?, VLR_FRETE = ?, VLR_TOTVERBA = ? WHERE COD_EMP = ?"
                        " AND COD_PED = ?"_s;
    db.exec(sql, doNovo + QVariantList{empresa, novo});
    db.exec(sql, daOrigem + QVariantList{empresa, origem});
}

// One manufacturer of one order in one transaction. False when a step failed: the whole
// processing stops.
bool separaFabricante(db::Database &db, int empresa, const LinhaFabricanteExclusivo &l,
                      SaidaCaptura &saida)
{
    // An optional lets the transaction end before a log line is written, while an early return
    // still ends it through the destructor.
    std::optional<db::Transaction> tx;
    try {
        tx.emplace(db);
        int alvo = l.COD_PED;
        bool ok = true;
        CabecalhoAntes antes;
        // QTD_IT_PEDIDO was counted before any manufacturer left, so the live items are counted
        // again. Take five items, two of manufacturer 10 and three of 20. For 10, five live items
        // are not two, so it splits. For 20, 3 < 5 still holds, but three live items remain, so
        // the order is kept whole under 20's conditions.
        if (l.QTD_IT_EXCLUSIVO < l.QTD_IT_PEDIDO &&
            PedidoTemOutrosItens(db, empresa, l.COD_PED, l.QTD_IT_EXCLUSIVO)) {
            antes = leCabecalhoAntes(db, empresa, l.COD_PED);
            alvo = sales::ProximoNumeroPedidoVenda(db, empresa);
            ok = passo(saida,
                       u"Não foi possível criar novo pedido Fabricante Exclusivo, para o pedido "_s,
                       l.COD_PED,
                       [&] { PRC_AFV_FABEXCLUSIVO_PDORIG_TO_PDNOVO(db, empresa, l.COD_PED, alvo); }) &&
                 passo(saida,
                       u"Não foi possível incluir os itens do Pedido Fabricante Exclusivo, para o pedido "_s,
                       l.COD_PED,
                       [&] {
                           PRC_AFV_FABEXCLUSIVO_ITPDORIG_TO_PDNOVO(db, empresa, l.COD_PED, alvo,
                                                                   l.COD_FABRIC);
                       }) &&
                 passo(saida,
                       u"Não foi possível cancelar Itens Pedido Fabricante Exclusivo, para o pedido "_s,
                       l.COD_PED, [&] {
                           PRC_AFV_FABEXCLUSIVO_CANCIT_PDORIG(db, empresa, l.COD_PED, alvo,
                                                              l.COD_FABRIC);
                       });
        }
        // After a split alvo is the new order, otherwise still the source. This precedes
        // divideTotais, which compares the movement types of both orders.
        ok = ok &&
             passo(saida,
                   u"Não foi possível Aplicar Condições Comerciais Fabricante Exclusivo, para o pedido "_s,
                   l.COD_PED,
                   [&] { PRC_AFV_FABEXCLUSIVO_FINALIZAPD(db, empresa, alvo, l.COD_FABRIC); });
        if (!ok)
            return false; // the scope rolls the manufacturer's steps back
        if (alvo != l.COD_PED)
            divideTotais(db, empresa, l.COD_PED, alvo, antes);
        tx->commit();
        tx.reset();
        saida.AdicionaLinhaLog(
            u"Pedido %1 Fabricante Exclusivo criado com sucesso!"_s.arg(alvo), u"I"_s);
    } catch (const std::exception &e) {
        // Reached by exceptions outside the logged steps, such as from drawing the number,
        // dividing the totals or committing. Unlike a failed step, this ends in true, so the run
        // goes on with the next manufacturer.
        tx.reset();
        saida.AdicionaLinhaLog(
            u"Erro processamento de Fabricante Exclusivo! Msg. Orig.: "_s + errorMessage(e),
            u"E"_s);
    }
    return true;
}

} // namespace

QList<LinhaFabricanteExclusivo> PRC_PDA_CONS_PEDS_FABRIC_EXCLUSIVO(db::Database &db, int PCOD_EMP,
                                                                   int PCOD_PED)
{
    QSqlQuery q = db.exec(
        u"SELECT P.FABRICANTE, COUNT(*) FROM PV_PED_ITEM I JOIN CE_PRODUTOS P"
        " ON P.COD_EMP = I.COD_EMP AND P.COD_PROD = "_s +
            db.dialect().integerCode(u"I.COD_PROD"_s) +
            u" JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP AND F.COD_FABRIC = P.FABRICANTE"
            " WHERE I.COD_EMP = ? AND I.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S'"
            " AND F.GERA_PEDIDO_EXCLUSIVO = 'S' GROUP BY P.FABRICANTE ORDER BY P.FABRICANTE"_s,
        {PCOD_EMP, PCOD_PED});
    QList<LinhaFabricanteExclusivo> out;
    while (q.next())
        out.append({.COD_PED = PCOD_PED,
                    .COD_FABRIC = q.value(0).toInt(),
                    .QTD_IT_EXCLUSIVO = q.value(1).toInt(),
                    .QTD_IT_PEDIDO = 0});
    if (out.isEmpty())
        return out;
    // Counts the order's live items whatever their manufacturer, so each returned row carries the
    // same figure to compare its own count with.
    const int itens = db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                                " AND COALESCE(CANCELADO, 'N') <> 'S'"_s,
                                {PCOD_EMP, PCOD_PED})
                          .toInt();
    for (LinhaFabricanteExclusivo &l : out)
        l.QTD_IT_PEDIDO = itens;
    return out;
}

void PRC_AFV_FABEXCLUSIVO_PDORIG_TO_PDNOVO(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                           int PCOD_PED_NOVO)
{
    QSqlQuery q = db.exec(u"SELECT * FROM PV_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                          {PCOD_EMP, PCOD_PED_ORIG});
    // The money columns are copied along with the rest and are provisional: divideTotais
    // overwrites them in the same transaction.
    const db::RowSet origem = db::RowSet::fromQuery(q);
    if (origem.isEmpty())
        throw Error(u"Pedido %1 não encontrado."_s.arg(PCOD_PED_ORIG));
    copiaLinhas(db, u"PV_PEDIDO"_s, origem, PCOD_PED_NOVO);
}

void PRC_AFV_FABEXCLUSIVO_ITPDORIG_TO_PDNOVO(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                             int PCOD_PED_NOVO, int PCOD_FABRIC_EXCLUSIV)
{
    QSqlQuery q = db.exec(u"SELECT I.*"_s + itensDoFabricante(db) + u" ORDER BY I.ITEM"_s,
                          {PCOD_EMP, PCOD_PED_ORIG, PCOD_FABRIC_EXCLUSIV});
    copiaLinhas(db, u"PV_PED_ITEM"_s, db::RowSet::fromQuery(q), PCOD_PED_NOVO);
}

void PRC_AFV_FABEXCLUSIVO_CANCIT_PDORIG(db::Database &db, int PCOD_EMP, int PCOD_PED_ORIG,
                                        int /*PCOD_PED_NOVO*/, int PCOD_FABRIC_EXCLUSIV)
{
    // Company and order are bound twice, first for the UPDATE and then for the fragment. Running
    // this before the item copy would leave the copy nothing to select, since it takes live items
    // only.
    db.exec(u"UPDATE PV_PED_ITEM SET CANCELADO = 'S' WHERE COD_EMP = ? AND COD_PED = ? AND ITEM IN"
            " (SELECT I.ITEM"_s +
                itensDoFabricante(db) + u")"_s,
            {PCOD_EMP, PCOD_PED_ORIG, PCOD_EMP, PCOD_PED_ORIG, PCOD_FABRIC_EXCLUSIV});
}

void PRC_AFV_FABEXCLUSIVO_FINALIZAPD(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                     int PCOD_FABRIC)
{
    const QVariant tipoMov =
        db.scalar(u"SELECT COD_TIPOMOV_EXCLUSIVO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                  " AND COD_FABRIC = ?"_s,
                  {PCOD_EMP, PCOD_FABRIC});
    if (!tipoMov.isNull() && tipoMov.toInt() > 0)
        db.exec(u"UPDATE PV_PEDIDO SET TIPO_MOVTO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {tipoMov.toInt(), PCOD_EMP, PCOD_PED});
    // The customer is found through the order's own header, so a copied header leads to the same
    // customer as its source. A null, zero or negative term leaves COD_PAGTO as it was, just as
    // with the movement type above.
    const QVariant cpg = db.scalar(
        u"SELECT C.CPG_FABRIC_EXCLUSIVO FROM PV_PEDIDO P JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP"
        " AND C.COD_CLI = P.COD_CLI WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
        {PCOD_EMP, PCOD_PED});
    if (!cpg.isNull() && cpg.toInt() > 0)
        db.exec(u"UPDATE PV_PEDIDO SET COD_PAGTO = ? WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {cpg.toInt(), PCOD_EMP, PCOD_PED});
}

bool PedidoTemOutrosItens(db::Database &db, int empresa, int pedido, int quantidade)
{
    try {
        return db.scalar(u"SELECT COUNT(*) FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ?"
                         " AND COALESCE(CANCELADO, 'N') <> 'S'"_s,
                         {empresa, pedido})
                   .toInt() != quantidade;
    } catch (const std::exception &) {
        return false; // a count that cannot be read keeps the order whole
    }
}

void ProcessaFabricanteExclusivo(db::Database &db, int empresa, const QString &pedidos,
                                 SaidaCaptura &saida)
{
    if (pedidos.trimmed().isEmpty())
        return;
    try {
        // A false from separaFabricante leaves the remaining orders unprocessed, while splits
        // already committed stay. An exception from the search also ends the run, with the log
        // line below.
        for (const int pedido : numerosDosPedidos(pedidos))
            for (const LinhaFabricanteExclusivo &l :
                 PRC_PDA_CONS_PEDS_FABRIC_EXCLUSIVO(db, empresa, pedido))
                if (!separaFabricante(db, empresa, l, saida))
                    return;
    } catch (const std::exception &e) {
        saida.AdicionaLinhaLog(u"Não foi possível pesquisar Pedidos para processamento de"
                               " Fabricante Exclusivo. Msg. Orig.: "_s +
                                   errorMessage(e),
                               u"E"_s);
    }
}

} // namespace tarvo::salesforce
