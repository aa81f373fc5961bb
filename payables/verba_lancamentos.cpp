// The automatic allowance postings (rules in verba_comercial.h).

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/row_lock.h"
#include "framework/db/transaction.h"
#include "payables/despesa_pedido.h"
#include "payables/verba_comercial.h"

#include <QMap>
#include <QSqlQuery>

namespace tarvo::payables {

using namespace Qt::StringLiterals;

namespace {

// One order as the postings need it. The caller's keys fill company, branch and order; the other
// fields come from the PV_PEDIDO row. A null seller means there is no account to post to, and the
// later steps test for exactly that.
struct Pedido {
    int company = 0;
    int branch = 0; // @PCOD_FIL
    int order = 0;
    QVariant seller;
    QVariant movementType;
    QVariant user;
    QDate date;
    double value = 0;
    bool cancelled = false;
};

// Finds the order by company and number alone: the branch is not compared with the row, it is only
// carried along to the entries and to the deduction's parameter lookup. A missing order throws, so
// no caller goes on with a half-filled Pedido. Call it with the transaction already open, since
// the row lock has to outlast this function.
Pedido lePedido(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    Pedido o;
    o.company = PCOD_EMP;
    o.branch = PCOD_FIL;
    o.order = PCOD_PED;
    // The order's row stays locked to the end of the caller's transaction, so that two
    // postings of one order never interleave their delete and insert.
    QSqlQuery q = db::lockRows(
        db,
        u"SELECT COD_VEND, TIPO_MOVTO, USUARIO, DATA, VR_PEDIDO, SITUACAO FROM PV_PEDIDO WHERE "_s +
            db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s,
        {o.company, o.order});
    if (!q.next())
        throw Error(u"Pedido de venda %1 não encontrado."_s.arg(o.order));
    // Seller code 0 is folded into null, so that a single isNull() test covers both forms of an
    // order without seller.
    o.seller = q.value(0).isNull() || q.value(0).toInt() == 0 ? QVariant() : q.value(0);
    o.movementType = q.value(1);
    o.user = q.value(2).isNull() ? QVariant() : QVariant(q.value(2).toString().left(60));
    o.date = db::toDate(q.value(3));
    o.value = q.value(4).toDouble();
    // Trimmed first, so that a status padded with blanks, "C ", also counts as cancelled.
    o.cancelled = q.value(5).toString().trimmed() == u"C"_s;
    return o;
}

// The two events of a pair with their types; a credit takes the one of type "E", a debit the
// one of type "S".
struct Par {
    QString nome;
    QList<QPair<int, QString>> eventos;

    // Picks the event by the sign of the amount; the first event of the wanted type wins. Zero
    // would fall to "S", but concilia drops zero differences before they get here. When the pair
    // has no event of that type the exception leaves the posting before its commit.
    int para(double valor) const
    {
        const QString tipo = valor > 0 ? u"E"_s : u"S"_s;
        for (const auto &e : eventos)
            if (e.second == tipo)
                return e.first;
        throw Error(u"Nenhum evento de %1 parametrizado para %2 na verba comercial."_s.arg(
            valor > 0 ? u"entrada"_s : u"saída"_s, nome));
    }
    // Both codes, whatever the sign of the new amount: an earlier posting of the same document may
    // have used the other event, and its entries have to be found too.
    QVariantList codigos() const
    {
        QVariantList c;
        for (const auto &e : eventos)
            c << e.first;
        return c;
    }
};

// The type is looked up for each event and not taken from its role, so a composition event of type
// "S" would receive the debits. A null parameter is left out, which means the pair can hold no,
// one or two events.
Par lePar(db::Database &db, int company, const QString &nome, const QVariant &composicao,
          const QVariant &estorno)
{
    Par p{nome, {}};
    for (const QVariant &e : {composicao, estorno})
        if (!e.isNull())
            p.eventos.append({e.toInt(), TipoEventoVerba(db, company, e.toInt())});
    return p;
}

// The kind decides which condition finds the document's entries and how insere fills ITEM,
// COD_MOV, COD_FIL_MOVTO and NUM_DOC. An order and its deduction both lack a COD_MOV; the null
// ITEM is what tells the deduction apart.
enum class Documento { Pedido, Deducao, Movimento };

// A document's entries: what identifies them and what it earns now, per item (0: no item).
struct Lancamentos {
    Documento documento = Documento::Pedido;
    int lanc = 0;
    int filialMovto = 0;
    // Signed amounts, positive for a credit. An item that is absent counts as 0, so an empty map
    // asks concilia to bring whatever remains of the document back to zero.
    QMap<int, double> alvo;
    QMap<int, QVariant> produtos;
};

// The condition naming the document's entries and its values. "+ 0": an order's entries are found
// by the order; through the movements' index they are all of the company's entries without a
// movement, which without statistics look as few.
QPair<QString, QVariantList> filtroDocumento(const Lancamentos &l)
{
    // The values stand in the order of the condition's question marks. Both statements in concilia
    // place the condition right after company and order, and their parameter lists rely on that
    // position.
    switch (l.documento) {
    case Documento::Pedido:
        return {u"COD_MOV + 0 IS NULL AND ITEM IS NOT NULL"_s, {}};
    case Documento::Deducao:
        return {u"COD_MOV + 0 IS NULL AND ITEM IS NULL"_s, {}};
    case Documento::Movimento:
        return {u"COD_MOV = ? AND COD_FIL_MOVTO = ?"_s, {l.lanc, l.filialMovto}};
    }
    return {};
}

// For n = 2 the result is "?, ?". For n = 0 it is empty and would leave "IN ()", which is why
// concilia skips its DELETE when the pair has no events.
QString placeholders(qsizetype n)
{
    QStringList q;
    for (qsizetype i = 0; i < n; ++i)
        q << u"?"_s;
    return q.join(u", "_s);
}

// The seller's four account shares of an amount (TIPO_COMP_VERBA 1): "V" takes the remainder.
QList<QPair<QString, double>> contas(db::Database &db, const Pedido &o, const ParametrosVerba &p,
                                     double valor)
{
    // Without the split there is one share with an empty account, which insere stores as a null
    // COD_CONTA.
    if (p.TIPO_COMP_VERBA != 1)
        return {{QString(), valor}};
    // With this parameter at "S" a debit goes whole to "V"; the percentages then apply to credits
    // alone.
    if (valor < 0 && p.VB_NEG_CONTAB_CTA_VB == u"S"_s)
        return {{u"V"_s, valor}};
    QSqlQuery q = db.exec(u"SELECT PERC_RETORNO_EMPRESA, PERC_RETORNO_INADIMPL,"
                          " PERC_RETORNO_VENDEDOR, PERC_RETORNO_VENDAS FROM VD_VENDEDOR"
                          " WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                          {o.company, o.seller});
    // A seller not found, like a null percentage, gives shares of 0, and the whole amount ends up
    // in "V".
    const bool achou = q.next();
    std::vector<double> partes;
    for (int i = 0; i < 4; ++i)
        partes.push_back(achou ? valor * q.value(i).toDouble() / 100 : 0.0);
    // What the percentages leave goes to the allowance account itself.
    double soma = 0;
    for (int i = 0; i < 3; ++i)
        soma += partes[i];
    // Overwrites the share computed from the fourth percentage, so the parts add up to the amount
    // whatever that percentage says. With 100.00 and 10, 5 and 20 percent the first three take
    // 35.00 and "V" gets 65.00. The order of the parts must stay that of the codes below.
    partes[3] = valor - soma;
    const std::vector<double> rateio = RateiaCentavos(valor, partes);
    const QStringList codigos{u"E"_s, u"I"_s, u"R"_s, u"V"_s};
    QList<QPair<QString, double>> r;
    for (int i = 0; i < 4; ++i)
        r.append({codigos[i], rateio[i]});
    return r;
}

// Holds references to concilia's arguments and locals, so an object of this type must not outlive
// that call.
struct Contexto {
    const Pedido &o;
    const ParametrosVerba &p;
    const Par &par;
    const Lancamentos &l;
    QDate data;
    QString obs;
};

void insere(db::Database &db, const Contexto &c, int item, double valor)
{
    // Event and TIPO follow the sign of the whole amount, not of the single share, so all the
    // shares of one amount carry the same event.
    const int evento = c.par.para(valor);
    // The deduction works with item 0 in memory but stores null; filtroDocumento finds it again by
    // that null.
    const QVariant itemValor = c.l.documento == Documento::Deducao ? QVariant() : QVariant(item);
    const bool movimento = c.l.documento == Documento::Movimento;
    for (const auto &[conta, parte] : contas(db, c.o, c.p, valor)) {
        // A share that rounds to zero writes no row and draws no number.
        if (ArredondaValor(parte, 2) == 0)
            continue;
        const int seq = app::ProximoCodigoEmpresa(db, u"SEQ"_s, u"VD_VBEXTRATO"_s, c.o.company);
        // VLR_MOVTO keeps its sign, debits being negative, so a plain SUM gives a balance. ORIGEM
        // '0' marks the entry as automatic, and concilia deletes and sums only entries with that
        // mark.
        db.exec(u"INSERT INTO VD_VBEXTRATO (COD_EMP, SEQ, COD_VEND, COD_EVTO, TIPO, DATA, STATUS,"
                " ORIGEM, VLR_MOVTO, NUM_DOC, COD_FIL_VDA, COD_PEDVDA, COD_FIL_MOVTO, COD_MOV,"
                " COD_PROD, ITEM, COD_CONTA, OBS, USUARIO_INC, DT_HR_INC)"
                " VALUES (?, ?, ?, ?, ?, ?, '0', '0', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {c.o.company, seq, c.o.seller, evento, valor > 0 ? u"E"_s : u"S"_s, c.data,
                 ArredondaValor(parte, 2), movimento ? c.l.lanc : c.o.order, c.o.branch,
                 c.o.order, movimento ? c.l.filialMovto : c.o.branch,
                 movimento ? QVariant(c.l.lanc) : QVariant(), c.l.produtos.value(item),
                 itemValor, conta.isEmpty() ? QVariant() : QVariant(conta), c.obs, c.o.user,
                 db.serverDateTime()});
    }
}

// Deletes the pair's open entries of the document and posts what brings the document's
// remaining entries to its target, item by item.
void concilia(db::Database &db, const Pedido &o, const Par &par, const Lancamentos &l,
              const QDate &data, const QString &obs)
{
    const ParametrosVerba p = LeParametrosVerba(db, o.company);
    // Without allowance parameters for the company nothing happens at all: existing entries are
    // not deleted either.
    if (!p.existe)
        return;
    // Postings of different orders for one seller wait for each other here. The order's row is
    // already locked at this point; keep that sequence, because taking the two locks in opposite
    // orders can deadlock.
    if (!o.seller.isNull())
        db::lockRows(db, u"SELECT COD_VEND FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ?"_s,
                     {o.company, o.seller});
    const auto [documento, valoresDocumento] = filtroDocumento(l);
    const QVariantList eventos = par.codigos();
    // Only entries numbered after the last closing of their own seller go. Closed entries stay as
    // they are and are corrected by a new entry further down. A seller without a closing counts
    // from 0.
    if (!eventos.isEmpty())
        db.exec(u"DELETE FROM VD_VBEXTRATO WHERE COD_EMP = ? AND COD_PEDVDA = ? AND ORIGEM = '0'"
                " AND %1 AND COD_EVTO IN (%2) AND SEQ > COALESCE((SELECT MAX(F.SEQ) FROM"
                " VD_VBEXTRATO F WHERE F.COD_EMP = VD_VBEXTRATO.COD_EMP AND F.COD_VEND ="
                " VD_VBEXTRATO.COD_VEND AND F.TIPO = 'F'), 0)"_s.arg(documento,
                                                                   placeholders(eventos.size())),
                QVariantList{o.company, o.order} + valoresDocumento + eventos);
    // What the DELETE left standing, per item. It must be read after the DELETE, or the open
    // entries would be counted as already posted. A null ITEM becomes 0, the key under which the
    // deduction keeps its target.
    QMap<int, double> restante;
    QSqlQuery q = db.exec(u"SELECT COALESCE(ITEM, 0), SUM(VLR_MOVTO) FROM VD_VBEXTRATO WHERE"
                          " COD_EMP = ? AND COD_PEDVDA = ? AND ORIGEM = '0' AND %1 AND"
                          " COALESCE(STATUS, '0') <> 'C' GROUP BY COALESCE(ITEM, 0)"_s.arg(
                              documento),
                          QVariantList{o.company, o.order} + valoresDocumento);
    while (q.next())
        restante[q.value(0).toInt()] = q.value(1).toDouble();
    // Items with remaining entries but no target are added, for instance an order item cancelled
    // after its entry was closed: they need a counter-entry. The sort makes the postings follow
    // the item numbers.
    QList<int> itens = l.alvo.keys();
    for (int item : restante.keys())
        if (!l.alvo.contains(item))
            itens << item;
    std::sort(itens.begin(), itens.end());
    const Contexto c{o, p, par, l, data, obs.left(100)};
    for (int item : itens) {
        // Suppose an item earns 10.00 and its closed entries sum to 7.50: a credit of 2.50 is
        // posted. Run again unchanged, the open 2.50 is deleted and posted anew, so the balance
        // stays. If the item no longer has a target, 0 - 7.50 gives a debit of 7.50.
        const double diferenca =
            ArredondaValor(l.alvo.value(item) - ArredondaValor(restante.value(item), 2), 2);
        // A document without seller has no account to post to: its open entries went above.
        if (diferenca != 0 && !o.seller.isNull())
            insere(db, c, item, diferenca);
    }
}

// Blank or non-numeric product codes become null instead of 0; " 007 " becomes 7.
QVariant produto(const QVariant &codigo)
{
    bool numeric = false;
    const int product = codigo.toString().trimmed().toInt(&numeric);
    return numeric ? QVariant(product) : QVariant();
}

// What the order's items earn: (VR_UNIT − VR_VENDA_ORIG) × QTD, each to the cent.
Lancamentos itensPedido(db::Database &db, const Pedido &o, bool zero)
{
    Lancamentos l;
    // The early return hands back empty targets, not a refusal to post: concilia still deletes the
    // open entries and, if there is a seller, counters the closed ones.
    if (zero || o.cancelled || o.seller.isNull())
        return l;
    QSqlQuery q = db.exec(u"SELECT ITEM, COD_PROD, QTD, VR_UNIT, VR_VENDA_ORIG FROM PV_PED_ITEM"
                          " WHERE COD_EMP = ? AND COD_PED = ? AND COALESCE(CANCELADO, 'N') <> 'S'"
                          " ORDER BY ITEM"_s,
                          {o.company, o.order});
    while (q.next()) {
        const double list = q.value(4).toDouble();
        // Without an original price there is nothing to compare with; otherwise the full unit
        // price would count as earned.
        if (q.value(4).isNull() || list == 0)
            continue;
        const int item = q.value(0).toInt();
        // Five units at 12.00 against an original price of 10.00 earn 10.00; the same five at 9.00
        // give -5.00, a debit.
        l.alvo[item] = ArredondaValor((q.value(3).toDouble() - list) * q.value(2).toDouble(), 2);
        l.produtos[item] = produto(q.value(1));
    }
    return l;
}

enum class ParPedido { Venda, Devolucao };

void postaPedido(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED, ParPedido qual,
                 bool zero)
{
    // Opened before the order is read, because the row lock taken there has to cover the delete
    // and the inserts up to the commit.
    db::Transaction tx(db);
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    const ParametrosVerba p = LeParametrosVerba(db, o.company);
    const Par par = qual == ParPedido::Venda
                        ? lePar(db, o.company, u"o pedido de venda"_s, p.COD_EVTO_COMP_PEDVDA,
                                p.COD_EVTO_EST_COMP_PEDVDA)
                        : lePar(db, o.company, u"a devolução"_s, p.COD_EVTO_COMP_DEVOL_PEDVDA,
                                p.COD_EVTO_EST_COMP_DEVOL_PEDVDA);
    concilia(db, o, par, itensPedido(db, o, zero), o.date,
             (qual == ParPedido::Venda ? u"PEDIDO DE VENDA %1"_s : u"DEVOLUCAO PEDIDO %1"_s)
                 .arg(o.order));
    tx.commit();
}

void postaDeducao(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED, bool zero)
{
    db::Transaction tx(db);
    const Pedido o = lePedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED);
    const ParametrosVerba p = LeParametrosVerba(db, o.company);
    Lancamentos l;
    l.documento = Documento::Deducao;
    if (!zero && !o.cancelled && !o.seller.isNull()) {
        const QVariant percent = db.scalar(
            u"SELECT PERC_DEDUCAO FROM VD_PARAM_VERBAXTPMOVTO WHERE COD_EMP = ? AND"
            " COD_DIV = ? AND COD_TIPO_OP = ? AND COD_VEND = ? AND ATIVO = 'S'"_s,
            {o.company, o.branch, o.movementType, o.seller});
        // The deduction is a debit: 2 percent of an order of 1000.00 gives a target of -20.00.
        // Without an active parameter row there is no target, and an earlier deduction is taken
        // back by concilia.
        if (!percent.isNull())
            l.alvo[0] = -ArredondaValor(o.value * percent.toDouble() / 100, 2);
    }
    concilia(db, o,
             lePar(db, o.company, u"a dedução por tipo de movimento"_s,
                   p.COD_EVTO_COMP_DED_TP_MOVTO, p.COD_EVTO_EST_DED_TP_MOVTO),
             l, o.date, u"DEDUCAO TIPO MOVTO PEDIDO %1"_s.arg(o.order));
    tx.commit();
}

// Per movement item naming an order item: what that item earned for the quantity returned,
// taken back.
void postaMovimento(db::Database &db, const SP_ERP_INCVBEXTRATO_MOVIM_Args &a, bool zero)
{
    db::Transaction tx(db);
    const Pedido o = lePedido(db, a.PCOD_EMP, a.PCOD_FIL, a.PCOD_PED);
    const ParametrosVerba p = LeParametrosVerba(db, o.company);
    Lancamentos l;
    l.documento = Documento::Movimento;
    l.lanc = a.PLANC;
    l.filialMovto = a.PCOD_FILMOVTO;
    if (!zero && !o.seller.isNull()) {
        QSqlQuery q = db.exec(
            u"SELECT M.ITEM, M.PRODUTO, M.QTD, P.VR_UNIT, P.VR_VENDA_ORIG"
            " FROM CE_MOVIM_ITEM M JOIN PV_PED_ITEM P ON P.COD_EMP = M.COD_EMP"
            " AND P.COD_PED = M.COD_PEDVDA AND P.ITEM = M.ITEM_PEDVDA"
            " WHERE M.COD_EMP = ? AND M.LANC = ? AND M.COD_PEDVDA = ? ORDER BY M.ITEM"_s,
            {o.company, a.PLANC, o.order});
        // Price and original price come from the order item, the quantity from the movement.
        // Selling 2.00 above the original price and taking back three units gives -6.00; an item
        // sold below it comes back as a credit. The target is keyed by the movement's item number,
        // not the order's.
        while (q.next()) {
            const double list = q.value(4).toDouble();
            if (q.value(4).isNull() || list == 0)
                continue;
            const int item = q.value(0).toInt();
            l.alvo[item] =
                -ArredondaValor((q.value(3).toDouble() - list) * q.value(2).toDouble(), 2);
            l.produtos[item] = produto(q.value(1));
        }
    }
    // Dated with the server's current day, whereas the order's own postings carry the order's
    // date.
    concilia(db, o,
             lePar(db, o.company, u"a devolução"_s, p.COD_EVTO_COMP_DEVOL_PEDVDA,
                   p.COD_EVTO_EST_COMP_DEVOL_PEDVDA),
             l, db.serverDateTime().date(), u"DEVOLUCAO MOVIM %1"_s.arg(a.PLANC));
    tx.commit();
}

} // namespace

void SP_ERP_INCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED, ParPedido::Venda, false);
}

// Takes the sale's posting back by reconciling against empty targets: open entries disappear,
// closed ones get a counter-entry.
void SP_ERP_EXCVBEXTRATO_PEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED, ParPedido::Venda, true);
}

void SP_ERP_INCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED, ParPedido::Devolucao, false);
}

void SP_ERP_EXCVBEXTRATO_DEVOLPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaPedido(db, PCOD_EMP, PCOD_FIL, PCOD_PED, ParPedido::Devolucao, true);
}

void SP_ERP_EXCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaDeducao(db, PCOD_EMP, PCOD_FIL, PCOD_PED, false);
}

void SP_ERP_INCVBEXTRATO_DEDTPMOVPEDVDA(db::Database &db, int PCOD_EMP, int PCOD_FIL, int PCOD_PED)
{
    postaDeducao(db, PCOD_EMP, PCOD_FIL, PCOD_PED, true);
}

void SP_ERP_INCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_INCVBEXTRATO_MOVIM_Args &args)
{
    postaMovimento(db, args, false);
}

void SP_ERP_EXCVBEXTRATO_MOVIM(db::Database &db, const SP_ERP_EXCVBEXTRATO_MOVIM_Args &args)
{
    // Only the five keys are handed over; with zero set the movement's items are not read at all.
    postaMovimento(db,
                   {.PCOD_EMP = args.PCOD_EMP,
                    .PCOD_FIL = args.PCOD_FIL,
                    .PCOD_PED = args.PCOD_PED,
                    .PLANC = args.PLANC,
                    .PCOD_FILMOVTO = args.PCOD_FILMOVTO},
                   true);
}

} // namespace tarvo::payables
