/*
 * Builds the rows of the Genexis extracts (sales, customers, stock, sales force, products,
 * targets, payment terms and visit plan) from the company's tables. The invoice-based ones start
 * from a branch's invoices of a period, collect the keys found there, read each related table by
 * those keys in batches and join the results in memory. The customer-based ones share one reader,
 * which takes either the whole register or the customers invoiced in the period. No state outlives
 * a call; the visit plan is the one extract fed by another's result, since it takes the customer
 * rows already built.
 */
#include "integrations/extratos_genexis.h"

#include "framework/db/database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// "(?,?,?)" for the codes, appended to the values; "(NULL)" matches nothing.
QString emLista(const QList<int> &codigos, QVariantList &valores)
{
    // PostgreSQL rejects an empty "IN ()", hence a list with a lone NULL, to which no comparison
    // is ever true.
    if (codigos.isEmpty())
        return u"(NULL)"_s;
    QStringList marcas;
    for (int c : codigos) {
        marcas << u"?"_s;
        // Values are appended in the order of the marks, so in the statement the list has to come
        // after the placeholders whose values are already in `valores`.
        valores << c;
    }
    return u"("_s + marcas.join(u',') + u")"_s;
}

// A QSet has no order of its own. Ascending keys make the batches of porChaves ascending too, so
// an ORDER BY on the key inside each statement yields one overall order.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

// Keys at a time in one statement's IN list: PostgreSQL, never analysed, takes a longer list
// for most of the company's rows and reads them all through the company's keys.
constexpr qsizetype kLote = 32;

// Runs `sql` (its "%1" the IN list, bound after `fixos`) for the keys a part at a time, each
// row handed to `linha`: the big tables are read by their keys, one table per statement, so no
// engine plans them once per row of another.
void porChaves(db::Database &db, const QString &sql, const QVariantList &fixos,
               const QList<int> &chaves, const std::function<void(const QSqlQuery &)> &linha)
{
    // With 70 keys this runs three statements, of 32, 32 and 6 keys; with none it runs nothing and
    // `linha` is never called. An ORDER BY in `sql` holds within one batch, so a caller needing a
    // total order must pass sorted keys. A key repeated in two batches hands its rows over twice.
    for (qsizetype i = 0; i < chaves.size(); i += kLote) {
        // A fresh copy for each batch, because emLista appends to it; reusing one list would leave
        // the previous batch's keys bound.
        QVariantList valores = fixos;
        const QString lista = emLista(chaves.mid(i, kLote), valores);
        // QString::arg fills the "%1", so the rest of the statement must not hold another marker
        // of that kind.
        QSqlQuery q = db.exec(sql.arg(lista), valores);
        while (q.next())
            linha(q);
    }
}

// PostgreSQL, never analysed, takes the company and branch for a couple of rows and would read
// all of theirs through the key; the unary "+" keeps the branch out of its indexes, so the keys
// of the list are read by an index led by the company and the key. SQLite takes the key.
QString semIndice(db::Database &db, const QString &coluna)
{
    // The result is pasted into the statement as text: `coluna` must be a fixed column name, and
    // of a numeric type, since PostgreSQL has no unary plus for text.
    return db.engine() == db::Engine::Postgres ? u"+"_s + coluna : coluna;
}

// Text of a column without outer blanks; NULL and a blank text both come out empty, so callers
// can't tell them apart.
QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// Keeps NULL apart from a stored 0, which toInt alone would merge.
std::optional<int> inteiro(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).isNull() ? std::nullopt : std::optional<int>(q.value(coluna).toInt());
}

// Drops the time of day, so an invoice issued at 23:50 keeps its calendar day; NULL gives an
// invalid date.
QDate dia(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toDateTime().date();
}

// A customer whose ATIVO is NULL counts as active; "<> 'N'" alone would drop it, as a comparison
// with NULL is not true in SQL. The text needs TCLIENTES under the alias C.
const QString kAtivos = u" AND (C.ATIVO IS NULL OR C.ATIVO <> 'N')"_s;

// The product code an item row holds: its integer when the text is one as written by a code
// (no blanks, signs or leading zeros), nothing otherwise.
std::optional<int> codigoProduto(const QString &valor)
{
    // The number is written back and compared with the text: "123" passes, while "0123" and "+5"
    // convert but come back different, and "12A" or a value too big for an int doesn't convert.
    // Without this "0123" would be counted as product 123.
    const QString t = valor.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    if (!ok || QString::number(v) != t)
        return std::nullopt;
    return v;
}

QString cnpjFilial(db::Database &db, int empresa, int filial)
{
    return db.scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {empresa, filial})
        .toString()
        .trimmed();
}

// Payment term by payment code, loaded once per extract so that rows look it up without a query. A
// NULL INTERVALO is stored as 0, the same answer value() gives for an unknown code.
QHash<int, int> prazosDaEmpresa(db::Database &db, int empresa)
{
    QHash<int, int> out;
    QSqlQuery q =
        db.exec(u"SELECT COD_PAGTO, INTERVALO FROM TCPG WHERE COD_EMP = ?"_s, {empresa});
    while (q.next())
        out.insert(q.value(0).toInt(), q.value(1).toInt());
    return out;
}

// An invoice header. The billed lines point at these objects instead of copying them, so a list of
// them must stay unchanged while such lines are in use.
struct NotaPeriodo {
    int lanc = 0;
    QString nf;
    int cliente = 0;
    QDate dia;
    bool cancelada = false;
    // Empty when the invoice has no payment code, which the extracts report as a term of 0.
    std::optional<int> cpg;
};

// The branch's invoices of the period through the emission index, in their order.
QList<NotaPeriodo> notasDoPeriodo(db::Database &db, int empresa, int filial, const QDate &ini,
                                  const QDate &fim, bool canceladas)
{
    // The period is half open: for an end of 31 January the limit bound is "< 1 February", so
    // invoices stamped with a time on the last day are still included.
    QString sql = u"SELECT COD_LANC, NF, COD_CLI, DT_EMISSAO, FLAG, CPG FROM NF_LANC"
                  " WHERE COD_EMP = ? AND COD_DIV = ? AND DT_EMISSAO >= ? AND DT_EMISSAO < ?"_s;
    // The NULL test is needed because "FLAG <> 'C'" is not true for a NULL flag and would lose
    // ordinary invoices.
    if (!canceladas)
        sql += u" AND (FLAG IS NULL OR FLAG <> 'C')"_s;
    // COD_LANC settles ties between equal dates and numbers. The invoice extracts emit their rows
    // in this order.
    QSqlQuery q = db.exec(sql + u" ORDER BY DT_EMISSAO, NF, COD_LANC"_s,
                          {empresa, filial, ini, fim.addDays(1)});
    QList<NotaPeriodo> out;
    while (q.next())
        out << NotaPeriodo{q.value(0).toInt(), q.value(1).toString(), q.value(2).toInt(),
                           dia(q, 3),          texto(q, 4) == u"C",   inteiro(q, 5)};
    return out;
}

// An invoice item. `produto` is empty when the stored text is not a plain code, and `unit` stays a
// QVariant so that a missing price can be told from a price of zero.
struct ItemNota {
    int item = 0;
    std::optional<int> produto;
    double qtd = 0;
    QVariant unit;
    double total = 0;
    int pedido = 0;
};

// The items of those invoices by the invoice's key, in item order.
QHash<int, QList<ItemNota>> itensDasNotas(db::Database &db, int empresa, int filial,
                                          const QList<NotaPeriodo> &notas)
{
    // These keys follow the invoice order and are not sorted. That does no harm here: the rows go
    // into a hash, and an invoice's items come from the one batch holding its key, in ITEM order.
    QList<int> lancs;
    for (const NotaPeriodo &n : notas)
        lancs << n.lanc;
    QHash<int, QList<ItemNota>> out;
    porChaves(db,
              u"SELECT COD_LANC, ITEM, PRODUTO, QTD, VR_UNIT, VR_TOTAL, PEDIDO FROM NF_LANC_ITEM"
              " WHERE COD_EMP = ? AND "_s +
                  semIndice(db, u"COD_DIV"_s) + u" = ? AND COD_LANC IN %1 ORDER BY COD_LANC, ITEM"_s,
              {empresa, filial}, lancs, [&](const QSqlQuery &q) {
                  // The first item of an invoice creates its list, so an invoice without items has
                  // no entry. A NULL order becomes 0.
                  out[q.value(0).toInt()] << ItemNota{q.value(1).toInt(),
                                                      codigoProduto(q.value(2).toString()),
                                                      q.value(3).toDouble(), q.value(4),
                                                      q.value(5).toDouble(), q.value(6).toInt()};
              });
    return out;
}

struct Cliente {
    QString cnpj;
    QString cep;
    bool ativo = true;
};

QHash<int, Cliente> clientesPorCodigo(db::Database &db, int empresa, const QList<int> &codigos)
{
    QHash<int, Cliente> out;
    porChaves(db,
              u"SELECT COD_CLI, CNPJ, CEP, ATIVO FROM TCLIENTES WHERE COD_EMP = ?"
              " AND COD_CLI IN %1"_s,
              {empresa}, codigos, [&](const QSqlQuery &q) {
                  // Same rule as kAtivos: anything but 'N', NULL included, is active.
                  out.insert(q.value(0).toInt(),
                             Cliente{texto(q, 1), texto(q, 2), texto(q, 3) != u"N"});
              });
    return out;
}

struct Pedido {
    QString vendedor;
    int tipo = 0;
};

// One item of the manufacturer on an order of the types, with its invoice and customer.
struct LinhaFaturada {
    // Points into Faturado::notas of the same object; adding to that list afterwards could move
    // the invoices and leave this dangling.
    const NotaPeriodo *nota;
    ItemNota item;
    Pedido pedido;
    Cliente cliente;
    QString unid;
};

// Keeps the invoices together with the lines pointing at them, so both live equally long.
// itensFaturados fills it in place through a reference.
struct Faturado {
    QList<NotaPeriodo> notas;
    QList<LinhaFaturada> linhas;
};

// The invoice items of the branch, period, manufacturer and movement types, read table by
// table by their keys; the order of the item gives the type and the seller.
void itensFaturados(db::Database &db, Faturado &f, int empresa, int filial, const QDate &ini,
                    const QDate &fim, int fabricante, const std::optional<QList<int>> &tipos,
                    bool canceladas)
{
    // Steps go from the small set to the large: invoices, their items, then product, order and
    // customer rows for the distinct keys met. The invoice list must be complete before lines are
    // made, since they hold pointers into it.
    f.notas = notasDoPeriodo(db, empresa, filial, ini, fim, canceladas);
    const QHash<int, QList<ItemNota>> itens = itensDasNotas(db, empresa, filial, f.notas);
    QSet<int> produtos, pedidos, clientes;
    for (const NotaPeriodo &n : f.notas)
        clientes.insert(n.cliente);
    for (const QList<ItemNota> &l : itens)
        for (const ItemNota &i : l) {
            if (i.produto)
                produtos.insert(*i.produto);
            pedidos.insert(i.pedido);
        }
    // Does two jobs: it gives the unit and, because the statement is limited to the manufacturer,
    // being present here is what marks a product as the manufacturer's.
    QHash<int, QString> unidades;
    porChaves(db,
              u"SELECT COD_PROD, UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND FABRICANTE = ?"
              " AND COD_PROD IN %1"_s,
              {empresa, fabricante}, ordenados(produtos),
              [&](const QSqlQuery &q) { unidades.insert(q.value(0).toInt(), texto(q, 1)); });
    QHash<int, Pedido> ordens;
    porChaves(db,
              u"SELECT COD_PED, COD_VEND, TIPO_MOVTO FROM PV_PEDIDO WHERE COD_EMP = ?"
              " AND COD_PED IN %1"_s,
              {empresa}, ordenados(pedidos), [&](const QSqlQuery &q) {
                  // Without `tipos` each order found is kept, one with a NULL type as type 0. With
                  // a list, a NULL type is refused explicitly, as toInt would turn it into 0 and
                  // match a 0 in the list; an empty list therefore keeps no order.
                  if (!tipos || (!q.value(2).isNull() && tipos->contains(q.value(2).toInt())))
                      ordens.insert(q.value(0).toInt(),
                                    Pedido{q.value(1).toString(), q.value(2).toInt()});
              });
    const QHash<int, Cliente> cadastro = clientesPorCodigo(db, empresa, ordenados(clientes));
    // Walking the invoices, not the hashes, keeps the lines in invoice order and the lines of one
    // invoice next to each other; SP_ERP_CONS_PRAZOS_VENDAS_GENEXIS_DANONE depends on that.
    for (const NotaPeriodo &n : f.notas) {
        const auto c = cadastro.constFind(n.cliente);
        // Acts as an inner join: an invoice whose customer is not registered in the company gives
        // no lines.
        if (c == cadastro.constEnd())
            continue;
        for (const ItemNota &i : itens.value(n.lanc)) {
            const auto o = ordens.constFind(i.pedido);
            // An item needs a readable code, a product of the manufacturer and an order that
            // passed the type filter. Lines past this point can therefore dereference `produto`.
            if (!i.produto || !unidades.contains(*i.produto) || o == ordens.constEnd())
                continue;
            f.linhas << LinhaFaturada{&n, i, *o, *c, unidades.value(*i.produto)};
        }
    }
}

// `cnpj` and `codigo` are column positions in the row, not values. When the customer is to be
// hidden its internal code takes the place of the CNPJ.
QString cnpjCliente(const QSqlQuery &q, int cnpj, int codigo, bool oculta)
{
    return oculta ? q.value(codigo).toString() : texto(q, cnpj);
}

// The customers the branch invoiced in the period, by code.
QList<int> clientesFaturados(db::Database &db, int empresa, int filial, const QDate &ini,
                             const QDate &fim)
{
    // Cancelled invoices count too: a customer whose invoices of the period were all cancelled is
    // still listed.
    QSet<int> out;
    for (const NotaPeriodo &n : notasDoPeriodo(db, empresa, filial, ini, fim, true))
        out.insert(n.cliente);
    return ordenados(out);
}

} // namespace

QList<VendaGenexis> SP_ERP_CONS_VENDAS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_VENDAS_GENEXIS_DANONE_Args &a)
{
    Faturado f;
    // PINF_PED_CANC equal to "0" brings the cancelled invoices in, to be reported with negative
    // quantities; any other value leaves them out.
    itensFaturados(db, f, a.PCOD_EMP, a.PCOD_DIV, a.PDT_INI, a.PDT_FIM, a.PCOD_FAB,
                   a.PTIPO_MOVTO_VENDA, a.PINF_PED_CANC == u"0");
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    const QHash<int, int> prazos = prazosDaEmpresa(db, a.PCOD_EMP);
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<VendaGenexis> out;
    for (const LinhaFaturada &l : f.linhas) {
        if (a.PCOD_CLI_ATI_INAT == u"0" && !l.cliente.ativo)
            continue;
        VendaGenexis v;
        // A cancelled item of 2.5 gives qtdNumeric -2.5 and qtd -3, as llround rounds halves away
        // from zero. The price keeps its sign, so quantity times price is what turns negative.
        const double sinal = l.nota->cancelada ? -1 : 1;
        const double qtd = l.item.qtd;
        v.cnpjDist = dist;
        v.cnpjCli = oculta ? QString::number(l.nota->cliente) : l.cliente.cnpj;
        v.dtVenda = l.nota->dia;
        v.numDoc = l.nota->nf;
        v.codProd = QString::number(*l.item.produto);
        v.qtd = static_cast<qint64>(std::llround(sinal * qtd));
        v.qtdNumeric = sinal * qtd;
        // Without a unit price it is derived from the total: 30 for 12 units gives 2.5. With a
        // quantity of zero the division is skipped and the NULL reads as 0; a stored price of 0 is
        // kept as it is.
        v.precoVenda = l.item.unit.isNull() && qtd != 0 ? l.item.total / qtd
                                                        : l.item.unit.toDouble();
        v.codVend = l.pedido.vendedor;
        // PTIPO_MOVTO merely labels the row; which orders enter at all was settled by
        // PTIPO_MOVTO_VENDA. An empty PTIPO_MOVTO makes each row "V".
        v.tipoDoc = a.PTIPO_MOVTO.contains(l.pedido.tipo) ? u"B"_s : u"V"_s;
        v.cep = l.cliente.cep;
        v.unid = l.unid;
        // A missing payment code and one absent from the company's table both give 0.
        v.prazo = l.nota->cpg ? prazos.value(*l.nota->cpg) : 0;
        out << v;
    }
    return out;
}

namespace {

// The customers' rows: every customer of the company (one statement, the whole register by
// design), or those of `codigos` by their keys; in code order.
void leClientes(db::Database &db, int empresa, const QString &selecao, const QString &filtro,
                const std::optional<QList<int>> &codigos,
                const std::function<void(const QSqlQuery &)> &linha)
{
    // `selecao` carries the columns and the FROM clause, with TCLIENTES as C. Neither it nor
    // `filtro` may hold a "?", because just the company and the keys are bound.
    const QString base = u"SELECT "_s + selecao + u" WHERE C.COD_EMP = ?"_s;
    // A list that is present but empty runs no statement and gives no rows, whereas nullopt reads
    // the whole register. Confusing the two would turn a period without sales into a full export.
    if (codigos) {
        porChaves(db, base + u" AND C.COD_CLI IN %1"_s + filtro + u" ORDER BY C.COD_CLI"_s,
                  {empresa}, *codigos, linha);
        return;
    }
    QSqlQuery q = db.exec(base + filtro + u" ORDER BY C.COD_CLI"_s, {empresa});
    while (q.next())
        linha(q);
}

// Turns the period option into the `codigos` of leClientes: nullopt when the option is off,
// otherwise the customers invoiced, possibly none.
std::optional<QList<int>> doPeriodo(db::Database &db, bool periodo, int empresa, int filial,
                                    const QDate &ini, const QDate &fim)
{
    if (!periodo)
        return std::nullopt;
    return clientesFaturados(db, empresa, filial, ini, fim);
}

} // namespace

QList<ClienteGenexis> SP_ERP_CONS_CLIENTES_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_CLIENTES_GENEXIS_DANONE_Args &a)
{
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<ClienteGenexis> out;
    // The row function below reads columns by position, so a change in this list must be matched
    // there. The city is a LEFT JOIN: a customer with an unknown city stays, with the city blank.
    leClientes(
        db, a.PCOD_EMP,
        u"C.CNPJ, C.COD_CLI, C.RAZAO_SOCIAL, C.ENDERECO, C.BAIRRO, C.CEP, CI.DESCRICAO, C.UF,"
        " C.CONTATO, C.TELEFONES, C.ATIVIDADE, C.ITNCOD FROM TCLIENTES C"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"_s,
        a.PCOD_CLI_ATI_INAT == u"0" ? kAtivos : QString(),
        doPeriodo(db, a.PCOD_PES_CLI == u"1", a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI, a.PDATA_FIM),
        [&](const QSqlQuery &q) {
            ClienteGenexis c;
            c.cnpjDist = dist;
            c.cnpjCli = cnpjCliente(q, 0, 1, oculta);
            // Hiding a customer blanks its name, address, contact and telephones; district,
            // postcode, city and state are still given.
            if (!oculta) {
                c.razaoSocial = texto(q, 2);
                c.endereco = texto(q, 3);
                c.responsavel = texto(q, 8);
                c.telefones = texto(q, 9);
            }
            c.bairro = texto(q, 4);
            c.cep = texto(q, 5);
            c.cidade = texto(q, 6);
            c.estado = texto(q, 7);
            c.tipoLoja = inteiro(q, 10);
            c.rota = inteiro(q, 11);
            // Set even when the customer is hidden: the visit plan finds its rules by this code,
            // not by cnpjCli.
            c.codCli = q.value(1).toInt();
            out << c;
        });
    return out;
}

QList<EstoqueGenexis> SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_ESTOQUE_GENEXIS_DANONE_Args &a)
{
    // The manufacturer's products by its index; per branch, their rows by key and the
    // movements after the base day through the period index.
    QHash<int, QString> unidades;
    QList<int> produtos;
    // Sorted here: ordered by the engine, SQLite would read the key's index whole instead.
    QSqlQuery p = db.exec(u"SELECT COD_PROD, UNID FROM CE_PRODUTOS WHERE COD_EMP = ?"
                          " AND FABRICANTE = ?"_s,
                          {a.PCOD_EMP, a.PCOD_FAB});
    while (p.next()) {
        produtos << p.value(0).toInt();
        unidades.insert(p.value(0).toInt(), texto(p, 1));
    }
    // Ascending over the batches of porChaves, so each branch's rows come out by product code.
    std::sort(produtos.begin(), produtos.end());
    QList<EstoqueGenexis> out;
    // Branches are output one after the other in the order given.
    for (int filial : a.PCOD_DIV) {
        QHash<int, double> depois;
        // Sums what moved from the day after the base day on, so movements of the base day itself
        // remain in the reported stock.
        QSqlQuery m = db.exec(u"SELECT COD_PROD, SUM(QTD_FISICO) FROM CE_MOVIMENTO_ESTOQUE"
                              " WHERE COD_EMP = ? AND COD_FIL = ? AND DT_MOVIMENTO >= ?"
                              " GROUP BY COD_PROD"_s,
                              {a.PCOD_EMP, filial, a.PDT_BASE.addDays(1)});
        while (m.next())
            depois.insert(m.value(0).toInt(), m.value(1).toDouble());
        const QString dist = cnpjFilial(db, a.PCOD_EMP, filial);
        porChaves(db,
                  u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND "_s +
                      semIndice(db, u"COD_FIL"_s) + u" = ? AND COD_PROD IN %1 ORDER BY COD_PROD"_s,
                  {a.PCOD_EMP, filial}, produtos, [&](const QSqlQuery &q) {
                      const int prod = q.value(0).toInt();
                      // The stock of the base day is worked back from the current one: 100 now
                      // with a net +30 afterwards was 70, and with a net -20 was 120. A product
                      // without later movements subtracts 0; one without a stock row in the branch
                      // is not listed.
                      out << EstoqueGenexis{dist, QString::number(prod),
                                            q.value(1).toDouble() - depois.value(prod),
                                            unidades.value(prod)};
                  });
    }
    return out;
}

QList<ForcaVendaGenexis> SP_ERP_CONS_FORCAVENDA_GENEXIS_DANONE(db::Database &db,
                                                              const FiltroPeriodoGenexis &a)
{
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<ForcaVendaGenexis> out;
    // The seller is an inner join, so a customer without a registered seller is left out; the
    // supervisor is a LEFT JOIN and may be blank. Inactive customers are excluded whatever the
    // filter asks.
    leClientes(db, a.PCOD_EMP,
               u"C.CNPJ, C.COD_CLI, V.COD_SUP_VDA, S.NOME, V.COD_VEND, V.NOME FROM TCLIENTES C"
               " JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
               " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP"
               " AND S.COD_SUP_VDA = V.COD_SUP_VDA"_s,
               kAtivos,
               doPeriodo(db, a.PGER_PERIODO == u"S", a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI,
                         a.PDATA_FIM),
               [&](const QSqlQuery &q) {
                   ForcaVendaGenexis f;
                   f.cnpjDist = dist;
                   f.cnpjCli = cnpjCliente(q, 0, 1, oculta);
                   f.codSup = texto(q, 2);
                   f.nomeSup = texto(q, 3);
                   f.codVend = texto(q, 4);
                   f.nomeVend = texto(q, 5);
                   out << f;
               });
    return out;
}

namespace {

// The products of the branch's invoices of the period.
QList<int> produtosFaturados(db::Database &db, int empresa, int filial, const QDate &ini,
                             const QDate &fim)
{
    // Takes products of any manufacturer, and cancelled invoices as well; the caller's statement
    // narrows the codes to the manufacturer.
    const QList<NotaPeriodo> notas = notasDoPeriodo(db, empresa, filial, ini, fim, true);
    QSet<int> out;
    for (const QList<ItemNota> &l : itensDasNotas(db, empresa, filial, notas))
        for (const ItemNota &i : l)
            if (i.produto)
                out.insert(*i.produto);
    return ordenados(out);
}

// Reads the columns by position, in the order of the SELECT in
// SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE; the two must change together.
ProdutoGenexis produto(const QSqlQuery &q, const QString &dist)
{
    ProdutoGenexis p;
    p.cnpjDist = dist;
    p.razaoFabricante = texto(q, 0);
    p.codProd = q.value(1).toLongLong();
    // First character of the unit: "CX" gives "C", and a blank unit gives an empty text.
    p.tipoEmbalagem = texto(q, 2).left(1);
    p.codBarras = texto(q, 3);
    // "E" an EAN (8 or 13 digits), "D" a DUN (14).
    const qsizetype n = p.codBarras.size();
    // Decided by length alone; a code of 12 positions, or none, leaves the type empty.
    p.tipoCodBar = n == 14 ? u"D"_s : (n == 8 || n == 13) ? u"E"_s : QString();
    p.nomeProduto = texto(q, 4);
    p.divisao = texto(q, 5);
    // The presence of a deactivation date makes the product "I"; the date itself is not compared
    // with today.
    p.status = q.value(6).isNull() ? u"A"_s : u"I"_s;
    return p;
}

} // namespace

QList<ProdutoGenexis> SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE(
    db::Database &db, const SP_ERP_CONS_PRODUTOS_GENEXIS_DANONE_Args &a)
{
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    // Ends at the WHERE without an ORDER BY, so that the period variant can append its key list
    // while the full one runs it unchanged. The LEFT JOINs keep products lacking a manufacturer or
    // class row.
    const QString sql = u"SELECT F.DESCRICAO, PR.COD_PROD, PR.UNID, PR.CODBARRAS, PR.DESCRICAO,"
                        " CL.DESCRICAO, PR.DT_DESATIVACAO FROM CE_PRODUTOS PR"
                        " LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = PR.COD_EMP"
                        " AND F.COD_FABRIC = PR.FABRICANTE"
                        " LEFT JOIN CE_CLASSES CL ON CL.COD_EMP = PR.COD_EMP"
                        " AND CL.COD_CLASSES = PR.CLASSE"
                        " WHERE PR.COD_EMP = ? AND PR.FABRICANTE = ?"_s;
    QList<ProdutoGenexis> out;
    const auto linha = [&](const QSqlQuery &q) { out << produto(q, dist); };
    if (a.PGER_PERIODO == u"S") {
        // The keys arrive sorted, so ordering inside each batch is enough and the sort further
        // down is not needed on this path.
        porChaves(db, sql + u" AND PR.COD_PROD IN %1 ORDER BY PR.COD_PROD"_s,
                  {a.PCOD_EMP, a.PCOD_FAB},
                  produtosFaturados(db, a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI, a.PDATA_FIM),
                  linha);
        return out;
    }
    // Sorted here: ordered by the engine, SQLite would read the key's index whole instead.
    QSqlQuery q = db.exec(sql, {a.PCOD_EMP, a.PCOD_FAB});
    while (q.next())
        linha(q);
    // codProd is a number, so 9 comes before 10; as text it would come after.
    std::sort(out.begin(), out.end(), [](const ProdutoGenexis &x, const ProdutoGenexis &y) {
        return x.codProd < y.codProd;
    });
    return out;
}

QList<VendaGenexis> SP_ERP_CONS_TROCAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                      int PCOD_DIV, QDate PDT_INI, QDate PDT_FIM,
                                                      int PCOD_FAB, const QList<int> &PTIPO_MOVTO)
{
    // Exchanges are read as sales of the movement types given. The fixed arguments leave cancelled
    // invoices out, keep inactive customers, show the CNPJ and, through the empty PTIPO_MOVTO,
    // label each row "V".
    return SP_ERP_CONS_VENDAS_GENEXIS_DANONE(db, {.PCOD_EMP = PCOD_EMP,
                                                  .PCOD_DIV = PCOD_DIV,
                                                  .PDT_INI = PDT_INI,
                                                  .PDT_FIM = PDT_FIM,
                                                  .PCOD_FAB = PCOD_FAB,
                                                  .PTIPO_MOVTO = {},
                                                  .PTIPO_MOVTO_VENDA = PTIPO_MOVTO,
                                                  .PINF_PED_CANC = u"1"_s,
                                                  .PCOD_CLI_ATI_INAT = u"1"_s,
                                                  .POCULTA_CLI = u"N"_s});
}

QList<EquipamentoGenexis> SP_ERP_CONS_EQUIPEXP_GENEXIS_DANONE(db::Database &,
                                                             const FiltroPeriodoGenexis &)
{
    return {};
}

QList<ObjetivoVendedorGenexis>
SP_ERP_CONS_OBJETIVOS_VENDEDOR_GENEXIS_DANONE(db::Database &db, const FiltroPeriodoGenexis &a)
{
    // Supplies just the month and year written on each row, from the end of the period or from
    // today when that is invalid; the targets themselves are selected by company.
    const QDate mes = a.PDATA_FIM.isValid() ? a.PDATA_FIM : QDate::currentDate();
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    QSqlQuery q = db.exec(u"SELECT COD_VEND, COD_CLASSE, META_QTD, META_VLR FROM"
                          " VD_METAS_DANONE WHERE COD_EMP = ? ORDER BY COD_VEND, COD_CLASSE"_s,
                          {a.PCOD_EMP});
    QList<ObjetivoVendedorGenexis> out;
    while (q.next())
        out << ObjetivoVendedorGenexis{dist,
                                       q.value(0).toString(),
                                       q.value(1).toString(),
                                       q.value(2).toDouble(),
                                       q.value(3).toDouble(),
                                       mes.month(),
                                       mes.year()};
    return out;
}

QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_CLIENTES_GENEXIS_DANONE(db::Database &db,
                                                               const FiltroPeriodoGenexis &a)
{
    const QString dist = cnpjFilial(db, a.PCOD_EMP, a.PCOD_DIV);
    const QHash<int, int> prazos = prazosDaEmpresa(db, a.PCOD_EMP);
    const bool oculta = a.POCULTA_CLI == u"S";
    QList<PrazoGenexis> out;
    leClientes(db, a.PCOD_EMP, u"C.CNPJ, C.COD_CLI, C.CPG FROM TCLIENTES C"_s,
               a.PCOD_CLI_ATI_INAT == u"0" ? kAtivos : QString(),
               doPeriodo(db, a.PGER_PERIODO == u"S", a.PCOD_EMP, a.PCOD_DIV, a.PDATA_INI,
                         a.PDATA_FIM),
               [&](const QSqlQuery &q) {
                   // The two empty fields are the invoice's date and number, which a customer's
                   // own term doesn't have. A NULL CPG is looked up as code 0, giving 0 unless the
                   // company has such a code.
                   out << PrazoGenexis{dist, cnpjCliente(q, 0, 1, oculta), {}, {},
                                       prazos.value(q.value(2).toInt())};
               });
    return out;
}

QList<PrazoGenexis> SP_ERP_CONS_PRAZOS_VENDAS_GENEXIS_DANONE(db::Database &db, int PCOD_EMP,
                                                             int PCOD_DIV, QDate PDT_INI,
                                                             QDate PDT_FIM, int PCOD_FAB,
                                                             const QList<int> &PTIPO_MOVTO)
{
    Faturado f;
    // Cancelled invoices are left out, so a term is reported just for invoices that stand.
    itensFaturados(db, f, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, PCOD_FAB, PTIPO_MOVTO, false);
    const QString dist = cnpjFilial(db, PCOD_EMP, PCOD_DIV);
    const QHash<int, int> prazos = prazosDaEmpresa(db, PCOD_EMP);
    // One row per invoice holding the manufacturer's products.
    QList<PrazoGenexis> out;
    // Comparing with the previous line's invoice is enough because lines of one invoice are
    // consecutive and share one pointer: three items of one invoice and one of the next give two
    // rows. The null start equals no line's pointer, so the first is always output.
    const NotaPeriodo *ultima = nullptr;
    for (const LinhaFaturada &l : f.linhas) {
        if (l.nota == ultima)
            continue;
        ultima = l.nota;
        out << PrazoGenexis{dist, l.cliente.cnpj, l.nota->dia, l.nota->nf,
                            l.nota->cpg ? prazos.value(*l.nota->cpg) : 0};
    }
    return out;
}

// Opens the same invoice join to callers outside this namespace. Quantity and total are handed
// over as stored, with the cancelled mark beside them; unlike in the sales extract no sign is
// applied.
QList<ItemFaturadoFabricante> ItensFaturadosFabricante(db::Database &db, int empresa, int filial,
                                                      const QDate &ini, const QDate &fim,
                                                      int fabricante,
                                                      const std::optional<QList<int>> &tipos,
                                                      bool canceladas)
{
    Faturado f;
    itensFaturados(db, f, empresa, filial, ini, fim, fabricante, tipos, canceladas);
    // Values are copied out of the lines, since the invoices they point at end with `f` on return.
    QList<ItemFaturadoFabricante> out;
    for (const LinhaFaturada &l : f.linhas)
        out << ItemFaturadoFabricante{l.nota->nf,      l.nota->cliente, l.nota->dia,
                                      l.nota->cancelada, *l.item.produto, l.item.qtd,
                                      l.item.total,    l.pedido.vendedor, l.pedido.tipo,
                                      l.cliente.cnpj,  l.unid};
    return out;
}

QList<ClientePlanoGenexis> SP_ERP_CONS_PLANO_DE_VISITACAO_GENEXIS_DANONE(
    db::Database &db, int PCOD_EMP, const QList<ClienteGenexis> &clientes)
{
    QHash<int, QList<RegraVisitaGenexis>> regras;
    // The company's rules are read in one pass and grouped by customer, which avoids a query per
    // customer. When several sellers visit one customer, their rules follow each other by seller
    // and then by visit.
    QSqlQuery q = db.exec(u"SELECT COD_CLI, VISITA, TIPO_VISITA, SEMANA, SEMANA_PAR_IMPAR"
                          " FROM TROTEIRO_VISITA WHERE COD_EMP = ?"
                          " ORDER BY COD_CLI, COD_VEND, VISITA"_s,
                          {PCOD_EMP});
    while (q.next())
        regras[q.value(0).toInt()] << RegraVisitaGenexis{texto(q, 1), q.value(2).toInt(),
                                                         q.value(3).toInt(), q.value(4).toInt()};
    QList<ClientePlanoGenexis> out;
    // One row per customer received, in the same order; one without rules stays, with an empty
    // list. A missing route gives an empty text, while route 0 gives "0".
    for (const ClienteGenexis &c : clientes)
        out << ClientePlanoGenexis{c.cnpjCli, c.rota ? QString::number(*c.rota) : QString(),
                                   regras.value(c.codCli)};
    return out;
}

} // namespace tarvo::integrations
