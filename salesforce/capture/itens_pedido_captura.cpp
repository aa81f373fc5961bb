/*
 * Turns one captured order line into a row of PV_PED_ITEM and adds it to the totals of its part.
 * PostaItemCapturado drives the work: the line becomes a ValoresItem, the automatic stock cut and
 * then the price negotiation may change it, the commission is worked out and the row is inserted.
 * The steps also share state, so their order counts: the cut zeroes the captured line that the
 * commission step reads, and that step leaves its results in EstadoCaptura for the insert. A
 * failed insert throws, whereas a failed stock read just leaves the item uncut.
 */
#include "salesforce/capture/itens_pedido_captura.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/db/transaction.h"
#include "invoicing/comissao_lista_preco.h"
#include "pricing/negociacao_precos.h"
#include "sales/comissao_item.h"
#include "salesforce/capture/rotinas_captura.h"
#include "salesforce/capture/tdm_monitor_captura.h"
#include "stock/stock_routines.h"

#include <QLocale>
#include <QSqlQuery>
#include <QVariant>

namespace tarvo::salesforce {

namespace {

// Both texts end up in MOTIVO_DIVERGENCIA of the item row, next to CANCELADO "S".
const QString kMotivoCorte =
    QStringLiteral("CORTE AUTOMÁTICO PELA CAPTURA DO PEDIDO VIA VED AROZUDU.");
const QString kSenhaIncorreta = QStringLiteral("SENHA DE NEGOC.INCORRETA");

// A value that does not convert to a number reads as 0, so callers cannot tell it from a real
// zero.
double num(const LinhaCaptura &l, const char *campo)
{
    return l.valor(QLatin1StringView(campo)).toDouble();
}

// What the item row gets, worked out step by step.
struct ValoresItem {
    // qtd is what will be written and drops to 0 on a cut, while qtdSolic keeps the quantity asked
    // for. unitario and total may still be replaced by a negotiated price.
    double qtd = 0;
    double qtdSolic = 0;
    double unitario = 0;
    double total = 0;
    double desconto = 0;
    double custo = 0;
    double precoLista = 0;
    double icms = 0;
    QString sitTrib;
    QVariant fatorQtd, fatorUnd, peQtd, peUnd;
    QString cancelado = QStringLiteral("N");
    QVariant motivo; // null: no divergence
    bool cortado = false;
    // The customer's discount per unit, unrounded, for the part's totals; desconto is the rounded
    // figure stored in the row.
    double descontoUnitario = 0;
};

QString textoComissao(double v)
{
    // Right-aligned to nine characters, so 2.5 becomes "2.50" after five spaces. Code that tests
    // such a text for content has to allow for the padding.
    return QStringLiteral("%1").arg(QLocale::c().toString(v, 'f', 2), 9);
}

// The quantity by factor or package, through its text and back, as the handheld shows it.
QVariant conversao(TdmMonitorCaptura &dm, double valor)
{
    // The comma is turned into a point because the C locale parses the text. A text that does not
    // parse gives 0, and callers then treat the item as having no such conversion.
    const QString texto = dm.QuantidadeParaTexto(valor);
    const double lido = QLocale::c().toDouble(QString(texto).replace(u',', u'.'));
    return lido;
}

void leProduto(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item, ValoresItem &v)
{
    // Needs v.qtd filled in beforehand, as both conversions start from it. A product that is not
    // found leaves cost and ICMS at 0 and the tax situation empty, for valoresDoItem to complete.
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT VR_COMPRA, ICMS, SITTRIBUT, FATOR, FATORUN, PE_QTD, "
                               "PE_UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                {p.config->empresa, item.valor(QStringLiteral("COD_PROD"))});
    if (!q.next())
        return;
    v.custo = q.value(0).toDouble();
    v.icms = q.value(1).toDouble();
    v.sitTrib = q.value(2).toString().trimmed();
    const double fator = q.value(3).toDouble();
    // A zero factor means no conversion, so the fields stay null. The unit is taken only with a
    // positive converted quantity, so a result that reads as 0 brings no unit along. The package
    // figures below follow the same rule.
    if (fator != 0) {
        v.fatorQtd = conversao(*p.dm, p.dm->QuantidadePorFator(fator, v.qtd));
        if (v.fatorQtd.toDouble() > 0)
            v.fatorUnd = q.value(4);
    }
    const double peQtd = q.value(5).toDouble();
    if (peQtd != 0) {
        v.peQtd = conversao(*p.dm, p.dm->QuantidadePorEmbalagemPE(peQtd, v.qtd));
        if (v.peQtd.toDouble() > 0)
            v.peUnd = q.value(6);
    }
}

ValoresItem valoresDoItem(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item)
{
    ValoresItem v;
    v.qtd = v.qtdSolic = num(item, "QTD");
    v.unitario = num(item, "VLR_UNID");
    v.total = ArredondaValor(num(item, "VLR_TOTAL"), 2);
    // The customer's discount comes before the line's own: a price of 200 at 5 percent gives 10
    // per unit. The line's DESCONTO is used only when the customer has none and the bonus type is
    // above 0; otherwise the discount stays 0.
    v.descontoUnitario = v.unitario * p.descontoCliente / 100;
    if (p.descontoCliente > 0)
        v.desconto = ArredondaValor(v.descontoUnitario, 4);
    else if (p.config->habTipoBonificacao > 0)
        v.desconto = ArredondaValor(num(item, "DESCONTO"), 4);
    // For the matching client id the unit price also serves as the list price. The test for an
    // empty id comes first so that two unset ids do not count as a match.
    const bool precoUnitario = !p.idClientePrecoUnitario.isEmpty() &&
                               p.config->idAutenticacaoCli == p.idClientePrecoUnitario;
    v.precoLista = ArredondaValor(precoUnitario ? v.unitario : num(item, "VLR_VENDA_ORIG"), 2);
    leProduto(db, p, item, v);
    if (v.sitTrib.isEmpty())
        v.sitTrib = QStringLiteral("00");
    return v;
}

// The balance the cut compares with; none when the query fails or finds no row.
std::optional<double> saldoParaCorte(db::Database &db, PedidoEmCaptura &p, int produto,
                                     RelatorioParte &r)
{
    // An empty result means the balance is unknown, which is not the same as a balance of 0:
    // corteAutomatico leaves the item alone for the first and may cut it for the second. Just the
    // failed query is logged, not the missing row.
    try {
        // Under a savepoint: a failed read leaves the item uncut and the part's transaction whole.
        return db::emSavepoint(db, [&]() -> std::optional<double> {
            if (p.config->habEmpenho) {
                const db::RowSet s =
                    stock::FN_ERP_ESTOQUE_EMPENHO(db, p.config->empresa, p.filial, produto);
                if (s.isEmpty())
                    return std::nullopt;
                return s.value(0, QStringLiteral("ESTOQUE_REAL")).toDouble();
            }
            QSqlQuery q =
                db.exec(QStringLiteral("SELECT ESTOQUE FROM CE_ESTOQUEFILIAL "
                                       "WHERE COD_EMP = ? AND COD_PROD = ? AND COD_FIL = ?"),
                        {p.config->empresa, produto, p.filial});
            if (!q.next())
                return std::nullopt;
            return q.value(0).toDouble();
        });
    } catch (const std::exception &e) {
        r.log("E", QStringLiteral("Erro ao pesquisar saldo de produto para definição de Corte "
                                  "Autómático.Msg Orig.: ") +
                       errorMessage(e));
        return std::nullopt;
    }
}

void corteAutomatico(db::Database &db, PedidoEmCaptura &p, LinhaCaptura &item, int numeroItem,
                     ValoresItem &v, RelatorioParte &r)
{
    if (!p.config->corteAutomatico)
        return;
    const int produto = item.valor(QStringLiteral("COD_PROD")).toInt();
    const std::optional<double> saldo = saldoParaCorte(db, p, produto, r);
    if (!saldo)
        return;
    // Option 0 cuts when there is no balance at all; option 1 when the quantity exceeds it. With a
    // balance of 5, option 1 leaves a quantity of 5 and cuts one of 6. Other options cut nothing.
    const int opcao = p.config->opcaoCorteAutomatico;
    const bool corta = (opcao == 0 && *saldo <= 0) || (opcao == 1 && v.qtd > *saldo);
    if (!corta)
        return;
    // The item is dropped whole, not reduced to the balance, but its row is still written as
    // cancelled, with qtdSolic recording what was asked.
    v.cortado = true;
    v.cancelado = QStringLiteral("S");
    v.motivo = kMotivoCorte;
    v.qtd = 0;
    v.total = 0;
    // Read before the line is zeroed below, because this amount has to leave the header's gross.
    // The line itself is zeroed as well since calculaComissaoItem takes its quantity from there,
    // which makes a cut item add no commission.
    const double vlrTotal = num(item, "VLR_TOTAL");
    p.cabecalho->define(QStringLiteral("VLR_TOTBRUTO"),
                        num(*p.cabecalho, "VLR_TOTBRUTO") - vlrTotal);
    item.define(QStringLiteral("VLR_TOTAL"), 0.0);
    item.define(QStringLiteral("QTD"), 0.0);
    r.cortes.append(
        {p.numeroPedido, produto, numeroItem, QLocale::c().toString(v.qtdSolic, 'f', 2)});
}

void calculaComissaoItem(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item,
                         const QString &validaNegociacao)
{
    EstadoCaptura &e = *p.estado;
    const QString lista = item.valor(QStringLiteral("COD_LSTPRC")).toString();
    const int produto = item.valor(QStringLiteral("COD_PROD")).toInt();
    // validaNegociacao is "S" only after a successful negotiation, so this has to be called once
    // negociacao has given its result.
    const invoicing::SP_ERP_GETCOMSOBREVENDAS_Result c = invoicing::SP_ERP_GETCOMSOBREVENDAS(
        db, {.PCOD_EMP = p.config->empresa,
             .PCOD_FIL = p.filialJanela,
             .PCOD_LSTPRC = lista,
             .PVENDEDOR = e.CodVendedorPDA,
             .PCOD_PROD = produto,
             .PCOD_CLI = p.cabecalho->valor(QStringLiteral("COD_CLI")).toInt(),
             .PATEND_INTERNO = QStringLiteral("N"),
             .PVALIDA_COMNEGOCESPEC = validaNegociacao});
    // No fixed rate found reads as 0, as the routine's output did: the band is asked then.
    if (c.PVLRCOM.value_or(0) == 0 && !c.PVLRCOMPRODUNID && !c.PVLRUNINEGOC) {
        if (!lista.trimmed().isEmpty()) {
            // The price band replaces the percentage only when it yields more than 0; otherwise
            // the percentage already held in the state stands.
            const double faixa = sales::ConsultaComissaoFaixaValor(
                db, p.config->empresa, produto, lista.trimmed(), num(item, "VLR_UNID"));
            if (faixa > 0)
                e.PercComissaoItem = faixa;
        }
    } else {
        if (c.PVLRCOM)
            e.PercComissaoItem = *c.PVLRCOM;
        if (c.PVLRCOMPRODUNID)
            e.VlrComissaoUnitItem = *c.PVLRCOMPRODUNID;
    }
    // An amount per unit takes precedence over the percentage: 10 units at 0.50 add 5.00 to the
    // order. Without one, 10 units at 20.00 and 3 percent add 6.00. The two branches exclude each
    // other, so an item is not counted twice.
    if (e.VlrComissaoUnitItem > 0) {
        e.TotComissaoPedido += num(item, "QTD") * e.VlrComissaoUnitItem;
        e.TxtComissaoUnit = textoComissao(e.VlrComissaoUnitItem);
    }
    if (e.VlrComissaoUnitItem == 0)
        e.TotComissaoPedido += num(item, "VLR_UNID") * num(item, "QTD") * e.PercComissaoItem / 100;
    if (e.PercComissaoItem >= 0)
        e.TxtPercComissao = textoComissao(e.PercComissaoItem);
}

QVariant listaPreco(const LinhaCaptura &item)
{
    const QString lista = item.valor(QStringLiteral("COD_LSTPRC")).toString();
    // A blank code, or one starting with "nlo" in upper or lower case, is stored as null instead
    // of as a price list.
    if (lista.trimmed().isEmpty() || lista.startsWith(QStringLiteral("nlo"), Qt::CaseInsensitive))
        return {};
    return lista;
}

// The product's stock sector and its branch, when stock is taken from the sector's branch.
void setorEstoque(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item, QVariant &setor,
                  int &filialFisica)
{
    // On the early returns both outputs keep what the caller put in: no sector, and the order's
    // branch as the physical one. A sector without a branch sets the sector alone.
    if (p.estado->HabBaixaEstoqueFilialPorVenda != u"S")
        return;
    QSqlQuery q = db.exec(QStringLiteral("SELECT s.COD_SET, s.COD_FIL FROM CE_PRODUTOS p "
                                         "JOIN CE_SETORESTOQUE s ON s.COD_EMP = p.COD_EMP "
                                         "AND s.COD_SET = p.COD_SET "
                                         "WHERE p.COD_EMP = ? AND p.COD_PROD = ?"),
                          {p.config->empresa, item.valor(QStringLiteral("COD_PROD"))});
    if (!q.next() || q.value(0).isNull())
        return;
    setor = q.value(0);
    if (!q.value(1).isNull())
        filialFisica = q.value(1).toInt();
}

void insereItemPedido(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item,
                      int numeroItem, const ValoresItem &v)
{
    QVariant setor;
    int filialFisica = p.filial;
    setorEstoque(db, p, item, setor, filialFisica);
    // The four INTDUAL columns are filled only when discounts are taken by value; otherwise they
    // are null, whatever the line carries.
    const bool intDual = p.config->descontoPorValor();
    const auto dual = [&](const char *c) {
        return intDual ? item.valor(QLatin1StringView(c)) : QVariant();
    };
    // The quantity decides for the pair: when it is 0 or null, quantity and unit both go in as
    // null.
    const bool fator = v.fatorQtd.toDouble() != 0;
    const bool embalagem = v.peQtd.toDouble() != 0;
    const QVariant codServ = item.valor(QStringLiteral("COD_SERV"));
    // Checked outside the try, so this refusal reaches the caller with its own message instead of
    // the insert's. A note of 40 passes, one of 41 throws, and an empty one is stored as null.
    const QString obs = item.valor(QStringLiteral("OBS_ITEM")).toString();
    // PV_PED_ITEM.OBS is as wide as the handheld's field; a longer note is refused, never cut.
    if (obs.size() > 40)
        throw Error(QStringLiteral("OBS_ITEM: o texto tem %1 caracteres; o campo aceita 40.")
                        .arg(obs.size()));
    try {
        // Values are bound by position, so the list below must keep the order of the columns. The
        // commission figures come from the state, with the texts left by calculaComissaoItem
        // deciding between a number and null. The product code passes through an integer, so
        // "00123" is stored as "123".
        db.exec(
            QStringLiteral(
                "INSERT INTO PV_PED_ITEM (COD_EMP, COD_PED, ITEM, COD_PROD, UNID, QTD, VR_CUSTO, "
                "VR_UNIT, "
                "DESCONTO, VR_TOTAL, COMISSAO, QTD_SOLIC, CANCELADO, MOTIVO_DIVERGENCIA, "
                "PERC_ICMS, "
                "SIT_TRIB, COD_LSTPRC, COMISSAODIFVDRPRD, FATOR_QTD, FATOR_UND, PE_QTD, PE_UND, "
                "VR_VENDA_ORIG, TIPO_OPER, COD_FIL_EST_FISICO, SENHA_NEGOC_ESPECIFICA, COD_SET, "
                "PERC_DESCONTO_INTDUAL, VLR_DESCONTO_INTDUAL, PERC_BONIFICACAO_INTDUAL, "
                "QTD_BONIFICACAO_INTDUAL, VLR_VERBA, OBS, COD_SERV, VLR_SERV) VALUES "
                "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, "
                "?, ?, ?, ?, ?, ?, ?)"),
            {p.config->empresa,
             p.numeroPedido,
             numeroItem,
             QString::number(item.valor(QStringLiteral("COD_PROD")).toInt()),
             item.valor(QStringLiteral("UNID")),
             v.qtd,
             v.custo,
             v.unitario,
             v.desconto,
             v.total,
             p.estado->TxtPercComissao.trimmed().isEmpty() ? QVariant()
                                                           : QVariant(p.estado->PercComissaoItem),
             v.qtdSolic,
             v.cancelado,
             v.motivo,
             v.icms,
             v.sitTrib,
             listaPreco(item),
             p.estado->TxtComissaoUnit.isEmpty() ? QVariant()
                                                 : QVariant(p.estado->VlrComissaoUnitItem),
             fator ? v.fatorQtd : QVariant(),
             fator ? v.fatorUnd : QVariant(),
             embalagem ? v.peQtd : QVariant(),
             embalagem ? v.peUnd : QVariant(),
             v.precoLista,
             item.valor(QStringLiteral("TIPO_OPER")),
             filialFisica,
             item.valor(QStringLiteral("SENHA_NEGOC_ESPECIFICA")),
             setor,
             dual("DESCONTO"),
             dual("VLR_DESCONTO"),
             dual("BONIFICACAO"),
             dual("QTD_BONIFICACAO"),
             item.valor(QStringLiteral("VLR_VERBA")),
             obs.isEmpty() ? QVariant() : QVariant(obs),
             codServ,
             codServ.isNull() ? QVariant() : item.valor(QStringLiteral("VLR_SERV"))});
    } catch (const std::exception &e) {
        // A lost item would leave the handheld's file marked as captured: the part fails.
        throw Error(QStringLiteral("Erro ao incluir itens do pedido %1\nMensagem original: %2")
                        .arg(p.numeroPedido)
                        .arg(errorMessage(e)));
    }
}

enum class Negociacao { Nenhuma, Sucesso, Divergencia };

// The seller's negotiation password: the item takes the negotiated price or is refused.
Negociacao negociacao(db::Database &db, PedidoEmCaptura &p, const LinhaCaptura &item,
                      ValoresItem &v, bool &fecha)
{
    // A password that is absent or does not convert to a number reads as 0 and means that no
    // negotiation was asked for.
    const int senha = item.valor(QStringLiteral("SENHA_NEGOC_ESPECIFICA")).toInt();
    if (senha == 0)
        return Negociacao::Nenhuma;
    const int cliente = p.cabecalho->valor(QStringLiteral("COD_CLI")).toInt();
    const int produto = item.valor(QStringLiteral("COD_PROD")).toInt();
    const db::RowSet rows =
        pricing::SP_ERP_CONS_SENHA_NEG_PRECO(db, {.PCOD_EMP = p.config->empresa,
                                                  .PCOD_CLI = cliente,
                                                  .PCOD_PROD = produto,
                                                  .PINFSENHA = QStringLiteral("S"),
                                                  .PSENHA = senha});
    const auto incorreta = [&] {
        v.motivo = kSenhaIncorreta;
        v.cancelado = QStringLiteral("S");
        return Negociacao::Divergencia;
    };
    if (rows.isEmpty())
        return incorreta();
    // The list price takes the negotiated value before validity is checked. If the check then
    // fails, the unit price, the total and CANCELADO stay as they were and only the result reports
    // the divergence.
    const double negociado = rows.value(0, QStringLiteral("VLR_NEGOC")).toDouble();
    v.precoLista = ArredondaValor(negociado, 2);
    // The rows are those whose stored password hash the item's password matched: none has
    // another password.
    const QString tipo = rows.value(0, QStringLiteral("TIPO_VALIDADE")).toString().trimmed();
    const bool ativa = rows.value(0, QStringLiteral("STATUS")).toString().trimmed() == u"A";
    const QDate ini = rows.value(0, QStringLiteral("DT_VAL_INI")).toDate();
    const QDate fim = rows.value(0, QStringLiteral("DT_VAL_FIM")).toDate();
    // Type "P" needs no dates, whereas "D" must include today, with the first and last day both
    // counting.
    const bool valida =
        ativa && (tipo == u"P" || (tipo == u"D" && ini <= p.estado->hoje && p.estado->hoje <= fim));
    if (!valida)
        return Negociacao::Divergencia;
    // A cut item keeps its zero total. For the others the total is rebuilt from the unrounded
    // negotiated price: 3 units at 1.335 give 4.005 before rounding, while v.precoLista has
    // already been rounded on its own.
    if (p.habConfVlrVendaNegoc == u"S" && !v.cortado) {
        v.total = ArredondaValor(v.qtd * negociado, 2);
        v.unitario = negociado;
    }
    // Only a successful "P" negotiation asks to be closed, and PostaItemCapturado does that after
    // the row has been inserted.
    fecha = tipo == u"P";
    return Negociacao::Sucesso;
}

} // namespace

bool ValidaSenhaNegociacao(db::Database &db, int empresa, int cliente, int produto, int senha)
{
    // Answers just whether a row matches the password; status and validity dates are looked at in
    // negociacao.
    return !pricing::SP_ERP_CONS_SENHA_NEG_PRECO(db, {.PCOD_EMP = empresa,
                                                      .PCOD_CLI = cliente,
                                                      .PCOD_PROD = produto,
                                                      .PINFSENHA = QStringLiteral("S"),
                                                      .PSENHA = senha})
                .isEmpty();
}

void AtualizaNegociacaoPreco(db::Database &db, int empresa, int cliente, int produto, QDate hoje)
{
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT DT_VAL_FIM, TIPO_VALIDADE, SEQUENCIA FROM VD_NEGOCPRECO "
                               "WHERE STATUS = 'A' AND COD_EMP = ? AND COD_CLI = ? "
                               "AND COD_PROD = ? ORDER BY SEQUENCIA"),
                {empresa, cliente, produto});
    // Only the active negotiation with the lowest SEQUENCIA is examined. Type "D" is closed from
    // the day after its end date, so on the last day it still stands, in line with the check in
    // negociacao.
    if (!q.next())
        return;
    const QString tipo = q.value(1).toString().trimmed();
    const bool encerra = tipo == u"P" || (tipo == u"D" && hoje > q.value(0).toDate());
    if (encerra)
        db.exec(QStringLiteral("UPDATE VD_NEGOCPRECO SET STATUS = 'F' WHERE COD_EMP = ? "
                               "AND COD_CLI = ? AND SEQUENCIA = ?"),
                {empresa, cliente, q.value(2)});
}

void PostaItemCapturado(db::Database &db, PedidoEmCaptura &p, LinhaCaptura &item, int numeroItem,
                        TotaisParte &totais, RelatorioParte &r)
{
    EstadoCaptura &e = *p.estado;
    // Comes before valoresDoItem so that what the adjustment changes in the line reaches the
    // values read from it.
    if (e.HabIndiceReajuste)
        AplicaIndiceReajuste(db, p.config->empresa, item, *p.cabecalho);
    ValoresItem v = valoresDoItem(db, p, item);
    // Cleared for each item because the insert writes the unit commission whenever the text is
    // filled; a leftover would give this item the previous one's amount.
    e.TxtComissaoUnit.clear();
    e.VlrComissaoUnitItem = 0;
    // The header's branch has to be in place before the cut, which looks up the stock of p.filial.
    // A missing or zero branch keeps the one already set.
    const QVariant filialCabecalho = p.cabecalho->valor(QStringLiteral("COD_FIL"));
    if (filialCabecalho.isValid() && filialCabecalho.toInt() != 0)
        p.filial = filialCabecalho.toInt();
    corteAutomatico(db, p, item, numeroItem, v, r);
    bool fecha = false;
    const Negociacao n = negociacao(db, p, item, v, fecha);
    calculaComissaoItem(db, p, item,
                        n == Negociacao::Sucesso ? QStringLiteral("S") : QStringLiteral("N"));
    insereItemPedido(db, p, item, numeroItem, v);
    const int produto = item.valor(QStringLiteral("COD_PROD")).toInt();
    if (fecha)
        AtualizaNegociacaoPreco(db, p.config->empresa,
                                p.cabecalho->valor(QStringLiteral("COD_CLI")).toInt(), produto,
                                e.hoje);
    // An item without a password leaves p.divergencia untouched, so it holds the result of the
    // last negotiated item. ErroNaCaptura is only raised here; a later success does not lower it.
    if (n != Negociacao::Nenhuma) {
        p.divergencia = n == Negociacao::Divergencia;
        if (p.divergencia) {
            r.log("E", QStringLiteral("Produto: %1 capturado através da negociação de preços com "
                                      "divergência.")
                           .arg(produto));
            e.ErroNaCaptura = true;
        } else {
            r.log("OK", QStringLiteral("Produto: %1 capturado através da negociação de preços com "
                                       "sucesso.")
                            .arg(produto));
        }
    }
    // The hook is optional and gets the final quantity, which is 0 for a cut item.
    if (p.prontaEntrega.incluiItem)
        p.prontaEntrega.incluiItem(item, numeroItem, v.qtd);
    // The written total goes into the part's gross; a cut item leaves no discount or cost.
    totais.bruto += v.total;
    if (!v.cortado) {
        totais.desconto += v.qtd * v.descontoUnitario;
        // The quantity is rounded to whole units for the cost: 2.4 units costing 10 add 20, not
        // 24.
        totais.custo += ArredondaValor(v.qtd, 0) * v.custo;
    }
    QSqlQuery c = db.exec(QStringLiteral("SELECT TIPO_VENDA, OBS_PED_VENDA FROM TCLIENTES "
                                         "WHERE COD_EMP = ? AND COD_CLI = ?"),
                          {p.config->empresa, p.cabecalho->valor(QStringLiteral("COD_CLI"))});
    const bool temCliente = c.next();
    // A customer that is not found, or whose TIPO_VENDA is null, gets sale type "1".
    p.tipoVenda = temCliente && !c.value(0).isNull() ? c.value(0).toString() : QStringLiteral("1");
    p.obsPedVenda = temCliente ? c.value(1).toString() : QString();
    // Reached by cut and refused items too, since their rows are written as well.
    ++r.itensCapturados;
}

} // namespace tarvo::salesforce
