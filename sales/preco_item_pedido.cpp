#include "sales/preco_item_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "invoicing/comissao_lista_preco.h"
#include "sales/comissao_item.h"
#include "sales/order_entry_services.h"
#include "sales/pedido_estado.h"

#include <QDateTime>
#include <QHash>
#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

const QString kSim = u"S"_s;

// Amounts are compared as the 4-decimal values they are kept at.
bool mesmoValor(double a, double b)
{
    return std::llround(a * 10000) == std::llround(b * 10000);
}

double valor4(const QVariant &v)
{
    return v.isNull() ? 0.0 : ArredondaValor(v.toDouble(), 4);
}

// A typed price as the edit shows it ("1.234,50"); a text that is no number counts as 0.
double precoDoTexto(const QString &texto)
{
    try {
        return ArredondaValor(TextoParaValor(texto.trimmed()), 4);
    } catch (const ConversionError &) {
        return 0.0;
    }
}

int empresaDe(std::optional<int> company)
{
    return company ? *company : db::currentCompany();
}

// The bounds that keep a list in force on a day: it started before the next day and has not
// ended before this one.
QVariantList vigencia(const QDate &dia)
{
    return {QDateTime(dia.addDays(1), QTime(0, 0)), QDateTime(dia, QTime(0, 0))};
}

} // namespace

db::RowSet SP_ERP_CONSLISTAPRECO(db::Database &db, std::optional<int> PCOD_EMP,
                                 const QString &PCOD_LSTPRC, int PCOD_PROD, const QString &)
{
    const QDate hoje = db::DataServidor(db).date();
    QVariantList params{empresaDe(PCOD_EMP), PCOD_LSTPRC.trimmed(), PCOD_PROD};
    params << vigencia(hoje);
    QSqlQuery q = db.exec(
        u"SELECT I.VR_VENDA, I.COD_LSTPRC, COALESCE(I.DESCONTO_MAXIMO, L.PERCDESCONTOMAXIMO)"
        " FROM VD_LISTAPRECO L INNER JOIN VD_LISTAPRECO_ITEM I ON (I.COD_EMP = L.COD_EMP AND"
        " I.COD_LSTPRC = L.COD_LSTPRC) WHERE L.COD_EMP = ? AND L.COD_LSTPRC = ? AND"
        " I.COD_PROD = ? AND L.ATIVO = 'S' AND L.DT_VIGENCIA_INICIO < ? AND"
        " L.DT_VIGENCIA_FINAL >= ? AND COALESCE(I.ATIVO, 'S') <> 'N'"_s,
        params);
    db::RowSet result;
    result.columns << u"VR_VENDA"_s << u"COD_LSTPRC"_s << u"DESCONTO_MAXIMO"_s;
    if (q.next())
        result.rows << QVariantList{
            valor4(q.value(0)), q.value(1).toString().trimmed(),
            q.value(2).isNull() ? QVariant() : QVariant(ArredondaValor(q.value(2).toDouble(), 2))};
    return result;
}

db::RowSet SP_ERP_CONS_VLR_VDA_POR_LST_PRECO(db::Database &db,
                                             const SP_ERP_CONS_VLR_VDA_POR_LST_PRECO_Args &args)
{
    const QDate dia = !args.PDT_ATUAL ? db::DataServidor(db).date() : *args.PDT_ATUAL;
    const double price = ArredondaValor(args.PVR_VDA, 2);
    QVariantList params{empresaDe(args.PCOD_EMP), args.PCOD_PROD, args.PATIVO.trimmed()};
    params << vigencia(dia);
    QSqlQuery q = db.exec(
        u"SELECT L.COD_EMP, L.COD_LSTPRC, I.VR_VENDA FROM VD_LISTAPRECO L INNER JOIN"
        " VD_LISTAPRECO_ITEM I ON (I.COD_EMP = L.COD_EMP AND I.COD_LSTPRC = L.COD_LSTPRC)"
        " WHERE L.COD_EMP = ? AND I.COD_PROD = ? AND L.ATIVO = ? AND L.DT_VIGENCIA_INICIO < ?"
        " AND L.DT_VIGENCIA_FINAL >= ? AND COALESCE(I.ATIVO, 'S') <> 'N'"
        " ORDER BY L.COD_LSTPRC"_s,
        params);
    db::RowSet result;
    result.columns << u"COD_EMP"_s << u"COD_LSTPRC"_s;
    // Compared in cents here, so that neither engine's rounding decides.
    while (q.next())
        if (!q.value(2).isNull() && ArredondaValor(q.value(2).toDouble(), 2) == price)
            result.rows << QVariantList{q.value(0).toInt(), q.value(1).toString().trimmed()};
    return result;
}

PrecoItemPedido::PrecoItemPedido(db::Database &db, const ParametrosItemPedido &param,
                                 EstadoPedido &estado)
    : db_(db), param_(param), estado_(estado)
{
}

void PrecoItemPedido::ConsultaListaPreco(const QString &lista, int produto, const QString &origem)
{
    const db::RowSet rows =
        SP_ERP_CONSLISTAPRECO(db_, contexto.empresa, lista.trimmed(), produto, origem);
    lista_ = ListaPrecoConsultada{};
    lista_.aberta = true;
    if (rows.isEmpty())
        return;
    lista_.temLinha = true;
    lista_.VR_VENDA = valor4(rows.value(0, u"VR_VENDA"_s));
    lista_.COD_LSTPRC = rows.value(0, u"COD_LSTPRC"_s).toString().trimmed();
    lista_.DESCONTO_MAXIMO = rows.value(0, u"DESCONTO_MAXIMO"_s);
}

double PrecoItemPedido::MinimoDaLista(double preco) const
{
    const double desconto = lista_.temLinha ? lista_.DESCONTO_MAXIMO.toDouble() : 0.0;
    return ArredondaValor(preco - preco * desconto / 100, 4);
}

double PrecoItemPedido::RetornaPrecoListaItem(int produto, const QString &listaDigitada)
{
    vencedora_.clear();
    lista_ = ListaPrecoConsultada{};
    const QString digitada = listaDigitada.trimmed();
    if (!estado_.BuscaListaPrecoItem && digitada.isEmpty())
        return RetornaPrecoCadastroProduto(produto);

    const int empresa = contexto.empresa;
    // The lists of the order's parties, in the order they are tried.
    const struct {
        const char *sql;
        int chave;
        const char *origem;
    } fontes[] = {
        {"SELECT COD_LSTPRC FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ? AND"
         " COD_LSTPRC IS NOT NULL",
         contexto.cliente, "3"},
        {"SELECT COD_LSTPRC FROM TCPG WHERE COD_EMP = ? AND COD_PAGTO = ? AND"
         " COD_LSTPRC IS NOT NULL",
         contexto.condicao, "2"},
        {"SELECT COD_LSTPRC FROM VD_VENDEDOR WHERE COD_EMP = ? AND COD_VEND = ? AND"
         " COD_LSTPRC IS NOT NULL",
         contexto.vendedor, "1"},
        {"SELECT CID.COD_LSTPRC FROM TCIDADES CID INNER JOIN TCLIENTES CLI ON"
         " (CLI.COD_EMP = CID.COD_EMP AND CLI.CIDADE = CID.COD_CID) WHERE CID.COD_EMP = ? AND"
         " CLI.COD_CLI = ? AND CID.COD_LSTPRC IS NOT NULL",
         contexto.cliente, "0"},
    };
    const auto tenta = [&](const QString &lista, const QString &origem) {
        if (lista.isEmpty())
            return false;
        ConsultaListaPreco(lista, produto, origem);
        if (!lista_.temLinha)
            return false;
        vencedora_ = lista_.COD_LSTPRC;
        return true;
    };
    if (tenta(digitada, u"4"_s))
        return lista_.VR_VENDA;
    for (const auto &fonte : fontes) {
        const QString lista =
            db_.scalar(QString::fromLatin1(fonte.sql), {empresa, fonte.chave}).toString().trimmed();
        if (tenta(lista, QString::fromLatin1(fonte.origem)))
            return lista_.VR_VENDA;
    }
    return 0.0;
}

double PrecoItemPedido::RetornaPrecoCadastroProduto(int produto)
{
    return valor4(db_.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS WHERE COD_EMP = ? AND"
                             " COD_PROD = ?"_s,
                             {contexto.empresa, produto}));
}

double PrecoItemPedido::RetornaPrecoFilial(int produto, int filial)
{
    return valor4(db_.scalar(u"SELECT VR_VENDA FROM CE_PRODUTOS_FILIAL WHERE COD_EMP = ? AND"
                             " COD_FIL = ? AND COD_PROD = ?"_s,
                             {contexto.empresa, filial, produto}));
}

double PrecoItemPedido::RetornaPrecoMinimoLista(int produto, const QString &listaDigitada)
{
    return MinimoDaLista(RetornaPrecoListaItem(produto, listaDigitada));
}

void PrecoItemPedido::PrecoInicialItem(ItemPedido &item, const ProdutoItemPedido &produto,
                                       const QString &listaDigitada)
{
    const double preco = RetornaPrecoListaItem(produto.COD_PROD, listaDigitada);
    if (preco > 0) {
        // Empty allowance parameters start the item at the list price.
        item.VR_UNIT = param_.precoMinimoVerba() ? MinimoDaLista(preco) : preco;
        item.VR_VENDA_ORIG = item.VR_UNIT;
        if (estado_.BuscaListaPrecoItem) {
            item.COD_LSTPRC = vencedora_;
            estado_.BuscaListaPrecoItem = false;
        } else {
            item.COD_LSTPRC = listaDigitada.trimmed().isEmpty() ? QString() : lista_.COD_LSTPRC;
        }
        return;
    }
    if (param_.HAB_PESQ_VLRVDA_PROD_LSTPRC == kSim && estado_.ListaPorPrecoEncontrada)
        return;
    item.VR_UNIT = param_.HAB_CUSTOPORFILIAL != u"N"_s
                       ? RetornaPrecoFilial(produto.COD_PROD, contexto.filial)
                       : ArredondaValor(produto.VR_VENDA, 4);
    item.VR_VENDA_ORIG = item.VR_UNIT;
}

void PrecoItemPedido::ComissaoNegociacaoItem(ItemPedido &item, const QString &listaDigitada)
{
    const invoicing::SP_ERP_GETCOMSOBREVENDAS_Result r =
        invoicing::SP_ERP_GETCOMSOBREVENDAS(db_, {.PCOD_EMP = contexto.empresa,
                                                  .PCOD_FIL = contexto.filial,
                                                  .PCOD_LSTPRC = listaDigitada.trimmed(),
                                                  .PVENDEDOR = contexto.vendedor,
                                                  .PCOD_PROD = item.COD_PROD,
                                                  .PCOD_CLI = contexto.cliente,
                                                  .PATEND_INTERNO = contexto.atendimentoInterno,
                                                  .PVALIDA_COMNEGOCESPEC = kSim});
    const auto variante = [](const std::optional<double> &v) {
        return v ? QVariant(*v) : QVariant();
    };
    const QVariant comissao = variante(r.PVLRCOM);
    const QVariant negociado = variante(r.PVLRUNINEGOC);
    const QVariant porUnidade = variante(r.PVLRCOMPRODUNID);
    if (!comissao.isNull())
        item.COMISSAO = ArredondaValor(comissao.toDouble(), 4);
    if (!porUnidade.isNull())
        item.COMISSAODIFVDRPRD = ArredondaValor(porUnidade.toDouble(), 4);
    if (!negociado.isNull()) {
        item.COD_LSTPRC.clear();
        item.VR_UNIT = ArredondaValor(negociado.toDouble(), 4);
        item.VR_VENDA_ORIG = item.VR_UNIT;
        item.SENHA_NEGOC_ESPECIFICA = 9999;
    }
}

void PrecoItemPedido::SaidaListaPreco(ItemPedido &item, const ProdutoItemPedido &produto,
                                      const QString &listaDigitada)
{
    // The routine always answers, so the list is open here: no row reads as no price.
    ConsultaListaPreco(listaDigitada, item.COD_PROD, u"4"_s);
    if (lista_.temLinha && lista_.VR_VENDA > 0) {
        // Here empty allowance parameters count as the minimum price.
        item.VR_UNIT =
            param_.VLRVENDA_VLRMINIMO != u"0"_s ? MinimoDaLista(lista_.VR_VENDA) : lista_.VR_VENDA;
        item.VR_VENDA_ORIG = item.VR_UNIT;
    } else if (!(param_.HAB_PESQ_VLRVDA_PROD_LSTPRC == kSim && estado_.ListaPorPrecoEncontrada)) {
        item.VR_UNIT = ArredondaValor(produto.VR_VENDA, 4);
        item.VR_VENDA_ORIG = item.VR_UNIT;
        item.COD_LSTPRC.clear();
    }
    // The list edit shows the item's list, which the step above may have cleared.
    ComissaoNegociacaoItem(item, item.COD_LSTPRC);
}

void PrecoItemPedido::VerificaPromocaoQuantidade(
    ItemPedido &item, const QString &listaDigitada,
    const std::function<bool(const QString &)> &pergunta)
{
    estado_.PromocaoQtdAceita = false;
    const int empresa = contexto.empresa;
    const QString lista = listaDigitada.trimmed();
    QString sql = u"SELECT PROM.COD_LSTPRC, PROM.SEQ FROM VD_LISTAPRECO_ITEMQTD PROM INNER JOIN"
                  " VD_LISTAPRECO LIS ON (PROM.COD_EMP = LIS.COD_EMP AND"
                  " PROM.COD_LSTPRC = LIS.COD_LSTPRC) WHERE PROM.COD_EMP = ? AND"
                  " PROM.COD_PROD = ?"_s;
    QVariantList params{empresa, item.COD_PROD};
    if (!lista.isEmpty()) {
        sql += u" AND LIS.COD_LSTPRC = ?"_s;
        params << lista;
    }
    sql += u" AND LIS.ATIVO = 'S' AND LIS.DT_VIGENCIA_FINAL >= ? AND PROM.QTD_MIN <= ?"
           " ORDER BY PROM.SEQ DESC LIMIT 1"_s;
    params << QDateTime(contexto.data, QTime(0, 0)) << item.QTD;
    QSqlQuery banda = db_.exec(sql, params);

    if (!banda.next()) {
        if (!lista.isEmpty()) {
            item.VR_VENDA_ORIG =
                valor4(db_.scalar(u"SELECT VR_VENDA FROM VD_LISTAPRECO_ITEM WHERE COD_EMP = ? AND"
                                  " COD_LSTPRC = ? AND COD_PROD = ?"_s,
                                  {empresa, lista, item.COD_PROD}));
        } else if (item.VR_VENDA_ORIG == 0) {
            item.VR_VENDA_ORIG = RetornaPrecoCadastroProduto(item.COD_PROD);
        }
        return;
    }

    QSqlQuery faixa = db_.exec(
        u"SELECT COALESCE(QTD_MIN, 0), COALESCE(QTD_MAX, 999999.99), VLR_VENDA, PERC_DESCONTO"
        " FROM VD_LISTAPRECO_ITEMQTD WHERE COD_EMP = ? AND COD_LSTPRC = ? AND COD_PROD = ? AND"
        " SEQ = ?"_s,
        {empresa, banda.value(0).toString().trimmed(), item.COD_PROD, banda.value(1).toInt()});
    if (!faixa.next())
        return;
    const double minimo = ArredondaValor(faixa.value(0).toDouble(), 3);
    const double maximo = ArredondaValor(faixa.value(1).toDouble(), 3);
    const double quantidade = ArredondaValor(item.QTD, 3);
    if (quantidade < minimo || quantidade > maximo)
        return;
    if (!pergunta(u"Produto no critério de promoção por qtd. Deseja utilizá-lo?"_s))
        return;
    const double preco = valor4(faixa.value(2));
    const double desconto = faixa.value(3).toDouble();
    item.VR_UNIT = preco;
    item.VR_VENDA_ORIG = preco;
    estado_.PrecoOriginalPromocao = ArredondaValor(item.VR_VENDA_ORIG, 2);
    estado_.PrecoMinimoPromocao = ArredondaValor((1 - desconto / 100) * preco, 2);
    estado_.PromocaoQtdAceita = true;
    if (item.VLR_SERV > 0)
        item.VR_UNIT_SEM_SERVICO = item.VR_VENDA_ORIG;
}

bool PrecoItemPedido::PesquisaListaPorPreco(ItemPedido &item, const ProdutoItemPedido &produto,
                                            double preco, MensagemPreco &erro)
{
    const db::RowSet rows = SP_ERP_CONS_VLR_VDA_POR_LST_PRECO(db_, {.PCOD_EMP = contexto.empresa,
                                                                  .PCOD_PROD = item.COD_PROD,
                                                                  .PVR_VDA = ArredondaValor(preco, 2),
                                                                  .PATIVO = kSim,
                                                                  .PDT_ATUAL = contexto.data});
    if (rows.isEmpty()) {
        erro = {u"Preço fora da Lista de Preço. Impossível continuar"_s, u"E"_s};
        return false;
    }
    item.COD_LSTPRC = rows.value(0, u"COD_LSTPRC"_s).toString().trimmed();
    SaidaListaPreco(item, produto, item.COD_LSTPRC);
    estado_.ListaPorPrecoEncontrada = true;
    return true;
}

bool PrecoItemPedido::ValidaPrecoZerado(const ItemPedido &item, MensagemPreco &erro) const
{
    if (item.VR_UNIT > 0 || param_.HAB_VLRZERADO == kSim)
        return true;
    erro = {u"Vlr. Unitário Praticado não pode ser menor ou igual a 0,00"_s, u"E"_s};
    return false;
}

bool PrecoItemPedido::ValidaDescontoMaximoLista(const ItemPedido &item,
                                                const QString &precoDigitado,
                                                const QString &listaDigitada, MensagemPreco &erro)
{
    if (listaDigitada.trimmed().isEmpty() || precoDigitado.trimmed() == u"0,00"_s)
        return true;
    // The list without a maximum discount is the one the check prices from, not whichever list
    // was consulted last.
    const double preco = RetornaPrecoListaItem(item.COD_PROD, listaDigitada);
    if (!lista_.temLinha || lista_.DESCONTO_MAXIMO.isNull() ||
        lista_.DESCONTO_MAXIMO.toDouble() == 0)
        return true;
    const double digitado = precoDoTexto(precoDigitado);
    const double desconto = lista_.DESCONTO_MAXIMO.toDouble();
    // TIPO_CALC_VR_VENDA 0 and 1 keep the maximum discount as a percentage, others as an amount.
    const double minimo = param_.TIPO_CALC_VR_VENDA == 0 || param_.TIPO_CALC_VR_VENDA == 1
                              ? ArredondaValor(preco * (1 - desconto / 100), 4)
                              : ArredondaValor(preco - desconto, 4);
    if (param_.HAB_PESQ_VLRVDA_PROD_LSTPRC == u"N"_s &&
        !ValidaPrecoMinimoPromocao(precoDigitado, erro))
        return false;
    if (estado_.PromocaoQtdAceita || estado_.ComposicaoKitAplicada || minimo <= digitado ||
        mesmoValor(minimo, digitado))
        return true;
    erro = {u"Valor de Venda não deve possuir desconto superior ao definido na lista de Preço."
            "\nValor de Venda cadastrado na Lista de Preço: "_s +
                formatFloat(u"0.00"_s, preco) + u".\nDesconto definido na Lista de Preço: "_s +
                formatFloat(u"0.00"_s, desconto) + u"%.\nProduto: "_s +
                QString::number(item.COD_PROD),
            u"E"_s};
    return false;
}

bool PrecoItemPedido::ValidaPrecoMinimoPromocao(const QString &precoDigitado,
                                                MensagemPreco &erro) const
{
    const double digitado = precoDoTexto(precoDigitado);
    if (digitado >= estado_.PrecoOriginalPromocao || digitado >= estado_.PrecoMinimoPromocao)
        return true;
    erro = {u"Valor digitado abaixo do valor mínimo permitido para o ítem do Critério de Promoção"
            " por Quantidade!"_s,
            u"E"_s};
    return false;
}

QString PrecoItemPedido::AvisoPrecoAVista(const ItemPedido &item, const ProdutoItemPedido &produto,
                                          bool vencimentoIgualEntrega) const
{
    const double piso = ArredondaValor(produto.VR_VENDA - produto.DESC2AV, 4);
    if (contexto.descontoCliente < 1 && param_.EDIT_PRECO_PEDVENDA != kSim &&
        vencimentoIgualEntrega && produto.DESCONTARAV == kSim && item.VR_UNIT < piso &&
        !mesmoValor(item.VR_UNIT, piso))
        return u"Preço de venda não pode ser inferior a "_s + formatFloat(u"#,##0.00"_s, piso);
    return {};
}

void PrecoItemPedido::DescontoClienteItem(ItemPedido &item, const ProdutoItemPedido &produto,
                                          const QString &listaDigitada)
{
    if (param_.HABDESCVRSDIF == kSim) {
        item.DESCONTO = ArredondaValor(item.VR_UNIT * contexto.descontoCliente / 100, 4);
        return;
    }
    const double referencia = param_.VLRVENDA_VLRMINIMO != u"0"_s
                                  ? RetornaPrecoMinimoLista(item.COD_PROD, listaDigitada)
                                  : RetornaPrecoListaItem(item.COD_PROD, listaDigitada);
    const double taxa = produto.DESCONTARAV == kSim ? produto.DESC1AV : contexto.descontoCliente;
    if (mesmoValor(item.VR_UNIT, referencia) || mesmoValor(item.VR_UNIT, produto.VR_VENDA))
        item.DESCONTO = ArredondaValor(item.VR_UNIT * taxa / 100, 4);
}

std::optional<double> PrecoItemPedido::UltimoPreco(int produto)
{
    QSqlQuery q = db_.exec(u"SELECT VR_VENDA FROM PV_ULTPRECO WHERE COD_CLI = ? AND"
                           " COD_PROD = ?"_s,
                           {contexto.cliente, produto});
    if (!q.next())
        return std::nullopt;
    return valor4(q.value(0));
}

double MargemPedido(db::Database &db, int company, const QList<ItemPedido> &itens, int modo,
                    double valorPedido)
{
    QList<int> produtos;
    for (const ItemPedido &item : itens)
        produtos << item.COD_PROD;
    const QHash<int, double> compra = RetornaValoresCompraProdutos(db, company, produtos);
    double custo = 0;
    double receita = 0;
    for (const ItemPedido &item : itens) {
        custo = ArredondaValor(custo + item.QTD * compra.value(item.COD_PROD, 0.0), 4);
        receita = ArredondaValor(receita + item.VR_TOTAL, 4);
    }
    if (modo == 0)
        receita = ArredondaValor(valorPedido, 4);
    return ArredondaValor(CalculaMargemLucro(receita, custo), 2);
}

} // namespace tarvo::sales
