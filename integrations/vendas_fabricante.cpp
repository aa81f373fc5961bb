/*
 * Collects a maker's sales in a period, from orders or from invoices, with the products, customers
 * and branches that belong to them. VendasDoFabricante loads the maker's products, then takes the
 * branches one by one: it reads the documents, sorts them and appends their items in that order,
 * with the items queried in batches of keys. The customer lookups then start from the items it
 * returned. Each query filters by company, because the codes are only meaningful within one. The
 * check made before a generation stands apart: it uses no database and judges only the choices
 * passed in.
 */
#include "integrations/vendas_fabricante.h"

#include "framework/db/database.h"

#include <QSet>
#include <QSqlQuery>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <tuple>

namespace tarvo::integrations {

namespace {

using namespace Qt::StringLiterals;

// Keys at a time in one statement's IN list.
constexpr qsizetype kLote = 200;

// Three keys give (?,?,?). Zero would give (), which is not a valid IN list, so the callers never
// get here with an empty one.
QString marcas(qsizetype n)
{
    return u"("_s + QStringList(n, u"?"_s).join(u',') + u")"_s;
}

// Runs sql once per batch of keys and hands each row to linha. The %1 in sql receives the key
// list, and its marks must come after those of fixos, since the values are bound in that order. No
// keys means no query. An ORDER BY in sql holds only within a batch.
void porLotes(db::Database &db, const QString &sql, const QVariantList &fixos,
              const QList<int> &chaves, const std::function<void(const QSqlQuery &)> &linha)
{
    // With 450 keys the batches are 200, 200 and 50; mid() cuts the last one short.
    for (qsizetype i = 0; i < chaves.size(); i += kLote) {
        const QList<int> lote = chaves.mid(i, kLote);
        QVariantList valores = fixos;
        for (int c : lote)
            valores << c;
        QSqlQuery q = db.exec(sql.arg(marcas(lote.size())), valores);
        while (q.next())
            linha(q);
    }
}

// A QSet has no fixed order; sorting makes the batches the same on every run.
QList<int> ordenados(const QSet<int> &codigos)
{
    QList<int> out(codigos.begin(), codigos.end());
    std::sort(out.begin(), out.end());
    return out;
}

// NULL comes out as an empty string, so a caller cannot tell it from a blank column.
QString texto(const QSqlQuery &q, int coluna)
{
    return q.value(coluna).toString().trimmed();
}

// No list at all means no restriction, while an empty list accepts nothing.
bool tipoAceito(const std::optional<QList<int>> &tipos, int tipo)
{
    return !tipos || tipos->contains(tipo);
}

// Deactivated products are included, so that sales made before the deactivation still count. The
// hash serves the lookup done for each item row.
QHash<int, ProdutoFabricante> produtosDoFabricante(db::Database &db, int empresa, int fabricante)
{
    QHash<int, ProdutoFabricante> out;
    for (const auto &[codigo, p] : ProdutosDoFabricante(db, empresa, fabricante, false))
        out.insert(codigo, p);
    return out;
}

// Header shared by orders and invoices. lanc is the key that finds the items and numero the number
// reported; for an order they are the same. vendedor and tipo are filled for orders only, chave
// and cfop for invoices only.
struct Documento {
    int filial = 0, lanc = 0, cliente = 0, vendedor = 0, tipo = 0;
    QDate data;
    qint64 numero = 0;
    QString chave;
    QString cfop; // the invoice's, for items without their own
};

// The branch's orders of the period, not cancelled, of an accepted movement type.
QList<Documento> pedidosDaFilial(db::Database &db, const PedidoVendasFabricante &p, int filial)
{
    // The last day is included whole: an end of 31 March becomes "before 1 April", so an order of
    // the 31st at 18:00 is in. The NULL test is needed because SITUACAO <> 'C' is not true for
    // NULL, and those orders would drop out.
    QSqlQuery q = db.exec(u"SELECT COD_PED, DATA, COD_CLI, COD_VEND, TIPO_MOVTO FROM PV_PEDIDO"
                          " WHERE COD_EMP = ? AND DATA >= ? AND DATA < ? AND COD_DIV = ?"
                          " AND (SITUACAO IS NULL OR SITUACAO <> 'C')"_s,
                          {p.empresa, p.inicio, p.fim.addDays(1), filial});
    QList<Documento> out;
    while (q.next()) {
        Documento d;
        d.filial = filial;
        d.lanc = q.value(0).toInt();
        d.numero = d.lanc;
        d.data = q.value(1).toDate();
        d.cliente = q.value(2).toInt();
        d.vendedor = q.value(3).toInt();
        d.tipo = q.value(4).toInt();
        // An order carries its own type, so it can be turned away before its items are read.
        if (tipoAceito(p.tiposMovto, d.tipo))
            out << d;
    }
    return out;
}

// The branch's invoices of the period whose FLAG is not C. Seller and movement type are not known
// here; they come later from the order behind each item, and so does the filter by type.
QList<Documento> notasDaFilial(db::Database &db, const PedidoVendasFabricante &p, int filial)
{
    QSqlQuery q = db.exec(u"SELECT COD_LANC, DT_EMISSAO, COD_CLI, NF, NFE_CHAVEACESSO, CFOP FROM NF_LANC"
                          " WHERE COD_EMP = ? AND COD_DIV = ? AND DT_EMISSAO >= ?"
                          " AND DT_EMISSAO < ? AND (FLAG IS NULL OR FLAG <> 'C')"_s,
                          {p.empresa, filial, p.inicio, p.fim.addDays(1)});
    QList<Documento> out;
    while (q.next()) {
        Documento d;
        d.filial = filial;
        d.lanc = q.value(0).toInt();
        d.data = q.value(1).toDate();
        d.cliente = q.value(2).toInt();
        // Read as 64 bits, the width of numero; a NULL number becomes 0.
        d.numero = q.value(3).toLongLong();
        d.chave = texto(q, 4);
        d.cfop = texto(q, 5);
        out << d;
    }
    return out;
}

// By day, then by number. lanc settles ties, because std::sort does not keep equal elements in
// place and the output could otherwise change order between runs.
void ordena(QList<Documento> &docs)
{
    std::sort(docs.begin(), docs.end(), [](const Documento &a, const Documento &b) {
        return std::tie(a.data, a.numero, a.lanc) < std::tie(b.data, b.numero, b.lanc);
    });
}

// The orders' items of the maker's products, not cancelled.
void itensDosPedidos(db::Database &db, const PedidoVendasFabricante &p, const QList<Documento> &docs,
                     const QHash<int, ProdutoFabricante> &produtos,
                     QList<ItemVendaFabricante> &out)
{
    QList<int> codigos;
    QHash<int, Documento> porCodigo;
    for (const Documento &d : docs) {
        codigos << d.lanc;
        porCodigo.insert(d.lanc, d);
    }
    // Rows arrive by order code, but docs is sorted by date. They are gathered per order first and
    // put out in the order of docs at the end.
    QHash<int, QList<ItemVendaFabricante>> porPedido;
    porLotes(db,
             u"SELECT COD_PED, COD_PROD, QTD, VR_UNIT, VR_TOTAL, DESCONTO FROM PV_PED_ITEM"
             " WHERE COD_EMP = ? AND COD_PED IN %1 AND (CANCELADO IS NULL OR CANCELADO <> 'S')"
             " ORDER BY COD_PED, ITEM"_s,
             {p.empresa}, codigos, [&](const QSqlQuery &q) {
                 bool ok = false;
                 // The product column is read as text: a code that is not a number, or not one of
                 // this maker's, is skipped.
                 const int produto = q.value(1).toString().trimmed().toInt(&ok);
                 if (!ok || !produtos.contains(produto))
                     return;
                 const Documento d = porCodigo.value(q.value(0).toInt());
                 ItemVendaFabricante i;
                 i.filial = d.filial;
                 i.data = d.data;
                 i.documento = d.numero;
                 i.cliente = d.cliente;
                 i.vendedor = d.vendedor;
                 i.tipoMovto = d.tipo;
                 i.produto = produto;
                 i.qtd = q.value(2).toDouble();
                 i.unitario = q.value(3).toDouble();
                 i.total = q.value(4).toDouble();
                 i.desconto = q.value(5).toDouble();
                 porPedido[d.lanc] << i;
             });
    // An order without items of this maker has no entry, and value() then adds an empty list.
    for (const Documento &d : docs)
        out << porPedido.value(d.lanc);
}

// An invoice item waiting for its seller and type, with the order they will be looked up in;
// pedido is 0 when the item names none.
struct ItemNota {
    ItemVendaFabricante item;
    int pedido = 0;
};

// Works in three steps: gather the maker's items per invoice, look up the orders they name, then
// put out the items with the seller and type of their order. An item whose order is not found is
// left out.
void itensDasNotas(db::Database &db, const PedidoVendasFabricante &p, const QList<Documento> &docs,
                   const QHash<int, ProdutoFabricante> &produtos, QList<ItemVendaFabricante> &out)
{
    QList<int> lancs;
    QHash<int, Documento> porLanc;
    for (const Documento &d : docs) {
        lancs << d.lanc;
        porLanc.insert(d.lanc, d);
    }
    // The documents come from one branch, so the first one tells which. With no documents the 0 is
    // never compared, as no query runs.
    const int filial = docs.isEmpty() ? 0 : docs.first().filial;
    QHash<int, QList<ItemNota>> porNota;
    QSet<int> pedidos;
    porLotes(db,
             u"SELECT COD_LANC, PRODUTO, QTD, VR_UNIT, VR_TOTAL, VR_DESCONTO, VR_IPI, VR_PIS,"
             " VR_COFINS, VR_LV_ICMS, VR_ICMS_ST, CFOP_NFS, PEDIDO, COD_DIV FROM NF_LANC_ITEM"
             " WHERE COD_EMP = ? AND COD_LANC IN %1 ORDER BY COD_LANC, ITEM"_s,
             {p.empresa}, lancs, [&](const QSqlQuery &q) {
                 bool ok = false;
                 const int produto = q.value(1).toString().trimmed().toInt(&ok);
                 // The item row has a branch of its own, and it must agree with the invoice's.
                 if (q.value(13).toInt() != filial || !ok || !produtos.contains(produto))
                     return;
                 const Documento d = porLanc.value(q.value(0).toInt());
                 ItemNota n;
                 ItemVendaFabricante &i = n.item;
                 i.filial = d.filial;
                 i.data = d.data;
                 i.documento = d.numero;
                 i.chave = d.chave;
                 i.cliente = d.cliente;
                 i.produto = produto;
                 // The indexes follow the SELECT above: a column added in its middle would shift
                 // the ones read after it.
                 i.qtd = q.value(2).toDouble();
                 i.unitario = q.value(3).toDouble();
                 i.total = q.value(4).toDouble();
                 i.desconto = q.value(5).toDouble();
                 i.ipi = q.value(6).toDouble();
                 i.pis = q.value(7).toDouble();
                 i.cofins = q.value(8).toDouble();
                 i.icms = q.value(9).toDouble();
                 i.icmsSt = q.value(10).toDouble();
                 i.cfop = texto(q, 11).isEmpty() ? d.cfop : texto(q, 11);
                 n.pedido = q.value(12).toInt();
                 pedidos.insert(n.pedido);
                 porNota[d.lanc] << n;
             });
    struct Ordem {
        int vendedor = 0, tipo = 0;
    };
    QHash<int, Ordem> ordens;
    // Zero stands for no order, so there is nothing to look up, and those items fall out in the
    // loop below.
    pedidos.remove(0);
    // No filter by period, branch or situation: an invoice of March may come from an order of
    // February, which still supplies its seller and type.
    porLotes(db, u"SELECT COD_PED, COD_VEND, TIPO_MOVTO FROM PV_PEDIDO WHERE COD_EMP = ?"
                 " AND COD_PED IN %1"_s,
             {p.empresa}, ordenados(pedidos), [&](const QSqlQuery &q) {
                 ordens.insert(q.value(0).toInt(), Ordem{q.value(1).toInt(), q.value(2).toInt()});
             });
    // Follows the sorted docs rather than the query, and takes each item by copy, so that it can
    // be completed before it is put out.
    for (const Documento &d : docs)
        for (ItemNota n : porNota.value(d.lanc)) {
            if (!ordens.contains(n.pedido))
                continue;
            const Ordem o = ordens.value(n.pedido);
            // The type filter for invoices happens here, item by item, so one invoice can be taken
            // in part when its items come from orders of different types.
            if (!tipoAceito(p.tiposMovto, o.tipo))
                continue;
            n.item.vendedor = o.vendedor;
            n.item.tipoMovto = o.tipo;
            out << n.item;
        }
}

} // namespace

// The first list that holds the type wins: a type entered under both venda and devolucao counts as
// Venda.
ListaTipoMovto ListaDoTipoMovto(const app::ListasTiposMovimento &listas, int tipo)
{
    if (listas.venda.contains(tipo))
        return ListaTipoMovto::Venda;
    if (listas.bonificacao.contains(tipo))
        return ListaTipoMovto::Bonificacao;
    if (listas.devolucao.contains(tipo))
        return ListaTipoMovto::Devolucao;
    if (listas.transferencia.contains(tipo))
        return ListaTipoMovto::Transferencia;
    return ListaTipoMovto::Nenhuma;
}

// Items come out by branch code, then by document date and number. The early returns leave them
// empty but keep what was already read, such as the maker's CNPJ.
VendasFabricante VendasDoFabricante(db::Database &db, const PedidoVendasFabricante &p)
{
    VendasFabricante out;
    out.cnpjFabricante =
        db.scalar(u"SELECT CNPJ FROM CE_FABRICANTE WHERE COD_EMP = ? AND COD_FABRIC = ?"_s,
                  {p.empresa, p.fabricante})
            .toString()
            .trimmed();
    // Without branches or with an empty list of types nothing can match, and the IN list below
    // needs at least one branch. An absent list of types goes on, since it restricts nothing.
    if (p.filiais.isEmpty() || (p.tiposMovto && p.tiposMovto->isEmpty()))
        return out;
    // The company comes first because its mark stands before the IN list.
    QVariantList valores{p.empresa};
    for (int f : p.filiais)
        valores << f;
    QSqlQuery f = db.exec(u"SELECT COD_DIV, CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV IN "_s +
                              marcas(p.filiais.size()),
                          valores);
    // Works with the branches found in TDIVISAO, not the ones asked for: an unknown code is
    // dropped, and one asked for twice is read once, so its sales are not doubled.
    QList<int> filiais;
    while (f.next()) {
        filiais << f.value(0).toInt();
        out.cnpjFiliais.insert(f.value(0).toInt(), texto(f, 1));
    }
    // The query has no ORDER BY, so the order of the branches is fixed here.
    std::sort(filiais.begin(), filiais.end());
    out.produtos = produtosDoFabricante(db, p.empresa, p.fabricante);
    // Without products no item could pass, so the documents are not read at all.
    if (out.produtos.isEmpty())
        return out;
    for (int filial : filiais) {
        QList<Documento> docs =
            p.porPedidos ? pedidosDaFilial(db, p, filial) : notasDaFilial(db, p, filial);
        ordena(docs);
        // Must follow the same choice as the reading above: lanc is an order code in one case and
        // an invoice key in the other.
        if (p.porPedidos)
            itensDosPedidos(db, p, docs, out.produtos, out.itens);
        else
            itensDasNotas(db, p, docs, out.produtos, out.itens);
    }
    return out;
}

// Customers by code, with activity, city, network, seller and supervisor. The LEFT JOINs keep a
// customer who lacks any of these and leave the fields empty. The supervisor is reached through
// the seller, so without a seller there is none. Codes that are not registered have no entry in
// the result.
QHash<int, ClienteFabricante> ClientesFabricante(db::Database &db, int empresa,
                                                 const QList<int> &codigos)
{
    QHash<int, ClienteFabricante> out;
    porLotes(db,
             u"SELECT C.COD_CLI, C.CNPJ, C.RAZAO_SOCIAL, A.DESCRICAO, C.CEP, C.ENDERECO, C.NUMERO,"
             " C.UF, CI.DESCRICAO, C.ATIVO, C.VENDEDOR, V.NOME, V.CPF, V.EMAIL, V.CELULAR,"
             " V.COD_SUP_VDA, S.NOME, R.DESCRICAO, C.COD_CLASS, C.NOME_FANTASIA, C.BAIRRO,"
             " C.EMAIL, C.DT_CADASTRO FROM TCLIENTES C"
             " LEFT JOIN TATIVIDADES A ON A.COD_EMP = C.COD_EMP AND A.COD_ATIV = C.ATIVIDADE"
             " LEFT JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
             " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = C.COD_EMP AND V.COD_VEND = C.VENDEDOR"
             " LEFT JOIN SUPERVISOR_VENDAS S ON S.COD_EMP = V.COD_EMP"
             " AND S.COD_SUP_VDA = V.COD_SUP_VDA"
             " LEFT JOIN TREDES R ON R.COD_EMP = C.COD_EMP AND R.CODIGO = C.REDE"
             " WHERE C.COD_EMP = ? AND C.COD_CLI IN %1"_s,
             {empresa}, codigos, [&](const QSqlQuery &q) {
                 ClienteFabricante c;
                 c.codigo = q.value(0).toInt();
                 c.cnpj = texto(q, 1);
                 c.razaoSocial = texto(q, 2);
                 c.atividade = texto(q, 3);
                 c.cep = texto(q, 4);
                 c.endereco = texto(q, 5);
                 c.numero = texto(q, 6);
                 c.uf = texto(q, 7);
                 c.municipio = texto(q, 8);
                 // Only an N makes a customer inactive; NULL or blank counts as active.
                 c.ativo = texto(q, 9) != u"N";
                 c.vendedor = q.value(10).toInt();
                 c.nomeVendedor = texto(q, 11);
                 c.cpfVendedor = texto(q, 12);
                 c.emailVendedor = texto(q, 13);
                 c.celularVendedor = texto(q, 14);
                 c.supervisor = q.value(15).toInt();
                 c.nomeSupervisor = texto(q, 16);
                 c.rede = texto(q, 17);
                 c.classificacao = texto(q, 18);
                 c.nomeFantasia = texto(q, 19);
                 c.bairro = texto(q, 20);
                 c.email = texto(q, 21);
                 // Kept as the text the column converts to, without reading it as a date.
                 c.dtCadastro = texto(q, 22);
                 out.insert(c.codigo, c);
             });
    return out;
}

// Returns the first refusal found, with the field it concerns, or nothing when the generation may
// go on. The order of the checks decides which message the user sees when several things are
// wrong.
std::optional<RecusaGeracao> ConfereGeracaoFabricante(const QString &integracao,
                                                      const EscolhaGeracao &e)
{
    using C = CampoGeracao;
    // Points at no field, because the folder is set in the integration's parameters, as the
    // message says.
    if (e.pasta.trimmed().isEmpty())
        return RecusaGeracao{u"Necessário selecionar um diretório para a geração do arquivo, nos"
                             " parâmetros da Integração %1."_s.arg(integracao),
                             C::Nenhum};
    if (!e.comFilial)
        return RecusaGeracao{u"Selecione pelo menos uma Filial!"_s, C::Filial};
    if (!e.comFabricante)
        return RecusaGeracao{u"Fabricante não posicionado."_s, C::Fabricante};
    if (!e.comTipo)
        return RecusaGeracao{u"Selecione o Tipo de Exportação"_s, C::Tipo};
    // Movement types matter only when sales are exported, so the other exports pass without them.
    // One arg() fills both places marked %1.
    if (e.vendas && e.semTiposMovto)
        return RecusaGeracao{u"Vincule ao menos um Tipo de Movimento aos parâmetros %1 para gerar"
                             " o arquivo! Caminho: Comercial - Vendas - Integração FV - %1 -"
                             " Parâmetros"_s.arg(integracao),
                             C::Nenhum};
    return std::nullopt;
}

// The company's branch codes in ascending order; empty when it has no branch.
QList<int> FiliaisDaEmpresa(db::Database &db, int empresa)
{
    QSqlQuery q =
        db.exec(u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s, {empresa});
    QList<int> out;
    while (q.next())
        out << q.value(0).toInt();
    return out;
}

// The result follows the branch code, not the order asked for: 3 and 1 come back as 1 and 3. A
// code the company does not have is left out.
QList<QPair<int, QString>> CnpjsDasFiliais(db::Database &db, int empresa,
                                           const QList<int> &filiais)
{
    QList<QPair<int, QString>> out;
    // An empty IN list would not be valid SQL.
    if (filiais.isEmpty())
        return out;
    QVariantList valores{empresa};
    for (int d : filiais)
        valores << d;
    QSqlQuery f = db.exec(u"SELECT COD_DIV, CNPJ FROM TDIVISAO WHERE COD_EMP = ? AND COD_DIV IN"
                          " (%1) ORDER BY COD_DIV"_s.arg(
                              QStringList(filiais.size(), u"?"_s).join(u", "_s)),
                          valores);
    while (f.next())
        out.append({f.value(0).toInt(), f.value(1).toString().trimmed()});
    return out;
}

// The maker's products as pairs in ascending code, a list rather than a hash so that the order is
// kept. With ativos, products that have a deactivation date are left out.
QList<QPair<int, ProdutoFabricante>> ProdutosDoFabricante(db::Database &db, int empresa,
                                                          int fabricante, bool ativos)
{
    // The %1 takes one of two fixed texts, the extra condition or nothing; the values themselves
    // are bound.
    QSqlQuery q = db.exec(u"SELECT COD_PROD, PROCODBAR, DESCRICAO, UNID, PE_QTD FROM CE_PRODUTOS"
                          " WHERE COD_EMP = ? AND FABRICANTE = ?%1"_s.arg(
                              ativos ? u" AND DT_DESATIVACAO IS NULL"_s : QString()),
                          {empresa, fabricante});
    QList<QPair<int, ProdutoFabricante>> out;
    // A NULL PE_QTD is read as 1, but a stored 0 stays 0.
    while (q.next())
        out.append({q.value(0).toInt(),
                    ProdutoFabricante{texto(q, 1), texto(q, 2), texto(q, 3),
                                      q.value(4).isNull() ? 1.0 : q.value(4).toDouble()}});
    std::sort(out.begin(), out.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    return out;
}

// A customer usually has several items, so the codes go through a set and each one is looked up
// once.
QHash<int, ClienteFabricante> ClientesDasVendas(db::Database &db, int empresa,
                                                const VendasFabricante &vendas)
{
    QSet<int> codigos;
    for (const ItemVendaFabricante &i : vendas.itens)
        codigos.insert(i.cliente);
    return ClientesFabricante(db, empresa, QList<int>(codigos.begin(), codigos.end()));
}

// One entry for each branch and customer that appear together in the sales, sorted by branch and
// then customer. Items of (2, 100), (1, 100) and (2, 100) give (1, 100) and (2, 100), so a
// customer of two branches is listed under both.
QList<QPair<int, ClienteFabricante>> ClientesPorFilial(db::Database &db, int empresa,
                                                       const VendasFabricante &vendas,
                                                       bool ativos)
{
    // The set answers whether a pair was already taken; the list holds the pairs so that they can
    // be sorted.
    QSet<QPair<int, int>> vistos;
    QList<QPair<int, int>> pares;
    for (const ItemVendaFabricante &i : vendas.itens)
        if (!vistos.contains({i.filial, i.cliente})) {
            vistos.insert({i.filial, i.cliente});
            pares << QPair<int, int>(i.filial, i.cliente);
        }
    std::sort(pares.begin(), pares.end());
    const QHash<int, ClienteFabricante> clientes = ClientesDasVendas(db, empresa, vendas);
    QList<QPair<int, ClienteFabricante>> out;
    for (const auto &[filial, codigo] : pares) {
        // A customer sold to but no longer registered is skipped, and so is an inactive one when
        // only active customers are wanted.
        const auto c = clientes.constFind(codigo);
        if (c == clientes.cend() || (ativos && !c->ativo))
            continue;
        out.append({filial, *c});
    }
    return out;
}

} // namespace tarvo::integrations
