/*
 * Turns one request for a Leão file into CP1252 records and writes them to a path. GeraArquivoLeao
 * runs the work as a job, RegistrosArquivoLeao wraps it with progress and cancel checks, and
 * registros picks the reader by file type. The readers query the database, match codes in memory
 * through hashes and pass each row through Registro, which fixes column order and widths. Movement
 * and stock go through the two SP_ functions, which return plain structs that are formatted
 * afterwards. Nothing is kept between calls; the request and the database carry all the state.
 */
#include "integrations/arquivos_leao.h"

#include "framework/core/cp1252.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/records/delimited_record.h"
#include "framework/records/record_reader.h"
#include "integrations/extratos_genexis.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <cmath>
#include <functional>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;
using T = TipoArquivoLeao;

// Keys at a time in one statement's IN list.
constexpr qsizetype kLote = 32;

// Runs the statement once per block of up to 32 keys and hands every row to the callback: 70 keys
// make blocks of 32, 32 and 6. The fixed values are bound first, so the IN list must hold the last
// placeholders of the SQL. With no keys no statement runs and the callback is not called. A key
// repeated in two blocks would deliver its rows twice, so callers pass distinct keys.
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

// Sorting makes the blocks of porChaves ascend, so a statement that orders by the key gives rows
// in key order over the whole run and not just inside one block.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

// A null column comes out as an empty string, because QVariant converts null to empty text.
QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// The product code an item row holds, when the text is one as a code writes it.
std::optional<int> codigoProduto(const QString &valor)
{
    const QString t = valor.trimmed();
    bool ok = false;
    const int v = t.toInt(&ok);
    // Printing the number back and comparing refuses other spellings of it: "7" and " 7 " give 7,
    // while "007" and "+7" give nothing although toInt accepts them.
    if (!ok || QString::number(v) != t)
        return std::nullopt;
    return v;
}

// A record of text fields, each cut to its width and followed by ";".
class Registro {
public:
    // Appends one column and returns the record for chaining, so the order of the calls is the
    // column order of the file. The value is trimmed before it is fitted, which keeps leading
    // blanks from using up the width.
    Registro &campo(int largura, const QString &valor)
    {
        r_.fitted(records::alpha({}, 1, largura), valor.trimmed());
        return *this;
    }
    // The encoding comes last, on the finished line. CP1252 takes one byte per character, so
    // widths counted in characters hold in bytes too.
    QByteArray bytes() const { return toCp1252(r_.line()); }

private:
    records::DelimitedRecord r_{QLatin1Char(';'), true};
};

// The product fields the files print, already trimmed. A default one has four empty texts, which
// is what a failed lookup by code yields.
struct ProdutoLeao {
    QString descricao;
    QString unid;
    QString procodbar;
    QString procodbarpe;
};

// The manufacturer's products of the company by its index, sorted by code here.
QList<QPair<int, ProdutoLeao>> produtosDoFabricante(db::Database &db, int empresa, int fabricante)
{
    QList<QPair<int, ProdutoLeao>> out;
    QSqlQuery q = db.exec(u"SELECT COD_PROD, DESCRICAO, UNID, PROCODBAR, PROCODBARPE"
                          " FROM CE_PRODUTOS WHERE COD_EMP = ? AND FABRICANTE = ?"_s,
                          {empresa, fabricante});
    while (q.next())
        out.append({q.value(0).toInt(),
                    ProdutoLeao{texto(q, 1), texto(q, 2), texto(q, 3), texto(q, 4)}});
    // The statement has no ORDER BY, so this sort alone gives the products file its order and
    // gives the stock query ascending key blocks.
    std::sort(out.begin(), out.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// The customers with orders of the branch in the period holding the manufacturer's products.
QList<QByteArray> registrosClientes(db::Database &db, const PedidoArquivoLeao &p)
{
    // Order number to customer code, for the orders of this branch. It is needed again at the end,
    // when the orders that match are turned back into customers.
    QHash<int, int> clienteDoPedido;
    // The upper bound is the day after the last one, exclusive, so an order stamped 18:30 on the
    // final day still counts. The branch is compared in the loop and not in the statement.
    QSqlQuery o = db.exec(u"SELECT COD_PED, COD_CLI, COD_DIV FROM PV_PEDIDO WHERE COD_EMP = ?"
                          " AND DATA >= ? AND DATA < ?"_s,
                          {p.empresa, p.inicio, p.fim.addDays(1)});
    while (o.next())
        if (o.value(2).toInt() == p.filial)
            clienteDoPedido.insert(o.value(0).toInt(), o.value(1).toInt());
    QSet<int> pedidos(clienteDoPedido.keyBegin(), clienteDoPedido.keyEnd());
    // Item codes are text; one that codigoProduto refuses is left out here and cannot qualify its
    // order.
    QHash<int, QSet<int>> produtosDoPedido;
    porChaves(db, u"SELECT COD_PED, COD_PROD FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED IN %1"_s,
              {p.empresa}, ordenados(pedidos), [&](const QSqlQuery &q) {
                  if (const auto c = codigoProduto(q.value(1).toString()))
                      produtosDoPedido[q.value(0).toInt()].insert(*c);
              });
    // The union asks the product table once per distinct code, however many orders share it.
    QSet<int> produtos;
    for (const QSet<int> &s : std::as_const(produtosDoPedido))
        produtos.unite(s);
    QSet<int> doFabricante;
    porChaves(db,
              u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? AND FABRICANTE = ?"
              " AND COD_PROD IN %1"_s,
              {p.empresa, p.fabricante}, ordenados(produtos),
              [&](const QSqlQuery &q) { doFabricante.insert(q.value(0).toInt()); });
    // A set, so a customer with several matching orders gets one record. One shared product is
    // enough: an order with products {3, 8} against manufacturer products {8, 9} qualifies its
    // customer.
    QSet<int> clientes;
    for (auto it = produtosDoPedido.cbegin(); it != produtosDoPedido.cend(); ++it)
        if (it.value().intersects(doFabricante))
            clientes.insert(clienteDoPedido.value(it.key()));
    QList<QByteArray> out;
    // The left join keeps a customer whose city code has no match; the city field is then blank.
    // Ascending key blocks plus ORDER BY give the file customer code order.
    porChaves(db,
              u"SELECT C.CNPJ, C.RAZAO_SOCIAL, C.ENDERECO, C.BAIRRO, C.CEP, CI.DESCRICAO, C.UF"
              " FROM TCLIENTES C LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP"
              " AND CI.COD_CID = C.CIDADE WHERE C.COD_EMP = ? AND C.COD_CLI IN %1"
              " ORDER BY C.COD_CLI"_s,
              {p.empresa}, ordenados(clientes), [&](const QSqlQuery &q) {
                  out << Registro()
                             .campo(14, texto(q, 0))
                             .campo(50, texto(q, 1))
                             .campo(50, texto(q, 2))
                             .campo(20, texto(q, 3))
                             .campo(8, texto(q, 4))
                             .campo(30, texto(q, 5))
                             .campo(2, texto(q, 6))
                             .bytes();
              });
    return out;
}

// Handles the three types that need no period. For another type it returns an empty list;
// registros sends the remaining types elsewhere before reaching it.
QList<QByteArray> registrosCadastros(db::Database &db, const PedidoArquivoLeao &p)
{
    QList<QByteArray> out;
    switch (p.tipo) {
    case T::Distribuidor: {
        // Exactly one record is written for this type, even when the branch name comes back empty.
        const QString razao =
            db.scalar(u"SELECT RAZAO_SOCIAL FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                      {p.empresa, p.filial})
                .toString();
        out << Registro().campo(6, p.distribuidor).campo(200, razao).bytes();
        break;
    }
    case T::Vendedores: {
        QSqlQuery q = db.exec(
            u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ? ORDER BY COD_VEND"_s,
            {p.empresa});
        while (q.next())
            out << Registro().campo(10, texto(q, 0)).campo(200, texto(q, 1)).bytes();
        break;
    }
    case T::Produtos:
        for (const auto &[codigo, pr] : produtosDoFabricante(db, p.empresa, p.fabricante))
            out << Registro()
                       .campo(15, pr.procodbar)
                       .campo(15, pr.procodbarpe)
                       .campo(50, pr.descricao)
                       .campo(2, pr.unid)
                       .bytes();
        break;
    default:
        break;
    }
    return out;
}

// Picks the reader by type. The default hands over to registrosCadastros, so a new enumerator
// without a case in either switch would produce no records.
QList<QByteArray> registros(db::Database &db, const PedidoArquivoLeao &p)
{
    QList<QByteArray> out;
    switch (p.tipo) {
    case T::Clientes:
        return registrosClientes(db, p);
    case T::Movimento:
        // The rows arrive with names and bar codes resolved, so this only lays out columns.
        // Quantity and value pass through DigitosLeao and lose their sign; an invalid date prints
        // as an empty field.
        for (const MovimentoLeao &m : SP_ERP_CONS_MOVIM_MATE_LEAO(db, p.empresa, p.filial,
                                                                 p.fabricante, p.inicio, p.fim))
            out << Registro()
                       .campo(14, m.cnpj)
                       .campo(15, m.procodbar)
                       .campo(15, m.procodbarpe)
                       .campo(2, m.unid)
                       .campo(10, QString::number(m.codVend))
                       .campo(50, m.nome)
                       .campo(8, m.data.toString(u"yyyyMMdd"_s))
                       .campo(10, m.operacaoCod)
                       .campo(50, m.operacaoDesc)
                       .campo(19, DigitosLeao(m.qtd))
                       .campo(19, DigitosLeao(m.vrTotal))
                       .bytes();
        return out;
    case T::Saldos:
        for (const SaldoLeao &s :
             SP_ERP_CONS_SALDOS_MATE_LEAO(db, p.empresa, p.filial, p.fabricante))
            out << Registro()
                       .campo(15, s.procodbarpe)
                       .campo(2, s.unid)
                       .campo(8, p.hoje.toString(u"yyyyMMdd"_s))
                       .campo(19, DigitosLeao(s.estoque))
                       .bytes();
        return out;
    default:
        return registrosCadastros(db, p);
    }
}

} // namespace

// Takes the absolute value, rounds to two decimals, prints with a point and strips it: 0.5 becomes
// "0.50" and then "050". The fixed two decimals are what lets a reader put the point back, so 0 is
// written "000".
QString DigitosLeao(double valor)
{
    return RetiraPontuacao(QString::number(ArredondaValor(std::fabs(valor), 2), 'f', 2));
}

QList<MovimentoLeao> SP_ERP_CONS_MOVIM_MATE_LEAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                                 int PCOD_FABRIC, QDate PDT_INI, QDate PDT_FIM)
{
    const QList<ItemFaturadoFabricante> itens = ItensFaturadosFabricante(
        db, PCOD_EMP, PCOD_DIV, PDT_INI, PDT_FIM, PCOD_FABRIC, std::nullopt, false);
    // Products, sellers and movement types are loaded whole for the company before the loop, so
    // the items cost no query of their own.
    QHash<int, ProdutoLeao> produtos;
    for (const auto &[codigo, p] : produtosDoFabricante(db, PCOD_EMP, PCOD_FABRIC))
        produtos.insert(codigo, p);
    QHash<int, QString> vendedores, tipos;
    QSqlQuery v = db.exec(u"SELECT COD_VEND, NOME FROM VD_VENDEDOR WHERE COD_EMP = ?"_s,
                          {PCOD_EMP});
    while (v.next())
        vendedores.insert(v.value(0).toInt(), texto(v, 1));
    QSqlQuery t = db.exec(u"SELECT COD_TIPO_OP, APELIDO FROM VD_TIPOMOVTO WHERE COD_EMP = ?"_s,
                          {PCOD_EMP});
    while (t.next())
        tipos.insert(t.value(0).toInt(), texto(t, 1));
    QList<MovimentoLeao> out;
    for (const ItemFaturadoFabricante &i : itens) {
        // The value() lookups return empty defaults for an unknown code. The item still gets its
        // row, with blank bar codes, unit or names.
        const ProdutoLeao p = produtos.value(i.produto);
        // Text that is not a number turns into 0, and 0 is then the code written to the file.
        const int vendedor = i.vendedor.toInt();
        out << MovimentoLeao{i.cnpjCliente,
                             p.procodbar,
                             p.procodbarpe,
                             p.unid,
                             vendedor,
                             vendedores.value(vendedor),
                             i.dia,
                             QString::number(i.tipo),
                             tipos.value(i.tipo),
                             i.qtd,
                             i.total};
    }
    return out;
}

QList<SaldoLeao> SP_ERP_CONS_SALDOS_MATE_LEAO(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_FABRIC)
{
    QHash<int, ProdutoLeao> produtos;
    // Filled in the ascending order of produtosDoFabricante, as porChaves needs for ordered
    // output; iterating the hash instead would give no defined order.
    QList<int> codigos;
    for (const auto &[codigo, p] : produtosDoFabricante(db, PCOD_EMP, PCOD_FABRIC)) {
        produtos.insert(codigo, p);
        codigos << codigo;
    }
    QList<SaldoLeao> out;
    // PostgreSQL, never analysed, takes the company and branch for a couple of rows and would
    // read all of theirs through the key: the unary "+" keeps the branch out of its indexes.
    const QString filial = db.engine() == db::Engine::Postgres ? u"+COD_FIL"_s : u"COD_FIL"_s;
    // The binding order is company, branch, then keys, matching the placeholders left to right. A
    // product without a stock row of the branch gives no record, not a zero one.
    porChaves(db,
              u"SELECT COD_PROD, ESTOQUE FROM CE_ESTOQUEFILIAL WHERE COD_EMP = ? AND "_s + filial +
                  u" = ? AND COD_PROD IN %1 ORDER BY COD_PROD"_s,
              {PCOD_EMP, PCOD_DIV}, codigos, [&](const QSqlQuery &q) {
                  const ProdutoLeao p = produtos.value(q.value(0).toInt());
                  out << SaldoLeao{p.procodbarpe, p.unid, q.value(1).toDouble()};
              });
    return out;
}

QString NomeArquivoLeao(TipoArquivoLeao tipo)
{
    // Indexed by the enumerator's value, so the names must stay in the order of TipoArquivoLeao:
    // Distribuidor is 0, "DISTRIB", and Saldos is 5, "SALDOS". A new enumerator needs a name at
    // the same position, or the index runs past the array.
    static const char *const nomes[] = {"DISTRIB",  "VENDEDOR", "CLIENTE",
                                        "PRODUTOS", "MOVIMENT", "SALDOS"};
    return QString::fromLatin1(nomes[static_cast<int>(tipo)]);
}

QList<QByteArray> RegistrosArquivoLeao(db::Database &db, const PedidoArquivoLeao &pedido,
                                       jobs::JobControl *controle)
{
    // Cancelling is looked at before the queries and again once all records exist. In between the
    // readers do not see the control, so progress moves from nothing to complete in one step.
    if (controle)
        controle->checkCancel();
    const QList<QByteArray> out = registros(db, pedido);
    if (controle) {
        controle->setMaximum(static_cast<int>(out.size()));
        controle->advance(static_cast<int>(out.size()));
        controle->checkCancel();
    }
    return out;
}

jobs::JobOutcome GeraArquivoLeao(db::Database &db, const PedidoArquivoLeao &pedido,
                                 const QString &caminho)
{
    jobs::Job job;
    job.titulo = u"Exportando "_s + QFileInfo(caminho).fileName();
    job.banco = &db;
    // The lambda uses the database it is handed, not the outer one, and holds the request and path
    // by reference, so it must not run after this function returns. The records are complete
    // before writeRecordFile is entered; an exception while reading therefore leaves the path
    // untouched.
    job.trabalho = [&](db::Database &banco, jobs::JobControl &controle) {
        controle.setStatus(u"Exportando..."_s);
        records::writeRecordFile(caminho, RegistrosArquivoLeao(banco, pedido, &controle));
    };
    return jobs::runJob(job);
}

} // namespace tarvo::integrations
