#include "logistics/entrega_sindicato.h"

#include "framework/core/format_float.h"
#include "framework/db/database.h"
#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;
using report::Align;
using report::Band;
using report::Font;

namespace {

constexpr double kLargura = 196.7; // 210 less two margins of 6.35 mm

Font arial(double pt, bool bold = false)
{
    Font f;
    f.family = u"Liberation Sans"_s;
    f.pointSize = pt;
    f.bold = bold;
    return f;
}

// CHAR columns come padded from PostgreSQL.
QString texto(const db::RowSet &rs, qsizetype row, const QString &column)
{
    QString t = rs.value(row, column).toString();
    while (t.endsWith(u' '))
        t.chop(1);
    return t;
}

Band &regua(Band &b, double y, double pen = 0.2)
{
    return b.line(0, y, kLargura, y, pen);
}

void topo(Band &t, const db::RowSet &rs, const QString &itinerario, const QDateTime &emissao)
{
    const Font b9 = arial(9, true);
    t.box(0, 0, kLargura, 16.4)
        .text(2, 1, u":: ERP - Tarvo ::"_s, b9)
        .text(2, 6, u"Romaneio de Separação "_s, b9)
        .text(2, 11, u"Romaneio: "_s + texto(rs, 0, u"ROMID"_s), b9)
        .text(138.4, 1, u"Emissão : "_s + emissao.toString(u"dd/MM/yyyy HH:mm:ss"_s), b9)
        .text(138.4, 6, u"Página  :"_s, b9)
        .pageNumber(155, 6, 20, u"%1"_s, Align::Left, b9)
        .text(60.6, 17.2, u"CONTROLE DE ENTREGAS  "_s, arial(14, true));
    regua(t, 23.5);
    t.text(2, 24.6, u"Veículo: "_s, arial(10, true))
        .text(20, 24.6, texto(rs, 0, u"PLACA"_s) + u" - "_s + itinerario, arial(9))
        .text(2, 29.6, u"Motorista: "_s, arial(10, true))
        .text(24, 29.6, texto(rs, 0, u"NOME_MOT"_s), arial(9))
        .text(107.2, 29.6, u"Ajudante: "_s, arial(10, true))
        .text(127, 29.6, texto(rs, 0, u"NOME_AJU"_s), arial(9));
    regua(t, 34.7);
    const struct {
        double x;
        const char16_t *texto;
    } viagem[] = {{4.8, u"DATA SAIDA "},    {36.5, u"KM INICIAL "},    {65.4, u"HORA SAIDA "},
                  {97.1, u"DATA CHEGADA "}, {127.3, u"HORA CHEGADA "}, {170.1, u"KM FINAL "}};
    for (const auto &v : viagem) {
        t.text(v.x, 35.7, QString::fromUtf16(v.texto), arial(10, true));
        if (v.x > 5)
            t.line(v.x, 44.7, v.x + 25, 44.7);
    }
    t.text(4.8, 40.5, rs.value(0, u"DT_SAI"_s).toDate().toString(u"dd/MM/yyyy"_s), arial(9));
    regua(t, 46.6);
    t.text(3.4, 48.5, u"VALOR MALOTE: "_s, arial(8, true))
        .box(27, 47.9, 32.3, 5.5)
        .text(62.4, 48.5, u"RETIRADA PARA DESPESAS: "_s, arial(8, true))
        .box(102, 47.9, 32.3, 5.5)
        .text(139.2, 48.5, u"SUB TOTAL: "_s, arial(8, true))
        .box(158, 47.9, 32.3, 5.5);
}

void despesas(Band &t)
{
    t.box(0, 54.2, kLargura, 55.3);
    const struct {
        double x;
        const char16_t *texto;
    } colunas[] = {{8.5, u"DATA "},
                   {45.5, u"CAFE "},
                   {61.4, u"ALMOÇO "},
                   {79.4, u"JANTAR "},
                   {96.8, u"AJ CUSTO "},
                   {115.4, u"PERNOITE "},
                   {132.6, u"ABASTECIMENTO "},
                   {158.5, u"SENHA   /   KM   /   POSTO "}};
    for (const auto &c : colunas)
        t.text(c.x, 55.0, QString::fromUtf16(c.texto), arial(8, true));
    for (double x : {22.0, 41.3, 58.2, 76.2, 93.9, 113.0, 131.5, 157.4})
        t.line(x, 54.2, x, 109.5);
    for (int i = 0; i < 10; ++i) {
        const double y = 59.3 + i * 5.0;
        regua(t, y);
        t.text(23, y + 0.8, i % 2 == 0 ? u"MOTORISTA "_s : u"AJUDANTE "_s, arial(8, true));
    }
}

void rodapeTitulo(Band &t, const db::RowSet &rs)
{
    t.textBlock(0, 111.4, 190, texto(rs, 0, u"MSG_SIND"_s), arial(10, true))
        .line(28.0, 125.7, 93.1, 125.7)
        .line(123.3, 125.7, 188.4, 125.7)
        .text(8.7, 126.0, u"MOTORISTA "_s, arial(8, true))
        .text(106.6, 126.0, u"AJUDANTE "_s, arial(8, true))
        .box(0, 149.2, kLargura, 14.6)
        .line(40.2, 149.2, 40.2, 163.8);
    regua(t, 154.0);
    regua(t, 159.0);
    t.text(0, 149.6, u"MANUTENÇÃO "_s, arial(8, true), Align::Right, 40)
        .text(0, 154.6, u"SUGESTÕES / MELHORIAS "_s, arial(8, true), Align::Right, 40)
        .text(0, 159.6, u"OUTROS "_s, arial(8, true), Align::Right, 40)
        .text(2, 172.0, u"RECEBIMENTOS | SIMPLES REMESSA (NF, ORÇAMENTOS SÓ PARA ASSINAR)"_s,
              arial(10, true))
        .box(0, 180.4, kLargura, 30.2)
        .text(19.8, 181.0, u"ORCAM "_s, arial(8, true))
        .text(57.4, 181.0, u"CLIENTE "_s, arial(8, true))
        .text(100.3, 181.0, u"VALOR (R$) "_s, arial(8, true))
        .text(149.2, 181.0, u"OBSERVAÇÃO "_s, arial(8, true));
    for (double x : {14.8, 35.7, 89.7, 123.0})
        t.line(x, 180.4, x, 210.6);
    for (double y : {185.2, 190.2, 195.3, 200.3, 205.3})
        regua(t, y);
    t.text(6.6, 217.8, u"QTD ENTREGA "_s, arial(10, true))
        .text(54.5, 217.8, u"QTD RETORNO "_s, arial(10, true))
        .text(104.0, 217.8, u"PESO LÍQUIDO "_s, arial(10, true))
        .text(156.9, 217.8, u"PESO BRUTO "_s, arial(10, true))
        .text(6.6, 226.0, texto(rs, 0, u"QTDENT"_s), arial(9), Align::Center, 30)
        .line(54.5, 229.5, 84.5, 229.5)
        .text(104.0, 226.0, formatFloat(u"#,###0.000"_s, rs.value(0, u"PESO_LIQUIDO"_s).toDouble()),
              arial(9), Align::Center, 35)
        .text(156.9, 226.0, formatFloat(u"#,###0.000"_s, rs.value(0, u"PESO_BRUTO"_s).toDouble()),
              arial(9), Align::Center, 35);
    regua(t, 231.5, 0.6);
    t.text(2, 235.5, u"ENTREGAS: "_s, arial(10, true));
    regua(t, 241.8);
    const struct {
        double x;
        const char16_t *texto;
    } colunas[] = {{4.0, u"SEQ "},         {19.1, u"ORCAM "},       {38.9, u"NF "},
                   {66.7, u"CLENTE "},     {96.0, u"VALOR (R$)  "}, {134.4, u"VENDEDOR "},
                   {174.4, u"COND PAGTO "}};
    for (const auto &c : colunas)
        t.text(c.x, 242.6, QString::fromUtf16(c.texto), arial(8, true));
    for (double x : {1.9, 12.7, 34.4, 49.7, 91.8, 116.9, 173.0, 194.7})
        t.line(x, 241.8, x, 247.1);
    regua(t, 247.1, 0.6);
}

const double kColunas[] = {1.9, 12.7, 34.4, 49.7, 91.8, 116.9, 173.0, 194.7};

} // namespace

report::Document RelatorioEntregaSindicato(db::Database &db, int company, int romId,
                                           const QDateTime &emissao)
{
    QSqlQuery q = db.exec(u"SELECT * FROM VW_ERP_IMPROMANEIO WHERE COD_EMP = ? AND ROMID = ?"
                          " ORDER BY SEQ"_s,
                          {company, romId});
    const db::RowSet rs = db::RowSet::fromQuery(q);
    constexpr double margem = 6.35;
    report::BandReport r(report::PageSetup::a4().margins(margem, margem, margem, margem));
    Band &t = r.title().height(247.4);
    const QString itinerario =
        db.scalar(u"SELECT IT.ITNDES FROM LG_ROMANEIO R JOIN LG_ITINERARIO IT"
                  " ON IT.COD_EMP = R.COD_EMP AND IT.ITNCOD = R.ITNCOD"
                  " WHERE R.COD_EMP = ? AND R.ROMID = ?"_s,
                  {company, romId})
            .toString()
            .trimmed();
    topo(t, rs, itinerario, emissao);
    despesas(t);
    rodapeTitulo(t, rs);
    Band &d = r.detail().height(5.6);
    d.shade(0, 0, kLargura, 5.6);
    for (double x : kColunas)
        d.line(x, 0, x, 5.6);
    // The order number prints under "ORCAM".
    d.field(3.2, 1, 8.5, u"SEQ"_s, QString(), Align::Center, arial(8))
        .field(13.5, 1, 20.1, u"PEDIDO"_s, QString(), Align::Center, arial(8))
        .field(34.9, 1, 14.3, u"NF"_s, QString(), Align::Center, arial(8))
        .field(51.1, 1, 40.5, u"NOME_FANTASIA"_s, QString(), Align::Left, arial(8))
        .field(92.6, 1, 23.8, u"VR_PAR"_s, u"#,##0.00"_s, Align::Right, arial(8))
        .field(117.7, 1, 55.0, u"VENDEDOR"_s, QString(), Align::Left, arial(8))
        .field(174.1, 1, 19.8, u"COND_PAGTO"_s, QString(), Align::Left, arial(8))
        .line(0, 5.6, kLargura, 5.6, 0.6);
    r.summary()
        .height(6)
        .text(70.9, 1, u"TOTAL DAS ENTREGAS: "_s, arial(8, true))
        .sum(106.1, 1, 43.9, u"VR_PAR"_s, u"#,##0.00"_s, arial(9), report::TextSource::ReportSum);
    report::ReportRun run(r);
    const QStringList campos = {u"SEQ"_s,    u"PEDIDO"_s,   u"NF"_s,        u"NOME_FANTASIA"_s,
                                u"VR_PAR"_s, u"VENDEDOR"_s, u"COND_PAGTO"_s};
    for (qsizetype i = 0; i < rs.size(); ++i) {
        report::Row row;
        for (const QString &c : campos)
            row.insert(c, rs.value(i, c).typeId() == QMetaType::QString ? QVariant(texto(rs, i, c))
                                                                        : rs.value(i, c));
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::logistics
