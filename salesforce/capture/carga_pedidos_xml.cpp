/*
 * Completes a parsed order document so that its headers and items hold the values the posting
 * needs. CarregaDocumentoPedidos drives the work: it parses the bytes, has CarregaPedidosXML
 * adjust the headers in place, then replaces the item list with the one CarregaItensPedidoXML
 * builds. Headers take their delivery date from the cut-off functions and their payment term from
 * the document or the customer's register. Items take their unit from the product table and pass
 * through the discount rules, which may turn one item into two records. The functions share no
 * state: settings, clock and connection come in as parameters, and failures leave as exceptions.
 */
#include "salesforce/capture/carga_pedidos_xml.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/db/database.h"

#include <QSqlQuery>
#include <QTime>
#include <QVariant>

namespace tarvo::salesforce {

namespace {

// Null or non-numeric content reads as 0, so callers can't tell a missing value from a sent zero;
// where that matters they test the QVariant itself.
double numero(const LinhaCaptura &l, const char *campo)
{
    return l.valor(QLatin1StringView(campo)).toDouble();
}

// Replaces only null; a value that was sent passes through with its own type.
QVariant zeroSeVazio(const QVariant &v)
{
    return v.isNull() ? QVariant(0.0) : v;
}

// The handheld's payment term, or the customer's register one when the setting asks for it.
QVariant prazoPagamento(db::Database &db, const ConfiguracaoCaptura &config,
                        const LinhaCaptura &pedido)
{
    // Only an exact "N" keeps the document's term without a query. An empty setting, as when the
    // company has no configuration row, goes on to the customer's register.
    const QVariant doDocumento = pedido.valor(QStringLiteral("COD_PAGTO"));
    if (config.habCpgIgualCadCli == u"N")
        return doDocumento;
    QSqlQuery q =
        db.exec(QStringLiteral("SELECT CPG FROM TCLIENTES WHERE COD_EMP = ? AND COD_CLI = ?"),
                {config.empresa, pedido.valor(QStringLiteral("COD_CLI"))});
    // A customer registered without a term keeps the handheld's: an order is never left
    // without one.
    return q.next() && !q.value(0).isNull() ? q.value(0) : doDocumento;
}

// The discount columns of the main record, by the installation's discount mode.
void defineDesconto(LinhaCaptura &destino, const LinhaCaptura &origem,
                    const ConfiguracaoCaptura &config, const QString &modeloCaptaPd)
{
    const QVariant vlrDesconto = origem.valor(QStringLiteral("VLR_DESCONTO"));
    const double qtd = numero(origem, "QTD");
    const bool porValor = config.descontoPorValor();
    // This model leaves the three detail columns null rather than 0, and returns before the
    // quantity check below.
    if (!porValor && modeloCaptaPd == u"0") {
        destino.define(QStringLiteral("VLR_DESCONTO"), 0.0);
        for (const char *c : {"DESCONTO", "BONIFICACAO", "QTD_BONIFICACAO"})
            destino.define(QLatin1StringView(c), QVariant());
        return;
    }
    destino.define(QStringLiteral("DESCONTO"),
                   zeroSeVazio(origem.valor(QStringLiteral("DESCONTO"))));
    // Null, not zero, decides here: a sent VLR_DESCONTO of 0 still takes the else branch and so
    // needs a quantity other than 0.
    if (vlrDesconto.isNull()) {
        destino.define(QStringLiteral("VLR_DESCONTO"), 0.0);
    } else {
        if (qtd == 0)
            throw Error(QStringLiteral("Produto %1: desconto em valor com quantidade 0.")
                            .arg(origem.valor(QStringLiteral("COD_PROD")).toInt()));
        // VLR_DESCONTO keeps the item's whole discount while DESCONTO, set above from the
        // document, is overwritten with the share per unit. A discount of 10 on a quantity of 3
        // gives 3.3333 by value and 3.33 otherwise.
        destino.define(QStringLiteral("VLR_DESCONTO"), vlrDesconto);
        destino.define(QStringLiteral("DESCONTO"),
                       ArredondaValor(vlrDesconto.toDouble() / qtd, porValor ? 4 : 2));
    }
    // By value, the bonus already sits in its own record, so the main record carries zeros;
    // otherwise it would appear twice.
    if (porValor) {
        destino.define(QStringLiteral("BONIFICACAO"), 0.0);
        destino.define(QStringLiteral("QTD_BONIFICACAO"), 0.0);
    } else {
        destino.define(QStringLiteral("BONIFICACAO"),
                       zeroSeVazio(origem.valor(QStringLiteral("BONIFICACAO"))));
        destino.define(QStringLiteral("QTD_BONIFICACAO"),
                       zeroSeVazio(origem.valor(QStringLiteral("QTD_BONIFICACAO"))));
    }
}

// Holds what the bonus and main records have in common. Total, note and discount columns are left
// out because the two differ there, and each caller must define them.
LinhaCaptura registroComum(const LinhaCaptura &origem, const QString &unidade)
{
    LinhaCaptura r(tabelaItensPedidoCaptura());
    for (const char *c : {"COD_PED", "COD_PROD", "QTD", "VLR_UNID", "VLR_VENDA_ORIG", "COD_LSTPRC",
                          "SENHA_NEGOC_ESPECIFICA", "VLR_VERBA", "COD_SERV", "VLR_SERV"})
        r.define(QLatin1StringView(c), origem.valor(QLatin1StringView(c)));
    r.define(QStringLiteral("UNID"), unidade);
    r.define(QStringLiteral("TIPO_OPER"), QStringLiteral("VDA"));
    return r;
}

} // namespace

PRC_AFVC_GETCORTE_DT_ENTREGA_Result PRC_AFVC_GETCORTE_DT_ENTREGA(db::Database &db, int PCOD_EMP,
                                                                 const QString &PID_PDA,
                                                                 QDate PDT_ENTREGA,
                                                                 const QDateTime &agora)
{
    QSqlQuery q = db.exec(QStringLiteral("SELECT HAB_CORTE_DT_ENTREGA, HORARIO_CORTE_DT_ENTREGA "
                                         "FROM PDAS_PDA WHERE COD_EMP = ? AND ID_PDA = ?"),
                          {PCOD_EMP, PID_PDA});
    if (!q.next() || q.value(0).toString().trimmed() != u"S")
        return {};
    // An empty or unreadable time counts as no cut-off. The comparison is inclusive: with "18:00",
    // an order handled at exactly 18:00:00 keeps its date, and one a second later moves.
    const QTime corte = QTime::fromString(q.value(1).toString().trimmed(), QStringLiteral("HH:mm"));
    if (!corte.isValid() || agora.time() <= corte)
        return {};
    // The day is added to the delivery date sent, not to today. A Friday becomes Saturday; a
    // Saturday becomes Sunday and is pushed on to Monday.
    QDate d = PDT_ENTREGA.addDays(1);
    if (d.dayOfWeek() == Qt::Sunday)
        d = d.addDays(1);
    return {.DT_ENTREGA = d};
}

QDate DataEntregaCorte(db::Database &db, int empresa, const QString &idPda, QDate entrega,
                       const QDateTime &agora)
{
    return PRC_AFVC_GETCORTE_DT_ENTREGA(db, empresa, idPda, entrega, agora)
        .DT_ENTREGA.value_or(entrega);
}

QString UnidadeProduto(db::Database &db, int empresa, int codProd)
{
    return db
        .scalar(QStringLiteral("SELECT UNID FROM CE_PRODUTOS WHERE COD_EMP = ? AND COD_PROD = ?"),
                {empresa, codProd})
        .toString();
}

void CarregaPedidosXML(db::Database &db, const ConfiguracaoCaptura &config, const QString &idPda,
                       QList<LinhaCaptura> &pedidos, const QDateTime &agora)
{
    for (LinhaCaptura &p : pedidos) {
        // The same `agora` serves every header, so orders of one document get the same cut-off
        // decision even if loading them runs past the time.
        const QDate entrega = DataEntregaCorte(
            db, config.empresa, idPda, p.valor(QStringLiteral("DATA_ENTREGA")).toDate(), agora);
        p.define(QStringLiteral("DATA_ENTREGA"), entrega);
        // The text copy is rewritten together with the date so that the two agree.
        p.define(QStringLiteral("S_DATA_ENTREGA"), entrega.toString(QStringLiteral("dd/MM/yyyy")));
        p.define(QStringLiteral("COD_PAGTO"), prazoPagamento(db, config, p));
    }
}

QList<LinhaCaptura> CarregaItensPedidoXML(db::Database &db, const ConfiguracaoCaptura &config,
                                          const QList<LinhaCaptura> &itensDocumento,
                                          const QString &modeloCaptaPd)
{
    QList<LinhaCaptura> itens;
    for (const LinhaCaptura &e : itensDocumento) {
        // An unregistered product doesn't stop the load here; its records just get an empty unit.
        const QString unidade =
            UnidadeProduto(db, config.empresa, e.valor(QStringLiteral("COD_PROD")).toInt());
        // A zero bonus makes no record of its own, however the handheld writes the zero.
        if (config.descontoPorValor() && numero(e, "BONIFICACAO") != 0) {
            // The bonus record keeps the item's quantity and unit price but has a zero total and
            // no note, so the item's amount is counted once, in the main record. It goes directly
            // before its main record: two items, the first with a bonus, give bonus, main, main.
            LinhaCaptura bonus = registroComum(e, unidade);
            bonus.define(QStringLiteral("VLR_TOTAL"), 0.0);
            bonus.define(QStringLiteral("OBS_ITEM"), QString());
            bonus.define(QStringLiteral("DESCONTO"),
                         zeroSeVazio(e.valor(QStringLiteral("DESCONTO"))));
            for (const char *c : {"VLR_DESCONTO", "BONIFICACAO", "QTD_BONIFICACAO"})
                bonus.define(QLatin1StringView(c), zeroSeVazio(e.valor(QLatin1StringView(c))));
            itens.append(bonus);
        }
        LinhaCaptura principal = registroComum(e, unidade);
        principal.define(QStringLiteral("VLR_TOTAL"), e.valor(QStringLiteral("VLR_TOTAL")));
        principal.define(QStringLiteral("OBS_ITEM"), e.valor(QStringLiteral("OBS_ITEM")));
        defineDesconto(principal, e, config, modeloCaptaPd);
        itens.append(principal);
    }
    return itens;
}

DocumentoPedidos CarregaDocumentoPedidos(db::Database &db, const ConfiguracaoCaptura &config,
                                         const QByteArray &bytes, const QString &origem,
                                         int filialJanela, const QString &idPda,
                                         const QString &modeloCaptaPd, const QDateTime &agora)
{
    // Stays outside the try, so a reader failure leaves with the reader's own message and isn't
    // wrapped a second time.
    DocumentoPedidos doc = leDocumentoPedidosXml(bytes, origem, filialJanela);
    try {
        CarregaPedidosXML(db, config, idPda, doc.pedidos, agora);
        // The model is trimmed because defineDesconto compares it with exactly "0". One refused
        // item throws out of the whole load, so the caller never gets a partly completed document.
        doc.itens = CarregaItensPedidoXML(db, config, doc.itens, modeloCaptaPd.trimmed());
    } catch (const std::exception &e) {
        throw Error(QStringLiteral("Arquivo de pedido %1 com erro. Msg Org: %2")
                        .arg(origem, errorMessage(e)));
    }
    return doc;
}

} // namespace tarvo::salesforce
