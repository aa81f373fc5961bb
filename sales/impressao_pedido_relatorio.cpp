/*
 * Queries a sales order, lays it out in one of four report models (13, 14, 16 and 17) and hands
 * the finished document to an output routine. Each ImprimePedidoModelo function runs the same
 * path: load the rows, gather the extras the layout needs, build the document, then pass it to
 * SaiRelatorioPedido. The layout functions work from rows and options alone, so the database reads
 * stay with their callers. Two pieces of state are shared: the output routine installed through
 * DefineSaidaRelatorioPedido, and the innermost live CapturaRelatorioPedido, which takes
 * e-mail-enabled documents instead. An output has to be installed before a document that is not
 * captured can be delivered. Failures on this path end as a message to the user, not as an
 * exception for the caller.
 */
#include "sales/impressao_pedido_relatorio.h"

#include "framework/app/address_lookups.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/core/messages.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/text_collation.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "sales/consultas_impressao_pedido.h"
#include "sales/impressao_pedido.h"

#include <QFileInfo>
#include <QSqlQuery>

#include <algorithm>

#include <exception>

namespace tarvo::sales {

using namespace Qt::StringLiterals;

namespace {

// Holds the one output routine that DefineSaidaRelatorioPedido writes and SaiRelatorioPedido
// reads. Being a static inside the function, it is built on first use, so code that runs during
// start-up can install an output without depending on the initialization order of other files. It
// tests as empty until something is installed.
SaidaRelatorio &saidaInstalada()
{
    static SaidaRelatorio saida;
    return saida;
}

// The labels read for an order item at separation (with their weights for type 2), or its
// weighed boxes, in the order they were read.
QString textoItem17(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM, int PTIPO,
                    bool etiquetas)
{
    // The rows are ordered by box number, so the text lists boxes in the same sequence on every
    // print. An item without rows gives an empty string.
    QSqlQuery q = db.exec(
        u"SELECT NUM_CAIXA, COD_ETIQUETA, PESO_CX FROM PV_PED_ITEM_VOLUMES WHERE COD_EMP = ?"
        " AND COD_PED = ? AND ITEM = ? ORDER BY NUM_CAIXA"_s,
        {PCOD_EMP, PCOD_PED, PITEM});
    QStringList partes;
    // The weight beside a label belongs to type 2 alone; with `etiquetas` false this flag has no
    // effect, since the box text carries its weight anyway.
    const bool comPeso = PTIPO == 2;
    while (q.next()) {
        const QString peso = formatFloat(u"0.000"_s, q.value(2).toDouble()) + u" kg"_s;
        // Boxes print row by row even when they have no label, while the label text skips rows
        // whose label is null or blank. For box 1 labelled A1, the box text starts with "Vol. 1: "
        // and the weight, type 1 gives just "A1", and type 2 gives "A1" with the weight in
        // parentheses.
        if (!etiquetas)
            partes << u"Vol. "_s + q.value(0).toString() + u": "_s + peso;
        else if (!q.value(1).toString().trimmed().isEmpty())
            partes << q.value(1).toString().trimmed() +
                          (comPeso ? u" ("_s + peso + u")"_s : QString());
    }
    return partes.join(u"  "_s);
}

// Items keep the product as it was keyed; the product's key is reached by the code it holds.
QString produtoDoItem(const db::Database &db)
{
    // The expression names the alias IT, so a query that uses it has to call PV_PED_ITEM by that
    // alias. It goes into the SQL text through %1 and is not a bound value, which is why it must
    // stay a fixed column name and never carry user input.
    return db.dialect().integerCode(u"IT.COD_PROD"_s);
}

// Reads a column as trimmed text, so isEmpty() on the result covers null, empty and all-blank
// values alike; the layouts rely on that to drop separators. The row defaults to 0 because the
// order's own columns repeat on each item row of the join, and the first row is enough for headers
// and totals.
QString texto(const db::RowSet &r, const char *coluna, qsizetype linha = 0)
{
    return r.value(linha, QString::fromLatin1(coluna)).toString().trimmed();
}

// Null or non-numeric content comes out as 0, so a missing discount or total adds nothing to a sum
// and prints as zero.
double numero(const db::RowSet &r, const char *coluna, qsizetype linha = 0)
{
    return r.value(linha, QString::fromLatin1(coluna)).toDouble();
}


// Lays the report out over the routine's rows; `extra` adds the fields the layout derives.
report::Document porLinhas(const report::BandReport &r, const db::RowSet &linhas,
                           const std::function<void(report::Row &, qsizetype)> &extra = {})
{
    report::ReportRun run(r);
    for (qsizetype n = 0; n < linhas.size(); ++n) {
        // Fields are keyed by column name, which is how the bands' field() calls find them: a
        // column renamed in a query must be renamed in its layout too. The cell is read with
        // value(), so a row shorter than the column list yields null variants instead of an
        // out-of-range access.
        report::Row row;
        for (qsizetype c = 0; c < linhas.columns.size(); ++c)
            row.insert(linhas.columns[c], linhas.rows[n].value(c));
        // The default argument is an empty function, and calling that would throw, hence the test.
        // It runs after the columns are copied, so it can add a field or replace one, and it gets
        // the row index to reach the source row.
        if (extra)
            extra(row, n);
        run.addRow(row);
    }
    return run.finish();
}

} // namespace

// Replaces whatever output was installed before. Installing an empty one removes the output, and
// the next document that is not captured then raises the error in SaiRelatorioPedido.
void DefineSaidaRelatorioPedido(SaidaRelatorio saida)
{
    saidaInstalada() = std::move(saida);
}

namespace {

// Returns a reference to the pointer, not a copy, so the constructor and destructor of
// CapturaRelatorioPedido can assign through it. Null means that no capture is active.
CapturaRelatorioPedido *&capturaAtual()
{
    static CapturaRelatorioPedido *atual = nullptr;
    return atual;
}

} // namespace

// Remembers the capture that was active and takes its place. The member is initialized before the
// body runs, so anterior_ holds the outer capture and not this object.
CapturaRelatorioPedido::CapturaRelatorioPedido() : anterior_(capturaAtual())
{
    capturaAtual() = this;
}

// Gives the place back to the outer capture. Captures therefore have to end in the reverse order
// of their creation, as local variables do: with A and then B alive, ending B makes A current
// again, and ending A restores null.
CapturaRelatorioPedido::~CapturaRelatorioPedido()
{
    capturaAtual() = anterior_;
}

// Decides where a finished document goes. An active capture takes it only when the document is
// marked for e-mail; otherwise it goes to the installed output, capture or not.
void SaiRelatorioPedido(const report::Document &documento, const SaidaRelatorioPedido &saida)
{
    if (CapturaRelatorioPedido *c = capturaAtual(); c && saida.paraEmail) {
        // The capture keeps one document, so a second e-mail document under the same capture
        // replaces the first. Returning here also means that capturing works with no output
        // installed.
        c->documento = documento;
        return;
    }
    const SaidaRelatorio &s = saidaInstalada();
    // Checked before the call because an empty function cannot be invoked. The print routines run
    // inside ComMensagemErroImpressao, so the user sees this text as part of its message.
    if (!s)
        throw Error(u"Nenhuma impressora gráfica disponível."_s);
    s(documento, saida);
}

// Runs a print job and turns its failure into a message box text. The caller gets no return value
// or exception for these failures, so code after the call runs whether or not the order was
// printed. Exceptions that are neither Error nor std::exception still pass through.
void ComMensagemErroImpressao(const std::function<void()> &imprime)
{
    try {
        // Error is handled ahead of std::exception so that its own Unicode message is used; the
        // general handler has only what(), which it converts from the local 8-bit encoding.
        imprime();
    } catch (const Error &e) {
        MensagemSistema(u"Erro ao imprimir pedido!\rMsg. Orig.: "_s + e.message(), u"E"_s);
    } catch (const std::exception &e) {
        MensagemSistema(
            u"Erro ao imprimir pedido!\rMsg. Orig.: "_s + QString::fromLocal8Bit(e.what()), u"E"_s);
    }
}

// Loads one row per item that is not cancelled, with the order's data repeated on each. The inner
// joins mean that an item whose code finds no product is left out, and an order without remaining
// items gives no rows. The left joins keep the order when its branch, customer, city, terms,
// seller or payment form is missing; those columns are then null.
db::RowSet ConsultaImpressaoPedido16(db::Database &db, int company, int branch, int order)
{
    // A null or zero COD_CLI means a customer typed into the order, so name and address come from
    // P.NOME_CONS and P.END_CONS. Number, district, city and state still come from TCLIENTES. A
    // null CANCELADO counts as not cancelled. The bound values follow the order of the question
    // marks: company, branch, order.
    QSqlQuery q = db.exec(
        u"SELECT D.NOME_FANTASIA AS DESCRICAO,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.NOME_CONS ELSE C.NOME_FANTASIA END"
        " AS NOME_FANTASIA,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.END_CONS ELSE C.ENDERECO END AS ENDERECO,"
        " C.NUMERO, C.BAIRRO, CID.DESCRICAO AS CIDADE, C.UF, CP.DESCRICAO AS COND_PAGTO,"
        " P.COD_VEND, V.NOME, P.COD_CLI, F.DESCRICAO AS FORMA_PAGTO, PROD.DESCRICAO AS DESCR_PROD,"
        " IT.QTD, IT.VR_UNIT, IT.VR_TOTAL, P.VR_PEDIDO, P.VR_DESC"
        " FROM PV_PEDIDO P"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = P.COD_EMP AND IT.COD_PED = P.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = %1"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN PV_FPG F ON F.COD_EMP = P.COD_EMP AND F.COD_FPG = P.COD_FPG"
        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED = ?"
        " AND COALESCE(IT.CANCELADO, 'N') <> 'S' ORDER BY IT.ITEM"_s.arg(produtoDoItem(db)),
        {company, branch, order});
    return db::RowSet::fromQuery(q);
}

// Builds the receipt-width model on a single page whose length follows the number of items. Date
// and time come in as arguments, so the same rows and arguments give the same document.
report::Document LayoutPedido16(const db::RowSet &linhas, const QDate &dataServidor,
                                const QTime &hora)
{
    using report::Align;
    // Matches the 80 mm paper less the 3 mm margin on each side; a change to the width or the side
    // margins has to be carried over here.
    const double largura = 74;
    // Each item takes the 8 mm of the detail band. The fixed 62 mm covers the 33 mm title, the 16
    // mm summary and 4 mm of margins, with 9 mm to spare. Ten items give 10 * 8 + 62 = 142 mm.
    // Making a band taller without raising this number eats into that spare length and can push
    // the summary onto a second page.
    report::PageSetup papel = report::PageSetup::custom(80, linhas.size() * 8.0 + 62);
    papel.margins(3, 2, 3, 2);
    report::BandReport r(papel);
    const report::Font normal = report::reportFont(7);
    const report::Font negrito = report::reportFont(7, true);
    const report::Font titulo = report::reportFont(9, true);

    const QString controle = u"["_s + CompletaZeros(texto(linhas, "COD_CLI"), 5, 0) +
                             dataServidor.toString(u"ddMMyy"_s) + u"]"_s;
    const QString vendedor = CompletaCaracter(texto(linhas, "COD_VEND"), 3, u"E"_s, u"0"_s) +
                             u" - "_s + texto(linhas, "NOME");
    // Separators are added only together with their part, so an address without number or district
    // ends without a stray comma or dash: "Rua A", "10" and "Centro" give "Rua A, 10 - Centro",
    // and without the number "Rua A - Centro".
    QString endereco = texto(linhas, "ENDERECO");
    if (!texto(linhas, "NUMERO").isEmpty())
        endereco += u", "_s + texto(linhas, "NUMERO");
    if (!texto(linhas, "BAIRRO").isEmpty())
        endereco += u" - "_s + texto(linhas, "BAIRRO");
    QString cidade = texto(linhas, "CIDADE");
    if (!texto(linhas, "UF").isEmpty())
        cidade += u"/"_s + texto(linhas, "UF");

    report::Band &cab = r.title();
    cab.height(33)
        .text(0, 0, controle, normal)
        .text(0, 0, hora.toString(u"HH:mm"_s), normal, Align::Right, largura)
        .text(0, 4, texto(linhas, "DESCRICAO"), titulo, Align::Center, largura)
        .text(0, 10, texto(linhas, "NOME_FANTASIA"), negrito, Align::Left, largura)
        .text(0, 14, endereco, normal, Align::Left, largura)
        .text(0, 18, cidade, normal, Align::Left, largura)
        .text(0, 22, u"Cond. Pagto: "_s + texto(linhas, "COND_PAGTO"), normal, Align::Left, largura)
        .text(0, 26, u"VENDEDOR: "_s + vendedor, normal, Align::Left, largura)
        .line(0, 31, largura, 31);
    report::Band &item = r.detail();
    item.height(8)
        .field(0, 0.5, largura, u"DESCR_PROD"_s, QString(), Align::Left, normal)
        .text(0, 4, u"Qt:"_s, negrito)
        .field(5, 4, 17, u"QTD"_s, u"0.000"_s, Align::Right, normal)
        .text(25, 4, u"UN:"_s, negrito)
        .field(30, 4, 16, u"VR_UNIT"_s, u"#,##0.00"_s, Align::Right, normal)
        .text(50, 4, u"VL:"_s, negrito)
        .field(55, 4, 19, u"VR_TOTAL"_s, u"#,##0.00"_s, Align::Right, normal);
    // VR_PEDIDO is treated as already net of the discount, so the total before discount is rebuilt
    // by adding it back. With VR_PEDIDO 90 and VR_DESC 10 the summary shows 100 as total, 10 as
    // discount and 90 to pay.
    const double vrPedido = numero(linhas, "VR_PEDIDO");
    const double vrDesc = numero(linhas, "VR_DESC");
    const auto valor = [](double v) { return formatFloat(u"#,##0.00"_s, v); };
    report::Band &fim = r.summary();
    fim.height(16)
        .line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Total:"_s, negrito)
        .text(40, 1.5, valor(vrPedido + vrDesc), normal, Align::Right, 34)
        .text(0, 5, u"Desconto:"_s, negrito)
        .text(40, 5, valor(vrDesc), normal, Align::Right, 34)
        .text(0, 8.5, u"Valor a Pagar:"_s, titulo)
        .text(40, 8.5, valor(vrPedido), titulo, Align::Right, 34)
        .textBlock(0, 13, largura,
                   u"Declaro para os devidos fins, que estou ciente dos meus gastos acima"
                   " mencionados e que tudo que foi especificado na forma "_s +
                       texto(linhas, "FORMA_PAGTO") + u", será cobrado"_s +
                       u" posteriormente da minha pessoa"_s,
                   report::reportFont(6));
    return porLinhas(r, linhas);
}

// Prints model 16 on the printer named by the context and marks it for e-mail, so an active
// capture can take it.
void ImprimePedidoModelo16(const ContextoImpressaoPedido &ctx)
{
    ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const db::RowSet linhas =
            SP_ERP_CONSINF_IMPRESSAO_PEDIDO_16(db, ctx.company, ctx.pedido.COD_DIV,
                                               ctx.pedido.COD_PED);
        // An order with no printable items ends here without a document and without a message.
        if (linhas.isEmpty())
            return;
        SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora.trimmed();
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        saida.paraEmail = true;
        saida.pedido = ctx.pedido.COD_PED;
        // The date comes from the database server, while the time is the context's when valid and
        // this machine's clock otherwise.
        SaiRelatorioPedido(LayoutPedido16(linhas, db::DataHoraServidor(db).date(),
                                          ctx.hora.isValid() ? ctx.hora : QTime::currentTime()),
                           saida);
    });
}

// Passes its arguments on unchanged, as do the next three functions for models 14, 17 and 13. The
// print routines call these names, so a change to a query belongs in the matching
// ConsultaImpressaoPedido function. Models 13 and 17 take no branch and find the order by company
// and number alone.
db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_16(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_PED)
{
    return ConsultaImpressaoPedido16(db, PCOD_EMP, PCOD_DIV, PCOD_PED);
}

db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_14(db::Database &db, int PCOD_EMP, int PCOD_DIV,
                                              int PCOD_PED)
{
    return ConsultaImpressaoPedido14(db, PCOD_EMP, PCOD_DIV, PCOD_PED);
}

db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_17(db::Database &db, int PCOD_EMP, int PCOD_PED)
{
    return ConsultaImpressaoPedido17(db, PCOD_EMP, PCOD_PED);
}

db::RowSet SP_ERP_CONSINF_IMPRESSAO_PEDIDO_13(db::Database &db, int PCOD_EMP, int PCOD_PED,
                                              int PORDEM)
{
    return ConsultaImpressaoPedido13(db, PCOD_EMP, PCOD_PED, PORDEM);
}

// Wraps the label text in a result whose PRETORNO is read by TextoItemPedido17. PTIPO matters only
// as 2 or not 2, which decides whether the weights are shown.
PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO_Result
PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM,
                                      int PTIPO)
{
    return {textoItem17(db, PCOD_EMP, PCOD_PED, PITEM, PTIPO, true)};
}

// Same reading as the label routine but with `etiquetas` false, so it lists every box with its
// weight; the 0 passed as type has no influence on that text.
SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO_Result
SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO(db::Database &db, int PCOD_EMP, int PCOD_PED, int PITEM)
{
    return {textoItem17(db, PCOD_EMP, PCOD_PED, PITEM, 0, false)};
}

namespace {

// Builds the sort clause of model 13. Orders 0, 1 and 3 sort by description, the first two within
// COD_SET or CLASSE, and use IT.ITEM last so that equal descriptions keep a fixed sequence. Any
// other number, 2 included, sorts by item alone. The collation clause sits directly after the
// description because it applies to that column only.
QString ordem13(int ordem, const QString &collate)
{
    switch (ordem) {
    case 0:
        return u" ORDER BY PROD.COD_SET, PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    case 1:
        return u" ORDER BY PROD.CLASSE, PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    case 3:
        return u" ORDER BY PROD.DESCRICAO%1, IT.ITEM"_s.arg(collate);
    default:
        return u" ORDER BY IT.ITEM"_s;
    }
}

// Accepts a date, a date-time or text that only converts as a date-time, and prints it like
// 03/05/24. A null or unreadable value gives an empty string, so the caption stays with nothing
// after it.
QString dataCurta(const QVariant &v)
{
    const QDate d = v.toDate().isValid() ? v.toDate() : v.toDateTime().date();
    return d.isValid() ? d.toString(u"dd/MM/yy"_s) : QString();
}

} // namespace

// Loads the item rows of model 13. The order is found without its branch, and COD_DIV is returned
// as a column because VencimentosPedido13 needs it. Cancelled items and items without a matching
// product are left out, as in model 16.
db::RowSet ConsultaImpressaoPedido13(db::Database &db, int company, int order, int ordem)
{
    // The product expression is put into the literal before the sort clause is appended. ordem13
    // has already filled its own %1 by then, so the two substitutions cannot mix.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.COD_DIV, P.DATA, P.NF, P.COD_FIL_NF, P.SERIE, P.COD_CLI,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.NOME_CONS ELSE C.NOME_FANTASIA END"
        " AS NOME_FANTASIA, C.RAZAO_SOCIAL, C.CNPJ,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.END_CONS ELSE C.ENDERECO END AS ENDERECO,"
        " C.NUMERO, C.BAIRRO, C.CEP, CID.DESCRICAO AS CIDADE, C.UF,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.FONE_CONS ELSE C.TELEFONES END"
        " AS TELEFONES, P.OBS, P.CXAPAL, CP.DESCRICAO AS COND_PAGTO, P.COD_VEND, V.NOME AS "
        "VENDEDOR,"
        " P.USUARIO_CADASTRO, P.USUARIO_ALTERACAO, C.COD_SETOR AS ZONA, ITN.ITNDES AS ITINERARIO,"
        " C.HORARIO_ENTREGA_1, C.HORARIO_ENTREGA_2, C.HORARIO_ENTREGA_3, C.HORARIO_ENTREGA_4,"
        " IT.ITEM, IT.COD_PROD, IT.PE_QTD, IT.PE_UND, IT.QTD, IT.UNID, PROD.DESCRICAO AS "
        "DESCR_PROD,"
        " IT.VR_UNIT, IT.VR_TOTAL, P.VR_DESC, P.VR_PEDIDO AS VR_PED"
        " FROM PV_PEDIDO P"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = P.COD_EMP AND IT.COD_PED = P.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = %1"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN LG_ITINERARIO ITN ON ITN.COD_EMP = C.COD_EMP AND ITN.ITNCOD = C.ITNCOD"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " WHERE P.COD_EMP = ? AND P.COD_PED = ? AND COALESCE(IT.CANCELADO, 'N') <> 'S'"_s.arg(
            produtoDoItem(db)) +
            ordem13(ordem, db::textCollationClause(db.engine())),
        {company, order});
    return db::RowSet::fromQuery(q);
}

// Returns the due dates as one line, such as "05/03/24 | 05/04/24". It depends on the columns NF,
// COD_DIV, COD_PED, COD_FIL_NF and SERIE being in the rows, and gives an empty string when there
// are no rows or no instalments.
QString VencimentosPedido13(db::Database &db, int company, const db::RowSet &linhas)
{
    if (linhas.isEmpty())
        return QString();
    QList<ParcelaTitulo> parcelas;
    const int nf = linhas.value(0, u"NF"_s).toInt();
    // A null NF converts to 0, so an order not yet invoiced takes this path: its instalments are
    // looked up under type PD, series 0 and the order number. Once there is an invoice number,
    // they are looked up under type NF instead.
    if (nf < 1) {
        parcelas = ConsultaParcelasTitulo(db, company, linhas.value(0, u"COD_DIV"_s).toInt(), true,
                                          u"0"_s, u"PD"_s, linhas.value(0, u"COD_PED"_s).toInt());
    } else {
        // Through the numbered invoices' index (see invoicing::CondicaoNotaPorNumero).
        QSqlQuery q = db.exec(u"SELECT NF, COD_DIV, SERIE FROM NF_LANC WHERE "_s +
                                  db::columnLeadingNoIndex(db, u"COD_EMP"_s) +
                                  u" = ? AND NF = ? AND COD_DIV = ?"
                                  " AND TRIM(COALESCE(SERIE, '')) = ? AND NF > 0"_s,
                              {company, nf, linhas.value(0, u"COD_FIL_NF"_s),
                               linhas.value(0, u"SERIE"_s).toString().trimmed()});
        // Only the first matching invoice is used, and the lookup takes branch, series and number
        // from that row and not from the order. When no invoice matches, the list stays empty and
        // no due dates are printed.
        if (q.next())
            parcelas = ConsultaParcelasTitulo(db, company, q.value(1).toInt(), true,
                                              q.value(2).toString(), u"NF"_s, q.value(0).toInt());
    }
    QStringList datas;
    for (const ParcelaTitulo &p : parcelas)
        datas << p.DT_VECTO.toString(u"dd/MM/yy"_s);
    return datas.join(u" | "_s);
}

// Builds the A4 model. The header is fixed text taken from the first row and repeats on each page;
// the detail band draws its fields from each row; the summary closes the report once. `opcoes`
// brings in what the rows do not hold: due dates, logo and the switch for the zone block.
report::Document LayoutPedido13(const db::RowSet &linhas, const OpcoesPedido13 &opcoes)
{
    using report::Align;
    report::BandReport r(report::PageSetup::a4());
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const report::Font grande = report::reportFont(11, true);
    const auto campo = [&](const char *c) { return texto(linhas, c); };

    // The header, on every page; the logo takes the left corner when there is one.
    report::Band &cab = r.pageHeader();
    // The logo is 30 mm wide, so the text beside it starts at 34 mm; without a logo it starts at
    // the edge. Only the rows down to 15 mm use this offset. From 21 mm on the text starts at 0
    // again, since the image ends at 18 mm.
    const double x = opcoes.logotipo.isNull() ? 0 : 34;
    if (!opcoes.logotipo.isNull())
        cab.image(0, 0, 30, 18, opcoes.logotipo);
    QString endereco = campo("ENDERECO");
    if (!campo("NUMERO").isEmpty())
        endereco += u", "_s + campo("NUMERO");
    if (!campo("BAIRRO").isEmpty())
        endereco += u" - "_s + campo("BAIRRO");
    QString cidade = campo("CIDADE");
    if (!campo("UF").isEmpty())
        cidade += u"/"_s + campo("UF");
    QString usuario;
    // Shows who last changed the order, or who entered it when nobody has changed it.
    if (opcoes.usuarioEZona)
        usuario = campo("USUARIO_ALTERACAO").isEmpty() ? campo("USUARIO_CADASTRO")
                                                       : campo("USUARIO_ALTERACAO");
    cab.height(50)
        .text(x, 0, u"Emissão   : "_s + dataCurta(linhas.value(0, u"DATA"_s)), normal)
        .text(x + 45, 0.5, u"Pedido        :"_s, normal)
        .text(x + 68, 0, campo("COD_PED"), grande)
        .pageNumber(0, 0, largura, report::pageOfPagesPattern(), Align::Right, normal)
        .text(x, 5, u"Venctos   : "_s + opcoes.vencimentos, normal, Align::Left, largura - x)
        .text(x, 10, campo("NOME_FANTASIA"), grande, Align::Left, 80)
        .text(x + 84, 10.5, u"Razão: "_s + campo("RAZAO_SOCIAL"), normal, Align::Left,
              largura - x - 84)
        .text(x, 15, u"CNPJ/CPF : "_s + MascaraCPFCNPJ(campo("CNPJ")), normal)
        .text(x + 84, 15, u"Fones: "_s + campo("TELEFONES"), normal, Align::Left, largura - x - 84)
        .text(0, 21, endereco, normal, Align::Left, 110)
        .text(112, 21, u"CEP: "_s + campo("CEP"), normal)
        .text(140, 21, cidade, normal, Align::Left, largura - 140)
        .text(0, 26, u"Obs: "_s + campo("OBS"), normal, Align::Left, largura)
        .text(0, 31, u"CXA/PAL: "_s + campo("CXAPAL"), normal, Align::Left, 60)
        .text(62, 31, u"Cond. Pagto: "_s + campo("COND_PAGTO"), normal, Align::Left, 60)
        .text(124, 31, u"Vendedor: "_s + campo("COD_VEND") + u" - "_s + campo("VENDEDOR"), normal,
              Align::Left, largura - 124);
    if (opcoes.usuarioEZona)
        cab.text(0, 36, u"Usuario Dig : "_s + usuario, normal);
    cab.line(0, 42, largura, 42)
        .text(0, 43.5, u"CODIGO"_s, negrito)
        .text(18, 43.5, u"ENCAIX."_s, negrito)
        .text(38, 43.5, u"UN."_s, negrito)
        .text(48, 43.5, u"QTD."_s, negrito, Align::Right, 20)
        .text(72, 43.5, u"DESCRICAO"_s, negrito)
        .text(146, 43.5, u"VR.UNIT."_s, negrito, Align::Right, 20)
        .text(168, 43.5, u"VR. TOTAL"_s, negrito, Align::Right, largura - 168)
        .line(0, 48.5, largura, 48.5);

    r.detail()
        .height(5)
        .field(0, 0.5, 17, u"COD_PROD"_s, QString(), Align::Left, normal)
        .field(18, 0.5, 19, u"PE"_s, QString(), Align::Left, normal)
        .field(38, 0.5, 10, u"UNID"_s, QString(), Align::Left, normal)
        .field(48, 0.5, 20, u"QTD"_s, u"#,0.000;-#,0.000"_s, Align::Right, normal)
        .field(72, 0.5, 73, u"DESCR_PROD"_s, QString(), Align::Left, normal)
        .field(146, 0.5, 20, u"VR_UNIT"_s, u"#,0.00;-#,0.00"_s, Align::Right, normal)
        .field(168, 0.5, largura - 168, u"VR_TOTAL"_s, u"#,0.00;-#,0.00"_s, Align::Right, normal);

    // The gross total is added up from the printed items, while discount and net value come from
    // the order's own columns. Items left out by the query are therefore not part of this sum.
    double bruto = 0;
    for (qsizetype n = 0; n < linhas.size(); ++n)
        bruto += numero(linhas, "VR_TOTAL", n);
    const auto valor = [](double v) { return formatFloat(u"#,0.00;-#,0.00"_s, v); };
    // MEN_COM is not selected by the query; ImprimePedidoModelo13 appends it to the rows before
    // calling this layout.
    const QString mensagem = campo("MEN_COM");
    report::Band &fim = r.summary();
    // Without the installation's zone block the totals sit at the top of the summary.
    const double topo = opcoes.usuarioEZona ? 7 : 0.5;
    const double assinatura = opcoes.usuarioEZona ? 21 : 8.5;
    const report::Font total = report::reportFont(7);
    const report::Font totalNegrito = report::reportFont(7, true);
    fim.height(opcoes.usuarioEZona ? 26.2 : 12.4)
        .text(120, topo, u"VALOR TOTAL"_s, totalNegrito)
        .text(150, topo, valor(bruto), total, Align::Right, largura - 150)
        .text(120, topo + 2.9, u"DESCONTO"_s, totalNegrito)
        .text(150, topo + 2.9, valor(numero(linhas, "VR_DESC")), total, Align::Right, largura - 150)
        .text(120, topo + 5.8, u"VALOR LIQUIDO"_s, totalNegrito)
        .text(150, topo + 5.8, valor(numero(linhas, "VR_PED")), totalNegrito, Align::Right,
              largura - 150)
        .text(0, topo, mensagem, normal, Align::Left, 110)
        .line(0, assinatura, 80, assinatura)
        .text(0, assinatura + 0.8, u"ASSINATURA DO CLIENTE"_s, normal, Align::Center, 80);
    if (opcoes.usuarioEZona) {
        // A window without its times prints nothing after its caption.
        const auto janela = [&](const char *de, const char *ate) {
            // A time can be stored as a bare colon when nothing was entered, so that counts as
            // empty too. The window is left blank only when both ends are empty: "08:00" and
            // "12:00" print as "08:00 a 12:00".
            const auto vazio = [](const QString &h) { return h.isEmpty() || h == u":"_s; };
            return vazio(campo(de)) && vazio(campo(ate)) ? QString()
                                                         : campo(de) + u" a "_s + campo(ate);
        };
        fim.line(0, 0.3, largura, 0.3)
            .text(0, 1, u"ZONA: "_s + campo("ZONA"), normal)
            .text(30, 1, u"ITN: "_s + campo("ITINERARIO"), normal, Align::Left, 60)
            .text(95, 1, u"INTERV. ENTREGA"_s, negrito)
            .text(125, 1, u"1°: "_s + janela("HORARIO_ENTREGA_1", "HORARIO_ENTREGA_2"), normal)
            .text(155, 1, u"2°: "_s + janela("HORARIO_ENTREGA_3", "HORARIO_ENTREGA_4"), normal);
    }

    return porLinhas(r, linhas, [&](report::Row &row, qsizetype n) {
        // The ENCAIX. column is made of two columns, quantity and unit, which a field cannot join
        // by itself, so it is added as PE. A quantity of zero or null leaves the cell blank and
        // hides the unit as well.
        const double pe = numero(linhas, "PE_QTD", n);
        row.insert(u"PE"_s,
                   pe != 0 ? floatToText(pe) + u" "_s + texto(linhas, "PE_UND", n) : QString());
    });
}

// Prints model 13. It sets no printer and no e-mail mark, so the defaults of SaidaRelatorioPedido
// hold for both.
void ImprimePedidoModelo13(const ContextoImpressaoPedido &ctx)
{
    ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        // Not const, because the message column is added below. A sort parameter that is not set
        // counts as 0, which sorts by COD_SET and description.
        db::RowSet linhas = SP_ERP_CONSINF_IMPRESSAO_PEDIDO_13(
            db, ctx.company, ctx.pedido.COD_PED, ctx.parametros.TIPO_ORD_IMPITPEDVEN.value_or(0));
        // The commercial message is the company's, printed under the totals.
        linhas.columns << u"MEN_COM"_s;
        // Each row gets its value for the column just added, as columns and cells are matched by
        // position. This has to happen before the layout runs, and nothing may be appended to the
        // columns in between.
        for (QVariantList &l : linhas.rows)
            l << ctx.parametros.MEN_COM;
        OpcoesPedido13 o;
        o.vencimentos = VencimentosPedido13(db, ctx.company, linhas);
        const QString logo = ctx.parametros.PATH_LOGOTIPO_IMP.trimmed();
        // A blank path, a missing file or an image that cannot be read leaves the logo null, and
        // the layout then uses the left corner for text. A logo problem never stops the print.
        if (!logo.isEmpty() && QFileInfo::exists(logo))
            o.logotipo = QImage(logo);
        QString id;
        app::RetornaIdAutenticacaoCliente(db, ctx.company, id);
        // This flag turns on everything specific to one installation: the user line in the header
        // and the zone, itinerary and delivery windows in the summary. For other ids the summary
        // is the short one.
        o.usuarioEZona = id.trimmed() == u"58136429"_s;
        SaidaRelatorioPedido saida;
        // An unset, zero or negative number of copies becomes one, so a print is not lost to a
        // missing parameter. Models 14 and 17 follow the same rule.
        saida.copias = std::max(1, ctx.parametros.QTDVIASIMPGRAFPED.value_or(0));
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        SaiRelatorioPedido(LayoutPedido13(linhas, o), saida);
    });
}

// Loads the item rows of model 14. Unlike the other models, the name typed for an unregistered
// customer is returned in RAZAO_SOCIAL, while NOME_FANTASIA comes from TCLIENTES alone.
// LayoutPedido14 picks one of the two, so their roles must not be swapped here.
db::RowSet ConsultaImpressaoPedido14(db::Database &db, int company, int branch, int order)
{
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.DATA, P.COD_CLI, C.NOME_FANTASIA,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.NOME_CONS ELSE C.RAZAO_SOCIAL END"
        " AS RAZAO_SOCIAL, C.CNPJ, C.IE,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.END_CONS ELSE C.ENDERECO END AS ENDERECO,"
        " C.NUMERO, C.BAIRRO, CID.DESCRICAO AS CIDADE, C.UF,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.FONE_CONS ELSE C.TELEFONES END"
        " AS TELEFONES, P.COD_VEND, V.NOME AS VENDEDOR, CP.DESCRICAO AS COND_PAGTO,"
        " C.COD_SETOR, P.TIPO_LIBERACAO, P.OBS, IT.COD_PROD, IT.QTD, IT.UNID,"
        " PROD.DESCRICAO AS DESCR_PROD, IT.VR_UNIT, IT.VR_TOTAL, P.VR_PEDIDO"
        " FROM PV_PEDIDO P"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = P.COD_EMP AND IT.COD_PED = P.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = %1"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " WHERE P.COD_EMP = ? AND P.COD_DIV = ? AND P.COD_PED = ?"
        " AND COALESCE(IT.CANCELADO, 'N') <> 'S' ORDER BY IT.ITEM"_s.arg(produtoDoItem(db)),
        {company, branch, order});
    return db::RowSet::fromQuery(q);
}

// Lists the instalments one per line, each with due date, value and number. It always looks under
// the order's own title, type PD and series 0, whether or not the order has been invoiced.
// LayoutPedido14 prints the same text in the header and in the summary, hence the line breaks.
QString ParcelasPedido14(db::Database &db, int company, int branch, int order)
{
    QStringList linhas;
    for (const ParcelaTitulo &p :
         ConsultaParcelasTitulo(db, company, branch, true, u"0"_s, u"PD"_s, order))
        linhas << u"|Data: "_s + p.DT_VECTO.toString(u"dd/MM/yy"_s) + u" Vr: "_s +
                      formatFloat(u"#,##0.00"_s, p.VR_PAR) + u" Parc: "_s +
                      QString::number(p.PARCELA);
    return linhas.join(u'\n');
}

report::Document LayoutPedido14(const db::RowSet &linhas, const QString &parcelas, int exibicao)
{
    using report::Align;
    report::PageSetup papel = report::PageSetup::custom(222.7, 271.6);
    papel.margins(8, 8, 8, 8);
    report::BandReport r(papel);
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const auto campo = [&](const char *c) { return texto(linhas, c); };
    // 0 shows the trade name and any other value the company name. The choice is made once and
    // serves both customer blocks.
    const QString nome = exibicao == 0 ? campo("NOME_FANTASIA") : campo("RAZAO_SOCIAL");
    const QString endereco =
        campo("ENDERECO") + (campo("NUMERO").isEmpty() ? QString() : u", "_s + campo("NUMERO"));

    // The customer's block, in the header and again under the total.
    const auto cliente = [&](report::Band &b, double y) {
        b.text(0, y, nome, negrito, Align::Left, 120)
            .text(0, y + 4.5, u"CNPJ/CPF : "_s + MascaraCPFCNPJ(campo("CNPJ")), normal)
            .text(70, y + 4.5, u"IE/RG  : "_s + campo("IE"), normal)
            .text(0, y + 9, endereco, normal, Align::Left, 100)
            .text(102, y + 9, u"Bairro : "_s + campo("BAIRRO"), normal, Align::Left, 60)
            .text(0, y + 13.5, u"Cidade   : "_s + campo("CIDADE"), normal, Align::Left, 80)
            .text(82, y + 13.5, u"UF     : "_s + campo("UF"), normal)
            .text(110, y + 13.5, u"Fones: "_s + campo("TELEFONES"), normal, Align::Left,
                  largura - 110);
    };
    report::Band &cab = r.pageHeader();
    cab.height(52)
        .text(0, 0, u"Data: "_s + dataCurta(linhas.value(0, u"DATA"_s)), normal)
        .text(60, 0, u"Pedido.: "_s + campo("COD_PED"), report::reportFont(11, true))
        .pageNumber(0, 0, largura, report::pageOfPagesPattern(), Align::Right, normal);
    cliente(cab, 6);
    cab.text(0, 24.5, u"Vendedor : "_s + campo("COD_VEND") + u" - "_s + campo("VENDEDOR"), normal,
             Align::Left, 80)
        .text(82, 24.5, u"Cond. Pagto  : "_s + campo("COND_PAGTO"), normal, Align::Left, 70)
        .text(154, 24.5, u"Setor: "_s + campo("COD_SETOR"), normal)
        .text(180, 24.5, u"Entr.: "_s + campo("TIPO_LIBERACAO"), normal)
        .text(0, 29, u"Vencimentos:"_s, negrito)
        .textBlock(22, 29, 90, parcelas, normal)
        .textBlock(114, 29, largura - 114, u"OBS: "_s + campo("OBS"), normal)
        .line(0, 45, largura, 45)
        .text(0, 46.5, u"CODIGO"_s, negrito)
        .text(18, 46.5, u"QTDE"_s, negrito, Align::Right, 20)
        .text(42, 46.5, u"UN"_s, negrito)
        .text(54, 46.5, u"DESCRICAO"_s, negrito)
        .text(150, 46.5, u"VR.UNIT."_s, negrito, Align::Right, 25)
        .text(178, 46.5, u"TOTAL"_s, negrito, Align::Right, largura - 178)
        .line(0, 51, largura, 51);
    r.detail()
        .height(4.5)
        .field(0, 0.3, 17, u"COD_PROD"_s, QString(), Align::Left, normal)
        .field(18, 0.3, 20, u"QTD"_s, u"#,##0.000"_s, Align::Right, normal)
        .field(42, 0.3, 11, u"UNID"_s, QString(), Align::Left, normal)
        .field(54, 0.3, 94, u"DESCR_PROD"_s, QString(), Align::Left, normal)
        .field(150, 0.3, 25, u"VR_UNIT"_s, u"#,##0.00"_s, Align::Right, normal)
        .field(178, 0.3, largura - 178, u"VR_TOTAL"_s, u"#,##0.00"_s, Align::Right, normal);
    report::Band &fim = r.summary();
    fim.height(46).line(0, 0.5, largura, 0.5);
    cliente(fim, 2);
    fim.text(120, 20, u"Total Geral do Pedido:"_s, negrito)
        .text(160, 20, formatFloat(u"#,##0.00"_s, numero(linhas, "VR_PEDIDO")), negrito,
              Align::Right, largura - 160)
        .textBlock(0, 20, 110, parcelas, normal)
        .text(0, 38, u"Data de Emissao: "_s + dataCurta(linhas.value(0, u"DATA"_s)), normal)
        .line(110, 41, largura, 41)
        .text(110, 42, u"Assinatura"_s, normal, Align::Center, largura - 110);

    return porLinhas(r, linhas);
}

// Prints model 14. The instalments are looked up with the same company, branch and order as the
// rows, and the logged-in user decides which customer name appears.
void ImprimePedidoModelo14(const ContextoImpressaoPedido &ctx)
{
    ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const db::RowSet linhas =
            SP_ERP_CONSINF_IMPRESSAO_PEDIDO_14(db, ctx.company, ctx.pedido.COD_DIV,
                                               ctx.pedido.COD_PED);
        db::TRyApplicationContextUserData usuario;
        db::TRyApplicationContext::GetUserData(usuario);
        // The display choice belongs to the user, not to the order, so two users can print the
        // same order with different names. A null value, as for a user who has none set, counts as
        // 1 and shows the company name.
        const QVariant exibicao = db.scalar(
            u"SELECT TIPO_EXIBICAO FROM TUSUARIOS WHERE COD_EMPRESA = ? AND COD_USER = ?"_s,
            {ctx.company, usuario.userCode});
        SaidaRelatorioPedido saida;
        saida.copias = std::max(1, ctx.parametros.QTDVIASIMPGRAFPED.value_or(0));
        saida.documento = u"Pedido: "_s + QString::number(ctx.pedido.COD_PED);
        SaiRelatorioPedido(LayoutPedido14(linhas,
                                          ParcelasPedido14(db, ctx.company, ctx.pedido.COD_DIV,
                                                           ctx.pedido.COD_PED),
                                          exibicao.isNull() ? 1 : exibicao.toInt()),
                           saida);
    });
}

// Loads the item rows of model 17 with vehicle, delivery date and both addresses. The delivery
// address repeats the registered columns under the suffix _E, which LayoutPedido17 appends to pick
// one set or the other; a new address column needs both names. Its join uses only company and
// order, so it relies on one address row per order.
db::RowSet ConsultaImpressaoPedido17(db::Database &db, int company, int order)
{
    // PECAS counts the volume rows of each item in a subquery. Joining the volumes instead would
    // repeat the item once per box and its value with it.
    QSqlQuery q = db.exec(
        u"SELECT P.COD_PED, P.COD_DIV, P.DATA, P.DT_ENTREGA, P.NF, P.COD_FIL_NF, P.SERIE,"
        " D.NOME_FANTASIA AS FILIAL, P.COD_VEND, V.NOME AS VENDEDOR, VE.MODELO, VE.PLACA,"
        " P.COD_CLI,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.NOME_CONS ELSE C.NOME_FANTASIA END"
        " AS NOME_FANTASIA, C.RAZAO_SOCIAL,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.FONE_CONS ELSE C.TELEFONES END"
        " AS TELEFONES,"
        " CASE WHEN COALESCE(P.COD_CLI, 0) < 1 THEN P.END_CONS ELSE C.ENDERECO END AS ENDERECO,"
        " C.NUMERO, C.BAIRRO, C.COMPLEMENTO, CID.DESCRICAO AS CIDADE, C.UF, C.CEP,"
        " E.ENDERECO AS ENDERECO_E, E.NUMERO AS NUMERO_E, E.BAIRRO AS BAIRRO_E,"
        " E.COMPLEMENTO AS COMPLEMENTO_E, CE.DESCRICAO AS CIDADE_E, E.UF AS UF_E, E.CEP AS CEP_E,"
        " CP.DESCRICAO AS COND_PAGTO, P.VR_PEDIDO, P.OBS, P.USUARIO_CADASTRO,"
        " IT.ITEM, IT.COD_PROD, PROD.DESCRICAO AS DESCR_PROD, IT.QTD, IT.VR_UNIT, IT.VR_TOTAL,"
        " (SELECT COUNT(*) FROM PV_PED_ITEM_VOLUMES VOL WHERE VOL.COD_EMP = IT.COD_EMP"
        " AND VOL.COD_PED = IT.COD_PED AND VOL.ITEM = IT.ITEM) AS PECAS"
        " FROM PV_PEDIDO P"
        " INNER JOIN PV_PED_ITEM IT ON IT.COD_EMP = P.COD_EMP AND IT.COD_PED = P.COD_PED"
        " INNER JOIN CE_PRODUTOS PROD ON PROD.COD_EMP = IT.COD_EMP"
        " AND PROD.COD_PROD = %1"
        " LEFT JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
        " LEFT JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
        " LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEI = P.COD_VEI"
        " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
        " LEFT JOIN TCIDADES CID ON CID.COD_EMP = C.COD_EMP AND CID.COD_CID = C.CIDADE"
        " LEFT JOIN PV_PEDIDO_ENDERECO E ON E.COD_EMP = P.COD_EMP AND E.COD_PED = P.COD_PED"
        " LEFT JOIN TCIDADES CE ON CE.COD_EMP = E.COD_EMP AND CE.COD_CID = E.CIDADE"
        " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
        " WHERE P.COD_EMP = ? AND P.COD_PED = ? AND COALESCE(IT.CANCELADO, 'N') <> 'S'"
        " ORDER BY IT.ITEM"_s.arg(produtoDoItem(db)),
        {company, order});
    return db::RowSet::fromQuery(q);
}

// Chooses the text under an item from the print type: labels for 1 and 2, boxes with weights for 0
// and 3. Any other type prints no text there.
QString TextoItemPedido17(db::Database &db, int company, int order, int item, int tipo)
{
    if (tipo == 1 || tipo == 2)
        return PRC_ERP_CONS_ETIQUETA_POR_ITEM_PEDIDO(db, company, order, item, tipo).PRETORNO;
    if (tipo == 0 || tipo == 3)
        return SP_ERP_CONS_VOLUMES_POR_ITEM_PEDIDO(db, company, order, item).PRETORNO;
    return QString();
}

// Gives each instalment as its own entry, such as "(05/03/2024) " followed by the value, so the
// layout can spread them over columns. Unlike VencimentosPedido13, it takes branch and series from
// the order without reading the invoice.
QStringList ParcelasPedido17(db::Database &db, int company, const db::RowSet &linhas)
{
    if (linhas.isEmpty())
        return {};
    // A blank series becomes "0", and the result is used for the order's title as well as for the
    // invoice's.
    const QString serie = texto(linhas, "SERIE").isEmpty() ? u"0"_s : texto(linhas, "SERIE");
    const int nf = linhas.value(0, u"NF"_s).toInt();
    // Only the instalments of the order's own title (or its invoice's), by due date.
    const QList<ParcelaTitulo> parcelas =
        nf < 1 ? ConsultaParcelasTitulo(db, company, linhas.value(0, u"COD_DIV"_s).toInt(), true,
                                        serie, u"PD"_s, linhas.value(0, u"COD_PED"_s).toInt())
               : ConsultaParcelasTitulo(db, company, linhas.value(0, u"COD_FIL_NF"_s).toInt(), true,
                                        serie, u"NF"_s, nf);
    QStringList out;
    for (const ParcelaTitulo &p : parcelas)
        out << u"("_s + p.DT_VECTO.toString(u"dd/MM/yyyy"_s) + u") "_s +
                   formatFloat(u"#,##0.00"_s, p.VR_PAR);
    return out;
}

// Lists each payment instruction with the order total adjusted by its percentage. The percentage
// is meant of the adjusted value, not of the total, so the total is divided by what remains:
// 100.00 at 5 gives 100 / 0.95 = 105.26, and at -10 gives 100 / 1.10 = 90.91. A null percentage
// leaves the total as it is.
QStringList InstrucoesPagamento17(db::Database &db, int company, double total)
{
    QSqlQuery q = db.exec(u"SELECT COD_INST_PAGTO, DESCRICAO, PORCENTAGEM_REAJUSTE FROM"
                          " VD_INSTRUCAO_PGTO WHERE COD_EMP = ? ORDER BY COD_INST_PAGTO"_s,
                          {company});
    QStringList out;
    while (q.next()) {
        const double reajuste = q.value(2).toDouble();
        // At 100 the divisor would be zero, so that instruction is left out of the list.
        if (reajuste == 100)
            continue;
        out << q.value(1).toString().trimmed() + u" R$"_s +
                   formatFloat(u"#,##0.00"_s, total / (1 - reajuste / 100));
    }
    return out;
}

namespace {

// Lines of `n` characters of a text, for the memo under an item.
QString emLinhas(const QString &t, int n)
{
    // Cuts strictly by count and not at word ends: 100 characters with n = 84 give lines of 84 and
    // 16. `n` must be above zero, or the loop would not advance. An empty text gives an empty
    // string.
    QStringList l;
    for (qsizetype i = 0; i < t.size(); i += n)
        l << t.mid(i, n);
    return l.join(u'\n');
}

// Entries `de`..`ate` (1-based) of a list, one a line.
QString faixa(const QStringList &l, int de, int ate)
{
    // mid() stops at the end of the list, so a range that goes past it is shortened or empty and
    // needs no check by the caller. With five entries, 4 to 6 starts at index 3 and returns the
    // fourth and fifth.
    return l.mid(de - 1, ate - de + 1).join(u'\n');
}

} // namespace

// Builds the A4 delivery list. Besides the rows it needs one entry in textosItem per row, in the
// same sequence, because the memo under each item is found by row index.
report::Document LayoutPedido17(const db::RowSet &linhas, const OpcoesPedido17 &opcoes)
{
    using report::Align;
    report::BandReport r(report::PageSetup::a4());
    const double largura = r.setup().contentWidthMm();
    const report::Font normal = report::reportFont(8);
    const report::Font negrito = report::reportFont(8, true);
    const report::Font pequeno = report::reportFont(7);
    const auto campo = [&](const char *c) { return texto(linhas, c); };

    // The delivery address when it has a CEP and number and differs from the registered one.
    const bool entrega = !campo("CEP_E").isEmpty() && !campo("NUMERO_E").isEmpty() &&
                         (campo("CEP") != campo("CEP_E") || campo("NUMERO") != campo("NUMERO_E"));
    const QString s = entrega ? u"_E"_s : QString();
    const auto end = [&](const char *c) {
        // With a delivery address, "CIDADE" reads CIDADE_E. The byte array behind constData()
        // lives until the end of this full expression, which covers the call; keeping the pointer
        // in a variable would leave it dangling.
        return texto(linhas, (QString::fromLatin1(c) + s).toLatin1().constData());
    };

    report::Band &cab = r.pageHeader();
    cab.height(47)
        .text(0, 0, u"Romaneio de Entrega de Mercadoria"_s, report::reportFont(12, true))
        .text(110, 0.5, campo("FILIAL"), negrito, Align::Right, largura - 110)
        .text(0, 7, u"Emissão: "_s + dataCurta(linhas.value(0, u"DATA"_s)), normal)
        .text(45, 7, u"Pedido  : "_s + campo("COD_PED"), negrito)
        .text(90, 7, u"Vendedor: "_s + campo("COD_VEND") + u" - "_s + campo("VENDEDOR"), normal,
              Align::Left, largura - 90)
        .text(0, 11.5, u"Veículo : "_s + campo("MODELO") + u" "_s + campo("PLACA"), normal,
              Align::Left, 85)
        .text(90, 11.5, u"Data de Entrega: "_s + dataCurta(linhas.value(0, u"DT_ENTREGA"_s)),
              normal)
        .text(0, 16, u"Cliente : "_s + campo("COD_CLI") + u" - "_s + campo("NOME_FANTASIA"),
              negrito, Align::Left, 105)
        .text(108, 16, u"Razão: "_s + campo("RAZAO_SOCIAL"), normal, Align::Left, largura - 108)
        .text(0, 20.5, u"Fones: "_s + campo("TELEFONES"), normal, Align::Left, largura)
        .text(0, 25, (entrega ? u"End. Entrega: "_s : u"Endereço: "_s) + end("ENDERECO"), normal,
              Align::Left, 110)
        .text(112, 25, u"Nº: "_s + end("NUMERO"), normal)
        .text(135, 25, u"Bairro: "_s + end("BAIRRO"), normal, Align::Left, largura - 135)
        .text(0, 29.5, u"Complemento: "_s + end("COMPLEMENTO"), normal, Align::Left, 80)
        .text(82, 29.5, u"Cidade: "_s + end("CIDADE"), normal, Align::Left, 60)
        .text(144, 29.5, u"UF: "_s + end("UF"), normal)
        .text(160, 29.5, u"CEP: "_s + end("CEP"), normal)
        .line(0, 35, largura, 35)
        .text(0, 36.5, u"Cód. Prod."_s, negrito)
        .text(20, 36.5, u"Produto"_s, negrito)
        .text(118, 36.5, u"Peças"_s, negrito, Align::Right, 12)
        .text(132, 36.5, u"Qtd."_s, negrito, Align::Right, 16)
        .text(150, 36.5, u"Vlr. Unit."_s, negrito, Align::Right, 18)
        .text(170, 36.5, u"Vlr. Total"_s, negrito, Align::Right, largura - 170)
        .line(0, 41, largura, 41);
    r.detail()
        .height(9.9)
        .field(0, 0.5, 19, u"COD_PROD"_s, QString(), Align::Left, normal)
        .field(20, 0.5, 96, u"DESCR_PROD"_s, QString(), Align::Left, normal)
        .field(118, 0.5, 12, u"PECAS"_s, QString(), Align::Right, normal)
        .field(132, 0.5, 16, u"QTD"_s, u"#,0.00;#,0.00"_s, Align::Right, normal)
        .field(150, 0.5, 18, u"VR_UNIT"_s, u"#,0.00;#,0.00"_s, Align::Right, normal)
        .field(170, 0.5, largura - 170, u"VR_TOTAL"_s, u"#,0.00;#,0.00"_s, Align::Right, normal)
        .memo(20, 5, largura - 20, u"MEMO_ITEM"_s, pequeno);

    // The closing block: the page footer, or the summary under TIPO_IMP_PED 3.
    report::Band &bloco = opcoes.tipoImpressao == 3 ? r.summary() : r.pageFooter();
    const bool instrucoes = !opcoes.instrucoes.isEmpty();
    // Every row below the instructions adds this offset, and so does the band height: 38 mm
    // without them and 49.1 with them. A row added lower down has to use it too, or it would print
    // over the instructions.
    const double desce = instrucoes ? 11.1 : 0; // the instruction memos push the rest down
    bloco.line(0, 0.5, largura, 0.5)
        .text(0, 1.5, u"Cond. Pagto.: "_s + campo("COND_PAGTO"), normal, Align::Left, 110)
        .text(130, 1.5, u"Total: R$"_s, negrito)
        .text(150, 1.5, formatFloat(u"#,##0.00"_s, numero(linhas, "VR_PEDIDO")), negrito,
              Align::Right, largura - 150)
        .text(0, 6, u"Parcelas:"_s, negrito);
    // Four columns of three entries each, read downwards: entries 1-3 at 18 mm, 4-6 at 61, 7-9 at
    // 104 and 10-12 at 147. Columns past the end of the list stay blank.
    for (int m = 0; m < 4; ++m)
        bloco.textBlock(18 + m * 43, 6, 42, faixa(opcoes.parcelas, m * 3 + 1, m * 3 + 3), pequeno);
    if (instrucoes) {
        bloco.text(0, 17, u"Instrução de Pgto:"_s, negrito);
        // Three columns of four entries, at 30, 84 and 138 mm, which again makes twelve; an entry
        // beyond that would not be drawn.
        for (int m = 0; m < 3; ++m)
            bloco.textBlock(30 + m * 54, 17, 53, faixa(opcoes.instrucoes, m * 4 + 1, m * 4 + 4),
                            pequeno);
    }
    bloco.height(38 + desce)
        .text(0, 17 + desce, u"Obs: "_s + campo("OBS"), normal, Align::Left, largura)
        .text(0, 21.5 + desce, opcoes.mensagem, normal, Align::Left, largura)
        .text(0, 28 + desce, u"Data: _____/_____/__________"_s, normal)
        .line(100, 31 + desce, largura, 31 + desce)
        .text(100, 32 + desce, u"Cliente"_s, normal, Align::Center, largura - 100)
        .text(0, 33 + desce, u"Usuário: "_s + campo("USUARIO_CADASTRO"), normal)
        .pageNumber(0, 33 + desce, 95, report::pageOfPagesPattern(), Align::Right, normal);
    return porLinhas(r, linhas, [&](report::Row &row, qsizetype n) {
        // value() returns an empty string when the list is shorter than the rows, so a missing
        // text leaves the memo blank.
        const QString t = opcoes.textosItem.value(n);
        // The memo field does not come from the query; it is added here under the name the detail
        // band expects. Label texts are cut at 84 characters a line and the others at 72.
        row.insert(u"MEMO_ITEM"_s,
                   emLinhas(t, opcoes.tipoImpressao == 1 || opcoes.tipoImpressao == 2 ? 84 : 72));
    });
}

// Prints model 17. The rows come first because instalments, instructions and item texts are all
// derived from them, and the print type has to be known before the item texts are read.
void ImprimePedidoModelo17(const ContextoImpressaoPedido &ctx)
{
    ComMensagemErroImpressao([&] {
        db::Database &db = *ctx.db;
        const db::RowSet linhas =
            SP_ERP_CONSINF_IMPRESSAO_PEDIDO_17(db, ctx.company, ctx.pedido.COD_PED);
        if (linhas.isEmpty())
            return;
        OpcoesPedido17 o;
        // A branch without a parameter row gives 0, which means box texts under the items and the
        // closing block in the page footer.
        o.tipoImpressao =
            db.scalar(
                  u"SELECT TIPO_IMP_PED FROM LG_CODEBAR_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                  {ctx.company, ctx.pedido.COD_DIV})
                .toInt();
        // At most twelve instalments and twelve instructions fit the memos.
        o.parcelas = ParcelasPedido17(db, ctx.company, linhas).mid(0, 12);
        // With any value but 1 the list stays empty, and LayoutPedido17 then leaves out the block
        // together with its space. The adjustments start from VR_PEDIDO, the same value printed as
        // the total.
        if (ctx.parametros.HAB_INST_PGTO == 1)
            o.instrucoes =
                InstrucoesPagamento17(db, ctx.company, numero(linhas, "VR_PEDIDO")).mid(0, 12);
        o.mensagem = ctx.parametros.MEN_COM;
        // Adds one entry for each row, even when the text is empty, so that index n here stays
        // index n in the layout. This costs one query per item.
        for (qsizetype n = 0; n < linhas.size(); ++n)
            o.textosItem << TextoItemPedido17(db, ctx.company, ctx.pedido.COD_PED,
                                              linhas.value(n, u"ITEM"_s).toInt(), o.tipoImpressao);
        SaidaRelatorioPedido saida;
        saida.impressora = ctx.impressora.trimmed();
        saida.copias = std::max(1, ctx.parametros.QTDVIASIMPGRAFPED.value_or(0));
        saida.documento = u"PEDIDO_"_s + QString::number(ctx.pedido.COD_PED);
        saida.paraEmail = true;
        saida.pedido = ctx.pedido.COD_PED;
        SaiRelatorioPedido(LayoutPedido17(linhas, o), saida);
    });
}

} // namespace tarvo::sales
