#include "logistics/regras/mercadorias_carregamento_relatorios.h"

#include "framework/core/fixed_width.h"
#include "framework/core/format_float.h"
#include "framework/db/customer_key.h"
#include "framework/db/database.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "framework/report/text_metrics.h"
#include "logistics/regras/mercadorias_carregamento_rotinas.h"

#include <QSqlQuery>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

using report::Align;
using report::Band;

const QString mascaraQtd = u"#,0.000;-#,0.000"_s;
const QString mascaraSintetico = u"#,###0.000"_s;
const QString sistemaErp = u":: ERP - Tarvo ::"_s;
const QString sistemaConversao = u":: Tarvo ::"_s;

report::Font normal(double pontos = 9) { return report::reportFont(pontos); }
report::Font negrito(double pontos = 9) { return report::reportFont(pontos, true); }
report::Font fixa(double pontos = 8, bool bold = false) { return report::fixedFont(pontos, bold); }

double largura() { return report::PageSetup::a4().contentWidthMm(); }

// The fixed-width lines of the synthetic layouts are 8-point text in the fixed face: a column
// starting at character `c` of those lines, measured in the face the pages are drawn with.
double col(double c)
{
    static const double caractere = report::textWidthMm(QString(100, u'0'), fixa()) / 100;
    return c * caractere;
}

// The last item added: right-aligned, or printed through a pattern.
Band &direita(Band &b)
{
    b.elements().back().element.align = Align::Right;
    return b;
}
Band &padrao(Band &b, const QString &pattern)
{
    b.elements().back().pattern = pattern;
    return b;
}

// The header every layout shares: the system line, "Emissão :" with the date and time,
// "Página :" with the page number and the title; returns the height it takes.
double cabecalhoComum(Band &b, const QString &sistema, const QString &titulo,
                      const QDateTime &emissao, const QString &rotuloPagina = u"Página :"_s)
{
    const double w = largura();
    b.text(0, 0, sistema, negrito())
        .text(w - 60, 0, u"Emissão :"_s, negrito())
        .text(w - 42, 0, emissao.toString(u"dd/MM/yyyy hh:mm:ss"_s), normal())
        .text(w - 60, 4.5, rotuloPagina, negrito())
        .pageNumber(w - 42, 4.5, 42, u"%1"_s, Align::Left, normal())
        .text(0, 9.5, titulo, negrito(11), Align::Center, w);
    return 15.5;
}

report::Row linhaDe(const db::RowSet &rs, qsizetype i)
{
    report::Row row;
    for (qsizetype c = 0; c < rs.columns.size(); ++c)
        row.insert(rs.columns.at(c), rs.rows.at(i).value(c));
    return row;
}

QString textoDe(const db::RowSet &rs, const QString &coluna)
{
    return rs.isEmpty() ? QString() : rs.value(0, coluna).toString().trimmed();
}

// "code - trade name - corporate name".
QString clienteTexto(const report::Row &row)
{
    return row.value(u"COD_CLI"_s).toString() + u" - "_s +
           row.value(u"NOME_FANTASIA"_s).toString().trimmed() + u" - "_s +
           row.value(u"RAZAO_SOCIAL"_s).toString().trimmed();
}

// The batch lines under the title of the two analytic layouts.
void loteVeiculo(Band &b, double y, const db::RowSet &rs, const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    b.text(0, y, u"Cód. Lote : "_s + QString::number(d.lote), negrito())
        .text(w - 80, y, u"Veículo   :"_s, negrito())
        .text(w - 60, y, textoDe(rs, u"VEICULO"_s), normal())
        .text(0, y + 4.5, u"Itinerário: "_s + d.itinerario.trimmed(), negrito())
        .text(w - 80, y + 4.5, u"Motorista :"_s, negrito())
        .text(w - 60, y + 4.5, textoDe(rs, u"MOTORISTA"_s), normal())
        .line(0, y + 9.5, w, y + 9.5);
}

} // namespace

report::Document RelatorioAnaliticoII(const db::RowSet &linhas, const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    report::BandReport r;
    Band &topo = r.pageHeader();
    const double y = cabecalhoComum(topo, sistemaErp,
                                    u"Relação Analítica de Pedidos para Carregamento"_s, d.emissao);
    loteVeiculo(topo, y, linhas, d);
    topo.height(y + 11);

    r.setGroup(u"COD_PED"_s).keepTogether = true;
    Band &ped = r.groupHeader();
    ped.height(21)
        .text(0, 1, u"Pedido  :"_s, negrito())
        .field(17, 1, 25, u"COD_PED"_s)
        .text(45, 1, u"NF :"_s, negrito())
        .named(u"rotuloNF"_s)
        .field(53, 1, 25, u"NF"_s)
        .text(80, 1, u"OBS :"_s, negrito())
        .field(91, 1, 70, u"OBS"_s)
        .text(163, 1, u"Mv. Vda:"_s, negrito())
        .field(179, 1, 11, u"TIPO_MOVTO"_s)
        .text(0, 5.5, u"Cliente :"_s, negrito())
        .field(19, 5.5, 140, u"CLIENTE_TXT"_s)
        .text(163, 5.5, u"Vend.:"_s, negrito())
        .field(179, 5.5, 11, u"COD_VEND"_s)
        .text(0, 10, u"Endereço:"_s, negrito())
        .field(19, 10, 171, u"ENDERECO"_s)
        .text(0, 15, u"Produto"_s, negrito())
        .text(100, 15, u"Qtd"_s, negrito(), Align::Right, 26)
        .text(130, 15, u"Fator Conv  Padrão Enc."_s, negrito())
        .line(0, 20, w, 20);
    ped.beforePrint([](Band &b, const report::Row &row) {
        b.show(u"rotuloNF"_s, !row.value(u"NF"_s).isNull());
    });
    r.detail()
        .height(4.5)
        .field(0, 0, 14, u"COD_PROD"_s)
        .field(15, 0, 72, u"DESCRICAO_1"_s)
        .field(89, 0, 10, u"UNID"_s)
        .field(100, 0, 26, u"QTD"_s, mascaraQtd, Align::Right)
        .field(130, 0, 12, u"FATOR_QTD"_s, QString(), Align::Right)
        .field(143, 0, 10, u"FATOR_UND"_s)
        .field(154, 0, 12, u"PE_QTD"_s, QString(), Align::Right)
        .field(167, 0, 10, u"PE_UND"_s)
        .text(178, 0, u"[____]"_s, normal());
    r.groupFooter()
        .height(7)
        .line(0, 0.5, w, 0.5)
        .text(100, 1.5, u"Total Fator :"_s, negrito())
        .sum(130, 1.5, 12, u"FATOR_QTD"_s, QString(), negrito());
    direita(r.groupFooter());
    r.summary()
        .height(10)
        .line(0, 1, w, 1)
        .text(0, 2.5, u"Peso Líquido Total:"_s, negrito())
        .sum(35, 2.5, 30, u"PESO_LIQ"_s, mascaraQtd, normal());
    direita(r.summary())
        .text(80, 2.5, u"Peso Bruto Total:"_s, negrito())
        .sum(112, 2.5, 30, u"PESO_BRUTO"_s, mascaraQtd, normal());
    direita(r.summary());

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDe(linhas, i);
        row.insert(u"CLIENTE_TXT"_s, clienteTexto(row));
        run.addRow(row);
    }
    return run.finish();
}

report::Document RelatorioAnaliticoIII(const db::RowSet &linhas, const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    report::BandReport r;
    Band &topo = r.pageHeader();
    const double y = cabecalhoComum(topo, sistemaErp,
                                    u"Relação Analítica de Pedidos para Carregamento"_s, d.emissao);
    loteVeiculo(topo, y, linhas, d);
    topo.height(y + 11);

    const auto totais = [](Band &b, const QString &rotulo) -> Band & {
        b.text(80, 1.5, rotulo, negrito())
            .sum(120, 1.5, 25, u"QTD"_s, mascaraQtd, negrito());
        direita(b).sum(150, 1.5, 28, u"QTD_CAIXAS"_s, mascaraQtd, negrito());
        return padrao(direita(b), u"%1 CX"_s);
    };
    r.setGroup(u"COD_CLI"_s).keepTogether = true;
    r.groupHeader()
        .height(15)
        .text(0, 1, u"Cliente :"_s, negrito())
        .field(19, 1, 140, u"CLIENTE_TXT"_s)
        .text(163, 1, u"Vend.:"_s, negrito())
        .field(179, 1, 11, u"COD_VEND"_s)
        .text(0, 5.5, u"Endereço:"_s, negrito())
        .field(19, 5.5, 171, u"ENDERECO"_s)
        .text(0, 10, u"Telefone:"_s, negrito())
        .field(19, 10, 100, u"TELEFONES"_s);
    totais(r.groupFooter().height(8).line(0, 0.5, w, 0.5), u"Totais do Cliente: "_s);

    report::GroupLevel &pedido = r.addGroup(u"COD_PED"_s);
    pedido.grouping.keepTogether = true;
    pedido.header.height(11)
        .text(5, 1, u"Pedido: "_s, negrito())
        .field(20, 1, 25, u"COD_PED"_s)
        .text(48, 1, u"NF: "_s, negrito())
        .field(56, 1, 25, u"NF"_s)
        .text(84, 1, u"OBS: "_s, negrito())
        .field(95, 1, 65, u"OBS"_s)
        .text(162, 1, u"Mv. Vda: "_s, negrito())
        .field(178, 1, 12, u"TIPO_MOVTO"_s)
        .text(5, 6, u"Produto"_s, negrito())
        .text(20, 6, u"Descrição"_s, negrito())
        .text(95, 6, u"Fator Conv."_s, negrito())
        .text(120, 6, u"Qtd"_s, negrito(), Align::Right, 25)
        .text(150, 6, u"Caixas"_s, negrito(), Align::Right, 28)
        .line(5, 10.5, w, 10.5);
    totais(pedido.footer.height(7).line(5, 0.5, w, 0.5), u"Totais do Pedido: "_s);

    r.detail()
        .height(4.5)
        .field(5, 0, 14, u"COD_PROD"_s)
        .field(20, 0, 73, u"DESCRICAO"_s)
        .field(95, 0, 12, u"FATOR_QTD"_s, mascaraQtd, Align::Right)
        .field(108, 0, 10, u"FATOR_UND"_s)
        .field(120, 0, 25, u"QTD"_s, mascaraQtd, Align::Right)
        .field(150, 0, 28, u"QTD_CAIXAS"_s, mascaraQtd, Align::Right);
    padrao(r.detail(), u"%1 CX"_s).text(180, 0, u"[____]"_s, normal());

    Band &fim = r.summary();
    fim.height(30)
        .line(0, 0.5, w, 0.5)
        .text(0, 1.5, u"Total de Entregas: "_s + textoDe(linhas, u"QTD_ENTREGA"_s), negrito());
    totais(fim, u"Totais: "_s);
    fim.text(0, 15, u"CONFERIDO POR: "_s, negrito())
        .line(30, 19, 90, 19)
        .text(100, 15, u"ORIENTADO POR: "_s, negrito())
        .line(130, 19, w, 19);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDe(linhas, i);
        row.insert(u"CLIENTE_TXT"_s, clienteTexto(row));
        run.addRow(row);
    }
    return run.finish();
}

report::Document RelatorioAvulsos(const db::RowSet &linhas, const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    const QString mascara = mascaraSintetico;
    report::BandReport r;
    Band &topo = r.pageHeader();
    const double y = cabecalhoComum(
        topo, sistemaErp, u"Relação de Produtos Avulsos (Unidade de Venda Padrão)"_s, d.emissao);
    topo.text(0, y, u"Lote:"_s, negrito())
        .text(12, y, QString::number(d.lote), normal())
        .text(60, y, u"Usuário:"_s, negrito())
        .text(76, y, d.usuario, normal())
        .line(0, y + 5, w, y + 5)
        .height(y + 6);

    const auto pesos = [&mascara](Band &b, const QString &rotulo) {
        b.text(0, 1.5, rotulo, negrito())
            .text(60, 1.5, u"Líquido:"_s, negrito())
            .sum(76, 1.5, 30, u"PESO_LIQUIDO_TOTAL"_s, mascara, normal());
        direita(b)
            .text(120, 1.5, u"Bruto:"_s, negrito())
            .sum(134, 1.5, 30, u"PESO_BRUTO_TOTAL"_s, mascara, normal());
        direita(b);
    };
    r.setGroup(u"DESC_SETOR"_s).keepTogether = true;
    r.groupHeader()
        .height(11)
        .text(0, 1, u"Setor de Estoque: "_s, negrito())
        .field(34, 1, 118, u"DESC_SETOR"_s, QString(), Align::Left, negrito())
        .text(5, 6, u"Produto"_s, negrito())
        .text(120, 6, u"Unidade"_s, negrito())
        .text(140, 6, u"Quantidade"_s, negrito(), Align::Right, 40)
        .line(0, 10.5, w, 10.5);
    r.groupFooter().height(8).line(0, 0.5, w, 0.5);
    pesos(r.groupFooter(), u"Total Peso Setor"_s);

    // One line per product, in its group's footer; the order rows themselves do not print.
    report::GroupLevel &produto = r.addGroup(u"COD_PROD"_s);
    produto.footer.height(4.5)
        .field(5, 0, 112, u"DESC_PROD"_s)
        .field(120, 0, 18, u"PE_UNID"_s)
        .sum(140, 0, 40, u"RESTO"_s, mascara, normal());
    direita(produto.footer);

    r.summary().height(8).line(0, 0.5, w, 0.5);
    pesos(r.summary(), u"Total Peso Geral"_s);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

namespace {

QString pesoKit(const QVariant &valor, const QVariant &unidade)
{
    if (valor.isNull())
        return QString();
    const bool gramas = unidade.toString().trimmed() == u"GR"_s;
    return formatFloat(gramas ? u"#,0;-#,0"_s : mascaraQtd, valor.toDouble()) + u" "_s +
           unidade.toString().trimmed();
}

} // namespace

report::Document RelatorioMontagemKits(const db::RowSet &linhas, const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    report::BandReport r;
    Band &topo = r.pageHeader();
    const double y = cabecalhoComum(topo, sistemaErp,
                                    u":: Separação de Mercadorias - Montagem de Kits ::"_s,
                                    d.emissao, u"Página  :"_s);
    topo.text(0, y, u"Lote : "_s + d.loteTexto.trimmed() + u" - "_s + d.itinerario.trimmed(),
              negrito())
        .text(w - 60, y, u"Usuário :"_s, negrito())
        .text(w - 42, y, d.usuario, normal())
        .line(0, y + 5, w, y + 5)
        .height(y + 6);

    r.setGroup(u"COD_PED"_s).newPagePerGroup = true;
    r.groupHeader()
        .height(15)
        .text(0, 1, u"Cliente :"_s, negrito())
        .field(19, 1, 170, u"CLIENTE"_s)
        .text(0, 5.5, u"Cidade  :"_s, negrito())
        .field(19, 5.5, 100, u"CIDADE"_s)
        .text(0, 10, u"Pedido de Venda :"_s, negrito())
        .field(34, 10, 30, u"COD_PED"_s)
        .text(100, 10, u"Data de Entrega :"_s, negrito())
        .field(133, 10, 30, u"DT_ENTREGA"_s, u"dd/MM/yyyy"_s);
    r.groupFooter()
        .height(14)
        .box(0, 1, w, 12)
        .text(2, 2, u"Obs.:"_s, negrito())
        .memo(13, 2, w - 15, u"OBS"_s, normal());

    report::GroupLevel &kit = r.addGroup(u"COD_KIT"_s);
    kit.grouping.keepTogether = true;
    kit.header.height(13)
        .box(0, 1, w, 6)
        .field(2, 2, w - 4, u"DESCRICAO_KIT"_s, QString(), Align::Left, negrito())
        .text(0, 8, u"Qtd"_s, negrito(), Align::Right, 16)
        .text(19, 8, u"Unid"_s, negrito())
        .text(32, 8, u"Produto"_s, negrito())
        .text(125, 8, u"Peso Liq"_s, negrito(), Align::Right, 30)
        .text(158, 8, u"Peso Bruto"_s, negrito(), Align::Right, 32)
        .line(0, 12.5, w, 12.5);
    kit.footer.height(7)
        .line(0, 0.5, w, 0.5)
        .text(0, 1.5, u"Qtde Kits :"_s, negrito())
        .field(20, 1.5, 20, u"QTD_KIT"_s)
        .text(110, 1.5, u"Peso por Kit:"_s, negrito())
        .sum(158, 1.5, 32, u"PESO_KIT"_s, mascaraQtd, negrito());
    direita(kit.footer);

    report::GroupLevel &produto = r.addGroup(u"CHAVE_PRODUTO"_s);
    produto.header.height(4.5)
        .field(0, 0, 16, u"QTD_PROD"_s, mascaraQtd, Align::Right)
        .field(19, 0, 12, u"UNID"_s)
        .field(32, 0, 92, u"PRODUTO"_s)
        .field(125, 0, 30, u"PESO_LIQ_TXT"_s, QString(), Align::Right)
        .field(158, 0, 32, u"PESO_BRUTO_TXT"_s, QString(), Align::Right);

    Band &lote = r.detail();
    lote.height(4.5)
        .text(32, 0, u"Lote:"_s, negrito())
        .field(42, 0, 30, u"NUM_LOTE"_s)
        .text(75, 0, u"Validade:"_s, negrito())
        .field(93.5, 0, 25, u"DT_VALIDADE"_s, u"dd/MM/yyyy"_s)
        .text(125, 0, u"Qtd:"_s, negrito())
        .field(135, 0, 20, u"QTD_TOT_PROD_KIT"_s, mascaraQtd, Align::Right);
    // A product without stock lots prints its line alone.
    lote.beforePrint([](Band &b, const report::Row &row) {
        if (!row.value(u"NUM_LOTE"_s).isNull())
            return;
        b.height(0);
        for (report::BandItem &item : b.elements())
            item.visible = false;
    });

    report::ReportRun run(r);
    QString anterior;
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDe(linhas, i);
        const QString chave = row.value(u"COD_PED"_s).toString() + u"/"_s +
                              row.value(u"COD_KIT"_s).toString() + u"/"_s +
                              row.value(u"ITEM_KIT"_s).toString();
        row.insert(u"CHAVE_PRODUTO"_s, chave);
        // The kit's weight counts each product once, whatever its number of lots.
        row.insert(u"PESO_KIT"_s, chave == anterior ? 0.0 : row.value(u"PESO_BRUTO_REAL"_s).toDouble());
        row.insert(u"PESO_LIQ_TXT"_s,
                   pesoKit(row.value(u"PESO_LIQ"_s), row.value(u"UNID_PESO_LIQ"_s)));
        row.insert(u"PESO_BRUTO_TXT"_s,
                   pesoKit(row.value(u"PESO_BRUTO"_s), row.value(u"UNID_PESO_BRUTO"_s)));
        anterior = chave;
        run.addRow(row);
    }
    return run.finish();
}

db::RowSet FiltraConversao(const db::RowSet &linhas, const QString &letra)
{
    const QString coluna = letra == u"C"_s ? u"QTD_CC"_s : u"RESTO_QTD"_s;
    db::RowSet out;
    out.columns = linhas.columns;
    for (qsizetype i = 0; i < linhas.size(); ++i)
        if (linhas.value(i, coluna).toDouble() > 0)
            out.rows << linhas.rows.at(i);
    return out;
}

namespace {

// The fixed-width lines the synthetic layouts open with, in 8 points, under the common header.
double blocoSintetico(Band &b, double y, const QStringList &linhas)
{
    for (const QString &l : linhas) {
        b.text(0, y, l, fixa());
        y += 3.8;
    }
    return y;
}

Band &resumoPedidosClientes(Band &b, double y, const db::RowSet &rs, const QString &pedidos,
                            const QString &clientes)
{
    const double w = largura();
    return b.text(0, y, pedidos, fixa(8, true))
        .textBlock(0, y + 4, w, textoDe(rs, u"PEDIDOS"_s), fixa())
        .text(0, y + 9, clientes, fixa(8, true))
        .textBlock(0, y + 13, w, textoDe(rs, u"CLIENTES"_s), fixa());
}

} // namespace

report::Document RelatorioSinteticoIIIConversao(const db::RowSet &linhas, const QString &letra,
                                                const DadosFaixasMercCarreg &d)
{
    const bool completa = letra == u"C"_s;
    const QString S(99, u'-');
    report::BandReport r;
    r.setPageHeaderFromSecondPage(true);
    const QString titulo = u"Relação Sintética de Mercadorias para Separação"_s;
    const auto L = [](const QString &t, int n) { return CompletaEspacos(t, n, u"D"_s); };
    const auto R = [](const QString &t, int n) { return CompletaEspacos(t, n, u"E"_s); };
    QString colunas = L(u"CÓDIGO"_s, 8) + L(u"DESCRIÇÃO"_s, 48) + R(u"TOTAL"_s, 12) + u" UN"_s;
    if (completa)
        colunas += u" "_s + R(u"P.ENC"_s, 10) + u" "_s + R(u"FATOR"_s, 10);
    Band &t = r.title();
    double y = cabecalhoComum(t, sistemaConversao, titulo, d.emissao, u"Página : "_s);
    y = blocoSintetico(
        t, y,
        {u":: Tarvo :: RELAÇÃO SINTÉTICA DE MERCADORIAS PARA CARREGAMENTO"_s,
         u"LOTE : "_s + textoDe(linhas, u"COD_LOTE"_s) + u"    EMISSÃO : "_s +
             d.emissao.toString(u"dd/MM/yyyy"_s),
         u"ITINERÁRIO : "_s + textoDe(linhas, u"ITNDES"_s) + u"    VEÍCULO : "_s +
             textoDe(linhas, u"MODELO"_s),
         u"PEDIDOS : "_s + d.situacao, S, colunas, S});
    t.height(y + 1);
    Band &p = r.pageHeader();
    y = cabecalhoComum(p, sistemaConversao, titulo, d.emissao, u"Página : "_s);
    p.height(blocoSintetico(p, y, {S, colunas, S}) + 1);

    Band &det = r.detail();
    det.height(3.8)
        .field(col(0), 0, col(7), u"COD_PROD"_s, QString(), Align::Left, fixa())
        .field(col(8), 0, col(47), u"DESCRICAO"_s, QString(), Align::Left, fixa())
        .field(col(56), 0, col(12), completa ? u"QTD_CC"_s : u"RESTO_QTD"_s, mascaraQtd,
               Align::Right, fixa())
        .field(col(69), 0, col(3), u"UNID"_s, QString(), Align::Left, fixa());
    if (completa)
        det.field(col(72), 0, col(6), u"PE"_s, u"#0"_s, Align::Right, fixa())
            .field(col(79), 0, col(3), u"PE_UND"_s, QString(), Align::Left, fixa())
            .field(col(83), 0, col(6), u"RESTO_FATOR"_s, u"#0"_s, Align::Right, fixa())
            .field(col(90), 0, col(3), u"FATOR_UND"_s, QString(), Align::Left, fixa());

    Band &fim = r.summary();
    fim.height(28)
        .text(0, 0, S, fixa())
        .text(0, 4, u"PESO LÍQUIDO (Total do Lote)"_s, fixa(8, true))
        .sum(60, 4, 30, u"PESO_LIQUIDO_TOTAL"_s, mascaraQtd, fixa());
    direita(fim)
        .text(100, 4, u"PESO BRUTO (Total do Lote)"_s, fixa(8, true))
        .sum(150, 4, 30, u"PESO_BRUTO_TOTAL"_s, mascaraQtd, fixa());
    direita(fim).text(0, 8, S, fixa());
    resumoPedidosClientes(fim, 12, linhas, u"----- RELAÇÃO DOS PEDIDOS  -----"_s,
                          u"----- RELAÇÃO DOS CLIENTES -----"_s);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        run.addRow(linhaDe(linhas, i));
    return run.finish();
}

report::Document RelatorioSinteticoTela(const db::RowSet &linhas, const DadosFaixasMercCarreg &d)
{
    const QString S(86, u'-');
    const QString titulo = u"Relação Sintética de Mercadorias para Separação"_s;
    const QString colunas =
        u"CODIGO  DESCRICAO                              UN      VOLUME    QUANTID."_s;
    report::BandReport r;
    r.setPageHeaderFromSecondPage(true);
    Band &t = r.title();
    double y = cabecalhoComum(t, sistemaErp, titulo, d.emissao);
    y = blocoSintetico(
        t, y,
        {u":: ERP TARVO :: RELACAO SINTETICA DE MERCADORIAS PARA CARREGAMENTO"_s,
         u"LOTE    : "_s + textoDe(linhas, u"COD_LOTE"_s) + u"    EMISSAO : "_s +
             d.emissao.toString(u"dd/MM/yyyy"_s),
         u"ITINERARIO : "_s + textoDe(linhas, u"ITNDES"_s) + u"    VEICULO : "_s +
             textoDe(linhas, u"MODELO"_s),
         S, colunas, S});
    t.height(y + 1);
    Band &p = r.pageHeader();
    y = cabecalhoComum(p, sistemaErp, titulo, d.emissao);
    p.height(blocoSintetico(p, y, {S, colunas, S}) + 1);

    if (d.ordemSetor) {
        r.setGroup(u"COD_SET"_s).keepTogether = true;
        r.groupHeader()
            .height(8)
            .field(0, 0, 140, u"SETOR_ESTOQUE"_s, QString(), Align::Left, fixa(8, true))
            .text(0, 3.8, S, fixa());
        r.groupFooter()
            .height(12)
            .text(0, 0, S, fixa())
            .sum(0, 3.8, 70, u"UM"_s, u"0"_s, fixa());
        padrao(r.groupFooter(), u"TOTAL DE REGISTROS: %1"_s)
            .sum(80, 3.8, 70, u"QTD"_s, mascaraSintetico, fixa());
        padrao(r.groupFooter(), u"TOTAL QTDE: %1"_s).text(0, 7.6, S, fixa());
    }
    // Under "CODIGO", "DESCRICAO", "UN", "VOLUME" (pack size and unit) and "QUANTID.".
    r.detail()
        .height(3.8)
        .field(col(0), 0, col(7), u"COD_PROD"_s, QString(), Align::Left, fixa())
        .field(col(8), 0, col(38), u"DESCRICAO"_s, QString(), Align::Left, fixa())
        .field(col(47), 0, col(5), u"UNID"_s, QString(), Align::Left, fixa())
        .field(col(52), 0, col(6), u"PE_QTD"_s, QString(), Align::Right, fixa())
        .field(col(59), 0, col(3), u"PE_UND"_s, QString(), Align::Left, fixa())
        .field(col(62), 0, col(11), u"QTD"_s, mascaraSintetico, Align::Right, fixa());

    Band &fim = r.summary();
    fim.height(28)
        .sum(0, 1, 70, u"PESO_LIQUIDO_TOTAL"_s, mascaraSintetico, fixa());
    padrao(fim, u"PESO LIQUIDO: %1"_s).sum(80, 1, 70, u"PESO_BRUTO_TOTAL"_s, mascaraSintetico, fixa());
    padrao(fim, u"PESO BRUTO: %1"_s).text(0, 4.8, S, fixa());
    resumoPedidosClientes(fim, 9, linhas, u"----- RELAÇÃO DOS PEDIDOS  -----"_s,
                          u"----- RELAÇÃO DOS CLIENTES -----"_s);

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDe(linhas, i);
        row.insert(u"UM"_s, 1);
        run.addRow(row);
    }
    return run.finish();
}

namespace {

struct PedidoSintII {
    qlonglong codPed = 0;
    qlonglong nf = 0;
    QString cliente;
};

// The batch's finalised orders with their customers; with invoices only, those with one.
QList<PedidoSintII> pedidosSinteticoII(db::Database &db, int company, int lote, bool somenteNF)
{
    // The customer by its code's index (db::customerCompany).
    QSqlQuery q = db.exec(u"SELECT P.COD_PED, P.NF, P.COD_CLI, C.NOME_FANTASIA FROM PV_PEDIDO P"
                          " LEFT JOIN TCLIENTES C ON "_s +
                              db::customerCompany(db, u"C"_s) +
                              u" = P.COD_EMP AND C.COD_CLI = P.COD_CLI"
                              " WHERE P.COD_EMP = ? AND P.COD_LOTE = ? AND P.SITUACAO = 'F'"_s,
                          {company, lote});
    QList<PedidoSintII> out;
    while (q.next()) {
        PedidoSintII p{q.value(0).toLongLong(), q.value(1).toLongLong(),
                       q.value(2).toString() + u" - "_s + q.value(3).toString().trimmed()};
        if (!somenteNF || p.nf != 0)
            out << p;
    }
    // Sorted here, as the batch's other order lists are.
    std::sort(out.begin(), out.end(), [somenteNF](const PedidoSintII &a, const PedidoSintII &b) {
        return somenteNF ? std::pair(a.nf, a.codPed) < std::pair(b.nf, b.codPed)
                         : a.codPed < b.codPed;
    });
    return out;
}

} // namespace

report::Document RelatorioSinteticoIITela(db::Database &db, int company, const db::RowSet &linhas,
                                          const DadosFaixasMercCarreg &d)
{
    const double w = largura();
    const bool somenteNF = SomenteNFSinteticoII(db, company);
    const QString caixa = d.ordemSetor ? u"PE_QTD"_s : u"VOL_CAIXAS"_s;
    const QString caixaUnid = d.ordemSetor ? u"PE_UND"_s : u"UNID_VOL_CAIXAS"_s;
    report::BandReport r;
    Band &topo = r.pageHeader();
    double y = cabecalhoComum(topo, sistemaErp,
                              u":: Relação Sintética de Mercadorias para Carregamento ::"_s,
                              d.emissao);
    topo.text(0, y, u"Lote:"_s, negrito())
        .text(12, y, textoDe(linhas, u"COD_LOTE"_s), normal())
        .text(40, y, u"Itinerário:"_s, negrito())
        .text(60, y, textoDe(linhas, u"ITNDES"_s), normal())
        .text(130, y, u"Veículo:"_s, negrito())
        .text(146, y, textoDe(linhas, u"MODELO"_s), normal());
    y += 5;
    topo.text(0, y, u"Código"_s, negrito())
        .text(16, y, u"Descrição"_s, negrito())
        .text(92, y, d.ordemSetor ? u"Caixa"_s : u"Caixas"_s, negrito(), Align::Right, 23)
        .text(124, y, u"Unidades"_s, negrito(), Align::Right, 20)
        .text(146, y, u"Peso Líquido"_s, negrito(), Align::Right, 22)
        .text(170, y, u"Peso Bruto"_s, negrito(), Align::Right, 20)
        .line(0, y + 4.5, w, y + 4.5)
        .height(y + 5.5);

    if (d.ordemSetor) {
        r.setGroup(u"COD_SET"_s);
        r.groupHeader()
            .height(5)
            .text(0, 0.5, u"Setor:"_s, negrito())
            .field(12, 0.5, 150, u"SETOR_TXT"_s, QString(), Align::Left, negrito());
    }
    r.detail()
        .height(5)
        .field(0, 0, 15, u"COD_PROD"_s)
        .field(16, 0, 75, u"DESCRICAO"_s)
        .field(92, 0, 14, caixa, QString(), Align::Right)
        .field(107, 0, 9, caixaUnid)
        .field(124, 0, 20, u"QTD"_s, mascaraSintetico, Align::Right)
        .field(146, 0, 22, u"PESO_LIQUIDO_TOTAL"_s, mascaraSintetico, Align::Right)
        .field(170, 0, 20, u"PESO_BRUTO_TOTAL"_s, mascaraSintetico, Align::Right)
        .line(0, 4.5, w, 4.5, 0.1);

    const QList<PedidoSintII> pedidos = pedidosSinteticoII(db, company, d.lote, somenteNF);
    QStringList lista;
    for (const PedidoSintII &p : pedidos)
        lista << CompletaEspacos(p.cliente, 60, u"D"_s) + u"  "_s +
                     QString::number(somenteNF ? p.nf : p.codPed);
    Band &fim = r.summary();
    fim.height(20)
        .text(0, 1, u"Totais:"_s, negrito())
        .sum(92, 1, 14, caixa, mascaraSintetico, negrito());
    direita(fim).sum(124, 1, 20, u"QTD"_s, mascaraSintetico, negrito());
    direita(fim).sum(146, 1, 22, u"PESO_LIQUIDO_TOTAL"_s, mascaraSintetico, negrito());
    direita(fim).sum(170, 1, 20, u"PESO_BRUTO_TOTAL"_s, mascaraSintetico, negrito());
    direita(fim)
        .text(0, 7, somenteNF ? u":: Relação dos Clientes e Notais Fiscais ::"_s
                              : u":: Relação dos Clientes e Pedidos ::"_s,
              negrito(10), Align::Center, w)
        .text(0, 12, u"Cliente"_s, fixa(8, true))
        .text(105.6, 12, somenteNF ? u"NF"_s : u"PD"_s, fixa(8, true))
        .textBlock(0, 16, w, lista.join(u'\n'), fixa());

    report::ReportRun run(r);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        report::Row row = linhaDe(linhas, i);
        row.insert(u"SETOR_TXT"_s, row.value(u"COD_SET"_s).toString() + u" - "_s +
                                       row.value(u"SETOR_ESTOQUE"_s).toString().trimmed());
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
