/*
 * Turns the cash flow's result tables into plain label and value series for charts. Rows are found
 * by their event text, so the texts compared here must be the ones the tables were built with. A
 * missing row never fails: it yields no points in the balance line and zeros in the bars. Nothing
 * is kept between calls.
 */
#include "treasury/fluxo_caixa_graficos.h"

#include "framework/core/rounding.h"

namespace tarvo::treasury {

using namespace Qt::StringLiterals;

namespace {

// The pointer refers into the caller's list and lasts only as long as that list is unchanged; null
// when no row has the text.
const LinhaFluxoCaixa *primeira(const QList<LinhaFluxoCaixa> &t, const QString &evento)
{
    for (const LinhaFluxoCaixa &l : t)
        if (l.evento == evento)
            return &l;
    return nullptr;
}

std::array<double, kPeriodosFluxoCaixa> celulas(const LinhaFluxoCaixa *l)
{
    std::array<double, kPeriodosFluxoCaixa> v{};
    if (l)
        for (int i = 0; i < kPeriodosFluxoCaixa; ++i)
            v[i] = l->periodos[i].value_or(0);
    return v;
}

} // namespace

QString RotuloPeriodoGrafico(int periodo)
{
    return u"Período "_s + QString::number(periodo);
}

QList<PontoFluxo> PontosSaldoAcumulado(const QList<LinhaFluxoCaixa> &tabela)
{
    QList<PontoFluxo> out;
    if (const LinhaFluxoCaixa *l = primeira(tabela, QString::fromUtf16(kFluxoSaldoAcumulado)))
        for (int i = 0; i < kPeriodosFluxoCaixa; ++i)
            if (l->periodos[i])
                out << PontoFluxo{RotuloPeriodoGrafico(i + 1), *l->periodos[i]};
    return out;
}

QList<PontoFluxo> FatiasSaidas(const QList<DespesaGraficoFluxo> &linhas, int n)
{
    // The total runs over all rows and is rounded at each step, so binary residue cannot build up.
    // With totals 100, 50 and 30 and n = 2, the slices are 100 and 50 and the remainder is 180 -
    // 150 = 30.
    double total = 0, fatias = 0;
    for (const DespesaGraficoFluxo &d : linhas)
        total = ArredondaValor(total + d.total.value_or(0), 2);
    QList<PontoFluxo> out;
    for (qsizetype i = 0; i < linhas.size() && i < n; ++i) {
        if (!linhas[i].total)
            continue;
        out << PontoFluxo{linhas[i].descricao.toUpper(), *linhas[i].total};
        fatias = ArredondaValor(fatias + *linhas[i].total, 2);
    }
    out << PontoFluxo{u"OUTRAS SAÍDAS"_s, ArredondaValor(total - fatias, 2)};
    return out;
}

BarrasPagarReceber BarrasFluxo(const QList<LinhaFluxoCaixa> &tabela, TipoFluxoCaixa tipo)
{
    // Positional initialisation: outflows must come first, as pagar is declared before receber.
    return {celulas(primeira(tabela, TextoTotalSaidas(tipo))),
            celulas(primeira(tabela, TextoTotalEntradas(tipo)))};
}

QStringList EventosGraficoRealizado(const QList<LinhaFluxoCaixa> &realizado)
{
    // The outflow total is not in this list, so it stays among the events offered.
    const QStringList fora{QString::fromUtf16(kFluxoDisponivel), QString::fromUtf16(kFluxoEntradas),
                           QString::fromUtf16(kFluxoSaidas),
                           TextoTotalEntradas(TipoFluxoCaixa::Realizado),
                           QString::fromUtf16(kFluxoLiquido),
                           QString::fromUtf16(kFluxoSaldoAcumulado)};
    QStringList out;
    for (const LinhaFluxoCaixa &l : realizado)
        if (l.total && !l.evento.isEmpty() && !fora.contains(l.evento))
            out << l.evento;
    return out;
}

std::array<double, kPeriodosFluxoCaixa> ValoresEvento(const QList<LinhaFluxoCaixa> &tabela,
                                                      const QString &evento)
{
    return celulas(primeira(tabela, evento));
}

} // namespace tarvo::treasury
