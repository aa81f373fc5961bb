/*
 * Builds a load's sheet as text, line by line, for the printer or the preview. ImpRomaneio settles
 * the layout number, then one TextoRomaneio run reads the load's rows once and walks them by SEQ:
 * opening the first page writes the trip data and the receipts, and the walk itself prints the
 * deliveries. Saida sends each finished line to one of the two outputs. The line counter and the
 * money totals are shared by these steps and grow as lines are written, so the receipts come
 * before the deliveries and the footer comes last.
 */
#include "logistics/impressao_romaneio.h"

#include "framework/core/cp1252.h"
#include "framework/core/errors.h"
#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/index_lead.h"
#include "logistics/rotinas_romaneio.h"
#include "framework/db/row_set.h"
#include "logistics/evento_romaneio.h"
#include "logistics/pesos_pedido.h"

#include <QSqlQuery>
#include <QTime>

#include <optional>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString L(const QVariant &x, int w)
{
    return CompletaEspacos(x, w, u"D"_s);
}
QString R(const QVariant &x, int w)
{
    return CompletaEspacos(x, w, u"E"_s);
}
QString U(int n)
{
    return QString(n, u'_');
}
QString brancos(int n)
{
    return QString(n, u' ');
}
QString dinheiro(double v)
{
    return formatFloat(v, 2, true);
}
QString quilos(double v)
{
    return formatFloat(v, 3, true);
}
// An amount right-aligned in its field; one wider than the field prints whole, since a cut
// figure would read as another amount.
QString RV(double v, int w)
{
    return dinheiro(v).rightJustified(w);
}

const QString kTraco = QString(79, u'-');
// SI starts condensed print on an ESC/P printer and DC2 ends it. They are joined on after L() has
// sized the text, so they take nothing from the field's width.
const QString SI = QString(QChar(15));
const QString DC2 = QString(QChar(18));
const QString kEscG = QString::fromLatin1(report::escp::doubleStrikeOn);
const QString kEscH = QString::fromLatin1(report::escp::doubleStrikeOff);

// The layouts whose footer totals the deliveries alone; their receipts have a subtotal of their
// own on the first page.
bool layoutValor(int n)
{
    return n == 1 || n == 3 || n == 5;
}

// Lines go to the printer text or to the screen buffer, never both.
class Saida {
public:
    // Holds a reference to the output, which must outlive this object. The printer text's own form
    // feed is switched off because formFeed() places the page ends.
    explicit Saida(ImpressaoRomaneio &out, bool tela) : out_(out), tela_(tela)
    {
        out_.impressao.setFormFeed(false);
    }
    bool tela() const { return tela_; }
    void linha(const QString &texto)
    {
        // The preview takes the CR before the text, not after it, and is converted to cp1252 here;
        // the printer branch passes the text on as it is.
        if (tela_)
            out_.tela += '\r' + toCp1252(texto);
        else
            out_.impressao.line(texto);
    }
    void formFeed()
    {
        // The preview gets the bare character and takes its CR from the next linha(); the printer
        // gets the code followed by an ended line.
        if (tela_) {
            out_.tela += '\x0c';
        } else {
            out_.impressao.code(report::escp::formFeed);
            out_.impressao.line();
        }
    }

private:
    ImpressaoRomaneio &out_;
    bool tela_;
};

// One row of the view. TIPO sorts the rows: "Receber" and "Simples Remessa" go to the first page's
// receipts, and whatever else it holds is printed as a delivery.
struct Linha {
    QString seq, tipo, tipoDocto, serie, nomeFantasia, razaoSocial, obs, obsPed, cxapal, volume;
    QString endereco, numero, bairro, cidade, vendedor;
    // codPed is the number of the row's document, so for an "NF" row it is the invoice number and
    // not an order's; pedidoDaNota() and ConsultaTextoImp() turn it into the order.
    int codEmp = 0, codFil = 0, codPed = 0, codCli = 0, nf = 0, pedido = 0;
    QDateTime dataHora;
    double vrPar = 0;
    // Kept as read, so that a null reaches the padding as a null and is not turned into 0.
    QVariant nfCampo, pedidoCampo;
    bool receber() const { return tipo == u"Receber"_s; }
    bool simplesRemessa() const { return tipo == u"Simples Remessa"_s; }
};

// Loads all the load's rows at once, in SEQ order, because they are walked twice: once for the
// receipts and once for the deliveries. Null columns become empty texts or zeros here.
QList<Linha> leLinhas(db::Database &db, int company, int romId)
{
    QSqlQuery q = db.exec(u"SELECT * FROM VW_ERP_IMPROMANEIO WHERE COD_EMP = ? AND ROMID = ?"
                          " ORDER BY SEQ"_s,
                          {company, romId});
    const db::RowSet rs = db::RowSet::fromQuery(q);
    QList<Linha> linhas;
    for (qsizetype i = 0; i < rs.size(); ++i) {
        Linha l;
        auto texto = [&](const char *c) { return rs.value(i, QString::fromLatin1(c)).toString(); };
        l.seq = texto("SEQ");
        // Trimmed because the type is compared with whole words; a trailing blank would turn a
        // receipt into a delivery.
        l.tipo = texto("TIPO").trimmed();
        l.tipoDocto = texto("TIPO_DOCTO");
        l.serie = texto("SERIE");
        l.nomeFantasia = texto("NOME_FANTASIA");
        l.razaoSocial = texto("RAZAO_SOCIAL");
        l.obs = texto("OBS");
        l.obsPed = texto("OBS_PED");
        l.cxapal = texto("CXAPAL");
        l.volume = texto("VOLUME");
        l.endereco = texto("ENDERECO");
        l.numero = texto("NUMERO");
        l.bairro = texto("BAIRRO");
        l.cidade = texto("CIDADE");
        l.vendedor = texto("VENDEDOR");
        l.codEmp = rs.value(i, u"COD_EMP"_s).toInt();
        l.codFil = rs.value(i, u"COD_FIL"_s).toInt();
        l.codPed = rs.value(i, u"COD_PED"_s).toInt();
        l.codCli = rs.value(i, u"COD_CLI"_s).toInt();
        l.nfCampo = rs.value(i, u"NF"_s);
        l.pedidoCampo = rs.value(i, u"PEDIDO"_s);
        l.dataHora = rs.value(i, u"DATA"_s).toDateTime();
        l.vrPar = rs.value(i, u"VR_PAR"_s).toDouble();
        linhas.push_back(l);
    }
    return linhas;
}

// The sum of the volumes when every one is a number and the sum is positive; empty otherwise.
QString totalVolumes(const QList<Linha> &linhas)
{
    qint64 soma = 0;
    for (const Linha &l : linhas) {
        // A blank volume is passed over, but one that is not a number voids the total: "3", "" and
        // "4" give "7", while "3" and "4 CX" give an empty text.
        if (l.volume.trimmed().isEmpty())
            continue;
        bool ok = false;
        const qint64 v = l.volume.trimmed().toLongLong(&ok);
        if (!ok)
            return {};
        soma += v;
    }
    return soma > 0 ? QString::number(soma) : QString();
}

// One printing of one load. It keeps references to the header, the options and the output, so they
// must outlive it, and its totals and counters are never reset, so a second printing needs a new
// object.
class TextoRomaneio {
public:
    TextoRomaneio(db::Database &db, int company, const CabecalhoImpressaoRomaneio &cab,
              const OpcoesImpressaoRomaneio &op, int layout, ImpressaoRomaneio &out)
        : db_(db), company_(company), cab_(cab), op_(op), n_(layout), saida_(out, op.tela)
    {
    }
    void imprime(bool imprimeHora);

private:
    void inicioPagina();
    void primeiraPagina();
    void recebimentosTela7();
    void linhaRecebimento(const Linha &l);
    void linhaEntrega(const Linha &l);
    void linhaEntrega6(const Linha &l);
    void rodape();
    QString cabecalhoEntregas() const;
    QString textoPagamento(const Linha &l);
    QString observacao(const Linha &l);
    int pedidoDaNota(const Linha &l);

    db::Database &db_;
    int company_;
    const CabecalhoImpressaoRomaneio &cab_;
    const OpcoesImpressaoRomaneio &op_;
    int n_;
    Saida saida_;
    QList<Linha> linhas_;
    bool imprimeHora_ = false;
    // The weights are read before the first page opens, since that page may print them. The two
    // money totals grow as lines are written and are complete only once their rows have been
    // printed.
    double bruto_ = 0, liquido_ = 0, totalEntregas_ = 0, subtotalRecebimentos_ = 0;
    // Filled for layout 6 only. While empty, the first page shows a blank volume field and the
    // deliveries of layout 6 leave out their CXA/PAL line.
    QString totalVolumes_;
    // Starting above the limit of 59 makes the first row open page 1 through the same test that
    // opens the later pages.
    int contador_ = 60, pagina_ = 1;
};

QString TextoRomaneio::textoPagamento(const Linha &l)
{
    return CortaTextoCobranca(
        ConsultaTextoImp(db_, l.codEmp, l.codFil, l.serie.trimmed(), l.tipoDocto, l.codPed));
}

// The remark of a row: the collection text, then the row's own OBS after a dash. It queries the
// database on each call, twice for an "NF" whose order is found, so it is called only where a
// layout prints it.
QString TextoRomaneio::observacao(const Linha &l)
{
    const QString p = textoPagamento(l).trimmed();
    return l.obs.isEmpty() ? p : p + u"-"_s + l.obs;
}

// The order behind the row's document. Callers take 0 as "none found" and fall back to the
// document's own number.
int TextoRomaneio::pedidoDaNota(const Linha &l)
{
    return ObtemPedidoNotaFiscal(db_, company_, l.codPed, l.codFil, l.serie);
}

// Gathers the rows, volumes and weights before any line is written, as the first page already
// shows them. A load without rows gets no page header, only the footer.
void TextoRomaneio::imprime(bool imprimeHora)
{
    imprimeHora_ = imprimeHora;
    linhas_ = leLinhas(db_, company_, cab_.romId);
    if (n_ == 6)
        totalVolumes_ = totalVolumes(linhas_);
    // The window's load, whatever the view's first row says.
    const SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID_Result pesos =
        SP_ERP_CONSPESOBRUTOPESOLIQUIDOPORROMID(db_, cab_.romId);
    bruto_ = pesos.PPESOBRUTO;
    liquido_ = pesos.PPESOLIQUIDO;
    for (const Linha &l : std::as_const(linhas_)) {
        // Tested before receipts are skipped, so a load holding nothing but receipts still gets
        // its first page. With one line per delivery, a later page starts at 10 and takes 50
        // deliveries; the next one finds 60 and opens another page.
        if (contador_ > 59)
            inicioPagina();
        if (l.receber() || l.simplesRemessa())
            continue;
        linhaEntrega(l);
        // Layout 6 prints a block per delivery and counts 4 for it: from the 0 set on its later
        // pages, fifteen deliveries reach 60 and the sixteenth opens a page.
        contador_ += n_ == 6 ? 4 : 1;
    }
    rodape();
}

// Ends the previous page, writes the header and the delivery column titles, and on page 1 the
// receipts between them. pagina_ is raised last because the tests here read it as the number of
// the page being opened.
void TextoRomaneio::inicioPagina()
{
    if (pagina_ > 1)
        saida_.formFeed();
    // From its second page on, layout 6 drops the trip header and goes straight to the delivery
    // titles, so its count starts at 0.
    if (n_ == 6 && pagina_ > 1) {
        contador_ = 0;
    } else {
        // The header stays within 80 columns: 70 + 9 here, 41 + 1 + 20 + 1 + 16 = 79 for the
        // vehicle line, and 41 + 1 + 38 = 80 for the two after it.
        saida_.linha(
            L(u"------------------------CONTROLE DE ENTREGAS------------------------N"_s, 70) +
            R(cab_.romId, 9));
        saida_.linha(L(u"VEICULO   : "_s + cab_.veiculo, 41) + u" "_s +
                     L(u"PLACA     : "_s + cab_.placa, 20) + u" "_s +
                     L(u"DATA: "_s + cab_.data.toString(u"dd/MM/yyyy"_s), 16));
        saida_.linha(L(u"MOTORISTA : "_s + cab_.motorista, 41) + u" "_s +
                     L(u"AJUDANTE  : "_s + cab_.ajudante, 38));
        saida_.linha(L(u"ITINERARIO: "_s + cab_.itinerario, 41) + u" "_s +
                     L(u"CONFERENTE: "_s + cab_.conferente, 38));
        // Left out for the preview of layout 7, where recebimentosTela7() opens with the same
        // rule.
        if (!(saida_.tela() && n_ == 7))
            saida_.linha(kTraco);
        contador_ = 10;
    }
    // Receipts are listed on the first page only, and the printed layout 7 has no such list.
    if (pagina_ == 1) {
        if (n_ != 7)
            primeiraPagina();
        else if (saida_.tela())
            recebimentosTela7();
    }
    saida_.linha(u"ENTREGAS:"_s);
    saida_.linha(kTraco);
    saida_.linha(cabecalhoEntregas());
    saida_.linha(kTraco);
    ++pagina_;
}

// The titles over the delivery lines. Their widths are set apart from those in linhaEntrega() and
// linhaEntrega6(), so a column changed here has to be changed there too.
QString TextoRomaneio::cabecalhoEntregas() const
{
    const QString v = n_ == 2 || n_ == 6 || n_ == 7 ? u"CXA/PAL"_s : u"VALOR-R$"_s;
    const QString base =
        L(u"SEQ"_s, 3) + u" "_s + L(u"ORCAM."_s, 7) + u" "_s + L(u"TIPO"_s, 4) + u" "_s;
    switch (n_) {
    case 1:
    case 3:
    case 5:
        return base + L(u"CLIENTE"_s, 17) + u" "_s + L(v, 10) + u" "_s +
               L(n_ == 5 ? u"CONFERENCIA"_s : u"OBSERVACAO"_s, 34);
    case 2:
        return base + L(u"CLIENTE"_s, 17) + u" "_s + L(v, 10) + u" "_s + L(u"OBSERVACAO"_s, 33);
    case 4:
        // These are the widths linhaEntrega() uses for layout 4: 17 for the base, then 19 + 1 + 8
        // + 1 + 16 + 1 + 16, 79 columns in all.
        return base + L(u"CLIENTE"_s, 19) + u" "_s + L(v, 8) + u" "_s + L(u"BAIRRO"_s, 16) +
               u" "_s + L(u"CIDADE"_s, 16);
    case 6:
        return L(u"VENDA"_s, 6) + u" "_s + L(u"DATA/HORA"_s, 16) + u" "_s + L(u"CLIENTE"_s, 18) +
               u" "_s + L(u"NF"_s, 14) + u" "_s + L(u"VALOR"_s, 8) + u" "_s +
               L(u"PESO LIQUIDO"_s, 13);
    // Reached by layout 7 alone, as ImpRomaneio() refuses numbers outside 1 to 7. The preview has
    // wider columns than the paper.
    default: {
        const bool t = saida_.tela();
        return L(u"SEQ."_s, 4) + u" "_s + L(u"CLIENTE"_s, t ? 38 : 31) + u" "_s +
               L(u"PEDIDO"_s, t ? 13 : 11) + u" "_s + L(u"VALOR"_s, 11) + u" "_s +
               L(u"VENDEDOR"_s, 13);
    }
    }
}

// Writes the trip data, the receipts and twelve blank rows, with underscores where a value is left
// to be filled in. It must run before any delivery line, because it sets the line counter
// outright.
void TextoRomaneio::primeiraPagina()
{
    const int volumes = saida_.tela() ? 15 : 7;
    // Without the company's ROM_IMP_HORA flag the departure time is left as a blank to fill in.
    const QString saidaHora = imprimeHora_ ? cab_.datHorSai : U(18);
    saida_.linha(L(u"HORA SAIDA"_s, 19) + u" "_s + L(u"KM. INICIAL"_s, 13) + u" "_s +
                 L(u"HORA CHEGADA"_s, 19) + u" "_s + L(u"KM. FINAL"_s, 13));
    saida_.linha(L(saidaHora, 19) + u" "_s + L(cab_.kmIni, 13) + u" "_s + L(U(13), 19) + u" "_s +
                 L(U(13), 13));
    saida_.linha(kTraco);
    saida_.linha(L(u"QTD.ENTREGAS"_s, 13) + u" "_s + L(u"QTD.ENG.SAIDA"_s, 13) + u" "_s +
                 L(u"QTD.ENG.RETORNO"_s, 15) + u" "_s + L(u"PESO LIQ."_s, 13) + u" "_s +
                 L(u"PESO BRUTO"_s, 13) + u" "_s + L(u"VOLUMES"_s, volumes));
    saida_.linha(L(cab_.qtdEnt, 13) + u" "_s + L(cab_.qtdEngSai, 13) + u" "_s + L(U(15), 15) +
                 u" "_s + L(dinheiro(liquido_), 13) + u" "_s + L(dinheiro(bruto_), 13) + u" "_s +
                 L(totalVolumes_, volumes));
    saida_.linha(kTraco);
    saida_.linha(u"RETIRADA PARA DESPESAS: R$______________"_s);
    saida_.linha(U(79));
    saida_.linha(QString(79, u'-'));
    saida_.linha(u"RECEBIMENTOS|SIMPLES REMESSA(NF, ORCAMENTO SO PARA ASSINAR)"_s);
    saida_.linha(kTraco);
    const QString ident =
        L(u"SEQ"_s, 3) + u"|"_s + L(u"ORCAM."_s, 7) + u" "_s + L(u"CLIENTE"_s, 17) + u" "_s;
    if (n_ == 2)
        saida_.linha(ident + L(u"CXA/PAL"_s, 15) + u" "_s + L(u"OBSERVACAO"_s, 33));
    else if (n_ == 4)
        saida_.linha(ident + L(u"VALOR-R$"_s, 10) + u" "_s + L(u"BAIRRO"_s, 18) + u" "_s +
                     L(u"CIDADE"_s, 18));
    else
        saida_.linha(ident + L(n_ == 6 ? u"CXA/PAL"_s : u"VALOR-R$"_s, 10) + u" "_s +
                     L(n_ == 5 ? u"CONFERENCIA"_s : u"OBSERVACAO"_s, 38));
    saida_.linha(kTraco);
    // The page's fixed lines: 5 of header, 13 down to this point, 12 blank rows with the line
    // after them, and the 4 that introduce the deliveries, 35 in all. Receipts are added one by
    // one below, so a longer list leaves room for fewer deliveries.
    contador_ = 35;
    // The whole list stays on the first page, however long.
    for (const Linha &l : std::as_const(linhas_)) {
        if (!l.receber() && !l.simplesRemessa())
            continue;
        linhaRecebimento(l);
        ++contador_;
    }
    // The columns of a receipt line left empty, 3 + 1 + 7 + 1 + 17 + 1 = 30 characters up to the
    // value.
    const QString branco = brancos(3) + u"|"_s + U(7) + u"|"_s + U(17) + u"|"_s;
    for (int i = 0; i < 12; ++i) {
        if (n_ == 4)
            saida_.linha(branco + U(10) + u"|"_s + U(18) + u"|"_s + U(18));
        else if (n_ == 2)
            saida_.linha(branco + U(15) + u"|"_s + U(33));
        else
            saida_.linha(branco + U(10) + u"|"_s + U(38));
    }
    // The label fills the 30 columns before the value, which puts the sum under the amounts.
    // Layout 2 shows no amounts, and layout 4 adds its receipts to the footer's total instead.
    if (n_ == 2 || n_ == 4)
        saida_.linha(QString());
    else
        saida_.linha(R(u"SUB TOTAL:"_s, 30) + RV(subtotalRecebimentos_, 10));
}

void TextoRomaneio::linhaRecebimento(const Linha &l)
{
    int numero = l.codPed;
    // These layouts show the order's number in place of the invoice's; when no order is found the
    // document keeps its own.
    if (n_ == 3 || n_ == 5 || n_ == 6) {
        const int pedido = pedidoDaNota(l);
        if (pedido != 0)
            numero = pedido;
    }
    QString s = L(l.seq, 3) + u"|"_s + L(numero, 7) + u"|"_s + L(l.nomeFantasia, 17);
    if (l.receber()) {
        if (n_ == 2) {
            s += u"|"_s + L(l.cxapal, 15);
        } else {
            s += u"|"_s + RV(l.vrPar, 10);
            // Summed for layout 4 as well, which prints no subtotal but needs the sum in rodape().
            // A "Simples Remessa" row has no amount printed and does not enter it.
            subtotalRecebimentos_ += l.vrPar;
        }
        if (n_ == 4)
            s += u"|"_s + L(l.bairro, 18) + u"|"_s + L(l.cidade, 18);
        else if (n_ == 5)
            s += u"|"_s + U(38);
        else
            s += u"|"_s + L(observacao(l), n_ == 2 ? 33 : 38);
    } else {
        s += u"|"_s + brancos(n_ == 2 || n_ == 4 || n_ == 6 ? 15 : 10);
        s += u"|"_s + L(u"Simples Remessa"_s, n_ == 2 || n_ == 4 ? 33 : 38);
    }
    saida_.linha(s);
}

// The preview of layout 7 lists the receipts under the header, in layout 1's identification.
void TextoRomaneio::recebimentosTela7()
{
    saida_.linha(kTraco);
    for (const Linha &l : std::as_const(linhas_)) {
        if (!l.receber() && !l.simplesRemessa())
            continue;
        QString s = L(l.seq, 3) + u"|"_s + L(l.codPed, 7) + u"|"_s + L(l.nomeFantasia, 17);
        // A receipt ends after the customer's name, with no amount; only a "Simples Remessa" is
        // marked as such.
        if (l.simplesRemessa())
            s += u"|"_s + brancos(15) + u"|"_s + L(u"Simples Remessa"_s, 33);
        saida_.linha(s);
        // Counted on top of the 10 set by inicioPagina(), so a long list brings the first page
        // break forward.
        ++contador_;
    }
    saida_.linha(QString());
}

// Composes a delivery in three steps: identification, value or packages, and the remark. Layout 6
// has a block of its own and adds nothing to the total, which its footer does not show.
void TextoRomaneio::linhaEntrega(const Linha &l)
{
    if (n_ == 6) {
        linhaEntrega6(l);
        return;
    }
    QString s = L(l.seq, 3) + u"|"_s;
    if (n_ == 7) {
        const bool t = saida_.tela();
        s += L(u" "_s + QString::number(l.codCli) + u" "_s + l.razaoSocial, t ? 38 : 30) +
             u" | "_s + L(l.pedidoCampo, 8) + u" | "_s + RV(l.vrPar, t ? 12 : 9) + u" | "_s +
             L(l.vendedor, t ? 30 : 20) + u" "_s;
        totalEntregas_ += l.vrPar;
    } else {
        // Layouts 3 and 5 name the order instead of the invoice: invoice 4501 of order 812 prints
        // as 812 with type "PD". With no order found, the document's own number and type stay. The
        // other layouts skip the query.
        const int pedido = n_ == 3 || n_ == 5 ? pedidoDaNota(l) : 0;
        if (pedido != 0)
            s += L(pedido, 7) + u"|"_s + L(u"PD"_s, 4) + u"|"_s;
        else
            s += L(l.codPed, 7) + u"|"_s + L(l.tipoDocto, 4) + u"|"_s;
        s += L(l.nomeFantasia, n_ == 4 ? 19 : 16);
        if (n_ == 2) {
            s += u"|"_s + (l.cxapal.isEmpty() ? U(15) : L(l.cxapal, 15));
        } else {
            const int w = n_ == 4 ? 8 : 10;
            // A zero amount prints as underscores to be filled in, not as a figure.
            s += u"|"_s + (l.vrPar != 0 ? RV(l.vrPar, w) : U(w));
            totalEntregas_ += l.vrPar;
        }
    }
    if (n_ == 4) {
        // Layout 4 gives this space to the district and city, so it shows neither remarks nor the
        // payment warning.
        s += u"|"_s + L(l.bairro, 16) + u"|"_s + L(l.cidade, 16);
    } else if (l.tipo != u"Entregar/Receber"_s) {
        if (n_ == 1 || n_ == 3 || n_ == 2)
            s += u"|"_s + SI + L(observacao(l), n_ == 2 ? 33 : 38) + DC2;
        else if (n_ == 5)
            s += u"|"_s + U(33);
    } else {
        // On "Entregar/Receber" rows the warning takes the place of the collection text, which is
        // not even queried. It is the one remark layout 7 prints.
        const QString t = l.obs.isEmpty() ? u"SO ENTREGAR MEDIANTE PAGTO"_s
                                          : u"SO ENTREGAR MEDIANTE PAGTO-"_s + l.obs;
        if (n_ == 1 || n_ == 3)
            s += u"|"_s + SI + L(t, 38) + DC2;
        else if (n_ == 5)
            s += u"|"_s + U(38);
        else
            s += u"|"_s + SI + L(t, 33) + DC2;
    }
    saida_.linha(s);
}

// Prints a delivery of layout 6 as a block: the figures, the order's remark, the packages when the
// load has a volume total, the address and a closing rule.
void TextoRomaneio::linhaEntrega6(const Linha &l)
{
    QString quando;
    if (l.dataHora.isValid()) {
        quando = l.dataHora.date().toString(u"dd/MM/yyyy"_s);
        // Midnight is taken as a date stored without a time, so the date stands alone.
        if (l.dataHora.time() != QTime(0, 0))
            quando += u" "_s + l.dataHora.time().toString(u"HH:mm:ss"_s);
    }
    // The user's choice of name counts in the preview only; on paper it is the trade name.
    const QString nome = saida_.tela() && op_.tipoExibicao != 0 ? l.razaoSocial : l.nomeFantasia;
    // Queried for each delivery. A series that is not a number is passed as 0.
    const PesosPedido pesos = ConsultaPesoLiqEBrutoPorPedidoOuNF(
        db_, l.codEmp, l.codFil, l.codPed, l.tipoDocto.trimmed(), l.serie.trimmed().toInt());
    QString s = L(l.codPed, 6) + u" "_s + L(quando, 17) + L(nome, 18) + u" "_s + L(l.nfCampo, 7) +
                u" "_s + RV(l.vrPar, 12) + u" "_s + quilos(pesos.PESO_LIQUIDO).rightJustified(15);
    if (l.tipo == u"Entregar/Receber"_s)
        s += u"|"_s + SI +
             L(l.obs.isEmpty() ? u"SO ENTREGAR MEDIANTE PAGTO"_s
                               : u"SO ENTREGAR MEDIANTE PAGTO-"_s + l.obs,
               33) +
             DC2;
    saida_.linha(s);
    const bool t = saida_.tela();
    // The double-strike codes go to the printer only; the preview gets the plain text.
    saida_.linha((t ? QString() : kEscG) + u"OBS: "_s + L(l.obsPed, 60) + (t ? QString() : kEscH));
    if (!totalVolumes_.isEmpty())
        saida_.linha(u"CXA/PAL: "_s + L(l.cxapal, 58) + u"VOLUMES: "_s + L(l.volume, 5) +
                     (t ? QString() : kEscH));
    saida_.linha(u"END: "_s + L(l.endereco, 25) + u" - "_s + L(l.numero, 6) + u" - "_s +
                 L(l.bairro, 15) + u" - "_s + L(l.cidade, 15));
    saida_.linha(kTraco);
}

// Closes the sheet with the layout's totals, so it can run only after the last delivery has been
// added up.
void TextoRomaneio::rodape()
{
    const QString total = u"Total das Entregas...............R$ "_s;
    if (layoutValor(n_)) {
        saida_.linha(total + RV(totalEntregas_, 9));
    } else if (n_ == 4) {
        // With receipts of 100 and deliveries of 900, layout 4 shows 1000 here, its receipts list
        // having printed no subtotal.
        saida_.linha(total + RV(totalEntregas_ + subtotalRecebimentos_, 9));
    } else if (n_ == 7) {
        const bool t = saida_.tela();
        // linha() already puts a CR before each preview line, so only the printer's blank lines
        // carry one of their own.
        const QString cr = t ? QString() : u"\r"_s;
        if (!t)
            saida_.linha(cr);
        saida_.linha(u"Peso da Carga (Bruto)................ "_s + RV(bruto_, 9));
        saida_.linha(u"Peso da Carga (Liq).................. "_s + RV(liquido_, 9));
        saida_.linha(u"Valor Total da Carga...............R$ "_s + RV(totalEntregas_, 9));
        // Taken from the header as the window shows it, not counted from the rows printed.
        saida_.linha(u"Qtd de Entregas...................... "_s + R(cab_.qtdEnt, 9));
        for (int i = 0; i < 3; ++i)
            saida_.linha(cr);
        saida_.linha(u"Motorista : ______________________________"_s);
    } else {
        saida_.linha(QString());
    }
    ++contador_;
    // The closing form feed depends on the counter: 35 plus 10 deliveries plus this step is 46 and
    // ends the page, while 24 deliveries give 60 and no form feed is written.
    if (contador_ < 59)
        saida_.formFeed();
}

} // namespace

QString mensagemLayoutNaoConfigurado()
{
    return u"Layout de impressão do romaneio não configurado"_s;
}

QString TipoImpressaoRomaneio(db::Database &db, int company)
{
    return db.scalar(u"SELECT TIPO_IMP_ROM FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
        .toString()
        .trimmed();
}

ImpressaoRomaneio ImpRomaneio(db::Database &db, int company, const CabecalhoImpressaoRomaneio &cab,
                              const OpcoesImpressaoRomaneio &opcoes)
{
    const QString tipo = TipoImpressaoRomaneio(db, company);
    bool ok = false;
    const int layout = tipo.toInt(&ok);
    // An empty or non-numeric setting fails the conversion and is refused like a number out of
    // range, before any output exists. The layout tests further up rely on this range.
    if (!ok || layout < 1 || layout > 7)
        throw Error(mensagemLayoutNaoConfigurado());
    const bool imprimeHora =
        db.scalar(u"SELECT ROM_IMP_HORA FROM TPARAMETROS WHERE COD_EMP = ?"_s, {company})
            .toString()
            .trimmed() == u"S"_s;
    ImpressaoRomaneio out;
    // The printer object writes straight into out, which is declared before it and returned once
    // the footer is done.
    TextoRomaneio print(db, company, cab, opcoes, layout, out);
    print.imprime(imprimeHora);
    return out;
}

QString ConsultaTextoImp(db::Database &db, int company, int branch, const QString &serie,
                         const QString &tipoDocto, int numero)
{
    // For documents other than "NF" the number is used as the order's own, and branch and series
    // play no part.
    QVariant pedido = numero;
    if (tipoDocto.trimmed() == u"NF"_s) {
        // A numbered invoice by the numbered invoices' index, the company as an expression:
        // never analysed, PostgreSQL reads the branch's invoices through a shallower index
        // led by the company.
        const bool numerada = numero > 0;
        // MIN settles on one order when the invoice covers several. The literal NF > 0 is added
        // because a plan made for a bound number cannot tell that it is positive; for a number of
        // 0 or less it is left out, as it would exclude the row sought.
        pedido = db.scalar(u"SELECT MIN(P.COD_PED) FROM NF_LANC N JOIN NF_PEDIDO P"
                           " ON P.COD_EMP = N.COD_EMP AND P.COD_DIV = N.COD_DIV"
                           " AND P.COD_LANC = N.COD_LANC WHERE "_s +
                               (numerada ? db::columnLeadingNoIndex(db, u"N.COD_EMP"_s)
                                         : u"N.COD_EMP"_s) +
                               u" = ? AND N.COD_DIV = ? AND N.NF = ? AND N.SERIE = ?"_s +
                               (numerada ? u" AND N.NF > 0"_s : QString()),
                           {company, branch, numero, serie});
        // MIN over no rows gives a null, meaning the invoice has no order and so no collection
        // text.
        if (pedido.isNull())
            return {};
    }
    return db
        .scalar(u"SELECT TXTCOBEMP FROM vw_ERP_TextoCobrancaPedidoKELM"
                " WHERE COD_EMP = ? AND COD_PED = ?"_s,
                {company, pedido})
        .toString();
}

QString CortaTextoCobranca(QString texto)
{
    const qsizetype asterisco = texto.indexOf(u'*');
    if (asterisco < 0)
        return texto;
    // The blank's position is counted from the start of the text: "*12 BOLETO*X" loses 4
    // characters, becomes "BOLETO*X" and is cut to "BOLETO". Without a blank nothing is removed,
    // and the cut below falls on the first "*" itself, so "AB*CD" gives "AB".
    texto.remove(asterisco, texto.indexOf(u' ') + 1);
    const qsizetype proximo = texto.indexOf(u'*');
    if (proximo >= 0)
        texto.truncate(proximo);
    return texto;
}

} // namespace tarvo::logistics
