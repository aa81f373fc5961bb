/*
 * Turns one loading batch into the rows behind its listings: items by order, items by customer,
 * loose units, kit composition and conversion. The first three start from itensDoLote, which reads
 * the batch's items and adds the product data in memory; each then sorts the list by its own
 * comparison and writes it out. The kit listing runs a statement of its own, and the conversion
 * listing reworks the rows of ConsultaMercadoriasCarregamento. Values are written by position, so
 * each must stand at the place of its name in the column list. The Consulta functions at the end
 * pass their arguments on to these routines.
 */
#include "logistics/regras/mercadorias_carregamento_rotinas.h"

#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dialect.h"
#include "framework/db/index_lead.h"
#include "logistics/regras/mercadorias_carregamento.h"
#include "stock/routine_params.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {


// NULL counts as zero, so weights and quantities can be multiplied and compared without a test at
// each use. Columns whose NULL must reach the report stay QVariant and do not pass through here.
double numero(const QVariant &v) { return v.isNull() ? 0.0 : v.toDouble(); }

// A date column as a date on both engines (SQLite hands back its ISO text).
QVariant data(const QVariant &v)
{
    // NULL stays an empty variant, so the report can tell a missing date from a real one.
    if (v.isNull())
        return QVariant();
    const QDateTime dt = v.toDateTime();
    // The time of day is dropped. Text that does not read as a date and time gets a second try as
    // a plain date.
    return dt.isValid() ? QVariant(dt.date()) : QVariant(v.toDate());
}
// NULL, empty and all-blank columns come out alike as an empty string, so one isEmpty() test
// covers the three.
QString texto(const QVariant &v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// One live item of the batch with its order, customer and product.
struct ItemLote {
    qlonglong codPed = 0;
    int codCli = 0;
    // Empty when the order has no invoice number or holds 0 there.
    QVariant nf;
    QVariant obs;
    QVariant situacao;
    QVariant tipoMovto;
    QVariant codVend;
    QVariant data;
    QVariant dtEntrega;
    QVariant nomeFantasia;
    QVariant razaoSocial;
    QString endereco;
    QVariant uf;
    QVariant telefones;
    QVariant cidade;
    int item = 0;
    int codProd = 0;
    QString descricao;
    // The item's own unit, or the product's when the item has none.
    QString unid;
    double qtd = 0;
    // Kept as a variant so that a NULL factor reaches the row as NULL; arithmetic on it goes
    // through numero.
    QVariant fatorQtd;
    QVariant fatorUnd;
    QVariant peQtd;
    QVariant peUnd;
    double pesoLiq = 0;   // per unit
    double pesoBruto = 0; // per unit
    QVariant codSet;
    QString setor;
    QString setorAbrev;
    int classe = 0;
    double pacote = 0; // the register's units per pack
    QVariant peUnid;   // the register's pack unit
};

// The customer's address on one line: street, number and district.
QString endereco(const QVariant &rua, const QVariant &numeroRua, const QVariant &bairro)
{
    // Each separator is added with the part that follows it: "Rua A", "12" and "Centro" give "Rua
    // A, 12 - Centro", and without a number "Rua A - Centro".
    QString out = texto(rua);
    if (!texto(numeroRua).isEmpty())
        out += u", "_s + texto(numeroRua);
    if (!texto(bairro).isEmpty())
        out += u" - "_s + texto(bairro);
    return out;
}

// The register data of the items' products in the chosen sectors, by code.
struct ProdutoLote {
    // produtosDoLote fills these fields by position from its SELECT, so their order here must stay
    // that of the braces there.
    QString descricao;
    QString unid;
    double pesoLiq = 0;
    double pesoBruto = 0;
    QVariant codSet;
    QString setor;
    QString setorAbrev;
    int classe = 0;
    double pacote = 0;
    QVariant peUnid;
};

// A product outside the chosen sectors is simply absent from the result, and itensDoLote relies on
// that absence to drop its items. An empty code list returns at once, with no statement run.
QHash<int, ProdutoLote> produtosDoLote(db::Database &db, int company, const QList<int> &codigos,
                                       const QString &setores)
{
    QHash<int, ProdutoLote> out;
    if (codigos.isEmpty())
        return out;
    // The company is the first placeholder in the text; the codes and then the sectors are
    // appended after it, in the same order as their conditions.
    QVariantList params{company};
    // The codes by their own index, the company an expression (columnLeadingNoIndex): never
    // analysed, the company's products look like a few and an index led by it ties with the
    // list, read whole instead of looking each code up.
    QString sql = u"SELECT PR.COD_PROD, PR.DESCRICAO, PR.UNID, PR.PESO_LIQ, PR.PESO_BRUTO,"
                  " PR.COD_SET, S.DESCRICAO, S.SETOR_ABREV, PR.CLASSE, PR.PE_QTD, PR.PE_UNID"
                  " FROM CE_PRODUTOS PR"
                  " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
                  " WHERE "_s +
                  db::columnLeadingNoIndex(db, u"PR.COD_EMP"_s) + u" = ?"_s;
    // Two statements: the operands of a + are evaluated in no set order, and the values must
    // be bound in the order of their placeholders.
    sql += stock::FiltroCodigos(u"PR.COD_PROD"_s, codigos, params);
    sql += CondicaoSetoresCarreg(setores, u"PR.COD_SET"_s, params);
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out.insert(q.value(0).toInt(),
                   ProdutoLote{texto(q.value(1)), texto(q.value(2)), numero(q.value(3)),
                               numero(q.value(4)), q.value(5), texto(q.value(6)),
                               texto(q.value(7)), q.value(8).toInt(), numero(q.value(9)),
                               q.value(10)});
    return out;
}

// The batch's live items with their orders and customers, then their products read by key: one
// statement each, so neither engine walks the products to reach a batch's few.
QList<ItemLote> itensDoLote(db::Database &db, int company, int lote, const QString &setores)
{
    // Company and batch come first because their placeholders open the inner SELECT.
    QVariantList params{company, lote};
    // The batch's orders first, in their delivery sequence, which only the batch's index holds
    // (unasked, every index led by the company ties with it), then their items by the orders'
    // keys: joined plainly, a database never analysed read the company's items whole. CROSS
    // JOIN keeps the orders first on SQLite; the customer by its code's index
    // (db::customerCompany).
    QString sql =
        u"WITH PED AS MATERIALIZED (SELECT P.COD_EMP, P.COD_PED, P.COD_CLI, P.NF, P.OBS,"
        " P.SITUACAO, P.TIPO_MOVTO, P.COD_VEND, P.DATA, P.DT_ENTREGA FROM PV_PEDIDO P"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ?"_s;
    // Added while the WHERE of the inner SELECT is still the end of the text, before ORDER BY
    // closes it, so that the condition applies to the orders and its values follow company and
    // batch.
    sql += CondicaoSituacaoCarreg(u"T"_s, params);
    // Customer and city are left joins: an order whose customer or city is not found keeps its
    // items, with those columns NULL. COALESCE makes an item with NULL in CANCELADO count as live;
    // a bare comparison with 'S' would drop it.
    sql += u" ORDER BY P.SEQ_ENTREGA)"
           " SELECT PED.COD_PED, PED.COD_CLI, PED.NF, PED.OBS, PED.SITUACAO, PED.TIPO_MOVTO,"
           " PED.COD_VEND, PED.DATA, PED.DT_ENTREGA, C.NOME_FANTASIA, C.RAZAO_SOCIAL, C.ENDERECO,"
           " C.NUMERO, C.BAIRRO, C.UF, C.TELEFONES, CID.DESCRICAO, I.ITEM, I.COD_PROD, I.UNID,"
           " I.QTD, I.FATOR_QTD, I.FATOR_UND, I.PE_QTD, I.PE_UND FROM PED CROSS JOIN PV_PED_ITEM I"
           " LEFT JOIN TCLIENTES C ON "_s +
           db::customerCompany(db, u"C"_s) +
           u" = PED.COD_EMP AND C.COD_CLI = PED.COD_CLI"
           " LEFT JOIN TCIDADES CID ON CID.COD_EMP = PED.COD_EMP AND CID.COD_CID = C.CIDADE"
           " WHERE I.COD_EMP = PED.COD_EMP AND I.COD_PED = PED.COD_PED"
           " AND COALESCE(I.CANCELADO, 'N') <> 'S'"_s;
    // The items wait here until their products are known, while codigos gathers the product codes
    // to look up. The outer SELECT has no ORDER BY, so the callers must sort what they get.
    QList<ItemLote> lidos;
    QList<int> codigos;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        bool numerico = false;
        // Read through text so that NULL, blanks or letters fail the conversion and can be told
        // from a real code 0.
        const int codProd = texto(q.value(18)).toInt(&numerico);
        if (!numerico)
            continue; // an item of no product code joins no product
        ItemLote i;
        i.codPed = q.value(0).toLongLong();
        i.codCli = q.value(1).toInt();
        // An invoice number of 0 means no invoice, as NULL does; both become an empty variant so
        // that no listing shows a 0.
        i.nf = q.value(2).isNull() || q.value(2).toLongLong() == 0 ? QVariant() : q.value(2);
        i.obs = q.value(3);
        i.situacao = q.value(4);
        i.tipoMovto = q.value(5);
        i.codVend = q.value(6);
        i.data = data(q.value(7));
        i.dtEntrega = data(q.value(8));
        i.nomeFantasia = q.value(9);
        i.razaoSocial = q.value(10);
        i.endereco = endereco(q.value(11), q.value(12), q.value(13));
        i.uf = q.value(14);
        i.telefones = q.value(15);
        i.cidade = q.value(16);
        i.item = q.value(17).toInt();
        i.codProd = codProd;
        i.unid = texto(q.value(19));
        // Rounded once, on reading, so every listing works out its weights, boxes and packs from
        // the same quantity.
        i.qtd = ArredondaValor(numero(q.value(20)), 3);
        i.fatorQtd = q.value(21);
        i.fatorUnd = q.value(22);
        i.peQtd = q.value(23);
        i.peUnd = q.value(24);
        lidos << i;
        // A product carried by several orders is looked up once.
        if (!codigos.contains(codProd))
            codigos << codProd;
    }
    // The sector filter takes effect here: the statement above reads the batch's items of all
    // sectors, and the ones with no entry in this hash are left out below.
    const QHash<int, ProdutoLote> produtos = produtosDoLote(db, company, codigos, setores);
    QList<ItemLote> out;
    for (ItemLote i : lidos) {
        const auto p = produtos.constFind(i.codProd);
        if (p == produtos.constEnd())
            continue; // not in the chosen sectors, or not in the register
        i.descricao = p->descricao;
        // The unit sold on the item wins; the register's fills in only when the item's is blank.
        if (i.unid.isEmpty())
            i.unid = p->unid;
        i.pesoLiq = p->pesoLiq;
        i.pesoBruto = p->pesoBruto;
        i.codSet = p->codSet;
        i.setor = p->setor;
        i.setorAbrev = p->setorAbrev;
        i.classe = p->classe;
        i.pacote = p->pacote;
        i.peUnid = p->peUnid;
        out << i;
    }
    return out;
}

// "Parâmetro 269": the order of the items inside an order (of an item or a kit's product).
template <typename Item>
bool antesNaOrdem(const Item &a, const Item &b, int ordem)
{
    // Works on any type with setorAbrev, classe, descricao and item, which is why ItemLote and the
    // kit listing's Linha share those names. The item number ends each comparison, so lines with
    // equal descriptions keep a fixed order. Texts compare by character code, without regard to
    // locale.
    switch (ordem) {
    case 0:
        return std::tie(a.setorAbrev, a.descricao, a.item) <
               std::tie(b.setorAbrev, b.descricao, b.item);
    case 1:
        return std::tie(a.classe, a.descricao, a.item) < std::tie(b.classe, b.descricao, b.item);
    case 3:
        return std::tie(a.descricao, a.item) < std::tie(b.descricao, b.item);
    // Takes in 2 and also the -1 that OrdemItensSeparacao returns for an unset parameter. With
    // item 1 "FEIJAO" and item 2 "ARROZ", this branch puts FEIJAO first, while 3 puts ARROZ first.
    default:
        return a.item < b.item;
    }
}

// The batch vehicle's model, plate and default driver.
struct VeiculoLote {
    QVariant modelo;
    QVariant placa;
    QVariant motorista;
};

// The driver is the default one of the vehicle (COD_MOTPDR), reached through the vehicle and not
// through the batch. With the left joins, a batch without a vehicle still gives a row, with its
// values NULL.
VeiculoLote veiculoDoLote(db::Database &db, int company, int lote)
{
    QSqlQuery q = db.exec(u"SELECT V.MODELO, V.PLACA, M.NOME FROM VD_LOTE_CADPED L"
                          " LEFT JOIN LG_VEICULO V ON V.COD_EMP = L.COD_EMP AND V.COD_VEI = L.COD_VEI"
                          " LEFT JOIN LG_MOTORISTA M ON M.COD_EMP = V.COD_EMP"
                          " AND M.COD_MOT = V.COD_MOTPDR"
                          " WHERE L.COD_EMP = ? AND L.COD_LOTE = ?"_s,
                          {company, lote});
    // With no such batch the three values stay empty and the listing goes on without them.
    if (!q.next())
        return {};
    return {q.value(0), q.value(1), q.value(2)};
}

// Rounds after multiplying: 0.1234 kg by 10 units gives 1.234, where rounding the unit weight
// first would give 1.23.
QVariant pesoTotal(double porUnidade, double qtd) { return ArredondaValor(porUnidade * qtd, 3); }

} // namespace

// One row per item, with the order, customer and vehicle data repeated on each. PORDEM needs no
// range check, since antesNaOrdem takes any number.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_II(db::Database &db, int PCOD_EMP,
                                                       int PCOD_LOTE, const QString &PCOD_SET,
                                                       int PORDEM)
{
    const int company = PCOD_EMP;
    const int lote = PCOD_LOTE;
    const int ordem = PORDEM;
    QList<ItemLote> itens =
        itensDoLote(db, company, lote, PCOD_SET);
    std::stable_sort(itens.begin(), itens.end(), [ordem](const ItemLote &a, const ItemLote &b) {
        // The order number leads, so the lines of an order stay together for a report that breaks
        // on it; PORDEM decides only inside the order.
        return a.codPed != b.codPed ? a.codPed < b.codPed : antesNaOrdem(a, b, ordem);
    });
    const VeiculoLote v = veiculoDoLote(db, company, lote);
    db::RowSet rows;
    // Two names need care: DESCRICAO is the customer's city and DESCRICAO_1 the product's
    // description.
    rows.columns = QStringList{
        u"COD_CLI"_s,  u"COD_PED"_s,    u"NF"_s,        u"NOME_FANTASIA"_s, u"RAZAO_SOCIAL"_s,
        u"DESCRICAO"_s, u"ENDERECO"_s,  u"UF"_s,        u"OBS"_s,           u"SITUACAO"_s,
        u"COD_PROD"_s, u"DESCRICAO_1"_s, u"ITEM"_s,     u"UNID"_s,          u"QTD"_s,
        u"FATOR_QTD"_s, u"FATOR_UND"_s, u"PE_QTD"_s,    u"PE_UND"_s,        u"VEICULO"_s,
        u"MOTORISTA"_s, u"PESO_LIQ"_s,  u"PESO_BRUTO"_s, u"COD_VEND"_s,     u"TIPO_MOVTO"_s};
    // PESO_LIQ and PESO_BRUTO are the weights of the whole line here: 12 units of 0.5 kg give 6.
    // In the loose items listing the same names hold the weight of one unit.
    for (const ItemLote &i : itens)
        rows.rows << QVariantList{i.codCli,     i.codPed,        i.nf,        i.nomeFantasia,
                                  i.razaoSocial, i.cidade,       i.endereco,  i.uf,
                                  i.obs,        i.situacao,      i.codProd,   i.descricao,
                                  i.item,       i.unid,          i.qtd,       i.fatorQtd,
                                  i.fatorUnd,   i.peQtd,         i.peUnd,     v.modelo,
                                  v.motorista,  pesoTotal(i.pesoLiq, i.qtd),
                                  pesoTotal(i.pesoBruto, i.qtd), i.codVend, i.tipoMovto};
    return rows;
}

// Same items as the listing by order, but grouped by customer first, with boxes and the number of
// deliveries added.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_III(db::Database &db, int PCOD_EMP,
                                                        int PCOD_LOTE, const QString &PCOD_SET,
                                                        int PORDEM)
{
    const int company = PCOD_EMP;
    const int lote = PCOD_LOTE;
    const int ordem = PORDEM;
    QList<ItemLote> itens =
        itensDoLote(db, company, lote, PCOD_SET);
    std::stable_sort(itens.begin(), itens.end(), [ordem](const ItemLote &a, const ItemLote &b) {
        // Customer, then order, then the chosen item order: the orders of one customer come out
        // one after another even when their numbers are far apart.
        if (a.codCli != b.codCli)
            return a.codCli < b.codCli;
        return a.codPed != b.codPed ? a.codPed < b.codPed : antesNaOrdem(a, b, ordem);
    });
    // Counts distinct customers for QTD_ENTREGA: items of customers 10, 10 and 25 give 2, written
    // on every row. The list is already filtered, so a customer with items only in other sectors
    // is not counted.
    QSet<int> clientes;
    for (const ItemLote &i : itens)
        clientes.insert(i.codCli);
    const VeiculoLote v = veiculoDoLote(db, company, lote);
    db::RowSet rows;
    // Here DESCRICAO is the product, unlike in the listing by order.
    rows.columns = QStringList{
        u"COD_CLI"_s,  u"NOME_FANTASIA"_s, u"RAZAO_SOCIAL"_s, u"TELEFONES"_s, u"VEICULO"_s,
        u"PLACA"_s,    u"MOTORISTA"_s,     u"ENDERECO"_s,     u"COD_PED"_s,   u"DATA"_s,
        u"OBS"_s,      u"NF"_s,            u"COD_VEND"_s,     u"COD_PROD"_s,  u"DESCRICAO"_s,
        u"QTD"_s,      u"FATOR_QTD"_s,     u"FATOR_UND"_s,    u"TIPO_MOVTO"_s, u"QTD_CAIXAS"_s,
        u"QTD_ENTREGA"_s};
    for (const ItemLote &i : itens) {
        // A NULL or zero factor gives 0 boxes and avoids the division. Boxes may be fractional: 30
        // units at a factor of 12 give 2.5.
        const double fator = numero(i.fatorQtd);
        const double caixas = fator > 0 ? ArredondaValor(i.qtd / fator, 3) : 0.0;
        rows.rows << QVariantList{i.codCli,    i.nomeFantasia, i.razaoSocial, i.telefones,
                                  v.modelo,    v.placa,        v.motorista,   i.endereco,
                                  i.codPed,    i.data,         i.obs,         i.nf,
                                  i.codVend,   i.codProd,      i.descricao,   i.qtd,
                                  i.fatorQtd,  i.fatorUnd,     i.tipoMovto,   caixas,
                                  static_cast<int>(clientes.size())};
    }
    return rows;
}

// Keeps only what is left of each item after its full packs. Packs are worked out item by item, so
// loose units of the same product in two orders are not added up into a pack.
db::RowSet SP_ERP_CONS_MERCCARREG_AVULSOS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                          const QString &PCOD_SET, int PORDENACAO)
{
    const int company = PCOD_EMP;
    const int lote = PCOD_LOTE;
    const int ordenacao = OpcaoCarreg(PORDENACAO, u"PORDENACAO"_s, 1, 2);
    QList<ItemLote> itens =
        itensDoLote(db, company, lote, PCOD_SET);
    std::stable_sort(itens.begin(), itens.end(), [ordenacao](const ItemLote &a, const ItemLote &b) {
        // With 2 the sector's full name leads, not its abbreviation. In both orders the code
        // stands between description and order number, so two products with the same description
        // do not mix their lines.
        if (ordenacao == 2)
            return std::tie(a.setor, a.descricao, a.codProd, a.codPed) <
                   std::tie(b.setor, b.descricao, b.codProd, b.codPed);
        return std::tie(a.descricao, a.codProd, a.codPed) <
               std::tie(b.descricao, b.codProd, b.codPed);
    });
    db::RowSet rows;
    rows.columns = QStringList{u"COD_PED"_s,  u"COD_PROD"_s,   u"DESC_PROD"_s,
                               u"PE_UNID"_s,  u"QTD"_s,        u"PE_QTD"_s,
                               u"DESC_SETOR"_s, u"RESTO"_s,    u"PESO_LIQ"_s,
                               u"PESO_LIQUIDO_TOTAL"_s, u"PESO_BRUTO"_s, u"PESO_BRUTO_TOTAL"_s};
    for (const ItemLote &i : itens) {
        // Units in full packs: 27 units in packs of 12 give 2.25, floor 2, so 24. The quotient is
        // rounded to six decimals before floor because a binary division can fall just short: 0.3
        // / 0.1 gives 2.9999999999999996, which would lose a pack. A product with no pack size has
        // no full packs, so its whole quantity is loose.
        const double inteiros =
            i.pacote > 0 ? std::floor(ArredondaValor(i.qtd / i.pacote, 6)) * i.pacote : 0.0;
        // Rounding clears the residue of the subtraction, which could otherwise pass the test
        // below as a tiny remainder. For 27 in packs of 12 the result is 3.
        const double resto = ArredondaValor(i.qtd - inteiros, 3);
        // An item made up of full packs, such as 24 in packs of 12, has nothing loose and gets no
        // row.
        if (resto <= 0)
            continue;
        // QTD is still the item's whole quantity, while both total weights cover the loose units
        // only: 3 left at 0.5 kg give 1.5. PE_QTD is left empty, not 0, when the product has no
        // pack size.
        rows.rows << QVariantList{i.codPed,  i.codProd, i.descricao,
                                  i.peUnid,  i.qtd,     i.pacote > 0 ? QVariant(i.pacote) : QVariant(),
                                  i.setor,   resto,     i.pesoLiq,
                                  pesoTotal(i.pesoLiq, resto), i.pesoBruto,
                                  pesoTotal(i.pesoBruto, resto)};
    }
    return rows;
}

namespace {

// A kit product's weight as printed: kg, or grams below one kg.
std::pair<double, QString> pesoImpresso(double kg)
{
    // The number means nothing without its unit, so the two are returned as a pair: 0.25 gives 250
    // GR, 1 gives 1 KG, and a zero weight stays 0 KG.
    if (kg > 0 && kg < 1)
        return {ArredondaValor(kg * 1000, 3), u"GR"_s};
    return {ArredondaValor(kg, 3), u"KG"_s};
}

} // namespace

// One row per product of each kit, and one for each validity lot when the product was taken from
// several. There is no sector filter here. The inner joins leave out a kit with no products and a
// product missing from the register.
db::RowSet PRC_ERP_CONS_MONTAGEM_KITS(db::Database &db, int PCOD_EMP, int PCOD_LOTE,
                                      int PTIPO_ORDEM)
{
    const int company = PCOD_EMP;
    const int lote = PCOD_LOTE;
    const int ordem = PTIPO_ORDEM;
    QVariantList params{company, lote};
    // The orders stand first in the CROSS JOIN, as in itensDoLote, and are tied to the kits in the
    // WHERE. The situation condition closes the text, so the values it adds to params come after
    // company and batch.
    const QString sql =
        u"SELECT P.COD_PED, P.COD_CLI, C.NOME_FANTASIA, CID.DESCRICAO, P.DT_ENTREGA, P.OBS,"
        " K.NUM_COMP, K.DESCRICAO_COMP, K.QTD_COMP, KI.ITEM, KI.QTD_PROD, PR.COD_PROD,"
        " PR.DESCRICAO, PR.UNID, PR.PESO_LIQ, PR.PESO_BRUTO, S.SETOR_ABREV, PR.CLASSE,"
        " LT.NUM_LOTE, LT.DT_VALIDADE, LV.QTD_UTILIZ_LOTE"
        " FROM PV_PEDIDO P CROSS JOIN PV_PED_KIT K"
        " JOIN PV_PED_KIT_ITEM KI ON KI.COD_EMP = K.COD_EMP AND KI.COD_PED = K.COD_PED"
        " AND KI.NUM_COMP = K.NUM_COMP"
        " JOIN CE_PRODUTOS PR ON PR.COD_EMP = KI.COD_EMP AND PR.COD_PROD = KI.COD_PROD"
        " LEFT JOIN CE_SETORESTOQUE S ON S.COD_EMP = PR.COD_EMP AND S.COD_SET = PR.COD_SET"
        " LEFT JOIN TCLIENTES C ON "_s +
        db::customerCompany(db, u"C"_s) +
        u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = P.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN PV_PED_ITEM_LOTVAL LV ON LV.COD_EMP = KI.COD_EMP AND LV.COD_PED = KI.COD_PED"
        " AND LV.COD_PROD = KI.COD_PROD"
        " LEFT JOIN CE_LOTEVALIDADE LT ON LT.ID_LOTEVALIDADE = LV.NUM_LOTE"
        " AND LT.COD_EMP = LV.COD_EMP"
        " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND K.COD_EMP = P.COD_EMP"
        " AND K.COD_PED = P.COD_PED"_s +
        CondicaoSituacaoCarreg(u"T"_s, params);
    // The sort keys are kept beside the finished values, so the sort needs no conversions from
    // variants. The field names are the ones antesNaOrdem expects.
    struct Linha {
        qlonglong codPed = 0;
        int kit = 0;
        int item = 0;
        QString descricao;
        QString setorAbrev;
        int classe = 0;
        qlonglong numLote = 0;
        // In the order of rows.columns, set after the sort.
        QVariantList valores;
    };
    QList<Linha> linhas;
    QSqlQuery q = db.exec(sql, params);
    while (q.next()) {
        Linha l;
        l.codPed = q.value(0).toLongLong();
        l.kit = q.value(6).toInt();
        l.item = q.value(9).toInt();
        l.descricao = texto(q.value(12));
        l.setorAbrev = texto(q.value(16));
        l.classe = q.value(17).toInt();
        // 0 when the product has no lot, which only serves the sort; the row itself keeps the
        // NULL.
        l.numLote = q.value(18).toLongLong();
        const double qtdProd = numero(q.value(10));
        const double qtdKit = numero(q.value(8));
        // Weights are for one kit, whatever the number of kits: 3 units of 0.2 kg print as 600 GR.
        const auto [liq, unidLiq] = pesoImpresso(numero(q.value(14)) * qtdProd);
        const auto [bruto, unidBruto] = pesoImpresso(numero(q.value(15)) * qtdProd);
        // Tells which total the row gets. Without a lot it is computed: 3 units per kit in 4 kits
        // give 12. With a lot it is the quantity used from that lot, since each lot has its own
        // row.
        const bool semLote = q.value(18).isNull();
        // PESO_BRUTO may be in grams on one row and kilos on the next, so it cannot be summed;
        // PESO_BRUTO_REAL repeats the weight in kilos for that. Both customer values go to a
        // single arg() call, so a "%1" inside a name is not replaced.
        l.valores = QVariantList{
            q.value(0),
            u"%1 - %2"_s.arg(q.value(1).toString(), texto(q.value(2))),
            q.value(3),
            q.value(6),
            q.value(7),
            ArredondaValor(qtdProd, 3),
            q.value(13),
            q.value(12),
            liq,
            unidLiq,
            bruto,
            pesoTotal(numero(q.value(15)), qtdProd),
            unidBruto,
            q.value(18),
            data(q.value(19)),
            semLote ? ArredondaValor(qtdProd * qtdKit, 3) : ArredondaValor(numero(q.value(20)), 3),
            q.value(8),
            data(q.value(4)),
            q.value(5),
            q.value(9),
            q.value(11)};
        linhas << l;
    }
    // Sorted here, as the other listings of the batch are, so the engine reads the batch first.
    std::stable_sort(linhas.begin(), linhas.end(), [ordem](const Linha &a, const Linha &b) {
        // Order and kit lead whatever the chosen order, so the products of a kit stay together.
        if (a.codPed != b.codPed)
            return a.codPed < b.codPed;
        if (a.kit != b.kit)
            return a.kit < b.kit;
        // antesNaOrdem only says whether one line comes before the other, so it is asked both
        // ways; when neither does, the lines tie and the comparison goes on to item and lot.
        if (antesNaOrdem(a, b, ordem) || antesNaOrdem(b, a, ordem))
            return antesNaOrdem(a, b, ordem);
        // Separates rows of one item taken from several lots: lots 12 and 10 come out as 10, 12.
        return std::pair(a.item, a.numLote) < std::pair(b.item, b.numLote);
    });
    db::RowSet rows;
    // COD_KIT carries NUM_COMP, which the statement matches together with the order number, so it
    // identifies a kit only within its order.
    rows.columns = QStringList{
        u"COD_PED"_s,    u"CLIENTE"_s,      u"CIDADE"_s,          u"COD_KIT"_s,
        u"DESCRICAO_KIT"_s, u"QTD_PROD"_s,  u"UNID"_s,            u"PRODUTO"_s,
        u"PESO_LIQ"_s,   u"UNID_PESO_LIQ"_s, u"PESO_BRUTO"_s,     u"PESO_BRUTO_REAL"_s,
        u"UNID_PESO_BRUTO"_s, u"NUM_LOTE"_s, u"DT_VALIDADE"_s,    u"QTD_TOT_PROD_KIT"_s,
        u"QTD_KIT"_s,    u"DT_ENTREGA"_s,   u"OBS"_s,             u"ITEM_KIT"_s,
        u"COD_PROD"_s};
    for (const Linha &l : linhas)
        rows.rows << l.valores;
    return rows;
}

// Adds one computed column to the rows of the general goods query and keeps their order, so
// PORDENACAO takes effect inside that query.
db::RowSet SP_ERP_CONSPRODROMCARREGAMENTO_CONFCONVERSAO(db::Database &db, int PCOD_EMP,
                                                         int PCOD_LOTE, const QString &PCOD_SET,
                                                         int PORDENACAO)
{
    const int company = PCOD_EMP;
    // Fields not set here keep the defaults of FiltroMercCarreg.
    FiltroMercCarreg f;
    f.lote = PCOD_LOTE;
    f.setores = PCOD_SET;
    f.ordenacao = OpcaoCarreg(PORDENACAO, u"PORDENACAO"_s, 1, 2);
    f.pedAberto = u"T"_s;
    const db::RowSet produtos = ConsultaMercadoriasCarregamento(db, company, f);
    // These names are looked up in the source rows, so their order need not match the query's.
    const QStringList colunas{u"COD_EMP"_s,   u"COD_LOTE"_s, u"COD_PROD"_s,    u"DESCRICAO"_s,
                              u"COD_SET"_s,   u"UNID"_s,     u"PE_UND"_s,      u"FATOR_UND"_s,
                              u"ITNDES"_s,    u"MODELO"_s,   u"QTD"_s,         u"PE"_s,
                              u"RESTO_FATOR"_s, u"RESTO_QTD"_s, u"PESO_BRUTO_TOTAL"_s,
                              u"PESO_LIQUIDO_TOTAL"_s, u"CLIENTES"_s, u"PEDIDOS"_s};
    db::RowSet rows;
    rows.columns = colunas;
    // Kept out of colunas because it is computed here, not read. It must stay last, as the loop
    // appends its value after the others.
    rows.columns << u"QTD_CC"_s;
    for (qsizetype i = 0; i < produtos.size(); ++i) {
        QVariantList linha;
        for (const QString &c : colunas)
            linha << produtos.value(i, c);
        // Units in complete conversions, not the number of packs: QTD 27 with RESTO_QTD 3 gives
        // 24. Such a row has both values above zero, so FiltraConversao keeps it for "I" and for
        // "C". Rounding keeps a subtraction residue from looking like a conversion.
        linha << ArredondaValor(numero(produtos.value(i, u"QTD"_s)) -
                                    numero(produtos.value(i, u"RESTO_QTD"_s)),
                                3);
        rows.rows << linha;
    }
    return rows;
}

db::RowSet ConsultaAnaliticoII(db::Database &db, int company, int lote, const QString &setores,
                               int ordem)
{
    return SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_II(db, company, lote, setores, ordem);
}

db::RowSet ConsultaAnaliticoIII(db::Database &db, int company, int lote, const QString &setores,
                                int ordem)
{
    return SP_ERP_CONSPRODROMCARREGAMENTO_ANALITICO_III(db, company, lote, setores, ordem);
}

// The order is fixed: 2, by sector and then description.
db::RowSet ConsultaAvulsos(db::Database &db, int company, int lote, const QString &setores)
{
    return SP_ERP_CONS_MERCCARREG_AVULSOS(db, company, lote, setores, 2);
}

db::RowSet ConsultaMontagemKits(db::Database &db, int company, int lote, int ordem)
{
    return PRC_ERP_CONS_MONTAGEM_KITS(db, company, lote, ordem);
}

db::RowSet ConsultaConfConversao(db::Database &db, int company, int lote, const QString &setores,
                                 int ordenacao)
{
    return SP_ERP_CONSPRODROMCARREGAMENTO_CONFCONVERSAO(db, company, lote, setores, ordenacao);
}

// Reads the company's item order, in the numbers antesNaOrdem takes. NULL becomes -1 because 0 is
// a real choice, by sector; -1 falls to that function's default, the item number.
int OrdemItensSeparacao(db::Database &db, int company)
{
    const QVariant v = db.scalar(
        u"SELECT TIPO_ORD_ITENS_SEPARACAO FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company});
    return v.isNull() ? -1 : v.toInt();
}

// Only a capital "S", with or without blanks around it, turns this on; NULL, an empty text or any
// other letter counts as no.
bool SomenteNFSinteticoII(db::Database &db, int company)
{
    return db.scalar(u"SELECT SOMENTE_NF_SINTII FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
               .toString()
               .trimmed() == u"S"_s;
}

} // namespace tarvo::logistics
