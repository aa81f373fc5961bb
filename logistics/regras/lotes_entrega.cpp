#include "logistics/regras/lotes_entrega.h"

#include "commercial/lotes_pedido.h"
#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "sales/auditoria_pedido_lote.h"

#include <QSqlQuery>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// Item I of product PR. QTD * 1.0: SQLite keeps whole quantities as integers and would divide
// them as integers.
const QString pesoBrutoItem = u"COALESCE(PR.PESO_BRUTO, 0) * COALESCE(I.QTD, 0)"_s;
const QString pesoCubadoItem =
    u"CASE WHEN COALESCE(PR.TIPO_UN_PCUBADO, 0) = 0"
    " THEN COALESCE(I.QTD, 0) * COALESCE(PR.PESO_CUBADO, 0)"
    " WHEN PR.TIPO_UN_PCUBADO = 1 THEN CASE WHEN COALESCE(PR.FATOR, 0) = 0 THEN 0"
    " ELSE COALESCE(I.QTD, 0) * 1.0 / PR.FATOR * COALESCE(PR.PESO_CUBADO, 0) END"
    " ELSE CASE WHEN COALESCE(PR.PE_QTD, 0) = 0 THEN 0"
    " ELSE COALESCE(I.QTD, 0) * 1.0 / PR.PE_QTD * COALESCE(PR.PESO_CUBADO, 0) END END"_s;

// Live items of order P with their products; LEFT so that an order without one still has a row.
QString itensVivos(const db::Database &db)
{
    return u" LEFT JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
           " AND COALESCE(I.CANCELADO, 'N') = 'N'"
           " LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP AND PR.COD_PROD = "_s +
           db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s);
}

// The order P's two weights over its live items, each read by the order's key.
QString somasPeso(const db::Database &db)
{
    const QString itens = u" FROM PV_PED_ITEM I LEFT JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
                          " AND PR.COD_PROD = "_s +
                          db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
                          u" WHERE I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
                          " AND COALESCE(I.CANCELADO, 'N') = 'N')"_s;
    return u"(SELECT COALESCE(SUM("_s + pesoBrutoItem + u"), 0)"_s + itens +
           u" AS PESO_BRUTO, (SELECT COALESCE(SUM("_s + pesoCubadoItem + u"), 0)"_s + itens +
           u" AS PESO_CUBADO"_s;
}

// The weights come back summed by the engine: kept at the columns' three decimals.
db::RowSet comPesosArredondados(QSqlQuery &q)
{
    db::RowSet rows = db::RowSet::fromQuery(q);
    for (const QString &coluna : {u"PESO_BRUTO"_s, u"PESO_CUBADO"_s}) {
        const qsizetype c = rows.requireColumn(coluna);
        for (QVariantList &row : rows.rows)
            row[c] = ArredondaValor(row[c].toDouble(), 3);
    }
    return rows;
}

// Sorted here: asked of the engine, the order would draw it to walk the company's orders by
// their key instead of the open ones by their situation.
db::RowSet porPedido(db::RowSet rows)
{
    const qsizetype c = rows.requireColumn(u"COD_PED"_s);
    std::sort(
        rows.rows.begin(), rows.rows.end(),
        [c](const QVariantList &a, const QVariantList &b) { return a[c].toInt() < b[c].toInt(); });
    return rows;
}

// Locks the batch row of the current company inside the caller's transaction; refuses a
// missing or closed batch.
QVariant travaLoteAberto(db::Database &db, int codLote)
{
    QSqlQuery q = db::lockRows(db,
                               u"SELECT SITUACAO, ITN_COD FROM VD_LOTE_CADPED WHERE COD_EMP = ?"
                               " AND COD_LOTE = ?"_s,
                               {db::currentCompany(), codLote});
    if (!q.next())
        throw Error(u"Lote %1 não encontrado."_s.arg(codLote));
    if (q.value(0).toString().trimmed() != u"0"_s)
        throw Error(u"O lote %1 não está aberto."_s.arg(codLote));
    return q.value(1);
}

// The batches in code order, so two desks moving between the same two never deadlock.
void travaLotes(db::Database &db, int a, int b)
{
    travaLoteAberto(db, std::min(a, b));
    if (a != b)
        travaLoteAberto(db, std::max(a, b));
}

int proximaPosicao(db::Database &db, int codLote)
{
    return db.scalar(u"SELECT COALESCE(MAX(SEQ_ENTREGA), 0) FROM PV_PEDIDO"
                     " WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
                     {db::currentCompany(), codLote})
               .toInt() +
           1;
}

void gravaUltimaPosicao(db::Database &db, int codLote, int posicao)
{
    db.write(u"UPDATE VD_LOTE_CADPED SET ULT_SEQ = ? WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
             {posicao, db::currentCompany(), codLote});
}

// Why an order did not move: where it is now, or that it does not exist.
//
// Here and below an order is read and written by its number with the company as an expression
// on PostgreSQL: never analysed, it prices every index led by the company alike for the company
// and the number, and from a few thousand orders takes a shallower one bounded by the company
// alone, walking the company's orders for each order moved.
Error pedidoNaoMovido(db::Database &db, int codPed)
{
    QSqlQuery q = db.exec(u"SELECT COD_LOTE FROM PV_PEDIDO WHERE %1 = ? AND COD_PED = ?"_s.arg(
                              db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                          {db::currentCompany(), codPed});
    if (!q.next())
        return Error(u"Pedido %1 não encontrado."_s.arg(codPed));
    if (q.value(0).isNull())
        return Error(u"O pedido %1 não está em nenhum lote."_s.arg(codPed));
    return Error(u"O pedido %1 está no lote %2."_s.arg(codPed).arg(q.value(0).toInt()));
}

// Places the order at the batch's next position, from no batch (origem 0) or from `origem`;
// 0 when the order was not where it should be.
int entraNoLote(db::Database &db, int codLote, int codPed, int origem,
                const AutorMovimentoLote &autor, const OpcoesMovimentoLote &opcoes)
{
    const int posicao = proximaPosicao(db, codLote);
    const int company = db::currentCompany();
    const int gravados =
        origem == 0 ? db.write(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = ? WHERE %1 = ?"
                               " AND COD_PED = ? AND COD_LOTE IS NULL"_s.arg(
                                   db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                               {codLote, posicao, company, codPed})
                    : db.write(u"UPDATE PV_PEDIDO SET COD_LOTE = ?, SEQ_ENTREGA = ? WHERE %1 = ?"
                               " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(
                                   db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                               {codLote, posicao, company, codPed, origem});
    if (gravados == 0)
        return 0;
    if (opcoes.gravaUltimaPosicao)
        gravaUltimaPosicao(db, codLote, posicao);
    sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, posicao, autor.usuario,
                                               QLatin1Char('E'), autor.janela);
    return posicao;
}

int entraOuFalha(db::Database &db, int codLote, int codPed, int origem,
                 const AutorMovimentoLote &autor, const OpcoesMovimentoLote &opcoes)
{
    const int posicao = entraNoLote(db, codLote, codPed, origem, autor, opcoes);
    if (posicao == 0)
        throw pedidoNaoMovido(db, codPed);
    return posicao;
}

// The batch's orders in delivery order (those without a position last).
QList<QPair<int, QVariant>> posicoes(db::Database &db, int codLote)
{
    QSqlQuery q = db.exec(u"SELECT COD_PED, SEQ_ENTREGA FROM PV_PEDIDO WHERE COD_EMP = ?"
                          " AND COD_LOTE = ? ORDER BY CASE WHEN SEQ_ENTREGA IS NULL THEN 1"
                          " ELSE 0 END, SEQ_ENTREGA, COD_PED"_s,
                          {db::currentCompany(), codLote});
    QList<QPair<int, QVariant>> lista;
    while (q.next())
        lista.append({q.value(0).toInt(), q.value(1)});
    return lista;
}

int renumera(db::Database &db, int codLote, const AutorMovimentoLote *reaudita = nullptr,
             bool gravaUltima = true)
{
    const QList<QPair<int, QVariant>> lista = posicoes(db, codLote);
    for (int i = 0; i < lista.size(); ++i) {
        if (lista[i].second.isNull() || lista[i].second.toInt() != i + 1)
            db.write(u"UPDATE PV_PEDIDO SET SEQ_ENTREGA = ? WHERE %1 = ? AND COD_PED = ?"_s.arg(
                         db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {i + 1, db::currentCompany(), lista[i].first});
        if (reaudita)
            sales::GravaAuditoriaPedidoLoteNaTransacao(db, lista[i].first, codLote, i + 1,
                                                       reaudita->usuario, QLatin1Char('E'),
                                                       reaudita->janela);
    }
    if (gravaUltima)
        gravaUltimaPosicao(db, codLote, int(lista.size()));
    return int(lista.size());
}

} // namespace

SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1_Result SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1(db::Database &db,
                                                                           int PCOD_LOTEPED,
                                                                           int PCOD_EMP)
{
    QSqlQuery q = db.exec(u"SELECT COALESCE(SUM("_s + pesoBrutoItem + u"), 0), COALESCE(SUM("_s +
                              pesoCubadoItem + u"), 0) FROM PV_PEDIDO P"_s + itensVivos(db) +
                              u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s,
                          {PCOD_EMP, PCOD_LOTEPED});
    q.next();
    SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1_Result result;
    result.PPESOBRUTO = ArredondaValor(q.value(0).toDouble(), 3);
    result.PPESOCUBADO = ArredondaValor(q.value(1).toDouble(), 3);
    return result;
}

SP_ERP_CONSVLRTOTAL_Result SP_ERP_CONSVLRTOTAL(db::Database &db, int PCOD_LOTEPED, int PCOD_EMP)
{
    const QVariant v = db.scalar(u"SELECT COALESCE(SUM(I.VR_TOTAL), 0) FROM PV_PEDIDO P"_s +
                                     itensVivos(db) + u" WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s,
                                 {PCOD_EMP, PCOD_LOTEPED});
    SP_ERP_CONSVLRTOTAL_Result result;
    result.VLR_TOTAL = ArredondaValor(v.toDouble(), 2);
    return result;
}

double PesoCubadoItem(double qtd, double pesoCubado, const QVariant &tipoUnidade, double fator,
                      double peQtd)
{
    const int tipo = tipoUnidade.isNull() ? 0 : tipoUnidade.toInt();
    if (tipo == 0)
        return qtd * pesoCubado;
    const double unidades = tipo == 1 ? fator : peQtd;
    return unidades == 0 ? 0 : qtd / unidades * pesoCubado;
}

db::RowSet ConsultaPedidosParaLote(db::Database &db, const FiltroPedidosLote &filtro)
{
    const int company = db::currentCompany();
    const QStringList colunas = {
        u"P.COD_EMP"_s, u"P.COD_DIV"_s,       u"P.COD_PED"_s,
        u"P.DATA"_s,    u"P.DT_ENTREGA"_s,    u"P.COD_VEND"_s,
        u"P.COD_CLI"_s, u"C.NOME_FANTASIA"_s, u"V.NOME AS NOME_VENDEDOR"_s,
        u"PE.CEP"_s,    u"PE.BAIRRO"_s,       u"CE.DESCRICAO AS CIDADE"_s,
        u"IT.ITNDES"_s, u"TM.APELIDO"_s,      u"P.PED_BLOQUEADO_TPMOVTO"_s};
    QString sql = u"SELECT "_s + colunas.join(u", "_s) + u", "_s + somasPeso(db) +
                  // CROSS JOIN keeps the orders first on SQLite, which would rather walk the
                  // customers and find each one's orders.
                  u" FROM PV_PEDIDO P CROSS JOIN TCLIENTES C"
                  " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = C.VENDEDOR"
                  " INNER JOIN TCIDADES CC ON CC.COD_EMP = P.COD_EMP AND CC.COD_CID = C.CIDADE"
                  " LEFT JOIN PV_PEDIDO_ENDERECO PE ON PE.COD_EMP = P.COD_EMP"
                  " AND PE.COD_PED = P.COD_PED"
                  " LEFT JOIN TCIDADES CE ON CE.COD_EMP = PE.COD_EMP AND CE.COD_CID = PE.CIDADE"
                  " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = P.COD_EMP AND IT.ITNCOD = C.ITNCOD"
                  " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP"
                  " AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
                  // The customer by its code's index (customerCompany), the other registers by
                  // the order's company. "+ 0": found by the filter's seller or period, not
                  // through the batches' index as every order of the company never batched.
                  " WHERE "_s +
                  db::customerCompany(db, u"C"_s) +
                  u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " AND P.COD_EMP = ? AND P.COD_LOTE + 0 IS NULL AND EXISTS (SELECT 1"
                  " FROM PV_PED_ITEM IV WHERE IV.COD_EMP = P.COD_EMP AND IV.COD_PED = P.COD_PED"
                  " AND COALESCE(IV.CANCELADO, 'N') = 'N')"
                  " AND COALESCE(TM.LIBERA_COMP_AUTO, 'S') = 'S'"_s;
    QVariantList params{company};
    sql +=
        filtro.finalizados ? u" AND P.SITUACAO = 'F'"_s : u" AND P.SITUACAO IN ('A', 'P', 'S')"_s;
    const QString oculta =
        db.scalar(u"SELECT OCULTA_PED_BLOQ FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toString()
            .trimmed();
    if (oculta == u"S"_s)
        sql += u" AND COALESCE(P.PED_BLOQUEADO_TPMOVTO, 'N') = 'N'"_s;
    const auto filtra = [&](const QVariant &valor, const QString &condicao) {
        if (!valor.isNull()) {
            sql += condicao;
            params << valor;
        }
    };
    filtra(filtro.codVend, u" AND P.COD_VEND = ?"_s);
    filtra(filtro.itnCod, u" AND C.ITNCOD = ?"_s);
    filtra(filtro.cidade, u" AND PE.CIDADE = ?"_s);
    if (filtro.data != DataFiltroLote::Nenhuma) {
        // The columns hold a time of day: the last day counts up to its end.
        const QString coluna =
            filtro.data == DataFiltroLote::Emissao ? u"P.DATA"_s : u"P.DT_ENTREGA"_s;
        sql += u" AND "_s + coluna + u" >= ? AND "_s + coluna + u" < ?"_s;
        params << QDateTime(filtro.de, QTime(0, 0))
               << QDateTime(filtro.ate.addDays(1), QTime(0, 0));
    }
    QSqlQuery q = db.exec(sql, params);
    return porPedido(comPesosArredondados(q));
}

db::RowSet ConsultaPedidosDoLote(db::Database &db, int codLote)
{
    const QStringList colunas = {
        u"P.COD_EMP"_s,
        u"P.COD_DIV"_s,
        u"P.COD_PED"_s,
        u"P.SEQ_ENTREGA"_s,
        u"P.SITUACAO"_s,
        u"CASE P.SITUACAO WHEN 'C' THEN 'CANCELADO' WHEN 'F' THEN 'FINALIZADO'"
        " ELSE 'ABERTO' END AS SIT_ATUAL"_s,
        u"P.DATA"_s,
        u"P.DT_ENTREGA"_s,
        u"P.COD_CLI"_s,
        u"C.NOME_FANTASIA"_s,
        u"V.NOME AS NOME_VENDEDOR"_s,
        u"TM.APELIDO"_s,
        u"TE.CEP"_s,
        u"TE.BAIRRO"_s,
        u"CE.DESCRICAO AS CIDADE"_s};
    const QString sql =
        u"SELECT "_s + colunas.join(u", "_s) + u", "_s + somasPeso(db) +
        u" FROM PV_PEDIDO P"
        " INNER JOIN TCLIENTES_ENDERECOS TE ON TE.COD_EMP = P.COD_EMP AND TE.COD_CLI = P.COD_CLI"
        " AND TE.COD_ENDERECO = P.COD_ENDERECO"
        " INNER JOIN PV_PEDIDO_ENDERECO PE ON PE.COD_EMP = P.COD_EMP AND PE.COD_PED = P.COD_PED"
        " LEFT JOIN TCIDADES CE ON CE.COD_EMP = PE.COD_EMP AND CE.COD_CID = PE.CIDADE"
        " LEFT JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"
        " ORDER BY CASE WHEN P.SEQ_ENTREGA IS NULL THEN 1 ELSE 0 END, P.SEQ_ENTREGA, P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, {db::currentCompany(), codLote});
    return comPesosArredondados(q);
}

TotaisLote ConsultaTotaisLote(db::Database &db, int codLote)
{
    const int company = db::currentCompany();
    const SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1_Result pesos =
        SP_ERP_CONSPESOBRUTOPORCOMPOAUTO1(db, codLote, company);
    TotaisLote t;
    t.pesoBruto = pesos.PPESOBRUTO;
    t.pesoCubado = pesos.PPESOCUBADO;
    t.valor = SP_ERP_CONSVLRTOTAL(db, codLote, company).VLR_TOTAL;
    return t;
}

int QuantidadeEntregasLote(db::Database &db, int codLote)
{
    return db
        .scalar(u"SELECT COUNT(DISTINCT COD_CLI) FROM PV_PEDIDO WHERE COD_EMP = ?"
                " AND COD_LOTE = ?"_s,
                {db::currentCompany(), codLote})
        .toInt();
}

MedidaCapacidadeLote MedeCapacidadeLote(const QVariant &capacKg, const QVariant &capacCubado,
                                        const QVariant &totalBruto, const QVariant &totalCubado)
{
    const bool porCubado = capacCubado.toDouble() > 0;
    MedidaCapacidadeLote m;
    const double cubado = totalCubado.toDouble();
    const double bruto = totalBruto.toDouble();
    m.total = cubado > 0 && porCubado ? cubado : bruto > 0 ? bruto : 0;
    m.texto = formatFloat(u"#,##0.000"_s, m.total);
    m.maximo = int(std::trunc(porCubado ? capacCubado.toDouble() : capacKg.toDouble()));
    const double naBarra = !totalCubado.isNull() && porCubado ? cubado
                           : !totalBruto.isNull()             ? bruto
                                                              : 0;
    m.posicao = int(std::trunc(naBarra));
    m.excedida = m.posicao > m.maximo;
    return m;
}

int AdicionaPedidoLote(db::Database &db, int codLote, int codPed, const AutorMovimentoLote &autor,
                       const OpcoesMovimentoLote &opcoes)
{
    db::Transaction tx(db);
    travaLoteAberto(db, codLote);
    const int posicao = entraOuFalha(db, codLote, codPed, 0, autor, opcoes);
    tx.commit();
    return posicao;
}

bool RemovePedidoLote(db::Database &db, int codLote, int codPed, const AutorMovimentoLote &autor,
                      const OpcoesMovimentoLote &opcoes)
{
    db::Transaction tx(db);
    travaLoteAberto(db, codLote);
    const int company = db::currentCompany();
    const QVariant situacao = db.scalar(
        u"SELECT SITUACAO FROM PV_PEDIDO WHERE %1 = ?"
        " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
        {company, codPed, codLote});
    if (situacao.toString().trimmed() == u"C"_s)
        return false;
    const QVariant posicao =
        db.scalar(u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE %1 = ?"
                  " AND COD_PED = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                  {company, codPed});
    if (db.write(
            u"UPDATE PV_PEDIDO SET COD_LOTE = NULL, SEQ_ENTREGA = NULL WHERE %1 = ?"
            " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
            {company, codPed, codLote}) == 0)
        throw pedidoNaoMovido(db, codPed);
    if (opcoes.reauditaRenumerados) {
        sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, posicao.toInt(),
                                                   autor.usuario, QLatin1Char('S'), autor.janela);
        renumera(db, codLote, &autor, opcoes.gravaUltimaPosicao);
    } else {
        const int ultima = renumera(db, codLote, nullptr, opcoes.gravaUltimaPosicao);
        sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, ultima, autor.usuario,
                                                   QLatin1Char('S'), autor.janela);
    }
    tx.commit();
    return true;
}

bool MovePedidoNoLote(db::Database &db, int codLote, int codPed, int passo)
{
    db::Transaction tx(db);
    travaLoteAberto(db, codLote);
    const QList<QPair<int, QVariant>> lista = posicoes(db, codLote);
    qsizetype i = 0;
    while (i < lista.size() && lista[i].first != codPed)
        ++i;
    if (i == lista.size())
        throw pedidoNaoMovido(db, codPed);
    const qsizetype j = i + (passo < 0 ? -1 : 1);
    if (j < 0 || j >= lista.size())
        return false;
    commercial::TrocaSequenciaEntrega(db, db::currentCompany(), codPed, lista[i].second,
                                      lista[j].first, lista[j].second);
    tx.commit();
    return true;
}

QString RecusaLoteRepetido(int codLote, int codLoteOutro)
{
    return codLote == codLoteOutro
               ? u"Não é possível selecionar o lote %1 novamente!"_s.arg(codLote)
               : QString();
}

void MovePedidosEntreLotes(db::Database &db, int codLoteOrigem, int codLoteDestino,
                           const QList<int> &pedidos, const AutorMovimentoLote &autor)
{
    const QString recusa = RecusaLoteRepetido(codLoteOrigem, codLoteDestino);
    if (!recusa.isEmpty())
        throw Error(recusa);
    db::Transaction tx(db);
    travaLotes(db, codLoteOrigem, codLoteDestino);
    for (int codPed : pedidos)
        entraOuFalha(db, codLoteDestino, codPed, codLoteOrigem, autor, {});
    renumera(db, codLoteOrigem);
    renumera(db, codLoteDestino);
    tx.commit();
}

void AlteraVeiculoLote(db::Database &db, int codLote, int codVei)
{
    db.exec(u"UPDATE VD_LOTE_CADPED SET COD_VEI = ? WHERE COD_EMP = ? AND COD_LOTE = ?"_s,
            {codVei, db::currentCompany(), codLote});
}

int RenumeraLote(db::Database &db, int codLote)
{
    db::Transaction tx(db);
    travaLoteAberto(db, codLote);
    const int n = renumera(db, codLote);
    tx.commit();
    return n;
}

db::RowSet PesquisaLotesEntrega(db::Database &db, int itinerario, bool fechados,
                                const QDate &somenteDia)
{
    QString sql = u"SELECT L.COD_LOTE, I.ITNCOD, I.ITNDES, V.MODELO, V.CAPAC_KG, V.CAPAC_CUBADO,"
                  " L.DATA, L.COD_EMP, CASE L.SITUACAO WHEN '0' THEN 'ABERTO'"
                  " WHEN '1' THEN 'FECHADO' END AS SIT FROM VD_LOTE_CADPED L"
                  " INNER JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP AND I.ITNCOD = L.ITN_COD"
                  " INNER JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                  " WHERE L.COD_EMP = ? AND L.SITUACAO = ?"_s;
    QVariantList params{db::currentCompany(), fechados ? u"1"_s : u"0"_s};
    if (itinerario != 0) {
        sql += u" AND L.ITN_COD = ?"_s;
        params << itinerario;
    }
    if (somenteDia.isValid()) {
        sql += u" AND L.DATA = ?"_s;
        params << somenteDia;
    }
    QSqlQuery q = db.exec(sql + u" ORDER BY L.COD_LOTE"_s, params);
    return db::RowSet::fromQuery(q);
}

QList<int> ComposicaoAutomaticaII(db::Database &db, int codLote, const AutorMovimentoLote &autor)
{
    db::Transaction tx(db);
    const QVariant itinerario = travaLoteAberto(db, codLote);
    // The open orders in no batch first, then each one's customer by its code alone
    // (customerCompany, the seller an expression), as ConsultaPedidosAbertosSemLote reads them:
    // by the company alone the sellers' and itineraries' indexes tie with the customer's key,
    // and one of them would walk the company's customers for each order.
    QSqlQuery q = db.exec(
        u"WITH P AS MATERIALIZED (SELECT COD_EMP, COD_PED, COD_VEND, COD_CLI FROM PV_PEDIDO"
        " WHERE COD_EMP = ? AND SITUACAO = 'A' AND COALESCE(AUTORIZACAO, '') <> 'SEMGERVDA'"
        " AND "_s +
            db::columnLeadingNoIndex(db, u"COD_LOTE"_s) +
            u" IS NULL) SELECT P.COD_PED FROM P CROSS JOIN TCLIENTES C"
            " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
            " INNER JOIN TCIDADES CC ON CC.COD_EMP = P.COD_EMP AND CC.COD_CID = C.CIDADE WHERE "_s +
            db::customerCompany(db, u"C"_s) +
            u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI AND C.VENDEDOR + 0 = P.COD_VEND"
            " AND (C.ITNCOD = ? OR C.ITNCOD_SEC = ?) ORDER BY COALESCE(C.SEQ_ENTREGA, 9999),"
            " COALESCE(C.SEQ_ENTREGA_SEC, 9999), P.COD_PED"_s,
        {db::currentCompany(), itinerario, itinerario});
    QList<int> candidatos;
    while (q.next())
        candidatos << q.value(0).toInt();
    OpcoesMovimentoLote opcoes;
    opcoes.gravaUltimaPosicao = false;
    QList<int> colocados;
    // An order another desk placed meanwhile is left to it.
    for (int codPed : candidatos)
        if (entraNoLote(db, codLote, codPed, 0, autor, opcoes) != 0)
            colocados << codPed;
    tx.commit();
    return colocados;
}

db::RowSet ConsultaPedidosComposicaoII(db::Database &db, int codLote)
{
    // The customer by its code's index (customerCompany), the other registers by the order's
    // company.
    const QString sql =
        u"SELECT P.COD_EMP, P.COD_DIV, P.SEQ_ENTREGA, P.COD_PED, P.DATA, P.DT_ENTREGA, P.SITUACAO,"
        " P.COD_LOTE, P.COD_VEND, P.COD_CLI, C.NOME_FANTASIA, C.BAIRRO, V.NOME AS VENDEDOR,"
        " CC.DESCRICAO AS CIDADE, TM.APELIDO AS MOVTO_VDA FROM PV_PEDIDO P"
        " LEFT JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = C.VENDEDOR"
        " LEFT JOIN TCIDADES CC ON CC.COD_EMP = P.COD_EMP AND CC.COD_CID = C.CIDADE"
        " LEFT JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"
        " ORDER BY CASE WHEN P.SEQ_ENTREGA IS NULL THEN 1 ELSE 0 END, P.SEQ_ENTREGA, P.COD_PED"_s;
    QSqlQuery q = db.exec(sql, {db::currentCompany(), codLote});
    return db::RowSet::fromQuery(q);
}

void DesfazComposicao(db::Database &db, int codLote, const QList<int> &pedidos,
                      const AutorMovimentoLote &autor)
{
    db::Transaction tx(db);
    travaLoteAberto(db, codLote);
    const int company = db::currentCompany();
    for (int codPed : pedidos) {
        const QVariant posicao = db.scalar(
            u"SELECT SEQ_ENTREGA FROM PV_PEDIDO WHERE %1 = ?"
            " AND COD_PED = ? AND COD_LOTE = ?"_s.arg(db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
            {company, codPed, codLote});
        if (db.write(u"UPDATE PV_PEDIDO SET COD_LOTE = NULL, SEQ_ENTREGA = NULL"
                     " WHERE %1 = ? AND COD_PED = ? AND COD_LOTE = ?"_s.arg(
                         db::columnLeadingNoIndex(db, u"COD_EMP"_s)),
                     {company, codPed, codLote}) == 0)
            continue; // already taken out
        sales::GravaAuditoriaPedidoLoteNaTransacao(db, codPed, codLote, posicao.toInt(),
                                                   autor.usuario, QLatin1Char('S'), autor.janela);
    }
    tx.commit();
}

db::RowSet ConsultaPedidosAbertosSemLote(db::Database &db, const QDate &data,
                                         const QVariant &codVend)
{
    // The company's open orders in no batch are read first and only then joined: at real size
    // most orders never go into a batch, and a restored database (sizes known, no statistics)
    // would otherwise walk the sellers' customers, or every order in no batch through the
    // batches' index. Given a day or a seller, the orders are found by it: never analysed, the
    // status's and the batches' indexes tie with the day's.
    QString pedidos =
        u"WITH P AS MATERIALIZED (SELECT COD_EMP, COD_DIV, COD_PED, DATA, DT_ENTREGA, COD_VEND,"
        " SEQ_ENTREGA, COD_LOTE, COD_CLI FROM PV_PEDIDO WHERE COD_EMP = ?"_s;
    pedidos += data.isValid() || !codVend.isNull()
                   ? u" AND COALESCE(SITUACAO, '') = 'A' AND COD_LOTE + 0 IS NULL"_s
                   : u" AND SITUACAO = 'A' AND "_s +
                         db::columnLeadingNoIndex(db, u"COD_LOTE"_s) + u" IS NULL"_s;
    QVariantList params{db::currentCompany()};
    if (data.isValid()) {
        // DATA holds a time of day: the whole day counts.
        pedidos += u" AND DATA >= ? AND DATA < ?"_s;
        params << QDateTime(data, QTime(0, 0)) << QDateTime(data.addDays(1), QTime(0, 0));
    }
    if (!codVend.isNull()) {
        pedidos += u" AND COD_VEND = ?"_s;
        params << codVend;
    }
    // The customer by its code's index alone (customerCompany, and the seller as an
    // expression): by the seller's index, each order would walk all of its seller's customers.
    // The other registers by the order's company.
    const QString sql =
        pedidos +
        u") SELECT P.COD_EMP, P.COD_DIV, P.COD_PED, P.DATA, P.DT_ENTREGA, P.COD_VEND,"
        " P.SEQ_ENTREGA, P.COD_LOTE, C.NOME_FANTASIA, C.BAIRRO, P.COD_CLI, V.NOME AS VENDEDOR,"
        " CC.DESCRICAO AS CIDADE FROM P CROSS JOIN TCLIENTES C"
        " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " INNER JOIN TCIDADES CC ON CC.COD_EMP = P.COD_EMP AND CC.COD_CID = C.CIDADE WHERE "_s +
        db::customerCompany(db, u"C"_s) +
        u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI AND C.VENDEDOR + 0 = P.COD_VEND"_s;
    QSqlQuery q = db.exec(sql, params);
    return porPedido(db::RowSet::fromQuery(q));
}

} // namespace tarvo::logistics
