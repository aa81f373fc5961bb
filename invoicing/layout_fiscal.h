#pragma once

// The layouts of the fiscal books and reports, described as data: the standard header with the
// report's title and its filter lines, column titles, one detail line per row, nested groups
// with a heading and the sums of their summed columns, and a summary with the report's sums
// and, where asked, the count of its rows. Each book or report is a table of columns handed to
// MontaLayoutFiscal with its rows.

#include "framework/db/row_set.h"
#include "framework/report/band_report.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <vector>

namespace tarvo::invoicing {

// One column: its title (a second title line after "\n"), the field it prints, where and how.
struct ColunaFiscal {
    QString titulo;
    QString campo;
    double x = 0;
    double largura = 20;
    QString mascara; // "#,0.00;-#,0.00", "dd/MM/yy", …; empty: the text as it stands
    report::Align alinhamento = report::Align::Left;
    bool soma = false; // summed in the group footers and the summary
    // The field the sums add where it is not the one printed (the totals that leave cancelled
    // invoices out); empty: the printed field.
    QString somaDe;
    bool noResumo = true; // false: summed in the group footers only
    QString fixo;         // the text a column without a field prints on every line
};

// A piece of a fixed line of a footer or of the summary, at its place: a text as it stands, or
// the sum of a field.
struct PecaLinha {
    double x = 0;
    double largura = 20;
    QString texto;
    QString campo; // summed when set
    QString mascara;
    report::Align alinhamento = report::Align::Left;
};
using LinhaFixa = std::vector<PecaLinha>;

// A group level: its key, the heading printed before each group ("CFO:" and the description
// field), whether it is kept on one page, and the label of its footer's sums (none: no footer).
struct GrupoFiscal {
    QString campo;
    QString rotulo;
    QString campoTitulo; // the field shown after the label; empty: the key itself
    bool juntos = false;
    QString rotuloTotais;
    // A field printed in the footer after its label ("Obs :" and the invoice's remark).
    QString rotuloRodape;
    QString campoRodape;
    // A second label and field of the heading ("Série:" and the invoice's series).
    QString rotuloExtra;
    QString campoExtra;
    // Lines of the footer after its sums ("ICMS" "2" and the sum of the exempt values).
    std::vector<LinhaFixa> linhasRodape;
};

// A filter line under the title: its label and its text, or in place of the text a field of the
// page's rows (the branch of the registers) or the page number. A field's line shows the text
// when there are no rows (a register of a period without documents still names its branch).
struct FiltroFiscal {
    QString rotulo;
    QString valor;
    QString campo;
    bool pagina = false;
};

struct LayoutFiscal {
    QString titulo;
    bool paisagem = false;
    // Filter lines under the title: label and value ("Filial:", "001-MATRIZ").
    QList<FiltroFiscal> filtros;
    // Lines printed on the right of the filters (a legend of codes).
    QStringList legenda;
    std::vector<ColunaFiscal> colunas; // a column without a field prints its `fixo` text
    std::vector<GrupoFiscal> grupos;   // outer to inner
    QString rotuloTotal;               // the summary's label; empty: no summary sums
    QString rotuloContagem;            // "Total de Registros:"; empty: no count
    // Fixed texts of the summary after its sums: label, text (a line each).
    QList<QPair<QString, QString>> textosResumo;
    // Lines of the summary after its sums and before the fixed texts.
    std::vector<LinhaFixa> linhasResumo;
    // Whether a row's detail line prints; its values count in the sums either way. Unset: all.
    std::function<bool(const report::Row &)> detalheVisivel;
};

// The header's company and date of printing.
struct EmissaoFiscal {
    QString empresa;
    QDateTime quando;
};

// The rows with one more column, worked out from each row.
db::RowSet ComColuna(db::RowSet rows, const QString &column,
                     const std::function<QVariant(const db::RowSet &, qsizetype)> &value);

// Lays the rows out (sorted by the group keys, outer to inner).
report::Document MontaLayoutFiscal(const LayoutFiscal &layout, const db::RowSet &rows,
                                   const EmissaoFiscal &emissao);

// The masks of the books: amounts of the registers, of the simple books, quantities and the
// register dates.
inline const QString kMascaraValor = QStringLiteral("#,0.00;-#,0.00");
inline const QString kMascaraValorSimples = QStringLiteral("#,##0.00");
inline const QString kMascaraQtd = QStringLiteral("#,0.000;-#,0.000");
inline const QString kMascaraData = QStringLiteral("dd/MM/yy");
inline const QString kMascaraDataLonga = QStringLiteral("dd/MM/yyyy");

} // namespace tarvo::invoicing
