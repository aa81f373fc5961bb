/*
 * Turns one sales order into an invoice: the settings, the fiscal treatment, the customer and the
 * order are read, a draft of header, items and links is filled in memory, and that draft is then
 * written in one scope. The building steps pass data on through the members of one object, so
 * their order matters: the CFOP is decided before the header, the header comes before items and
 * taxes, and the texts are finished before the write. Refusals travel as exceptions that leave the
 * scope uncommitted; GeraNFPedidoVenda turns them into a message, a reason and a result of 0.
 * GravaLancamentoNF enters at the writing half with a draft its caller built and lets exceptions
 * through. The writing half reads for itself whatever settings it was not handed.
 */
#include "invoicing/invoice_from_order.h"

#include "commercial/payment_terms.h"
#include "framework/core/errors.h"
#include "framework/core/messages.h"
#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/db_error.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/transaction.h"
#include "invoicing/invoice_discounts.h"
#include "invoicing/invoice_fiscal_values.h"
#include "invoicing/invoice_item_products.h"
#include "invoicing/invoice_items_from_order.h"
#include "invoicing/item_tax_lookups.h"
#include "invoicing/livro_saida.h"
#include "invoicing/order_volumes.h"
#include "invoicing/parametros_nota_fiscal.h"
#include "invoicing/rateio_centavos.h"
#include "receivables/titulo_pedido.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>
#include <optional>

namespace tarvo::invoicing {

namespace {

// Closes the text of a refusal. montaItens appends it by hand, because recusa() returns a plain
// Error and the refusal there has to be a SemItensNaFilial.
const QString kNaoSeraGerada = QStringLiteral(" \r Não será gerada N.F. para este pedido ");

double r2(double v)
{
    return ArredondaValor(v, 2);
}
// A NULL column comes out as an empty string, so code that must tell NULL from blank tests
// isNull() on the value itself, as leCliente does.
QString aparado(const QVariant &v)
{
    return v.toString().trimmed();
}

// A refusal of this invoice: nothing is written and the text goes to the caller.
Error recusa(const QString &texto)
{
    return Error(texto + kNaoSeraGerada);
}

// The refusal of an order none of whose items the issuing branch holds.
class SemItensNaFilial : public Error {
public:
    using Error::Error;
};

// Runs a read whose failure refuses the invoice with `texto`.
template <class Step> auto consulta(const QString &texto, Step &&step)
{
    // Returns whatever the step returns, so a lambda may give back a plain value or an optional.
    // The original exception is dropped in favour of `texto`; a refusal thrown on purpose inside
    // the step would be replaced too, which is why the callers test the result after the call and
    // throw from there.
    try {
        return step();
    } catch (const std::exception &) {
        throw recusa(texto);
    }
}

// The user named in the request wins; the application context is asked when the request leaves the
// name empty.
QString nomeUsuario(const PedidoVendaNF &p)
{
    if (!p.usuario.isEmpty())
        return p.usuario;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    return user.name;
}

// Values written into the additional information: two decimals, a comma, no grouping.
QString valorObs(double v)
{
    return formatFloat(v, 2, false);
}

// The settings of one run. The single fields feed the decisions made while the draft is built;
// `lidos`, `receber` and `tipoFormPed` are also passed on by pointer in grava, so that gravaNF
// does not read the same rows again.
struct ParametrosNF {
    QString origemCfopNf, calcQtdVolumePed, segregaPedFilial, habProdutoKit;
    int tipoOrdItensNfe = 0, apliDescNf = 0, tipoFatItem = 0;
    QString tipoFormPed;
    ParametrosNotaFiscal lidos; // as read, handed on to the writer
    ParametrosReceberNF receber;
};

// Runs from the constructor of GeracaoNF, ahead of every step, so a failure here reaches the
// caller with its own message and not with one of the texts given to consulta.
ParametrosNF parametros(db::Database &db, int company)
{
    const ParametrosNotaFiscal nf = ParametrosNotaFiscal::le(db, company);
    ParametrosNF p;
    p.lidos = nf;
    p.origemCfopNf = nf.ORIGEM_CFOP_NF;
    p.calcQtdVolumePed = nf.CALC_QTDVOLUME_PED;
    p.segregaPedFilial = nf.SEGREGA_PED_FILIAL;
    p.habProdutoKit = nf.HAB_PRODUTO_KIT;
    p.tipoOrdItensNfe = nf.TIPO_ORD_ITENS_NFE;
    p.apliDescNf = nf.APLI_DESC_NF;
    p.tipoFatItem = nf.TIPO_FAT_ITEM;
    // The two settings rows without a key in one statement, each its first row as a read of
    // its own would take it.
    QSqlQuery q = db.exec(QStringLiteral(
        "SELECT V.TIPOFORMPED, C.GERAR_TITULO_NF, C.HAB_DEF_VENC_PED FROM (SELECT 1 AS K) K"
        " LEFT JOIN (SELECT TIPOFORMPED FROM VD_PARAMETRO LIMIT 1) V ON (1 = 1)"
        " LEFT JOIN (SELECT GERAR_TITULO_NF, HAB_DEF_VENC_PED FROM CR_PARAMETROS LIMIT 1) C"
        " ON (1 = 1)"));
    // The one-row K on the left of the joins yields a row even when both settings tables are
    // empty. The columns are then NULL and read as an empty text and 0.
    if (q.next()) {
        p.tipoFormPed = aparado(q.value(0));
        p.receber = {q.value(1).toInt(), aparado(q.value(2))};
    }
    return p;
}

// codFiscalNulo keeps apart two cases that trimming would merge: no operation row for the
// customer's CFOP, and an operation whose code is blank. decideOperacao falls back to the
// treatment's code in the first case alone.
struct Cliente {
    QString codFiscal, foraEstado, uf, eppMe, contribuinte, pessoaFJ, cnpj, obsFiscal;
    bool codFiscalNulo = true, foraEstadoNulo = true;
};

// Two sources meet here: the code and the out-of-state flag come from the operation's row in TCFO,
// indFinal from the treatment's own row.
struct OperacaoTratamento {
    QString codFiscal, foraEstado;
    int indFinal = 0;
};

// Declared ahead because GeracaoNF::grava calls it, while the definition stands further down with
// the helpers it uses.
int gravaNF(db::Database &db, RascunhoNf &nf, const GravacaoNF &d);

// The invoice of one order, built step by step before it is written.
struct GeracaoNF {
    // Keeps references to the connection and the request, so both must outlive the object. The
    // initializers of codTrat and par use p and db, and members are initialized in the order of
    // their declaration, so db and p have to stay declared before the other two. A treatment code
    // that is not a number becomes 0.
    GeracaoNF(db::Database &banco, const PedidoVendaNF &pedidoNF)
        : db(banco), p(pedidoNF), codTrat(p.codTratFisc.trimmed().toInt()),
          par(parametros(db, p.codEmp))
    {
    }

    // Each step relies on members left by earlier ones: decideOperacao needs cli and op,
    // montaCabecalho needs cfop and the order's row, somaDespesas compares against vrPedido, and
    // montaItens takes freteKg and indiceCorrecao. The invoice's rows are written by the last
    // step, so a refusal in any step before it finds nothing of them to undo.
    int executa()
    {
        leTratamento();
        leCliente();
        leOperacao();
        decideOperacao();
        recusaParcelaBaixada();
        lePedido();
        montaCabecalho();
        somaDespesas();
        montaItens();
        // Taxes and totals
        OpcoesValoresFiscaisNF opcoes{p.filialNF, calculaFcp, partilha, consumidorFinal,
                                      foraEstadoNF};
        opcoes.parametrosNF = &par.lidos;
        opcoes.tratamento = &tratamento;
        const STRetidoNF retido = CalculaValoresFiscaisNF(db, nf, opcoes);
        // Has to follow the tax calculation, because it tests the header's ST and IPI totals and
        // then zeroes them. The retained ST is not kept in a member; it is carried over to the
        // next call in `retido`.
        destacaStIpiNaObs();
        acrescentaTextosFiscais(retido);
        return grava();
    }

    // A column name the row lacks gives an empty text, since QSqlRecord answers with an invalid
    // QVariant. A misspelt name therefore behaves like a flag that is not set instead of raising
    // an error.
    QString trat(const char *col) const { return aparado(tratamento.value(QLatin1String(col))); }
    // Usable once lePedido has filled `ordem`; before that every column reads as an invalid value.
    QVariant pedido(const char *col) const { return ordem.value(QLatin1String(col)); }
    // Reads the header as it stands at the moment of the call, so the ST and IPI amounts differ
    // before and after destacaStIpiNaObs.
    double valor(const char *col) const
    {
        return nf.cabecalho.value(QLatin1String(col)).toDouble();
    }
    // Joins without a separator: each text passed in brings its own leading space.
    void acrescentaObs(const QString &texto)
    {
        nf.cabecalho.set(QStringLiteral("OBS"),
                         nf.cabecalho.value(QStringLiteral("OBS")).toString() + texto);
    }

    // The fiscal treatment chosen for the run, with its operation's row (read once: the
    // operation's CFOP is usually the invoice's, whose stock and instalment flags it gives).
    void leTratamento()
    {
        // The aliases carry a prefix so that they cannot clash with the columns of T.*, which has
        // a COD_FISCAL of its own. The LEFT JOIN keeps a treatment whose operation has no row, and
        // leOperacao deals with that case.
        QSqlQuery q = db.exec(QStringLiteral("SELECT T.*, F.COD_FISCAL AS TARVO_OP_COD_FISCAL,"
                                             " F.FORA_ESTADO AS TARVO_OP_FORA_ESTADO,"
                                             " F.EST AS TARVO_OP_EST, F.CONTAS AS TARVO_OP_CONTAS"
                                             " FROM NF_TRAT_FISC T LEFT JOIN TCFO F"
                                             " ON (F.COD_EMP = T.COD_EMP"
                                             " AND F.COD_FISCAL = T.COD_FISCAL)"
                                             " WHERE T.COD_EMP = ? AND T.COD_TRAT_FISC = ?"),
                              {p.codEmp, codTrat});
        // An unknown treatment is not refused yet: both optionals stay empty and leOperacao throws
        // later, so a problem with the customer is reported first.
        if (!q.next())
            return;
        QSqlRecord r = q.record();
        // Takes a joined column's value and removes the column, so that `tratamento` ends up with
        // the treatment's own columns alone before it is handed to the item and tax steps. The
        // index is looked up at each call because every removal shifts the columns behind it.
        const auto tira = [&r](const char *coluna) {
            const int i = r.indexOf(QLatin1String(coluna));
            QVariant v = r.value(i);
            r.remove(i);
            return v;
        };
        const QVariant codFiscal = tira("TARVO_OP_COD_FISCAL");
        const QVariant foraEstado = tira("TARVO_OP_FORA_ESTADO");
        const QVariant est = tira("TARVO_OP_EST");
        const QVariant contas = tira("TARVO_OP_CONTAS");
        tratamento = r;
        // NULL means that no operation matched: the join compares this very column, so a matched
        // row cannot have it NULL.
        if (!codFiscal.isNull()) {
            operacaoLida = OperacaoTratamento{aparado(codFiscal), aparado(foraEstado),
                                              r.value(QStringLiteral("IND_FINAL")).toInt()};
            // The code is kept here as read, while operacaoLida holds it trimmed. gravaNF compares
            // this one with the header's trimmed CFOP; a padded code does not match and leads to a
            // read of TCFO there.
            operacaoDaNota = OperacaoDaNota{codFiscal.toString(), aparado(est), aparado(contas)};
        }
    }

    // The customer and its own operation.
    void leCliente()
    {
        // The customer and its own operation (a CFOP without an operation row still passes)
        const std::optional<Cliente> cliente =
            consulta(QStringLiteral("Erro na pesquisa de dados do Cliente e CFO!"), [&] {
                // The customer's CFOP column is matched with COD_CFO, so the join is what
                // translates it into the COD_FISCAL that the invoice carries. The condition built
                // by customerByKey consumes the two bound values, company first.
                QSqlQuery q = db.exec(
                    QStringLiteral(
                        "SELECT F.COD_FISCAL, F.FORA_ESTADO, C.UF, C.EPP_ME,"
                        " C.CONTRIBUINTE_ICMS, C.PESSOA_FJ, C.CNPJ, C.OBS_FISCAL FROM TCLIENTES C"
                        " LEFT JOIN TCFO F ON (F.COD_EMP = C.COD_EMP AND F.COD_CFO = C.CFOP)"
                        " WHERE ") +
                        db::customerByKey(db, QStringLiteral("C")),
                    {p.codEmp, p.codCli});
                std::optional<Cliente> c;
                if (q.next()) {
                    c.emplace();
                    c->codFiscalNulo = q.value(0).isNull();
                    c->codFiscal = aparado(q.value(0));
                    c->foraEstadoNulo = q.value(1).isNull();
                    c->foraEstado = aparado(q.value(1));
                    c->uf = aparado(q.value(2));
                    // A NULL EPP_ME counts as "S", while a stored blank stays blank. The other
                    // columns treat the two alike.
                    c->eppMe = q.value(3).isNull() ? QStringLiteral("S") : aparado(q.value(3));
                    c->contribuinte = aparado(q.value(4));
                    c->pessoaFJ = aparado(q.value(5));
                    c->cnpj = aparado(q.value(6));
                    c->obsFiscal = aparado(q.value(7));
                }
                return c;
            });
        // Empty when the customer has no row. A customer found without an operation gets past this
        // test, with codFiscalNulo set.
        if (!cliente)
            throw recusa(QStringLiteral("CFOP não cadastrado para o cliente"));
        cli = *cliente;
    }

    // The operation of the treatment, as the treatment's read found it.
    void leOperacao()
    {
        // Reached in two cases, a treatment code without a row and a treatment whose operation is
        // not in TCFO; both give the same text. Past this point `op` is filled, and decideOperacao
        // depends on it.
        if (!operacaoLida)
            throw recusa(QStringLiteral("Configuração do Tratamento Fiscal Incorreta !"));
        op = *operacaoLida;
    }

    // Sharing, FCP, final consumer and the invoice's CFOP.
    void decideOperacao()
    {
        // Derived flags and the invoice CFOP
        partilha = cli.contribuinte == QLatin1String("N") && cli.uf != QLatin1String("EX") &&
                   op.foraEstado == QLatin1String("S") && (op.indFinal == 1 || op.indFinal == 2);
        // partilha requires the operation's FORA_ESTADO to be "S", so this flag comes out as its
        // opposite. With FORA_ESTADO "S", IND_FINAL 1 and a state other than EX, a customer marked
        // "N" for ICMS gets partilha and no calculaFcp; one marked "S" gets calculaFcp and no
        // partilha.
        calculaFcp = op.foraEstado == QLatin1String("N") || !partilha;
        consumidorFinal =
            ConsumidorFinal(db, p.codEmp, 0, op.indFinal, cli.pessoaFJ, cli.contribuinte);
        // "C" prefers the customer's operation, any other setting the treatment's, each with the
        // other as fallback. With 6102 on the customer and 5102 on the treatment, "C" gives 6102
        // and the rest 5102. The first branch tests for NULL, so a blank customer code is kept,
        // and montaCabecalho then writes its default.
        if (par.origemCfopNf == QLatin1String("C"))
            cfop = cli.codFiscalNulo ? op.codFiscal : cli.codFiscal;
        else
            cfop = op.codFiscal.isEmpty() ? cli.codFiscal : op.codFiscal;
        // The treatment's flag comes first whatever origin the CFOP had; the customer's is used
        // when the treatment's is blank. partilha, by contrast, looks at the treatment's flag
        // alone.
        foraEstadoNF = op.foraEstado.isEmpty() ? cli.foraEstado : op.foraEstado;
    }

    // An order whose forecast is paid or has a boleto is refused.
    void recusaParcelaBaixada()
    {
        // A forecast parcel already paid or with a boleto keeps the order off the invoice. The
        // instalments' company an expression on PostgreSQL: never analysed, the company's
        // payment days (stored once a title) tie with the title's own index, a level shallower.
        const bool parcelaBaixada =
            consulta(QStringLiteral("Erro na pesquisa de financeiro do pedido!"), [&] {
                // The order's forecast is the title of type 'PD' numbered like the order, looked
                // up under the order's branch and not the invoice's. One parcel with a payment
                // date or a BOLID is enough, and a null scalar means there is none.
                return !db.scalar(QStringLiteral(
                                      "SELECT 1 FROM CR_TITULO T INNER JOIN CR_PARCELAS P ON"
                                      " (%1 = T.COD_EMP AND P.TITULO = T.TITULO"
                                      " AND P.TIPO = T.TIPO AND P.COD_DIV = T.COD_DIV)"
                                      " WHERE T.COD_EMP = ? AND T.TITULO = ? AND T.TIPO = 'PD'"
                                      " AND T.COD_DIV = ? AND (P.DT_PAGTO IS NOT NULL"
                                      " OR P.BOLID IS NOT NULL)")
                                      .arg(db::columnLeadingNoIndex(
                                          db, QStringLiteral("P.COD_EMP"))),
                                  {p.codEmp, p.codPed, p.filialPedido})
                            .isNull();
            });
        // Thrown outside consulta, which would have replaced this text with the search error. It
        // is a plain Error without the usual closing sentence, since the message has an ending of
        // its own.
        if (parcelaBaixada)
            throw Error(
                QStringLiteral("Pedido de Venda (%1) com parcela liquidada ou boleto emitido !"
                               "\rImpossível vincular pedido de venda, geração continua !")
                    .arg(p.codPed));
    }

    // The order itself.
    void lePedido()
    {
        // The order, with its address's state; by the order's number, the company an expression
        // on PostgreSQL: never analysed, an index led by the company ties with the key and
        // bounds the company alone.
        const std::optional<QSqlRecord> lido =
            consulta(QStringLiteral("Erro na pesquisa de dados do pedido!"), [&] {
                // Both joins are inner: an order without an address row, or whose state is missing
                // from T_ESTADOS, gives no row and is refused like an order that does not exist.
                QSqlQuery q = db.exec(
                    QStringLiteral(
                        "SELECT P.DOC_RELACIONADO, P.TIPO_CALC_FRETE, P.VOLUME, P.ESPECIE, P.OBS,"
                        " P.VR_PEDIDO, P.DESP_ACESS, P.TIPO_MOVTO, P.PERC_DESC_TOTAL,"
                        " P.TIPO_PERC_DESC_TOTAL, E.VR_FRETE AS VR_FRETE_UF FROM PV_PEDIDO P"
                        " INNER JOIN PV_PEDIDO_ENDERECO A ON (A.COD_EMP = P.COD_EMP"
                        " AND A.COD_PED = P.COD_PED) INNER JOIN T_ESTADOS E ON (E.SIGLA = A.UF)"
                        " WHERE ") +
                        db::columnLeadingNoIndex(db, QStringLiteral("P.COD_EMP")) +
                        QStringLiteral(" = ? AND P.COD_PED = ?"),
                    {p.codEmp, p.codPed});
                std::optional<QSqlRecord> r;
                if (q.next())
                    r = q.record();
                return r;
            });
        if (!lido)
            // Said to the caller too: without it a transfer would number an invoice never made.
            throw Error(QStringLiteral("Este pedido de venda não existe para este cliente"));
        // From here on pedido() answers. The order's value is rounded once, and the boleto
        // threshold, the items, the segregation row and the default discount base all use this
        // same figure.
        ordem = *lido;
        vrPedido = r2(pedido("VR_PEDIDO").toDouble());
    }

    // The header from the order and the run's choices.
    void montaCabecalho()
    {
        // Header
        const QDateTime agora = db.serverDateTime();
        // One reading of the server's clock supplies the registration date, its hour and the
        // invoice date, so they cannot fall on different sides of midnight.
        const QDate hoje = agora.date();
        nf.codEmp = p.codEmp;
        nf.codDiv = p.filialNF;
        RegistroNf &h = nf.cabecalho;
        h.set(QStringLiteral("COD_TRAT_FISC"), codTrat);
        h.set(QStringLiteral("NF"), 0);
        h.set(QStringLiteral("COD_CLI"), p.codCli);
        h.set(QStringLiteral("FLAG"), p.transferencia ? QStringLiteral("I") : QStringLiteral("A"));
        // Without a carrier, meaning a code below 1, the freight mode is fixed at "9", the
        // requested mode is ignored and COD_TRANSP is not set.
        if (p.codTransp < 1) {
            h.set(QStringLiteral("FRETE_CONTA"), QStringLiteral("9"));
        } else {
            h.set(QStringLiteral("FRETE_CONTA"), p.modalidadeFrete);
            h.set(QStringLiteral("COD_TRANSP"), p.codTransp);
        }
        h.set(QStringLiteral("DOC_RELACIONADO"), aparado(pedido("DOC_RELACIONADO")));
        // Type 1 takes the freight value of the delivery state that lePedido joined in. Any other
        // type, NULL included, is stored as 0 and leaves freteKg at 0 for the items.
        if (pedido("TIPO_CALC_FRETE").toInt() == 1) {
            h.set(QStringLiteral("TIPO_CALC_FRETE"), 1);
            freteKg = pedido("VR_FRETE_UF").toDouble();
        } else {
            h.set(QStringLiteral("TIPO_CALC_FRETE"), 0);
        }
        // Kept in a member because the segregation row in montaItens records the same user.
        usuario = nomeUsuario(p);
        h.set(QStringLiteral("USER_CAD"), usuario);
        h.set(QStringLiteral("DT_CAD"), QDateTime(hoje, QTime(0, 0)));
        h.set(QStringLiteral("HR_CAD"), agora.toString(QStringLiteral("HH:mm")));

        QString volumes;
        // When the setting does not ask for a calculation, or the request overrides it, a quantity
        // in the request comes first and the order's VOLUME second. VOLUME is free text: if it can
        // be read as a number it is formatted with two decimals, otherwise it goes in as typed.
        // With neither, the quantity stays empty.
        if (par.calcQtdVolumePed != QLatin1String("S") || p.altVolumeQtd) {
            const QString volumePedido = aparado(pedido("VOLUME"));
            if (p.qtdVolumes != 0) {
                volumes = formatFloat(QStringLiteral("#,##0.00"), p.qtdVolumes);
            } else if (!volumePedido.isEmpty()) {
                const std::optional<double> v = ValorDigitado(volumePedido);
                volumes = v ? formatFloat(QStringLiteral("#,##0.00"), *v) : volumePedido;
            }
        } else {
            // The branch is passed unless the setting is exactly "N", whereas montaItens and
            // gravaNF act on exactly "S". A blank setting therefore counts by branch here and
            // still makes no segregation row.
            volumes = CalculaQtdVolumePedido(
                db, p.codEmp, par.segregaPedFilial != QLatin1String("N") ? p.filialNF : 0,
                {p.codPed});
        }
        h.set(QStringLiteral("QTD"), volumes);
        // A kind typed for this run replaces the order's own; spaces alone do not count as typed.
        const QString especie = p.especieVolumes.trimmed().isEmpty() ? aparado(pedido("ESPECIE"))
                                                                     : p.especieVolumes.trimmed();
        h.set(QStringLiteral("ESPECIE"), especie);
        // 5102 is the default when neither operation gave a code. Later steps take the CFOP from
        // the header and not from the `cfop` member, so the items and gravaNF see this default as
        // well.
        h.set(QStringLiteral("CFOP"), cfop.isEmpty() ? QStringLiteral("5102") : cfop);

        // The texts are joined in the order customer, sales order, request: "A" from the customer,
        // "B" from the order and "C" from the request give "A B C". Tax texts are appended behind
        // them later.
        QString obs = pedido("OBS").isNull() ? QString() : pedido("OBS").toString();
        // The customer's fiscal note, as RetornaObsFiscalCliente gives it, from the customer read.
        if (!cli.obsFiscal.isEmpty())
            obs = cli.obsFiscal + QLatin1Char(' ') + obs;
        if (!p.obs.trimmed().isEmpty())
            obs = (obs + QStringLiteral(" ") + p.obs.trimmed()).trimmed();
        h.set(QStringLiteral("OBS"), obs);
        h.set(QStringLiteral("CPG"), p.codPagto);
        h.set(QStringLiteral("DATA"), QDateTime(hoje, QTime(0, 0)));
        // Stays in a member because grava hands it to gravaNF, where the due dates of the payment
        // term are counted from it.
        saida = p.dataSaida.isValid() ? p.dataSaida : hoje;
        h.set(QStringLiteral("DT_SAIDA"), QDateTime(saida, QTime(0, 0)));
        // A missing hour goes in as a null value, not as an empty text.
        h.set(QStringLiteral("NFE_HR_SAIDA"),
              p.horaSaida.trimmed().isEmpty() ? QVariant() : QVariant(p.horaSaida.trimmed()));
    }

    // The other expenses of the header.
    void somaDespesas()
    {
        // Other expenses: the boleto cost of small orders, and the order's own. The term's
        // correction index, which the items' discount may ask for, comes in the same read.
        double despesas = consulta(QStringLiteral("Erro na pesquisa de custo para boleto!"), [&] {
            // K turns the two keys into a one-row table, so the term's index arrives even when the
            // term has no 'NF' charge row for this branch. The casts give the placeholders a type,
            // which nothing else in a bare select list would fix.
            QSqlQuery q = db.exec(
                QStringLiteral("SELECT C.VLR_DESPNF, C.VLR_MINCUSEMI,"
                               " T.INDICE_CORRECAO_IMP_PED_VENDA FROM (SELECT CAST(? AS INTEGER)"
                               " AS COD_EMP, CAST(? AS INTEGER) AS COD_PAGTO) K"
                               " LEFT JOIN TCPG T ON (T.COD_EMP = K.COD_EMP"
                               " AND T.COD_PAGTO = K.COD_PAGTO)"
                               " LEFT JOIN TCPG_COBRANCA C ON (C.COD_EMP = K.COD_EMP"
                               " AND C.COD_PAGTO = K.COD_PAGTO AND C.COD_FIL = ? AND C.TIPO = 'NF')"),
                {p.codEmp, p.codPagto, p.filialNF});
            // Each return in this lambda yields a double; a plain 0 here would clash with the
            // deduced return type and not compile.
            if (!q.next())
                return 0.0;
            // Set as soon as the row is there: a term without an index gives 0, not an empty
            // optional.
            indiceCorrecao = q.value(2).toDouble();
            // The cost applies while the minimum is strictly above the order's value. With a
            // minimum of 100.00 and a cost of 3.50, an order of 80.00 is charged 3.50 and one of
            // 100.00 nothing. If either column is NULL there is no charge.
            if (!q.value(0).isNull() && !q.value(1).isNull() && q.value(1).toDouble() > vrPedido)
                return q.value(0).toDouble();
            return 0.0;
        });
        // The order's own expenses come on top of the boleto cost: 3.50 and 10.00 make 13.50.
        // destacaStIpiNaObs may raise the stored sum later.
        if (!pedido("DESP_ACESS").isNull())
            despesas += pedido("DESP_ACESS").toDouble();
        nf.cabecalho.set(QStringLiteral("DESP_ACESSOR"), r2(despesas));
    }

    // The items, the order link and the segregation by branch.
    void montaItens()
    {
        // Items
        ctx.pedido = &p;
        // The context gets what the item builder needs from every earlier step, so each of those
        // steps must have run by now. The CFOP is read back from the header to include its
        // default.
        ctx.tratamento = tratamento;
        ctx.parametros = {par.habProdutoKit, par.segregaPedFilial, par.tipoOrdItensNfe,
                          par.apliDescNf, par.tipoFormPed};
        ctx.uf = cli.uf;
        ctx.eppMe = cli.eppMe;
        ctx.pessoaFJ = cli.pessoaFJ;
        ctx.cnpj = cli.cnpj;
        ctx.cfopNF = aparado(nf.cabecalho.value(QStringLiteral("CFOP")));
        ctx.freteKg = freteKg;
        ctx.vrPedido = vrPedido;
        // The request may override the movement type, the discount rate and the discount type,
        // each independently of the others. The resolved values stay in ctx, and grava passes the
        // same ones to gravaNF, so items and instalments work from one discount.
        ctx.tipoMovto = p.tipoMovto ? *p.tipoMovto : pedido("TIPO_MOVTO").toInt();
        ctx.percDescTotal =
            p.percDescTotal ? *p.percDescTotal : pedido("PERC_DESC_TOTAL").toDouble();
        ctx.tipoPercDescTotal =
            p.tipoPercDescTotal ? *p.tipoPercDescTotal : pedido("TIPO_PERC_DESC_TOTAL").toInt();
        ctx.indiceCorrecao = indiceCorrecao;
        // Can be built once the movement type is resolved, hence the optional. It is a member so
        // that the pointers to it in ctx and in the write's data stay valid until the invoice is
        // written.
        tipoMovimento.emplace(p.codEmp, ctx.tipoMovto);
        ctx.tipoMovimento = &*tipoMovimento;
        // Fills nf.itens and gives back what does not belong to the draft's items: the commission
        // for the segregation row, and the discount orders that grava links after the write.
        itens = MontaItensNFPedido(db, ctx, nf);
        // Segregated, the items of other branches' sectors are not this invoice's; with none left
        // the order waits for the branch that holds them, and nothing is written.
        if (nf.itens.empty())
            throw SemItensNaFilial(QStringLiteral("Pedido de venda %1 sem itens para a filial %2.")
                                       .arg(p.codPed)
                                       .arg(p.filialNF) +
                                   kNaoSeraGerada);

        // The order link
        if (p.tipoInt == 0)
            nf.pedidos.push_back(RegistroNf().set(QStringLiteral("COD_PED"), p.codPed));

        // Segregation by the order's branch
        if (par.segregaPedFilial == QLatin1String("S"))
            nf.segregacoes.push_back(RegistroNf()
                                         .set(QStringLiteral("COD_DIV_PED"), p.filialPedido)
                                         .set(QStringLiteral("COD_PED"), p.codPed)
                                         .set(QStringLiteral("VR_PEDIDO"), vrPedido)
                                         .set(QStringLiteral("USUARIO"), usuario)
                                         .set(QStringLiteral("COD_VEND"), p.codVend)
                                         .set(QStringLiteral("BC_COMISSAO"), itens.baseComissao)
                                         .set(QStringLiteral("VR_COMISSAO"), itens.comissao));
    }

    // ST and IPI moved into the additional information, as other expenses.
    void destacaStIpiNaObs()
    {
        // ST and IPI moved to the additional information, as other expenses
        RegistroNf &h = nf.cabecalho;
        // A tax moves when the treatment asks for it and its amount is above zero; a flag without
        // an amount changes nothing. Both answers are fixed here, before any field is zeroed.
        const bool stFora =
            trat("DESTACA_ST_INFCPL") == QLatin1String("S") && valor("VR_ICMS_SUB") > 0;
        const bool ipiFora =
            trat("DESTACA_IPI_INFCPL") == QLatin1String("S") && valor("VR_IPI") > 0;
        if (stFora || ipiFora) {
            // Starts from the expenses already in the header and adds what moves: 10.00 with 30.00
            // of ST and 5.00 of IPI gives 45.00. The same amounts leave their own fields further
            // down, so they are not counted twice.
            double desp = valor("DESP_ACESSOR");
            if (stFora) {
                acrescentaObs(
                    QStringLiteral(" Artigo 34 e 35 da parte I do anexo XV do RICMS/2002 ") +
                    QStringLiteral(" Base de cálculo do ICMS substituição: R$") +
                    formatFloat(QStringLiteral("###,##0.00"), valor("B_ICMS_SUB")) +
                    QStringLiteral(" Valor do ICMS substituição: R$") +
                    formatFloat(QStringLiteral("###,##0.00"), valor("VR_ICMS_SUB")));
                desp += valor("VR_ICMS_SUB");
            }
            if (ipiFora) {
                acrescentaObs(QStringLiteral(" Valor do IPI: R$") +
                              formatFloat(QStringLiteral("###,##0.00"), valor("VR_IPI")));
                desp += valor("VR_IPI");
            }
            desp = r2(desp);
            h.set(QStringLiteral("DESP_ACESSOR"), desp);
            const std::size_t n = nf.itens.size();
            // The whole sum, earlier expenses included, is spread in equal parts and not by item
            // value. RateiaCentavos gets the sum along with the raw parts because rounding each
            // part alone can lose cents: 10.00 over three items would give three times 3.33, which
            // is 9.99. The test of n avoids a division by zero.
            const std::vector<double> partes =
                RateiaCentavos(desp, std::vector<double>(n, n > 0 ? desp / double(n) : 0.0));
            for (std::size_t i = 0; i < n; ++i) {
                RegistroNf &f = nf.itens[i].campos;
                const double parte = partes[i];
                // The item's expense is replaced, not added to, since `parte` already includes the
                // earlier expenses. The item's ST fields are zeroed because the amount now stands
                // among the expenses.
                if (stFora) {
                    f.set(QStringLiteral("VR_DESPACESS"), parte);
                    for (const char *c : {"BC_ICMS_ST", "VR_ICMS_ST", "ST_RED_BC_ICMS_INTERNA",
                                          "ST_ALIQ_ICMS_INTERNA"})
                        f.set(QLatin1String(c), 0.0);
                }
                // With both taxes moved this sets the same `parte` again, which is harmless: the
                // share already covers ST and IPI together.
                if (ipiFora) {
                    f.set(QStringLiteral("VR_DESPACESS"), parte);
                    for (const char *c : {"PERC_IPI", "VR_IPI", "BC_IPI"})
                        f.set(QLatin1String(c), 0.0);
                }
            }
            // The header is cleared last, because the text and the sum above read these very
            // fields through valor().
            if (stFora) {
                h.set(QStringLiteral("B_ICMS_SUB"), 0.0);
                h.set(QStringLiteral("VR_ICMS_SUB"), 0.0);
            }
            if (ipiFora) {
                h.set(QStringLiteral("VR_IPI"), 0.0);
                h.set(QStringLiteral("VR_TOT_IPI"), 0.0);
            }
        }
    }

    // Retained ST and the tax texts of the additional information.
    void acrescentaTextosFiscais(const STRetidoNF &retido)
    {
        // ST retained earlier
        if (trat("DESTACA_ST_ENTRADA_INFCPL") == QLatin1String("S") && retido.valor > 0 &&
            retido.base > 0)
            acrescentaObs(QStringLiteral(" Base de Calculo do ICMS ST: R$") +
                          formatFloat(QStringLiteral("###,##0.00"), retido.base) +
                          QStringLiteral(" Imposto Retido Cobravel do Destinatario: R$") +
                          formatFloat(QStringLiteral("###,##0.00"), retido.valor));

        // Tax texts
        if (valor("VL_FCP") > 0)
            acrescentaObs(QStringLiteral(" - Vr ICMS FCP: R$") + valorObs(valor("VL_FCP")));
        // One amount above zero is enough to print both, so the other may appear as zero.
        if (valor("VL_ICMS_UF_DEST") > 0 || valor("VL_ICMS_UF_REMET") > 0)
            acrescentaObs(QStringLiteral(" - Vr ICMS UF Destino: R$") +
                          valorObs(valor("VL_ICMS_UF_DEST")) +
                          QStringLiteral(" - Vr ICMS UF Remetente: R$") +
                          valorObs(valor("VL_ICMS_UF_REMET")));
        if (valor("VR_ICMS_DESONERADO") > 0)
            acrescentaObs(QStringLiteral(" - Vr ICMS Desonerado: R$") +
                          valorObs(valor("VR_ICMS_DESONERADO")));
    }

    // The invoice written, its discount orders linked and its exit book row; its entry.
    int grava()
    {
        // A first value. "S" makes gravaNF decide again from the settings, which may turn it into
        // "N"; a nonzero tipoInt gives "N", and gravaNF leaves that alone.
        const QString receber = p.tipoInt != 0 ? QStringLiteral("N") : QStringLiteral("S");
        RegistroNf &h = nf.cabecalho;
        h.set(QStringLiteral("RECEBER"), receber);
        h.set(QStringLiteral("IND_FINAL"), tratamento.value(QStringLiteral("IND_FINAL")));
        h.set(QStringLiteral("IND_PRES"), tratamento.value(QStringLiteral("IND_PRES")));

        // Write, then link the discount orders the invoice absorbed
        GravacaoNF g;
        g.geraReceber = receber == QLatin1String("S");
        g.codPagto = p.codPagto;
        g.tipoMovto = ctx.tipoMovto;
        g.codCli = p.codCli;
        // The base for a percentage discount in montaParcelas: the value given with the request,
        // or else the order's rounded value.
        g.vlrPedido = p.vlrPedido ? *p.vlrPedido : vrPedido;
        g.percDescTotal = ctx.percDescTotal;
        g.tipoPercDescTotal = ctx.tipoPercDescTotal;
        g.dataSaida = saida;
        // These pointers aim at members of this object, which lives until gravaNF has returned.
        // Each one set spares gravaNF a read of its own.
        g.parametrosNF = &par.lidos;
        g.tipoFormPed = &par.tipoFormPed;
        g.parametrosReceber = &par.receber;
        if (operacaoDaNota)
            g.operacao = &*operacaoDaNota;
        g.tipoMovimento = &*tipoMovimento;
        // The exit book's values go in with the rows, instead of being read back from the
        // book's view and written again.
        PreencheLivroSaidaRascunho(nf);
        // GeraNFPedidoVenda's write scope already holds the whole invoice: no savepoint more.
        const int codLanc = gravaNF(db, nf, g);
        // These links need codLanc, so they follow the write. A failure here throws and leaves the
        // whole invoice uncommitted, not just the link.
        for (const PedidoMovimentoDesconto &d : itens.pedidosDesconto) {
            // The link's branch comes from the entry of the request's list with the same branch,
            // customer and order. A discount order that is not in the list is linked under its own
            // branch.
            const auto it =
                std::find_if(p.lista.begin(), p.lista.end(), [&](const PedidoListaNF &l) {
                    return l.filialPedido == d.codDiv && l.codCli == d.codCli &&
                           l.codPed == d.codPed;
                });
            db.exec(QStringLiteral("INSERT INTO NF_PEDIDO (COD_EMP, COD_DIV, COD_LANC, COD_PED,"
                                   " PED_DESC) VALUES (?, ?, ?, ?, 'S')"),
                    {p.codEmp, it != p.lista.end() ? it->filial : d.codDiv, codLanc, d.codPed});
        }
        return codLanc;
    }

    db::Database &db;
    const PedidoVendaNF &p;
    const int codTrat;
    const ParametrosNF par;
    QSqlRecord tratamento;
    // Empty until leTratamento finds an operation. `op` is the copy the later steps use, filled
    // once leOperacao has accepted it.
    std::optional<OperacaoTratamento> operacaoLida;
    std::optional<OperacaoDaNota> operacaoDaNota;
    Cliente cli;
    OperacaoTratamento op;
    bool partilha = false;
    bool calculaFcp = false;
    bool consumidorFinal = false;
    // May be empty; the default is applied in the header and not here.
    QString cfop;
    QString foraEstadoNF;
    QSqlRecord ordem;
    double vrPedido = 0;
    // The draft that the steps fill. gravaNF takes it by reference and still changes it, adding
    // batches and instalments and settling RECEBER.
    RascunhoNf nf;
    double freteKg = 0;
    std::optional<double> indiceCorrecao; // the term's INDICE_CORRECAO_IMP_PED_VENDA
    QString usuario;
    QDate saida;
    ContextoItensNF ctx;
    std::optional<TipoMovimentoDaNota> tipoMovimento;
    ItensPedidoNF itens;
};

// One object for one order: the draft's lists and texts grow as the steps run, so a second
// executa() on the same object would add to the first result.
int geraNF(db::Database &db, const PedidoVendaNF &p)
{
    GeracaoNF geracao(db, p);
    return geracao.executa();
}

// The message of the step whose row the database refused.
QString mensagemGravacao(const FalhaGravacaoNf &f)
{
    // The text depends on the table whose row failed; a table without a case of its own, such as
    // the header's, gets the general text at the end.
    const QString &t = f.tabela();
    // Both values go in with a single arg() call, which fills the places in one pass. A "%1" or
    // "%2" inside the database's message is therefore left as it is.
    const auto comClasse = [&](const QString &modelo) {
        return modelo.arg(f.message(), f.classe());
    };
    if (t == QLatin1String("NF_LANC_ITEM"))
        return comClasse(QStringLiteral("Ocorreu um Erro Itens : \rMsg: %1\rClasse: %2"));
    if (t == QLatin1String("NF_LANC_ITEM_LOTE_MED") || t == QLatin1String("NF_PEDIDO"))
        return comClasse(QStringLiteral("Ocorreu um Erro PEDIDO (NF) : \rMsg: %1\rClasse: %2"));
    if (t == QLatin1String("NF_LANC_ITEM_LEIS"))
        return QStringLiteral("Ocorreu um erro ao inserir registros de tributação original "
                              "(Incentivo Fiscal)! Msg.Original: ") +
               f.message();
    if (t == QLatin1String("NF_LANC_ITEM_ICMS_UF_DEST"))
        return QStringLiteral("Ocorreu um erro ao inserir registros de operação interestadual "
                              "para consumidor final não contribuinte do ICMS! Msg.Original: ") +
               f.message();
    if (t == QLatin1String("NF_SEGREGACAO"))
        return QStringLiteral("Ocorreu um erro ao inserir registros de segregação! "
                              "Msg.Original: ") +
               f.message();
    return comClasse(QStringLiteral("Ocorreu um Erro NF : \rMsg: %1\rClasse: %2"));
}

// Runs a step after the rows are in; a failure stops the write with `modelo` filled.
template <class Step> void passoItem(const QString &modelo, Step &&step)
{
    // Also wraps the unit lookups that run before the rows are written. AbortError has the first
    // handler so that it passes unchanged and keeps its type for handlers further up; any other
    // exception becomes an Error whose text carries the original message and the word DbError or
    // Error.
    try {
        step();
    } catch (const db::AbortError &) {
        throw;
    } catch (const std::exception &e) {
        throw Error(modelo.arg(db::originalMessage(e), dynamic_cast<const db::DbError *>(&e)
                                                           ? QStringLiteral("DbError")
                                                           : QStringLiteral("Error")));
    }
}

// The product of an item: the company's COD_PROD, else its bar code.
struct ProdutoItem {
    int codProd = 0;
    QString unid;
    double fator = 0;
    QString fatorUn;
};

// The positions follow the column list that unidadesComerciais gives to ProdutosDosItens:
// COD_PROD, UNID, FATOR, FATORUN. Changing one means changing the other. A product that is not
// found gives an empty optional.
std::optional<ProdutoItem> produtoDoItem(const ProdutosDosItens &produtos, const QString &produto)
{
    std::optional<ProdutoItem> p;
    if (const QVariantList *v = produtos.produto(produto))
        p = ProdutoItem{v->at(0).toInt(), aparado(v->at(1)), v->at(2).toDouble(),
                        aparado(v->at(3))};
    return p;
}

// The commercial unit an item is also invoiced in, when the settings ask for one.
struct UnidadeDoItem {
    // The item's own number in the draft, not its position in the list. Quantity and price beside
    // it are expressed in the commercial unit.
    int item = 0;
    int codProd = 0;
    double qtd = 0;
    double vrUnit = 0;
    QString unid;
};

// Collects the units without writing them, since the rows need the invoice key. gravaNF calls this
// before the key is taken and inserts the result afterwards.
std::vector<UnidadeDoItem> unidadesComerciais(db::Database &db, const RascunhoNf &nf,
                                              int tipoFatItem, const QString &modelo)
{
    std::vector<UnidadeDoItem> out;
    // Settings other than 1 and 2 ask for no second unit, and the products are then not read at
    // all.
    if (tipoFatItem != 1 && tipoFatItem != 2)
        return out;
    const int customer = nf.cabecalho.value(QStringLiteral("COD_CLI")).toInt();
    // The codes are gathered first so that one ProdutosDosItens serves the whole invoice instead
    // of one for each item.
    QStringList codigos;
    for (const ItemRascunhoNf &item : nf.itens)
        codigos.append(item.campos.value(QStringLiteral("PRODUTO")).toString());
    const ProdutosDosItens produtos(db, nf.codEmp, QStringLiteral("COD_PROD, UNID, FATOR, FATORUN"),
                                    codigos);
    for (const ItemRascunhoNf &item : nf.itens) {
        const QString produto = item.campos.value(QStringLiteral("PRODUTO")).toString();
        const double qtd = item.campos.value(QStringLiteral("QTD")).toDouble();
        const double vrUnit = item.campos.value(QStringLiteral("VR_UNIT")).toDouble();
        const std::optional<ProdutoItem> prod = produtoDoItem(produtos, produto);
        // An item whose product is not found gets no second unit; the invoice is not refused for
        // it.
        if (!prod)
            continue;
        passoItem(modelo, [&] {
            if (tipoFatItem == 1 && prod->fator > 0) {
                const double multiplos = qtd / prod->fator;
                // A unit is recorded for whole multiples. With a factor of 12, 24 pieces at 5.00
                // become 2 units at 60.00, both worth 120.00, while 30 pieces give 2.5 and no row.
                // The tolerance absorbs binary noise: 0.3 / 0.1 comes out slightly below 3 and
                // still counts as 3. The factor is tested above zero first, which keeps the
                // division valid.
                if (std::abs(multiplos - std::round(multiplos)) < 1e-9)
                    out.push_back({item.item, prod->codProd, std::round(multiplos),
                                   vrUnit * prod->fator, prod->fatorUn});
            } else if (tipoFatItem == 2) {
                // Here the unit depends on the customer as well as the product. An empty answer
                // adds nothing for the item.
                const std::optional<UnidadeComercial> u = RetornaUnidadeComercialItemNF(
                    db, nf.codEmp, customer, prod->codProd, qtd, vrUnit);
                if (u)
                    out.push_back({item.item, prod->codProd, u->qtd, u->vrUnit, u->unid});
            }
        });
    }
    return out;
}

// The instalments of an invoice: from the order's own due dates, else from the payment term.
void montaParcelas(db::Database &db, RascunhoNf &nf, const GravacaoNF &d, int order,
                   const QString &habDefVencPed)
{
    const double vrNf = r2(nf.cabecalho.value(QStringLiteral("VR_NF")).toDouble());
    // Only discount type 1 with a positive rate counts: 5 % of an order of 1000.00 gives 50.00.
    // The sum is recorded beside the instalments and is not taken off their values.
    const double desconto = d.tipoPercDescTotal == 1 && d.percDescTotal > 0
                                ? r2(d.percDescTotal * d.vlrPedido / 100.0)
                                : 0.0;
    struct Parcela {
        int numero = 0;
        double percentual = 0;
        QDate vencimento;
    };
    std::vector<Parcela> parcelas;
    // The order's own dates need both the setting and a linked order. `order` is 0 when the draft
    // has no order link.
    if (habDefVencPed == QLatin1String("S") && order > 0) {
        QSqlQuery q = db.exec(QStringLiteral("SELECT PARCELA, DT_VENCTO FROM PV_PEDIDO_PARCELAS"
                                             " WHERE COD_EMP = ? AND COD_PED = ? ORDER BY PARCELA"),
                              {nf.codEmp, order});
        while (q.next())
            parcelas.push_back({q.value(0).toInt(), 0, db::toDate(q.value(1))});
        // Equal shares with four decimals: three instalments get 33.3333 each, 99.9999 together.
        // The shares therefore need not add up to 100, and the division of the invoice's value is
        // left to RateiaPorPercentuais.
        const double cota =
            parcelas.empty() ? 0 : ArredondaValor(100.0 / double(parcelas.size()), 4);
        for (Parcela &p : parcelas)
            p.percentual = cota;
    }
    // Also reached when the setting is on but the order has no instalment rows, so the payment
    // term is the common fallback.
    if (parcelas.empty()) {
        // The term's plan refuses shares above 100 % before the invoice writes anything.
        const commercial::PlanoCondicao plano =
            commercial::LePlanoCondicao(db, nf.codEmp, d.codPagto);
        // Due dates count from the exit date; without a valid one, from the server's current day.
        const QDate base = d.dataSaida.isValid() ? d.dataSaida : db.serverDateTime().date();
        for (const commercial::ParcelaCondicao &l : plano.parcelas)
            parcelas.push_back(
                {l.parcela, l.percentual,
                 receivables::RetornaVencimento(db, base, plano.tipoVencimento, l.parcela,
                                                l.intervalo, l.diaSemanaVenc, l.diaFixoVenc)});
    }
    // Kept in the same order as `parcelas`, because the loop below pairs values, discount shares
    // and instalments by index.
    std::vector<double> percentuais;
    for (const Parcela &p : parcelas)
        percentuais.push_back(p.percentual);
    const std::vector<double> valores = commercial::RateiaPorPercentuais(vrNf, percentuais);
    const std::vector<double> partes = commercial::RateiaPorPercentuais(desconto, percentuais);
    const std::optional<DescontoContrato> contrato =
        RetornaDescontoContratoComercial(db, nf.codEmp, d.codCli);
    nf.parcelas.clear();
    for (std::size_t i = 0; i < parcelas.size(); ++i) {
        const Parcela &p = parcelas[i];
        const double valor = valores[i];
        const double parte = partes[i];
        // The contract's rate counts in whole percent, as the cashier's instruction prints it.
        const double caixa =
            contrato ? r2(std::trunc(contrato->percDesconto) / 100.0 * valor) : 0.0;
        // A contract rate of 2.75 counts as 2, so an instalment of 1000.00 records 20.00 in
        // DESCONTO_INST_CAIXA. A discount share that is not above zero and a due date that is not
        // valid are stored as null values.
        nf.parcelas.push_back(RegistroNf()
                                  .set(QStringLiteral("PARCELA"), p.numero)
                                  .set(QStringLiteral("VALOR"), valor)
                                  .set(QStringLiteral("DT_VENCTO"),
                                       p.vencimento.isValid()
                                           ? QVariant(QDateTime(p.vencimento, QTime(0, 0)))
                                           : QVariant())
                                  .set(QStringLiteral("VR_DESC_ORIG_PEDIDO"),
                                       parte > 0 ? QVariant(parte) : QVariant())
                                  .set(QStringLiteral("DESCONTO_INST_CAIXA"), caixa));
    }
}

// Writes a finished draft and returns its key. A pointer set in `d` replaces a read; a null one
// makes this function do the read itself. It has no transaction of its own: both ways in go
// through emEscopoProprio, and a new caller must do the same, or a failure halfway could leave
// part of an invoice behind.
int gravaNF(db::Database &db, RascunhoNf &nf, const GravacaoNF &d)
{
    RegistroNf &h = nf.cabecalho;
    const QString cfop = aparado(h.value(QStringLiteral("CFOP")));
    // montaItens has already refused an empty order; this guards the drafts that come through
    // GravaLancamentoNF.
    if (nf.itens.empty())
        throw Error(QStringLiteral("Nota fiscal sem itens não é gravada."));

    // The invoice's own operation decides whether an exit makes instalments.
    QString est, contas;
    bool temOperacao = false;
    // The operation handed over is used if it is really the invoice's. When the CFOP came from the
    // customer or from the default, the codes may differ and the row is read by the header's CFOP.
    if (d.operacao && d.operacao->codFiscal == cfop) {
        temOperacao = true;
        est = d.operacao->est;
        contas = d.operacao->contas;
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT EST, CONTAS FROM TCFO WHERE COD_EMP = ?"
                                             " AND COD_FISCAL = ?"),
                              {nf.codEmp, cfop});
        if (q.next()) {
            temOperacao = true;
            est = aparado(q.value(0));
            contas = aparado(q.value(1));
        }
    }
    int gerarTituloNf = 0;
    QString habDefVencPed;
    if (d.parametrosReceber) {
        gerarTituloNf = d.parametrosReceber->gerarTituloNf;
        habDefVencPed = d.parametrosReceber->habDefVencPed;
    } else {
        QSqlQuery q = db.exec(QStringLiteral("SELECT GERAR_TITULO_NF, HAB_DEF_VENC_PED"
                                             " FROM CR_PARAMETROS"));
        if (q.next()) {
            gerarTituloNf = q.value(0).toInt();
            habDefVencPed = aparado(q.value(1));
        }
    }
    // With gerarTituloNf 1 the operation's CONTAS decides, otherwise the movement type's
    // HAB_FINANCEIRO. "S" holds when the chosen source has no answer, and just an exact "N"
    // switches the receivable off, so a blank column keeps it on. When geraReceber is false,
    // RECEBER stays as the draft brought it.
    if (d.geraReceber) {
        QString financeiro = QStringLiteral("S");
        if (gerarTituloNf == 1) {
            if (temOperacao)
                financeiro = contas;
        } else if (d.tipoMovimento) {
            if (const std::optional<QString> f = d.tipoMovimento->habFinanceiro(db))
                financeiro = *f;
        } else {
            QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_FINANCEIRO FROM VD_TIPOMOVTO"
                                                 " WHERE COD_EMP = ? AND COD_TIPO_OP = ?"),
                                  {nf.codEmp, d.tipoMovto});
            if (q.next())
                financeiro = aparado(q.value(0));
        }
        h.set(QStringLiteral("RECEBER"),
              financeiro == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S"));
    }
    // Also false when no operation was found, because `est` is then empty; such an invoice gets no
    // instalments.
    const bool saida = est == QLatin1String("S");

    QString tipoFormPed =
        d.tipoFormPed ? *d.tipoFormPed
                      : aparado(db.scalar(QStringLiteral("SELECT TIPOFORMPED FROM VD_PARAMETRO")));
    const ParametrosNotaFiscal parametrosNF =
        d.parametrosNF ? *d.parametrosNF : ParametrosNotaFiscal::le(db, nf.codEmp);
    const int tipoFatItem = parametrosNF.TIPO_FAT_ITEM;
    const QString segrega = parametrosNF.SEGREGA_PED_FILIAL;
    // 0 stands for a draft without an order link. montaParcelas then goes straight to the payment
    // term.
    const int order =
        nf.pedidos.empty() ? 0 : nf.pedidos.front().value(QStringLiteral("COD_PED")).toInt();

    // Medicine batches of the order's items
    if (tipoFormPed == QLatin1String("8"))
        for (ItemRascunhoNf &item : nf.itens) {
            // Batches already in the draft are dropped, so the order's are not added to them. They
            // are looked up with the draft's item number as the order's ITEM, so the two
            // numberings have to agree.
            item.lotes.clear();
            QSqlQuery q = db.exec(QStringLiteral("SELECT SEQ, COD_PROD, LOTE, QTD, DT_FABRIC,"
                                                 " DT_VALIDADE, VR_PMC FROM PV_PED_ITEM_LOTE_MED"
                                                 " WHERE COD_EMP = ? AND COD_PED = ? AND ITEM = ?"
                                                 " ORDER BY SEQ"),
                                  {nf.codEmp, order, item.item});
            while (q.next())
                item.lotes.push_back(RegistroNf()
                                         .set(QStringLiteral("SEQ"), q.value(0))
                                         .set(QStringLiteral("COD_PROD"), q.value(1))
                                         .set(QStringLiteral("LOTE"), aparado(q.value(2)))
                                         .set(QStringLiteral("QTD"), q.value(3))
                                         .set(QStringLiteral("DT_FABRIC"), q.value(4))
                                         .set(QStringLiteral("DT_VALIDADE"), q.value(5))
                                         .set(QStringLiteral("VR_PMC"), q.value(6)));
        }

    // Segregation rows carry the invoice's total and the moment of the write.
    if (segrega == QLatin1String("S")) {
        // One moment serves every segregation row. VR_NF is copied here and not in montaItens,
        // where the taxes had not been calculated yet.
        const QDateTime agora = db.serverDateTime();
        for (RegistroNf &s : nf.segregacoes)
            s.set(QStringLiteral("DATAHORA"), agora)
                .set(QStringLiteral("VR_NF"), h.value(QStringLiteral("VR_NF")));
    } else {
        // Rows the caller may have put in the draft are dropped too unless the setting is "S".
        nf.segregacoes.clear();
    }

    // Cleared before the test, so a draft that arrives with instalments loses them when the
    // invoice makes none. The test reads RECEBER from the header, which holds the result of the
    // decision above.
    nf.parcelas.clear();
    if (aparado(h.value(QStringLiteral("RECEBER"))) == QLatin1String("S") && saida)
        montaParcelas(db, nf, d, order, habDefVencPed);

    // Everything the rows need is read before the invoice key is taken: the key's counter row
    // stays locked until commit, and every other desk billing waits on it.
    const QString itens = QStringLiteral("Ocorreu um Erro Itens : \rMsg: %1\rClasse: %2");
    const std::vector<UnidadeDoItem> unidades = unidadesComerciais(db, nf, tipoFatItem, itens);

    int codLanc = 0;
    try {
        // A refused row is translated by its table into the text for the user. Exceptions of other
        // types pass through unchanged.
        codLanc = GravaRascunhoNf(db, nf);
    } catch (const FalhaGravacaoNf &f) {
        throw Error(mensagemGravacao(f));
    }

    GravaEnderecoPedidoNF(db, nf.codEmp, nf.codDiv, order, codLanc,
                          h.value(QStringLiteral("COD_CLI")).toInt(), QStringLiteral("P"),
                          true);

    // The units collected earlier can be written now that codLanc exists. A failure is reported
    // with the same text as a failed lookup of them.
    for (const UnidadeDoItem &u : unidades)
        passoItem(itens, [&] {
            InsereInfComercialItemNF(db, nf.codEmp, nf.codDiv, codLanc, u.item, u.codProd, u.qtd,
                                     u.vrUnit, u.unid);
        });
    // Set here once all the rows above are in.
    nf.codLanc = codLanc;
    return codLanc;
}

// One write scope per invoice: the caller's transaction under a savepoint, or one of its own.
// A box a step shows and goes on from (a failed address row) waits until that transaction has
// ended, or goes to the caller's own waiting boxes.
template <class Step> int emEscopoProprio(db::Database &db, Step &&step)
{
    // Declared before tx so that it is destroyed after it: the waiting boxes then appear when the
    // transaction, with its locks, is already over.
    MensagensAdiadas adiadas;
    db::Transaction tx(db);
    std::optional<db::Savepoint> proprio;
    // Inside a caller's transaction the savepoint limits a failure to this invoice, so the
    // caller's earlier work can survive. With a transaction of its own none is needed.
    if (!tx.ownsTransaction())
        proprio.emplace(db);
    // If the step throws, neither the release nor the commit below is reached.
    const int codLanc = step();
    if (proprio)
        proprio->release();
    tx.commit();
    return codLanc;
}

} // namespace

// Returns the invoice's key, or 0 with msgErro filled and, if the caller passed a `recusa`, the
// kind of refusal. Standard exceptions do not leave this function, so callers have to test the
// result.
int GeraNFPedidoVenda(db::Database &db, const PedidoVendaNF &pedido, QString &msgErro,
                      RecusaNFPedido *recusa)
{
    msgErro.clear();
    const auto motivo = [recusa](RecusaNFPedido r) {
        if (recusa)
            *recusa = r;
    };
    // Message and reason are both reset first, so variables reused over several orders do not keep
    // the outcome of the previous one.
    motivo(RecusaNFPedido::Nenhuma);
    try {
        return emEscopoProprio(db, [&] { return geraNF(db, pedido); });
    } catch (const SemItensNaFilial &e) {
        // This handler has to stand before the general one, which would catch the same exception
        // and report Outra. The reason lets a caller tell an order that waits for another branch
        // from a real failure. The write scope has already been left by the time either handler
        // runs.
        msgErro = e.message();
        motivo(RecusaNFPedido::SemItens);
    } catch (const std::exception &e) {
        msgErro = errorMessage(e);
        motivo(RecusaNFPedido::Outra);
    }
    return 0;
}

// For drafts built elsewhere. Unlike GeraNFPedidoVenda it catches nothing, so the caller handles
// the exceptions; on success nf.codLanc holds the same key that is returned.
int GravaLancamentoNF(db::Database &db, RascunhoNf &nf, const GravacaoNF &dados)
{
    return emEscopoProprio(db, [&] { return gravaNF(db, nf, dados); });
}

} // namespace tarvo::invoicing
