#pragma once

// The series of the cash flow's comparison charts, made from the result tables (and, for the
// outflow pie, from the outflow totals over a kind's span): pure data the window draws.

#include "treasury/fluxo_caixa.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarvo::db {
class Database;
}

namespace tarvo::treasury {

struct PontoFluxo {
    QString rotulo; // "Período n"
    double valor = 0;
};

// "SALDO ACUMULADO" per period with a value; periods without one leave no point.
QList<PontoFluxo> PontosSaldoAcumulado(const QList<LinhaFluxoCaixa> &tabela);

// The first `n` rows as slices (upper-case description; a row without total gives none but
// counts), then "OUTRAS SAÍDAS" with what the others add up to, even when 0.
QList<PontoFluxo> FatiasSaidas(const QList<DespesaGraficoFluxo> &linhas, int n);

// "Pagar" and "Receber": the outflow and inflow total rows' seven cells, 0 where empty.
struct BarrasPagarReceber {
    std::array<double, kPeriodosFluxoCaixa> pagar{};
    std::array<double, kPeriodosFluxoCaixa> receber{};
};
BarrasPagarReceber BarrasFluxo(const QList<LinhaFluxoCaixa> &tabela, TipoFluxoCaixa tipo);

// The realised rows with a total, but heads, the inflow total, the net and the accumulated
// balance: the events the single-event chart offers.
QStringList EventosGraficoRealizado(const QList<LinhaFluxoCaixa> &realizado);
// That event's seven cells, 0 where empty (the first row of that text).
std::array<double, kPeriodosFluxoCaixa> ValoresEvento(const QList<LinhaFluxoCaixa> &tabela,
                                                      const QString &evento);

QString RotuloPeriodoGrafico(int periodo); // "Período n"

} // namespace tarvo::treasury
