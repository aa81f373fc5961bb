/*
 * Works out what goods a batch of orders puts on the truck and lays the result out as fixed-width
 * text. One query sums the order items by product, and each sum is split into packs, factor units
 * and loose units. The resulting row set then feeds either the screen lines, which can be encoded
 * to bytes, or the printer document. Both layouts read the batch's orders again for the closing
 * lists. The SQL condition helpers append to a shared parameter list, so their fragments must be
 * joined in the same order as their placeholders.
 */
#include "logistics/regras/mercadorias_carregamento.h"

#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "framework/db/list_parameter.h"
#include "stock/routine_params.h"

#include <QSqlQuery>
#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

// Forwards to the public condition, whose fragment names the order table by the alias P; every
// query using it must give PV_PEDIDO that alias.
QString condicaoSituacao(const QString &letra, QVariantList &params)
{
    return CondicaoSituacaoCarreg(letra, params);
}

// Fixes the column to the product's sector, so the fragment fits only a query where CE_PRODUTOS is
// aliased PR.
QString condicaoSetores(const QString &texto, QVariantList &params)
{
    return CondicaoSetoresCarreg(texto, u"PR.COD_SET"_s, params);
}

// Null counts as zero, so a product without a weight, pack or factor size still goes through the
// arithmetic below.
double numero(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A pack or factor size as the register shows it ("6", "2,5"), the same on every engine.
QVariant medida(const QVariant &v) { return v.isNull() ? QVariant() : QVariant(floatToText(v.toDouble())); }

// Whole packs of `porPacote` units in `quantidade`, never dividing by a pack of none.
double pacotes(double quantidade, double porPacote)
{
    if (porPacote <= 0)
        return 0;
    // The quotient is rounded before the floor because binary division can fall just short of a
    // whole number: 0.3 / 0.1 gives 2.9999999999999996, which a bare floor would turn into 2 packs
    // instead of 3.
    return std::floor(ArredondaValor(quantidade / porPacote, 6));
}

} // namespace

// Hands the value back unchanged when it lies within the inclusive range and throws otherwise, so
// it can wrap an argument in place: 3 for PORDENACAO, with the range 1 to 2, ends the call before
// any query runs.
int OpcaoCarreg(int valor, const QString &parametro, int low, int high)
{
    if (valor < low || valor > high)
        throw Error(u"Valor inválido em %1: \"%2\"."_s.arg(parametro).arg(valor));
    return valor;
}

// Returns one row per product, with the batch's texts repeated on each. Items that are cancelled,
// or whose code matches no product of the company, drop out of the sums; a product whose sector is
// not registered stays, with a null sector description.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO(db::Database &db,
                                          const SP_ERP_CONSPRODROMCARREGAMENTO_Args &args)
{
    const int company = args.PCOD_EMP;
    const int lote = args.PCOD_LOTE;
    const int ordenacao = OpcaoCarreg(args.PORDENACAO, u"PORDENACAO"_s, 1, 2);
    // An absent PORG_VOL means the packs are worked out from the register; only an explicit 1
    // takes them from the volumes recorded on the items.
    const bool volumesPedido =
        args.PORG_VOL && OpcaoCarreg(*args.PORG_VOL, u"PORG_VOL"_s, 0, 1) == 1;
    // The values must follow the order of the question marks in the finished text: company and
    // batch, then the situation if one is asked, then the sectors. Each helper appends its own
    // value as its fragment is added, so moving a fragment means moving its call.
    QVariantList params{company, lote};
    // The batch's orders, then their items, each read on its own before the catalogue: with
    // every sector the products are not filtered, and PostgreSQL never analysed walked the
    // catalogue in the list's order and the company's orders and items again for each product.
    // The orders in their delivery sequence, which only the batch's index holds: unasked, every
    // index led by the company tied with it. The product by its code's index (the company an
    // expression there, for the same tie). CROSS JOIN keeps the named side first on SQLite.
    QString sql = u"WITH PED AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED FROM PV_PEDIDO P"
                  " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s;
    sql += condicaoSituacao(args.PPED_ABERTO, params);
    // The item's code is text and may carry blanks, so it is trimmed and turned into an integer
    // before it meets the product's code. A null CANCELADO counts as not cancelled.
    sql += u" ORDER BY P.SEQ_ENTREGA), IT AS MATERIALIZED (SELECT I.COD_EMP, "_s +
           db.dialect().integerCode(u"TRIM(I.COD_PROD)"_s) +
           u" AS COD_PROD, I.QTD, I.QTD_VOLUMES_IT FROM PED CROSS JOIN PV_PED_ITEM I"
           " WHERE I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED"
           " AND COALESCE(I.CANCELADO, 'N') = 'N')"
           " SELECT PR.COD_PROD, PR.DESCRICAO, PR.COD_SET, PR.UNID, PR.PE_UNID, PR.PE_QTD,"
           " PR.FATORUN, PR.FATOR, PR.COD_AUX, PR.FAT_OBRGMULTUNDSAUX, PR.PESO_BRUTO,"
           " PR.PESO_LIQ, S.DESCRICAO, SUM(IT.QTD), SUM(COALESCE(IT.QTD_VOLUMES_IT, 0))"
           " FROM IT CROSS JOIN CE_PRODUTOS PR"
           " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
           " WHERE "_s +
           db::columnLeadingNoIndex(db, u"PR.COD_EMP"_s) +
           u" = IT.COD_EMP AND PR.COD_PROD = IT.COD_PROD"_s;
    sql += condicaoSetores(args.PCOD_SET, params);
    // Everything selected outside the sums has to be listed here too. These columns depend on the
    // product alone, so they do not split a product into several rows.
    sql += u" GROUP BY PR.COD_PROD, PR.DESCRICAO, PR.COD_SET, PR.UNID, PR.PE_UNID, PR.PE_QTD,"
           " PR.FATORUN, PR.FATOR, PR.COD_AUX, PR.FAT_OBRGMULTUNDSAUX, PR.PESO_BRUTO, PR.PESO_LIQ,"
           " S.DESCRICAO"_s;
    // Sector order puts the products of one sector next to each other, which the layouts need:
    // they open a new block wherever two neighbouring rows differ in COD_SET. The code at the end
    // settles equal descriptions.
    sql += ordenacao == 2 ? u" ORDER BY PR.COD_SET, PR.DESCRICAO, PR.COD_PROD"_s
                          : u" ORDER BY PR.DESCRICAO, PR.COD_PROD"_s;

    // The batch header and its orders and customers, for the texts every row carries.
    QSqlQuery cab = db.exec(u"SELECT I.ITNDES, V.MODELO FROM VD_LOTE_CADPED L"
                            " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP"
                            " AND I.ITNCOD = L.ITN_COD"
                            " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP"
                            " AND V.COD_VEI = L.COD_VEI WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s,
                            {company, lote});
    // Without a batch header the itinerary and vehicle stay null and the product rows are still
    // returned.
    const bool temCab = cab.next();
    const QVariant itndes = temCab ? cab.value(0) : QVariant();
    const QVariant modelo = temCab ? cab.value(1) : QVariant();
    QStringList pedidos;
    QStringList clientes;
    // A separate list is needed because the condition helper appends to the one it is given, and
    // the product query's list may already hold the situation and the sectors.
    QVariantList paramsPed{company, lote};
    QSqlQuery ped = db.exec(u"SELECT P.COD_PED, P.COD_CLI FROM PV_PEDIDO P"
                            " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s +
                                condicaoSituacao(args.PPED_ABERTO, paramsPed),
                            paramsPed);
    QList<std::pair<qlonglong, QString>> lidos;
    while (ped.next())
        lidos.append({ped.value(0).toLongLong(), ped.value(1).toString()});
    // Sorting the pairs puts the orders in numeric order. The customers then follow the order of
    // their first order, each named once: orders 7, 8 and 9 of customers 20, 15 and 20 give "20,
    // 15".
    std::sort(lidos.begin(), lidos.end());
    for (const auto &[codPed, cli] : lidos) {
        pedidos << QString::number(codPed);
        if (!clientes.contains(cli))
            clientes << cli;
    }

    db::RowSet rows;
    rows.columns = QStringList{
        u"COD_EMP"_s,     u"COD_LOTE"_s,           u"COD_PROD"_s,           u"DESCRICAO"_s,
        u"COD_SET"_s,     u"UNID"_s,               u"PE_UND"_s,             u"PE_QTD"_s,
        u"FATOR_UND"_s,   u"FATOR_QTD"_s,          u"CLIENTES"_s,           u"PEDIDOS"_s,
        u"SETOR_ESTOQUE"_s, u"ITNDES"_s,           u"MODELO"_s,             u"QTD"_s,
        u"PE"_s,          u"PE_UNID"_s,            u"RESTO_FATOR"_s,        u"FATORUN"_s,
        u"RESTO_QTD"_s,   u"COD_AUX"_s,            u"FAT_OBRGMULTUNDSAUX"_s, u"PESO_BRUTO_TOTAL"_s,
        u"PESO_LIQUIDO_TOTAL"_s, u"VOL_CAIXAS"_s,  u"UNID_VOL_CAIXAS"_s};
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        // Worked example without order volumes: 47 units, packs of 12 and a factor of 5 give 3
        // packs with 11 left, then 2 factor units with 1 loose unit left. With no pack size the
        // packs are 0 and all 47 go on to the factor, giving 9 and 2.
        const double qtd = ArredondaValor(numero(q.value(13)), 3);
        const double peQtd = numero(q.value(5));
        const double fator = numero(q.value(7));
        // From the order's volumes the packs are the items' boxes, and what they leave of the
        // quantity at the register's pack size (nothing without one) goes on as before.
        const double pe = volumesPedido ? numero(q.value(14)) : pacotes(qtd, peQtd);
        // Recorded boxes need not agree with the register's pack size: 5 boxes of 12 against 47
        // units would leave -13, so the remainder is held at zero.
        const double restoPe =
            volumesPedido && peQtd <= 0 ? 0.0 : std::max(0.0, ArredondaValor(qtd - pe * peQtd, 3));
        const double restoFator = pacotes(restoPe, fator);
        const double restoQtd = ArredondaValor(restoPe - restoFator * fator, 3);
        // The values are matched to the column names by position alone, so a column added or moved
        // above needs the same change here. The pack unit, the factor unit and the pack count each
        // appear under more than one name. Weights are the unit weight times the whole quantity,
        // for example 1.25 x 47 = 58.75.
        rows.rows.append(QVariantList{
            company, lote, q.value(0), q.value(1), q.value(2), q.value(3), q.value(4),
            medida(q.value(5)), q.value(6), medida(q.value(7)), clientes.join(u", "_s), pedidos.join(u", "_s),
            q.value(12), itndes, modelo, qtd, pe, q.value(4), restoFator, q.value(6), restoQtd,
            q.value(8), q.value(9), ArredondaValor(numero(q.value(10)) * qtd, 3),
            ArredondaValor(numero(q.value(11)) * qtd, 3), pe, q.value(4)});
    }
    return rows;
}

// Returns one row per box of the product in the batch, ordered by order, item and box number. The
// situation's value goes last in the parameters because its condition comes after the product's.
db::RowSet PRC_ERP_CONSVOLUMESROMCARREGAMENTO(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                              const QString &PPED_ABERTO, int PCOD_PROD)
{
    QVariantList params{PCOD_EMP, PCOD_LOTE, PCOD_PROD};
    const QString sql = u"SELECT V.PESO_CX FROM PV_PEDIDO P CROSS JOIN PV_PED_ITEM_VOLUMES V"
                        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND V.COD_EMP = P.COD_EMP"
                        " AND V.COD_PED = P.COD_PED AND V.COD_PROD = ?"_s +
                        condicaoSituacao(PPED_ABERTO, params) +
                        u" ORDER BY V.COD_PED, V.ITEM, V.NUM_CAIXA"_s;
    db::RowSet rows;
    rows.columns = QStringList{u"PESO_CX"_s};
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        rows.rows.append(QVariantList{q.value(0)});
    return rows;
}

namespace {

// The layout cells: L pads after, R before; both cut to the width.
QString L(const QVariant &v, int n) { return CompletaEspacos(v, n, u"D"_s); }
QString R(const QVariant &v, int n) { return CompletaEspacos(v, n, u"E"_s); }
QString Q(double x) { return formatFloat(u"#,###0.000"_s, x); }
QString tracos(int n) { return QString(n, u'-'); }

const QString titulo = u":: ERP TARVO :: RELACAO SINTETICA DE MERCADORIAS PARA CARREGAMENTO"_s;
const QString cabSintetico =
    u"CODIGO  DESCRICAO                                        UN   VOLUME  QUANTID."_s;
const QString cabAnalitico1 =
    u"CODIGO  DESCRICAO                                                             "_s;
const QString cabAnalitico2 =
    u"             FATOR                   ENCAIX.                 QTD.             "_s;
const QString cabSinteticoIV =
    u"CODIGO  DESCRICAO                                        UN           QUANTID."_s;

using Tipo = TipoMercCarreg;

// A view of one row that keeps only a reference, so it must not outlive the row set. Numbers read
// null as zero and texts come trimmed, which lets the layouts test for blank with a plain isEmpty.
struct Linha {
    const db::RowSet &rs;
    qsizetype i;
    QVariant v(const QString &c) const { return rs.value(i, c); }
    double d(const QString &c) const { return numero(rs.value(i, c)); }
    QString s(const QString &c) const { return rs.value(i, c).toString().trimmed(); }
};

// Starts every product line. The 35-wide description gives up 13 characters, exactly what
// restoSinteticoIII spends on the auxiliary code (a blank, 11 characters, a blank), so the later
// columns stay put. On the printer the width is 48 for every type.
QString prefixo(const Linha &l, const OpcoesMercCarreg &o, bool impressora)
{
    if (!impressora && o.tipo == Tipo::SinteticoV)
        return L(l.v(u"COD_PROD"_s), 8) + L(l.v(u"DESCRICAO"_s), 60) + u" "_s;
    const int largura = !impressora && o.codAux ? 35 : 48;
    return L(l.v(u"COD_PROD"_s), 8) + L(l.v(u"DESCRICAO"_s), largura) + u" "_s;
}

QString restoSintetico(const Linha &l)
{
    // The pack unit decides whether the pack is shown, and both branches are 9 characters wide.
    // The whole tail takes 21, which after the 57 of the prefix fills the 78-character rule.
    const QString pe = l.s(u"PE_UND"_s).isEmpty()
                           ? u" ........"_s
                           : u" "_s + R(l.v(u"PE_QTD"_s), 5) + u" "_s + L(l.v(u"PE_UND"_s), 2);
    return L(l.v(u"UNID"_s), 2) + pe + u" "_s + L(Q(l.d(u"QTD"_s)), 9);
}

QString segundaAnalitico(const Linha &l)
{
    // The factor is judged by its size and the pack by its unit. Either one missing leaves 23 dots
    // in its place, so the line always adds up to 13 + 23 + 24 + 1 + 17 = 78 characters.
    const QString fator = l.s(u"FATOR_QTD"_s).isEmpty()
                              ? QString(23, u'.')
                              : R(l.v(u"FATOR_QTD"_s), 17) + u" "_s + L(l.v(u"FATOR_UND"_s), 5);
    const QString pe = l.s(u"PE_UND"_s).isEmpty()
                           ? u" "_s + QString(23, u'.')
                           : u" "_s + R(l.v(u"PE_QTD"_s), 17) + u" "_s + L(l.v(u"PE_UND"_s), 5);
    return Espacos(13) + fator + pe + u" "_s + L(Q(l.d(u"QTD"_s)), 17);
}

QString restoSinteticoIII(const Linha &l, const OpcoesMercCarreg &o)
{
    QString r = o.codAux ? u" "_s + L(l.v(u"COD_AUX"_s), 11) + u" "_s + R(Q(l.d(u"QTD"_s)), 9)
                         : R(Q(l.d(u"QTD"_s)), 9);
    r += u" "_s + L(l.v(u"UNID"_s), 2);
    // A zero count prints as 9 blanks, the width of the filled cell (1 + 5 + 1 + 2), so the
    // columns to its right do not shift. With all cells filled the line reaches the 99 characters
    // of this type's rule.
    r += l.d(u"PE"_s) != 0 ? u" "_s + R(formatFloat(u"#0"_s, l.d(u"PE"_s)), 5) + u" "_s +
                                 L(l.v(u"PE_UNID"_s), 2)
                           : Espacos(9);
    r += l.d(u"RESTO_FATOR"_s) != 0 ? u" "_s + R(formatFloat(u"#0"_s, l.d(u"RESTO_FATOR"_s)), 5) +
                                          u" "_s + L(l.v(u"FATORUN"_s), 2)
                                    : Espacos(9);
    r += l.d(u"RESTO_QTD"_s) != 0
             ? Espacos(4) + R(Q(l.d(u"RESTO_QTD"_s)), 5) + u" "_s + L(l.v(u"UNID"_s), 2)
             : Espacos(9);
    return r;
}

// Serves both as a block's subtotal and as the report's total. Blocks fill only the record count
// and the quantity; the other fields are summed for the closing line.
struct Totais {
    int registros = 0;
    double qtd = 0;
    double liquido = 0;
    double bruto = 0;
    double fator = 0;
    double resto = 0;
    double volumes = 0;
};

// Only Sintético III shows the sums of factor units and loose units, and the total of volumes is
// added when the volumes came from the orders. That longer line uses narrower weight cells, 11
// instead of 14.
QString linhaTotais(const OpcoesMercCarreg &o, const Totais &t)
{
    if (o.tipo != Tipo::SinteticoIII)
        return Espacos(2) + u"PESO LIQUIDO"_s + R(Q(t.liquido), 15) + Espacos(2) +
               u"PESO BRUTO"_s + R(Q(t.bruto), 15);
    if (o.origemVolumes == 1)
        return u"PESO LIQ."_s + R(Q(t.liquido), 11) + Espacos(3) + u"PESO BRUTO"_s +
               R(Q(t.bruto), 11) + Espacos(2) + u"TOT. FATOR"_s + R(Q(t.fator), 7) +
               Espacos(2) + u"TOT. QTD"_s + R(Q(t.resto), 11) + Espacos(2) + u"TOT. VOL"_s +
               R(formatFloat(u"#0"_s, t.volumes), 5);
    return Espacos(2) + u"PESO LIQUIDO"_s + R(Q(t.liquido), 14) + Espacos(3) + u"PESO BRUTO"_s +
           R(Q(t.bruto), 14) + Espacos(3) + u"TOT. FATOR"_s + R(Q(t.fator), 7) + Espacos(2) +
           u"TOT. QTD"_s + R(Q(t.resto), 11);
}

struct PedidoLote {
    QString codPed;
    QString codCli;
    QString nome;
};

// The left join keeps an order whose customer is not registered, with blanks for the names. With
// `razao` the name is the trade name, a dash and the legal name; otherwise it is the trade name
// alone.
QList<PedidoLote> pedidosDoLote(db::Database &db, int company, int lote, const QString &letra,
                                bool razao)
{
    QVariantList params{company, lote};
    // The customer by its code's index (db::customerCompany).
    QString sql = u"SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, C.RAZAO_SOCIAL FROM PV_PEDIDO P"
                  " LEFT JOIN TCLIENTES C ON "_s +
                  db::customerCompany(db, u"C"_s) +
                  u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                  " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s +
                  condicaoSituacao(letra, params);
    QList<PedidoLote> out;
    QList<qlonglong> chaves;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        // The number is kept beside the text in step with `out`, so the sort is numeric: as text,
        // order 10 would come before order 9.
        chaves << q.value(0).toLongLong();
        out.append({q.value(0).toString(), q.value(1).toString(),
                    razao ? q.value(2).toString() + u" - "_s + q.value(3).toString()
                          : q.value(2).toString()});
    }
    // Sorted here: asked of the engine, the order would draw it to walk the company's orders
    // by their key instead of the batch's.
    QList<qsizetype> ordem(out.size());
    // Sorts positions instead of the records, so both lists stay aligned while comparing: keys 30,
    // 10, 20 turn the positions 0, 1, 2 into 1, 2, 0, and the records are then copied in that
    // order.
    std::iota(ordem.begin(), ordem.end(), 0);
    std::sort(ordem.begin(), ordem.end(),
              [&chaves](qsizetype a, qsizetype b) { return chaves[a] < chaves[b]; });
    QList<PedidoLote> ordenados;
    for (qsizetype i : ordem)
        ordenados << out[i];
    return ordenados;
}

// The orders seven to a line.
QStringList linhasPedidos(const QList<PedidoLote> &pedidos)
{
    QStringList out;
    QString linha;
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        linha += L(pedidos[i].codPed, 10) + u" / "_s;
        // The comma keeps the clearing under the same condition as the append. It also leaves
        // nothing pending after an exact multiple of seven: 14 orders give two lines, 15 give a
        // third with one order.
        if ((i + 1) % 7 == 0)
            out << linha, linha.clear();
    }
    if (!linha.isEmpty())
        out << linha;
    return out;
}

QString linhaCliente(const PedidoLote &p)
{
    return L(p.codCli, 8) + u" - "_s + L(p.nome, 30) + u" / "_s;
}

QString separadorTela(Tipo t)
{
    // The widths are those of the full product lines built by the row layouts; widening a cell
    // there calls for the same change here.
    return tracos(t == Tipo::SinteticoIII ? 99 : t == Tipo::SinteticoV ? 103 : 78);
}

QStringList cabecalhoColunasTela(const OpcoesMercCarreg &o)
{
    switch (o.tipo) {
    case Tipo::Analitico:
        return {cabAnalitico1, cabAnalitico2};
    case Tipo::SinteticoIII:
        return {o.codAux ? u"CODIGO  DESCRICAO                            COD.AUX.       TOTAL. UN"
                           "    P.ENC    FATOR         QTD"_s
                         : u"CODIGO  DESCRICAO                                           TOTAL. UN"
                           "    P.ENC    FATOR         QTD"_s};
    case Tipo::SinteticoIV:
        return {cabSinteticoIV};
    case Tipo::SinteticoV:
        return {o.codAux ? u"CODIGO  DESCRICAO                                                     "
                           "COD.AUX.                 TOTAL UN"_s
                         : u"CODIGO  DESCRICAO                                                     "
                           "                         TOTAL UN"_s};
    default:
        return {cabSintetico};
    }
}

} // namespace

// Blank or "T" takes every order except the cancelled ones, with a null situation counted as not
// cancelled, and adds no parameter. Any other letter is bound as a value, so the parameter list
// grows by one only in that case.
QString CondicaoSituacaoCarreg(const QString &letra, QVariantList &params)
{
    if (letra.trimmed().isEmpty() || letra.trimmed() == u"T"_s)
        return u" AND COALESCE(P.SITUACAO, '') <> 'C'"_s;
    params << letra.trimmed();
    return u" AND P.SITUACAO = ?"_s;
}

QString CondicaoSetoresCarreg(const QString &texto, const QString &coluna, QVariantList &params)
{
    const QString t = texto.trimmed();
    // The typed list is wrapped in parentheses before parsing, so "1,2" is read as "(1,2)".
    const db::ListParameter lista = db::parseListParameter(
        t.isEmpty() ? QString() : u"("_s + t + u")"_s, db::ListKind::Integers);
    // A list that yields no codes selects nothing rather than dropping the filter, so the report
    // comes out empty instead of covering every sector.
    if (lista.isEmpty())
        return u" AND 1 = 0"_s;
    return stock::FiltroCodigos(coluna, lista.codes(), params);
}

// A missing batch and, with `somenteFechados`, one whose situation is not '1' both give nullopt,
// and the caller cannot tell them apart. A batch without itinerary or vehicle is still found, with
// empty texts.
std::optional<CabecalhoLoteCarreg> CabecalhoLoteCarregamento(db::Database &db, int company,
                                                            int lote, bool somenteFechados)
{
    QSqlQuery q = db.exec(u"SELECT I.ITNDES, V.MODELO FROM VD_LOTE_CADPED L"
                          " LEFT JOIN LG_ITINERARIO I ON I.COD_EMP = L.COD_EMP"
                          " AND I.ITNCOD = L.ITN_COD"
                          " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                          " WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s +
                              (somenteFechados ? u" AND L.SITUACAO = '1'"_s : QString()),
                          {company, lote});
    if (!q.next())
        return std::nullopt;
    return CabecalhoLoteCarreg{q.value(0).toString(), q.value(1).toString()};
}

QString mensagemLoteNaoEncontrado(int lote)
{
    return u"Lote %1 não encontrado."_s.arg(lote);
}

QString ImpNovoReport(db::Database &db, int company)
{
    return db.scalar(u"SELECT IMP_NOVO_REPORT FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
        .toString()
        .trimmed();
}

// Only "S" turns the restriction on; a null or any other value leaves every batch open to the
// report.
bool SomenteLotesFechados(db::Database &db, int company)
{
    return db
               .scalar(u"SELECT EXIBE_LOTE_FEC_MERC_CARREG FROM TPARAMETROS WHERE COD_EMP = ?"_s,
                       {company})
               .toString()
               .trimmed() == u"S"_s;
}

QList<std::pair<int, QString>> SetoresEstoque(db::Database &db, int company)
{
    QList<std::pair<int, QString>> out;
    QSqlQuery q = db.exec(u"SELECT COD_SET, DESCRICAO FROM CE_SETORESTOQUE WHERE COD_EMP = ?"
                          " ORDER BY DESCRICAO, COD_SET"_s,
                          {company});
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

db::RowSet ConsultaMercadoriasCarregamento(db::Database &db, int company,
                                           const FiltroMercCarreg &f)
{
    return SP_ERP_CONSPRODROMCARREGAMENTO(db, {.PCOD_EMP = company,
                                               .PCOD_LOTE = f.lote,
                                               .PCOD_SET = f.setores,
                                               .PORDENACAO = f.ordenacao,
                                               .PTIPO = f.tipo,
                                               .PPED_ABERTO = f.pedAberto,
                                               .PORG_VOL = f.origemVolumes});
}

// A box with no recorded weight becomes 0 and keeps its place, so the list has as many entries as
// there are boxes.
QList<double> ConsultaVolumesCarregamento(db::Database &db, int company, int lote,
                                          const QString &pedAberto, int codProd)
{
    const db::RowSet volumes =
        PRC_ERP_CONSVOLUMESROMCARREGAMENTO(db, company, lote, pedAberto, codProd);
    QList<double> out;
    for (qsizetype i = 0; i < volumes.size(); ++i)
        out << numero(volumes.value(i, u"PESO_CX"_s));
    return out;
}

QStringList TextoTelaMercadoriasCarregamento(db::Database &db, int company,
                                             const db::RowSet &rs, const OpcoesMercCarreg &o)
{
    const QString S = separadorTela(o.tipo);
    const bool sintetico = o.tipo == Tipo::Sintetico;
    // Sector blocks need the rows sorted by sector, which `ordemSetor` only states; it does not
    // reorder `rs`. Sintético IV has no blocks because it rules off each product instead.
    const bool blocos = o.ordemSetor && o.tipo != Tipo::SinteticoIV;
    QStringList out{titulo,
                    u"LOTE    : "_s + L(o.lote, 15) + Espacos(28) + u"EMISSAO : "_s +
                        o.emissao.toString(u"dd/MM/yyyy"_s),
                    u"ITINERARIO : "_s + L(o.itinerario, 40) + u"VEICULO : "_s + L(o.veiculo, 30)};
    if (o.tipo == Tipo::SinteticoIII)
        out << u"PEDIDOS : "_s + L(o.situacaoTexto.toUpper(), 40);
    out << S << cabecalhoColunasTela(o) << S;
    if (blocos && (!sintetico || o.impNovoReport == u"N"_s) && !rs.isEmpty())
        out << rs.value(0, u"SETOR_ESTOQUE"_s).toString() << S;
    Totais total;
    Totais bloco;
    const auto fechaBloco = [&]() {
        out << S
            << L(u"TOTAL DE REGISTROS: "_s + QString::number(bloco.registros), 55) +
                   L(u"TOTAL QTDE: "_s + Q(bloco.qtd), 25)
            << S;
        // Clearing the subtotal here lets the next sector start from zero, while the report's
        // total keeps growing.
        bloco = Totais();
    };
    int contador = o.ordemSetor ? 9 : 7;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const Linha l{rs, i};
        if (blocos && i > 0 && l.v(u"COD_SET"_s) != rs.value(i - 1, u"COD_SET"_s)) {
            fechaBloco();
            out << l.s(u"SETOR_ESTOQUE"_s) << S;
        }
        QString linha = prefixo(l, o, false);
        // Character 12 is a form feed, put in front of the line so the product itself opens the
        // new page. The counter goes up once per product: starting at 7, the 54th product gets the
        // first feed, and starting at 9, the 52nd; after that there is one every 60 products.
        if (sintetico && contador >= 60)
            linha.prepend(QChar(12)), contador = 0;
        switch (o.tipo) {
        case Tipo::Sintetico:
            out << (o.impNovoReport == u"N"_s ? linha + restoSintetico(l) : linha);
            break;
        case Tipo::Analitico:
            out << linha << segundaAnalitico(l);
            break;
        case Tipo::SinteticoIII: {
            out << linha + restoSinteticoIII(l, o);
            // Runs one query for each product marked "N", so the time grows with the number of
            // such rows. The weights go on a line of their own, left out when the product has no
            // boxes.
            if (o.volumes && l.s(u"FAT_OBRGMULTUNDSAUX"_s) == u"N"_s) {
                const QList<double> caixas = ConsultaVolumesCarregamento(
                    db, company, o.lote, o.situacao, l.v(u"COD_PROD"_s).toInt());
                QString pesos;
                for (double c : caixas)
                    pesos += u"("_s + formatFloat(c, 3, false) + u") "_s;
                if (!caixas.isEmpty())
                    out << pesos;
            }
            break;
        }
        case Tipo::SinteticoIV:
            out << linha + L(l.v(u"UNID"_s), 2) + Espacos(9) + u" "_s + L(Q(l.d(u"QTD"_s)), 9)
                << tracos(78);
            break;
        default: // Sintético V
            out << linha + u" "_s + L(o.codAux ? l.v(u"COD_AUX"_s) : QVariant(), 20) + u" "_s +
                       R(Q(l.d(u"QTD"_s)), 9) + u" "_s + L(l.v(u"UNID"_s), 2);
            break;
        }
        ++contador;
        for (Totais *t : {&total, &bloco}) {
            t->registros += 1;
            t->qtd += l.d(u"QTD"_s);
        }
        total.liquido += l.d(u"PESO_LIQUIDO_TOTAL"_s);
        total.bruto += l.d(u"PESO_BRUTO_TOTAL"_s);
        total.fator += l.d(u"RESTO_FATOR"_s);
        total.resto += l.d(u"RESTO_QTD"_s);
        total.volumes += l.d(u"PE"_s);
    }
    // The loop closes a block only when the next sector begins, so the last one is closed here.
    // With blocks on and no rows, this still writes a total of 0 records.
    if (blocos)
        fechaBloco();
    // Sintético IV already ended its last product with a rule, so another one would double it.
    if (o.tipo != Tipo::SinteticoIV)
        out << S;
    out << linhaTotais(o, total) << S << u"----- RELACAO DOS PEDIDOS -----"_s;
    // Sintético III and V list the orders of the situation asked for; the other types list those
    // with situation "F", whatever `o.situacao` holds.
    const bool porSituacao = o.tipo == Tipo::SinteticoIII || o.tipo == Tipo::SinteticoV;
    const QList<PedidoLote> pedidos =
        pedidosDoLote(db, company, o.lote, porSituacao ? o.situacao : u"F"_s, true);
    out << linhasPedidos(pedidos) << QString() << QString()
        << u"----- RELACAO DOS CLIENTES -----"_s;
    // The list walks the orders, not distinct customers, so a customer with three orders in the
    // batch appears three times.
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        out << linhaCliente(pedidos[i]);
        if ((i + 1) % 7 == 0)
            out << QString();
    }
    return out;
}

QByteArray BytesTelaMercadoriasCarregamento(const QStringList &linhas)
{
    QStringEncoder cp1252("windows-1252");
    QByteArray out;
    // Each line ends in a carriage return alone, with no line feed. The encoder's result is made a
    // QByteArray first because encode() returns a lazy object, not bytes that can be added to.
    for (const QString &l : linhas)
        out += QByteArray(cp1252.encode(l)) + '\r';
    return out;
}

// Unlike the screen text, this one breaks by sector whatever `ordemSetor` says, so rows in
// description order would open a block at each change of sector. It reads no box weights.
report::TextPrint ImpressoraMercadoriasCarregamento(db::Database &db, int company,
                                                    const db::RowSet &rs,
                                                    const OpcoesMercCarreg &o)
{
    const QString S = tracos(78);
    report::TextPrint p;
    p.setFormFeed(false);
    p.setPrologue(report::escp::condensedOn);
    p.setEpilogue(report::escp::condensedOff);
    p.line(titulo);
    p.line(u"LOTE    : "_s + L(o.lote, 15) + u" "_s + u"EMISSAO : "_s +
           o.emissao.toString(u"dd/MM/yyyy"_s));
    p.line(u"ITINERARIO : "_s + L(o.itinerario, 40) + u"VEICULO : "_s + L(o.veiculo, 30));
    p.line(S);
    switch (o.tipo) {
    case Tipo::Sintetico:
    case Tipo::SinteticoII:
        p.line(cabSintetico);
        break;
    case Tipo::SinteticoIV:
        p.line(cabSinteticoIV);
        break;
    // Every remaining type, Sintético III and V included, prints in the two-line analytic layout;
    // the same default in the row switch below must stay paired with this heading.
    default:
        p.line(cabAnalitico1);
        p.line(cabAnalitico2);
        break;
    }
    p.line(S);
    // An empty result has no first row to read, so a blank line holds the sector's place between
    // the two rules.
    p.line(rs.isEmpty() ? QString() : rs.value(0, u"SETOR_ESTOQUE"_s).toString());
    p.line(S);
    Totais total;
    Totais bloco;
    // Only writes the subtotal; the caller clears it when another sector follows. The 20-character
    // label and the 35-wide count make the same 55 characters as the screen's single cell.
    const auto linhaBloco = [&]() {
        p.line(S);
        p.line(u"TOTAL DE REGISTROS: "_s + L(bloco.registros, 35) +
               L(u"TOTAL QTDE: "_s + Q(bloco.qtd), 25));
        p.line(S);
    };
    for (qsizetype i = 0; i < rs.size(); ++i) {
        const Linha l{rs, i};
        if (i > 0 && l.v(u"COD_SET"_s) != rs.value(i - 1, u"COD_SET"_s)) {
            linhaBloco();
            p.line(l.s(u"SETOR_ESTOQUE"_s));
            p.line(S);
            bloco = Totais();
        }
        const QString linha = prefixo(l, o, true);
        switch (o.tipo) {
        case Tipo::Sintetico:
            p.line(linha + restoSintetico(l));
            break;
        case Tipo::SinteticoII:
            p.line(linha + restoSintetico(l));
            p.line(S);
            break;
        case Tipo::SinteticoIV:
            p.line(linha + L(l.v(u"UNID"_s), 2) + Espacos(9) + u" "_s + L(Q(l.d(u"QTD"_s)), 9));
            p.line(S);
            break;
        default:
            p.line(linha);
            p.line(segundaAnalitico(l));
            break;
        }
        for (Totais *t : {&total, &bloco}) {
            t->registros += 1;
            t->qtd += l.d(u"QTD"_s);
        }
        total.liquido += l.d(u"PESO_LIQUIDO_TOTAL"_s);
        total.bruto += l.d(u"PESO_BRUTO_TOTAL"_s);
    }
    // Closes the last sector, which no later change of COD_SET would close; with no rows it prints
    // zeros.
    linhaBloco();
    for (int i = 0; i < 4; ++i)
        p.line();
    p.line(Espacos(4) + u"PESO LIQUIDO"_s + R(Q(total.liquido), 15) + Espacos(4) +
           u"PESO BRUTO"_s + R(Q(total.bruto), 15));
    p.line(S);
    p.line(u"----- RELACAO DOS PEDIDOS -----"_s);
    // Paper lists only the orders with situation "F", and names each customer by trade name alone.
    const QList<PedidoLote> pedidos = pedidosDoLote(db, company, o.lote, u"F"_s, false);
    for (const QString &l : linhasPedidos(pedidos))
        p.line(l);
    p.line();
    p.line(u"----- RELACAO DOS CLIENTES -----"_s);
    p.line(u" "_s);
    for (qsizetype i = 0; i < pedidos.size(); ++i) {
        p.line(linhaCliente(pedidos[i]));
        if ((i + 1) % 7 == 0)
            p.line(u" "_s);
    }
    p.line();
    return p;
}

} // namespace tarvo::logistics
