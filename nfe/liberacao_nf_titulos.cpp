/*
 * Books the financial side of an invoice being released. GravaTitulosNF writes one title and then
 * one instalment for each row of nota.parcelas: receivables as a rule, or payables with negated
 * amounts when the CFOP's ESTORNO is 'S'. On the receivable side it also works out the commission,
 * spreads it over the instalments and ends by settling the sum of those shares against the title's
 * commission. The helpers bring the row's texts, amounts and dates to one form and turn a failed
 * insert into FalhaLiberacaoNF with a text that names the step.
 */
#include "nfe/liberacao_nf_titulos.h"

#include "framework/core/rounding.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "invoicing/invoice_discounts.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "nfe/liberacao_nf.h"
#include "nfe/liberacao_nf_comissao.h"
#include "payables/despesa_pedido.h"
#include "receivables/insere_parcela_receber.h"
#include "receivables/tdm_crp.h"

#include <QDateTime>

namespace tarvo::nfe {

namespace {

const QString kTipoTituloNF = QStringLiteral("NF");

// A column that is absent or NULL comes back as an empty text, so the tests against "S" below
// simply fail for it.
QString textoTituloNF(const QVariantMap &row, const char *column)
{
    return row.value(QString::fromLatin1(column)).toString().trimmed();
}

// A NULL or missing amount counts as 0, and everything that reaches the titles has passed through
// this rounding to two places.
double valorTituloNF(const QVariant &v)
{
    return ArredondaValor(v.toDouble(), 2);
}

// Yields midnight of the day, or a null QVariant when there is no valid date. dataTituloNF relies
// on that null to fall back from the exit date to the emission date.
QVariant dataSemHoraTituloNF(const QVariant &v)
{
    const QDate d = v.isNull() ? QDate() : db::toDate(v);
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant();
}

// The step's failure with the insert's own text; the run rolls the invoice back.
[[noreturn]] void falhaTituloNF(const QString &textoFalha, const std::exception &e)
{
    // The exception's class is looked at here because only the std::exception reference arrives;
    // the caller of the release gets it as a plain text beside the message.
    const bool banco = dynamic_cast<const db::DbError *>(&e) != nullptr;
    throw FalhaLiberacaoNF(textoFalha, db::originalMessage(e),
                           banco ? QStringLiteral("DbError") : QStringLiteral("Error"));
}

// With DATA_TITULO_CR 0 the invoice's own date; otherwise its exit date, or the emission date
// typed in the window when the invoice has none.
QVariant dataTituloNF(receivables::Tdm_crp &crp, const NotaEmLiberacao &nota)
{
    db::Dataset &parametros = crp.adodts_CRParametros;
    // Without a parameter row the setting counts as 0, so the title takes the invoice's DATA.
    const int dataTitulo =
        parametros.IsEmpty() ? 0
                             : parametros.FieldByName(QStringLiteral("DATA_TITULO_CR")).AsInteger();
    if (dataTitulo == 0)
        return dataSemHoraTituloNF(nota.lancamento.value(QStringLiteral("DATA")));
    const QVariant saida = dataSemHoraTituloNF(nota.lancamento.value(QStringLiteral("DT_SAIDA")));
    return saida.isNull() ? dataSemHoraTituloNF(nota.emissao) : saida;
}

// Any SEGREGA_PED_FILIAL other than "N", an empty one included, takes the commission from the
// segregated orders by query; only "N" uses the list of orders passed in. A commission that comes
// back without a seller gets the customer's own.
ComissaoNF comissaoTituloNF(db::Database &db, const NotaEmLiberacao &nota,
                            const QList<invoicing::PedidoNotaNF> &pedidos, int customer)
{
    const QString segrega =
        invoicing::ParametrosNotaFiscal::le(db, nota.empresa).SEGREGA_PED_FILIAL;
    ComissaoNF c = segrega != QLatin1String("N")
                       ? RetornaComissaoSegregacaoNF(db, nota.empresa, nota.codLanc, nota.filial)
                       : ComissaoPedidosNF(pedidos);
    if (c.vendedor == 0)
        c.vendedor = RetornaVendedorCliente(db, nota.empresa, customer);
    return c;
}

} // namespace

void GravaTitulosNF(NotaEmLiberacao &nota)
{
    // Anything but 'S' leaves before a title, an instalment or a commission is touched.
    if (textoTituloNF(nota.lancamento, "RECEBER") != QLatin1String("S"))
        return;
    db::Database &db = *nota.db;
    const QVariantMap &nf = nota.lancamento;
    const int customer = nf.value(QStringLiteral("COD_CLI")).toInt();
    // Used for the instalments and for the commission adjustment, which must agree on it; the
    // title itself is written under nota.filial.
    const int divisaoNF = nf.value(QStringLiteral("COD_DIV"), nota.filial).toInt();
    const double valorNF = valorTituloNF(nf.value(QStringLiteral("VR_NF")));
    const QString serie = nota.serie.trimmed();
    const QString usuario = db::currentNickname();
    // Decides the side for the whole run: title, instalments and final adjustment all test this
    // one flag, so an invoice never gets a title on one side and instalments on the other.
    const bool pagar = textoTituloNF(nota.cfop, "ESTORNO") == QLatin1String("S");

    // Created for both sides, because its parameters also date a payable title; the receivable
    // instalments are then inserted through the same module.
    receivables::Tdm_crp crp(db);
    crp.DataModuleCreate();
    const QVariant dataTitulo = dataTituloNF(crp, nota);

    ComissaoNF comissao;
    if (!pagar) {
        // The zero test matters: an invoice without a launch code would otherwise match a
        // pedidosLidosDe that was still 0 and take a list nobody had read for it.
        try {
            // The invoice's orders as the release's check locked them, or read once here for
            // the commission and the discount both.
            const QList<invoicing::PedidoNotaNF> pedidos =
                nota.pedidosLidosDe == nota.codLanc && nota.codLanc != 0
                    ? nota.pedidosLidos
                    : invoicing::LePedidosNotaNF(db, nota.empresa, nota.filial, nota.codLanc);
            comissao = comissaoTituloNF(db, nota, pedidos, customer);
            // A discount that is not positive goes in as NULL, not as 0, and so does a seller code
            // of 0.
            const double desconto = invoicing::DescontoTotalPedidosNF(pedidos);
            // An invoice's title is effective ('E', not a forecast): the remittance and the
            // collection loads take only those.
            db.exec(QStringLiteral(
                        "INSERT INTO CR_TITULO (COD_EMP, TITULO, TIPO, COD_DIV, COD_CLI, DATA,"
                        " VALOR, SITUACAO, USUARIO_INC, DT_INC, COD_PAGTO, SERIE, VR_COMISSAO,"
                        " COD_VEND, BC_COMISSAO, VR_DESC_ORIG_PEDIDO, OPERACAO)"
                        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'E')"),
                    {nota.empresa, nota.numero, kTipoTituloNF, nota.filial, customer, dataTitulo,
                     valorNF, QStringLiteral("A"), usuario, db.serverDateTime(),
                     nf.value(QStringLiteral("CPG")), serie, comissao.valor,
                     comissao.vendedor != 0 ? QVariant(comissao.vendedor) : QVariant(),
                     comissao.base, desconto > 0 ? QVariant(desconto) : QVariant()});
        } catch (const std::exception &e) {
            falhaTituloNF(QStringLiteral("Erro incluir titulo cr : "), e);
        }
    } else {
        // A reversal is booked as a payable whose supplier is the invoice's COD_CLI, with the sign
        // turned: an invoice of 150.00 gives a title of -150.00 and its instalments are negative
        // too.
        try {
            payables::PRC_ERP_INSERE_CP_TITULOS(
                db, {.PCOD_EMP = nota.empresa,
                     .PCOD_FORN = customer,
                     .PTITULO = nota.numero,
                     .PTIPO_TITULO = kTipoTituloNF,
                     .PCOD_DIV = nota.filial,
                     .PDT_EMISSAO = dataTitulo.isNull() ? QDate() : db::toDate(dataTitulo),
                     .PVR_TOTAL = -valorNF,
                     .PSITUACAO = QStringLiteral("A"),
                     .PFLAG = QStringLiteral("F"),
                     .PUSUARIO_INC = usuario});
        } catch (const std::exception &e) {
            falhaTituloNF(QStringLiteral("Erro incluir titulo cp : "), e);
        }
    }

    // The shares are summed in cents, so that the adjustment sees the exact difference.
    qint64 somaComissoes = 0;
    const db::RowSet &parcelas = nota.parcelas;
    for (qsizetype i = 0; i < parcelas.size(); ++i) {
        const QVariant parcela = parcelas.value(i, QStringLiteral("PARCELA"));
        const double valorParcela = valorTituloNF(parcelas.value(i, QStringLiteral("VALOR")));
        const QVariant vencimento = parcelas.value(i, QStringLiteral("DT_VENCTO"));
        const QDate dataVencimento = vencimento.isNull() ? QDate() : db::toDate(vencimento);
        if (!pagar) {
            try {
                // The share depends on the instalment's value, the whole commission and the
                // invoice's value. Each one is added up in cents as it is computed, before the
                // insert, for the adjustment after the loop.
                const double parte = CalculaComissaoParcela(valorParcela, comissao.valor, valorNF);
                somaComissoes += EmCentavos(parte);
                const double desconto =
                    valorTituloNF(parcelas.value(i, QStringLiteral("VR_DESC_ORIG_PEDIDO")));
                receivables::InsereParcelaReceber(
                    crp, nota.empresa, nota.numero, kTipoTituloNF, parcela.toInt(), valorParcela,
                    dataVencimento, QStringLiteral("A"), divisaoNF, parte,
                    desconto > 0 ? QVariant(desconto) : QVariant(), serie);
            } catch (const std::exception &e) {
                // The number in the text tells which instalment stopped the run, as in "Erro
                // incluir parcela 2 cr : ".
                falhaTituloNF(
                    QStringLiteral("Erro incluir parcela %1 cr : ").arg(parcela.toString()), e);
            }
        } else {
            try {
                // The same day serves as due date and original due date; an instalment without one
                // passes a null QDate.
                const QDate dia = dataVencimento.isValid() ? dataVencimento : QDate();
                payables::PRC_ERP_INSERE_CP_PARCELAS(db, {.PCOD_EMP = nota.empresa,
                                                          .PCOD_FORN = customer,
                                                          .PTITULO = nota.numero,
                                                          .PTIPO_TITULO = kTipoTituloNF,
                                                          .PPARCELA = parcela.toInt(),
                                                          .PVR_PARCELA = -valorParcela,
                                                          .PDT_VENCTO = dia,
                                                          .PDT_VENCTO_ORIG = dia});
            } catch (const std::exception &e) {
                falhaTituloNF(
                    QStringLiteral("Erro incluir parcela %1 cp : ").arg(parcela.toString()), e);
            }
        }
    }
    // Has to follow the loop, since it needs the sum of all the shares. With a commission of 10.00
    // and three shares of 3.33 the sum is 999 cents, handed over as 9.99 beside the 10.00.
    if (!pagar)
        AjustaComissaoParcela(db, nota.empresa, divisaoNF, nota.numero, 1, serie, kTipoTituloNF,
                              comissao.valor, double(somaComissoes) / 100);
}

} // namespace tarvo::nfe
