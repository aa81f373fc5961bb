/*
 * Lays out the lot's orders as a document of texts and rules placed in millimetres.
 * MontaRomaneioLote walks the orders, opens pages through PaginasLote, prints an order's block and
 * then its items, and hands the next baseline from call to call as a plain y. The list number in
 * modo and the compacta flag choose the layout and the page breaks; PaginasLote also carries the
 * printed line count that one of those breaks reads. After the orders, resumo adds the products
 * and the weights for the lists that have them, and a last pass shifts the finished pages by
 * origem.
 */
#include "sales/romaneio_lote.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/report/canvas.h"
#include "sales/lote_digitacao.h"
#include "sales/order_entry_services.h"
#include "sales/romaneio_separacao_impressao.h"

#include <algorithm>

namespace tarvo::sales {

using namespace Qt::StringLiterals;
using report::Align;
using report::Canvas;
using report::Font;

namespace {

constexpr double fimItens = 283.0;   // the last item baseline a page holds
constexpr double fimResumo = 260.0;  // the summary starts a page past this
constexpr int itensLongos = 21;      // an order this long pushes the next one to a new page
// Works together with itensLongos: the next order is pushed on when the previous one had that many
// items and the printed line count is above this.
constexpr int linhasLongas = 30;
// In III, the second order of a page goes on to a new page when its 20th item comes up for
// printing; skipped items count towards the 20.
constexpr int quebraSegundoIII = 20;
// The routine's origin: the printable area's corner, 4 mm in from the paper's edges.
constexpr double origem = 4.0;
constexpr int itensPorParte = 44;

Font courier(double pontos = 10, bool negrito = false)
{
    return FonteRomaneio(pontos, negrito);
}

QString fixo(const QString &s, int largura)
{
    return CompletaEspacos(s, largura, u"D"_s);
}

class PaginasLote {
public:
    explicit PaginasLote(const OpcoesRomaneioLote &o) : o_(o)
    {
        // Zero margins, because the coordinates used here start at the printable corner;
        // MontaRomaneioLote adds origem to the elements once, at the end.
        c_.document().setup = report::PageSetup::a4().margins(0, 0, 0, 0);
    }

    Canvas &c() { return c_; }

    // Texts placed by their baseline, as a line printer types them.
    void em(double x, double base, const QString &s, const Font &f = courier())
    {
        // The canvas takes the top of the text, so the baseline is moved up by 0.34 mm per point:
        // 3.4 mm for 10 points. The literal 3.4 in the direct text calls is this same shift.
        c_.text(x, base - f.pointSize * 0.34, s, f);
    }
    void direita(double x, double base, const QString &s, const Font &f = courier())
    {
        // Right alignment needs a box, so one of 120 mm is laid to end at x: for x = 188 it runs
        // from 68 to 188. Only its right edge matters while the text is shorter than that.
        constexpr double largura = 120;
        c_.text(x - largura, base - f.pointSize * 0.34, s, f, Align::Right, largura);
    }
    void regua(double y) { c_.line(1, y, 200, y); }

    bool iv() const { return o_.modo == 4; }
    // The second order sits 132 mm below the first in both layouts: 4 and 136, or 8 and 140. A lot
    // line moves the first order down but leaves the second where it is.
    double topo() const { return o_.compacta || iv() ? 4 : 8; }
    double segundo() const { return o_.compacta || iv() ? 136 : 140; }

    // A new page with its header; returns where the first order starts.
    double abre(bool continuacao)
    {
        c_.newPage();
        double inicio = topo();
        if (!o_.lote.isEmpty()) {
            c_.text(0, topo() - 3.4, o_.lote, courier(), Align::Center, 200);
            // The header line needs room of its own under the lot line.
            inicio = topo() + 6.5;
        }
        // The header's baseline is 2 mm above the order's rule. With a top of 8 and a lot line,
        // the lot stands at 8, the header at 12.5 and the order starts at 14.5; without a lot line
        // the header is at 6 and the order at 8.
        const double h = inicio - 2;
        // IV starts the header further left and shortens the user's name from 20 to 12 characters
        // to make room for the page number at 160.
        if (iv()) {
            em(50, h, u"Data/Hora:"_s);
            em(72, h, o_.dataHora.toString(u"dd/MM/yyyy HH:mm"_s));
            em(114, h, u"Usuário:"_s);
            em(132, h, fixo(o_.usuario.trimmed(), 12));
            em(160, h, u"Página "_s + QString::number(c_.pageNumber()));
        } else {
            em(76, h, u"Data/Hora:"_s);
            em(98, h, o_.dataHora.toString(u"dd/MM/yyyy HH:mm"_s));
            em(140, h, u"Usuário:"_s);
            em(158, h, fixo(o_.usuario.trimmed(), 20));
        }
        // The header adds to the running count, while a continuation page restarts it at 5, to
        // which the repeated block then adds its own lines.
        linhas_ += o_.lote.isEmpty() ? 1 : 2;
        if (continuacao)
            linhas_ = 5;
        return inicio;
    }

    int linhas_ = 0;

private:
    // Held by reference, so the options must outlive this object; MontaRomaneioLote keeps it as a
    // local variable beside its own parameter.
    const OpcoesRomaneioLote &o_;
    Canvas c_;
};

QString textoCaixas(double qtd, const QString &unid)
{
    // Zero gives a blank column instead of a "0" with its unit.
    return qtd == 0 ? QString() : formatFloat(u"0.##"_s, qtd) + u" "_s + unid;
}

// List IV's block: the bonus order beside the number, the delivery address, the service
// column; returns where its items start.
double blocoIV(PaginasLote &p, double s, const PedidoRomaneio &ped)
{
    p.regua(s);
    QString numero = u"Número : "_s + QString::number(ped.COD_PED);
    if (ped.COD_PED_BON)
        numero += u"/"_s + QString::number(ped.COD_PED_BON);
    p.em(7, s + 5, numero);
    // Courier at 10 points takes about 2.1 mm a character. The bonus number pushes the customer 7
    // mm to the right, so the last name gives up three characters to end at about the same place.
    p.em(ped.COD_PED_BON ? 57 : 50, s + 5,
         u"Cliente : "_s + QString::number(ped.COD_CLI) + u" "_s + fixo(ped.NOME_FANTASIA, 20) +
             u"- "_s + fixo(ped.RAZAO_SOCIAL, ped.COD_PED_BON ? 27 : 30));
    // The street and the district are cut first so that the postcode and the city have a chance to
    // fit; the whole line stops at 90 characters, about 190 mm from 7, just inside the rule's end
    // at 200.
    p.em(7, s + 10,
         (u"Endereço: "_s + ped.ENDERECO.left(32) + u", "_s + ped.NUMERO + u" - "_s +
          ped.BAIRRO.left(15) + u", CEP "_s + ped.CEP + u" - "_s + ped.CIDADE)
             .left(90));
    const QString obs = ped.OBS_INTERNA.isEmpty() ? ped.OBS : ped.OBS_INTERNA;
    // The cut includes the label: 53 characters from 7 end near 119, before the next column at
    // 120, and 25 characters from 120 end near 173, before the salesman at 175.
    p.em(7, s + 15, (u"Obs:"_s + obs).left(53));
    p.em(120, s + 15, (u"CXA/PAL : "_s + ped.CXAPAL).left(25));
    p.em(175, s + 15, u"Vend.: "_s + QString::number(ped.COD_VEND));
    p.em(7, s + 19, u"Dt.Entrega: "_s + ped.DT_ENTREGA.toString(u"dd/MM/yyyy"_s));
    p.em(56, s + 19, u"Dt.Emissão: "_s + ped.DATA.toString(u"dd/MM/yyyy"_s));
    p.em(106, s + 19, u"Tipo Movto.: "_s + ped.APELIDO_TIPO_MOVTO.left(30));
    p.em(7, s + 23, u"Produto"_s);
    p.em(108, s + 23, u"Serviço"_s);
    p.em(126, s + 23, u"Encaix."_s);
    p.em(145, s + 23, u"Fator"_s);
    p.em(168, s + 23, u"Quant."_s);
    p.em(190, s + 23, u"Check"_s);
    p.regua(s + 24);
    p.linhas_ += 5;
    // The first item baseline lies 5 mm under the closing rule, the same step as between items.
    return s + 29;
}

// The order block; returns where its items start.
double bloco(PaginasLote &p, double s, const PedidoRomaneio &ped, const OpcoesRomaneioLote &o,
             bool continuacao)
{
    // IV has a block of its own, which is repeated unchanged on a continuation page.
    if (o.modo == 4)
        return blocoIV(p, s, ped);
    // The bold, wider heading of III belongs to the order's first block; its continuation uses the
    // same plain heading as II.
    const bool iii = o.modo == 3 && !continuacao;
    p.regua(s);
    p.em(7, s + 5, u"Número : "_s + QString::number(ped.COD_PED));
    if (iii)
        p.em(47, s + 5,
             u"Cliente : "_s + QString::number(ped.COD_CLI) + u" "_s + fixo(ped.NOME_FANTASIA, 28) +
                 u" - "_s + fixo(ped.RAZAO_SOCIAL, 28),
             courier(10, true));
    else
        p.em(50, s + 5,
             u"Cliente : "_s + QString::number(ped.COD_CLI) + u" "_s + fixo(ped.NOME_FANTASIA, 20) +
                 u"- "_s + fixo(ped.RAZAO_SOCIAL, 30));
    p.em(7, s + 10, (u"Bairro/Cidade : "_s + ped.bairroCidade(u" - "_s)).left(90));
    // The first block prefers the internal remark and falls back to OBS; a continuation prints OBS
    // in either case.
    const QString obs = continuacao || ped.OBS_INTERNA.isNull() || ped.OBS_INTERNA.isEmpty()
                            ? ped.OBS
                            : ped.OBS_INTERNA;
    // Each text stops short of the next column.
    p.em(7, s + 15, (u"Obs:"_s + obs).left(53));
    p.em(120, s + 15, (u"CXA/PAL : "_s + ped.CXAPAL).left(25));
    p.em(175, s + 15, u"Vend.: "_s + QString::number(ped.COD_VEND));
    p.em(7, s + 19, u"Dt.Entrega: "_s + ped.DT_ENTREGA.toString(u"dd/MM/yyyy"_s),
         courier(10, iii));
    p.em(56, s + 19, u"Dt.Emissão: "_s + ped.DATA.toString(u"dd/MM/yyyy"_s));
    p.em(106, s + 19, u"Tipo Movto.: "_s + ped.APELIDO_TIPO_MOVTO.left(30), courier(10, iii));
    p.em(7, s + 23, u"Produto"_s);
    p.em(124, s + 23, u"Encaix."_s);
    p.em(143, s + 23, u"Fator"_s);
    p.em(168, s + 23, u"Quant."_s);
    p.em(190, s + 23, u"Check"_s);
    p.linhas_ += 5;
    // A continued block leaves out the small "Observação" heading, so its items start 3 mm higher,
    // at s + 29 instead of s + 32, and it counts five lines instead of six.
    if (continuacao) {
        p.regua(s + 24);
        return s + 29;
    }
    p.em(7, s + 26, u"Observação"_s, courier(8));
    p.regua(s + 27);
    p.linhas_ += 1;
    return s + 32;
}

double linhaItemIV(PaginasLote &p, double y, const ItemRomaneio &i, const OpcoesRomaneioLote &o)
{
    p.em(7, y, i.COD_PROD.left(7), courier(9));
    p.em(22, y, fixo(i.DESCRICAO, 40));
    p.em(108, y, fixo(i.SERVICO, 9));
    // Above 2, the pack quantities stored in the order item are printed; otherwise the whole packs
    // that leItens worked out from the product's pack sizes.
    if (o.TIPOFORMPED > 2) {
        p.em(129, y, textoCaixas(i.PE_QTD_ITEM, i.PE_UND_ITEM));
        p.em(148, y, textoCaixas(i.FATOR_QTD_ITEM, i.FATOR_UND_ITEM));
    } else {
        p.em(129, y, textoCaixas(i.PE_QTD, i.PE_UND));
        p.em(148, y, textoCaixas(i.FATOR_QTD, i.FATOR_UND));
    }
    p.direita(188, y, formatFloat(u"#,##0.000"_s, i.QTD) + u" "_s + i.UNID.left(3));
    p.direita(200, y, u"_____"_s);
    ++p.linhas_;
    // The remark under the line: beside the description it would run over the service and the
    // boxes.
    if (!i.OBS.isEmpty()) {
        // With a remark the item takes 9 mm instead of 5. MontaRomaneioLote reserves these 4 mm
        // before it prints the item, so the two values must change together.
        y += 4;
        p.em(22, y, i.OBS.left(25), courier(8, true));
        ++p.linhas_;
    }
    return y + 5;
}

// One item line at Y; returns the Y after it.
double linhaItem(PaginasLote &p, double y, const ItemRomaneio &i, const OpcoesRomaneioLote &o)
{
    if (o.modo == 4)
        return linhaItemIV(p, y, i, o);
    if (o.modo == 3)
        p.c().line(7, y + 0.8, 197, y + 0.8, 0.15);
    p.em(7, y, i.COD_PROD.left(7), courier(9));
    p.em(23, y, i.DESCRICAO.left(46));
    if (o.TIPOFORMPED > 2) {
        p.em(124, y, textoCaixas(i.PE_QTD_ITEM, i.PE_UND_ITEM));
        p.em(143, y, textoCaixas(i.FATOR_QTD_ITEM, i.FATOR_UND_ITEM));
    } else {
        p.em(124, y, textoCaixas(i.PE_QTD, i.PE_UND));
        p.em(143, y, textoCaixas(i.FATOR_QTD, i.FATOR_UND));
    }
    // A plain sale shows no operation code; other codes are printed before the quantity.
    const QString oper = i.TIPO_OPER == u"VDA"_s ? QString() : i.TIPO_OPER;
    p.direita(185.5, y,
              fixo(oper, 3) + u" "_s + formatFloat(u"#,##0.000"_s, i.QTD) + u" "_s +
                  fixo(i.UNID, 3).trimmed());
    p.direita(200, y, u"______"_s);
    ++p.linhas_;
    if (!i.OBS.isEmpty()) {
        // The remark goes 5 mm down and is closed by a rule 1.5 mm lower, so the item takes 11.5
        // mm instead of 5. MontaRomaneioLote reserves the extra 6.5 mm beforehand.
        y += 5;
        p.em(7, y, i.OBS, courier(8, true));
        p.regua(y + 1.5);
        y += 1.5;
        ++p.linhas_;
    }
    return y + 5;
}

QString quantidadeEmbalagem(double qtd, double tamanho, double tolerancia, bool caixas,
                            const SalesParameters &par)
{
    // Without a quantity or a pack size there is nothing to work out, and a result below one pack
    // is left blank too.
    if (qtd <= 0 || tamanho <= 0)
        return QString();
    const double v = caixas ? CalculaQtdEncaixotada(qtd, tolerancia, tamanho, par)
                            : CalculaQtdPadraoEmbalagem(qtd, tolerancia, tamanho, par);
    return v >= 1 ? FormataQtdImpressaoPedido(v, par) : QString();
}

void resumo(PaginasLote &p, const QList<ProdutoRomaneio> &produtos, const PesosRomaneio &pesos,
            const OpcoesRomaneioLote &o)
{
    // Starts below the page limit so that the first product opens the summary's page. With no
    // products the same value makes the check after the loop open one for the weights alone.
    double y = 1000;
    const auto pagina = [&] {
        p.c().newPage();
        p.c().text(0, 8 - 3.4, u"PRODUTOS PARA SEPARAÇÃO"_s, courier(10, true), Align::Center,
                   200);
        double topo = 8;
        if (!o.lote.isEmpty()) {
            p.c().text(0, 13 - 3.4, o.lote, courier(), Align::Center, 200);
            topo = 13;
        }
        p.em(76, topo + 5, u"Data/Hora:"_s);
        p.em(98, topo + 5, o.dataHora.toString(u"dd/MM/yyyy HH:mm"_s));
        p.em(140, topo + 5, u"Usuário:"_s);
        p.em(158, topo + 5, fixo(o.usuario.trimmed(), 20));
        p.em(5, topo + 11, u"Descrição"_s);
        p.em(142, topo + 11, u"Quant."_s);
        p.em(162, topo + 11, u"Encaix."_s);
        p.em(182, topo + 11, u"Fator"_s);
        p.regua(topo + 12);
        // Captured by reference: opening a page moves the caller's y to its heading rule, 25 with
        // a lot line and 20 without.
        y = topo + 12;
    };
    QString setor, classe;
    int anterior = -1;
    bool primeiro = true;
    for (const ProdutoRomaneio &r : produtos) {
        // Tested once per product, before its headings. From 260 a new sector, class and product
        // add 7 + 4 + 4 mm and end at 275, so they stay together on the page.
        if (y > fimResumo)
            pagina();
        if (o.modo == 2) {
            // The flag makes the first product print its sector line even if the sector's name is
            // empty and so equals the initial value.
            if (primeiro || r.SETOR != setor) {
                y += 7;
                p.em(5, y, u"+ "_s + r.SETOR, courier(10, true));
                setor = r.SETOR;
                // Forgetting the class makes it print again when the next sector begins with a
                // class of the same name.
                classe = QString();
                primeiro = false;
            }
            if (r.DESC_CL != classe) {
                y += 4;
                p.em(10, y, u"- "_s + r.DESC_CL);
                classe = r.DESC_CL;
            }
            y += 4;
            p.em(5, y,
                 CompletaEspacos(QString::number(r.COD_PROD), 6, u"E"_s) + u" - "_s +
                     fixo(r.DESCR.left(44), 46));
        } else {
            y += 4;
            // Rows of one product follow each other, so its dotted line and description are
            // printed once and the later rows add just their quantities, 4 mm apart. This relies
            // on the order made by ItensResumoRomaneio.
            if (r.COD_PROD != anterior) {
                p.em(5, y, QString(93, u'.'), courier(6));
                y += 5;
                p.em(5, y,
                     CompletaEspacos(QString::number(r.COD_PROD), 6, u"E"_s) + u" - "_s +
                         fixo(r.DESCR.left(44), 46));
                anterior = r.COD_PROD;
            }
        }
        p.direita(148, y, formatFloat(u"###,##0.000"_s, r.QT));
        p.direita(158, y, CompletaEspacos(r.UNID, 3, u"E"_s));
        QString caixas, fator;
        if (o.TIPOFORMPED > 2) {
            if (r.PE_QTD_ITENS >= 1)
                caixas = formatFloat(u"0.##"_s, r.PE_QTD_ITENS) + u" "_s + r.PE_UNID;
            if (r.FATOR_QTD_ITENS >= 1)
                fator = formatFloat(u"0.##"_s, r.FATOR_QTD_ITENS) + u" "_s + r.FATORUN;
        } else {
            // Here the packs are worked out from the row's total quantity and the product's
            // tolerance, instead of being taken from the stored item quantities.
            caixas = quantidadeEmbalagem(r.QT, r.PE_QTD, r.PERC_TOLERANCIA_FC, true, o.parametros);
            if (!caixas.isEmpty())
                caixas += u" "_s + r.PE_UNID;
            fator = quantidadeEmbalagem(r.QT, r.FATOR, r.PERC_TOLERANCIA_FC, false, o.parametros);
            if (!fator.isEmpty())
                fator += u" "_s + r.FATORUN;
        }
        p.direita(178, y, caixas);
        p.direita(198, y, fator);
    }
    if (y > fimResumo)
        pagina();
    p.c().text(0, y + 10 - 3.4,
               u"PESO BRUTO: "_s + formatFloat(u"#,##0.000"_s, pesos.PESO_BRUTO) +
                   u" PESO LÍQUIDO: "_s + formatFloat(u"#,##0.000"_s, pesos.PESO_LIQ),
               courier(10, true), Align::Center, 200);
}

} // namespace

QString LinhaLoteImpressao(const LoteDigitacao &lote)
{
    return u"LOTE "_s + QString::number(lote.COD_LOTE) + u" : Itinerário - "_s + lote.ITNDES +
           u" Veículo - "_s + lote.MODELO + u"   Data do Lote: "_s +
           lote.DATA.toString(u"dd/MM/yyyy"_s);
}

QList<ProdutoRomaneio> ItensResumoRomaneio(const QList<PedidoRomaneio> &pedidos)
{
    QList<ProdutoRomaneio> linhas;
    for (const PedidoRomaneio &p : pedidos)
        for (const ItemRomaneio &i : p.itens) {
            // Returned items are not picked, so they get no row.
            if (i.TIPO_OPER == u"DEV"_s)
                continue;
            ProdutoRomaneio r;
            r.COD_PROD = i.COD_PROD.toInt();
            r.DESCR = i.DESCRICAO;
            r.UNID = i.UNID;
            r.QT = i.QTD;
            r.PE_UNID = i.PE_UND;
            r.FATORUN = i.FATOR_UND;
            r.PE_QTD = i.PRO_PE_QTD;
            r.FATOR = i.PRO_FATOR;
            r.PERC_TOLERANCIA_FC = i.PERC_TOLERANCIA_FC;
            r.PE_QTD_ITENS = i.PE_QTD_ITEM;
            r.FATOR_QTD_ITENS = i.FATOR_QTD_ITEM;
            r.PEQT = i.PE_QTD;
            r.FCQT = i.FATOR_QTD;
            linhas << r;
        }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const ProdutoRomaneio &a, const ProdutoRomaneio &b) {
                         // The code breaks ties between products with the same description.
                         // Without it their rows could mix, and resumo, which compares a row with
                         // the one before it, would repeat the descriptions.
                         return std::tie(a.DESCR, a.COD_PROD) < std::tie(b.DESCR, b.COD_PROD);
                     });
    return linhas;
}

report::Document MontaRomaneioLote(const QList<PedidoRomaneio> &pedidos,
                                   const QList<ProdutoRomaneio> &produtos,
                                   const PesosRomaneio &pesos, const OpcoesRomaneioLote &o)
{
    PaginasLote p(o);
    double y = 0;
    double fim = 0; // the lowest point the previous order printed
    int naPagina = 0;
    int itensAnterior = 0;
    bool primeiro = true;
    for (const PedidoRomaneio &ped : pedidos) {
        double inicio;
        // Example for II without a lot line: items start at 40, so 20 items without remarks end at
        // fim = 136.5 and the next order fits at 140; with 21 items fim is 141.5 and it gets a new
        // page.
        if (primeiro) {
            inicio = p.abre(false);
        } else if (naPagina >= 2 || (itensAnterior >= itensLongos && p.linhas_ > linhasLongas) ||
                   fim > p.segundo()) {
            // A third order, or one after a long order (or one that ran past where the second
            // order of the page goes): a new page.
            inicio = p.abre(false);
            naPagina = 0;
        } else {
            inicio = p.segundo();
        }
        primeiro = false;
        ++naPagina;
        y = bloco(p, inicio, ped, o, false);
        int contador = 0;
        int registro = 0;
        for (const ItemRomaneio &i : ped.itens) {
            ++registro;
            // A skipped item opens no page of its own.
            if (o.cxaPal && i.setorEncontrado && !i.setorCxaPal)
                continue;
            // An order continued from the page before counts as first on its page, because
            // naPagina goes back to 1 at the break.
            const bool primeiroDaPagina = naPagina == 1;
            // The counter holds the items printed since the last break, so the 45th opens the next
            // page and the count starts again. Remarks can bring the fimItens limit forward.
            const bool quebraCompactaAgora =
                (o.compacta || o.modo == 4) && primeiroDaPagina && contador == itensPorParte;
            const bool quebraIII = o.modo == 3 && !primeiroDaPagina &&
                                   registro == quebraSegundoIII;
            // Depth of the remark, which must stay on the item's page. In II an item at y = 278
            // fits without a remark, but with one reaches 284.5, past 283, and moves to the next
            // page whole.
            const double altura = i.OBS.isEmpty() ? 0 : (o.modo == 4 ? 4 : 6.5);
            if (quebraCompactaAgora || quebraIII || y + altura > fimItens) {
                // The page must be opened first: its return value is where the repeated block
                // goes, and the block returns the item's new baseline.
                y = bloco(p, p.abre(true), ped, o, true);
                naPagina = 1;
                contador = 0;
            }
            ++contador;
            y = linhaItem(p, y, i, o);
        }
        // The last baseline (5 above the next) and its descenders.
        fim = y - 5 + 1.5;
        y += 3;
        // The order's full item count, including items skipped above.
        itensAnterior = int(ped.itens.size());
    }
    if (!o.compacta && o.modo != 4 && !pedidos.isEmpty())
        resumo(p, produtos, pesos, o);
    report::Document d = p.c().takeDocument();
    // Runs after the last page is complete, so that orders and summary get the same offset exactly
    // once.
    for (report::Page &pagina : d.pages)
        for (report::Element &e : pagina.elements) {
            e.xMm += origem;
            e.yMm += origem;
        }
    return d;
}

} // namespace tarvo::sales
