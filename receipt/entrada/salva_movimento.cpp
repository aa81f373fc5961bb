#include "receipt/entrada/salva_movimento.h"

#include "framework/app/step_log.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_lock.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "framework/db/value_slices.h"
#include "payables/despesa_pedido.h"
#include "receipt/entrada/pedido_estorno_movimento.h"
#include "receipt/entrada/recebimento_parcial.h"
#include "receipt/entrada/titulos_exclusao_movimento.h"
#include "receipt/entrada/titulos_movimento.h"
#include "receipt/entrada/transferencia_movimento.h"
#include "receipt/entrada/validacao_entrada.h"
#include "receipt/entrada/vinculo_compras_movimento.h"
#include "receipt/livro_entrada.h"
#include "stock/entrada_estoque.h"
#include "stock/estorno_movimento.h"
#include "stock/stock_rules.h"

#include <QHash>
#include <QSqlQuery>

#include <algorithm>

namespace tarvo::receipt {

namespace {

// A numbered step that failed: its message followed by the error's own text.
class FalhaEtapa : public Error {
public:
    using Error::Error;
};

// A refusal of the save's own rules, shown as an information with no log file.
class RecusaGravacao : public Error {
public:
    using Error::Error;
};

template <class Passo> void etapa(const char *mensagem, Passo &&passo)
{
    try {
        passo();
    } catch (const FalhaEtapa &) {
        throw;
    } catch (const RecusaGravacao &) {
        throw;
    } catch (const std::exception &e) {
        throw FalhaEtapa(QString::fromUtf8(mensagem) + errorMessage(e));
    }
}

QString texto(const QVariantMap &r, const char *c)
{
    const QVariant v = r.value(QString::fromLatin1(c));
    return v.isNull() ? QString() : v.toString().trimmed();
}

int inteiro(const QVariantMap &r, const char *c)
{
    return texto(r, c).toInt();
}

double valor(const QVariantMap &r, const char *c)
{
    return r.value(QString::fromLatin1(c)).toDouble();
}

QVariantMap linha(const db::RowSet &rows, qsizetype i)
{
    QVariantMap m;
    for (const QString &c : rows.columns)
        m.insert(c.toUpper(), rows.value(i, c));
    return m;
}

struct MovimentoEstoque {
    int filial;
    QString baixa;
    int codigo; // the step's code for an entry; an exit's is 4 more
};

// The movement's stock table (stock/estorno_movimento.h), with the save's step codes.
QList<MovimentoEstoque> tabelaEstoque(const QVariantMap &h, const QVariantMap &item)
{
    QList<MovimentoEstoque> m;
    for (const stock::SaldoMovimento &s : stock::TabelaEstoqueMovimento(h, item))
        m << MovimentoEstoque{s.filial, s.baixa, 22 + s.posicao};
    return m;
}

int produtoDoItem(const QVariantMap &item)
{
    bool ok = false;
    const int p = texto(item, "PRODUTO").toInt(&ok);
    return ok ? p : 0;
}

// What the save reads of its items' products, for all of them in a few keyed statements
// rather than one per item: the unit its stock moves in and the stored purchase price (the
// branch's under HAB_CUSTOPORFILIAL 'S'). A product not found reads as no unit and price 0.
struct ProdutosDoMovimento {
    QHash<int, QString> unidades;
    QHash<int, double> compras;
};

ProdutosDoMovimento leProdutos(db::Database &db, const MovimentoSalvar &m, QList<int> produtos)
{
    std::sort(produtos.begin(), produtos.end());
    produtos.erase(std::unique(produtos.begin(), produtos.end()), produtos.end());
    ProdutosDoMovimento lidos;
    const bool porFilial = m.habCustoPorFilial == QLatin1String("S");
    // Slices of a hundred: the driver finds each bound value by its name, in a time that grows
    // with the square of the values of one statement.
    constexpr qsizetype porComando = 100;
    for (qsizetype de = 0; de < produtos.size(); de += porComando) {
        QVariantList codigos;
        for (const int p : produtos.mid(de, porComando))
            codigos << p;
        const QString marcas = db::placeholderList(codigos.size());
        QSqlQuery q = db.exec(QStringLiteral("SELECT COD_PROD, UNID, VR_COMPRA FROM CE_PRODUTOS"
                                             " WHERE COD_EMP = ? AND COD_PROD IN (%1)")
                                  .arg(marcas),
                              QVariantList{m.empresa} + codigos);
        while (q.next()) {
            const int produto = q.value(0).toInt();
            lidos.unidades.insert(produto, q.value(1).toString().trimmed());
            if (!porFilial)
                lidos.compras.insert(produto, q.value(2).toDouble());
        }
        q.finish();
        if (!porFilial)
            continue;
        QSqlQuery f = db.exec(QStringLiteral("SELECT COD_PROD, VR_COMPRA FROM CE_PRODUTOS_FILIAL"
                                             " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD IN"
                                             " (%1)")
                                  .arg(marcas),
                              QVariantList{m.empresa, inteiro(m.cabecalho, "COD_DIV")} + codigos);
        while (f.next())
            lidos.compras.insert(f.value(0).toInt(), f.value(1).toDouble());
    }
    return lidos;
}

// The landed unit cost an entry carries into the average: the unit value with its ST,
// freight, insurance and expenses, less its discount.
double custoUnitario(const QVariantMap &item)
{
    static const QString unitario = u"VRUNIT"_qs, st = u"VR_ICMS_ST"_qs, frete = u"VR_FRETE"_qs,
                         seguro = u"VR_SEGURO"_qs, despesas = u"VR_DESPACESS"_qs,
                         desconto = u"VR_DESCONTO"_qs;
    return item.value(unitario).toDouble() + item.value(st).toDouble() +
           item.value(frete).toDouble() + item.value(seguro).toDouble() +
           item.value(despesas).toDouble() - item.value(desconto).toDouble();
}

// One item's stock by the table: `tipo` "E" or "S"; an entry carries its landed cost.
void movimentaItem(db::Database &db, const MovimentoSalvar &m, const QVariantMap &h,
                   const QVariantMap &item, int lanc, const QString &tipo, const QString &historia,
                   bool estorno, const ProdutosDoMovimento &produtos)
{
    const int produto = produtoDoItem(item);
    const QString unidade = produtos.unidades.value(produto);
    for (const MovimentoEstoque &e : tabelaEstoque(h, item)) {
        const int codigo = e.codigo + (tipo == QLatin1String("S") && !estorno ? 4 : 0);
        const QByteArray msg = QStringLiteral("Erro ao atualizar estoque do(s) item(ns) cod(%1) "
                                              "Msg.Original: ")
                                   .arg(codigo)
                                   .toUtf8();
        etapa(msg.constData(), [&] {
            const QVariant custo = tipo == QLatin1String("E") && !estorno
                                       ? QVariant(ArredondaValor(custoUnitario(item), 4))
                                       : QVariant();
            stock::MovimentaEstoque(db, m.empresa, e.filial, produto, unidade, tipo,
                                    valor(item, "QTD"),
                                    historia + QStringLiteral("%1 filial %2").arg(lanc).arg(e.filial),
                                    m.apelido, e.baixa, QStringLiteral("N"), QStringLiteral("S"),
                                    custo);
        });
    }
}

// The stock movements of a save's items, posted together once every item is written: one
// movement after another cost the save a round of statements for each of them. Each keeps the
// step code a failure of its own would report.
struct LoteEstoque {
    QString tipo;
    QList<stock::MovimentoEstoque> movimentos;
    QList<int> codigos;
};

void acrescentaItem(LoteEstoque &lote, const QVariantMap &h, const QVariantMap &item, int lanc,
                    const QString &historia, const ProdutosDoMovimento &produtos)
{
    const int produto = produtoDoItem(item);
    const bool saida = lote.tipo == QLatin1String("S");
    const QVariant custo = saida ? QVariant() : QVariant(ArredondaValor(custoUnitario(item), 4));
    for (const MovimentoEstoque &e : tabelaEstoque(h, item)) {
        lote.movimentos << stock::MovimentoEstoque{
            e.filial,
            produto,
            produtos.unidades.value(produto),
            valor(item, "QTD"),
            historia + QStringLiteral("%1 filial %2").arg(lanc).arg(e.filial),
            custo,
            e.baixa};
        lote.codigos << e.codigo + (saida ? 4 : 0);
    }
}

// The batch refuses a product the company lacks before it writes anything, naming the first in
// the movements' order: the step code is that movement's, as one movement after another gave it.
void postaLote(db::Database &db, const MovimentoSalvar &m, const LoteEstoque &lote,
               const ProdutosDoMovimento &produtos)
{
    if (lote.movimentos.isEmpty())
        return;
    int codigo = lote.codigos.first();
    for (qsizetype i = 0; i < lote.movimentos.size(); ++i)
        if (!produtos.unidades.contains(lote.movimentos[i].product)) {
            codigo = lote.codigos[i];
            break;
        }
    const QByteArray msg = QStringLiteral("Erro ao atualizar estoque do(s) item(ns) cod(%1) "
                                          "Msg.Original: ")
                               .arg(codigo)
                               .toUtf8();
    etapa(msg.constData(), [&] {
        stock::MovimentaEstoqueLote(db, m.empresa, lote.movimentos, lote.tipo, m.apelido,
                                    lote.movimentos.first().tipoBaixa);
    });
}

QList<int> produtosDe(const QList<QVariantMap> &itens)
{
    QList<int> p;
    for (const QVariantMap &i : itens)
        if (produtoDoItem(i) > 0)
            p << produtoDoItem(i);
    return p;
}

// The stored image, taken under lock: refused when another user saved the movement after the
// window loaded it.
QVariantMap leImagemGravada(db::Database &db, const MovimentoSalvar &m, int lanc)
{
    QSqlQuery q = db::lockRows(db, QStringLiteral("SELECT * FROM CE_MOVIM WHERE COD_EMP = ? AND"
                                                  " LANC = ?"),
                               {m.empresa, lanc});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    if (rows.size() == 0)
        throw RecusaGravacao(QStringLiteral("Lançamento alterado por outro usuário"));
    QVariantMap h = linha(rows, 0);
    const QDateTime gravada = db::toDateTime(h.value(QStringLiteral("DATA_ALT")));
    const bool igual = gravada.isValid() == m.dataAltCarregada.isValid() &&
                       (!gravada.isValid() || gravada.toSecsSinceEpoch() ==
                                                  m.dataAltCarregada.toSecsSinceEpoch());
    if (!igual)
        throw RecusaGravacao(QStringLiteral("Lançamento alterado por outro usuário"));
    return h;
}

QList<QVariantMap> itensGravados(db::Database &db, int empresa, int lanc)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT * FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND"
                                         " LANC = ? ORDER BY ITEM"),
                          {empresa, lanc});
    const db::RowSet rows = db::RowSet::fromQuery(q);
    QList<QVariantMap> itens;
    for (qsizetype i = 0; i < rows.size(); ++i)
        itens << linha(rows, i);
    return itens;
}

// EstornaLancamentoAnterior: the stored version's stock back, its allowance posting and its
// title withdrawn.
void estornaLancamentoAnterior(db::Database &db, const MovimentoSalvar &m, const QVariantMap &h,
                               int lanc)
{
    const QList<QVariantMap> itens = itensGravados(db, m.empresa, lanc);
    QSqlQuery cfo = db.exec(QStringLiteral("SELECT EST, MOV_ESTOQUE FROM TCFO WHERE COD_EMP = ?"
                                           " AND COD_FISCAL = ?"),
                            {m.empresa, texto(h, "CFOP")});
    const bool achou = cfo.next();
    const QString est = achou ? cfo.value(0).toString().trimmed() : QString();
    const bool movEstoque = achou && cfo.value(1).toString().trimmed() == QLatin1String("S");
    cfo.finish();
    if (movEstoque && (est == QLatin1String("E") || est == QLatin1String("S"))) {
        stock::lockStockRows(db, m.empresa, produtosDe(itens));
        const ProdutosDoMovimento produtos = leProdutos(db, m, produtosDe(itens));
        const bool entrada = est == QLatin1String("E");
        int ultimoPedido = 0;
        for (const QVariantMap &item : itens) {
            if (produtoDoItem(item) <= 0)
                continue;
            movimentaItem(db, m, h, item, lanc, entrada ? u"S"_qs : u"E"_qs,
                          entrada ? u"Estorno de entrada de produto pelo lançamento "_qs
                                  : u"Estorno de saída de produto pelo lançamento "_qs,
                          true, produtos);
            const int pedido = inteiro(item, "COD_PEDVDA");
            if (pedido > 0 && pedido != ultimoPedido) {
                payables::SP_ERP_EXCVBEXTRATO_MOVIM(
                    db, {.PCOD_EMP = m.empresa,
                         .PCOD_FIL = item.value(u"COD_FIL_PEDVDA"_qs).toInt(),
                         .PCOD_PED = pedido,
                         .PLANC = lanc,
                         .PCOD_FILMOVTO = inteiro(h, "COD_DIV")});
                ultimoPedido = pedido;
            }
        }
    }
    // The titles (and the reversal orders) the save wrote: every alteration would otherwise
    // leave one more.
    const TitulosMovimento t{m.empresa, lanc, inteiro(h, "COD_FORN"), texto(h, "TIPO"),
                             texto(h, "FLAG") == QLatin1String("C")};
    if (t.cliente)
        ExcluiCreditoDevolucaoMovimento(db, t);
    else
        ExcluiTituloPagarMovimento(db, t);
}

// FLAG of an item: 'A' when its landed cost differs from the product's stored purchase price
// (compared at VR_COMPRA's four decimals); equal, cleared under CONS_VRCOMPRA_IGUAL 'S'.
QString flagItem(const MovimentoSalvar &m, const QVariantMap &item,
                 const ProdutosDoMovimento &produtos)
{
    const double compra = produtos.compras.value(produtoDoItem(item));
    const bool igual = qRound64(ArredondaValor(custoUnitario(item), 4) * 10000) ==
                       qRound64(ArredondaValor(compra, 4) * 10000);
    if (!igual || m.consVrCompraIgual != QLatin1String("S"))
        return QStringLiteral("A");
    return QString();
}

// `copia`: the number of the branch transfer's copy its exit items go into, 0 for none.
void gravaItens(db::Database &db, const MovimentoSalvar &m, const QVariantMap &h, int lanc,
                int copia)
{
    int itemCopia = 1;
    const QString est = m.cfop.EST.trimmed();
    const bool movEstoque = m.cfop.MOV_ESTOQUE.trimmed() == QLatin1String("S");
    QList<QVariantMap> itens;
    for (const ItemMovimentoSalvar &i : m.itens)
        itens << i.item;
    if (movEstoque)
        stock::lockStockRows(db, m.empresa, produtosDe(itens));
    // Every item's code, 0 included: an item whose product is no code reads product 0's price.
    QList<int> codigos;
    for (const QVariantMap &i : itens)
        codigos << produtoDoItem(i);
    const ProdutosDoMovimento produtos = leProdutos(db, m, codigos);
    LoteEstoque lote{est == QLatin1String("S") ? u"S"_qs : u"E"_qs, {}, {}};
    // The item writer's values, one map for every item.
    QVariantMap p;
    for (const ItemMovimentoSalvar &origem : m.itens) {
        if (origem.item.value(u"PRODUTO"_qs).isNull())
            continue;
        QVariantMap item = origem.item;
        item[u"COD_EMP"_qs] = m.empresa;
        item[u"LANC"_qs] = lanc;
        if (!item.value(u"DT_VAL"_qs).isNull())
            item[u"SALDO"_qs] = item.value(u"QTD"_qs);
        item[u"FLAG"_qs] = flagItem(m, item, produtos);
        PreencheParametrosItemMovimento(p, item, lanc, QString());
        bool existe = false;
        if (!m.insercao)
            existe = !db.scalar(QStringLiteral("SELECT ITEM FROM CE_MOVIM_ITEM WHERE COD_EMP = ?"
                                               " AND LANC = ? AND ITEM = ?"),
                                {m.empresa, lanc, item.value(u"ITEM"_qs)})
                          .isNull();
        const char *msgItem = m.insercao ? "Erro ao incluir do movimento cod(12) Msg.Original: "
                              : existe   ? "Erro ao atualizar os itens do lançamento cod(13) "
                                           "Msg.Original: "
                                         : "Erro ao incluir novos itens no lançamento cod(14) "
                                           "Msg.Original: ";
        etapa(msgItem, [&] {
            const QVariantMap &colunas = p;
            if (existe)
                stock::SP_ERP_UPDATE_CE_MOVIM_ITEM(db,
                                                   stock::ArgumentosAlteracaoItemEntrada(colunas));
            else
                stock::SP_ERP_INSERT_CE_MOVIM_ITEM(db, stock::ArgumentosItemEntrada(colunas));
        });
        etapa(
            m.insercao ? "Erro ao inserir valores da Observação Fiscal (Reg.C195)! "
                         "Msg.Original: "
                       : "Erro ao atualizar valores da Observação Fiscal (Reg.C195)! "
                         "Msg.Original: ",
            [&] { PRC_ERP_INCLUI_OBSFISCAL(db, ParametrosObsFiscalItem(item, origem.obs, lanc)); });
        const QDate data = db::toDateTime(h.value(u"DATA"_qs)).date();
        if (est == QLatin1String("E")) {
            if (movEstoque) {
                acrescentaItem(lote, h, item, lanc, u"Entrada de produto pelo lançamento "_qs,
                               produtos);
                etapa("Erro ao atualizar Últ. compra do(s) item(ns) cod(25) Msg.Original: ", [&] {
                    stock::AtualizaDataUltimaCompra(db, m.empresa, produtoDoItem(item), data);
                });
            }
        } else if (est == QLatin1String("S")) {
            if (movEstoque)
                acrescentaItem(lote, h, item, lanc, u"Saída de produto pelo lançamento "_qs,
                               produtos);
            etapa("Erro ao atualizar Últ. compra do(s) item(ns) cod(29) Msg.Original: ", [&] {
                stock::AtualizaDataUltimaCompra(db, m.empresa, produtoDoItem(item), data);
            });
            if (copia > 0)
                etapa("Erro ao inserir item(ns) para transferência cod(30) Msg.Original: ", [&] {
                    GravaItemCopiaTransferencia(db, m.empresa, copia, itemCopia++,
                                                h.value(u"COD_FIL_DEST"_qs), item);
                });
        }
    }
    postaLote(db, m, lote, produtos);
}

// The batches of the movement: those of items the alteration removed go (kept when one has
// outputs, as the item removal told the clerk), the kept ones are written under its number.
void gravaLotes(db::Database &db, const MovimentoSalvar &m, int lanc)
{
    if (m.cfop.MOV_ESTOQUE.trimmed() != QLatin1String("S"))
        return;
    etapa("Erro na exclusão de lote validade Msg.Original: ", [&] {
        for (const QString &produto : m.produtosRemovidos)
            EstornaLotesValidade(db, m.empresa, lanc, produto.trimmed().toInt());
    });
    etapa("", [&] { GravaLotesMovimento(db, m.empresa, lanc, m.apelido, m.lotes); });
}

void limpaDoLancamento(db::Database &db, int empresa, int lanc)
{
    etapa("Erro ao deletar dados de observação fiscal ref. aos itens(11.1). Msg.Original: ", [&] {
        db.exec(QStringLiteral("DELETE FROM CE_MOVIM_OBS WHERE COD_EMP = ? AND LANC = ?"),
                {empresa, lanc});
    });
}

// The allowance statement of returned sales: once per change of order in item order.
void lancaVerbas(db::Database &db, const MovimentoSalvar &m, int lanc)
{
    int ultimo = 0;
    for (const ItemMovimentoSalvar &i : m.itens) {
        const int pedido = inteiro(i.item, "COD_PEDVDA");
        if (pedido <= 0 || pedido == ultimo)
            continue;
        etapa("Erro ao incluir dados da verba comercial cod(31) Msg.Original: ", [&] {
            payables::SP_ERP_INCVBEXTRATO_MOVIM(
                db, {.PCOD_EMP = m.empresa,
                     .PCOD_FIL = i.item.value(u"COD_FIL_PEDVDA"_qs).toInt(),
                     .PCOD_PED = pedido,
                     .PLANC = lanc,
                     .PCOD_FILMOVTO = inteiro(m.cabecalho, "COD_DIV")});
        });
        ultimo = pedido;
    }
}

bool temPedidosVinculados(const MovimentoSalvar &m)
{
    return m.haPedidosVinculados || !m.compras.cdsPedidosVinculados.isEmpty();
}

// The conference the purchasing parameters or the links demand, before the first write.
void recusaSemValidacaoCompras(const MovimentoSalvar &m)
{
    const QString est = m.cfop.EST.trimmed(), estorno = m.cfop.ESTORNO.trimmed();
    const bool entradaOuEstornoSaida =
        (est == QLatin1String("E") && estorno == QLatin1String("N")) ||
        (est == QLatin1String("S") && estorno == QLatin1String("S"));
    const bool exigePedido =
        m.obgPedidoNoRecebto == QLatin1String("S") ||
        (m.obgPedidoNoRecebto == QLatin1String("C") &&
         m.cfop.HAB_COMPRAS.trimmed() == QLatin1String("S")) ||
        temPedidosVinculados(m);
    if (exigePedido && entradaOuEstornoSaida && !m.compras.validado())
        throw RecusaGravacao(textos_vinculo::obrigatorioValidacao());
}

QList<ItemConferenciaCompras> itensCompras(const MovimentoSalvar &m)
{
    QList<ItemConferenciaCompras> itens;
    for (const ItemMovimentoSalvar &i : m.itens) {
        ItemConferenciaCompras c;
        c.ITEM = inteiro(i.item, "ITEM");
        c.COD_PROD = inteiro(i.item, "PRODUTO");
        c.DESCRICAO = texto(i.item, "DESCRICAO");
        if (c.DESCRICAO.isEmpty())
            c.DESCRICAO = texto(i.item, "PRODUTO");
        c.QTD = valor(i.item, "QTD");
        itens << c;
    }
    return itens;
}

// The links of the movement; a linked order another entry took is a refusal.
void gravaVinculoCompras(db::Database &db, const MovimentoSalvar &m, int lanc)
{
    if (m.compras.cdsPedidosVinculados.isEmpty())
        return;
    try {
        GravaVinculoCompras(db, m.compras, itensCompras(m), lanc);
    } catch (const RecusaVinculoCompras &e) {
        throw RecusaGravacao(e.message());
    }
}

MovimentoTitulo movimentoTitulo(const MovimentoSalvar &m, int lanc)
{
    const QVariantMap &h = m.cabecalho;
    MovimentoTitulo t;
    t.empresa = m.empresa;
    t.lanc = lanc;
    t.filial = inteiro(h, "COD_DIV");
    t.parceiro = inteiro(h, "COD_FORN");
    t.tipo = texto(h, "TIPO");
    t.data = db::toDate(h.value(u"DATA"_qs));
    t.emissao = db::toDate(h.value(u"DT_EMISSAO"_qs));
    t.saida = db::toDate(h.value(u"DT_SAIDA"_qs));
    t.vrProdutos = valor(h, "VR_PRODUTOS");
    t.estorno = m.cfop.ESTORNO.trimmed() == QLatin1String("S");
    t.cobranca = texto(h, "COBRANCA");
    t.doc = texto(h, "DOC");
    t.serie = texto(h, "SERIE");
    t.especie = texto(h, "ESPECIE");
    t.apelido = m.apelido;
    t.condicaoPagamento = inteiro(h, "CPG");
    return t;
}

// The customer's route: the reversal sales order, its receivable title and the note on the
// movement; gives the order's number.
int estornoVendaCliente(db::Database &db, const MovimentoSalvar &m, int lanc)
{
    const MovimentoTitulo t = movimentoTitulo(m, lanc);
    const PedidoEstornoMovimento pedido = GeraPedidoEstornoMovimento(db, t, m.opcoes.tipoDevolucao);
    GravaTituloReceberMovimento(db, t, pedido.numero, pedido.comissao, pedido.vendedor);
    etapa("Erro ao atualizar estorno de venda cod(44) Msg.Original: ", [&] {
        db.exec(QStringLiteral("UPDATE CE_MOVIM SET OBS = ? WHERE COD_EMP = ? AND COD_DIV = ? AND"
                               " LANC = ?"),
                {QStringLiteral("GERADO ESTORNO DE VENDA N.º %1").arg(pedido.numero), m.empresa,
                 t.filial, lanc});
    });
    return pedido.numero;
}

// The route the movement commits on and the message the window shows after the commit (none
// when a financial window follows); `commit` is the route's commit step code.
QString rotaFinanceira(db::Database &db, const MovimentoSalvar &m, int lanc, int &commit,
                       ResultadoSalvarMovimento &r)
{
    commit = 48;
    const bool complementar = texto(m.cabecalho, "NF_COMPLEMENTAR") == QLatin1String("S");
    const bool contas = m.cfop.CONTAS.trimmed() == QLatin1String("S") &&
                        (!complementar || valor(m.cabecalho, "VR_PRODUTOS") > 0);
    QString mensagem = QStringLiteral("Gerado o lançamento número: %1").arg(lanc);
    const char *livro = "Erro ao atualizar valores fiscais do lançamento cod(47) Msg.Original: ";
    if (contas && texto(m.cabecalho, "FLAG") != QLatin1String("F")) {
        r.pedidoEstorno = estornoVendaCliente(db, m, lanc);
        r.financeiro = ResultadoSalvarMovimento::Financeiro::Receber;
        livro = "Erro ao atualizar valores fiscais do lançamento cod(45) Msg.Original: ";
        commit = 46;
        mensagem.clear();
    } else if (contas && m.haCondicaoPagamento) {
        GravaTituloPagarMovimento(db, movimentoTitulo(m, lanc));
        r.financeiro = ResultadoSalvarMovimento::Financeiro::Pagar;
        livro = "Erro ao atualizar valores fiscais do lançamento cod(34) Msg.Original: ";
        commit = 35;
        mensagem.clear();
    } else if (contas) {
        // Kept as the program always did: a CFOP that generates accounts commits without a
        // title when the company has no payment term at all.
        livro = "Erro ao atualizar valores fiscais do lançamento cod(36) Msg.Original: ";
        commit = 37;
        mensagem = QStringLiteral("Gerado lançamento (Contas a Pagar): %1").arg(lanc);
    }
    etapa(livro, [&] {
        SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC(db, m.empresa, lanc,
                                              texto(m.cabecalho, "NF_COMPLEMENTAR"));
    });
    etapa("Erro na indicação dos itens para Precificação cod(37) Msg.Original: ", [&] {
        stock::AtualizaItensPrecificacao(db, m.empresa, inteiro(m.cabecalho, "COD_DIV"), lanc,
                                         m.habCustoPorFilial, m.consVrCompraIgual);
    });
    return mensagem;
}

// Steps 5 to 15 inside the transaction; returns the message of the route.
QString gravaNaTransacao(db::Database &db, const MovimentoSalvar &m, db::Transaction &tx, int &lanc,
                         ResultadoSalvarMovimento &r)
{
    QVariantMap h = m.cabecalho;
    h[u"COD_EMP"_qs] = m.empresa;
    if (m.cfopContrapartida.trimmed().isEmpty())
        h[u"COD_FIL_DEST"_qs] = QVariant();
    const QDateTime agora = db.serverDateTime();
    OpcoesCabecalhoMovimento opcoes = m.opcoes;
    opcoes.insercao = m.insercao;
    if (!m.insercao) {
        lanc = inteiro(h, "LANC");
        const QVariantMap gravada = leImagemGravada(db, m, lanc);
        // A copy the receiving branch took in would be entered there twice.
        etapa("Erro na exclusão do movimento integrado cod(01) Msg.Original: ", [&] {
            if (VerificaIntegracao(db, m.empresa, lanc))
                throw RecusaGravacao(
                    QStringLiteral("Este movimento já foi integrado e não pode ser alterado!"));
            ExcluiMovIntegrado(db, m.empresa, lanc);
        });
        etapa("Erro ao excluir item do lançamento cod(03) Msg.Original: ", [&] {
            for (const QString &produto : m.produtosRemovidos)
                db.exec(QStringLiteral("DELETE FROM CE_MOVIM_ITEM WHERE COD_EMP = ? AND LANC = ?"
                                       " AND PRODUTO = ?"),
                        {m.empresa, lanc, produto.trimmed()});
        });
        etapa("Erro ao excluir item do lançamento cod(04) Msg.Original: ",
              [&] { estornaLancamentoAnterior(db, m, gravada, lanc); });
        h[u"USUARIO_ALT"_qs] = m.apelido;
        h[u"DATA_ALT"_qs] = agora;
        etapa("Erro ao atualizar lançamento cod(05) Msg.Original: ", [&] {
            stock::SP_ERP_UPDATE_CE_MOVIM(
                db, stock::ArgumentosAlteracaoCabecalhoEntrada(
                        ParametrosCabecalhoMovimento(h, lanc, opcoes)));
        });
    } else {
        etapa("Erro na inicialização da transação da entrada cod(06) Msg.Original: ",
              [&] { lanc = stock::ProximoLancamentoEntrada(db, m.empresa); });
        if (texto(h, "FLAG") == QLatin1String("C"))
            h[u"CPG"_qs] = 99;
        h[u"USUARIO_INC"_qs] = m.apelido;
        h[u"DATA_INC"_qs] = agora;
        etapa("Erro ao incluir lançamento cod(07) Msg.Original: ", [&] {
            stock::SP_ERP_INSERT_CE_MOVIM(
                db, stock::ArgumentosCabecalhoEntrada(
                        ParametrosCabecalhoMovimento(h, lanc, opcoes)));
        });
    }
    int copia = 0;
    if (!m.cfopContrapartida.trimmed().isEmpty() && inteiro(h, "COD_FIL_DEST") != 0)
        etapa("Erro ao realizar lançamento de transferência cod(08) Msg.Original: ", [&] {
            copia = GravaCopiaTransferencia(db, m.empresa, h, lanc, m.cfopContrapartida, opcoes);
        });
    if (!m.insercao || !m.lotes.isEmpty())
        gravaLotes(db, m, lanc);
    limpaDoLancamento(db, m.empresa, lanc);
    LimpaVinculoComprasMovimento(db, m.empresa, lanc);
    gravaItens(db, m, h, lanc, copia);
    gravaVinculoCompras(db, m, lanc);
    etapa("Erro ao atualizar VALORES MÉDIOS DE IMPOSTOS !!! Msg.Original: ",
          [&] { stock::AtualizaImpostoMedioProduto(db, m.empresa, lanc); });
    if (copia > 0)
        etapa("Erro ao atualizar valores fiscais do lançamento(tabela de Não Processados) "
              "cod(30.1) Msg.Original: ",
              [&] { SP_ERP_ATUALIZA_LIVRO_ENTRADA_PORLANC_NPROC(db, m.empresa, copia); });
    if (m.cfop.DEVOLUCAO_PEDVDA.trimmed() == QLatin1String("S"))
        lancaVerbas(db, m, lanc);
    int commit = 48;
    const QString mensagem = rotaFinanceira(db, m, lanc, commit, r);
    if (r.financeiro == ResultadoSalvarMovimento::Financeiro::Pagar &&
        m.validaFinancPedidoRecebto == QLatin1String("S") &&
        !m.compras.cdsPedidosVinculados.isEmpty() &&
        !ComparaCondicaoPagamento(db, m.empresa, lanc, m.compras.cdsPedidosVinculados))
        throw RecusaGravacao(
            TextoCondicaoPagamentoDifere(m.compras.cdsPedidosVinculados.first().COD_PED));
    const QByteArray msgCommit = QStringLiteral("Erro ao armazenar informações COMMIT no banco de "
                                                "dados cod(%1) Mensagem Original : ")
                                     .arg(commit, 2, 10, QLatin1Char('0'))
                                     .toUtf8();
    etapa(msgCommit.constData(), [&] { tx.commit(); });
    return mensagem;
}

} // namespace

QString TextoFalhaGravacaoEntrada()
{
    return QStringLiteral("Sua ação não foi executada. Tente novamente ... !\rO lançamento não foi "
                          "salvo!\rUm arquivo com a mensagem foi salvo no disco !");
}

QString GravaLogEntradaEstoque(const QString &mensagem, const QString &lanc,
                               const QString &nomeUsuario)
{
    return app::GravaLogFalha(QStringLiteral("Logs_Estoques_Entrada"), lanc,
                              {QStringLiteral("*** USUARIO    : ") + nomeUsuario,
                               QStringLiteral("*** LANCAMENTO : ") + lanc,
                               QStringLiteral("*** MENSAGEM   : ") + mensagem});
}

ResultadoSalvarMovimento SalvaMovimentoEntrada(db::Database &db, const MovimentoSalvar &m)
{
    // A box a routine shows inside the transaction (the order number's) waits for its end.
    MensagensAdiadas adiadas;
    ResultadoSalvarMovimento r;
    int lanc = m.insercao ? 0 : inteiro(m.cabecalho, "LANC");
    try {
        recusaSemValidacaoCompras(m);
        std::optional<db::Transaction> tx;
        etapa(m.insercao ? "Erro na inicialização da transação da entrada cod(06) Msg.Original: "
                         : "Erro na inicialização da transação da entrada cod(00) Msg.Original: ",
              [&] { tx.emplace(db); });
        r.mensagem = gravaNaTransacao(db, m, *tx, lanc, r);
        r.tipo = QStringLiteral("I");
        r.gravado = true;
        r.lanc = lanc;
    } catch (const RecusaGravacao &e) {
        r = {};
        r.mensagem = e.message();
        r.tipo = QStringLiteral("I");
    } catch (const std::exception &e) {
        // The transaction has rolled back; the log names the movement's number.
        r = {};
        r.mensagem = errorMessage(e);
        r.tipo = QStringLiteral("E");
        r.arquivoLog = GravaLogEntradaEstoque(r.mensagem, QString::number(lanc), m.nomeUsuario);
    }
    return r;
}

} // namespace tarvo::receipt
