/*
 * Selects data for the NeoGrid files and writes it as "|" separated records: a "01" header, "02"
 * lines and, for sales, "03" item lines. The PRC_ functions query the database and return
 * LinhasNeoGrid, a table whose cells are read back by column name. selecao picks one of them by
 * type and saved parameters, then ArquivoNeoGrid writes the table through Escrita, the context
 * shared by the header and record writers. GeraArquivoNeoGrid runs this as a job and saves at the
 * end. Column names and the order of sales rows are the contract between the two halves.
 */
#include "integrations/arquivos_neogrid.h"

#include "framework/app/stored_code_lists.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "integrations/parametros_neogrid.h"
#include "stock/stock_balance_routines.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoNeoGrid;

// Keys at a time in one statement's IN list.
constexpr qsizetype kLote = 32;

// Splits the keys into blocks of 32 and runs one statement for each, so 33 keys mean two
// statements. Placeholders are positional: the fixed values come first, and the IN list replacing
// %1 must follow them in the SQL. An empty key list runs nothing. ORDER BY works within a block,
// so overall order also depends on keys sorted by the caller.
void porChaves(db::Database &db, const QString &sql, const QVariantList &fixos,
               const QList<int> &chaves, const std::function<void(const QSqlQuery &)> &linha)
{
    for (qsizetype i = 0; i < chaves.size(); i += kLote) {
        QVariantList valores = fixos;
        QStringList marcas;
        for (int c : chaves.mid(i, kLote)) {
            marcas << u"?"_s;
            valores << c;
        }
        QSqlQuery q = db.exec(sql.arg(u"("_s + marcas.join(u',') + u")"_s), valores);
        while (q.next())
            linha(q);
    }
}

// Turns an unordered set into ascending keys, so consecutive blocks of porChaves do not overlap
// and their ordered rows join into one ordered run.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// Accepts any text toInt can read after trimming, so "007" gives 7. Callers keep the original text
// next to the number, because the text is what the file shows.
std::optional<int> codigoProduto(const QString &valor)
{
    bool ok = false;
    const int c = valor.trimmed().toInt(&ok);
    return ok ? std::optional<int>(c) : std::nullopt;
}

// The customer fields the sales selection can look up by code; a default one stands for a customer
// that was not found.
struct Cliente {
    QString cnpj, cep, uf;
};

// Codes without a row are simply missing from the result, so callers read it with value() and get
// empty texts.
QHash<int, Cliente> clientes(db::Database &db, int empresa, const QSet<int> &codigos)
{
    QHash<int, Cliente> out;
    porChaves(db, u"SELECT COD_CLI, CNPJ, CEP, UF FROM TCLIENTES WHERE COD_EMP = ?"
                  " AND COD_CLI IN %1"_s,
              {empresa}, ordenados(codigos), [&](const QSqlQuery &q) {
                  out.insert(q.value(0).toInt(), Cliente{texto(q, 1), texto(q, 2), texto(q, 3)});
              });
    return out;
}

// Narrows a set of product codes to those of one manufacturer. The caller collects the codes from
// the items first, which avoids reading the manufacturer's whole product list.
QSet<int> produtosDoFabricante(db::Database &db, int empresa, int fabricante,
                               const QSet<int> &codigos)
{
    QSet<int> out;
    porChaves(db, u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND FABRICANTE = ?"
                  " AND COD_PROD IN %1"_s,
              {empresa, fabricante}, ordenados(codigos),
              [&](const QSqlQuery &q) { out.insert(q.value(0).toInt()); });
    return out;
}

// One invoice, or one order standing in for an invoice. The descriptive fields stay QVariant so a
// database null is still a null when the file is written and becomes an empty field.
struct Nota {
    int lanc = 0;
    QVariant numero, serie, cfop, emissao, frete;
    int cliente = 0;
};

// Holds the product twice: codigo is the stored text that goes to the file, produto the number
// used for lookups. In order mode the taxes and fiscal stay 0, because the order items are read
// without them.
struct Item {
    int lanc = 0;
    int produto = 0;
    QString codigo;
    double qtd = 0, unit = 0, total = 0, ipi = 0, pis = 0, cofins = 0, st = 0, icms = 0,
           desconto = 0;
    int fiscal = 0;
    int pedido = 0;
};

// The values added in PRC_ERP_CONS_VENDAS_NEOGRID are matched to these names by position alone.
// Inserting or moving a name here needs the same change there, or later columns would show each
// other's values.
const QStringList kColunasVendas = {
    u"NUMERO_NF"_s,  u"SERIE"_s,       u"TIPO_NF"_s,           u"CFOP"_s,
    u"COD_LANC"_s,   u"TIPO"_s,        u"DATA_EMISSAO"_s,      u"COD_VENDEDOR"_s,
    u"CNPJ"_s,       u"UF"_s,          u"CEP_DIV"_s,           u"CEP_CLI"_s,
    u"TIPO_FRETE"_s, u"PRODUTO"_s,     u"QTD"_s,               u"VR_UNIT"_s,
    u"BONIFICACAO"_s, u"VALOR_TOTAL_BRUTO"_s, u"VALOR_TOTAL_LIQUIDO"_s, u"VR_IPI"_s,
    u"VR_PIS"_s,     u"VR_COFINS"_s,   u"VR_ICMS_ST"_s,        u"ICMS"_s,
    u"VR_DESCONTO"_s};

// The branch's invoices (or orders) of the period, not cancelled.
QList<Nota> notasOuPedidos(db::Database &db, int empresa, int filial, QDate ini, QDate fim,
                           bool pedidos)
{
    // Both statements return the same seven columns by position; the order query fills those it
    // lacks with '' and repeats COD_PED as key and number. Their bound values differ in order, as
    // the branch comes last for orders. A null status counts as not cancelled and needs its own
    // test, since NULL <> 'C' is not true in SQL. The invoice order by NF keeps equal numbers
    // adjacent, which registrosVendas relies on for grouping.
    QSqlQuery q =
        pedidos ? db.exec(u"SELECT COD_PED, COD_PED, '', '', DATA, '', COD_CLI FROM PV_PEDIDO"
                          " WHERE COD_EMP = ? AND DATA >= ? AND DATA < ? AND COD_DIV = ?"
                          " AND (SITUACAO IS NULL OR SITUACAO <> 'C')"
                          " ORDER BY COD_PED"_s,
                          {empresa, ini, fim.addDays(1), filial})
                : db.exec(u"SELECT COD_LANC, NF, SERIE, CFOP, DT_EMISSAO, FRETE_CONTA, COD_CLI"
                          " FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ? AND DT_EMISSAO >= ?"
                          " AND DT_EMISSAO < ? AND (FLAG IS NULL OR FLAG <> 'C')"
                          " ORDER BY NF, SERIE, COD_LANC"_s,
                          {empresa, filial, ini, fim.addDays(1)});
    QList<Nota> out;
    while (q.next())
        out << Nota{q.value(0).toInt(), q.value(1), q.value(2), q.value(3),
                    q.value(4),         q.value(5), q.value(6).toInt()};
    return out;
}

// Returns the items grouped by entry or order number. A note whose items were all dropped has no
// key at all, and the caller's value() then yields an empty list.
QHash<int, QList<Item>> itens(db::Database &db, int empresa, int filial, const QList<Nota> &notas,
                              bool pedidos)
{
    QSet<int> lancs;
    for (const Nota &n : notas)
        lancs.insert(n.lanc);
    QHash<int, QList<Item>> out;
    const auto doubleDe = [](const QSqlQuery &q, int c) { return q.value(c).toDouble(); };
    // Cancelled order items are left out in the statement. All items of one order fall in the same
    // key block, so ORDER BY ITEM keeps their sequence in the list.
    if (pedidos)
        porChaves(db, u"SELECT COD_PED, COD_PROD, QTD, VR_UNIT, VR_TOTAL, DESCONTO FROM"
                      " PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED IN %1"
                      " AND (CANCELADO IS NULL OR CANCELADO <> 'S') ORDER BY COD_PED, ITEM"_s,
                  {empresa}, ordenados(lancs), [&](const QSqlQuery &q) {
                      Item i;
                      i.lanc = q.value(0).toInt();
                      i.codigo = texto(q, 1);
                      i.qtd = doubleDe(q, 2);
                      i.unit = doubleDe(q, 3);
                      i.total = doubleDe(q, 4);
                      i.desconto = doubleDe(q, 5);
                      // An order item belongs to the order itself, so the later lookup of seller
                      // and movement type works the same way in both modes.
                      i.pedido = i.lanc;
                      // An item whose code is not a number is dropped here, as it could not be
                      // matched to a manufacturer's product.
                      if (const auto c = codigoProduto(i.codigo)) {
                          i.produto = *c;
                          out[i.lanc] << i;
                      }
                  });
    else
        // By the company's entry index; entries of another branch with the same number are
        // left out here.
        porChaves(db, u"SELECT COD_LANC, PRODUTO, QTD, VR_UNIT, VR_TOTAL, VR_IPI, VR_PIS,"
                      " VR_COFINS, VR_ICMS_ST, ICMS, VR_DESCONTO, COD_FISCAL, PEDIDO, COD_DIV"
                      " FROM NF_LANC_ITEM WHERE COD_EMP = ? AND COD_LANC IN %1"
                      " ORDER BY COD_LANC, ITEM"_s,
                  {empresa}, ordenados(lancs), [&](const QSqlQuery &q) {
                      // Column 13 is COD_DIV. The statement filters by company and entry number
                      // only, so this test is what keeps another branch's items out of the
                      // invoice.
                      if (q.value(13).toInt() != filial)
                          return;
                      Item i;
                      i.lanc = q.value(0).toInt();
                      i.codigo = texto(q, 1);
                      i.qtd = doubleDe(q, 2);
                      i.unit = doubleDe(q, 3);
                      i.total = doubleDe(q, 4);
                      i.ipi = doubleDe(q, 5);
                      i.pis = doubleDe(q, 6);
                      i.cofins = doubleDe(q, 7);
                      i.st = doubleDe(q, 8);
                      i.icms = doubleDe(q, 9);
                      i.desconto = doubleDe(q, 10);
                      i.fiscal = q.value(11).toInt();
                      i.pedido = q.value(12).toInt();
                      if (const auto c = codigoProduto(i.codigo)) {
                          i.produto = *c;
                          out[i.lanc] << i;
                      }
                  });
    return out;
}

struct Pedido {
    QString vendedor;
    int tipo = 0;
};

// Collects the distinct order numbers of all items and reads each order once. An item with a null
// PEDIDO asks for order 0; if there is no such row, its seller is empty and its type 0.
QHash<int, Pedido> pedidosDosItens(db::Database &db, int empresa,
                                   const QHash<int, QList<Item>> &porNota)
{
    QSet<int> codigos;
    for (const QList<Item> &l : porNota)
        for (const Item &i : l)
            codigos.insert(i.pedido);
    QHash<int, Pedido> out;
    porChaves(db, u"SELECT COD_PED, COD_VEND, TIPO_MOVTO FROM PV_PEDIDO WHERE COD_EMP = ?"
                  " AND COD_PED IN %1"_s,
              {empresa}, ordenados(codigos), [&](const QSqlQuery &q) {
                  out.insert(q.value(0).toInt(), Pedido{texto(q, 1), q.value(2).toInt()});
              });
    return out;
}

} // namespace

LinhasNeoGrid::LinhasNeoGrid(QStringList colunas) : colunas_(std::move(colunas)) {}

// Finds the column by a linear search that ignores case, so "PROCODBAR" reaches "ProCodBar". The
// row index must be valid, as at() does not tolerate one out of range. An unknown column throws,
// which exposes a mismatch between a selection and its writer instead of leaving an empty field.
QVariant LinhasNeoGrid::valor(int linha, const QString &coluna) const
{
    for (qsizetype c = 0; c < colunas_.size(); ++c)
        if (colunas_[c].compare(coluna, Qt::CaseInsensitive) == 0)
            return linhas_.at(linha).value(c);
    throw Error(u"A seleção NeoGrid não tem a coluna "_s + coluna + u"."_s);
}

LinhasNeoGrid PRC_ERP_CONS_VENDAS_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                          int PCOD_FABR, QDate PDATA_INI, QDate PDATA_FIM,
                                          const QList<int> &PCFOP_BONIF, int PEST_NFPD)
{
    // Any non-zero value selects orders instead of invoices, and the same flag must go to both
    // readers below so that notes and items share one key.
    const bool pedidos = PEST_NFPD != 0;
    const QList<Nota> notas = notasOuPedidos(db, PCOD_EMP, PCOD_DIV, PDATA_INI, PDATA_FIM, pedidos);
    const QHash<int, QList<Item>> porNota = itens(db, PCOD_EMP, PCOD_DIV, notas, pedidos);
    QSet<int> codigos, codClientes;
    for (const QList<Item> &l : porNota)
        for (const Item &i : l)
            codigos.insert(i.produto);
    // The lookups depend on the items already read: product codes decide the manufacturer filter,
    // and order numbers lead to sellers and types.
    const QSet<int> doFabricante = produtosDoFabricante(db, PCOD_EMP, PCOD_FABR, codigos);
    const QHash<int, Pedido> ordens = pedidosDosItens(db, PCOD_EMP, porNota);
    for (const Nota &n : notas)
        codClientes.insert(n.cliente);
    const QHash<int, Cliente> cadastro = clientes(db, PCOD_EMP, codClientes);
    // There is one branch per file, so its state and postal code are read once and repeated on the
    // rows. Without a branch row both stay empty.
    QSqlQuery f = db.exec(u"SELECT UF, CEP FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {PCOD_EMP, PCOD_DIV});
    const bool temFilial = f.next();
    const QString ufFilial = temFilial ? texto(f, 0) : QString();
    const QString cepFilial = temFilial ? texto(f, 1) : QString();
    LinhasNeoGrid out(kColunasVendas);
    for (const Nota &n : notas)
        for (const Item &i : porNota.value(n.lanc)) {
            // Filtering happens per item, so an invoice mixing manufacturers keeps only the
            // matching items, and one without a match gives no row.
            if (!doFabricante.contains(i.produto))
                continue;
            const Pedido ordem = ordens.value(i.pedido);
            const Cliente cli = cadastro.value(n.cliente);
            // The bonus test compares different codes by mode: the order's TIPO_MOVTO for orders,
            // the item's COD_FISCAL for invoices. If the list holds 5910 and the code is 5910 the
            // item gets "S", otherwise "N"; an empty list marks everything "N".
            const int operacao = pedidos ? ordem.tipo : i.fiscal;
            // The values follow kColunasVendas one by one. The net value is the total less the
            // discount, rounded to two decimals: 100.00 with 7.50 off gives 92.50.
            out.adiciona({n.numero, n.serie, u"01"_s, n.cfop, n.lanc, QString(), n.emissao,
                          ordem.vendedor, cli.cnpj, ufFilial, cepFilial, cli.cep, n.frete,
                          i.codigo, i.qtd, i.unit,
                          PCFOP_BONIF.contains(operacao) ? u"S"_s : u"N"_s, i.total,
                          ArredondaValor(i.total - i.desconto, 2), i.ipi, i.pis, i.cofins, i.st,
                          i.icms, i.desconto});
        }
    return out;
}

LinhasNeoGrid PRC_ERP_CONS_ESTOQUE_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                           int PCOD_FABRIC, QDate PDT_BASE)
{
    QSqlQuery q = db.exec(u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND FABRICANTE = ?"
                          " ORDER BY COD_PROD"_s,
                          {PCOD_EMP, PCOD_FABRIC});
    QList<int> produtos;
    while (q.next())
        produtos << q.value(0).toInt();
    const auto saldos =
        stock::SaldosMovimentacoesProdutos(db, PCOD_EMP, PCOD_DIV, produtos, PDT_BASE);
    LinhasNeoGrid out({u"COD_PROD"_s, u"QTD_ESTOQUE"_s, u"QTD_TRANSITO"_s});
    // Each product of the manufacturer gets a row, even when the balance map has no entry for it
    // and value() supplies a default. The transit quantity is a constant 0.
    for (int p : produtos)
        out.adiciona({p, saldos.value(p).fisico, 0.0});
    return out;
}

LinhasNeoGrid PRC_ERP_CONS_PRODUTOS_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_FABRIC)
{
    // The first column holds the manufacturer's CNPJ, although the selection names it
    // RAZAO_FABRICANTE. The status is '1' while there is no deactivation date and '2' as soon as
    // one is set, whatever that date is.
    QSqlQuery q = db.exec(
        u"SELECT F.CNPJ, P.COD_PROD, P.PROCODBAR, P.TIPO_ITEM, P.PE_QTD, P.VR_VENDA, P.DESCRICAO,"
        " CASE WHEN P.DT_DESATIVACAO IS NULL THEN '1' ELSE '2' END"
        " FROM CE_PRODUTOS P LEFT JOIN CE_FABRICANTE F ON F.COD_EMP = P.COD_EMP"
        " AND F.COD_FABRIC = P.FABRICANTE WHERE P.COD_EMP = ? AND P.FABRICANTE = ?"
        " ORDER BY P.COD_PROD"_s,
        {PCOD_EMP, PCOD_FABRIC});
    LinhasNeoGrid out({u"RAZAO_FABRICANTE"_s, u"COD_PROD"_s, u"ProCodBar"_s, u"TIPO_ITEM"_s,
                       u"QTD_PROD_EMB"_s, u"VR_VENDA"_s, u"DESCRICAO"_s, u"STATUS_PROD"_s});
    while (q.next()) {
        QVariantList l;
        for (int c = 0; c < 8; ++c)
            l << q.value(c);
        // Index 4 is PE_QTD, written as QTD_PROD_EMB. A null package quantity counts as 1, so the
        // file does not show 0; a stored 0 is kept. Changing the SELECT order means changing this
        // index.
        if (l[4].isNull())
            l[4] = 1.0;
        out.adiciona(l);
    }
    return out;
}

LinhasNeoGrid PRC_ERP_CONS_CLIENTES_NEOGRID(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                            int PCOD_FABR, QDate PDATA_INI, QDate PDATA_FIM,
                                            const QString &PCOD_PES_CLI)
{
    QList<int> codigos;
    // Only the text "1" limits the list to customers with sales in the period. With other text the
    // dates, branch and manufacturer are ignored and all customers of the company are returned.
    const bool porPeriodo = PCOD_PES_CLI.trimmed() == u"1";
    if (porPeriodo) {
        // Reuses the sales selection, so both files agree on which invoices hold the
        // manufacturer's products. The 0 asks for invoices, because the entry numbers are looked
        // up in NF_LANC next; the bonus list is empty since that column is not read here.
        const LinhasNeoGrid vendas = PRC_ERP_CONS_VENDAS_NEOGRID(db, PCOD_EMP, PCOD_DIV, PCOD_FABR,
                                                                PDATA_INI, PDATA_FIM, {}, 0);
        // The selection has a row per item, so an invoice with five items repeats its number five
        // times; the set reduces that to one key.
        QSet<int> lancs;
        for (int r = 0; r < vendas.tamanho(); ++r)
            lancs.insert(vendas.valor(r, u"COD_LANC"_s).toInt());
        QSet<int> doPeriodo;
        porChaves(db, u"SELECT COD_CLI FROM NF_LANC WHERE COD_EMP = ? AND COD_DIV = ?"
                      " AND COD_LANC IN %1"_s,
                  {PCOD_EMP, PCOD_DIV}, ordenados(lancs),
                  [&](const QSqlQuery &q) { doPeriodo.insert(q.value(0).toInt()); });
        codigos = ordenados(doPeriodo);
    }
    const QString sql =
        u"SELECT C.CNPJ, C.CEP, C.UF, CI.DESCRICAO, C.ENDERECO, C.BAIRRO, C.RAZAO_SOCIAL,"
        " A.COD_ATIV_INTG_NEOGRID, C.VISITA, C.TELEFONES, C.SITE FROM TCLIENTES C"
        " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
        " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
        " WHERE C.COD_EMP = ?"_s;
    LinhasNeoGrid out({u"CNPJ"_s, u"CEP"_s, u"UF"_s, u"CLI_CIDADE"_s, u"ENDERECO"_s, u"BAIRRO"_s,
                       u"RAZAO_SOCIAL"_s, u"COD_ATIV_INTG_NEOGRID"_s, u"FREQUENCIA_VISITA"_s,
                       u"TELEFONES"_s, u"SITE"_s});
    // Shared by both branches below, so the two statements must return the same eleven columns in
    // the order of the names above.
    const auto linha = [&](const QSqlQuery &q) {
        QVariantList l;
        for (int c = 0; c < 11; ++c)
            l << q.value(c);
        out.adiciona(l);
    };
    // Without sales in the period codigos is empty, porChaves runs nothing and the result has no
    // rows; it does not fall back to all customers.
    if (porPeriodo) {
        porChaves(db, sql + u" AND C.COD_CLI IN %1 ORDER BY C.COD_CLI"_s, {PCOD_EMP}, codigos,
                  linha);
    } else {
        QSqlQuery q = db.exec(sql + u" ORDER BY C.COD_CLI"_s, {PCOD_EMP});
        while (q.next())
            linha(q);
    }
    return out;
}

LinhasNeoGrid PRC_ERP_CONS_VENDEDOR_NEOGRID(db::Database &db, int PCOD_EMP)
{
    // The sales supervisor is selected twice and fills both the manager and the supervisor
    // columns. A null ATIVO gives 'A', because only an explicit 'N' matches the CASE; a seller
    // without a supervisor keeps the row with null names.
    QSqlQuery q = db.exec(
        u"SELECT V.NOME, V.COD_VEND, S.NOME, V.COD_SUP_VDA, S.NOME, V.COD_SUP_VDA,"
        " CASE WHEN V.ATIVO = 'N' THEN 'I' ELSE 'A' END FROM VD_VENDEDOR V"
        " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP AND S.COD_SUP_VDA = V.COD_SUP_VDA"
        " WHERE V.COD_EMP = ? ORDER BY V.COD_VEND"_s,
        {PCOD_EMP});
    LinhasNeoGrid out({u"NOME"_s, u"COD_VENDEDOR"_s, u"NOME_GERENTE"_s, u"COD_GERENTE"_s,
                       u"NOME_SUPERVISOR"_s, u"COD_SUPERVISOR"_s, u"STATUS_VENDEDOR"_s});
    while (q.next()) {
        QVariantList l;
        for (int c = 0; c < 7; ++c)
            l << q.value(c);
        out.adiciona(l);
    }
    return out;
}

namespace {

using records::DelimitedRecord;

// Starts a record with its type as the first field, so whatever the caller appends begins at the
// second.
DelimitedRecord registro(const char *tipo)
{
    DelimitedRecord r(u'|', true);
    r.text(QString::fromLatin1(tipo));
    return r;
}

// Prints the date down to the minute, and returns an empty text for a null or unreadable one, so
// the field stays present but blank.
QString diaHora(const QVariant &v)
{
    const QDateTime d = v.toDateTime();
    return d.isValid() ? d.toString(u"yyyyMMddHHmm"_s) : QString();
}

// Removes each character listed in fora, one pass per character: "12.345-6" with ".-" becomes
// "123456". The text is taken by value, so the caller's copy is unchanged.
QString semCaracteres(QString t, const QString &fora)
{
    for (QChar c : fora)
        t.remove(c);
    return t;
}

// Bundles what the writers share. It holds references, so it must not outlive the request, the
// rows or the file it was built from. It is initialised by position in ArquivoNeoGrid, so the
// order of the fields matters.
struct Escrita {
    db::Database &db;
    const PedidoArquivoNeoGrid &pedido;
    const LinhasNeoGrid &linhas;
    records::DelimitedFile &arquivo;
    jobs::JobControl *controle;
    QString cnpjFilial;
    QString cnpjFabricante;

    QVariant v(int r, const char *coluna) const
    {
        return linhas.valor(r, QString::fromLatin1(coluna));
    }
    // A null is an empty field on both engines (a typed null would read "0").
    QString t(int r, const char *coluna) const
    {
        const QVariant x = v(r, coluna);
        return x.isNull() ? QString() : x.toString();
    }
    // A null reads as 0 here, unlike t(), so numeric fields are written as zero and not left
    // blank.
    double d(int r, const char *coluna) const { return v(r, coluna).toDouble(); }

    // Adds the line, naming the row (1 the first record after the header) when it is refused.
    void grava(int r, const std::function<void(DelimitedRecord &)> &campos, const char *tipo)
    {
        // The record is filled completely before it joins the file, so a refused field adds no
        // partial line. Only Error is given the row number; other exceptions pass unchanged. Row
        // index 0 is reported as "Linha 1".
        DelimitedRecord reg = registro(tipo);
        try {
            campos(reg);
            arquivo.add(reg);
        } catch (const Error &e) {
            throw Error(u"Linha %1 da seleção: %2"_s.arg(r + 1).arg(e.message()));
        }
    }
    // Called once per row of the selection. The control is optional, and without one the file is
    // written with no progress and no way to cancel.
    void passo()
    {
        if (controle) {
            controle->advance();
            controle->checkCancel();
        }
    }
};

QString geracao(const PedidoArquivoNeoGrid &p)
{
    return p.agora.toString(u"yyyyMMddHHmm"_s);
}

// Writes the "01" record and must run before any other writer, since records are kept in the order
// they are added.
void cabecalho(Escrita &e)
{
    const PedidoArquivoNeoGrid &p = e.pedido;
    DelimitedRecord r(u'|', true);
    const auto dia = [](QDate d) { return d.toString(u"yyyyMMdd"_s); };
    const QString fixo = QString::fromLatin1(kCnpjCabecalhoNeoGrid);
    switch (p.tipo) {
    case T::Vendas:
        r.text(u"01"_s).text(u"VENDAS"_s).text(u"051"_s).text(u"01"_s).cut(geracao(p), 12)
            .cut(dia(p.inicio), 8).cut(dia(p.fim), 8).cut(e.cnpjFilial, 14)
            .cut(e.cnpjFabricante, 14);
        break;
    case T::Estoque:
        // The base date is written as both start and end of the period, because a stock position
        // refers to a single day.
        r.text(u"01"_s).text(u"RELEST"_s).text(u"050"_s).cut(u"02"_s, 20).cut(geracao(p), 12)
            .cut(dia(p.inicio), 8).cut(dia(p.inicio), 8).cut(e.cnpjFilial, 14)
            .cut(e.cnpjFabricante, 14);
        break;
    case T::Produtos:
    case T::Clientes:
    // These three share one layout and differ in constants: customers, for example, get RELCLI,
    // 050 and 04. The last field is the fixed CNPJ constant, where sales and stock put the
    // manufacturer's own.
    case T::Vendedores: {
        const char *kind = p.tipo == T::Produtos ? "RELPRO" : p.tipo == T::Clientes ? "RELCLI"
                                                                                    : "RELVEN";
        const char *versao = p.tipo == T::Produtos ? "051" : "050";
        const char *codigo = p.tipo == T::Produtos ? "03" : p.tipo == T::Clientes ? "04" : "05";
        r.text(u"01"_s).text(QString::fromLatin1(kind)).text(QString::fromLatin1(versao))
            .cut(QString::fromLatin1(codigo), 20).cut(geracao(p), 12).cut(e.cnpjFilial, 14)
            .cut(fixo, 14);
        break;
    }
    }
    e.arquivo.add(r);
}

// Writes one "02" record per row. The type is tested again inside the callback so that grava can
// wrap any layout with the same error handling; the order of the chained calls is the column
// order.
void registrosCadastro(Escrita &e)
{
    const PedidoArquivoNeoGrid &p = e.pedido;
    for (int r = 0; r < e.linhas.tamanho(); ++r) {
        e.grava(r, [&](DelimitedRecord &g) {
            switch (p.tipo) {
            case T::Produtos:
                g.cut(e.t(r, "RAZAO_FABRICANTE"), 14).cut(e.t(r, "COD_PROD"), 20)
                    .cut(e.t(r, "ProCodBar"), 14).cut(e.t(r, "TIPO_ITEM"), 2)
                    .decimal(e.d(r, "QTD_PROD_EMB"), 5, 10).decimal(e.d(r, "VR_VENDA"), 2, 10)
                    .cut(e.t(r, "DESCRICAO"), 100).cut(e.t(r, "STATUS_PROD"), 2);
                break;
            case T::Clientes:
                // Telephones lose hyphens, blanks and parentheses before the cut, so that
                // punctuation does not use up the 20 characters.
                g.cut(e.t(r, "CNPJ"), 20).cut(e.t(r, "CEP"), 8).cut(e.t(r, "UF"), 2)
                    .cut(e.t(r, "CLI_CIDADE"), 100).cut(e.t(r, "ENDERECO"), 100)
                    .cut(e.t(r, "BAIRRO"), 50).cut(e.t(r, "RAZAO_SOCIAL"), 100)
                    .cut(e.t(r, "COD_ATIV_INTG_NEOGRID"), 3).cut(e.t(r, "FREQUENCIA_VISITA"), 2)
                    .cut(semCaracteres(e.t(r, "TELEFONES"), u"- ()"_s), 20)
                    .cut(e.t(r, "SITE"), 50);
                break;
            case T::Vendedores:
                // Dots and hyphens are removed from the seller code here exactly as in the sales
                // header lines, so the code reads the same in both files. The last field is the
                // request's date, not one stored with the seller.
                g.cut(e.t(r, "NOME"), 50).cut(semCaracteres(e.t(r, "COD_VENDEDOR"), u".-"_s), 20)
                    .cut(e.t(r, "NOME_GERENTE"), 50).cut(e.t(r, "COD_GERENTE"), 20)
                    .cut(e.t(r, "NOME_SUPERVISOR"), 50).cut(e.t(r, "COD_SUPERVISOR"), 20)
                    .cut(e.t(r, "STATUS_VENDEDOR"), 1)
                    .cut(p.agora.date().toString(u"yyyyMMdd"_s), 8);
                break;
            // Stock is the only type left for the default, since sales are sent to
            // registrosVendas. The day is written as a date and time at the start of the day, and
            // both quantities use a point as separator.
            default: // Estoque
                g.cut(p.inicio.startOfDay().toString(u"yyyyMMddHHmm"_s), 12)
                    .cut(e.t(r, "COD_PROD"), 20).decimal(e.d(r, "QTD_ESTOQUE"), 2, 10, u'.', true)
                    .decimal(e.d(r, "QTD_TRANSITO"), 2, 10, u'.', true);
                break;
            }
        }, "02");
        e.passo();
    }
}

// The sales file, invoice by invoice: consecutive rows of one invoice number (whatever their
// series) under one "02" line, each item an "03" line.
void registrosVendas(Escrita &e)
{
    const PedidoArquivoNeoGrid &p = e.pedido;
    const std::optional<ParametrosNeoGrid> par = LeParametrosNeoGrid(e.db, p.empresa);
    // Must reach the same mode as selecao did, because it decides how the key columns are read.
    // Both take missing parameters or a value of 0 as invoices.
    const bool porNota = !par || par->PARAM_EST_NFPD.toInt() == 0;
    QSet<QString> cfopsValidas;
    if (porNota) {
        QSqlQuery q = e.db.exec(u"SELECT CFOP FROM NF_CFOP WHERE VALIDA_CFOP = 'S'"_s);
        while (q.next())
            cfopsValidas.insert(texto(q, 0));
    }
    // The last due dates of every invoice (or receivable title) of the rows, 32 keys a
    // statement: by invoice, NF_FATURA of the invoice's entry; by order, CR_PARCELAS of the
    // title, type and series.
    QHash<int, QVariant> vencimentos;
    QHash<QString, QVariant> parcelas;
    // The 0x1F separator keeps the parts apart: type "A" with series "BC" and type "AB" with
    // series "C" would otherwise make the same key. Both sides of the lookup trim type and series
    // first.
    const auto titulo = [](qlonglong numero, const QString &tipo, const QString &serie) {
        return QString::number(numero) + u'\x1f' + tipo + u'\x1f' + serie;
    };
    // Keys are collected over all rows before writing, so the due dates take one query per 32
    // invoices and not one per invoice.
    QSet<int> chaves;
    for (int l = 0; l < e.linhas.tamanho(); ++l)
        chaves.insert(porNota ? e.v(l, "COD_LANC").toInt() : e.v(l, "NUMERO_NF").toInt());
    if (porNota)
        porChaves(e.db, u"SELECT COD_LANC, MAX(DT_VENCTO) FROM NF_FATURA WHERE COD_EMP = ?"
                        " AND COD_DIV = ? AND COD_LANC IN %1 GROUP BY COD_LANC"_s,
                  {p.empresa, p.filial}, ordenados(chaves), [&](const QSqlQuery &q) {
                      vencimentos.insert(q.value(0).toInt(), q.value(1));
                  });
    else
        porChaves(e.db, u"SELECT TITULO, TIPO, SERIE, MAX(DT_VECTO) FROM CR_PARCELAS"
                        " WHERE COD_EMP = ? AND COD_DIV = ? AND TITULO IN %1"
                        " GROUP BY TITULO, TIPO, SERIE"_s,
                  {p.empresa, p.filial}, ordenados(chaves), [&](const QSqlQuery &q) {
                      parcelas.insert(titulo(q.value(0).toLongLong(), texto(q, 1), texto(q, 2)),
                                      q.value(3));
                  });
    int r = 0;
    while (r < e.linhas.tamanho()) {
        const qlonglong numero = e.v(r, "NUMERO_NF").toLongLong();
        // By invoice, a CFOP marked as valid turns the type into "02"; otherwise the selection's
        // own type is kept. Only the first row of the group is looked at, as r has not advanced
        // yet.
        const QString tipo = porNota && cfopsValidas.contains(e.t(r, "CFOP").trimmed())
                                 ? u"02"_s
                                 : e.t(r, "TIPO_NF");
        // Three sources: the invoice's last instalment, the last instalment of the matching title,
        // or, for an order row without a series, the issue date itself, which gives a term of 0
        // days.
        QVariant vencimento;
        if (porNota)
            vencimento = vencimentos.value(e.v(r, "COD_LANC").toInt());
        else if (!e.t(r, "SERIE").trimmed().isEmpty())
            vencimento =
                parcelas.value(titulo(numero, e.t(r, "TIPO").trimmed(), e.t(r, "SERIE").trimmed()));
        else
            vencimento = e.v(r, "DATA_EMISSAO");
        const QDate emissao = e.v(r, "DATA_EMISSAO").toDateTime().date();
        const QDate ultimo = vencimento.toDateTime().date();
        // The term is the number of days between issue and last due date, without sign or padding:
        // 30 days either way is "30", the same day is "0". The text "000" marks a term that could
        // not be found.
        const QString prazo = vencimento.isNull() || !ultimo.isValid()
                                  ? u"000"_s
                                  : QString::number(std::abs(emissao.daysTo(ultimo)));
        e.grava(r, [&](DelimitedRecord &g) {
            g.cut(u"01"_s, 2).cut(e.t(r, "NUMERO_NF"), 20).cut(e.t(r, "SERIE"), 3).cut(tipo, 2)
                .cut(diaHora(e.v(r, "DATA_EMISSAO")), 12)
                .cut(semCaracteres(e.t(r, "COD_VENDEDOR"), u".-"_s), 20).cut(e.t(r, "CNPJ"), 20)
                .cut(e.t(r, "uf"), 2).cut(e.t(r, "CEP_DIV"), 8).cut(e.t(r, "UF"), 2)
                .cut(e.t(r, "CEP_CLI"), 8).cut(e.t(r, "TIPO_FRETE"), 3).cut(prazo, 3);
        }, "02");
        // The first test holds for the row that opened the group, so at least one item is consumed
        // and the outer loop ends. Grouping needs equal numbers to be adjacent; a number coming
        // back later would open a second "02" line.
        while (r < e.linhas.tamanho() && e.v(r, "NUMERO_NF").toLongLong() == numero) {
            e.grava(r, [&](DelimitedRecord &g) {
                // PIS and COFINS share one field: 1.65 and 7.60 are written as 9.25. The type is
                // the row's own TIPO_NF, not the one computed for the "02" line.
                g.cut(e.t(r, "NUMERO_NF"), 20).cut(e.t(r, "SERIE"), 3).cut(e.t(r, "TIPO_NF"), 2)
                    .cut(e.t(r, "PRODUTO"), 30).decimal(e.d(r, "QTD"), 5, 15)
                    .decimal(e.d(r, "VR_UNIT"), 2, 10).cut(e.t(r, "BONIFICACAO"), 1)
                    .decimal(e.d(r, "VALOR_TOTAL_BRUTO"), 2, 10)
                    .decimal(e.d(r, "VALOR_TOTAL_LIQUIDO"), 2, 10).decimal(e.d(r, "VR_IPI"), 2, 10)
                    .decimal(e.d(r, "VR_PIS") + e.d(r, "VR_COFINS"), 2, 10)
                    .decimal(e.d(r, "VR_ICMS_ST"), 2, 10).decimal(e.d(r, "ICMS"), 2, 10)
                    .decimal(e.d(r, "VR_DESCONTO"), 2, 10);
            }, "03");
            // Progress counts items and not invoices, which matches the maximum set from the
            // number of rows.
            e.passo();
            ++r;
        }
    }
}

LinhasNeoGrid selecao(db::Database &db, const PedidoArquivoNeoGrid &p)
{
    // A company without saved parameters still gets its files: no bonus codes, sales by invoice,
    // and the full customer list.
    const std::optional<ParametrosNeoGrid> par = LeParametrosNeoGrid(db, p.empresa);
    switch (p.tipo) {
    case T::Vendas:
        return PRC_ERP_CONS_VENDAS_NEOGRID(
            db, p.empresa, p.filial, p.fabricante, p.inicio, p.fim,
            par ? app::CodigosListaGravada(par->COD_CFOP_BONIF) : QList<int>{},
            par ? par->PARAM_EST_NFPD.toInt() : 0);
    case T::Estoque:
        return PRC_ERP_CONS_ESTOQUE_NEOGRID(db, p.empresa, p.filial, p.fabricante, p.inicio);
    case T::Produtos:
        return PRC_ERP_CONS_PRODUTOS_NEOGRID(db, p.empresa, p.fabricante);
    case T::Clientes: {
        // The same parameter chooses the dates here and the mode inside the selection. Outside the
        // period mode today's date is passed, but that path does not read it.
        const QString porPeriodo = par ? par->PARAM_INT_CLI : QString();
        const QDate hoje = p.agora.date();
        const bool periodo = porPeriodo == u"1";
        return PRC_ERP_CONS_CLIENTES_NEOGRID(db, p.empresa, p.filial, p.fabricante,
                                             periodo ? p.inicio : hoje, periodo ? p.fim : hoje,
                                             porPeriodo);
    }
    // Leaves the switch for the return below it, so the function has a value to return on every
    // path.
    case T::Vendedores:
        break;
    }
    return PRC_ERP_CONS_VENDEDOR_NEOGRID(db, p.empresa);
}

// Gives an empty text when the branch has no CNPJ, which leaves the field blank in the header and
// an empty part in the file name.
QString cnpjFilial(db::Database &db, const PedidoArquivoNeoGrid &p)
{
    return db.scalar(u"SELECT CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                     {p.empresa, p.filial})
        .toString()
        .trimmed();
}

QString cnpjFabricante(db::Database &db, const PedidoArquivoNeoGrid &p)
{
    return db.scalar(u"SELECT CNPJ FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s,
                     {p.empresa, p.fabricante})
        .toString()
        .trimmed();
}

} // namespace

// Lists the manufacturers flagged for the integration as code and label, for example 12 with
// "12-NAME". Sorting by description first and code second keeps equal descriptions in a stable
// order.
QList<QPair<int, QString>> FabricantesNeoGrid(db::Database &db, int empresa)
{
    QSqlQuery q = db.exec(u"SELECT COD_FABRIC, DESCRICAO FROM CE_FABRICANTE WHERE COD_EMP = ?"
                          " AND HAB_PARA_INTG_NEOGRID = 'S' ORDER BY DESCRICAO, COD_FABRIC"_s,
                          {empresa});
    QList<QPair<int, QString>> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(0).toString() + u"-"_s + texto(q, 1)});
    return out;
}

// A manufacturer that does not exist and one with a blank CNPJ are refused alike, since both come
// back as an empty text.
void ConfereArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido)
{
    if (cnpjFabricante(db, pedido).isEmpty())
        throw Error(u"Fabricante não possui CNPJ preenchido em seu cadastro.\n"
                    "Para geração do arquivo, obrigatório preenchimento do CNPJ!"_s);
}

// Gives a name without an extension. Sales and stock carry the manufacturer's CNPJ, the other
// types just the branch's. The stamp goes down to seconds and comes from the request, so the same
// request gives the same name each time it is asked.
QString NomeArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido)
{
    const QString carimbo = pedido.agora.toString(u"yyyyMMddHHmmss"_s);
    const QString filial = cnpjFilial(db, pedido);
    switch (pedido.tipo) {
    case T::Vendas:
        return u"VENDAS_"_s + cnpjFabricante(db, pedido) + u"_"_s + filial + u"_"_s + carimbo;
    case T::Estoque:
        return u"RELEST_"_s + cnpjFabricante(db, pedido) + u"_"_s + filial + u"_"_s + carimbo;
    case T::Produtos:
        return u"RELPRO_"_s + filial + u"_"_s + carimbo;
    case T::Clientes:
        return u"RELCLI_"_s + filial + u"_"_s + carimbo;
    case T::Vendedores:
        break;
    }
    return u"RELVEN_"_s + filial + u"_"_s + carimbo;
}

records::DelimitedFile ArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido,
                                      const LinhasNeoGrid &linhas, jobs::JobControl *controle)
{
    records::DelimitedFile arquivo(records::DelimitedFile::Encoding::Cp1252);
    // No rows means a file without any record, not even the header.
    if (linhas.tamanho() == 0)
        return arquivo;
    if (controle)
        controle->setMaximum(linhas.tamanho());
    // The manufacturer and branch CNPJs are read once here and reused by the header. Escrita
    // refers to the local file, which is returned only after the writers are done with it.
    Escrita e{db, pedido, linhas, arquivo, controle, cnpjFilial(db, pedido),
              cnpjFabricante(db, pedido)};
    cabecalho(e);
    if (pedido.tipo == T::Vendas)
        registrosVendas(e);
    else
        registrosCadastro(e);
    return arquivo;
}

records::DelimitedFile RegistrosArquivoNeoGrid(db::Database &db,
                                               const PedidoArquivoNeoGrid &pedido,
                                               jobs::JobControl *controle)
{
    // Checked before the selection runs, so a missing CNPJ is reported without waiting for the
    // queries. It applies to every type, including those whose header does not print the
    // manufacturer.
    ConfereArquivoNeoGrid(db, pedido);
    return ArquivoNeoGrid(db, pedido, selecao(db, pedido), controle);
}

jobs::JobOutcome GeraArquivoNeoGrid(db::Database &db, const PedidoArquivoNeoGrid &pedido,
                                    const QString &caminho)
{
    jobs::Job job;
    job.titulo = u"Exportando "_s + QFileInfo(caminho).fileName();
    job.banco = &db;
    // The lambda captures the request and path by reference, so it has to finish before this
    // function returns. The whole file is built in memory, and the last cancel check comes right
    // before save(), so a job stopped until then has not touched the path.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Exportando..."_s);
        const records::DelimitedFile arquivo = RegistrosArquivoNeoGrid(banco, pedido, &controle);
        controle.checkCancel();
        arquivo.save(caminho);
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
