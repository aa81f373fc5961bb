/*
 * Reads the customers first and then adds the period's orders onto them, so a customer who bought
 * nothing stays in the result with zeros. The three public queries fill the same filter, run that
 * pass and shape the customers into rows, one per customer or summed per seller or activity. The
 * drawing half takes such rows and a layout; its grouped layouts open and close a group by
 * comparing neighbouring rows, so they depend on the order the queries sort by. One page object
 * carries the current line, the titles and the page breaks for every layout.
 */
#include "reports/sales_positivation.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/list_parameter.h"
#include "framework/db/text_collation.h"
#include "reports/order_items_read.h"
#include "reports/report_forms.h"
#include "reports/report_sheet.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <map>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// The filter common to the three queries. A code left at 0 does not restrict, so a query simply
// omits what it does not offer: the activity query sets no city, and the other two no activity.
struct FiltroPositivacao {
    int emp = 0, div = 0, tipoData = 0, tipoMovto = 0, classe = 0, cliAtivos = 0, tipoNome = 0;
    int user = 0, cidade = 0, atividade = 0;
    QString vendedores, fabricantes, visSup;
    QDate ini, fim;
};

// A customer and what the period brought: leClientes fills the codes and names, somaPedidos the
// last three fields, which otherwise stay at zero.
struct ClientePositivado {
    int codigo = 0, vendedor = 0, cidade = 0;
    QString nome, nomeVendedor, nomeCidade, atividade;
    int pedidos = 0;
    double valor = 0;
    double peso = 0;
};

std::vector<ClientePositivado> leClientes(db::Database &db, const FiltroPositivacao &f)
{
    // The left joins keep a customer whose seller, city or activity has no record; the missing
    // name then reads as empty text.
    QString sql = u"SELECT C.COD_CLI, "_s +
                  (f.tipoNome == 1 ? u"C.RAZAO_SOCIAL"_s : u"C.NOME_FANTASIA"_s) +
                  u", C.VENDEDOR, V.NOME, C.CIDADE, CI.DESCRICAO, AT.DESCRICAO, C.DT_CADASTRO"
                  " FROM TCLIENTES C"
                  " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
                  " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
                  " LEFT JOIN TATIVIDADES AT ON AT.COD_EMP = C.COD_EMP"
                  " AND AT.COD_ATIV = C.ATIVIDADE"
                  " WHERE C.COD_EMP = ? AND COALESCE(C.ATIVO, 'S') <> 'N'"_s;
    // Binding is by position, so each condition below appends its values together with its text.
    QVariantList values{f.emp};
    const db::ListParameter vendedores =
        db::parseListParameter(f.vendedores, db::ListKind::Integers);
    if (!vendedores.holdsAll()) {
        sql += u" AND C.VENDEDOR IN "_s + vendedores.sql;
        values << vendedores.values;
    }
    // Limits the customers to sellers under the supervisors linked to this user, in addition to
    // the seller list.
    if (f.visSup.trimmed() == u"S"_s) {
        sql += u" AND C.VENDEDOR IN (SELECT V2.COD_VEND FROM VD_VENDEDOR V2"
               " JOIN TUSUARIOS_VISSUPER S ON S.COD_EMP = V2.COD_EMP"
               " AND S.COD_SUPVDA = V2.COD_SUP_VDA WHERE V2.COD_EMP = ? AND S.COD_USER = ?)"_s;
        values << f.emp << f.user;
    }
    const std::pair<int, const char *> codigos[] = {{f.cidade, " AND C.CIDADE = ?"},
                                                    {f.atividade, " AND C.ATIVIDADE = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    QSqlQuery q = db.exec(sql, values);
    std::vector<ClientePositivado> clientes;
    while (q.next()) {
        // The registration date is parsed from text, so the period is tested here and not in the
        // query. Both ends count: 31/03/2024 passes for 01/03 to 31/03. An empty or unreadable
        // date drops the customer.
        if (f.cliAtivos == 1) {
            const QDate d = QDate::fromString(q.value(7).toString().trimmed(), u"dd/MM/yyyy"_s);
            if (!d.isValid() || d < f.ini || d > f.fim)
                continue;
        }
        // The values follow the struct's field order, not the SELECT's: the three codes come
        // first, then the name from column 1. The codes are all int, so swapping two of them would
        // still compile.
        clientes.push_back({q.value(0).toInt(), q.value(2).toInt(), q.value(4).toInt(),
                            q.value(1).toString(), q.value(3).toString(), q.value(5).toString(),
                            q.value(6).toString()});
    }
    return clientes;
}

// The period along the orders' date index, then their items and products by keyed lists.
void somaPedidos(db::Database &db, const FiltroPositivacao &f,
                 std::vector<ClientePositivado> &clientes)
{
    // Holds pointers into `clientes`, so the vector must not be resized or sorted before this
    // function returns.
    QHash<int, ClientePositivado *> porCodigo;
    for (ClientePositivado &c : clientes)
        porCodigo.insert(c.codigo, &c);
    // 1 selects the delivery date; any other value selects DATA.
    const QString data = f.tipoData == 1 ? u"DT_ENTREGA"_s : u"DATA"_s;
    QString sql = u"SELECT COD_PED, COD_CLI FROM PV_PEDIDO WHERE COD_EMP = ? AND "_s + data +
                  u" >= ? AND "_s + data + u" < ? AND COALESCE(SITUACAO, '') <> 'C'"_s;
    const LimitesPeriodo l = Limites(f.ini, f.fim);
    QVariantList values{f.emp, l.inicio, l.fimAberto};
    const std::pair<int, const char *> codigos[] = {{f.div, " AND COD_DIV = ?"},
                                                    {f.tipoMovto, " AND TIPO_MOVTO = ?"}};
    for (const auto &[codigo, condicao] : codigos)
        if (codigo != 0) {
            sql += QLatin1String(condicao);
            values << codigo;
        }
    QSqlQuery q = db.exec(sql, values);
    // Remembers each order's customer, because the items read later are matched by order number.
    QHash<int, int> clienteDoPedido;
    QList<int> pedidos;
    // Orders of customers that leClientes left out stop here. The seller restriction therefore
    // follows the seller on the customer's record, not one on the order.
    while (q.next())
        if (porCodigo.contains(q.value(1).toInt())) {
            pedidos << q.value(0).toInt();
            clienteDoPedido.insert(q.value(0).toInt(), q.value(1).toInt());
        }
    const ItensLidos itens = LeItensDosPedidos(db, f.emp, pedidos, false);
    const db::ListParameter fabricantes =
        db::parseListParameter(f.fabricantes, db::ListKind::Integers);
    const QList<int> listados = fabricantes.codes();
    QSet<int> contados;
    for (const ItemLido &i : itens.itens) {
        // Must come before the conversion below, where a null code would turn into product 0.
        if (i.codigo.isNull())
            continue;
        const ProdutoLido p = itens.produtos.value(i.codigo.toInt());
        // The filters work item by item: if one of an order's three items matches, the order
        // counts, but with that item's value and weight alone.
        if ((!listados.isEmpty() && !listados.contains(p.fabricante)) ||
            (f.classe != 0 && p.classe != f.classe))
            continue;
        // Never null: an order entered the list only after its customer was found in `porCodigo`.
        ClientePositivado *c = porCodigo.value(clienteDoPedido.value(i.pedido));
        // An order is counted at its first accepted item. Two items of 100 and 50 add one order
        // and 150, while an order whose items are all filtered out adds nothing and does not make
        // its customer positivated.
        if (!contados.contains(i.pedido)) {
            contados.insert(i.pedido);
            ++c->pedidos;
        }
        c->valor += i.vrTotal;
        // Quantity times the product's net weight: 12 units of 0.5 add 6.
        c->peso += i.qtd.toDouble() * p.pesoLiq;
    }
}

// Decides which lines stay: 0 keeps those with orders, 2 keeps all, and any other value keeps
// those without. With 1, `positivados == 0` is false, so a line passes when `positivado` is false
// too.
bool mantemLinha(int positivados, bool positivado)
{
    return positivados == 2 || (positivados == 0) == positivado;
}

// Totals of the customers sharing one key; `ativos` counts them all, `positivados` those with at
// least one order.
struct SomaPositivacao {
    QString chave;
    int ativos = 0, positivados = 0, pedidos = 0;
    double valor = 0, peso = 0;
};

// The customers summed per key, in the key's order; lines kept by PPOSITIVADOS.
std::vector<SomaPositivacao> somaPor(const std::vector<ClientePositivado> &clientes,
                                     int positivados, QString (*chave)(const ClientePositivado &))
{
    // The comparison defines the groups: keys that compare as equal share one entry. Two sellers
    // with the same name are therefore summed together, and customers without a seller name gather
    // under the empty text.
    std::map<QString, SomaPositivacao, bool (*)(const QString &, const QString &)> somas(
        [](const QString &a, const QString &b) { return db::compareTexts(a, b) < 0; });
    for (const ClientePositivado &c : clientes) {
        SomaPositivacao &s = somas[chave(c)];
        // Where different spellings compare as equal, the last one read is the one printed.
        s.chave = chave(c);
        ++s.ativos;
        // Three customers with 2, 0 and 1 orders give 3 active, 2 positivated and 3 orders.
        s.positivados += c.pedidos > 0 ? 1 : 0;
        s.pedidos += c.pedidos;
        s.valor += c.valor;
        s.peso += c.peso;
    }
    std::vector<SomaPositivacao> out;
    // The choice is made on the finished group, not per customer: a seller with one buyer among
    // ten customers is kept as positivated and still shows 10 active.
    for (const auto &[k, s] : somas)
        if (mantemLinha(positivados, s.positivados > 0))
            out.push_back(s);
    return out;
}

// The order matters: the orders are matched against the customers already read. Callers sort the
// result only afterwards.
std::vector<ClientePositivado> positivacao(db::Database &db, const FiltroPositivacao &f)
{
    std::vector<ClientePositivado> clientes = leClientes(db, f);
    somaPedidos(db, f, clientes);
    return clientes;
}

// Strict "comes before" for sorting: by text, then by code when the texts compare as equal, so
// namesakes come out in a fixed order.
bool anteriorPositivacao(const QString &a, int ca, const QString &b, int cb)
{
    const int d = db::compareTexts(a, b);
    return d != 0 ? d < 0 : ca < cb;
}

} // namespace

db::RowSet SP_ERP_POSITIVACAO_VENDAS(db::Database &db, const SP_ERP_POSITIVACAO_VENDAS_Args &a)
{
    // Designated initialisers must follow the order in which the struct declares its fields, hence
    // the dates at the end.
    FiltroPositivacao f{.emp = a.PCOD_EMP,
                        .div = a.PCOD_DIV,
                        .tipoData = a.PTIPO_DATA,
                        .tipoMovto = a.PTIPO_MOVTO,
                        .classe = a.PCLASSE,
                        .cliAtivos = a.PCLIATIVOS,
                        .tipoNome = a.PTIPO_NOME,
                        .user = a.PCOD_USER,
                        .vendedores = a.PCOD_VEND,
                        .fabricantes = a.PCOD_FABRIC,
                        .visSup = a.PHAB_VIS_SUP,
                        .ini = a.PDT_INI,
                        .fim = a.PDT_FINAL};
    std::vector<ClientePositivado> clientes = positivacao(db, f);
    db::RowSet rows;
    rows.columns =
        QStringList{u"NOME"_s,        u"CLIENTE"_s,  u"QTD_CLI_ATIVOS"_s, u"QTD_CLI_POSITIVADOS"_s,
                    u"QTD_PEDIDOS"_s, u"VR_TOTAL"_s, u"PESO_LIQUIDO"_s};
    // One line per seller, with CLIENTE left empty so that both forms return the same columns.
    // somaPor already delivers them in name order.
    if (a.PTIPO == 1) {
        for (const SomaPositivacao &s :
             somaPor(clientes, a.PPOSITIVADOS,
                     [](const ClientePositivado &c) { return c.nomeVendedor; }))
            rows.rows << QVariantList{s.chave,   QString(), s.ativos, s.positivados,
                                      s.pedidos, s.valor,   s.peso};
        return rows;
    }
    // The seller's name leads because the analytic layout starts a new group whenever NOME
    // changes; customers follow by name, then code.
    std::sort(clientes.begin(), clientes.end(),
              [](const ClientePositivado &x, const ClientePositivado &y) {
                  const int d = db::compareTexts(x.nomeVendedor, y.nomeVendedor);
                  return d != 0 ? d < 0 : anteriorPositivacao(x.nome, x.codigo, y.nome, y.codigo);
              });
    // Each row is a single customer, so the active count is 1 and the positivated count 0 or 1;
    // the drawing can add them up.
    for (const ClientePositivado &c : clientes)
        if (mantemLinha(a.PPOSITIVADOS, c.pedidos > 0))
            rows.rows << QVariantList{c.nomeVendedor, c.nome,  1,     c.pedidos > 0 ? 1 : 0,
                                      c.pedidos,      c.valor, c.peso};
    return rows;
}

db::RowSet PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE(db::Database &db,
                                                const PRC_ERP_POSITIVACAO_VENDAS_ATIVIDADE_Args &a)
{
    // tipoNome stays at its default because no customer name reaches these rows.
    FiltroPositivacao f{.emp = a.PCOD_EMP,
                        .div = a.PCOD_DIV,
                        .tipoData = a.PTIPO_DATA,
                        .tipoMovto = a.PTIPO_MOVTO,
                        .classe = a.PCLASSE,
                        .cliAtivos = a.PCLIATIVOS,
                        .user = a.PCOD_USER,
                        .atividade = a.PATIVIDADE,
                        .vendedores = a.PCOD_VEND,
                        .fabricantes = a.PCOD_FABRIC,
                        .visSup = a.PHAB_VIS_SUP,
                        .ini = a.PDT_INI,
                        .fim = a.PDT_FINAL};
    db::RowSet rows;
    rows.columns = QStringList{u"DESCRICAO"_s,   u"QTD_CLI_ATIVOS"_s, u"QTD_CLI_POSITIVADOS"_s,
                               u"QTD_PEDIDOS"_s, u"VR_TOTAL"_s,       u"PESO_LIQUIDO"_s};
    // Customers without an activity are summed together under an empty description.
    for (const SomaPositivacao &s : somaPor(positivacao(db, f), a.PPOSITIVADOS,
                                            [](const ClientePositivado &c) { return c.atividade; }))
        rows.rows << QVariantList{s.chave, s.ativos, s.positivados, s.pedidos, s.valor, s.peso};
    return rows;
}

db::RowSet SP_ERP_POSITIVACAO_VENDAS_SINTII(db::Database &db,
                                            const SP_ERP_POSITIVACAO_VENDAS_SINTII_Args &a)
{
    FiltroPositivacao f{.emp = a.PCOD_EMP,
                        .div = a.PCOD_DIV,
                        .tipoData = a.PTIPO_DATA,
                        .tipoMovto = a.PTIPO_MOVTO,
                        .classe = a.PCLASSE,
                        .cliAtivos = a.PCLIATIVOS,
                        .tipoNome = a.PTIPO_NOME,
                        .user = a.PCOD_USER,
                        .cidade = a.PCOD_CIDADE,
                        .vendedores = a.PCOD_VEND,
                        .fabricantes = a.PCOD_FABRIC,
                        .visSup = a.PHAB_VIS_SUP,
                        .ini = a.PDT_INI,
                        .fim = a.PDT_FINAL};
    std::vector<ClientePositivado> clientes = positivacao(db, f);
    // A chosen city becomes the outer sort key and the seller the inner one; otherwise it is the
    // reverse. The layout with the city outside expects that first order.
    const bool cidadePrimeiro = a.PCOD_CIDADE != 0;
    std::sort(clientes.begin(), clientes.end(),
              [&](const ClientePositivado &x, const ClientePositivado &y) {
                  const auto vend = [](const ClientePositivado &c) {
                      return std::pair(c.nomeVendedor, c.vendedor);
                  };
                  const auto cid = [](const ClientePositivado &c) {
                      return std::pair(c.nomeCidade, c.cidade);
                  };
                  const auto p1 = cidadePrimeiro ? cid(x) : vend(x);
                  const auto q1 = cidadePrimeiro ? cid(y) : vend(y);
                  // The pair carries the code beside the name, so sellers who share a name are
                  // ordered by code and their rows do not mix. The drawing compares codes and
                  // would otherwise split them into many small groups.
                  if (p1 != q1)
                      return anteriorPositivacao(p1.first, p1.second, q1.first, q1.second);
                  const auto p2 = cidadePrimeiro ? vend(x) : cid(x);
                  const auto q2 = cidadePrimeiro ? vend(y) : cid(y);
                  if (p2 != q2)
                      return anteriorPositivacao(p2.first, p2.second, q2.first, q2.second);
                  return anteriorPositivacao(x.nome, x.codigo, y.nome, y.codigo);
              });
    db::RowSet rows;
    rows.columns = QStringList{u"COD_VEND"_s,       u"NOME_VEND"_s, u"COD_CLI"_s,
                               u"NOME_CLI"_s,       u"COD_CID"_s,   u"CID_DESCRICAO"_s,
                               u"QTD_CLI_ATIVOS"_s, u"QTD_PEDS"_s,  u"QTD_CLI_POSITIVADOS"_s,
                               u"PESO_LIQ"_s,       u"VLR_TOTAL"_s};
    for (const ClientePositivado &c : clientes)
        if (mantemLinha(a.PPOSITIVADOS, c.pedidos > 0))
            rows.rows << QVariantList{
                c.vendedor, c.nomeVendedor,        c.codigo, c.nome, c.cidade, c.nomeCidade, 1,
                c.pedidos,  c.pedidos > 0 ? 1 : 0, c.peso,   c.valor};
    return rows;
}

namespace {

const QString kValorPositivacao = QStringLiteral("#,##0.00");
const QString kPesoPositivacao = QStringLiteral("#,0.000;-#,0.000");

// Holds the figures of a single row as well as those of a group or of the whole report, so one
// `soma` serves every level.
struct TotaisPositivacao {
    int ativos = 0, positivados = 0, pedidos = 0;
    double valor = 0, peso = 0;
    void soma(const TotaisPositivacao &t)
    {
        ativos += t.ativos;
        positivados += t.positivados;
        pedidos += t.pedidos;
        valor += t.valor;
        peso += t.peso;
    }
};

// The page being drawn. It refers to the caller's `cab` without copying it, so that must outlive
// the sheet. `colunas` and `titulosNoTopo` have to be set before the first call to `cabecalho`.
struct FolhaPositivacao {
    FolhaRelatorio f{report::Orientation::Portrait, 8};
    const CabecalhoPositivacaoVendas &cab;
    QStringList colunas;        // the first at 10, the others right-aligned
    bool titulosNoTopo = false; // the flat layouts; the grouped ones print them per group

    // Opens a page and leaves f.y at the first free line. With five filter lines, y goes from 10
    // to 24, then to 44 for the rule and 47 for the body; flat layouts add 4 for the titles.
    void cabecalho()
    {
        f.canvas.newPage();
        f.y = 10;
        f.texto(10, u":: ERP - Tarvo ::"_s);
        f.direita(200, 60, u"Emissão : "_s + cab.emissao.toString(u"dd/MM/yyyy hh:mm"_s));
        f.y += 5;
        f.negrito(80, u"Positivação de Vendas"_s);
        f.direita(200, 40, u"Página : "_s + QString::number(f.canvas.pageNumber()));
        f.y += 5;
        f.texto(10, cab.tipo);
        f.y += 4;
        for (const QString &l : cab.linhas) {
            f.texto(10, l.left(110));
            f.y += 4;
        }
        f.canvas.line(10, f.y, 200, f.y);
        f.y += 3;
        if (titulosNoTopo)
            titulos();
    }
    void titulos()
    {
        if (colunas.isEmpty())
            return;
        // `linha` prints in the sheet's current font, so bold is set around the call and taken off
        // again, or the lines that follow would be bold too.
        f.fonte.bold = true;
        linha(colunas);
        f.fonte.bold = false;
    }
    // To be called before drawing, with the height about to be used. At y = 268, asking for 14
    // reaches 282 and opens a page, while asking for 4 stays.
    void quebra(double altura)
    {
        if (f.y + altura > 280)
            cabecalho();
    }
    void linha(const QStringList &textos)
    {
        // Where each column ends, except the first, which starts at 10. A layout of four columns
        // uses the leftmost ones and ends at 155; texts after the sixth are not printed.
        static const double xs[] = {10, 115, 135, 155, 180, 200};
        for (qsizetype i = 0; i < textos.size() && i < 6; ++i) {
            if (i == 0)
                f.texto(xs[0], textos[0].left(55));
            else
                f.direita(xs[i], 22, textos[i]);
        }
        f.y += 4;
    }
};

// Builds the texts for `linha`. Their order and number must match the layout's `colunas`, as
// nothing else ties a figure to its title. `peso` is the weight's number format, which varies
// between layouts.
QStringList numerosPositivacao(const QString &rotulo, const TotaisPositivacao &t, bool ativos,
                               const QString &peso, bool pesoAntesDoValor = false)
{
    QStringList l{rotulo};
    if (ativos)
        l << QString::number(t.ativos) << QString::number(t.positivados);
    l << QString::number(t.pedidos);
    // The Sintético II seller layouts print the weight before the value.
    if (pesoAntesDoValor)
        l << formatFloat(peso, t.peso) << formatFloat(kValorPositivacao, t.valor);
    else
        l << formatFloat(kValorPositivacao, t.valor) << formatFloat(peso, t.peso);
    return l;
}

// Column names are parameters because the queries differ: one returns QTD_PEDIDOS and VR_TOTAL,
// another QTD_PEDS and VLR_TOTAL. A null name for either customer count gives 0, for layouts that
// do not print it.
TotaisPositivacao totaisPositivacao(const db::RowSet &rows, qsizetype i, const char *ativos,
                                    const char *positiv, const char *pedidos, const char *valor,
                                    const char *peso)
{
    const auto v = [&](const char *c) { return rows.value(i, QString::fromLatin1(c)); };
    return {ativos ? v(ativos).toInt() : 0, positiv ? v(positiv).toInt() : 0, v(pedidos).toInt(),
            v(valor).toDouble(), v(peso).toDouble()};
}

void desenhaAnalitico(FolhaPositivacao &p, const db::RowSet &rows)
{
    TotaisPositivacao grupo;
    TotaisPositivacao geral;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const QString nome = rows.value(i, u"NOME"_s).toString();
        // On the first row `i == 0` settles the test, so row -1 is not read.
        if (i == 0 || nome != rows.value(i - 1, u"NOME"_s).toString()) {
            // Name, titles and a first customer take 12 mm; asking for 14 keeps a heading from
            // ending a page alone.
            p.quebra(14);
            p.f.negrito(10, u"Representante: "_s + nome);
            p.f.y += 4;
            p.titulos();
        }
        p.quebra(4);
        const TotaisPositivacao t =
            totaisPositivacao(rows, i, nullptr, nullptr, "QTD_PEDIDOS", "VR_TOTAL", "PESO_LIQUIDO");
        p.linha(numerosPositivacao(rows.value(i, u"CLIENTE"_s).toString(), t, false,
                                   kValorPositivacao));
        grupo.soma(t);
        // Closes the group on the last row or when the next row has another name; the size test
        // comes first so that no row past the end is read.
        if (i + 1 == rows.size() || rows.value(i + 1, u"NOME"_s).toString() != nome) {
            p.f.fonte.bold = true;
            p.linha(
                numerosPositivacao(u"Totais por Representante"_s, grupo, false, kValorPositivacao));
            p.f.fonte.bold = false;
            p.f.y += 2;
            // The grand total is built from closed groups, and the group is then emptied for the
            // next seller.
            geral.soma(grupo);
            grupo = {};
        }
    }
    p.f.fonte.bold = true;
    p.linha(numerosPositivacao(u"Total Geral"_s, geral, false, kValorPositivacao));
}

// One line per row with no groups; `cabecalho` repeats the titles on every page in these layouts.
// `coluna` names the column that holds the label.
void desenhaSintetico(FolhaPositivacao &p, const db::RowSet &rows, const char *coluna)
{
    TotaisPositivacao geral;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        p.quebra(4);
        const TotaisPositivacao t =
            totaisPositivacao(rows, i, "QTD_CLI_ATIVOS", "QTD_CLI_POSITIVADOS", "QTD_PEDIDOS",
                              "VR_TOTAL", "PESO_LIQUIDO");
        p.linha(numerosPositivacao(rows.value(i, QString::fromLatin1(coluna)).toString(), t, true,
                                   kValorPositivacao));
        geral.soma(t);
    }
    p.f.fonte.bold = true;
    p.linha(numerosPositivacao(u"Total Geral:"_s, geral, true, kValorPositivacao));
}

// Sintético II over seller then city (or city then seller): a group per outer key, a line per
// inner key summed.
void desenhaSintII(FolhaPositivacao &p, const db::RowSet &rows, bool cidadeFora)
{
    // Choosing the keys and their names here lets one loop serve both nestings. Groups are
    // compared by code, and the names are only printed.
    const QString fora = cidadeFora ? u"COD_CID"_s : u"COD_VEND"_s;
    const QString dentro = cidadeFora ? u"COD_VEND"_s : u"COD_CID"_s;
    const QString nomeFora = cidadeFora ? u"CID_DESCRICAO"_s : u"NOME_VEND"_s;
    const QString nomeDentro = cidadeFora ? u"NOME_VEND"_s : u"CID_DESCRICAO"_s;
    TotaisPositivacao grupo;
    TotaisPositivacao linha;
    TotaisPositivacao geral;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (i == 0 || rows.value(i, fora) != rows.value(i - 1, fora)) {
            p.quebra(14);
            p.f.negrito(10, (cidadeFora ? u"Cidade: "_s : u"Vendedor: "_s) +
                                rows.value(i, nomeFora).toString());
            p.f.y += 4;
            p.titulos();
        }
        // Figures climb three levels: customers into `linha`, lines into `grupo`, groups into
        // `geral`. A seller with customers of 100 and 50 in one city and 30 in another prints 150,
        // 30 and a total of 180.
        linha.soma(totaisPositivacao(rows, i, "QTD_CLI_ATIVOS", "QTD_CLI_POSITIVADOS", "QTD_PEDS",
                                     "VLR_TOTAL", "PESO_LIQ"));
        const bool fimFora = i + 1 == rows.size() || rows.value(i + 1, fora) != rows.value(i, fora);
        // `fimFora` goes first for two reasons: on the last row it prevents reading row i + 1, and
        // it closes the line when the next group begins with the same inner code.
        if (fimFora || rows.value(i + 1, dentro) != rows.value(i, dentro)) {
            p.quebra(4);
            p.linha(numerosPositivacao(rows.value(i, nomeDentro).toString(), linha, true,
                                       kPesoPositivacao, true));
            grupo.soma(linha);
            linha = {};
        }
        if (fimFora) {
            p.f.fonte.bold = true;
            // The total's weight has three decimals with the city outside and two with the seller
            // outside; the lines above it have three in both.
            p.linha(numerosPositivacao(u"Total"_s, grupo, true,
                                       cidadeFora ? kPesoPositivacao : kValorPositivacao, true));
            p.f.fonte.bold = false;
            p.f.y += 2;
            geral.soma(grupo);
            grupo = {};
        }
    }
    // With the city outside, the report ends at the city's own total.
    if (!cidadeFora) {
        p.f.fonte.bold = true;
        p.linha(numerosPositivacao(u"Total Geral"_s, geral, true, kValorPositivacao, true));
    }
}

// Sintético II by city: seller, city, a line per customer; the city's totals.
void desenhaSintIICidade(FolhaPositivacao &p, const db::RowSet &rows)
{
    TotaisPositivacao cidade;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const bool novoVendedor =
            i == 0 || rows.value(i, u"COD_VEND"_s) != rows.value(i - 1, u"COD_VEND"_s);
        if (novoVendedor) {
            p.quebra(14);
            p.f.negrito(10, u"Vendedor: "_s + rows.value(i, u"NOME_VEND"_s).toString());
            p.f.y += 4;
        }
        // A new seller reopens the city heading even when the city's code equals the previous
        // row's.
        if (novoVendedor || rows.value(i, u"COD_CID"_s) != rows.value(i - 1, u"COD_CID"_s)) {
            p.quebra(10);
            p.f.negrito(14, u"Cidade: "_s + rows.value(i, u"CID_DESCRICAO"_s).toString());
            p.f.y += 4;
            p.titulos();
        }
        const TotaisPositivacao t =
            totaisPositivacao(rows, i, nullptr, nullptr, "QTD_PEDS", "VLR_TOTAL", "PESO_LIQ");
        p.quebra(4);
        // Put together by hand because the order count comes last here, a position
        // numerosPositivacao does not offer.
        p.linha({rows.value(i, u"COD_CLI"_s).toString() + u"-"_s +
                     rows.value(i, u"NOME_CLI"_s).toString(),
                 formatFloat(kPesoPositivacao, t.peso), formatFloat(kValorPositivacao, t.valor),
                 QString::number(t.pedidos)});
        cidade.soma(t);
        // A change of seller closes the city as well, so the same city under two sellers gets two
        // totals.
        const bool fim = i + 1 == rows.size() ||
                         rows.value(i + 1, u"COD_VEND"_s) != rows.value(i, u"COD_VEND"_s) ||
                         rows.value(i + 1, u"COD_CID"_s) != rows.value(i, u"COD_CID"_s);
        if (fim) {
            p.f.fonte.bold = true;
            p.linha({u"Total"_s, formatFloat(kPesoPositivacao, cidade.peso),
                     formatFloat(kValorPositivacao, cidade.valor),
                     QString::number(cidade.pedidos)});
            p.f.fonte.bold = false;
            p.f.y += 2;
            cidade = {};
        }
    }
}

} // namespace

report::Document DesenhaPositivacao(const db::RowSet &rows, LayoutPositivacao layout,
                                    const CabecalhoPositivacaoVendas &cab)
{
    FolhaPositivacao p{.cab = cab};
    using L = LayoutPositivacao;
    switch (layout) {
    case L::Analitico:
        p.colunas = {u"Cliente"_s, u"Qtde. Peds."_s, u"Valor"_s, u"Peso Liq."_s};
        break;
    case L::SinteticoVendedor:
    case L::SinteticoAtividade:
        // Both flat layouts print the same figures and differ in the first title; the flag makes
        // `cabecalho` print the titles at the top of every page.
        p.colunas = {layout == L::SinteticoVendedor ? u"Representante"_s : u"Atividade"_s,
                     u"Ativos"_s,
                     u"Positiv"_s,
                     u"Qtde. Peds."_s,
                     u"Valor"_s,
                     u"Peso Liq."_s};
        p.titulosNoTopo = true;
        break;
    case L::SintIIVendedor:
    case L::SintIIVendedorCidade:
        // The first title names the inner key, since the outer one appears in the group's heading:
        // cities under a seller, or sellers under a city.
        p.colunas = {layout == L::SintIIVendedor ? u"Cidade"_s : u"Vendedor"_s,
                     u"Ativos"_s,
                     u"Positivados"_s,
                     u"Qtd. Peds"_s,
                     u"Peso Líquido"_s,
                     u"Valor"_s};
        break;
    case L::SintIICidade:
    case L::SintIICidadeCidade:
        p.colunas = {u"Cliente"_s, u"Peso Líq."_s, u"Valor"_s, u"Qtd. Peds."_s};
        break;
    }
    // Placed between the two switches on purpose: flat layouts need the columns set before it, and
    // the drawing routines need a page already open.
    p.cabecalho();
    switch (layout) {
    case L::Analitico:
        desenhaAnalitico(p, rows);
        break;
    case L::SinteticoVendedor:
        desenhaSintetico(p, rows, "NOME");
        break;
    case L::SinteticoAtividade:
        desenhaSintetico(p, rows, "DESCRICAO");
        break;
    case L::SintIIVendedor:
        desenhaSintII(p, rows, false);
        break;
    // Needs rows sorted by city first, as SP_ERP_POSITIVACAO_VENDAS_SINTII returns them when
    // PCOD_CIDADE is not 0.
    case L::SintIIVendedorCidade:
        desenhaSintII(p, rows, true);
        break;
    // Both layouts nest seller, then city. Rows sorted by city first still group correctly,
    // because that order goes with a single chosen city.
    case L::SintIICidade:
    case L::SintIICidadeCidade:
        desenhaSintIICidade(p, rows);
        break;
    }
    return p.f.canvas.takeDocument();
}

} // namespace tarvo::reports
