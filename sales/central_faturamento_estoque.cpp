/*
 * Checks a list of orders against stock and splits the orders that stock cannot fully serve. The
 * check walks the orders in list order, and the quantities granted to earlier orders build up in
 * cdsItensEstoque, so moving an order up or down can change which one is short. The check writes
 * served and missing quantities on the item rows. The generation later reads those fields, cuts
 * the database items, recomputes the order totals and creates the complementary order, in one
 * transaction per order. ContextoEstoqueCentral carries the lists, the parameters and the screen
 * callbacks that these steps share.
 */
#include "sales/central_faturamento_estoque.h"

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "sales/central_faturamento_listas.h"
#include "sales/parametros_venda.h"
#include "sales/pedidos_complementares.h"
#include "stock/stock_rules.h"

#include <QSqlQuery>

#include <memory>
#include <optional>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

QString textoCampoEstoqueCentral(const db::Dataset &dataset, const char *campo)
{
    return dataset.FieldByName(QString::fromLatin1(campo)).AsString();
}

void setCampoEstoqueCentral(db::Dataset &dataset, const char *campo, const QVariant &valor)
{
    dataset.FieldByName(QString::fromLatin1(campo)).SetValue(valor);
}

void aguardeEstoqueCentral(ContextoEstoqueCentral &ctx, bool exibe, const QString &texto = {})
{
    // The screen callbacks of the context are optional, so each is tested before its call and the
    // routines can also run without a page.
    if (ctx.ExibeAguarde)
        ctx.ExibeAguarde(exibe, texto);
}

// A working list made or emptied for a new run.
void preparaListaEstoqueCentral(db::Dataset &lista)
{
    if (lista.Active())
        lista.EmptyDataSet();
    else
        lista.CreateDataSet();
}

// The key of a product row of cdsItensEstoque / cdsItensEmpenho, each value in the list's own
// field type (the product code may be kept as text, as the item list keeps it).
QVariantList chaveProdutoEstoqueCentral(const db::Dataset &lista, int company, int branch,
                                        int product)
{
    const db::Field &campo = lista.FieldByName(u"COD_PROD"_s);
    const QVariant codigo = campo.IsNumeric() ? QVariant(product) : QVariant(QString::number(product));
    // The values must stand in the same order as the names in camposProdutoEstoqueCentral, because
    // Locate and Lookup pair them by position.
    return {company, branch, codigo};
}

const QString &camposProdutoEstoqueCentral()
{
    static const QString campos = u"COD_EMP;COD_DIV;COD_PROD"_s;
    return campos;
}

// Returns 0 both for a list not yet created and for a product without a row, so callers can use
// the result directly in the stock sum.
double quantidadeProdutoEstoqueCentral(db::Dataset &lista, const char *campo, int company,
                                       int branch, int product)
{
    if (!lista.Active())
        return 0;
    const QVariant valor =
        lista.Lookup(camposProdutoEstoqueCentral(),
                     chaveProdutoEstoqueCentral(lista, company, branch, product),
                     QString::fromLatin1(campo));
    return valor.isNull() ? 0 : valor.toDouble();
}

// Adds to the product's row, creating it at the first quantity.
void somaProdutoEstoqueCentral(db::Dataset &lista, const char *campo, int company, int branch,
                               int product, double quantidade)
{
    if (!lista.Active())
        lista.CreateDataSet();
    const QVariantList chave = chaveProdutoEstoqueCentral(lista, company, branch, product);
    if (lista.Locate(camposProdutoEstoqueCentral(), chave)) {
        lista.Edit();
        // Rounding the sum to 3 decimals at each step keeps binary residue from piling up over
        // many orders, which could otherwise tip the "fits in stock" comparison of
        // ValidaEstoqueItem.
        setCampoEstoqueCentral(
            lista, campo,
            ArredondaValor(lista.FieldByName(QString::fromLatin1(campo)).AsFloat() + quantidade,
                           3));
    } else {
        lista.Append();
        setCampoEstoqueCentral(lista, "COD_EMP", chave.at(0));
        setCampoEstoqueCentral(lista, "COD_DIV", chave.at(1));
        setCampoEstoqueCentral(lista, "COD_PROD", chave.at(2));
        setCampoEstoqueCentral(lista, campo, ArredondaValor(quantidade, 3));
    }
    lista.Post();
}

// The items of the current order: cdsItens follows its master, but rows of other orders (a
// list that is not linked) are passed over.
bool itemDoPedidoEstoqueCentral(const db::Dataset &itens, int company, int order)
{
    return itens.FieldByName(u"COD_EMP"_s).AsInteger() == company &&
           itens.FieldByName(u"COD_PED"_s).AsInteger() == order;
}

// A status counts as reserving stock when the matching parameter holds that same letter. With
// EMPENHO_ABERTO = A and the other two blank, orders in status A count and those in P or S do not.
bool situacaoReservaEstoqueCentral(const ParametrosEstoqueCentral &p, const QString &situacao)
{
    return (situacao == u"P"_s && p.EMPENHO_EMPROCESSO.trimmed() == u"P"_s) ||
           (situacao == u"A"_s && p.EMPENHO_ABERTO.trimmed() == u"A"_s) ||
           (situacao == u"S"_s && p.EMPENHO_PARASEPARACAO.trimmed() == u"S"_s);
}

QString quantidadeMensagemEstoqueCentral(double valor)
{
    return formatFloat(u"#,0.000;-#,0.000"_s, valor);
}

// --- Server routines

int inteiroRotinaEstoqueCentral(int valor, const char *nome)
{
    // Zero counts as not informed, as do negative codes, so the SQL never runs with an empty
    // company or order key.
    if (valor <= 0)
        throw Error(u"Parâmetro %1 não informado."_s.arg(QString::fromLatin1(nome)));
    return valor;
}

} // namespace

// Cuts one order item to the quantity PQTD and records who cut it, when and why. Without PITEM the
// product code alone must identify the item, so a product that appears twice in the order is
// refused. It opens its own transaction, also when GeraPedidosComplementares calls it while
// already holding one on the same database.
void PRC_ERP_ATUALIZA_ITENS_PEDIDO(db::Database &db, const PRC_ERP_ATUALIZA_ITENS_PEDIDO_Args &args)
{
    db::Transaction tx(db);
    const int company = inteiroRotinaEstoqueCentral(args.PCOD_EMP, "PCOD_EMP");
    const int order = inteiroRotinaEstoqueCentral(args.PCOD_PED, "PCOD_PED");
    const QString product = args.PCOD_PROD.trimmed();
    const std::optional<int> item = args.PITEM;
    const double quantidade = ArredondaValor(args.PQTD, 3);
    // Zero is accepted: it is what arrives when stock could serve nothing of the item.
    if (quantidade < 0)
        throw Error(u"Quantidade inválida para o item do pedido %1."_s.arg(order));
    QString sql = u"SELECT ITEM, COALESCE(VR_UNIT, 0), COALESCE(DESCONTO, 0), QTD, QTD_SOLIC, "
                  "QTDCONF_FAT FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND "
                  "COD_PROD = ? AND COALESCE(CANCELADO, 'N') <> 'S'"_s;
    QVariantList valores{company, order, product};
    if (item) {
        sql += u" AND ITEM = ?"_s;
        valores << *item;
    }
    QSqlQuery q = db.exec(sql, valores);
    if (!q.next())
        throw Error(u"O pedido %1 não tem item do produto %2 para atualizar."_s.arg(order).arg(
            product));
    const int numero = q.value(0).toInt();
    const double unitario = q.value(1).toDouble();
    const double desconto = q.value(2).toDouble();
    // The quantity first asked for survives repeated cuts. An item of 12 with a null QTD_SOLIC,
    // cut to 9, stores QTD 9 and QTD_SOLIC 12; a later cut to 5 finds 12 already there and keeps
    // it.
    const QVariant solicitada = q.value(4).isNull() ? q.value(3) : q.value(4);
    QVariant conferida = q.value(5);
    // The checked quantity may not exceed the new item quantity: with 10 checked and a cut to 9 it
    // becomes 9. A null stays null, so an item not yet checked does not turn into one checked with
    // zero.
    if (!conferida.isNull() && conferida.toDouble() > quantidade)
        conferida = quantidade;
    // A second row means the product is ambiguous. This step moves the cursor off the first row,
    // so every value needed from that row has to be read before it.
    if (q.next())
        throw Error(u"O pedido %1 tem mais de um item do produto %2."_s.arg(order).arg(product));
    // DESCONTO is an amount per unit, not a percentage: price 10.00, discount 0.50 and quantity 9
    // give VR_TOTAL 85.50. The WHERE uses the item number just read, so exactly the row that was
    // examined is changed.
    db.exec(u"UPDATE PV_PED_ITEM SET QTD = ?, QTD_SOLIC = ?, QTDCONF_FAT = ?, VR_TOTAL = ?, "
            "CORTE = 'S', USUARIO_CORTE = ?, DATA_HORA_CORTE = ?, MOTIVO_DIVERGENCIA = ? "
            "WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"_s,
            {quantidade, solicitada, conferida,
             ArredondaValor((unitario - desconto) * quantidade, 2),
             args.PUSUARIO, db::DataHoraServidor(db), args.PORIGEM.left(80), company,
             order, numero});
    tx.commit();
}

// Recomputes the order's total and discount from its items that are not cancelled. It has to run
// after the item updates, since it reads the quantities they stored. An order with no such items
// ends with both totals at zero.
void PRC_ERP_ATUALIZA_MESTRE_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                    const QString &PUSUARIO, const QString &)
{
    db::Transaction tx(db);
    const int company = inteiroRotinaEstoqueCentral(PCOD_EMP, "PCOD_EMP");
    const int order = inteiroRotinaEstoqueCentral(PCOD_PED, "PCOD_PED");
    QSqlQuery q = db.exec(u"SELECT COALESCE(VR_UNIT, 0), COALESCE(DESCONTO, 0), COALESCE(QTD, 0) "
                          "FROM PV_PED_ITEM WHERE COD_EMP = ? AND COD_PED = ? AND "
                          "COALESCE(CANCELADO, 'N') <> 'S'"_s,
                          {company, order});
    double valor = 0;
    double desconto = 0;
    while (q.next()) {
        const double quantidade = q.value(2).toDouble();
        // Each item is rounded to cents before it is added, the same way VR_TOTAL is computed for
        // an item, so the order total matches the sum of its lines. Rounding just the final sum
        // could differ by a cent.
        valor += ArredondaValor((q.value(0).toDouble() - q.value(1).toDouble()) * quantidade, 2);
        desconto += ArredondaValor(q.value(1).toDouble() * quantidade, 2);
    }
    // The order by its number: never analysed, PostgreSQL may take the company's orders
    // through a shallower index led by the company.
    QSqlQuery u =
        db.exec(u"UPDATE PV_PEDIDO SET VR_PEDIDO = ?, VR_DESC = ?, "
                "USUARIO_ALTERACAO = ?, DATA_ALTERACAO = ? WHERE "_s +
                    db::columnLeadingNoIndex(db, u"COD_EMP"_s) + u" = ? AND COD_PED = ?"_s,
                {ArredondaValor(valor, 2), ArredondaValor(desconto, 2), PUSUARIO.left(30),
                 db::DataHoraServidor(db), company, order});
    // The update matches nothing when the order does not exist. Throwing here leaves before the
    // commit.
    if (u.numRowsAffected() != 1)
        throw Error(u"Pedido %1 não encontrado."_s.arg(order));
    tx.commit();
}

ParametrosEstoqueCentral ParametrosEstoqueCentral::le(db::Database &db, int company, int user)
{
    ParametrosEstoqueCentral p;
    QSqlQuery ce = db.exec(u"SELECT HAB_EMPENHO, EMPENHO_EMPROCESSO, EMPENHO_ABERTO, "
                           "EMPENHO_PARASEPARACAO FROM CE_PARAMETRO"_s);
    // Without a row in CE_PARAMETRO the fields keep their initial values. If there are several
    // rows, the first one returned is used.
    if (ce.next()) {
        p.HAB_EMPENHO = ce.value(0).toString().trimmed();
        p.EMPENHO_EMPROCESSO = ce.value(1).toString().trimmed();
        p.EMPENHO_ABERTO = ce.value(2).toString().trimmed();
        p.EMPENHO_PARASEPARACAO = ce.value(3).toString().trimmed();
    }
    const ParametrosVenda vd = ParametrosVenda::le(db);
    p.PROD_ATI_INA_PED_VEN = vd.PROD_ATI_INA_PED_VEN;
    p.HAB_GER_AUTO_PED_COMPL = vd.HAB_GER_AUTO_PED_COMPL;
    p.NOME = db.scalar(u"SELECT NOME FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
                       {company, user})
                 .toString()
                 .trimmed();
    return p;
}

// Binds the stock routines to a billing page. The callbacks hold a reference to `central`, so the
// context must not outlive it.
ContextoEstoqueCentral ContextoEstoqueDaCentral(CentralFaturamento &central,
                                                PaginaCentralFaturamento pagina)
{
    db::TRyApplicationContextUserData usuario = central.usuario();
    // A user code of 0 means the page carries no user, so the data comes from the application
    // context instead.
    if (usuario.userCode == 0)
        db::TRyApplicationContext::GetUserData(usuario);
    ContextoEstoqueCentral ctx{central.db(),
                               central.cdsPedidos,
                               central.cdsItens,
                               central.cdsItensEstoque,
                               central.cdsItensEmpenho,
                               ParametrosEstoqueCentral::le(central.db(), central.empresa(),
                                                            usuario.userCode)};
    // The name read from TUSUARIOS has priority; the user's own name fills in when no row was
    // found or the column is blank. It is the name later written to the changed orders and items.
    if (ctx.param.NOME.isEmpty())
        ctx.param.NOME = usuario.name.trimmed();
    ctx.ExibeAguarde = [&central](bool exibe, const QString &texto) {
        central.ExibeAguarde(exibe, texto);
    };
    // The total is known only when a run starts, after both callbacks exist. The shared pointer
    // lets IniciaProgresso store it where Progresso can read it, and keeps it alive in copies of
    // the context.
    auto maximo = std::make_shared<int>(0);
    ctx.IniciaProgresso = [&central, pagina, maximo](int total) {
        *maximo = total;
        central.Progresso(pagina, 0, total);
    };
    ctx.Progresso = [&central, pagina, maximo](int posicao) {
        return central.Progresso(pagina, posicao, *maximo);
    };
    return ctx;
}

bool ParametrosEstoqueCentral::pedidoComplementar() const
{
    return HAB_GER_AUTO_PED_COMPL.trimmed() == u"S"_s;
}

// Totals, per company, branch and product, the quantities held by the orders in the list whose
// status reserves stock. ValidaEstoqueItem adds these totals back to the stock figure. Any
// exception is turned into `mensagem` and a false result, so the caller has to show it.
bool ReservaEmpenhoPedidos(ContextoEstoqueCentral &ctx, QString &mensagem)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    db::Dataset &itens = ctx.cdsItens;
    try {
        preparaListaEstoqueCentral(ctx.cdsItensEmpenho);
        pedidos.First();
        while (!pedidos.Eof()) {
            if (situacaoReservaEstoqueCentral(
                    ctx.param, textoCampoEstoqueCentral(pedidos, "SITUACAO").trimmed())) {
                const int company = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
                const int branch = pedidos.FieldByName(u"COD_DIV"_s).AsInteger();
                const int order = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
                // The item list shows the rows of the current order, so it is rewound after every
                // move in the order list.
                itens.First();
                while (!itens.Eof()) {
                    if (itemDoPedidoEstoqueCentral(itens, company, order) &&
                        textoCampoEstoqueCentral(itens, "CANCELADO").trimmed() == u"N"_s)
                        somaProdutoEstoqueCentral(
                            ctx.cdsItensEmpenho, "QTD", company, branch,
                            itens.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt(),
                            itens.FieldByName(u"QTD"_s).AsFloat());
                    itens.Next();
                }
            }
            pedidos.Next();
        }
        pedidos.First();
        return true;
    } catch (const std::exception &e) {
        mensagem = u"ERRO ao reservar quantidade empenhada de pedidos! Msg.Original: "_s +
                   errorMessage(e);
        return false;
    }
}

// Decides whether one item fits in the remaining stock. There are three outcomes: it fits and is
// added to the taken total; it is short and fails with a message; or it is short but passes, with
// `servida` and `faltante` telling how to split it. The output arguments are cleared first, so an
// early return leaves no values from another item.
bool ValidaEstoqueItem(ContextoEstoqueCentral &ctx, int company, int branch, int product,
                       double quantidade, bool cancelado, const QString &incIcm,
                       QString &mensagem, QString &complementar, double &servida,
                       double &faltante)
{
    mensagem.clear();
    complementar.clear();
    servida = 0;
    faltante = 0;
    if (cancelado)
        return true;
    const QString todos = ctx.param.PROD_ATI_INA_PED_VEN;
    // With S every product is checked; with N just the items whose INC_ICM is S. Any other value,
    // a blank one included, lets the item pass without a check and without counting as taken.
    if (todos != u"S"_s && !(todos == u"N"_s && incIcm.trimmed() == u"S"_s))
        return true;

    const double estoque = stock::RetornaEstoqueProduto(ctx.db, company, branch, product);
    const double tomada =
        quantidadeProdutoEstoqueCentral(ctx.cdsItensEstoque, "ESTOQUE", company, branch, product);
    const double reservada =
        ctx.param.HAB_EMPENHO == u"S"_s
            ? quantidadeProdutoEstoqueCentral(ctx.cdsItensEmpenho, "QTD", company, branch,
                                              product)
            : 0.0;
    // With stock 10, 4 already taken by earlier orders and 3 reserved, 9 are available. An item of
    // 7 fits and raises the taken total to 11, which leaves 10 - 11 + 3 = 2 for the next order of
    // that product.
    const double disponivel = ArredondaValor(estoque - tomada + reservada, 3);
    const double pedida = ArredondaValor(quantidade, 3);
    if (pedida <= disponivel) {
        somaProdutoEstoqueCentral(ctx.cdsItensEstoque, "ESTOQUE", company, branch, product,
                                  pedida);
        return true;
    }
    if (!ctx.param.pedidoComplementar()) {
        mensagem = u"Quantidade no estoque insuficiente. Qtd Solicitada: "_s +
                   quantidadeMensagemEstoqueCentral(pedida) +
                   u" / Qtd em estoque - Qtd conferida em pedidos anteriores: "_s +
                   quantidadeMensagemEstoqueCentral(disponivel);
        return false;
    }
    // What stock can serve stays in the order; the rest goes to the complementary order. The
    // taken total does not grow: the generation cuts the item before anything is finalised.
    mensagem = u"OK"_s;
    complementar = QString::fromUtf8(TextoNecessarioPedidoComplementar);
    // Asking 12 with 9 available gives `servida` 9 and `faltante` 3. When the available figure is
    // zero or negative, for instance -2, nothing is served and the whole 12 is missing, not 14.
    servida = disponivel > 0 ? disponivel : 0;
    faltante = disponivel > 0 ? ArredondaValor(pedida - disponivel, 3) : pedida;
    return true;
}

// Checks the items of the current order and writes the outcome on each item row. With
// complementary orders enabled a shortage does not fail the order; it sets `complementar` instead.
// `liberacao` stays S even when stock is short, and the caller changes it to N when the check
// itself raised an error.
bool ValidaSaldoEstoquePedido(ContextoEstoqueCentral &ctx, QString &liberacao, QString &mensagem,
                              bool &complementar)
{
    liberacao = u"S"_s;
    mensagem.clear();
    complementar = false;
    db::Dataset &pedidos = ctx.cdsPedidos;
    // An order marked S in VAL_ESTOQUE passes without a look at its items, so their result fields
    // stay as they were and nothing is added to the taken total.
    if (textoCampoEstoqueCentral(pedidos, "VAL_ESTOQUE").trimmed() == u"S"_s)
        return true;
    const int company = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
    const int branch = pedidos.FieldByName(u"COD_DIV"_s).AsInteger();
    const int order = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
    db::Dataset &itens = ctx.cdsItens;
    // The stock check looks at every item: the complementary page's item filter goes.
    if (itens.Filtered())
        itens.SetFiltered(false);
    bool passou = true;
    itens.First();
    while (!itens.Eof()) {
        if (itemDoPedidoEstoqueCentral(itens, company, order)) {
            QString mensagemItem;
            QString textoComplementar;
            double servida = 0;
            double faltante = 0;
            const bool itemPassou = ValidaEstoqueItem(
                ctx, company, branch, itens.FieldByName(u"COD_PROD"_s).AsString().trimmed().toInt(),
                itens.FieldByName(u"QTD"_s).AsFloat(),
                textoCampoEstoqueCentral(itens, "CANCELADO").trimmed() == u"S"_s,
                textoCampoEstoqueCentral(itens, "INC_ICM"), mensagemItem, textoComplementar,
                servida, faltante);
            itens.Edit();
            setCampoEstoqueCentral(itens, "VALIDACAO_SALDO_ESTOQUE",
                                   itemPassou ? u"OK"_s : mensagemItem);
            setCampoEstoqueCentral(itens, "VALIDACAO_PEDIDO_COMPLEMENTAR", textoComplementar);
            // QTD_PEDIDO_COMP receives the part stock can serve and QTD_PEDIDO the missing part,
            // so 12 asked with 9 available stores 9 and 3. The generation depends on exactly this
            // assignment: it selects items by QTD_PEDIDO above zero and cuts them to
            // QTD_PEDIDO_COMP.
            setCampoEstoqueCentral(itens, "QTD_PEDIDO_COMP", servida);
            setCampoEstoqueCentral(itens, "QTD_PEDIDO", faltante);
            setCampoEstoqueCentral(itens, "VALIDACAO_PEDIDO", QString());
            itens.Post();
            // The loop goes on after a failed item, so that every item of the order shows its own
            // result.
            passou = passou && itemPassou;
            complementar = complementar || !textoComplementar.isEmpty();
        }
        itens.Next();
    }
    if (!passou)
        mensagem = u"Existem itens sem saldo em estoque para atender este pedido"_s;
    return passou;
}

// Runs the check on the current order and stores the outcome on its row, whether it passed, was
// short or raised an error. VALIDACAO_PEDIDO is cleared because a text from an earlier generation
// no longer applies after a new check.
bool ValidaSaldoEstoquePedidoAtual(ContextoEstoqueCentral &ctx)
{
    QString liberacao;
    QString mensagem;
    bool complementar = false;
    bool passou = false;
    try {
        passou = ValidaSaldoEstoquePedido(ctx, liberacao, mensagem, complementar);
    } catch (const std::exception &e) {
        // A check that could not run blocks the order with its error.
        mensagem = errorMessage(e);
        liberacao = u"N"_s;
        complementar = false;
    }
    db::Dataset &pedidos = ctx.cdsPedidos;
    pedidos.Edit();
    setCampoEstoqueCentral(pedidos, "VALIDACAO_SALDO_ESTOQUE", passou ? u"OK"_s : mensagem);
    setCampoEstoqueCentral(pedidos, "HAB_DESBQ_SALDO_ESTOQUE", liberacao);
    setCampoEstoqueCentral(pedidos, "VALIDACAO_PEDIDO_COMPLEMENTAR",
                           complementar ? QString::fromUtf8(TextoNecessarioPedidoComplementar)
                                        : QString());
    setCampoEstoqueCentral(pedidos, "VALIDACAO_PEDIDO", QString());
    pedidos.Post();
    return passou;
}

namespace {

// Runs `passo` on every order of the view in its order, with the progress; false when a step
// failed (it said why) or the user stopped the run, else the closing message.
bool percorreVisaoEstoqueCentral(ContextoEstoqueCentral &ctx, const std::function<bool()> &passo,
                                 const QString &concluido)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    if (ctx.IniciaProgresso)
        ctx.IniciaProgresso(pedidos.RecordCount());
    int posicao = 0;
    pedidos.First();
    while (!pedidos.Eof()) {
        // A failing step has to show its message and close the wait window itself, since this
        // return does neither.
        if (!passo())
            return false;
        // The callback's false means the user asked to stop. It is consulted after the step, so
        // the order just handled is complete and earlier results stay.
        if (ctx.Progresso && !ctx.Progresso(++posicao)) {
            pedidos.First();
            aguardeEstoqueCentral(ctx, false);
            return false;
        }
        pedidos.Next();
    }
    pedidos.First();
    MensagemSistema(concluido, u"I"_s);
    aguardeEstoqueCentral(ctx, false);
    if (ctx.ConcluiValidacao)
        ctx.ConcluiValidacao();
    return true;
}

} // namespace

bool cxbtnValidarSaldoEstoqueClick(ContextoEstoqueCentral &ctx)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    if (!pedidos.Active() || pedidos.IsEmpty()) {
        MensagemSistema(u"Não há pedidos para realizar a validação!"_s, u"I"_s);
        return false;
    }
    aguardeEstoqueCentral(ctx, true, u"Aguarde, validando pedidos..."_s);
    if (ctx.ExibeTodos)
        ctx.ExibeTodos();
    // The taken totals must start empty; otherwise a second click would count the quantities of
    // the previous run again.
    preparaListaEstoqueCentral(ctx.cdsItensEstoque);
    // The reservations have to be complete before the first order is checked, because an order can
    // draw on quantities collected from orders further down the list.
    if (ctx.param.HAB_EMPENHO == u"S"_s) {
        QString mensagem;
        if (!ReservaEmpenhoPedidos(ctx, mensagem)) {
            MensagemSistema(mensagem, u"E"_s);
            aguardeEstoqueCentral(ctx, true, mensagem);
            return false;
        }
    }
    return percorreVisaoEstoqueCentral(
        ctx,
        [&] {
            // The result is ignored on purpose of the walk: a short order is marked on its own row
            // and the run continues with the next one.
            ValidaSaldoEstoquePedidoAtual(ctx);
            return true;
        },
        u"Validações efetuadas com sucesso!"_s);
}

namespace {

// Moves the current order one place by exchanging its ORDEM value with its neighbour's: rows with
// 3 and 4 become 4 and 3. It returns false, changing nothing, on an empty list or at the edge in
// the direction of the move.
bool trocaOrdemEstoqueCentral(db::Dataset &pedidos, bool paraCima)
{
    if (!pedidos.Active() || pedidos.IsEmpty())
        return false;
    const int linha = pedidos.RecNo();
    if (paraCima ? linha <= 1 : linha >= pedidos.RecordCount())
        return false;
    // The key is saved before the cursor moves. Posting a new ORDEM may reposition rows in a
    // sorted list, so the moved order is found again by key and not by row number.
    const QVariantList chave{pedidos.FieldByName(u"COD_EMP"_s).Value(),
                             pedidos.FieldByName(u"COD_PED"_s).Value()};
    const QString campos = u"COD_EMP;COD_PED"_s;
    pedidos.DisableControls();
    try {
        const QVariant ordem = pedidos.FieldByName(u"ORDEM"_s).Value();
        if (paraCima)
            pedidos.Prior();
        else
            pedidos.Next();
        const QVariant outra = pedidos.FieldByName(u"ORDEM"_s).Value();
        pedidos.Edit();
        pedidos.FieldByName(u"ORDEM"_s).SetValue(ordem);
        pedidos.Post();
        pedidos.Locate(campos, chave);
        pedidos.Edit();
        pedidos.FieldByName(u"ORDEM"_s).SetValue(outra);
        pedidos.Post();
        pedidos.Locate(campos, chave);
    } catch (...) {
        // The controls are enabled again before the exception goes on, so that each
        // DisableControls has its match.
        pedidos.EnableControls();
        throw;
    }
    pedidos.EnableControls();
    return true;
}

} // namespace

bool cxbtnCimaClick(db::Dataset &cdsPedidos)
{
    return trocaOrdemEstoqueCentral(cdsPedidos, true);
}

bool cxbtnBaixoClick(db::Dataset &cdsPedidos)
{
    return trocaOrdemEstoqueCentral(cdsPedidos, false);
}

// Shows just the items with a missing quantity, as the stock check left it in QTD_PEDIDO. The
// filter stays on until it is switched off, which the next stock check does.
void FiltraItensPedidoComplementar(db::Dataset &cdsItens)
{
    cdsItens.SetFiltered(false);
    cdsItens.OnFilterRecord = [](db::Dataset &itens) {
        return itens.FieldByName(u"QTD_PEDIDO"_s).AsFloat() > 0;
    };
    cdsItens.SetFiltered(true);
}

// Generates the complementary orders for the list, relying on the quantities that the stock check
// wrote on the items. Each order commits on its own, so a failure stops the run but keeps the
// orders already finished.
bool GeraPedidosComplementares(ContextoEstoqueCentral &ctx)
{
    db::Dataset &pedidos = ctx.cdsPedidos;
    db::Dataset &itens = ctx.cdsItens;
    if (!pedidos.Active() || pedidos.IsEmpty()) {
        MensagemSistema(u"Não há pedidos para realizar a geração do Pedido Complementar!"_s,
                        u"I"_s);
        return false;
    }
    aguardeEstoqueCentral(ctx, true, u"Aguarde, gerando pedidos..."_s);
    preparaListaEstoqueCentral(ctx.cdsItensEstoque);
    const QString cancelado = u"CANCELADO PELA CENTRAL DE FATURAMENTO"_s;
    const QString retorno = u"RETORNO DO PEDIDO CENTRAL DE FATURAMENTO"_s;
    const auto falha = [&](const QString &texto) {
        MensagemSistema(texto, u"E"_s);
        aguardeEstoqueCentral(ctx, false);
        return false;
    };
    const auto gera = [&] {
        const int company = pedidos.FieldByName(u"COD_EMP"_s).AsInteger();
        const int order = pedidos.FieldByName(u"COD_PED"_s).AsInteger();
        // The optional lets the transaction be opened inside the try, for its own error message,
        // and still live until the end of the lambda.
        std::optional<db::Transaction> tx;
        try {
            tx.emplace(ctx.db);
        } catch (const std::exception &e) {
            return falha(u"Ocorreu um erro ao INICIAR uma transação no banco de dados do "
                         "Tarvo!\rMsg.Original: "_s +
                         errorMessage(e));
        }
        // A failure below leaves the list's item results as the database: the scope rolls
        // the order back and the list is put back too.
        const auto imagemItens = itens.TakeImage();
        const auto desfaz = [&](const QString &texto) {
            try {
                tx->rollback();
            } catch (const std::exception &e) {
                MensagemSistema(u"Ocorreu um erro ao RETORNAR uma transação no banco de dados do "
                                "Tarvo!\rMsg.Original: "_s +
                                    errorMessage(e),
                                u"E"_s);
            }
            itens.RestoreImage(*imagemItens);
            return falha(texto);
        };
        try {
            itens.First();
            while (!itens.Eof()) {
                // The missing quantity is tested here as well, so the result is the same whether
                // or not the list is filtered to short items.
                if (itemDoPedidoEstoqueCentral(itens, company, order) &&
                    itens.FieldByName(u"QTD_PEDIDO"_s).AsFloat() > 0) {
                    PRC_ERP_ATUALIZA_ITENS_PEDIDO(
                        ctx.db, {.PCOD_EMP = company,
                                 .PCOD_PED = order,
                                 .PCOD_PROD = itens.FieldByName(u"COD_PROD"_s).AsString().trimmed(),
                                 .PQTD = itens.FieldByName(u"QTD_PEDIDO_COMP"_s).AsFloat(),
                                 .PUSUARIO = ctx.param.NOME,
                                 .PORIGEM = cancelado,
                                 .PITEM = itens.FieldByName(u"ITEM"_s).AsInteger()});
                    itens.Edit();
                    setCampoEstoqueCentral(itens, "VALIDACAO_PEDIDO", u"OK"_s);
                    itens.Post();
                }
                itens.Next();
            }
        } catch (const std::exception &e) {
            return desfaz(u"ERRO ao atualizar ITENS do pedido nº %1!\rMsg.Original: "_s.arg(order) +
                          errorMessage(e));
        }
        try {
            // The totals come after the item loop, as they are summed from the quantities just
            // cut.
            PRC_ERP_ATUALIZA_MESTRE_PEDIDO(ctx.db, company, order, ctx.param.NOME, retorno);
        } catch (const std::exception &e) {
            return desfaz(
                u"ERRO ao atualizar MESTRE do pedido nº %1!\rMsg.Original: "_s.arg(order) +
                errorMessage(e));
        }
        QString novo;
        QString erroComplementar;
        // The complementary order is created before the commit, so a failure here also undoes the
        // item cuts and the totals; the original order is not left reduced without its complement.
        if (ctx.param.pedidoComplementar() &&
            !GeraPedidoComplementar(ctx.db, order, company,
                                    QString::fromLatin1(OrigemCentralFaturamento), novo,
                                    &erroComplementar))
            return desfaz(u"ERRO ao gerar o pedido complementar.\r"_s + erroComplementar);
        try {
            tx->commit();
        } catch (const std::exception &e) {
            // The item rows already say OK at this point, so a failed commit has to put the list
            // back too.
            itens.RestoreImage(*imagemItens);
            return falha(u"Ocorreu um erro ao CONCLUIR uma transação no banco de dados do "
                         "Tarvo!\rMsg.Original: "_s +
                         errorMessage(e));
        }
        // The list shows the result once it is committed.
        pedidos.Edit();
        setCampoEstoqueCentral(pedidos, "VALIDACAO_PEDIDO",
                               u"OK - Pedido Complementar gerado: "_s + novo);
        pedidos.Post();
        return true;
    };
    return percorreVisaoEstoqueCentral(
        ctx, gera, u"Geração do(s) Pedido(s) Complementar(es) efetuada com sucesso!"_s);
}

} // namespace tarvo::sales
