/*
 * Builds a printable list of buyers or authorisers from a row set. One table of columns drives
 * both the captions in the page header and the fields in the detail band, so the two stay aligned.
 * The print function builds that layout first, then copies the rows into the run under upper-case
 * column names, the form in which the layout names its fields.
 */
#include "purchasing/cadastro_compradores_report.h"

#include "framework/report/standard_header.h"

namespace tarvo::purchasing {

namespace {

using report::Align;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// `campo` has to be the upper-case name of a column of the row set. `largura` is in millimetres
// and includes the gap before the next column.
struct Coluna {
    const char *titulo;
    const char *campo;
    double largura;
    bool valor; // an amount, "#,##0.00" on the right
};

// Each line of a row, its columns left to right.
QList<QList<Coluna>> linhas(TipoCadastro tipo)
{
    // The first line adds up to 25 + 90 + 80 + 40 + 40 = 275 mm, within the 284.3 mm that
    // landscape A4 leaves between margins of 6.35 mm. A wider column soon has to take its room
    // from another.
    if (tipo == TipoCadastro::Comprador)
        return {{{"Código", "COD_COMPRADOR", 25, false},
                 {"Nome", "NOME", 90, false},
                 {"Divisão", "DIVISAO_COMPRA", 80, false},
                 {"Alçada por Pedido", "ALCADA_PEDIDO", 40, true},
                 {"Alçada por Mês", "ALCADA_POR_MES", 40, true}},
                {{"E-mail", "EMAIL", 115, false},
                 {"Telefone", "TELEFONE", 60, false},
                 {"Ramal", "RAMAL", 40, false}}};
    // These add up to 193 mm of the 197.3 mm available in portrait.
    return {{{"Código", "COD_AUTORIZ", 18, false},
             {"Nome", "NOME", 55, false},
             {"Cargo", "CARGO", 35, false},
             {"E-mail", "EMAIL", 42, false},
             {"Telefone", "TELEFONE", 25, false},
             {"Ramal", "RAMAL", 18, false}}};
}

report::BandReport layout(TipoCadastro tipo, const QString &empresa, const QDateTime &emissao)
{
    const bool comprador = tipo == TipoCadastro::Comprador;
    report::BandReport r(report::PageSetup::a4(comprador ? report::Orientation::Landscape
                                                         : report::Orientation::Portrait)
                             .margins(6.35, 6.35, 6.35, 6.35));
    const double largura = r.setup().contentWidthMm();
    report::Band &cabecalho = r.pageHeader();
    double y = report::putStandardHeader(cabecalho, largura,
                                         {empresa, TituloCadastro(tipo), QString(), emissao});
    const QList<QList<Coluna>> todas = linhas(tipo);
    for (const QList<Coluna> &linha : todas) {
        double x = 0;
        for (const Coluna &c : linha) {
            // Caption and field are both 2 mm narrower than the column, so a right-aligned amount
            // does not touch the text that follows it.
            cabecalho.text(x, y, S(c.titulo), report::reportFont(8, true),
                           c.valor ? Align::Right : Align::Left, c.largura - 2);
            x += c.largura;
        }
        y += 4.5;
    }
    cabecalho.line(0, y, largura, y);
    cabecalho.height(y + 1);

    // The first column of the first line doubles as the group key, so reordering the columns in
    // `linhas` would also change the grouping.
    r.setGroup(QLatin1String(todas.first().first().campo)).keepTogether = true;
    report::Band &detalhe = r.detail();
    // Gives 9.5 mm for the two lines of a buyer and 5 mm for the single line of an authoriser.
    detalhe.height(4.5 * todas.size() + 0.5);
    double linhaY = 0.5;
    for (const QList<Coluna> &linha : todas) {
        double x = 0;
        for (const Coluna &c : linha) {
            detalhe.field(x, linhaY, c.largura - 2, QLatin1String(c.campo),
                          c.valor ? S("#,##0.00") : QString(),
                          c.valor ? Align::Right : Align::Left, report::reportFont(8));
            x += c.largura;
        }
        linhaY += 4.5;
    }
    return r;
}

} // namespace

QString TituloCadastro(TipoCadastro tipo)
{
    return tipo == TipoCadastro::Comprador ? S(":: Compradores ::") : S(":: Autorizadores ::");
}

report::Document ImprimeListaCadastro(TipoCadastro tipo, const db::RowSet &rows,
                                      const QString &empresa, const QDateTime &emissao)
{
    // The run keeps the layout by reference: it must outlive the run.
    const report::BandReport modelo = layout(tipo, empresa, emissao);
    report::ReportRun run(modelo);
    for (qsizetype i = 0; i < rows.size(); ++i) {
        report::Row row;
        for (qsizetype c = 0; c < rows.columns.size(); ++c) {
            // Never a credential, whatever the caller's list holds.
            if (rows.columns.at(c).compare(QLatin1String("SENHA"), Qt::CaseInsensitive) != 0)
                row.insert(rows.columns.at(c).toUpper(), rows.rows.at(i).value(c));
        }
        run.addRow(row);
    }
    return run.finish();
}

} // namespace tarvo::purchasing
