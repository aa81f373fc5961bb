/*
 * Loads one sales order with its items and lays it out in one of three built-in designs, as a
 * document or a PDF. The loader picks the title whose instalments apply, runs one wide query that
 * repeats the header on each item row, then adds computed columns and normalises dates and
 * amounts. The designs are band reports whose fields name those columns, so a column name has to
 * match in the query, the loader and the design. Separate functions choose the design from the
 * sales parameters, and the final step turns each row into a name-to-value map and runs the
 * template on it.
 */
#include "sales/impressao_grafica_pedido.h"

#include "framework/core/errors.h"
#include "framework/core/rounding.h"
#include "framework/core/validators.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/band_report.h"
#include "framework/report/pdf_output.h"
#include "sales/parametros_venda.h"

#include <QSqlQuery>

namespace tarvo::sales {

namespace {

using report::Align;

// One statement: the instalment title (branch, number, type) is bound, chosen beforehand.
// A missing payment condition, vehicle, batch, itinerary or instalment leaves its columns null.
// %1: the product code the item holds (Dialect::integerCode).
const QString sqlDados = QStringLiteral(
    "SELECT P.COD_PED, P.COD_DIV, P.DATA, P.DT_VECTO, P.COD_CLI, P.VR_PEDIDO, P.OBS, P.CXAPAL,"
    " P.GERAUTNF, COALESCE(P.VR_DESC, 0) AS VR_DESC, P.NF, P.COD_FIL_NF, P.SERIE,"
    " C.CNPJ, C.IE, C.SITE, C.NOME_FANTASIA, C.ENDERECO, C.NUMERO, C.BAIRRO, C.CEP,"
    " C.TELEFONES, C.UF, C.RAZAO_SOCIAL, CI.DESCRICAO AS CIDADE, V.NOME,"
    " I.ITEM, I.COD_PROD, I.QTD, I.VR_UNIT, I.VR_TOTAL, I.PERC_ICMS, I.UNID,"
    " PR.DESCRICAO AS PRODUTO, CP.DESCRICAO AS CPG_DESCRICAO, TM.DESCRICAO,"
    " D.TELEFONES AS DIV_FONE,"
    " P1.DT_VECTO AS DT_VECTO_1, P1.VR_PAR AS VR_PAR_1,"
    " P2.DT_VECTO AS DT_VECTO_2, P2.VR_PAR AS VR_PAR_2,"
    " P3.DT_VECTO AS DT_VECTO_3, P3.VR_PAR AS VR_PAR_3,"
    " VE.MODELO, IT.ITNDES AS ITINERARIO,"
    " E.RAZAO_SOCIAL AS EMP_RAZAO_SOCIAL, E.FANTASIA AS EMP_FANTASIA, E.ENDERECO AS EMP_ENDERECO,"
    " E.NUMERO AS EMP_NUMERO, E.BAIRRO AS EMP_BAIRRO, E.CIDADE AS EMP_CIDADE, E.UF AS EMP_UF,"
    " E.CEP AS EMP_CEP, D.RAZAO_SOCIAL AS DIV_RAZAO_SOCIAL, D.ENDERECO AS DIV_ENDERECO,"
    " D.NUMERO AS DIV_NUMERO, D.BAIRRO AS DIV_BAIRRO, D.CIDADE AS DIV_CIDADE, D.UF AS DIV_UF,"
    " D.CEP AS DIV_CEP, D.CNPJ AS DIV_CNPJ, D.IE AS DIV_IE"
    " FROM PV_PEDIDO P"
    " JOIN PV_PED_ITEM I ON I.COD_EMP = P.COD_EMP AND I.COD_PED = P.COD_PED"
    " JOIN CE_PRODUTOS PR ON PR.COD_EMP = I.COD_EMP"
    " AND PR.COD_PROD = %1"
    " LEFT JOIN TCLIENTES C ON C.COD_EMP = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
    " JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP AND V.COD_VEND = P.COD_VEND"
    " JOIN TCIDADES CI ON CI.COD_EMP = C.COD_EMP AND CI.COD_CID = C.CIDADE"
    " JOIN TDIVISAO D ON D.COD_EMP = P.COD_EMP AND D.COD_DIV = P.COD_DIV"
    " JOIN VD_TIPOMOVTO TM ON TM.COD_EMP = P.COD_EMP AND TM.COD_TIPO_OP = P.TIPO_MOVTO"
    " LEFT JOIN TCPG CP ON CP.COD_EMP = P.COD_EMP AND CP.COD_PAGTO = P.COD_PAGTO"
    " LEFT JOIN CR_PARCELAS P1 ON P1.COD_EMP = P.COD_EMP AND P1.COD_DIV = ? AND P1.TITULO = ?"
    " AND P1.TIPO = ? AND P1.SERIE = COALESCE(P.SERIE, '') AND P1.PARCELA = 1"
    " LEFT JOIN CR_PARCELAS P2 ON P2.COD_EMP = P.COD_EMP AND P2.COD_DIV = ? AND P2.TITULO = ?"
    " AND P2.TIPO = ? AND P2.SERIE = COALESCE(P.SERIE, '') AND P2.PARCELA = 2"
    " LEFT JOIN CR_PARCELAS P3 ON P3.COD_EMP = P.COD_EMP AND P3.COD_DIV = ? AND P3.TITULO = ?"
    " AND P3.TIPO = ? AND P3.SERIE = COALESCE(P.SERIE, '') AND P3.PARCELA = 3"
    " LEFT JOIN LG_VEICULO VE ON VE.COD_EMP = P.COD_EMP AND VE.COD_VEI = P.COD_VEI"
    " LEFT JOIN VD_LOTE_CADPED L ON L.COD_EMP = P.COD_EMP AND L.COD_LOTE = P.COD_LOTE"
    " LEFT JOIN LG_ITINERARIO IT ON IT.COD_EMP = L.COD_EMP AND IT.ITNCOD = L.ITN_COD"
    " LEFT JOIN TEMPRESA E ON E.COD_EMP = P.COD_EMP"
    " WHERE P.COD_EMP = ? AND P.COD_PED = ? AND COALESCE(I.CANCELADO, 'N') <> 'S'"
    " ORDER BY P.COD_PED, I.ITEM");

// Each name here must be a column of sqlDados: the loader looks up its position and indexes the
// row with it directly.
const QStringList colunasData = {QStringLiteral("DATA"), QStringLiteral("DT_VECTO"),
                                 QStringLiteral("DT_VECTO_1"), QStringLiteral("DT_VECTO_2"),
                                 QStringLiteral("DT_VECTO_3")};
// Column and scale of the amounts.
const QList<QPair<QString, int>> colunasValor = {
    {QStringLiteral("VR_PEDIDO"), 2}, {QStringLiteral("VR_DESC"), 2},
    {QStringLiteral("QTD"), 3},       {QStringLiteral("VR_UNIT"), 2},
    {QStringLiteral("VR_TOTAL"), 2},  {QStringLiteral("PERC_ICMS"), 2},
    {QStringLiteral("VR_PAR_1"), 2},  {QStringLiteral("VR_PAR_2"), 2},
    {QStringLiteral("VR_PAR_3"), 2}};

// --- Built-in designs.

const QString mascaraQtd = QStringLiteral("#,0.000;-#,0.000");
// Two decimals, the same scale to which colunasValor rounds the columns printed with this mask;
// quantities have three in both places.
const QString mascaraValor = QStringLiteral("#,0.00;-#,0.00");

report::Font fonte(double tamanho, bool negrito = false)
{
    report::Font f;
    f.pointSize = tamanho;
    f.bold = negrito;
    return f;
}

const report::Font rotulo = fonte(7, true);
const report::Font valor = fonte(8);

// A label at x and its field from xv, wv wide.
void par(report::Band &b, double x, double y, const QString &label, double xv, double wv,
         const QString &campo, const QString &mascara = QString(), Align align = Align::Left)
{
    // Label and field share one y but are placed independently, in millimetres. The caller must
    // leave room for the label between x and xv: "Cliente:" at 1 with its field at 14 has 13 mm.
    b.text(x, y, label, rotulo);
    b.field(xv, y, wv, campo, mascara, align, valor);
}

// Left edges of the item columns in millimetres, with `fim` as the right edge of the last one.
// Widths are differences between neighbouring edges, so the values must ascend. The designs fill
// this struct by position, so reordering the members would move the columns.
struct Colunas {
    double item, codigo, descricao, unid, qtd, unit, icms, total, fim;
};

// The right-aligned headings use the same start and width as the matching fields in linhaItem(),
// which keeps each heading flush with its figures. A width changed in one function has to be
// changed in the other.
void cabecalhoItens(report::Band &b, double y, const Colunas &c)
{
    b.text(c.item, y, QStringLiteral("Item"), rotulo, Align::Right, c.codigo - c.item - 2);
    b.text(c.codigo, y, QStringLiteral("Código"), rotulo);
    b.text(c.descricao, y, QStringLiteral("Descrição"), rotulo);
    b.text(c.unid, y, QStringLiteral("Un."), rotulo);
    b.text(c.qtd, y, QStringLiteral("Qtde."), rotulo, Align::Right, c.unit - c.qtd - 2);
    b.text(c.unit, y, QStringLiteral("Vr. Unit."), rotulo, Align::Right, c.icms - c.unit - 2);
    b.text(c.icms, y, QStringLiteral("% ICMS"), rotulo, Align::Right, c.total - c.icms - 2);
    b.text(c.total, y, QStringLiteral("Vr. Total"), rotulo, Align::Right, c.fim - c.total);
}

// Positions are relative to the detail band, hence y = 0 throughout. Each width runs to the next
// column less a gap of 2 mm, or 1 mm after the unit: with edges 126 and 146 the quantity gets 146
// - 126 - 2 = 18 mm. The last column runs to `fim` without a gap.
void linhaItem(report::Band &b, const Colunas &c)
{
    b.field(c.item, 0, c.codigo - c.item - 2, QStringLiteral("ITEM"), QString(), Align::Right,
            valor)
        .field(c.codigo, 0, c.descricao - c.codigo - 2, QStringLiteral("COD_PROD"), QString(),
               Align::Left, valor)
        .field(c.descricao, 0, c.unid - c.descricao - 2, QStringLiteral("PRODUTO"), QString(),
               Align::Left, valor)
        .field(c.unid, 0, c.qtd - c.unid - 1, QStringLiteral("UNID"), QString(), Align::Left, valor)
        .field(c.qtd, 0, c.unit - c.qtd - 2, QStringLiteral("QTD"), mascaraQtd, Align::Right, valor)
        .field(c.unit, 0, c.icms - c.unit - 2, QStringLiteral("VR_UNIT"), mascaraValor,
               Align::Right, valor)
        .field(c.icms, 0, c.total - c.icms - 2, QStringLiteral("PERC_ICMS"), mascaraValor,
               Align::Right, valor)
        .field(c.total, 0, c.fim - c.total, QStringLiteral("VR_TOTAL"), mascaraValor, Align::Right,
               valor);
}

// The instalments as a small table: number, due date, value.
void parcelas(report::Band &b, double x, double y, double passo)
{
    // The table is 60 mm wide, since its last column starts at x + 38 and takes 22. Whatever
    // stands to its right must start beyond that.
    b.text(x, y, QStringLiteral("Parcela"), rotulo);
    b.text(x + 14, y, QStringLiteral("Vencimento"), rotulo);
    b.text(x + 38, y, QStringLiteral("Valor"), rotulo, Align::Right, 22);
    // The heading occupies row 0, so instalment n sits at y + passo * n: with y = 2.5 and a step
    // of 4 the rows fall at 6.5, 10.5 and 14.5. The three rows match the three instalment joins of
    // sqlDados; a fourth would need its own join and columns.
    for (int n = 1; n <= 3; ++n) {
        const double yn = y + passo * n;
        // An instalment the title does not have leaves its row blank, number included.
        b.field(x, yn, 8, QStringLiteral("PARCELA_%1").arg(n), QString(), Align::Right, valor);
        b.field(x + 14, yn, 22, QStringLiteral("DT_VECTO_%1").arg(n), QString(), Align::Left,
                valor);
        b.field(x + 38, yn, 22, QStringLiteral("VR_PAR_%1").arg(n), mascaraValor, Align::Right,
                valor);
    }
}

// One copy per page; `caixas` draws the sections boxed with shaded headings (the second
// single-copy design), otherwise they are separated by rules.
report::BandReport desenhoUmaVia(bool caixas)
{
    report::BandReport r(report::PageSetup::a4().margins(8, 8, 8, 8));
    // The printable width: A4's 210 mm less two margins of 8 gives 194. Fields that end at the
    // right border take their width from it, so they follow a change of margins, while the fixed x
    // positions do not.
    const double w = r.setup().contentWidthMm();
    const Colunas c{0, 10, 34, 116, 126, 146, 166, 178, w};

    report::Band &cab = r.pageHeader();
    // The height must cover the item headings at 69.5 and the rule or box edge beneath them, at
    // 74.5 or 74.
    cab.height(76);
    // The distributor issuing the order.
    cab.field(0, 0, w, QStringLiteral("EMPRESA_NOME"), QString(), Align::Left, fonte(11, true));
    cab.field(0, 5, w, QStringLiteral("EMPRESA_ENDERECO"), QString(), Align::Left, valor);
    cab.field(0, 8.5, w, QStringLiteral("EMPRESA_DOCUMENTOS"), QString(), Align::Left, valor);
    if (caixas) {
        cab.shade(0, 13, w, 10);
        cab.box(0, 13, w, 10);
        cab.text(0, 14.5, QStringLiteral("PEDIDO DE VENDA"), fonte(14, true), Align::Center, w);
        // In the box the label stands above the number, and the number ends 2 mm inside the right
        // border: 150 + (w - 152) = w - 2. The plain design puts them side by side and runs the
        // number to the full width.
        cab.text(150, 14, QStringLiteral("Nº do Pedido"), rotulo);
        cab.field(150, 17.5, w - 152, QStringLiteral("COD_PED"), QString(), Align::Right,
                  fonte(11, true));
    } else {
        cab.text(0, 13, QStringLiteral("PEDIDO DE VENDA"), fonte(14, true));
        cab.text(120, 14.5, QStringLiteral("Nº do Pedido:"), rotulo);
        cab.field(140, 13.5, w - 140, QStringLiteral("COD_PED"), QString(), Align::Right,
                  fonte(12, true));
    }
    // From here on both variants share the text positions, and only the frames differ. Moving a
    // row therefore means checking the boxes as well as the rules.
    par(cab, 0, 25, QStringLiteral("Filial:"), 10, 14, QStringLiteral("COD_DIV"));
    par(cab, 28, 25, QStringLiteral("Fone:"), 37, 45, QStringLiteral("DIV_FONE"));
    par(cab, 88, 25, QStringLiteral("Emissão:"), 101, 28, QStringLiteral("DATA"));
    par(cab, 140, 25, QStringLiteral("Vencimento:"), 159, w - 159, QStringLiteral("DT_VECTO"));
    // The box spans 29.5 to 51.5 and holds the five customer rows, which start at 31 and follow
    // every 4 mm.
    if (caixas)
        cab.box(0, 29.5, w, 22);
    else
        cab.line(0, 30, w, 30);
    par(cab, 1, 31, QStringLiteral("Cliente:"), 14, 16, QStringLiteral("COD_CLI"));
    par(cab, 32, 31, QStringLiteral("Razão Social:"), 52, w - 53, QStringLiteral("RAZAO_SOCIAL"));
    par(cab, 1, 35, QStringLiteral("Nome Fantasia:"), 25, 88, QStringLiteral("NOME_FANTASIA"));
    par(cab, 116, 35, QStringLiteral("CNPJ/CPF:"), 131, 30, QStringLiteral("CNPJ"));
    par(cab, 162, 35, QStringLiteral("I.E.:"), 169, w - 170, QStringLiteral("IE"));
    par(cab, 1, 39, QStringLiteral("Endereço:"), 16, 97, QStringLiteral("ENDERECO"));
    par(cab, 116, 39, QStringLiteral("Nº:"), 122, 16, QStringLiteral("NUMERO"));
    par(cab, 140, 39, QStringLiteral("Bairro:"), 151, w - 152, QStringLiteral("BAIRRO"));
    par(cab, 1, 43, QStringLiteral("Cidade:"), 13, 80, QStringLiteral("CIDADE"));
    par(cab, 96, 43, QStringLiteral("UF:"), 102, 10, QStringLiteral("UF"));
    par(cab, 116, 43, QStringLiteral("CEP:"), 124, 16, QStringLiteral("CEP"));
    par(cab, 140, 43, QStringLiteral("Fones:"), 151, w - 152, QStringLiteral("TELEFONES"));
    par(cab, 1, 47, QStringLiteral("Site:"), 10, 103, QStringLiteral("SITE"));
    // This box ends at 66 and takes the three rows at 53.5, 57.5 and 61.5.
    if (caixas)
        cab.box(0, 52.5, w, 13.5);
    else
        cab.line(0, 52.5, w, 52.5);
    par(cab, 1, 53.5, QStringLiteral("Vendedor:"), 17, 80, QStringLiteral("NOME"));
    par(cab, 100, 53.5, QStringLiteral("Tipo Movto:"), 118, w - 119, QStringLiteral("DESCRICAO"));
    par(cab, 1, 57.5, QStringLiteral("Cond. Pagto:"), 20, 77, QStringLiteral("CPG_DESCRICAO"));
    par(cab, 100, 57.5, QStringLiteral("Cxa/Pal:"), 113, 40, QStringLiteral("CXAPAL"));
    par(cab, 156, 57.5, QStringLiteral("Ger.Aut.NF:"), 174, w - 175, QStringLiteral("GERAUTNF"));
    par(cab, 1, 61.5, QStringLiteral("Veículo:"), 14, 50, QStringLiteral("MODELO"));
    par(cab, 66, 61.5, QStringLiteral("Itinerário:"), 82, 50, QStringLiteral("ITINERARIO"));
    par(cab, 134, 61.5, QStringLiteral("NF:"), 140, 18, QStringLiteral("NF"));
    par(cab, 160, 61.5, QStringLiteral("Série:"), 170, 8, QStringLiteral("SERIE"));
    par(cab, 179, 61.5, QStringLiteral("Fil.:"), 186, w - 186, QStringLiteral("COD_FIL_NF"));
    // The shaded strip from 68 to 74 and the two rules at 67.5 and 74.5 both enclose the headings
    // drawn at 69.5.
    if (caixas) {
        cab.shade(0, 68, w, 6);
        cab.box(0, 68, w, 6);
    } else {
        cab.line(0, 67.5, w, 67.5);
        cab.line(0, 74.5, w, 74.5);
    }
    cabecalhoItens(cab, 69.5, c);

    report::Band &det = r.detail();
    det.height(4.5);
    if (caixas)
        det.shade(0, 0, w, 4.5, true, QColor(240, 240, 240));
    linhaItem(det, c);

    // The totals, instalments, notes and signature close the order.
    r.setGroup(QStringLiteral("COD_PED"));
    // The query binds a single order, so COD_PED is the same in each row and the group closes
    // once, after the last item. Order-level values such as VR_PEDIDO are repeated in each row,
    // which is why this band can print them as plain fields.
    report::Band &tot = r.groupFooter();
    tot.height(44);
    if (caixas)
        tot.box(0, 1, w, 20);
    else
        tot.line(0, 1, w, 1);
    parcelas(tot, 2, 2.5, 4);
    // VR_BRUTO is not in the query; CarregaDadosPedido() computes it from the order value and the
    // discount.
    par(tot, 126, 3, QStringLiteral("Valor Bruto:"), 160, w - 160, QStringLiteral("VR_BRUTO"),
        mascaraValor, Align::Right);
    par(tot, 126, 8, QStringLiteral("Desconto:"), 160, w - 160, QStringLiteral("VR_DESC"),
        mascaraValor, Align::Right);
    tot.text(126, 13.5, QStringLiteral("Valor do Pedido:"), fonte(8, true));
    tot.field(160, 13, w - 160, QStringLiteral("VR_PEDIDO"), mascaraValor, Align::Right,
              fonte(10, true));
    tot.text(0, 23, QStringLiteral("Observação:"), rotulo);
    // The note starts at 23 and the signature rule is at 37, which leaves it 14 mm.
    tot.memo(19, 23, w - 19, QStringLiteral("OBS"), valor);
    tot.line(0, 37, 80, 37);
    tot.text(0, 38, QStringLiteral("Assinatura do Cliente"), rotulo, Align::Center, 80);
    // USUARIO is no column of the loaded data. MontaPedidoGrafico() adds it to the rows for the
    // designs that ModeloImprimeUsuario() names.
    par(tot, 120, 38, QStringLiteral("Emitido por:"), 140, w - 140, QStringLiteral("USUARIO"));

    r.pageFooter().height(5).pageNumber(0, 1, w, QStringLiteral("Página %1 de %2"), Align::Right,
                                        rotulo);
    return r;
}

// Half a page, printed twice on the sheet (one copy for the customer, one kept).
report::BandReport desenhoDuasVias()
{
    report::BandReport r(report::PageSetup::a4().margins(8, 6, 8, 6));
    const double w = r.setup().contentWidthMm();
    const Colunas c{0, 10, 34, 116, 126, 146, 166, 178, w};

    report::Band &cab = r.pageHeader();
    // The header, closing and page-number bands take 51 + 30 + 4 = 85 mm of a half sheet of 148.5
    // mm. What remains, less the margins, is for item lines of 4 mm, so any height added to these
    // bands costs item lines.
    cab.height(51);
    cab.field(0, 0, w, QStringLiteral("EMPRESA_NOME"), QString(), Align::Left, fonte(9, true));
    cab.field(0, 4, 130, QStringLiteral("EMPRESA_ENDERECO"), QString(), Align::Left, fonte(7));
    cab.field(132, 4, w - 132, QStringLiteral("EMPRESA_DOCUMENTOS"), QString(), Align::Right,
              fonte(7));
    // The positions here are tighter than in the one-copy design and are set separately; a field
    // added to one design does not appear in the other.
    cab.text(0, 9, QStringLiteral("PEDIDO DE VENDA"), fonte(12, true));
    par(cab, 70, 10, QStringLiteral("Emissão:"), 83, 22, QStringLiteral("DATA"));
    par(cab, 108, 10, QStringLiteral("Fone:"), 117, 35, QStringLiteral("DIV_FONE"));
    cab.text(154, 10, QStringLiteral("Nº:"), rotulo);
    cab.field(160, 9, w - 160, QStringLiteral("COD_PED"), QString(), Align::Right, fonte(11, true));
    cab.line(0, 15, w, 15);
    par(cab, 0, 16, QStringLiteral("Cliente:"), 13, 16, QStringLiteral("COD_CLI"));
    par(cab, 31, 16, QStringLiteral("Razão Social:"), 51, w - 51, QStringLiteral("RAZAO_SOCIAL"));
    par(cab, 0, 20, QStringLiteral("Nome Fantasia:"), 24, 89, QStringLiteral("NOME_FANTASIA"));
    par(cab, 116, 20, QStringLiteral("CNPJ/CPF:"), 131, 30, QStringLiteral("CNPJ"));
    par(cab, 162, 20, QStringLiteral("I.E.:"), 169, w - 169, QStringLiteral("IE"));
    par(cab, 0, 24, QStringLiteral("Endereço:"), 15, 98, QStringLiteral("ENDERECO"));
    par(cab, 116, 24, QStringLiteral("Nº:"), 122, 16, QStringLiteral("NUMERO"));
    par(cab, 140, 24, QStringLiteral("Bairro:"), 151, w - 151, QStringLiteral("BAIRRO"));
    par(cab, 0, 28, QStringLiteral("Cidade:"), 12, 81, QStringLiteral("CIDADE"));
    par(cab, 96, 28, QStringLiteral("UF:"), 102, 10, QStringLiteral("UF"));
    par(cab, 116, 28, QStringLiteral("CEP:"), 124, 16, QStringLiteral("CEP"));
    par(cab, 140, 28, QStringLiteral("Fones:"), 151, w - 151, QStringLiteral("TELEFONES"));
    cab.line(0, 32.5, w, 32.5);
    par(cab, 0, 33.5, QStringLiteral("Vendedor:"), 16, 60, QStringLiteral("NOME"));
    par(cab, 78, 33.5, QStringLiteral("Cond. Pagto:"), 97, 50, QStringLiteral("CPG_DESCRICAO"));
    par(cab, 150, 33.5, QStringLiteral("Venc.:"), 160, w - 160, QStringLiteral("DT_VECTO"));
    par(cab, 0, 37.5, QStringLiteral("Tipo Movto:"), 18, 58, QStringLiteral("DESCRICAO"));
    par(cab, 78, 37.5, QStringLiteral("Veículo:"), 91, 30, QStringLiteral("MODELO"));
    par(cab, 123, 37.5, QStringLiteral("Itinerário:"), 139, w - 139, QStringLiteral("ITINERARIO"));
    par(cab, 0, 41.5, QStringLiteral("Cxa/Pal:"), 13, 60, QStringLiteral("CXAPAL"));
    par(cab, 78, 41.5, QStringLiteral("NF:"), 84, 18, QStringLiteral("NF"));
    par(cab, 104, 41.5, QStringLiteral("Série:"), 114, 10, QStringLiteral("SERIE"));
    par(cab, 126, 41.5, QStringLiteral("Ger.Aut.NF:"), 144, 8, QStringLiteral("GERAUTNF"));
    cab.line(0, 45.5, w, 45.5);
    cabecalhoItens(cab, 46.5, c);
    cab.line(0, 50.5, w, 50.5);

    r.detail().height(4);
    linhaItem(r.detail(), c);

    r.setGroup(QStringLiteral("COD_PED"));
    report::Band &tot = r.groupFooter();
    tot.height(30);
    tot.line(0, 1, w, 1);
    // With a step of 3.5 the three instalments fall at 5.5, 9 and 12.5, above the signature rule
    // at 25.
    parcelas(tot, 0, 2, 3.5);
    par(tot, 126, 2.5, QStringLiteral("Valor Bruto:"), 160, w - 160, QStringLiteral("VR_BRUTO"),
        mascaraValor, Align::Right);
    par(tot, 126, 6.5, QStringLiteral("Desconto:"), 160, w - 160, QStringLiteral("VR_DESC"),
        mascaraValor, Align::Right);
    tot.text(126, 11, QStringLiteral("Valor do Pedido:"), fonte(8, true));
    tot.field(160, 10.5, w - 160, QStringLiteral("VR_PEDIDO"), mascaraValor, Align::Right,
              fonte(10, true));
    tot.text(66, 2.5, QStringLiteral("Observação:"), rotulo);
    // The note fits between the instalment table, which ends at 60, and the totals, which start at
    // 126: it runs from 66 to 66 + 56 = 122.
    tot.memo(66, 6, 56, QStringLiteral("OBS"), valor);
    tot.line(0, 25, 80, 25);
    tot.text(0, 26, QStringLiteral("Assinatura do Cliente"), rotulo, Align::Center, 80);

    r.pageFooter().height(4).pageNumber(0, 0, w, QStringLiteral("Página %1 de %2"), Align::Right,
                                        rotulo);
    return r;
}

// A null value comes back as an empty string, so callers test for a missing column value with
// isEmpty() alone.
QString textoDe(const db::RowSet &dados, const QVariantList &linha, const char *coluna)
{
    return linha.value(dados.requireColumn(QLatin1String(coluna))).toString().trimmed();
}

// The header's distributor: the company's name; the address of the order's branch, else the
// company's; the branch's CNPJ and IE. And PARCELA_1 to 3: the number of each instalment the
// title has.
void AcrescentaEmpresaEParcelas(db::RowSet &dados)
{
    // These names must stand in the order in which the loop below appends the values: name,
    // address, documents, then the three instalment numbers. Names and values are paired by
    // position only.
    const QStringList novas = {QStringLiteral("EMPRESA_NOME"), QStringLiteral("EMPRESA_ENDERECO"),
                               QStringLiteral("EMPRESA_DOCUMENTOS"), QStringLiteral("PARCELA_1"),
                               QStringLiteral("PARCELA_2"), QStringLiteral("PARCELA_3")};
    for (QVariantList &linha : dados.rows) {
        const auto texto = [&](const char *coluna) { return textoDe(dados, linha, coluna); };
        QString nome = texto("EMP_RAZAO_SOCIAL");
        // The company row comes from a left join and may be all null, while the branch row is an
        // inner join, so the branch's name is the last resort.
        if (nome.isEmpty())
            nome = texto("EMP_FANTASIA");
        if (nome.isEmpty())
            nome = texto("DIV_RAZAO_SOCIAL");
        // The source is chosen once for the whole address, on whether the branch has a street.
        // Parts of the two are not mixed: a branch with a street but no postal code prints none,
        // even if the company has one.
        const char *origem = texto("DIV_ENDERECO").isEmpty() ? "EMP_" : "DIV_";
        const auto daOrigem = [&](const char *campo) {
            return texto((QByteArray(origem) + campo).constData());
        };
        QString rua = daOrigem("ENDERECO");
        if (!daOrigem("NUMERO").isEmpty())
            rua += QStringLiteral(", ") + daOrigem("NUMERO");
        QString cidade = daOrigem("CIDADE");
        // The slash is added only after a city: "Recife" and "PE" give "Recife/PE", while a state
        // alone gives "PE".
        if (!daOrigem("UF").isEmpty())
            cidade += (cidade.isEmpty() ? QString() : QStringLiteral("/")) + daOrigem("UF");
        QStringList endereco;
        // Empty parts are left out so that the join below does not produce doubled separators.
        // "Rua A", "100", "Centro", "Recife" and "PE" give "Rua A, 100 - Centro - Recife/PE".
        for (const QString &parte : {rua, daOrigem("BAIRRO"), cidade})
            if (!parte.isEmpty())
                endereco << parte;
        if (!daOrigem("CEP").isEmpty())
            endereco << QStringLiteral("CEP ") + MascaraCEP(daOrigem("CEP"));
        // Unlike the address, the documents have no fallback to the company: a branch without
        // either number leaves this text empty.
        QStringList documentos;
        if (!texto("DIV_CNPJ").isEmpty())
            documentos << QStringLiteral("CNPJ: ") + MascaraCPFCNPJ(texto("DIV_CNPJ"));
        if (!texto("DIV_IE").isEmpty())
            documentos << QStringLiteral("I.E.: ") + texto("DIV_IE");
        // Values are appended at the end of the row, so the column positions used by the lookups
        // in this loop stay valid.
        linha << nome << endereco.join(QStringLiteral(" - "))
              << documentos.join(QStringLiteral("   "));
        for (int n = 1; n <= 3; ++n) {
            // A left join that finds no instalment leaves both columns null. Either one being
            // filled is enough to print the number.
            const bool existe =
                !linha.value(dados.columns.indexOf(QStringLiteral("DT_VECTO_%1").arg(n))).isNull() ||
                !linha.value(dados.columns.indexOf(QStringLiteral("VR_PAR_%1").arg(n))).isNull();
            linha << (existe ? QVariant(n) : QVariant());
        }
    }
    // The names are added once, after the rows. With no rows the columns still exist, which the
    // position lookups in the caller rely on.
    dados.columns << novas;
}

} // namespace

db::RowSet CarregaDadosPedido(db::Database &db, int empresa, int pedido)
{
    // Invoiced orders print the invoice's instalments, the others their forecast title's.
    QString tipo = QStringLiteral("PD");
    QVariant filial;
    QVariant titulo = pedido;
    QSqlQuery o = db.exec(QStringLiteral("SELECT COD_PED, NF, COD_DIV, COD_FIL_NF FROM PV_PEDIDO"
                                         " WHERE COD_EMP = ? AND COD_PED = ?"),
                          {empresa, pedido});
    // If the order does not exist, the branch stays null, but that has no effect: the main query
    // filters on the same company and order and returns no rows.
    if (o.next()) {
        filial = o.value(2);
        // A null or zero NF reads as not invoiced. Order 120 of branch 1 then looks for title 120
        // of type PD in branch 1; once invoiced as NF 5531 by branch 2 it looks for title 5531 of
        // type NF in branch 2.
        if (o.value(1).toInt() > 0) {
            tipo = QStringLiteral("NF");
            titulo = o.value(1).toInt();
            filial = o.value(3);
        }
    }
    // The eleven values follow the question marks in the text: branch, title and type for each of
    // the three instalment joins, then company and order. A placeholder added to sqlDados needs
    // its value at the same place in this list.
    QSqlQuery q = db.exec(
        sqlDados.arg(db.dialect().integerCode(QStringLiteral("I.COD_PROD"))),
        {filial, titulo, tipo, filial, titulo, tipo, filial, titulo, tipo, empresa, pedido});
    db::RowSet dados = db::RowSet::fromQuery(q);

    AcrescentaEmpresaEParcelas(dados);
    // VR_BRUTO follows VR_DESC; dates and amounts as the designs format them.
    const int posDesc = int(dados.columns.indexOf(QStringLiteral("VR_DESC")));
    // The name and the value must be inserted at the same position, or each value after it would
    // be read under its neighbour's name. Later columns move up by one, so the code below looks up
    // its positions after this step; posDesc itself does not move.
    dados.columns.insert(posDesc + 1, QStringLiteral("VR_BRUTO"));
    for (QVariantList &linha : dados.rows)
        linha.insert(posDesc + 1, QVariant());
    for (QVariantList &linha : dados.rows) {
        // The customer's documents as a person reads them.
        const int cnpj = int(dados.columns.indexOf(QStringLiteral("CNPJ")));
        linha[cnpj] = MascaraCPFCNPJ(linha[cnpj].toString());
        const int cep = int(dados.columns.indexOf(QStringLiteral("CEP")));
        linha[cep] = MascaraCEP(linha[cep].toString());
        for (const QString &coluna : colunasData) {
            const int c = int(dados.columns.indexOf(coluna));
            const QDate d = db::toDate(linha[c]);
            // A date that is empty or cannot be read becomes a null value instead of an invalid
            // date.
            linha[c] = d.isValid() ? QVariant(d) : QVariant();
        }
        for (const auto &[coluna, casas] : colunasValor) {
            const int c = int(dados.columns.indexOf(coluna));
            if (!linha[c].isNull())
                linha[c] = ArredondaValor(linha[c].toDouble(), casas);
        }
        // The order value is net, so the gross is that value plus the discount: 950.00 + 50.00 =
        // 1000.00. This comes after the rounding loop and adds the rounded amounts; the query
        // already replaces a null discount by 0.
        const double pedidoValor =
            linha[dados.columns.indexOf(QStringLiteral("VR_PEDIDO"))].toDouble();
        linha[posDesc + 1] = ArredondaValor(pedidoValor + linha[posDesc].toDouble(), 2);
    }
    return dados;
}

QStringList ModelosImpressaoGrafica()
{
    // Each name listed here needs a branch in ModeloImpressaoGrafica(), which throws for a name it
    // does not know.
    return {ModeloPedidoVenda, ModeloPedidoVenda2, ModeloPedidoVenda2Vias};
}

report::ReportTemplate ModeloImpressaoGrafica(const QString &nome)
{
    if (nome == ModeloPedidoVenda)
        return report::ReportTemplate::fromReport(desenhoUmaVia(false));
    if (nome == ModeloPedidoVenda2)
        return report::ReportTemplate::fromReport(desenhoUmaVia(true));
    if (nome == ModeloPedidoVenda2Vias) {
        report::ReportTemplate t = report::ReportTemplate::fromReport(desenhoDuasVias());
        // The design describes one copy only; this setting is what puts it on the sheet twice.
        t.copiesPerSheet = 2;
        return t;
    }
    throw Error(QStringLiteral("Modelo de impressão de pedido desconhecido: ") + nome);
}

ParametrosImpressaoGrafica LeParametrosImpressaoGrafica(db::Database &db)
{
    const ParametrosVenda v = ParametrosVenda::le(db);
    ParametrosImpressaoGrafica p;
    // The type is trimmed because the functions below compare it exactly with two-character codes.
    p.tipoImpressao = v.TIPO_IMP_PED_VDA.trimmed();
    // The number of copies is optional. When present it becomes text without leading zeros, the
    // form that ModeloImpressaoAposGravar() compares with.
    if (v.QTDVIASIMPGRAFPED)
        p.qtdVias = QString::number(*v.QTDVIASIMPGRAFPED);
    return p;
}

// An empty result means that nothing is printed after saving. Type 18 decides by itself, while
// type 04 also needs 1 or 2 copies: 04 with 2 gives ModeloPedidoVenda2, 04 with 3 gives nothing.
// Callers must test for the empty name, since ModeloImpressaoGrafica() throws on it.
QString ModeloImpressaoAposGravar(const ParametrosImpressaoGrafica &p)
{
    if (p.tipoImpressao == QLatin1String("18"))
        return ModeloPedidoVenda2Vias;
    if (p.tipoImpressao != QLatin1String("04"))
        return QString();
    if (p.qtdVias == QLatin1String("1"))
        return ModeloPedidoVenda;
    if (p.qtdVias == QLatin1String("2"))
        return ModeloPedidoVenda2;
    return QString();
}

// Unlike the choice after saving, this one always names a design and ignores the number of copies.
// With type 04 and 2 copies the first window still gets ModeloPedidoVenda; outside type 18 only
// the window decides.
QString ModeloImpressaoJanela(const ParametrosImpressaoGrafica &p, bool segundaJanela)
{
    if (p.tipoImpressao == QLatin1String("18"))
        return ModeloPedidoVenda2Vias;
    return segundaJanela ? ModeloPedidoVenda2 : ModeloPedidoVenda;
}

bool ModeloImprimeUsuario(const QString &nome)
{
    // These are the two designs built by desenhoUmaVia(), the one that has the USUARIO field. A
    // new design with that field must be added here, or its rows will lack the value.
    return nome == ModeloPedidoVenda || nome == ModeloPedidoVenda2;
}

report::Document MontaPedidoGrafico(const QString &modelo, const db::RowSet &dados,
                                    const QString &usuario)
{
    // The template is built first, so an unknown design name throws before any row is converted.
    const report::ReportTemplate t = ModeloImpressaoGrafica(modelo);
    const bool comUsuario = ModeloImprimeUsuario(modelo);
    std::vector<report::Row> linhas;
    linhas.reserve(std::size_t(dados.rows.size()));
    for (const QVariantList &valores : dados.rows) {
        report::Row row;
        // Values are keyed by column name from here on, which is how the design's fields find
        // them. value() yields a null for a row shorter than the column list instead of reading
        // past its end.
        for (qsizetype c = 0; c < dados.columns.size(); ++c)
            row.insert(dados.columns.at(c), valores.value(c));
        if (comUsuario)
            row.insert(QStringLiteral("USUARIO"), usuario);
        linhas.push_back(std::move(row));
    }
    return report::runTemplate(t, linhas);
}

report::Document ImprimePedidoGrafico(db::Database &db, int empresa, int pedido,
                                      const QString &modelo, const QString &usuario)
{
    // The order is loaded before the design name is looked at, so an unknown name is reported only
    // after the queries have run.
    return MontaPedidoGrafico(modelo, CarregaDadosPedido(db, empresa, pedido), usuario);
}

void GravaPedidoGraficoPdf(db::Database &db, int empresa, int pedido, const QString &modelo,
                           const QString &usuario, const QString &caminho)
{
    // The document is complete before writePdf() is entered, so a failed query or an unknown
    // design throws before anything is written to `caminho`.
    report::writePdf(ImprimePedidoGrafico(db, empresa, pedido, modelo, usuario), caminho,
                     QStringLiteral("Pedido de Venda %1").arg(pedido));
}

} // namespace tarvo::sales
