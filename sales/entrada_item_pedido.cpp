/*
 * Takes an order item from the keyed text to a checked quantity. InterpretaCodigoDigitado splits a
 * scale label or passes the text through, and LocalizaProdutoPedido resolves the resulting code to
 * a product, which the activity, cost, stock, unit and multiples functions then take as input.
 * Behaviour is switched by the "S"/"N" values in ParametrosItemPedido. The functions keep no state
 * of their own: counters and release flags live in the caller's EstadoPedido, which only
 * IniciaInclusaoItem changes. Refusals come back as messages or flags.
 */
#include "sales/entrada_item_pedido.h"

#include "framework/core/format_float.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "sales/pedido_estado.h"
#include "sales/tdm_venda.h"
#include "stock/product_helpers.h"

#include <QSqlQuery>

#include <cmath>

namespace tarvo::sales {

namespace {

QString text(const char *s)
{
    return QString::fromUtf8(s);
}

// Accepts only ASCII 0-9 and refuses an empty text. toInt() alone would also take a sign, so
// "+1234" could pass for a five-character weight.
bool soDigitos(const QString &s)
{
    if (s.isEmpty())
        return false;
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// Quantities and factors compared in 4-decimal fixed point.
qint64 pontoFixo(double v)
{
    // Integers are needed for the exact remainder test in ValidaMultiplosItem; 2.5 becomes 25000.
    return static_cast<qint64>(std::llround(ArredondaValor(v, 4) * 10000.0));
}

} // namespace

// With 6 product digits, "2001234015008" gives code "001234" and weight "01500", that is 1.5. With
// `digitosProduto` 4 the code is "0012" and the weight is the same. A registered bar code is ruled
// out first, since a real product's code may also be long and begin with "2".
CodigoDigitado InterpretaCodigoDigitado(const QString &texto, int digitosProduto,
                                        bool codigoBarrasCadastrado)
{
    const QString t = texto.trimmed();
    CodigoDigitado r{false, t, 0};
    if (t.length() <= 10 || !t.startsWith(QLatin1Char('2')) || codigoBarrasCadastrado)
        return r;
    r.etiqueta = true;
    r.codigo = t.mid(1, digitosProduto == 4 ? 4 : 6);
    // A 13-digit label carries the weight in characters 8 to 12; a shorter one in the five
    // characters before its check digit.
    const QString peso = t.length() >= 13 ? t.mid(7, 5) : t.mid(t.length() - 6, 5);
    // A weight that is not five digits leaves the quantity at 0, which the quantity rule refuses.
    if (peso.length() == 5 && soDigitos(peso))
        r.quantidade = peso.toInt() / 1000.0;
    return r;
}

// A non-empty result is what InterpretaCodigoDigitado expects to be told through
// `codigoBarrasCadastrado`. Blank text returns before the query, so products with a blank
// PROCODBAR are not matched.
QString ConsultaCodigoBarrasProduto(db::Database &db, int company, const QString &texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QVariant v =
        db.scalar(text("SELECT PROCODBAR FROM CE_PRODUTOS WHERE COD_EMP = ? AND PROCODBAR = ?"),
                  {company, t});
    return v.isNull() ? QString() : v.toString().trimmed();
}

std::optional<ProdutoItemPedido> LocalizaProdutoPedido(db::Database &db, int company, int branch,
                                                       const ParametrosItemPedido &param,
                                                       const QString &codigo, QString &mensagem)
{
    mensagem.clear();
    const bool somenteAtivos = param.PROD_ATI_INA_PED_VEN == QLatin1String("N");
    const QString digitado = codigo.trimmed();
    // A bar code too long for a product code has no internal code: it is sought as typed.
    const int interno = stock::RetornaCodigoProdutoInterno(db, company, digitado);
    const QString c = interno != 0 ? QString::number(interno) : digitado;

    // The statement grows in pieces and `valores` must grow in the same order, because the
    // placeholders are positional: the branch in the join comes before the company in the WHERE.
    QString sql = text("SELECT PRD.COD_PROD FROM CE_PRODUTOS PRD");
    QVariantList valores;
    if (somenteAtivos) {
        sql += text(" LEFT JOIN CE_PRODUTOS_FILIAL PROFIL ON (PRD.COD_EMP = PROFIL.COD_EMP"
                    " AND PRD.COD_PROD = PROFIL.COD_PROD AND PROFIL.COD_FIL = ?)");
        valores << branch;
    }
    sql += text(" WHERE PRD.COD_EMP = ?");
    valores << company;
    // Type 0 searches CODBARRAS alone. Other types also accept PROCODBAR, so one text can match
    // two products and the ordering below has to choose.
    if (param.TIPO_PESQ_PROD == 0) {
        sql += text(" AND PRD.CODBARRAS = ?");
        valores << c;
    } else {
        sql += text(" AND (PRD.PROCODBAR = ? OR PRD.CODBARRAS = ?)");
        valores << c << c;
    }
    if (somenteAtivos) {
        // A missing branch row and a null SITUACAO both reach this CASE as null, and both fall
        // back to the product's INC_ICM.
        sql += text(" AND CASE WHEN PROFIL.SITUACAO IS NULL THEN PRD.INC_ICM"
                    " ELSE PROFIL.SITUACAO END = ?");
        valores << text("S");
    }
    // A typed code names its own product before another product's bar code.
    sql += text(" ORDER BY CASE WHEN PRD.CODBARRAS = ? THEN 0 ELSE 1 END, PRD.COD_PROD");
    valores << c;

    const QVariant encontrado = db.scalar(sql, valores);
    std::optional<ProdutoItemPedido> produto;
    // The query finds only the code; the full product is loaded separately. If that load yields
    // nothing, the caller gets the same message as for an unknown product.
    if (!encontrado.isNull())
        produto = LeProdutoItemPedido(db, company, encontrado.toInt());
    if (!produto)
        mensagem = somenteAtivos ? text("Produto não cadastrado ou Inativo !")
                                 : text("Produto não cadastrado !");
    return produto;
}

// Both levels can refuse: an "N" in the branch is reported first, then an "N" in the product's
// INC_ICM, even when the branch row says "S". A missing branch row leaves the decision to INC_ICM.
QString VerificaAtividadeProduto(db::Database &db, int company, int branch,
                                 const ParametrosItemPedido &param,
                                 const ProdutoItemPedido &produto)
{
    if (param.PROD_ATI_INA_PED_VEN != QLatin1String("N"))
        return {};
    const QVariant situacao = db.scalar(text("SELECT SITUACAO FROM CE_PRODUTOS_FILIAL"
                                             " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                                        {company, branch, produto.COD_PROD});
    if (situacao.toString().trimmed() == QLatin1String("N"))
        return text("Produto inativo na filial selecionada, utilização não permitida !");
    if (produto.INC_ICM == QLatin1String("N"))
        return text("Produto inativo, utilização não permitida !");
    return {};
}

bool ProdutoAtivoFilial(db::Database &db, int company, int branch, const ProdutoItemPedido &produto)
{
    QSqlQuery q = db.exec(text("SELECT COALESCE(SITUACAO, 'N') FROM CE_PRODUTOS_FILIAL"
                               " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                          {company, branch, produto.COD_PROD});
    // Reading through the query rather than a scalar tells a missing row from a null SITUACAO: the
    // null has become "N" in SQL and means inactive, while a missing row falls back to the
    // product.
    if (q.next())
        return q.value(0).toString().trimmed() == QLatin1String("S");
    return produto.INC_ICM == QLatin1String("S");
}

QString CanceladoInicialItem(db::Database &db, int company, int branch,
                             const ParametrosItemPedido &param, const ProdutoItemPedido &produto)
{
    // The branch is consulted only when both parameters are "S"; otherwise the item starts as not
    // cancelled without a query.
    if (param.PROD_ATI_INA_PED_VEN != QLatin1String("S") ||
        param.ITEM_INATIVO_VENDE_CANCEL != QLatin1String("S"))
        return text("N");
    return ProdutoAtivoFilial(db, company, branch, produto) ? text("N") : text("S");
}

double RetornaCustoFilial(db::Database &db, int company, int branch, int product)
{
    return db
        .scalar(text("SELECT COALESCE(VR_COMPRA, 0) FROM CE_PRODUTOS_FILIAL"
                     " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                {company, branch, product})
        .toDouble();
}

// Cancellation wins over either cost source, so a cancelled item gets 0 without a query. A product
// with no branch row costs 0 under branch costing; it does not fall back to its own VR_COMPRA.
double CustoInicialItem(db::Database &db, int company, int branch,
                        const ParametrosItemPedido &param, const ProdutoItemPedido &produto,
                        bool cancelado)
{
    if (cancelado)
        return 0;
    if (param.HAB_CUSTOPORFILIAL != QLatin1String("N"))
        return RetornaCustoFilial(db, company, branch, produto.COD_PROD);
    return produto.VR_COMPRA;
}

int AtribuiFilialEstoqueFisico(db::Database &db, int company, const QVariant &sector,
                               int orderBranch)
{
    if (sector.isNull() || !sector.isValid())
        return orderBranch;
    const QVariant filial =
        db.scalar(text("SELECT COD_FIL FROM CE_SETORESTOQUE WHERE COD_EMP = ? AND COD_SET = ?"),
                  {company, sector});
    // An unknown sector, a null COD_FIL and a code of 0 or less all fall back to the order's
    // branch.
    return !filial.isNull() && filial.toInt() > 0 ? filial.toInt() : orderBranch;
}

double EstoqueFilial(db::Database &db, int company, int branch, int product)
{
    return db
        .scalar(text("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL"
                     " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                {company, branch, product})
        .toDouble();
}

double EstoqueDisponivelItem(Tdm_venda &dm, int company, int branch,
                             const ParametrosItemPedido &param, const ProdutoItemPedido &produto,
                             const SituacaoEstoqueItem &situacao)
{
    if (param.HAB_EMPENHO != QLatin1String("N")) {
        // A product with a master draws on the master's stock, so the reservation query must be
        // asked about the master's code.
        const int produtoEstoque =
            produto.PROD_MESTRE != 0 ? produto.PROD_MESTRE : produto.COD_PROD;
        double disponivel = dm.RetornaEstoqueReal(company, branch, produtoEstoque);
        // The order's own reservation of this item is part of what it may take again.
        if (situacao.pedidoExistente && !situacao.itemNovo) {
            // The stored quantity is added back only while the order's status is one of the three
            // that hold reservations. With 5 free and 3 already stored by this item, 8 are
            // available, so raising it to 7 is allowed. Without this the item would compete with
            // its own reservation.
            const QString sit = situacao.situacaoPedido.trimmed().isEmpty()
                                    ? text("A")
                                    : situacao.situacaoPedido.trimmed();
            if (sit == param.EMPENHO_EMPROCESSO || sit == param.EMPENHO_ABERTO ||
                sit == param.EMPENHO_PARASEPARACAO)
                disponivel += situacao.quantidadeGravada;
        }
        return disponivel;
    }
    db::Database &db = dm.Connection();
    if (produto.PROD_MESTRE == 0)
        return EstoqueFilial(db, company, branch, produto.COD_PROD);
    const QVariant mestre = db.scalar(text("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL"
                                           " WHERE COD_EMP = ? AND COD_FIL = ? AND COD_PROD = ?"),
                                      {company, branch, produto.PROD_MESTRE});
    // A master with no stock row, or a null stock, falls back to the product's own ESTOQUE,
    // whereas a product without a master reads as 0 in that case.
    return mestre.isNull() ? produto.ESTOQUE : mestre.toDouble();
}

// Tests run from the broadest exemption to the actual comparison. The supervisor's release exempts
// the item, except on a re-check when TIPO_DESBLOQ_PED_ESTOQUE_ZERADO is 1, where stock is
// compared again.
VerificacaoEstoque AvaliaEstoqueItem(const ParametrosItemPedido &param, const EstadoPedido &estado,
                                     bool reverificacao, double solicitada, double disponivel,
                                     const QString &codigoExibicao, const QString &descricao)
{
    if (param.BLOQ_PED_ESTQ_ZER != QLatin1String("S"))
        return {};
    if (estado.DesbloqueioEstoque && !(param.TIPO_DESBLOQ_PED_ESTOQUE_ZERADO == 1 && reverificacao))
        return {};
    // Only the wizards' own flags skip the check, never a window merely being open.
    if (estado.ComposicaoKitAplicada || estado.OperacaoBrokerAtiva)
        return {};
    // Stock must be above zero as well as sufficient, so a request of 0 or less still fails when
    // there is none.
    if (disponivel > 0 && disponivel >= solicitada)
        return {};
    VerificacaoEstoque r;
    r.passa = false;
    // A request of 10 with 4 available gets the full message. A request of 0 with 0 available
    // fails with an empty one, so callers must test `passa`, not the text.
    if (solicitada > 0 && disponivel < solicitada)
        r.mensagem =
            text("Produto: ") + codigoExibicao + QLatin1Char('-') + descricao + QLatin1Char('.') +
            QLatin1Char('\r') + text("Quantidade no estoque insuficiente.") + QLatin1Char('\r') +
            text("Qtd Solic.: ") + formatFloat(text("0.000"), solicitada) + QLatin1Char('\r') +
            text("Qtd Estoq.: ") + formatFloat(text("0.000"), disponivel);
    return r;
}

// Works on the magnitude, so repeating the call is harmless: 5 and -5 both become -5 for "DEV" and
// 5 otherwise.
double AjustaSinalQuantidade(double quantidade, const QString &tipoOperacao)
{
    if (tipoOperacao.trimmed() == QLatin1String("DEV"))
        return quantidade > 0 ? -quantidade : quantidade;
    return quantidade < 0 ? -quantidade : quantidade;
}

bool ConverteUnidadeItem(ItemPedido &item, const ProdutoItemPedido &produto)
{
    const QString base = produto.UNID.trimmed();
    bool mudou = false;
    // Each conversion lands on the base unit; the loop stops at the first unit it cannot convert.
    for (;;) {
        const QString unidade = item.UNID.trimmed();
        if (unidade.isEmpty() || unidade == base)
            break;
        double fator = 0;
        // FATORUN is tried before PE_UNID, and a factor of 0 or less is ignored. With FATOR 12, 3
        // units of FATORUN become 36 base units; the next pass finds the base unit and ends. An
        // unknown unit leaves the item unchanged.
        if (unidade == produto.FATORUN.trimmed() && produto.FATOR > 0)
            fator = produto.FATOR;
        else if (unidade == produto.PE_UNID.trimmed() && produto.PE_QTD > 0)
            fator = produto.PE_QTD;
        else
            break;
        item.UNID = base;
        item.QTD = ArredondaValor(item.QTD * fator, 4);
        mudou = true;
    }
    return mudou;
}

QString ValidaMultiplosItem(double quantidade, const ProdutoItemPedido &produto,
                            const ParametrosItemPedido &param)
{
    if (produto.FAT_OBRGMULTUNDSAUX != QLatin1String("S") ||
        param.HAB_FAT_FORAMULTIPLOS_FATOR_PE == QLatin1String("S"))
        return {};
    const qint64 qtd = pontoFixo(quantidade);
    qint64 multiplo = 0;
    // FATOR takes precedence and PE_QTD is used only when FATOR is zero at 4 decimals. With FATOR
    // 2.5, a quantity of 7.5 passes (75000 % 25000 = 0) and 6 is refused. Negative return
    // quantities work too, since only a zero remainder matters. With both at zero there is no
    // rule, and testing for it first avoids a division by zero.
    if (pontoFixo(produto.FATOR) != 0)
        multiplo = pontoFixo(produto.FATOR);
    else if (pontoFixo(produto.PE_QTD) != 0)
        multiplo = pontoFixo(produto.PE_QTD);
    if (multiplo == 0 || qtd % multiplo == 0)
        return {};
    const QString mascara = text("#,###0.000");
    return text("Não é permitido o faturamento desta quantidade para este produto.") +
           QLatin1Char('\r') + text("Padrão de Encaixotamento: ") + produto.PE_UNID +
           QLatin1Char(' ') + formatFloat(mascara, produto.PE_QTD) + QLatin1Char(' ') +
           produto.UNID + QLatin1Char('\r') + text("Fator de Conversão: ") + produto.FATORUN +
           QLatin1Char(' ') + formatFloat(mascara, produto.FATOR) + QLatin1Char(' ') + produto.UNID;
}

// A new order sets InclusaoItem to 1 and is not limited; an altered one counts its inclusions in
// QtdItensPedido.
bool IniciaInclusaoItem(EstadoPedido &estado, bool pedidoNovo, int limite, QString &mensagem)
{
    mensagem.clear();
    if (pedidoNovo) {
        estado.InclusaoItem = 1;
    } else {
        ++estado.QtdItensPedido;
        // An unset limit (0) does not forbid every inclusion into an altered order.
        if (limite > 0 && estado.QtdItensPedido > limite) {
            // The counter was raised before the test, so a refusal has to lower it again. With a
            // limit of 5 and 5 already counted, it goes to 6, is refused and returns to 5;
            // otherwise repeated attempts would inflate it. BuscaListaPrecoItem is left untouched
            // here.
            mensagem = text("Alteração do pedido de venda não pode conter mais de ") +
                       QString::number(limite) + text(" itens");
            --estado.QtdItensPedido;
            estado.InclusaoItem = 0;
            return false;
        }
        estado.InclusaoItem = estado.QtdItensPedido;
    }
    estado.BuscaListaPrecoItem = true;
    return true;
}

} // namespace tarvo::sales
