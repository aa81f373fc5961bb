// The prints of the price-change history: the grouped report and the shelf labels.

#include "framework/core/errors.h"
#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "framework/report/band_report.h"
#include "framework/report/standard_header.h"
#include "logistics/etiqueta_gondola.h"
#include "logistics/impressao_etiquetas.h"
#include "pricing/hist_alt_prc.h"

#include <QSqlQuery>

namespace tarvo::pricing {

namespace {

using report::Align;
using report::reportFont;

const QString kMoney = QStringLiteral("#,0.00;-#,0.00");
const QString kQuantity = QStringLiteral("#,0.000;-#,0.000");
const QString kPromoMoney = QStringLiteral("$#,0.00;-$#,0.00");
const QString kLabelMoney = QStringLiteral("#,0.00;(#,0.00)");

const QStringList kGroupings{QStringLiteral("Produto"),       QStringLiteral("Lista de Preços"),
                             QStringLiteral("Fabricante"),    QStringLiteral("Classe"),
                             QStringLiteral("Setor Estoque"), QStringLiteral("Setor Balança")};

QString text(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

// The page header: system, issue, page, title, the filters, the grouping and the period.
void putHeader(report::Band &band, double width, const CabecalhoHistAltPrc &c)
{
    const report::Font b8 = reportFont(8, true), f8 = reportFont(8);
    const FiltrosHistAltPrc &f = c.filtros;
    band.text(0, 0, QStringLiteral(":: ERP - Tarvo ::"), b8, Align::Left, 80)
        .text(width - 62, 0, QStringLiteral("Emissão:"), b8, Align::Left, 16)
        .text(width - 46, 0, c.emissao.toString(QStringLiteral("dd/MM/yyyy hh:mm:ss")), f8,
              Align::Left, 46)
        .text(width - 62, 4, QStringLiteral("Página:"), b8, Align::Left, 16)
        .pageNumber(width - 46, 4, 46, QStringLiteral("%1"), Align::Left, f8)
        .text(0, 9, QStringLiteral(":: Alterações de Preços ::"), reportFont(12, true),
              Align::Center, width);
    const QList<std::pair<QString, QString>> lines{
        {QStringLiteral("Fabricante:"), f.fabricantes},
        {QStringLiteral("Classe:"), f.classes},
        {QStringLiteral("Setor de Estoque:"), f.setoresEstoque},
        {QStringLiteral("Setor de Balança:"), f.setoresBalanca},
        {QStringLiteral("Lista de Preços:"), f.listas},
        {QStringLiteral("Agrupamento:"), kGroupings.value(f.agrupamento)},
        {QStringLiteral("Período:"), f.periodoTexto},
    };
    double y = 16;
    for (const auto &l : lines) {
        band.text(0, y, l.first, b8, Align::Left, 30).text(30, y, l.second, f8, Align::Left,
                                                           width - 30);
        y += 3.6;
    }
    band.line(0, y + 0.5, width, y + 0.5).height(y + 1.5);
}

// One row of the report: the line of a change or, below a quantity-promotion change, its band.
report::Row rowOf(const db::RowSet &set, int i, bool promo)
{
    report::Row row;
    for (const QString &column : set.columns)
        row.insert(column, set.value(i, column));
    row.insert(QStringLiteral("_PROMO"), promo);
    row.insert(QStringLiteral("_PRODUTO"), text(set.value(i, QStringLiteral("COD_PROD"))));
    return row;
}

// The detail band: a line with the list (or the product) and its prices, or the promotion band.
void putDetail(report::Band &d, double width, bool productLines)
{
    const report::Font f8 = reportFont(8), b8 = reportFont(8, true);
    d.height(4.2).shade(0, 0, width, 4.2, true);
    if (productLines)
        d.field(10, 0.3, 25, QStringLiteral("COD_PROD_EXIBE"), {}, Align::Left, f8)
            .named(QStringLiteral("l1"))
            .field(36, 0.3, 80, QStringLiteral("PROD_DESC"), {}, Align::Left, f8)
            .named(QStringLiteral("l2"));
    else
        d.field(10, 0.3, 20, QStringLiteral("COD_LSTPRC"), {}, Align::Left, f8)
            .named(QStringLiteral("l1"))
            .field(31, 0.3, 85, QStringLiteral("LST_DESC"), {}, Align::Left, f8)
            .named(QStringLiteral("l2"));
    d.field(118, 0.3, 25, QStringLiteral("ITH_VR_VENDA"), kMoney, Align::Right, f8)
        .named(QStringLiteral("l3"))
        .field(145, 0.3, 25, QStringLiteral("IT_VR_VENDA"), kMoney, Align::Right, f8)
        .named(QStringLiteral("l4"))
        .field(172, 0.3, width - 172, QStringLiteral("FLAG_MSG"), {}, Align::Left, f8)
        .named(QStringLiteral("l5"))
        .field(10, 0.3, 30, QStringLiteral("FLAG_MSG"), {}, Align::Left, b8)
        .named(QStringLiteral("p1"))
        .text(42, 0.3, QStringLiteral("Qtd. Mín.:"), b8, Align::Left, 16)
        .named(QStringLiteral("p2"))
        .field(58, 0.3, 22, QStringLiteral("QTD_MIN"), kQuantity, Align::Right, f8)
        .named(QStringLiteral("p3"))
        .text(84, 0.3, QStringLiteral("Qtd. Máx.:"), b8, Align::Left, 16)
        .named(QStringLiteral("p4"))
        .field(100, 0.3, 22, QStringLiteral("QTD_MAX"), kQuantity, Align::Right, f8)
        .named(QStringLiteral("p5"))
        .text(126, 0.3, QStringLiteral("Vlr. Vda. Prom.:"), b8, Align::Left, 24)
        .named(QStringLiteral("p6"))
        .field(150, 0.3, 25, QStringLiteral("QTD_VLRVENDA"), kPromoMoney, Align::Right, f8)
        .named(QStringLiteral("p7"));
    d.beforePrint([](report::Band &band, const report::Row &row) {
        const bool promo = row.value(QStringLiteral("_PROMO")).toBool();
        for (int i = 1; i <= 5; ++i)
            band.show(QStringLiteral("l%1").arg(i), !promo);
        for (int i = 1; i <= 7; ++i)
            band.show(QStringLiteral("p%1").arg(i), promo);
    });
}

void putColumnTitles(report::Band &band, double y, double width, const QString &first)
{
    const report::Font b8 = reportFont(8, true);
    band.text(10, y, first, b8, Align::Left, 60)
        .text(118, y, QStringLiteral("Valor Anterior"), b8, Align::Right, 25)
        .text(145, y, QStringLiteral("Valor Atual"), b8, Align::Right, 25)
        .line(10, y + 4, width, y + 4);
}

} // namespace

report::Document MontaRelatorioHistAltPrc(const db::RowSet &linhas,
                                          const CabecalhoHistAltPrc &cabecalho)
{
    report::BandReport r(report::PageSetup::a4());
    const double width = r.setup().contentWidthMm();
    putHeader(r.pageHeader(), width, cabecalho);
    const report::Font b9 = reportFont(9, true), f9 = reportFont(9);
    const int grouping = cabecalho.filtros.agrupamento;

    r.setGroup(QStringLiteral("COD_GRUPO"));
    report::Band &g = r.groupHeader();
    if (grouping == 0) {
        g.height(10.5)
            .text(0, 1, QStringLiteral("Produto:"), b9, Align::Left, 18)
            .field(18, 1, 30, QStringLiteral("COD_GRUPO"), {}, Align::Left, b9)
            .field(50, 1, width - 50, QStringLiteral("GRUPO"), {}, Align::Left, f9);
        putColumnTitles(g, 6, width, QStringLiteral("Lista de Preços"));
        putDetail(r.detail(), width, false);
    } else if (grouping == 1) {
        g.height(10.5)
            .text(0, 1, QStringLiteral("Lista de Preços:"), b9, Align::Left, 28)
            .field(28, 1, 20, QStringLiteral("COD_LSTPRC"), {}, Align::Left, b9)
            .field(50, 1, width - 50, QStringLiteral("GRUPO"), {}, Align::Left, f9);
        putColumnTitles(g, 6, width, QStringLiteral("Produto"));
        putDetail(r.detail(), width, true);
    } else {
        g.height(6)
            .text(0, 1, kGroupings.value(grouping) + QStringLiteral(":"), b9, Align::Left, 28)
            .field(28, 1, 20, QStringLiteral("COD_GRUPO"), {}, Align::Left, b9)
            .field(50, 1, width - 50, QStringLiteral("GRUPO"), {}, Align::Left, f9);
        report::GroupLevel &p = r.addGroup(QStringLiteral("_PRODUTO"));
        p.header.height(10)
            .text(4, 0.5, QStringLiteral("Produto:"), b9, Align::Left, 18)
            .field(22, 0.5, 28, QStringLiteral("COD_PROD_EXIBE"), {}, Align::Left, b9)
            .field(50, 0.5, width - 50, QStringLiteral("PROD_DESC"), {}, Align::Left, f9);
        putColumnTitles(p.header, 5.5, width, QStringLiteral("Lista de Preços"));
        putDetail(r.detail(), width, false);
    }

    report::ReportRun run(r);
    const qsizetype tipo = linhas.requireColumn(QStringLiteral("TIPO"));
    for (int i = 0; i < linhas.rows.size(); ++i) {
        run.addRow(rowOf(linhas, i, false));
        if (linhas.rows.at(i).at(tipo).toInt() != 0)
            run.addRow(rowOf(linhas, i, true));
    }
    return run.finish();
}

QString LinhaPromocaoEtiqueta(const QVariant &qtdMinima, const QVariant &valorPromocao)
{
    if (qtdMinima.isNull() || qtdMinima.toDouble() <= 0)
        return QString();
    return QStringLiteral("Na compra de ") + formatFloat(kLabelMoney, qtdMinima.toDouble()) +
           QStringLiteral(" unidades, pague R$") +
           formatFloat(kLabelMoney, valorPromocao.toDouble()) + QStringLiteral(" cada!");
}

report::Document MontaEtiquetasGondola(const db::RowSet &linhas)
{
    // Landscape shelf label on paper of its own size, without margins.
    report::BandReport r(report::PageSetup::custom(100, 40).margins(0, 0, 0, 0));
    const double width = 100;
    r.setGroup(QStringLiteral("COD_PROD"));
    r.group(0).grouping.newPagePerGroup = true;
    r.detail()
        .height(38)
        .memo(4, 3, width - 8, QStringLiteral("DESC_PROD"), reportFont(12, true))
        .field(4, 16, width - 8, QStringLiteral("VR_VENDA"), kLabelMoney, Align::Center,
               reportFont(26, true))
        .field(4, 30, width - 8, QStringLiteral("_PROMOCAO"), {}, Align::Center,
               reportFont(9, true));
    for (report::BandItem &item : r.detail().elements()) {
        if (item.field == QLatin1String("DESC_PROD"))
            item.element.align = Align::Center;
    }
    report::ReportRun run(r);
    for (int i = 0; i < linhas.rows.size(); ++i) {
        report::Row row;
        for (const QString &column : linhas.columns)
            row.insert(column, linhas.value(i, column));
        row.insert(QStringLiteral("_PROMOCAO"),
                   LinhaPromocaoEtiqueta(linhas.value(i, QStringLiteral("QTD_MIN_PROMO_QTD")),
                                         linhas.value(i, QStringLiteral("VLR_VENDA_PROMO_QTD"))));
        run.addRow(row);
    }
    return run.finish();
}

namespace {

QString original(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

void labels(db::Database &db, int empresa, const CabecalhoHistAltPrc &c, ImpressaoHistAltPrc &out)
{
    const FiltrosHistAltPrc &f = c.filtros;
    int layout = 0;
    try {
        QSqlQuery q = db.exec(
            QStringLiteral("SELECT COD_LAYOUT FROM VD_LAYOUT_ETIQUETAS WHERE COD_EMP = ? AND "
                           "COD_DIV = ? AND TIPO_ETIQUETA = 3 ORDER BY COD_LAYOUT"),
            {empresa, f.filial});
        if (q.next())
            layout = q.value(0).toInt();
    } catch (const std::exception &e) {
        out = {{},
               QStringLiteral("ERRO ao pesquisar layout personalizado da etiqueta gôndola!\r "
                              "Msg.Original: ") +
                   original(e),
               QStringLiteral("E")};
        return;
    }
    db::RowSet rows;
    try {
        const PRC_ERP_CONS_HISTALTPRC_Args h = ParametrosHistAltPrc(empresa, f);
        const QString lists = MontaListaFiltro(f.listas, true);
        rows = logistics::PRC_ERP_CONS_ETIQUETA_GONDOLA(
            db, {.PCOD_EMP = empresa,
                 .PCOD_PROD = 0,
                 .PCOD_LSTPRC = lists == QLatin1String("('')") ? QString()
                                                                : lists.mid(2, lists.size() - 4),
                 .PTIPO = 2,
                 .PFABRIC = h.PFABRIC,
                 .PCLASSE = h.PCLASSE,
                 .PSET_ESTOQ = h.PSET_ESTOQ,
                 .PSET_BLNC = h.PSET_BLNC,
                 .PDT_INI = h.PDT_INI,
                 .PDT_FIM = h.PDT_FIM});
    } catch (const std::exception &e) {
        out = {{},
               QStringLiteral("ERRO ao pesquisar dados dos produtos para impressão de etiqueta "
                              "gôndola!\rMsg.Original: ") +
                   original(e),
               QStringLiteral("E")};
        return;
    }
    if (layout > 0) {
        try {
            const logistics::LayoutEtiquetaCarregado l =
                logistics::CarregaLayoutEtiqueta(db, layout, 3, empresa);
            if (!rows.rows.isEmpty())
                out.documentos.append(logistics::MontaEtiquetasLayout(l.design, 3, rows));
        } catch (const std::exception &e) {
            out = {{},
                   QStringLiteral("ERRO ao carregar o layout da etiqueta gôndola!\r Msg.Original: ") +
                       original(e),
                   QStringLiteral("E")};
        }
        return;
    }
    if (!rows.rows.isEmpty())
        out.documentos.append(MontaEtiquetasGondola(rows));
}

} // namespace

ImpressaoHistAltPrc ImprimeHistAltPrc(db::Database &db, int empresa,
                                      const CabecalhoHistAltPrc &cabecalho)
{
    ImpressaoHistAltPrc out;
    db::RowSet rows;
    try {
        rows = ConsultaHistAltPrc(db, empresa, cabecalho.filtros);
    } catch (const std::exception &e) {
        out.mensagem = original(e);
        out.tipo = QStringLiteral("E");
        return out;
    }
    if (rows.rows.isEmpty()) {
        out.mensagem = QStringLiteral("Período sem alterações!");
        out.tipo = QStringLiteral("I");
        out.focoDataInicial = true;
        return out;
    }
    if (!cabecalho.filtros.etiquetas) {
        out.documentos.append(MontaRelatorioHistAltPrc(rows, cabecalho));
        return out;
    }
    labels(db, empresa, cabecalho, out);
    return out;
}

} // namespace tarvo::pricing
