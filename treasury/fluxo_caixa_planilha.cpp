/*
 * Lays the cash flow table out as a styled worksheet: branch and value labels in rows 1 and 2, a
 * period header in rows 3 to 5, then one row per table line from row 6. The periods with a valid
 * start date are collected first, and that list fixes the column positions for both header and
 * data. Cell colours follow from the kind of row and the sign of each value.
 */
#include "treasury/fluxo_caixa_planilha.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

constexpr quint32 kPrata = 0xC0C0C0;
constexpr quint32 kCreme = 0xFFFBF0;
constexpr quint32 kVermelho = 0xFF0000;
const QString kNumero = u"#,##0.00"_s;

// The inflow and outflow totals have texts that depend on the kind, so the caller must pass the
// kind the table was made for or those rows lose their silver.
bool linhaTotal(const LinhaFluxoCaixa &l, TipoFluxoCaixa tipo)
{
    return l.evento == QString::fromUtf16(kFluxoSaldoDisponivel) ||
           l.evento == TextoTotalEntradas(tipo) || l.evento == TextoTotalSaidas(tipo) ||
           l.evento == QString::fromUtf16(kFluxoLiquido) ||
           l.evento == QString::fromUtf16(kFluxoSaldoAcumulado);
}

} // namespace

QString NomePlanilhaFluxo(TipoFluxoCaixa tipo)
{
    return tipo == TipoFluxoCaixa::Previsto ? u"Fluxo de Caixa - Previsão"_s
                                            : u"Fluxo de Caixa - Realizado"_s;
}

XlsxWriter PlanilhaFluxoCaixa(const QList<LinhaFluxoCaixa> &linhas, TipoFluxoCaixa tipo,
                              const QList<PeriodoFluxoCaixa> &periodos,
                              const CabecalhoPlanilhaFluxo &cabecalho)
{
    XlsxWriter w(NomePlanilhaFluxo(tipo));
    QList<int> usados; // period indexes, in order
    for (int n = 0; n < kPeriodosFluxoCaixa && n < periodos.size(); ++n)
        if (periodos[n].dtIni.isValid())
            usados << n;
    // Columns 1 and 2 are the event and the operation; with three periods in use they take columns
    // 3 to 5 and the total goes to 6.
    const int ultima = 2 + int(usados.size()) + 1; // L
    XlsxCellStyle negrito;
    negrito.bold = true;
    w.set(1, 1, cabecalho.filial, negrito);
    w.merge(1, 1, 1, 4);
    w.set(2, 1, cabecalho.valores, negrito);
    XlsxCellStyle titulo;
    titulo.bold = true;
    titulo.fill = kPrata;
    titulo.thinBorders = true;
    XlsxCellStyle tituloPeriodo = titulo;
    tituloPeriodo.centred = true;
    // Styles the whole header block first, so header cells that get no text still have fill and
    // borders.
    for (int r = 3; r <= 5; ++r)
        for (int c = 1; c <= ultima; ++c)
            w.setStyle(r, c, c > 2 && c < ultima ? tituloPeriodo : titulo);
    w.set(4, 1, u"Evento"_s, titulo);
    w.set(4, 2, u"OP."_s, titulo);
    w.set(4, ultima, u"Total"_s, titulo);
    for (qsizetype i = 0; i < usados.size(); ++i) {
        const PeriodoFluxoCaixa &p = periodos[usados[i]];
        const int c = 3 + int(i);
        // The label keeps the period's own number: if the first period has no start date, column 3
        // reads "Período 2".
        w.set(3, c, u"Período %1 "_s.arg(usados[i] + 1), tituloPeriodo);
        w.set(4, c, p.dtIni.toString(u"dd/MM/yyyy"_s) + u" a "_s, tituloPeriodo);
        w.set(5, c, p.dtFim.toString(u"dd/MM/yyyy"_s), tituloPeriodo);
    }
    int r = 6;
    for (const LinhaFluxoCaixa &l : linhas) {
        XlsxCellStyle base;
        base.thinBorders = true;
        base.numberFormat = kNumero;
        if (l.cabecalho() || linhaTotal(l, tipo))
            base.fill = kPrata;
        else if (r > 6)
            base.fill = kCreme;
        // A missing value still writes a styled empty cell, which keeps the grid's borders and
        // fill unbroken.
        const auto valor = [&](int c, const std::optional<double> &v) {
            XlsxCellStyle s = base;
            if (v && *v < 0)
                s.fontColour = kVermelho;
            w.set(r, c, v ? QVariant(*v) : QVariant(), s);
        };
        XlsxCellStyle texto = base;
        texto.bold = l.cabecalho();
        w.set(r, 1, l.evento.left(40), texto);
        w.set(r, 2, l.operacao.isEmpty() ? QVariant() : QVariant(l.operacao), base);
        for (qsizetype i = 0; i < usados.size(); ++i)
            valor(3 + int(i), l.periodos[usados[i]]);
        valor(ultima, l.total);
        if (l.cabecalho())
            w.merge(r, 1, r, ultima);
        ++r;
    }
    return w;
}

} // namespace tarvo::treasury
