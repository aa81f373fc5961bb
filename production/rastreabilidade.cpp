/*
 * Traces production batches back to the labels of their inputs and forward to the sales orders
 * that took them, then prints the trace. PRC_ERP_PCP_ANALISE_RASTREABILIDADE lists the batches,
 * fills a Rastro with what they reach, and only then filters and builds rows, so the filters need
 * no reads of their own. A batch's product that passes gives one ELABORADO row, followed by ORIGEM
 * rows for its inputs and DESTINO rows for its orders. ImprimeRastreabilidade takes rows with
 * those columns and groups them by lot and product, origin and input.
 */
#include "production/rastreabilidade.h"

#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/value_slices.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::production {

using namespace Qt::StringLiterals;

namespace {

// A production record with the lot found through its receipt. The dates stay QVariant so that a
// null, as when no order is joined, reaches the result as a null.
struct LoteProducao {
    int apont = 0, filial = 0, op = 0;
    QVariant dtAp, dtOp;
    QString lote;
    QVariant dataLote;
};
struct ItemLote {
    int produto = 0;
    QString unid;
    double qtd = 0;
    QVariant validade;
};
struct InsumoLote {
    int produto = 0;
    QString unid;
    double qtd = 0;
};
// The default object also has a use: it stands in for the label of an input that has none. A
// fornecedor of 0 means that no supplier is known.
struct EtiquetaInsumo {
    QString codigo;
    QVariant validade, doc;
    double qtd = 0;
    int fornecedor = 0;
    QString nomeFornecedor, lote, loteForn;
};
// One outgoing movement of one label, so an order that took three labels of a lot gives three of
// these.
struct Destino {
    int pedido = 0;
    QVariant entrega;
    int cliente = 0;
    QString nomeCliente, etiqueta, lote;
    QVariant validade;
    double qtd = 0;
};
struct ProdutoRastreado {
    QString descricao, unid;
    double pesoLiq = 0;
};

// The slashes keep the numbers apart: 1 and 23 give "1/23/0", while 12 and 3 give "12/3/0". A key
// of two parts ends in "/0", so maps filled through this function must be read through it as well.
QString chave(int a, int b, int c = 0)
{
    return u"%1/%2/%3"_s.arg(a).arg(b).arg(c);
}

// The records that may hold batches: the product's (by its index) when one is given, else the
// company's.
QList<int> apontamentosCandidatos(db::Database &db,
                                  const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a)
{
    // PTIPO_PROD 0 looks among the products made, any other value among the inputs used. This
    // narrows whole records only: a record found by one product still brings its others, which
    // passa tests one by one.
    QSqlQuery q =
        a.PCOD_PROD <= 0
            ? db.exec(u"SELECT COD_APONT FROM PCP_APONTAMENTO_PRODUCAO WHERE COD_EMP = ?"_s,
                      {a.PCOD_EMP})
            : db.exec(a.PTIPO_PROD == 0
                          ? u"SELECT COD_APONT FROM PCP_APONTAMENTO_PRODUCAO_ITENS WHERE COD_EMP = ?"
                            " AND COD_PROD = ?"_s
                          : u"SELECT COD_APONT FROM PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE COD_EMP"
                            " = ? AND COD_PROD = ?"_s,
                      {a.PCOD_EMP, a.PCOD_PROD});
    QList<int> l;
    while (q.next())
        l << q.value(0).toInt();
    // unique drops only equal neighbours, so the sort has to come first. A record that uses the
    // same input for two products would otherwise appear twice.
    std::sort(l.begin(), l.end());
    l.erase(std::unique(l.begin(), l.end()), l.end());
    return l;
}

QList<LoteProducao> lotes(db::Database &db, const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a)
{
    QList<LoteProducao> l;
    QSet<int> vistos; // one lot a record
    // A record reaches its lot through the receipt whose NF holds the record's code, within the
    // same company and branch. Lots with situation C are left out, and a null situation counts as
    // A.
    db::forEachSlice(apontamentosCandidatos(db, a), [&](const QString &marcas,
                                                        const QVariantList &c) {
        // The records first, their receipts and lots by key: CROSS JOIN keeps that order.
        QString sql = u"SELECT A.COD_APONT, A.COD_DIV, A.COD_OP, A.DT_HR_APONT, O.DT_HR_CAD,"
                      " L.COD_LOTE, L.DATA FROM PCP_APONTAMENTO_PRODUCAO A CROSS JOIN"
                      " LG_CODEBAR_RECEBIMENTO R CROSS JOIN LG_CODEBAR_LOTE L LEFT JOIN PCP_OP O ON"
                      " O.COD_EMP = A.COD_EMP AND O.COD_OP = A.COD_OP WHERE A.COD_EMP = ? AND"
                      " A.COD_APONT IN (%1) AND R.COD_EMP = A.COD_EMP AND R.COD_DIV = A.COD_DIV AND"
                      " R.NF = A.COD_APONT AND L.COD_EMP = R.COD_EMP AND L.COD_DIV = R.COD_DIV AND"
                      " L.COD_LOTE = R.COD_LOTE AND L.ORIG_LOTE = 1 AND COALESCE(L.SITUACAO, 'A')"
                      " <> 'C'"_s.arg(marcas);
        // The values must follow the placeholders in the text: the company, then the slice's codes
        // for the IN list, then those of the filters in the order they are added.
        QVariantList p = QVariantList{a.PCOD_EMP} + c;
        // Adds a condition together with its value, so the two cannot get out of step. A code of
        // zero or less, or a blank lot, leaves its filter out.
        const auto filtro = [&](bool usa, const QString &condicao, const QVariant &v) {
            if (usa) {
                sql += condicao;
                p << v;
            }
        };
        filtro(a.PCOD_DIV > 0, u" AND A.COD_DIV = ?"_s, a.PCOD_DIV);
        filtro(a.PCOD_AP > 0, u" AND A.COD_APONT = ?"_s, a.PCOD_AP);
        filtro(a.PCOD_OP > 0, u" AND A.COD_OP = ?"_s, a.PCOD_OP);
        filtro(!a.PLOTE.trimmed().isEmpty(), u" AND L.COD_LOTE = ?"_s, a.PLOTE.trimmed());
        QSqlQuery q = db.exec(sql, p);
        while (q.next())
            if (!vistos.contains(q.value(0).toInt())) {
                // The set outlives the slices, and the first row read for a record wins. Further
                // receipts or lots of that record would otherwise repeat its products in the
                // result.
                vistos << q.value(0).toInt();
                l << LoteProducao{q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(),
                                  q.value(3),           q.value(4),           q.value(5).toString(),
                                  q.value(6)};
            }
    });
    // Each slice comes back in an order of its own, so the final order is made here. Lots compare
    // as text, which puts "10" before "9"; records that share a lot follow by number.
    std::sort(l.begin(), l.end(), [](const LoteProducao &x, const LoteProducao &y) {
        return std::pair(x.lote, x.apont) < std::pair(y.lote, y.apont);
    });
    return l;
}

// A code that is not found is simply absent from the map. Callers read with value(), which then
// gives an empty description and a net weight of 0.
QHash<int, ProdutoRastreado> produtos(db::Database &db, int empresa, const QList<int> &codigos)
{
    QHash<int, ProdutoRastreado> d;
    db::forEachSlice(codigos, [&](const QString &marcas, const QVariantList &c) {
        QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, PESO_LIQ FROM CE_PRODUTOS WHERE"
                              " COD_EMP = ? AND COD_PROD IN (%1)"_s.arg(marcas),
                              QVariantList{empresa} + c);
        while (q.next())
            d.insert(q.value(0).toInt(),
                     {q.value(1).toString(), q.value(2).toString(), q.value(3).toDouble()});
    });
    return d;
}

// Everything the batches reach, read by keys a kind at a time.
struct Rastro {
    QHash<int, QList<ItemLote>> itens;             // record → products made
    QHash<QString, QList<InsumoLote>> insumos;     // record/product → inputs
    QHash<QString, QList<EtiquetaInsumo>> etiquetas; // order/product/input → labels
    // The keys of these two maps are joined by hand from the lot's text, a slash and the product
    // code, not by chave. leDestinos writes them, and passa and the main method must spell them
    // the same way to find anything.
    QHash<QString, QStringList> etiquetasLote;     // lot/product → the batch's labels
    QHash<QString, QList<Destino>> destinos;       // lot/product → sales orders
    QHash<int, ProdutoRastreado> produtos;
};

// codigos collects products and inputs alike, repeats included. The caller sorts and thins it
// afterwards, so that produtos can read all descriptions in one go.
void leItensEInsumos(db::Database &db, int empresa, const QList<int> &aponts, Rastro &r,
                     QList<int> &codigos)
{
    // A record falls into one slice only, since lotes lists it once. The ORDER BY inside a slice
    // is therefore enough to keep each record's products and inputs in order.
    db::forEachSlice(aponts, [&](const QString &marcas, const QVariantList &c) {
        QSqlQuery i = db.exec(u"SELECT COD_APONT, COD_PROD, UNID, QTD_PROD_LIQ, DATA_VALIDADE FROM"
                              " PCP_APONTAMENTO_PRODUCAO_ITENS WHERE COD_EMP = ? AND COD_APONT IN"
                              " (%1) ORDER BY COD_APONT, COD_PROD"_s.arg(marcas),
                              QVariantList{empresa} + c);
        while (i.next()) {
            r.itens[i.value(0).toInt()] << ItemLote{i.value(1).toInt(), i.value(2).toString(),
                                                    i.value(3).toDouble(), i.value(4)};
            codigos << i.value(1).toInt();
        }
        QSqlQuery n = db.exec(u"SELECT COD_APONT, COD_APONT_PROD, COD_PROD, UNID, QTD FROM"
                              " PCP_APONTAMENTO_PRODUCAO_INSUMOS WHERE COD_EMP = ? AND COD_APONT"
                              " IN (%1) ORDER BY COD_APONT, COD_APONT_PROD, COD_PROD"_s.arg(marcas),
                              QVariantList{empresa} + c);
        while (n.next()) {
            // COD_APONT_PROD is the product made, so an input hangs on one product and not on the
            // whole record: input 31 used for product 200 in record 15 goes under "15/200/0".
            r.insumos[chave(n.value(0).toInt(), n.value(1).toInt())]
                << InsumoLote{n.value(2).toInt(), n.value(3).toString(), n.value(4).toDouble()};
            codigos << n.value(2).toInt();
        }
    });
}

// The receipts of the input labels' lots: the document, supplier and supplier lot.
struct ReceitaLote {
    QVariant doc;
    int fornecedor = 0;
    QString nomeFornecedor, loteForn;
};

// Lot codes are looked up branch by branch, and the key carries the branch too, so the same lot
// code in two branches keeps two separate receipts.
QHash<QString, ReceitaLote> receitasDosLotes(db::Database &db, int empresa,
                                             const QHash<int, QStringList> &lotesPorFilial)
{
    QHash<QString, ReceitaLote> r; // branch/lot → its first receipt
    for (auto f = lotesPorFilial.cbegin(); f != lotesPorFilial.cend(); ++f)
        db::forEachSlice(f.value(), [&](const QString &marcas, const QVariantList &c) {
            QSqlQuery q = db.exec(u"SELECT R.COD_LOTE, R.NF, R.COD_FORN, F.FANTASIA, R.LOTE_FORN"
                                  " FROM LG_CODEBAR_RECEBIMENTO R LEFT JOIN TFORNECEDOR F ON"
                                  " F.COD_EMP = R.COD_EMP AND F.COD_FORN = R.COD_FORN WHERE"
                                  " R.COD_EMP = ? AND R.COD_DIV = ? AND R.COD_LOTE IN (%1)"_s.arg(
                                      marcas),
                                  QVariantList{empresa, f.key()} + c);
            while (q.next()) {
                const QString k = QString::number(f.key()) + u'/' + q.value(0).toString();
                if (!r.contains(k))
                    r.insert(k, {q.value(1), q.value(2).toInt(), q.value(3).toString(),
                                 q.value(4).toString()});
            }
        });
    return r;
}

// Works in two passes: the labels of the orders are read first, then the receipts of the lots
// found on them, and only then are the labels completed and put in the map. This takes a few
// sliced queries instead of one for each label.
void leEtiquetasInsumos(db::Database &db, int empresa, const QList<int> &ops, Rastro &r)
{
    struct Lida {
        QString chave;
        EtiquetaInsumo e;
        int filial = 0;
    };
    QList<Lida> lidas;
    QHash<int, QStringList> lotesPorFilial;
    db::forEachSlice(ops, [&](const QString &marcas, const QVariantList &c) {
        // The left join keeps a label that the order lists but the label table does not hold. It
        // then has no lot, no expiry date and branch 0, but still shows its code and quantity.
        QSqlQuery q = db.exec(
            u"SELECT E.COD_OP, E.COD_ELAB, E.COD_ITEM, E.COD_ETIQUETA, E.QTD, T.DT_VALIDADE,"
            " T.COD_LOTE, T.LOTE_FORN, T.COD_DIV FROM PCP_OP_ITEM_ETIQ E LEFT JOIN"
            " LG_CODEBAR_ETIQUETA T ON T.COD_EMP = E.COD_EMP AND T.COD_ETIQUETA = E.COD_ETIQUETA"
            " WHERE E.COD_EMP = ? AND E.COD_OP IN (%1) ORDER BY E.COD_OP, E.COD_ELAB, E.COD_ITEM,"
            " E.COD_ETIQUETA"_s.arg(marcas),
            QVariantList{empresa} + c);
        while (q.next()) {
            Lida l;
            // Order, product made and input, in this order. The lookups in passa and in the main
            // method build the same three-part key.
            l.chave = chave(q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt());
            l.e.codigo = q.value(3).toString();
            l.e.qtd = q.value(4).toDouble();
            l.e.validade = q.value(5);
            l.e.lote = q.value(6).toString();
            l.e.loteForn = q.value(7).toString();
            l.filial = q.value(8).toInt();
            // A label without a lot asks for no receipt, and a lot shared by many labels is asked
            // for once in its branch.
            if (!l.e.lote.isEmpty() && !lotesPorFilial[l.filial].contains(l.e.lote))
                lotesPorFilial[l.filial] << l.e.lote;
            lidas << l;
        }
    });
    const QHash<QString, ReceitaLote> receitas = receitasDosLotes(db, empresa, lotesPorFilial);
    for (Lida &l : lidas) {
        // When no receipt is found this is an empty ReceitaLote: no document, supplier 0 and no
        // supplier lot. The label is kept all the same.
        const ReceitaLote rec = receitas.value(QString::number(l.filial) + u'/' + l.e.lote);
        l.e.doc = rec.doc;
        l.e.fornecedor = rec.fornecedor;
        l.e.nomeFornecedor = rec.nomeFornecedor;
        // The supplier lot on the label itself comes first; the receipt's fills in when the
        // label's is blank.
        if (l.e.loteForn.trimmed().isEmpty())
            l.e.loteForn = rec.loteForn;
        r.etiquetas[l.chave] << l.e;
    }
}

// Goes from lots to their labels and from labels to the movements that took them to an order. The
// first step also fills etiquetasLote, which therefore holds labels that were never sold.
void leDestinos(db::Database &db, int empresa, const QList<LoteProducao> &l, Rastro &r)
{
    QHash<int, QStringList> lotesPorFilial; // by the branch's key, lot codes in it
    for (const LoteProducao &x : l)
        lotesPorFilial[x.filial] << x.lote;
    QHash<QString, QString> loteDaEtiqueta; // label → lot/product
    QStringList etiquetas;
    for (auto f = lotesPorFilial.cbegin(); f != lotesPorFilial.cend(); ++f)
        db::forEachSlice(f.value(), [&](const QString &marcas, const QVariantList &c) {
            QSqlQuery q = db.exec(u"SELECT COD_LOTE, COD_PROD, COD_ETIQUETA FROM"
                                  " LG_CODEBAR_ETIQUETA WHERE COD_EMP = ? AND COD_DIV = ? AND"
                                  " COD_LOTE IN (%1) AND COALESCE(SITUACAO, 'A') <> 'C'"_s.arg(
                                      marcas),
                                  QVariantList{empresa, f.key()} + c);
            while (q.next()) {
                // The product comes from the label, so a lot with two products is kept apart: lot
                // 500 gives "500/12" and "500/13".
                const QString k = q.value(0).toString() + u'/' + q.value(1).toString();
                r.etiquetasLote[k] << q.value(2).toString();
                // The movement query returns labels, and this map leads each one back to its lot
                // and product.
                loteDaEtiqueta.insert(q.value(2).toString(), k);
                etiquetas << q.value(2).toString();
            }
        });
    // Counts movements of type S that are not marked as reversed, where a null mark counts as not
    // reversed. The customer is a left join, so an order whose customer is not found stays,
    // without a name. The %1 is filled in after the texts are joined, so the piece from
    // customerCompany must not hold a marker of its own.
    db::forEachSlice(etiquetas, [&](const QString &marcas, const QVariantList &c) {
        QSqlQuery q = db.exec(
            (u"SELECT M.COD_ETIQUETA, M.COD_PED, M.QTD_MOVIM, P.DT_ENTREGA, P.COD_CLI,"
             " C.RAZAO_SOCIAL, T.COD_LOTE, T.DT_VALIDADE FROM LG_CODEBAR_ETIQUETA_MOVIM M CROSS"
             " JOIN PV_PEDIDO P CROSS JOIN LG_CODEBAR_ETIQUETA T LEFT JOIN TCLIENTES C ON "_s +
             db::customerCompany(db, u"C"_s) +
             u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI WHERE M.COD_EMP = ? AND M.COD_ETIQUETA IN"
             " (%1) AND M.TIPO_MOVIM = 'S' AND COALESCE(M.ESTORNADO, 'N') <> 'S' AND P.COD_EMP ="
             " M.COD_EMP AND P.COD_PED = M.COD_PED AND T.COD_EMP = M.COD_EMP AND T.COD_ETIQUETA ="
             " M.COD_ETIQUETA"_s)
                .arg(marcas),
            QVariantList{empresa} + c);
        while (q.next())
            r.destinos[loteDaEtiqueta.value(q.value(0).toString())]
                << Destino{q.value(1).toInt(),    q.value(3),           q.value(4).toInt(),
                           q.value(5).toString(), q.value(0).toString(), q.value(6).toString(),
                           q.value(7),            q.value(2).toDouble()};
    });
    // Labels of one order may have come from different slices, so the lists are sorted after the
    // last one, by order and then by label.
    for (QList<Destino> &d : r.destinos)
        std::sort(d.begin(), d.end(), [](const Destino &x, const Destino &y) {
            return std::pair(x.pedido, x.etiqueta) < std::pair(y.pedido, y.etiqueta);
        });
    for (QStringList &e : r.etiquetasLote)
        e.sort();
}

// Both ends of the period count, and the time of day is dropped: 31/01 at 23:50 is inside a period
// that ends on 31/01. A null or invalid date is outside any period.
bool noPeriodo(const QVariant &v, const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a)
{
    const QDate d = v.toDate();
    return d.isValid() && d >= a.PDT_INI && d <= a.PDT_FIM;
}

// Whether the batch stands the filters.
bool passa(const LoteProducao &l, const ItemLote &i, const Rastro &r,
           const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a)
{
    // Gathers what hangs on this one product of the batch. The labels of its inputs are pooled, so
    // a supplier filter and a supplier lot filter can be met by two different labels. Every filter
    // that is set has to hold.
    const QList<InsumoLote> insumos = r.insumos.value(chave(l.apont, i.produto));
    QList<EtiquetaInsumo> etiquetas;
    for (const InsumoLote &n : insumos)
        etiquetas += r.etiquetas.value(chave(l.op, i.produto, n.produto));
    const QList<Destino> destinos = r.destinos.value(l.lote + u'/' + QString::number(i.produto));
    const auto algumInsumo = [&](auto pred) { return std::any_of(insumos.begin(), insumos.end(), pred); };
    const auto algumaEtiqueta = [&](auto pred) {
        return std::any_of(etiquetas.begin(), etiquetas.end(), pred);
    };
    const auto algumDestino = [&](auto pred) {
        return std::any_of(destinos.begin(), destinos.end(), pred);
    };
    // With PCOD_PROD 31, PTIPO_PROD 0 wants 31 as the product made, and any other value wants 31
    // among the inputs of this product.
    if (a.PCOD_PROD > 0 &&
        !(a.PTIPO_PROD == 0 ? i.produto == a.PCOD_PROD
                            : algumInsumo([&](const InsumoLote &n) { return n.produto == a.PCOD_PROD; })))
        return false;
    const QString etiqueta = a.PCOD_ETIQUETA.trimmed();
    // PTIPO_ETIQUETA 0 looks among the batch's own labels, whether sold or not; any other value
    // looks among the labels of its inputs.
    if (!etiqueta.isEmpty() &&
        !(a.PTIPO_ETIQUETA == 0
              ? r.etiquetasLote.value(l.lote + u'/' + QString::number(i.produto)).contains(etiqueta)
              : algumaEtiqueta([&](const EtiquetaInsumo &e) { return e.codigo == etiqueta; })))
        return false;
    if (a.PCOD_FORN > 0 &&
        !algumaEtiqueta([&](const EtiquetaInsumo &e) { return e.fornecedor == a.PCOD_FORN; }))
        return false;
    const QString loteForn = a.PLOTE_FORN.trimmed();
    if (!loteForn.isEmpty() &&
        !algumaEtiqueta([&](const EtiquetaInsumo &e) { return e.loteForn.trimmed() == loteForn; }))
        return false;
    // A batch with no outgoing movement has no destinations, so it fails this filter and the next
    // one whenever they are set.
    if (a.PCOD_CLI > 0 && !algumDestino([&](const Destino &d) { return d.cliente == a.PCOD_CLI; }))
        return false;
    if (a.PCOD_PED > 0 && !algumDestino([&](const Destino &d) { return d.pedido == a.PCOD_PED; }))
        return false;
    // The period counts only when PFILTRA_DATA is 0. PTIPO_DATA 0 then accepts the batch if any of
    // its orders has a delivery date inside it, 1 tests the product's expiry date, and any other
    // value the lot's date.
    if (a.PFILTRA_DATA == 0) {
        if (a.PTIPO_DATA == 0)
            return algumDestino([&](const Destino &d) { return noPeriodo(d.entrega, a); });
        return noPeriodo(a.PTIPO_DATA == 1 ? i.validade : l.dataLote, a);
    }
    return true;
}

// A missing description leaves the code with its dash: "12 - ".
QString codigoDescricao(int codigo, const QString &descricao)
{
    return QString::number(codigo) + u" - "_s + descricao.trimmed();
}

} // namespace

db::RowSet PRC_ERP_PCP_ANALISE_RASTREABILIDADE(db::Database &db,
                                               const PRC_ERP_PCP_ANALISE_RASTREABILIDADE_Args &a)
{
    db::RowSet s;
    // Named before the first return, so an empty result still has its columns. The rows below are
    // put together by position: the type, the seven values of base and sixteen more make up these
    // 24 columns, so a new column has to be added to all three kinds of row.
    s.columns = QStringList{
        u"TIPO"_s,        u"COD_LOTE"_s,    u"DATA"_s,          u"COD_ELABORADO"_s,
        u"PRODUTO_ELABORADO"_s, u"UNID_ELABORADO"_s, u"QTD_ELABORADO"_s, u"PESO_LIQ_ELABORADO"_s,
        u"COD_OP"_s,      u"DT_OP"_s,       u"COD_AP"_s,        u"DT_AP"_s,
        u"SUB_TIPO"_s,    u"INSUMO"_s,      u"UNID_INSUMO"_s,   u"QTD_INSUMO"_s,
        u"ETIQUETA"_s,    u"VALIDADE"_s,    u"DOC"_s,           u"QTD_ETIQUETA"_s,
        u"FORNECEDOR"_s,  u"LOTE"_s,        u"LOTE_FORN"_s,     u"CLIENTE"_s};
    const QList<LoteProducao> l = lotes(db, a);
    if (l.isEmpty())
        return s;
    Rastro r;
    QList<int> aponts, ops, codigos;
    for (const LoteProducao &x : l) {
        aponts << x.apont;
        // Records without an order have no order labels to read. An order shared by several
        // records is listed once, as reading it in two slices would put its labels into the map
        // twice.
        if (x.op > 0 && !ops.contains(x.op))
            ops << x.op;
    }
    leItensEInsumos(db, a.PCOD_EMP, aponts, r, codigos);
    leEtiquetasInsumos(db, a.PCOD_EMP, ops, r);
    leDestinos(db, a.PCOD_EMP, l, r);
    // The codes are complete once leItensEInsumos has run. Thinned to one of each, they bring the
    // descriptions of products and inputs in a single call.
    std::sort(codigos.begin(), codigos.end());
    codigos.erase(std::unique(codigos.begin(), codigos.end()), codigos.end());
    r.produtos = produtos(db, a.PCOD_EMP, codigos);
    for (const LoteProducao &x : l)
        for (const ItemLote &i : r.itens.value(x.apont)) {
            if (!passa(x, i, r, a))
                continue;
            const ProdutoRastreado p = r.produtos.value(i.produto);
            // Shared by the three kinds of row. The lot goes out as a number here, while the map
            // lookups keep using its text. The last value is the net weight of the whole quantity:
            // 20 units at 0.75 give 15.
            const QVariantList base{x.lote.toLongLong(), x.dataLote, i.produto,
                                    codigoDescricao(i.produto, p.descricao), i.unid, i.qtd,
                                    i.qtd * p.pesoLiq};
            const QVariant nada;
            // The batch's own row comes before its ORIGEM and DESTINO rows and is added even when
            // it has neither, so a batch that passes the filters is always seen.
            s.rows << (QVariantList{u"ELABORADO"_s} + base +
                       QVariantList{x.op, x.dtOp, x.apont, x.dtAp, nada, nada, nada, nada, nada,
                                    nada, nada, nada, nada, nada, nada, nada});
            for (const InsumoLote &n : r.insumos.value(chave(x.apont, i.produto))) {
                const QString insumo = codigoDescricao(n.produto, r.produtos.value(n.produto).descricao);
                QList<EtiquetaInsumo> etiquetas = r.etiquetas.value(chave(x.op, i.produto, n.produto));
                // An input without labels still gets one row, from an empty label whose quantity
                // goes out as null and not as 0. An input with three labels gets three rows, each
                // repeating the input's full quantity, so QTD_INSUMO must not be added up over
                // rows.
                if (etiquetas.isEmpty())
                    etiquetas << EtiquetaInsumo{};
                for (const EtiquetaInsumo &e : std::as_const(etiquetas))
                    s.rows << (QVariantList{u"ORIGEM"_s} + base +
                               QVariantList{x.op, x.dtOp, x.apont, x.dtAp, u"PRODUCAO"_s, insumo,
                                            n.unid, n.qtd, e.codigo, e.validade, e.doc,
                                            e.codigo.isEmpty() ? nada : QVariant(e.qtd),
                                            e.fornecedor > 0
                                                ? QVariant(codigoDescricao(e.fornecedor,
                                                                           e.nomeFornecedor))
                                                : nada,
                                            e.lote, e.loteForn, nada});
            }
            // These rows put other things in the same columns: COD_OP holds the sales order, DT_OP
            // its delivery date, and INSUMO the product made; the record's two columns stay null.
            // TIPO has to be read before any of them.
            for (const Destino &d : r.destinos.value(x.lote + u'/' + QString::number(i.produto)))
                s.rows << (QVariantList{u"DESTINO"_s} + base +
                           QVariantList{d.pedido, d.entrega, nada, nada, u"PEDIDO"_s,
                                        codigoDescricao(i.produto, p.descricao), i.unid, d.qtd,
                                        d.etiqueta, d.validade, nada, d.qtd, nada, d.lote, nada,
                                        codigoDescricao(d.cliente, d.nomeCliente)});
        }
    return s;
}

namespace {

QString dataRastro(const QVariant &v)
{
    // Without the null test an absent date would depend on how an invalid QDate is written; here
    // it is plainly an empty text.
    return v.isNull() ? QString() : v.toDate().toString(u"dd/MM/yyyy"_s);
}

void cabecalhoRastreabilidade(report::BandReport &r, double largura,
                              const QList<std::pair<QString, QString>> &filtros,
                              const EmissaoPcp &e)
{
    report::Band &topo = r.pageHeader();
    const double y = CabecalhoPcp(topo, largura, u":: PCP - Análise de Rastreabilidade ::"_s, e);
    const report::Font normal = report::reportFont(7);
    // Two columns of filter lines.
    const qsizetype metade = (filtros.size() + 1) / 2;
    // metade is rounded up, so the left column takes the odd filter: of 5, three go left and two
    // right, and the fourth, at i = 3, starts again at the height of the first.
    for (qsizetype i = 0; i < filtros.size(); ++i) {
        const double x = i < metade ? 0 : largura / 2;
        const double yy = y + 3.8 * double(i < metade ? i : i - metade);
        topo.text(x, yy, filtros.at(i).first + u" "_s + filtros.at(i).second, normal);
    }
    // The left column is never the shorter one, so its count places the line: 5 filters put it at
    // y + 3.8 × 3 + 1 = y + 12.4. The band's height follows from it, so more filters make a taller
    // page header.
    const double fim = y + 3.8 * double(metade) + 1;
    topo.line(0, fim, largura, fim).height(fim + 1);
}

} // namespace

// The bands are laid out first and bound to field names; the rows are fed in afterwards. G_LOTE,
// G_ORIGEM, G_INSUMO, DATA_TXT, VALIDADE_TXT, ORIGEM_TXT and the T_ names are not columns of
// linhas but are made in the last loop, so a name changed in one place must be changed in the
// other.
report::Document ImprimeRastreabilidade(const db::RowSet &linhas,
                                        const QList<std::pair<QString, QString>> &filtros,
                                        const EmissaoPcp &e)
{
    report::BandReport r(report::PageSetup::a4(report::Orientation::Landscape)
                             .margins(8, 8, 8, 8));
    const double largura = r.setup().contentWidthMm();
    cabecalhoRastreabilidade(r, largura, filtros, e);
    const report::Font titulo = report::reportFont(7, true);
    const report::Font normal = report::reportFont(7);
    const QString kQtdRastro = u"#,0.000;-#,0.000"_s;
    r.setGroup(u"G_LOTE"_s).keepTogether = true;
    r.groupHeader()
        .height(9)
        .text(0, 1, u"Lote"_s, titulo)
        .field(10, 1, 30, u"COD_LOTE"_s, QString(), report::Align::Left, normal)
        .text(45, 1, u"Data"_s, titulo)
        .field(55, 1, 25, u"DATA_TXT"_s, QString(), report::Align::Left, normal)
        .text(90, 1, u"Produto acabado"_s, titulo)
        .text(155, 1, u"Unidade"_s, titulo)
        .text(175, 1, u"Quantidade"_s, titulo, report::Align::Right, 30)
        .text(210, 1, u"Peso Líquido"_s, titulo, report::Align::Right, 30)
        .field(90, 5, 63, u"PRODUTO_ELABORADO"_s, QString(), report::Align::Left, titulo)
        .field(155, 5, 15, u"UNID_ELABORADO"_s, QString(), report::Align::Left, normal)
        .field(175, 5, 30, u"QTD_ELABORADO"_s, kQtdRastro, report::Align::Right, normal)
        .field(210, 5, 30, u"PESO_LIQ_ELABORADO"_s, kQtdRastro, report::Align::Right, normal);
    r.groupFooter().height(2).line(0, 1, largura, 1);
    report::GroupLevel &origem = r.addGroup(u"G_ORIGEM"_s);
    origem.grouping.keepTogether = true;
    origem.header.height(4.5).field(4, 0.5, largura - 4, u"ORIGEM_TXT"_s, QString(),
                                    report::Align::Left, titulo);
    report::GroupLevel &insumo = r.addGroup(u"G_INSUMO"_s);
    insumo.grouping.keepTogether = true;
    // One entry places both the title in the input's header and the value in the detail band,
    // which keeps them under each other. qtd selects right alignment for both and the number
    // format for the value.
    struct Coluna {
        const char16_t *titulo, *campo;
        double x, w;
        bool qtd;
    };
    const Coluna etiquetas[] = {{u"Etiquetas", u"ETIQUETA", 12, 60, false},
                                {u"Validade", u"VALIDADE_TXT", 74, 20, false},
                                {u"Documento", u"DOC", 96, 20, false},
                                {u"Quantidade", u"QTD_ETIQUETA", 118, 25, true},
                                {u"Fornecedor", u"FORNECEDOR", 146, 60, false},
                                {u"Lote", u"LOTE", 208, 20, false},
                                {u"Lote Fornecedor", u"LOTE_FORN", 230, 50, false}};
    insumo.header.height(8.5)
        .field(8, 0.5, 150, u"INSUMO"_s, QString(), report::Align::Left, normal)
        .field(160, 0.5, 15, u"UNID_INSUMO"_s, QString(), report::Align::Left, normal)
        .field(178, 0.5, 30, u"QTD_INSUMO"_s, kQtdRastro, report::Align::Right, normal);
    report::Band &d = r.detail();
    d.height(4);
    for (const Coluna &c : etiquetas) {
        // The titles are fields and not fixed texts, so a row can go without them: the loop below
        // fills the T_ names for ORIGEM and DESTINO rows and leaves them out for ELABORADO ones.
        insumo.header.field(c.x, 4.5, c.w, u"T_"_s + QString::fromUtf16(c.campo), QString(),
                            c.qtd ? report::Align::Right : report::Align::Left, titulo);
        d.field(c.x, 0.3, c.w, QString::fromUtf16(c.campo), c.qtd ? kQtdRastro : QString(),
                c.qtd ? report::Align::Right : report::Align::Left, normal);
    }
    // A batch's own row prints alone only: the others carry its batch and product too.
    QSet<QString> comOutras;
    // This needs a pass of its own: a batch's ELABORADO row comes before its other rows, so the
    // printing loop could not yet know whether any will follow.
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas.value(i, u"TIPO"_s).toString() != u"ELABORADO"_s)
            comOutras << linhas.value(i, u"COD_LOTE"_s).toString() + u'/' +
                             linhas.value(i, u"COD_ELABORADO"_s).toString();
    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const auto v = [&](const char16_t *c) { return linhas.value(i, QString::fromUtf16(c)); };
        if (v(u"TIPO").toString() == u"ELABORADO"_s &&
            comOutras.contains(v(u"COD_LOTE").toString() + u'/' + v(u"COD_ELABORADO").toString()))
            continue;
        report::Row l;
        // A null column is not put in the row at all. The remove calls below bring the fields of
        // an ELABORADO row to the same state.
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            if (!linhas.rows[i].value(c).isNull())
                l.insert(linhas.columns.at(c), linhas.rows[i].value(c));
        const QString tipo = v(u"TIPO").toString();
        const QString lote = v(u"COD_LOTE").toString() + u'/' + v(u"COD_ELABORADO").toString();
        l.insert(u"G_LOTE"_s, lote);
        l.insert(u"DATA_TXT"_s, dataRastro(v(u"DATA")));
        if (tipo == u"ELABORADO"_s) {
            // Its own bands only: the lot and product above.
            l.insert(u"G_ORIGEM"_s, lote + u"/E"_s);
            l.insert(u"G_INSUMO"_s, lote + u"/E"_s);
            for (const char16_t *c : {u"INSUMO", u"UNID_INSUMO", u"QTD_INSUMO", u"ETIQUETA",
                                      u"DOC", u"QTD_ETIQUETA", u"FORNECEDOR", u"LOTE", u"LOTE_FORN"})
                l.remove(QString::fromUtf16(c));
        } else {
            // Each inner key begins with the outer one, so a new lot also changes the origin and
            // input keys. The type keeps equal numbers apart: for lot 500 and product 12,
            // production order 80 gives "500/12/ORIGEM/80" and sales order 80 gives
            // "500/12/DESTINO/80".
            const QString chaveOrigem = lote + u'/' + tipo + u'/' + v(u"COD_OP").toString();
            l.insert(u"G_ORIGEM"_s, chaveOrigem);
            l.insert(u"G_INSUMO"_s, chaveOrigem + u'/' + v(u"INSUMO").toString());
            // COD_OP and DT_OP are worded by type, as a production order with its date or a sales
            // order with its delivery date. The five values go into a single arg call, which fills
            // the markers in one pass, so a customer name containing "%2" is printed as it stands.
            l.insert(u"ORIGEM_TXT"_s,
                     tipo == u"ORIGEM"_s
                         ? u"ORIGEM   Ordem de Produção: %1   Data: %2   Apontamento: %3   Data:"
                           " %4   %5"_s.arg(v(u"COD_OP").toString(), dataRastro(v(u"DT_OP")),
                                            v(u"COD_AP").toString(), dataRastro(v(u"DT_AP")),
                                            v(u"SUB_TIPO").toString())
                         : u"%1   Pedido de Venda: %2   Data: %3   Cliente: %4   %5"_s.arg(
                               tipo, v(u"COD_OP").toString(), dataRastro(v(u"DT_OP")),
                               v(u"CLIENTE").toString(), v(u"SUB_TIPO").toString()));
            l.insert(u"VALIDADE_TXT"_s, dataRastro(v(u"VALIDADE")));
            for (const Coluna &c : etiquetas)
                l.insert(u"T_"_s + QString::fromUtf16(c.campo), QString::fromUtf16(c.titulo));
        }
        // Rows go in as linhas holds them and nothing here sorts them, so the grouping rests on
        // that order.
        run.addRow(l);
    }
    return run.finish();
}

} // namespace tarvo::production
