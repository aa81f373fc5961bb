/*
 * Writes the sales orders, receivables, stock entries and invoices that go with the loading,
 * reloading and closing of a ready-delivery load. Each public routine that touches the database
 * runs its body through `rotina`, inside a transaction, and each database step through `passo`, so
 * a failure travels as a `Falha` and comes out as false with a text. An order takes its number,
 * customer data and movement type first, then writes header and items, then moves stock, and last
 * creates the receivable by calling another public routine within the same work. Item lists built
 * from the load's rows keep the row positions as item numbers, and the stock entry relies on that
 * to get back to the source row. Conflicts that can be run again are not turned into texts: they
 * leave as exceptions for the caller's transaction.
 */
#include "retail/documentos_pronta_entrega.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_from_order.h"
#include "receivables/titulo_pedido.h"
#include "sales/regras_pedido.h"
#include "stock/entrada_estoque.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>
#include <QVariantMap>

#include <vector>

namespace tarvo::retail {

namespace {

using namespace Qt::StringLiterals;

// Why a routine stopped: the refusal's text, or the failed step's with the database's words.
struct Falha {
    // Becomes the caller's `mensagem` word for word. The type stays inside these routines, because
    // `rotina` catches it before a public method returns.
    QString texto;
};

// Since it does not return, the code after a refusing check can rely on the condition: after `if
// (!q.next()) recusa(...)` the query stands on a row.
[[noreturn]] void recusa(const QString &texto)
{
    throw Falha{texto};
}

// Runs one step; a database failure stops the routine with the step's text. A lost race is the
// caller's transaction's to run again.
template <class Step> auto passo(const QString &texto, Step &&step)
{
    // Hands back whatever the step returns, so a step can yield a number, a plan or nothing. Work
    // done by a step before it failed is not undone here; that is left to the transaction opened
    // in `rotina`.
    try {
        return step();
    } catch (const Falha &) {
        // A refusal raised inside the step already has its full text, so it goes on as it is,
        // without the step's text put before it.
        throw;
    } catch (const std::exception &e) {
        // Rethrown as the same exception, not as a `Falha`: `rotina` would turn a `Falha` into a
        // false result, and whoever holds the transaction could no longer tell that the work may
        // be run again.
        if (db::isTransientConflict(e))
            throw;
        throw Falha{texto + u"\rMsg.Original: "_s + db::originalMessage(e)};
    }
}

// Runs a routine's body in the caller's transaction (alone, in one of its own, which a failure
// rolls back): true, or false with its text in `mensagem`.
template <class Body> bool rotina(db::Database &db, QString &mensagem, Body &&body)
{
    // Cleared first, so a text left by an earlier call is not read as this one's. When one routine
    // calls another, it therefore passes a text of its own and not its `mensagem`.
    mensagem.clear();
    try {
        // Declared inside the try block, so a failure in the body destroys the transaction
        // uncommitted before the handler runs.
        db::Transaction tx(db);
        body();
        tx.commit();
        return true;
    } catch (const Falha &f) {
        mensagem = f.texto;
        return false;
    }
}

double quantidade(double q)
{
    return ArredondaValor(q, 3);
}

// Two decimals for money. Unit prices are rounded before they are multiplied and the product is
// rounded again, so a line's total can be worked out again from the unit price that was written.
double valor(double v)
{
    return ArredondaValor(v, 2);
}

// The customer's seller and payment term, and the term's interval (steps 2–4 of an order).
struct ClientePedido {
    int vendedor = 0;
    int condicao = 0;
    // Days added to the order's date to get its due date; 0 is refused when it is read.
    int intervalo = 0;
};

// Reads the customer, then the payment term that the customer points to, so the second query
// depends on the first check having passed. Returns with seller and term of at least 1 and an
// interval other than 0, or stops the routine.
ClientePedido leClientePedido(db::Database &db, int empresa, int cliente)
{
    ClientePedido c;
    passo(u"ERRO ao obter dados do cliente para geração do pedido de venda!"_s, [&] {
        QSqlQuery q = db.exec(u"SELECT VENDEDOR, CPG FROM TCLIENTES WHERE COD_EMP = ? AND "
                              "COD_CLI = ?"_s,
                              {empresa, cliente});
        if (!q.next())
            recusa(u"NÃO foi possível obter dados de cliente para geração do pedido de venda! "
                   "Entre em contato com o suporte técnico."_s);
        c.vendedor = q.value(0).toInt();
        c.condicao = q.value(1).toInt();
    });
    // A null column reads as 0 through toInt(), so this refuses fields left blank as well as zero
    // or negative codes.
    if (c.vendedor < 1 || c.condicao < 1)
        recusa(u"Dados incompletos de vendedor e/ou condição de pagamento no cadastro do "
               "cliente "_s +
               QString::number(cliente) + u" para geração do pedido de venda!"_s);
    passo(u"ERRO ao obter intervalo da condição de pagamento!"_s, [&] {
        QSqlQuery q = db.exec(u"SELECT INTERVALO FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ?"_s,
                              {empresa, c.condicao});
        if (!q.next())
            recusa(u"Não foi possível obter detalhes da condição de pagamento do pedido de "
                   "venda!"_s);
        c.intervalo = q.value(0).toInt();
    });
    // A null interval also reads as 0 and is refused, so a term stored with an interval of 0
    // cannot be used for these orders.
    if (c.intervalo == 0)
        recusa(u"Informações incompletas sobre a condição de pagamento do pedido de venda"_s);
    return c;
}

// Returns a number of at least 1 or stops the routine. It runs in the routine's transaction, ahead
// of the inserts that use the number as their key.
int proximoPedido(db::Database &db, int empresa)
{
    return passo(u"ERRO ao obter próximo código para pedido de venda!"_s, [&] {
        QString falha;
        const int numero = sales::GeraNumeroPedidoVenda(db, empresa, falha);
        // The generator reports failure through its text, so this is looked at before the number.
        // It is thrown as an Error and not through `recusa`, which keeps it apart from the
        // refusals `passo` lets through unchanged.
        if (!falha.isEmpty())
            throw Error(falha);
        if (numero < 1)
            recusa(u"NÃO foi possível obter próximo número de pedido de venda! Entre em contato "
                   "com o suporte técnico."_s);
        return numero;
    });
}

// One item of an order as it is written.
struct ItemPedido {
    // Position of the source row plus 1, not the position in this list; numbers may skip where a
    // row was left out.
    int item = 0;
    int produto = 0;
    QString unid;
    double qtd = 0;
    double vrUnit = 0;
    double vrTotal = 0;
    double vrCusto = 0; // unit cost
};

// Running sums of the items' rounded line values. `venda` is the order's value, the receivable's
// total and the stock entry's products value; `custo` goes to the order's header alone.
struct TotaisPedido {
    double venda = 0;
    double custo = 0;
};

// Writes the header and a copy of the customer's delivery address. The totals must be complete
// before this is called, since nothing updates the header afterwards; that is why the items are
// built first and inserted later.
void gravaCabecalhoPedido(db::Database &db, const PedidoProntaEntrega &p, int numero,
                          const ClientePedido &c, const TotaisPedido &totais)
{
    passo(u"ERRO ao inserir pedido de venda!"_s, [&] {
        // Dates are bound at midnight. The same day serves as order and delivery date, and the due
        // date adds the term's interval: 10 March with an interval of 28 falls due on 7 April.
        const QDateTime dia(p.data, QTime(0, 0));
        db.exec(u"INSERT INTO PV_PEDIDO (COD_EMP, COD_PED, COD_DIV, COD_CLI, DATA, SITUACAO, "
                "FLAG, DT_ENTREGA, DT_VECTO, USUARIO_CADASTRO, DATA_HORA_CADASTRO, COD_PAGTO, "
                "GERAUTNF, TIPO_MOVTO, COD_VEND, OBS, AUTORIZACAO, VR_PEDIDO, VR_CUSTO) VALUES "
                "(?, ?, ?, ?, ?, 'F', 'N', ?, ?, ?, ?, ?, '0', ?, ?, ?, 'SEMGERVDA', ?, ?)"_s,
                {p.empresa, numero, p.filial, p.cliente, dia, dia, dia.addDays(c.intervalo),
                 p.usuario.nome, db.serverDateTime(), c.condicao, p.tipoMovto, c.vendedor,
                 ObservacaoProntaEntrega(p.tipo), totais.venda, totais.custo});
    });
    passo(u"ERRO ao inserir endereço do pedido de venda!"_s, [&] {
        // The address is copied into the order, so a later change to the customer's record leaves
        // it alone. Among several default delivery addresses the lowest code is taken; with none
        // the SELECT gives no row, nothing is inserted and the order goes on without an address.
        db.exec(u"INSERT INTO PV_PEDIDO_ENDERECO (COD_EMP, COD_PED, ENDERECO, NUMERO, "
                "COMPLEMENTO, BAIRRO, CIDADE, CEP, UF) SELECT ?, ?, E.ENDERECO, E.NUMERO, "
                "E.COMPLEMENTO, E.BAIRRO, E.COD_CID, E.CEP, E.UF FROM TCLIENTES_ENDERECOS E "
                "WHERE E.COD_EMP = ? AND E.COD_CLI = ? AND E.TIPO = 'E' AND E.PADRAO = 'S' "
                "AND E.COD_ENDERECO = (SELECT MIN(X.COD_ENDERECO) FROM TCLIENTES_ENDERECOS X "
                "WHERE X.COD_EMP = E.COD_EMP AND X.COD_CLI = E.COD_CLI AND X.TIPO = 'E' "
                "AND X.PADRAO = 'S')"_s,
                {p.empresa, numero, p.empresa, p.cliente});
    });
}

// Sale items (TIPO_OPER 'VDA'), as the invoice of the order reads them.
void gravaItensPedido(db::Database &db, int empresa, int numero, int filial,
                      const QList<ItemPedido> &itens)
{
    // The ordered and the requested quantity get the same value, and `filial` becomes the branch
    // whose physical stock the item refers to. An empty list inserts nothing and is not an error.
    passo(u"ERRO ao inserir itens do pedido de venda!"_s, [&] {
        for (const ItemPedido &i : itens)
            db.exec(u"INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, "
                    "QTD_SOLIC, VR_UNIT, VR_TOTAL, VR_CUSTO, DESCONTO, COMISSAO, CANCELADO, "
                    "COD_FIL_EST_FISICO, TIPO_OPER) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, "
                    "'N', ?, 'VDA')"_s,
                    {empresa, numero, i.item, QString::number(i.produto), i.unid, i.qtd, i.qtd,
                     i.vrUnit, i.vrTotal, i.vrCusto, filial});
    });
}

// The items the rows cover, at the item numbers of their rows, and their totals.
QList<ItemPedido> itensCobertos(const QList<ProdutoCarregamento> &produtos, TotaisPedido &totais)
{
    QList<ItemPedido> itens;
    // A row enters with what it adds to earlier loadings. With QTD 10, QTD_CARREG_ANT 4 and a
    // price of 2.50, the item has quantity 6 and total 15.00. If no row qualifies the list is
    // empty and the totals keep their values.
    for (qsizetype n = 0; n < produtos.size(); ++n) {
        const ProdutoCarregamento &p = produtos[n];
        const double q = p.quantidadeCoberta();
        // Rows with nothing new, or with less than was loaded before, are skipped.
        if (q <= 0)
            continue;
        ItemPedido i;
        // Numbered by row, so rows 1 and 3 with row 2 skipped give items 1 and 3. Renumbering them
        // 1 and 2 would break `produtos[i.item - 1]` in the stock entry.
        i.item = int(n + 1);
        i.produto = p.COD_PROD;
        i.unid = p.UNID;
        i.qtd = q;
        i.vrUnit = valor(p.VR_VENDA);
        i.vrTotal = valor(i.vrUnit * q);
        i.vrCusto = valor(p.VR_COMPRA);
        // Adds the already rounded line total and rounds the sum again, so the header agrees with
        // the sum of the written lines and no binary residue builds up.
        totais.venda = valor(totais.venda + i.vrTotal);
        totais.custo = valor(totais.custo + valor(i.vrCusto * q));
        itens << i;
    }
    return itens;
}

// Asks for the stock rows of all the items in one call, ahead of the first movement, instead of
// one by one as the movements reach them. It has to run inside the routine's transaction, in the
// same step as the movements it protects.
void travaEstoque(db::Database &db, int empresa, const QList<ItemPedido> &itens)
{
    QList<int> produtos;
    for (const ItemPedido &i : itens)
        produtos << i.produto;
    stock::lockStockRows(db, empresa, produtos);
}

// Returns the movement type's flag trimmed and not empty. A blank or null flag is refused and not
// taken as "no", because the flag decides whether the order gets a receivable.
QString habFinanceiro(db::Database &db, int empresa, int tipoMovto)
{
    QString hab;
    passo(u"ERRO ao obter detalhes do tipo de movimento utilizado no pedido de venda!"_s, [&] {
        QSqlQuery q = db.exec(u"SELECT HAB_FINANCEIRO FROM VD_TIPOMOVTO WHERE COD_EMP = ? AND "
                              "COD_TIPO_OP = ?"_s,
                              {empresa, tipoMovto});
        if (!q.next())
            recusa(u"Não foi possível encontrar detalhes do tipo de movimento! Entre em contato "
                   "com o suporte técnico."_s);
        hab = q.value(0).toString().trimmed();
    });
    if (hab.isEmpty())
        recusa(u"Informação de financeiro no tipo de movimento está incompleta! Entre em "
               "contato com o suporte técnico."_s);
    return hab;
}

// Body of the sales order, to be run inside `rotina`. The customer and the movement type are
// checked before the first insert, and the items are built before the header because the header
// carries their totals.
void geraPedido(db::Database &db, const PedidoProntaEntrega &p,
                const QList<ProdutoCarregamento> &produtos, DocumentosCarregamento &documentos)
{
    const int numero = proximoPedido(db, p.empresa);
    const ClientePedido c = leClientePedido(db, p.empresa, p.cliente);
    const QString financeiro = habFinanceiro(db, p.empresa, p.tipoMovto);
    TotaisPedido totais;
    const QList<ItemPedido> itens = itensCobertos(produtos, totais);
    gravaCabecalhoPedido(db, p, numero, c, totais);
    gravaItensPedido(db, p.empresa, numero, p.filial, itens);
    // One 'S' movement for each item, for the same quantity that was written on the order. The
    // history text names the order and branch, so a stock movement can be traced back to them.
    passo(u"ERRO ao movimentar estoque dos produtos pelo pedido de venda!"_s, [&] {
        travaEstoque(db, p.empresa, itens);
        const QString historico = u"Faturamento pelo pedido de venda %1 (Pronta Entrega) "
                                  "filial %2"_s.arg(numero)
                                      .arg(p.filial);
        for (const ItemPedido &i : itens)
            stock::MovimentaEstoque(db, p.empresa, p.filial, i.produto, i.unid, u"S"_s, i.qtd,
                                    historico, p.usuario.apelido, u"0"_s, u"N"_s, u"S"_s);
    });
    documentos.COD_DIV_PED = p.filial;
    documentos.COD_PED = numero;
    // With another flag the work ends here successfully: the order and its stock movements stand,
    // without a receivable.
    if (financeiro != "S"_L1)
        return;
    // A text of its own for the inner routine, which clears the text it is given and reports its
    // refusals there instead of throwing.
    QString falha;
    // The receivable takes the customer's term and seller and the total just written on the
    // header, so order and title agree in value.
    const bool gerado = passo(u"ERRO ao gerar financeiro do pedido de venda!"_s, [&] {
        return GeraFinanceiroPedidoProntaEntrega(db,
                                                 {.empresa = p.empresa,
                                                  .pedido = numero,
                                                  .filial = p.filial,
                                                  .cliente = p.cliente,
                                                  .condicao = c.condicao,
                                                  .vendedor = c.vendedor,
                                                  .data = p.data,
                                                  .total = totais.venda,
                                                  .usuario = p.usuario.nome},
                                                 falha);
    });
    // The inner routine has turned its failure into false, so it is raised again here. Without
    // this the outer routine would commit the order and the stock movements with no receivable.
    if (!gerado)
        recusa(falha);
}

} // namespace

// Chooses the text by the kind of operation. A kind other than loading or closing, an empty one
// included, gets the reload text.
QString ObservacaoProntaEntrega(const QString &tipo)
{
    if (tipo == QLatin1String(kTipoCarregamento))
        return u"GERADO PELO CARREGAMENTO DA PRONTA ENTREGA."_s;
    if (tipo == QLatin1String(kTipoEncerramento))
        return u"GERADO PELO ENCERRAMENTO DA PRONTA ENTREGA."_s;
    return u"GERADO PELA RECARGA DA PRONTA ENTREGA."_s;
}

// What this loading adds to the earlier ones: 10 now and 4 before give 6. The result may be 0 or
// negative; `itensCobertos` drops such rows.
double ProdutoCarregamento::quantidadeCoberta() const
{
    return quantidade(QTD - QTD_CARREG_ANT);
}

// True means the body ran and its commit went through; on false, `mensagem` holds the reason.
bool GeraPedidoVendaProntaEntrega(db::Database &db, const PedidoProntaEntrega &pedido,
                                  const QList<ProdutoCarregamento> &produtos,
                                  DocumentosCarregamento &documentos, QString &mensagem)
{
    return rotina(db, mensagem, [&] { geraPedido(db, pedido, produtos, documentos); });
}

// Writes one title of type 'PD', numbered with the order's own number, and one row for each
// installment of the payment term. It can be called alone or, as `geraPedido` does, inside a
// routine already running.
bool GeraFinanceiroPedidoProntaEntrega(db::Database &db, const FinanceiroProntaEntrega &t,
                                       QString &mensagem)
{
    return rotina(db, mensagem, [&] {
        passo(u"ERRO ao inserir financeiro do pedido de venda!"_s, [&] {
            db.exec(u"INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA, "
                    "VALOR, COD_PAGTO, BOLETO, SITUACAO, SERIE, USUARIO_INC, DT_INC, OPERACAO, "
                    "COD_VEND) VALUES (?, ?, 'PD', ?, ?, ?, ?, ?, 'N', 'A', '0', ?, ?, 'E', ?)"_s,
                    {t.empresa, t.pedido, t.filial, t.cliente, QDateTime(t.data, QTime(0, 0)),
                     valor(t.total), t.condicao, t.usuario, db.serverDateTime(), t.vendedor});
        });
        // Shared by the two steps below, reading the term and splitting the total, so both report
        // a failure with the same text.
        const QString plano =
            u"ERRO ao pesquisar detalhes da condição de pagamento do pedido de venda!"_s;
        const commercial::PlanoCondicao condicao =
            passo(plano, [&] { return commercial::LePlanoCondicao(db, t.empresa, t.condicao); });
        // A term without installments would leave a title with nothing to collect, so it is
        // refused. The title inserted above is then undone with the transaction.
        if (condicao.parcelas.empty())
            recusa(u"Não foi possível obter parcelas da condição de pagamento para geração do "
                   "financeiro do pedido de venda!"_s);
        // Splits the same rounded total that was written on the title, by the percentages of the
        // plan just read.
        const std::vector<double> valores = passo(plano, [&] {
            return commercial::RateiaPorPercentuais(valor(t.total), condicao.percentuais());
        });
        passo(u"ERRO ao inserir parcelas do financeiro do pedido de venda!"_s, [&] {
            // `valores` and `condicao.parcelas` are walked by one index: share n belongs to
            // installment n. Sorting or filtering one of them alone would put amounts on the wrong
            // due dates.
            for (std::size_t n = 0; n < condicao.parcelas.size(); ++n) {
                const commercial::ParcelaCondicao &p = condicao.parcelas[n];
                // Each due date is worked out from the title's date and the installment's own
                // settings, not from the installment before it.
                const QDate vencimento =
                    receivables::RetornaVencimento(db, t.data, condicao.tipoVencimento, p.parcela,
                                                   p.intervalo, p.diaSemanaVenc, p.diaFixoVenc);
                // Bound twice below: at creation the current and the original due date are the
                // same.
                const QDateTime dia(vencimento, QTime(0, 0));
                db.exec(u"INSERT INTO CR_PARCELAS (COD_EMP, TITULO, TIPO, PARCELA, VR_PAR, "
                        "DT_VECTO, DT_VECTO_ORIG, SITUACAO, SERIE, COD_DIV) VALUES "
                        "(?, ?, 'PD', ?, ?, ?, ?, 'A', '0', ?)"_s,
                        {t.empresa, t.pedido, p.parcela, valores[n], dia, dia, t.filial});
            }
        });
    });
}

// Writes a stock entry into the branch with the same covered quantities an order would take from
// the rows. Its values come from the sale price, through `vrUnit` and `totais.venda`; the cost
// total that `itensCobertos` also fills is not written here.
bool GeraLancamentoEntradaProntaEntrega(db::Database &db, const EntradaProntaEntrega &e,
                                        const QList<ProdutoCarregamento> &produtos,
                                        DocumentosCarregamento &documentos, QString &mensagem)
{
    return rotina(db, mensagem, [&] {
        const int lanc = passo(u"ERRO ao obter próximo número de lançamento de entrada!"_s,
                               [&] { return stock::ProximoLancamentoEntrada(db, e.empresa); });
        int cpg = 0;
        passo(u"ERRO ao obter dados do fornecedor para geração do lançamento de entrada!"_s, [&] {
            QSqlQuery q =
                db.exec(u"SELECT CPG FROM TFORNECEDOR WHERE COD_EMP = ? AND COD_FORN = ?"_s,
                        {e.empresa, e.fornecedor});
            if (!q.next())
                recusa(u"Não foi possível obter dados do fornecedor para geração do lançamento "
                       "de entrada!"_s);
            cpg = q.value(0).toInt();
        });
        // A null term reads as 0 and is refused as well. The check comes before the header, which
        // stores the term.
        if (cpg == 0)
            recusa(u"Não há condição de pagamento relacionada ao cadastro do fornecedor!"_s);
        TotaisPedido totais;
        const QList<ItemPedido> itens = itensCobertos(produtos, totais);
        const QDateTime dia(e.data, QTime(0, 0));
        passo(u"ERRO ao inserir lançamento de entrada para a filial da pronta entrega!"_s, [&] {
            // Columns are given by name. The three dates are the same day at midnight, while the
            // inclusion stamp is the database server's time. Both products totals receive the sum
            // of the item totals.
            QVariantMap h{{u"COD_EMP"_s, e.empresa},
                          {u"LANC"_s, lanc},
                          {u"DATA"_s, dia},
                          {u"DT_EMISSAO"_s, dia},
                          {u"DT_SAIDA"_s, dia},
                          {u"COD_DIV"_s, e.filial},
                          {u"COD_FORN"_s, e.fornecedor},
                          {u"DOC"_s, e.documento},
                          {u"CFOP"_s, e.cfop},
                          {u"CPG"_s, cpg},
                          {u"TIPO"_s, u"2"_s},
                          {u"COBRANCA"_s, u"S"_s},
                          {u"FISCAL"_s, u"N"_s},
                          {u"OBS"_s, ObservacaoProntaEntrega(e.tipo)},
                          {u"FLAG"_s, u"F"_s},
                          {u"MODELO"_s, u"PE"_s},
                          {u"SERIE"_s, u"0"_s},
                          {u"EMITENTE"_s, u"P"_s},
                          {u"ESPECIE"_s, u"NF"_s},
                          {u"USUARIO_INC"_s, e.usuario.nome},
                          {u"DATA_INC"_s, db.serverDateTime()},
                          {u"VR_PRODUTOS"_s, totais.venda},
                          {u"VLR_TOT_PRODUTOS"_s, totais.venda}};
            // Flags given an explicit 'N', kept in a list so that the map above shows just the
            // columns with a value of their own.
            for (const char *sim : {"ESTOQUE_NF", "NF_USOCONSUMO", "NF_COMPLEMENTAR",
                                    "INTEGRADO_STORE", "INTEGRA_STORE"})
                h.insert(QString::fromLatin1(sim), u"N"_s);
            // The entry carries no tax, freight, insurance, expenses or discount, and each of
            // those columns is given as 0.
            for (const char *zero :
                 {"VR_ICMS", "BC_ICMS", "VLR_TOT_IPI", "ST_BASE_ICMS", "ST_VR_ICMS",
                  "ST_ICMS_ANTECIP", "VR_LV_CONTABIL", "VR_LV_BASE_CALC_ICMS", "VR_LV_OUTRAS",
                  "VR_LV_ISENTAS", "VR_LV_ICMS", "VR_PIS", "VR_COFINS", "VR_FRETE", "VR_SEGURO",
                  "VR_DESP_ACESSORIAS", "VR_DESCONTO"})
                h.insert(QString::fromLatin1(zero), 0.0);
            stock::GravaCabecalhoEntrada(db, h);
        });
        passo(u"ERRO ao inserir itens no lançamento de entrada!"_s, [&] {
            for (const ItemPedido &i : itens) {
                // The item number leads back to the source row for the goods' origin, which
                // `ItemPedido` does not carry. With items 1 and 3, the second item reads
                // `produtos[2]`; its position in `itens` would give the skipped row.
                QVariantMap m{{u"COD_EMP"_s, e.empresa},
                              {u"LANC"_s, lanc},
                              {u"ITEM"_s, i.item},
                              {u"PRODUTO"_s, QString::number(i.produto)},
                              {u"QTD"_s, i.qtd},
                              {u"VRUNIT"_s, i.vrUnit},
                              {u"FLAG"_s, QString()},
                              {u"COD_FIL_EST_FISICO"_s, e.filial},
                              {u"CST"_s, u"00"_s},
                              {u"VR_TOTAL"_s, i.vrTotal},
                              {u"CST_PIS"_s, u"00"_s},
                              {u"CST_COFINS"_s, u"00"_s},
                              {u"ORIG_MERC"_s, produtos[i.item - 1].ORIG_MERC},
                              {u"CST_IPI"_s, u"XX"_s},
                              {u"COD_ENQUAD_IPI"_s, u"999"_s}};
                // As in the header, taxes and charges are given as 0, so the line's value is
                // quantity times unit price alone.
                for (const char *zero : {"ICMS",
                                         "RED_BASE_ICMS",
                                         "PERC_IPI",
                                         "VLR_IPI",
                                         "ST_PERC_MVA",
                                         "ST_ALIQ_ICMS_INTERNA",
                                         "ST_RED_BC_OPER_PROP",
                                         "VR_LV_CONTABIL",
                                         "VR_LV_BASE_CALC_ICMS",
                                         "VR_LV_OUTRAS",
                                         "VR_LV_ISENTAS",
                                         "VR_LV_ICMS",
                                         "ALIQ_PIS",
                                         "ALIQ_COFINS",
                                         "VR_PIS",
                                         "VR_COFINS",
                                         "BC_ICMS_ST",
                                         "VR_ICMS_ST",
                                         "BC_IPI",
                                         "BC_PIS",
                                         "BC_COFINS",
                                         "VR_FRETE",
                                         "VR_SEGURO",
                                         "VR_DESCONTO",
                                         "VR_DESPACESS"})
                    m.insert(QString::fromLatin1(zero), 0.0);
                stock::GravaItemEntrada(db, m);
            }
        });
        // Counterpart of the order's movement: kind 'E' instead of 'S', with the rows locked first
        // in the same way and the entry's number in the history text.
        passo(u"ERRO ao movimentar o estoque do lançamento de entrada!"_s, [&] {
            travaEstoque(db, e.empresa, itens);
            const QString historico =
                u"Entrada de produto pelo lançamento %1 (Pronta Entrega) filial %2"_s.arg(lanc).arg(
                    e.filial);
            for (const ItemPedido &i : itens)
                stock::MovimentaEstoque(db, e.empresa, e.filial, i.produto, i.unid, u"E"_s, i.qtd,
                                        historico, e.usuario.apelido, u"0"_s, u"N"_s, u"S"_s);
        });
        // Filled after the last step that can refuse, so a refused entry leaves the caller's
        // structure as it was.
        documentos.COD_DIV_LANC_MOVIM = e.filial;
        documentos.COD_LANC_MOVIM = lanc;
    });
}

namespace {

// The authorised invoices on the load's delivery loads, for a return invoice's observation.
QString observacaoRetorno(db::Database &db, int empresa, int idCarregto)
{
    // Returns the sentence with the numbers joined in ascending order, such as "101, 102". It has
    // no `passo` of its own; the caller wraps it and supplies the failure text.
    QStringList numeros;
    QSqlQuery q = db.exec(
        // The load's delivery loads first, their documents by key (CROSS JOIN keeps that order
        // on SQLite): never a company's whole delivery-load documents.
        u"SELECT N.NF FROM PE_CARREGTO_ROMANEIO R CROSS JOIN LG_ROMANEIO_ITENS L CROSS JOIN "
        "NF_LANC N WHERE R.COD_EMP = ? AND R.ID_CARREGTO = ? AND L.COD_EMP = R.COD_EMP AND "
        "L.ROMID = R.COD_ROM AND L.TIPO_DOCTO = 'NF' AND N.COD_EMP = L.COD_EMP AND "
        "N.COD_DIV = L.COD_FIL AND N.NF = L.COD_PED AND N.SERIE = L.SERIE AND "
        "N.NFE_PROTOCOLO_NFE IS NOT NULL ORDER BY N.NF"_s,
        {empresa, idCarregto});
    while (q.next())
        numeros << q.value(0).toString();
    // With no authorised invoice the observation stays empty, instead of a sentence that ends
    // without numbers.
    if (numeros.isEmpty())
        return {};
    return u"Com as mercadorias, foram emitidas as Notas Fiscais de numeros, "_s +
           numeros.join(u", "_s);
}

} // namespace

// Fills the invoice request from a stored order. The join with the customers means that an order
// whose customer record is missing is refused like an order that does not exist. Fields of `nf`
// not set here keep what the caller had in them.
bool CarregaPedidoGeracaoNF(db::Database &db, int empresa, int pedido, int tratamentoFiscal,
                            invoicing::PedidoVendaNF &nf, QString &mensagem)
{
    return rotina(db, mensagem, [&] {
        passo(u"ERRO ao carregar dataset para geração da NF de embarque!"_s, [&] {
            QSqlQuery q = db.exec(
                u"SELECT P.COD_PED, P.COD_CLI, P.DATA, P.VR_PEDIDO, P.COD_DIV, P.COD_PAGTO, "
                "P.TIPO_MOVTO, P.PERC_DESC_TOTAL, P.COD_VEND, P.FLAG FROM PV_PEDIDO P "
                "JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI "
                "WHERE P.COD_EMP = ? AND P.COD_PED = ?"_s,
                {empresa, pedido});
            if (!q.next())
                recusa(u"Não foi possível encontrar o pedido de venda para a geração da NF de "
                       "embarque!"_s);
            nf.codPed = q.value(0).toInt();
            nf.codEmp = empresa;
            nf.codCli = q.value(1).toInt();
            nf.dataPedido = q.value(2).toDateTime().date();
            nf.vlrPedido = q.value(3).toDouble();
            nf.filialPedido = q.value(4).toInt();
            nf.codPagto = q.value(5).toInt();
            nf.tipoMovto = q.value(6).toInt();
            nf.percDescTotal = q.value(7).toDouble();
            nf.codVend = q.value(8).toInt();
            // Taken from the order's FLAG; `GeraNFeProntaEntrega` puts 'N' over it afterwards.
            nf.atendInterno = q.value(9).toString().trimmed();
            nf.codTratFisc = QString::number(tratamentoFiscal);
            nf.tipoInt = 0;
        });
    });
}

// Issues the invoice of an order already written and ties it to the load. Loading the order,
// generating the invoice and inserting the link share one transaction, so a refusal in a later
// step undoes the earlier ones.
bool GeraNFeProntaEntrega(db::Database &db, const NFeProntaEntrega &n, int &codLanc,
                          QString &mensagem)
{
    // Reset before anything can fail, so a refusal leaves 0 and not a number from an earlier call.
    codLanc = 0;
    return rotina(db, mensagem, [&] {
        QString observacao;
        // Just a closing looks up the invoices issued for the load; for the other kinds the
        // observation stays empty.
        if (n.tipo == QLatin1String(kTipoEncerramento))
            observacao = passo(u"ERRO ao pesquisar notas fiscais do romaneio do carregamento!"_s,
                               [&] { return observacaoRetorno(db, n.empresa, n.idCarregto); });
        int vendedor = 0;
        int condicao = 0;
        passo(u"ERRO ao pesquisar vendedor do pedido de venda para geração da NFe!"_s, [&] {
            QSqlQuery q = db.exec(u"SELECT COD_VEND, COD_PAGTO FROM PV_PEDIDO WHERE COD_EMP = ? "
                                  "AND COD_PED = ?"_s,
                                  {n.empresa, n.pedido});
            if (!q.next())
                recusa(u"Não foi possível encontrar dados do do pedido de venda para geração da "
                       "NFe."_s);
            vendedor = q.value(0).toInt();
            condicao = q.value(1).toInt();
        });
        invoicing::PedidoVendaNF nf;
        QString falha;
        // The loader returns false instead of throwing, so its text is raised again to stop this
        // routine too.
        if (!CarregaPedidoGeracaoNF(db, n.empresa, n.pedido, n.tratamentoFiscal, nf, falha))
            recusa(falha);
        // These assignments must follow the load, which sets several of the same fields from the
        // order. The customer and both branches come from the request, so the invoice may name a
        // customer or branch other than the order's.
        nf.codCli = n.cliente;
        nf.obs = observacao;
        nf.atendInterno = u"N"_s;
        nf.codVend = vendedor;
        nf.qtdVolumes = 0;
        nf.especieVolumes.clear();
        nf.filialPedido = n.filialPedido;
        nf.codPagto = condicao;
        nf.filialNF = n.filialNF;
        nf.codTransp = n.transportadora;
        nf.modalidadeFrete = u"1"_s;
        nf.dataSaida = n.data;
        nf.usuario = n.usuario;
        const int lanc = passo(u"ERRO ao gerar NF de embarque!"_s,
                               [&] { return invoicing::GeraNFPedidoVenda(db, nf, falha); });
        // The generator reports a refusal through `falha`, which the successful load above left
        // empty. The text is checked before `lanc` is used, so the link is not written with the
        // number of a refused invoice.
        if (!falha.trimmed().isEmpty())
            recusa(falha);
        passo(u"ERRO ao inserir registro de NFe na tabela de vínculo com o carregamento!"_s, [&] {
            db.exec(u"INSERT INTO PE_CARREGTO_NFE (COD_EMP, ID_CARREGTO, COD_DIV, COD_LANC, "
                    "TIPO_ER) VALUES (?, ?, ?, ?, ?)"_s,
                    {n.empresa, n.idCarregto, n.filialNF, lanc, n.tipo});
        });
        // Handed out after the link is written, as the last act of the body.
        codLanc = lanc;
    });
}

// Writes the order a return invoice is made from, with the same header and item writers as a sale.
// Unlike `geraPedido` it moves no stock and creates no receivable, and it gives back the number in
// `COD_PED_NF`, apart from the sale order's field.
bool GeraPedidoNFeRetornoProntaEntrega(db::Database &db, const PedidoProntaEntrega &p,
                                       const QList<ProdutoRetorno> &produtos,
                                       DocumentosCarregamento &documentos, QString &mensagem)
{
    return rotina(db, mensagem, [&] {
        // The return order knows two kinds only: the loading's text, else the closing's.
        PedidoProntaEntrega pedido = p;
        // A reload therefore takes the closing's observation here. The change is made on a copy,
        // used for the header alone, since the kind is read just there.
        if (pedido.tipo != QLatin1String(kTipoCarregamento))
            pedido.tipo = QString::fromLatin1(kTipoEncerramento);
        const int numero = proximoPedido(db, p.empresa);
        const ClientePedido c = leClientePedido(db, p.empresa, p.cliente);
        TotaisPedido totais;
        QList<ItemPedido> itens;
        // Each row becomes an item, numbered without gaps, even when its checked quantity is 0;
        // there is no covered-quantity filter as in `itensCobertos`. A QTD_CONF of 12.5 at 4.20
        // gives a total of 52.50.
        for (qsizetype n = 0; n < produtos.size(); ++n) {
            const ProdutoRetorno &r = produtos[n];
            ItemPedido i;
            i.item = int(n + 1);
            i.produto = r.COD_PROD;
            i.unid = r.UNID;
            i.qtd = quantidade(r.QTD_CONF);
            i.vrUnit = valor(r.VR_VENDA);
            i.vrTotal = valor(i.vrUnit * i.qtd);
            i.vrCusto = valor(r.VR_COMPRA);
            // Rounded at each addition, as for the sales order, so the header's totals match the
            // lines.
            totais.venda = valor(totais.venda + i.vrTotal);
            totais.custo = valor(totais.custo + valor(i.vrCusto * i.qtd));
            itens << i;
        }
        gravaCabecalhoPedido(db, pedido, numero, c, totais);
        gravaItensPedido(db, p.empresa, numero, p.filial, itens);
        documentos.COD_PED_NF = numero;
    });
}

} // namespace tarvo::retail
