#include "receipt/entrada/vinculo_compras_movimento.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/key_ranges.h"
#include "framework/db/row_set.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/value_slices.h"
#include "receipt/entrada/recebimento_parcial.h"

#include <QSqlQuery>

namespace tarvo::receipt {

using namespace Qt::StringLiterals;

namespace {

template <class Passo> void etapa(const QString &mensagem, Passo &&passo)
{
    try {
        passo();
    } catch (const std::exception &e) {
        throw Error(mensagem + errorMessage(e));
    }
}

QList<int> numeros(const QList<PedidoVinculado> &pedidos, int empresa)
{
    QList<int> n;
    for (const PedidoVinculado &p : pedidos)
        if (p.COD_EMP == empresa && !n.contains(p.COD_PED))
            n << p.COD_PED;
    return n;
}

const QString kPedidosDoLanc = u"SELECT COD_PED_CC FROM CC_PEDCOMP_RECEBTO WHERE COD_EMP = ? AND "
                               "COD_LANC_CE = ?"_s;

void desfazVinculo(db::Database &db, int empresa, int lanc, bool comCodigos)
{
    auto passo = [&](const char *mensagem, auto &&f) {
        if (comCodigos)
            etapa(QString::fromUtf8(mensagem), f);
        else
            f();
    };
    passo("Erro ao atualizar pedido(s) de compras ref. aos itens(11.2). Msg.Original: ", [&] {
        db.write(u"UPDATE CC_PEDIDO SET SITUACAO = 'A' WHERE COD_EMP = ? AND COD_PED IN ("_s +
                     kPedidosDoLanc + u")"_s,
                 {empresa, empresa, lanc});
    });
    passo("Erro ao atualizar itens do(s) pedido(s) de compras ref. aos itens(11.3). "
          "Msg.Original: ",
          [&] {
              // Through the orders' key, never a scan of the company's order lines.
              db.write(u"UPDATE CC_PED_ITEM SET SITUACAO = 'ABE' WHERE COD_EMP = ? AND COD_PED IN ("_s +
                           kPedidosDoLanc +
                           u") AND TRIM(COD_PROD) IN (SELECT CAST(COD_PROD AS VARCHAR(25)) FROM "
                           "CC_PEDCOMP_RECEBTO WHERE COD_EMP = ? AND COD_LANC_CE = ?)"_s,
                       {empresa, empresa, lanc, empresa, lanc});
          });
    passo("Erro ao deletar vínculo com pedido(s) de compras ref. aos itens(11.4). Msg.Original: ",
          [&] {
              db.write(u"DELETE FROM CC_PEDCOMP_RECEBTO WHERE COD_EMP = ? AND COD_LANC_CE = ?"_s,
                       {empresa, lanc});
          });
}

} // namespace

ParametrosPedidoRecebimento LeParametrosPedidoRecebimento(db::Database &db)
{
    ParametrosPedidoRecebimento p;
    QSqlQuery q = db.exec(u"SELECT OBG_PEDIDO_NO_RECEBTO, VALIDA_FINANC_PEDIDO_RECEBTO FROM "
                          "CC_PARAMETROS WHERE COD_EMP = ?"_s,
                          {db::currentCompany()});
    if (q.next()) {
        if (!q.value(0).isNull())
            p.OBG_PEDIDO_NO_RECEBTO = q.value(0).toString().trimmed();
        if (!q.value(1).isNull())
            p.VALIDA_FINANC_PEDIDO_RECEBTO = q.value(1).toString().trimmed();
    }
    return p;
}

VinculoComprasLido CarregaVinculoCompras(db::Database &db, int empresa, int lanc)
{
    VinculoComprasLido lido;
    QSqlQuery q = db.exec(u"SELECT R.COD_PED_CC, P.SITUACAO FROM CC_PEDCOMP_RECEBTO R JOIN "
                          "CC_PEDIDO P ON P.COD_EMP = R.COD_EMP AND P.COD_PED = R.COD_PED_CC "
                          "WHERE R.COD_EMP = ? AND R.COD_LANC_CE = ? GROUP BY R.COD_EMP, "
                          "R.COD_PED_CC, P.SITUACAO ORDER BY R.COD_PED_CC"_s,
                          {empresa, lanc});
    const db::RowSet pedidos = db::RowSet::fromQuery(q);
    if (pedidos.size() == 0)
        return lido;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        const int pedido = pedidos.value(i, u"COD_PED_CC"_s).toInt();
        lido.conferencia.RegistraPedidoVinculado(empresa, pedido);
        lido.situacaoPedidos.insert(pedido, pedidos.value(i, u"SITUACAO"_s).toString().trimmed());
    }
    QSqlQuery v = db.exec(u"SELECT COD_EMP, COD_PED_CC, IT_COD_PED_CC, UNID, COD_PROD, "
                          "COD_LANC_CE, IT_COD_LANC_CE, QTD_REC, VR_UNIT, OBS, FLAG, SITUACAO, "
                          "COD_PED_CC_NOVO, IT_COD_PED_CC_NOVO, QTD_IT_COD_PED_CC_NOVO FROM "
                          "CC_PEDCOMP_RECEBTO WHERE COD_EMP = ? AND COD_LANC_CE = ? ORDER BY "
                          "IT_COD_LANC_CE, COD_PED_CC, IT_COD_PED_CC"_s,
                          {empresa, lanc});
    const db::RowSet r = db::RowSet::fromQuery(v);
    for (qsizetype i = 0; i < r.size(); ++i) {
        VinculoCompraMovimento l;
        l.COD_EMP = r.value(i, u"COD_EMP"_s).toInt();
        l.COD_PED_CC = r.value(i, u"COD_PED_CC"_s).toInt();
        l.IT_COD_PED_CC = r.value(i, u"IT_COD_PED_CC"_s).toInt();
        l.UNID = r.value(i, u"UNID"_s).toString().trimmed();
        l.COD_PROD = r.value(i, u"COD_PROD"_s).toInt();
        l.COD_LANC_CE = r.value(i, u"COD_LANC_CE"_s).toInt();
        l.IT_COD_LANC_CE = r.value(i, u"IT_COD_LANC_CE"_s).toInt();
        l.QTD_IT_COD_PED_CC_NOVO = r.value(i, u"QTD_IT_COD_PED_CC_NOVO"_s).toDouble();
        // Stored less the remainder: the conference takes the ordered quantity.
        l.QTD_REC = ArredondaValor(r.value(i, u"QTD_REC"_s).toDouble() + l.QTD_IT_COD_PED_CC_NOVO, 3);
        l.VR_UNIT = r.value(i, u"VR_UNIT"_s).toDouble();
        l.OBS = r.value(i, u"OBS"_s).toString();
        l.FLAG = r.value(i, u"FLAG"_s).toInt();
        l.SITUACAO = r.value(i, u"SITUACAO"_s).toString().trimmed();
        l.COD_PED_CC_NOVO = r.value(i, u"COD_PED_CC_NOVO"_s).toInt();
        l.IT_COD_PED_CC_NOVO = r.value(i, u"IT_COD_PED_CC_NOVO"_s).toInt();
        l.CONF_QTD.clear();
        l.CONF_VALOR.clear();
        lido.conferencia.cdsPedCompra << l;
    }
    lido.conferencia.SinalizaValidacaoCompras(u"Validar"_s);
    return lido;
}

QList<PedidoVinculado> PedidosVinculadosMovimento(db::Database &db, int empresa, int lanc)
{
    QList<PedidoVinculado> pedidos;
    QSqlQuery q = db.exec(u"SELECT DISTINCT COD_PED_CC FROM CC_PEDCOMP_RECEBTO WHERE COD_EMP = ? "
                          "AND COD_LANC_CE = ? ORDER BY COD_PED_CC"_s,
                          {empresa, lanc});
    while (q.next())
        pedidos.append({empresa, q.value(0).toInt(), u"N"_s});
    return pedidos;
}

void ReabrePedidosVinculados(db::Database &db, int empresa, const QList<PedidoVinculado> &pedidos)
{
    db::forEachSlice(numeros(pedidos, empresa), [&](const QString &marcas, const QVariantList &v) {
        db.write(u"UPDATE CC_PEDIDO SET SITUACAO = 'P' WHERE COD_EMP = ? AND COD_PED IN ("_s +
                     marcas + u")"_s,
                 QVariantList{empresa} + v);
    });
}

void RestauraSituacaoPedidos(db::Database &db, int empresa,
                             const QHash<int, QString> &situacaoPedidos)
{
    // Only an order still reopened by this alteration: another change since then stands.
    for (auto it = situacaoPedidos.constBegin(); it != situacaoPedidos.constEnd(); ++it)
        db.write(u"UPDATE CC_PEDIDO SET SITUACAO = ? WHERE COD_EMP = ? AND COD_PED = ? AND "
                 "SITUACAO = 'P'"_s,
                 {it.value(), empresa, it.key()});
}

bool VerificaPedidosParciais(db::Database &db, int empresa, const QList<PedidoVinculado> &pedidos)
{
    // Every remainder order of every linked order, not only the first found. The lines by ranges
    // of their key, then the remainder orders by theirs: joined, by a list of the linked orders,
    // PostgreSQL on a database never analysed reads the company's lines whole and its orders
    // again for each line.
    QList<int> novos;
    db::forEachRowByKeyRanges(
        db, u"SELECT I.COD_PED, I.COD_PED_CC_NOVO FROM CC_PED_ITEM I"_s, u"I.COD_EMP"_s, empresa,
        u"I.COD_PED"_s, numeros(pedidos, empresa),
        [&](const QSqlQuery &q) { novos << q.value(1).toInt(); },
        u" AND I.COD_PED_CC_NOVO > 0"_s);
    bool ok = true;
    db::forEachRowByKeyRanges(
        db, u"SELECT N.COD_PED FROM CC_PEDIDO N"_s, u"N.COD_EMP"_s, empresa, u"N.COD_PED"_s, novos,
        [&](const QSqlQuery &) { ok = false; }, u" AND COALESCE(N.SITUACAO, '') NOT IN ('A', 'C')"_s);
    return ok;
}

QString TextoPedidoParcialAlteracao()
{
    return u"Vinculo do lançamento com compras gerou um pedido parcial que está com a situação "
           "diferente de aberto/cancelado. Impossível continuar!"_s;
}

QString TextoPedidoParcialExclusao()
{
    return u"Vinculo do lançamento com compras gerou um pedido parcial que está com a situação "
           "diferente de aberto. Impossível continuar!"_s;
}

void LimpaVinculoComprasMovimento(db::Database &db, int empresa, int lanc)
{
    desfazVinculo(db, empresa, lanc, true);
}

void EstornaVinculoCompras(db::Database &db, int empresa, int lanc)
{
    desfazVinculo(db, empresa, lanc, false);
}

void GravaVinculoCompras(db::Database &db, const ConferenciaComprasMovimento &conferencia,
                         const QList<ItemConferenciaCompras> &itens, int lanc)
{
    VinculoPedidosCompra vinculo;
    vinculo.cdsPedCompra = conferencia.linhas();
    vinculo.cdsPedidosVinculados = conferencia.cdsPedidosVinculados;
    QList<ItemNFeVinculo> v;
    for (const ItemConferenciaCompras &i : itens)
        v << ItemVinculoDaEntrada(i);
    GravaRecebimentoParcial(db, vinculo, v, lanc, OpcoesGravacaoVinculoMovimento());
}

bool ComparaCondicaoPagamento(db::Database &db, int empresa, int lanc,
                              const QList<PedidoVinculado> &pedidos)
{
    if (pedidos.isEmpty())
        return true;
    const QVariant pedido =
        db.scalar(u"SELECT COD_CPG FROM CC_PEDIDO WHERE COD_EMP = ? AND COD_PED = ?"_s,
                  {empresa, pedidos.first().COD_PED});
    const QVariant movimento =
        db.scalar(u"SELECT CPG FROM CE_MOVIM WHERE COD_EMP = ? AND LANC = ?"_s, {empresa, lanc});
    return !pedido.isNull() && !movimento.isNull() && pedido.toInt() == movimento.toInt();
}

QString TextoCondicaoPagamentoDifere(int pedido)
{
    return u"Condição de pagamento do recebimento difere do pedido de compra vinculado! (Pedido "_s +
           QString::number(pedido) + u"). Impossível continuar!"_s;
}

} // namespace tarvo::receipt
