/*
 * Reshapes rows and number texts into chart figures and keeps no state: every result depends on
 * the arguments alone. The donut takes values that are already percentages, while the progress
 * bars work theirs out from amounts. Lists shorter than expected are tolerated, the gaps coming
 * out as 0 or as empty texts.
 */
#include "reports/dashboard_dados.h"

#include "framework/core/format_float.h"
#include "framework/core/number_text.h"
#include "framework/core/rounding.h"

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// A number text in either form ("1234,5" or "1234.5"); an unreadable text counts as 0.
double numero(const QString &texto)
{
    bool ok = false;
    const double v = VirgulaParaPonto(texto.trimmed()).toDouble(&ok);
    return ok ? v : 0.0;
}

} // namespace

// The remainder is taken from the kept slices alone, so rows past the twentieth fall into
// "Outros": slices of 60 and 25.5 leave 14.5. An empty list stays empty instead of becoming one
// slice of 100.
QList<LinhaDash> MontaGraficoDonut(const QList<LinhaDash> &linhas, const QString &flag)
{
    QList<LinhaDash> fatias;
    double soma = 0;
    for (const LinhaDash &l : linhas) {
        if (fatias.size() == 20)
            break;
        fatias.append(l);
        soma += l.valor;
    }
    // Rounding clears floating-point residue, which would otherwise pass the test against 0 and
    // add a meaningless slice.
    const double resto = ArredondaValor(100.0 - soma, 5);
    if (flag == u"S"_s && !fatias.isEmpty() && resto != 0)
        fatias.append({u"Outros"_s, resto});
    return fatias;
}

// Upper bounds are inclusive and the steps uneven: 10 rows give 290, 11 give 490 and anything
// above 60 gives 3590.
int LarguraRolagemGrafico(int linhas)
{
    if (linhas <= 10)
        return 290;
    if (linhas <= 20)
        return 490;
    if (linhas <= 30)
        return 690;
    if (linhas <= 40)
        return 1090;
    if (linhas <= 50)
        return 2090;
    if (linhas <= 60)
        return 3090;
    return 3590;
}

QList<BarraProgresso> MontaBarrasProgresso(const QStringList &valores,
                                           const QStringList &legendas)
{
    QList<qint64> v;
    qint64 total = 0;
    for (int i = 0; i < 3; ++i) {
        // Rounding comes before the sum, so the percentages agree with the whole amounts shown:
        // 300, 100 and 600 give 30, 10 and 60.
        v.append(qRound64(numero(valores.value(i))));
        total += v.last();
    }
    QList<BarraProgresso> barras;
    for (int i = 0; i < 3; ++i) {
        BarraProgresso b;
        b.percentual = v[i] == 0 || total == 0
                           ? 0.0
                           : ArredondaValor(double(v[i]) / double(total) * 100.0, 4);
        b.texto = u"R$ "_s + formatFloat(u"#,##0."_s, double(v[i]));
        b.legenda = legendas.value(i);
        barras.append(b);
    }
    return barras;
}

CaixasResumo MontaCaixasResumo(const QStringList &valores, const QStringList &legendas,
                               const QString &modo)
{
    CaixasResumo c;
    c.numeros = QStringList(4);
    for (int i = 0; i < 4; ++i)
        c.textos.append(legendas.value(i));
    if (modo == u"VENDAS"_s) {
        c.numeros[0] = formatFloat(u"#,##0."_s, numero(valores.value(0)));
        c.numeros[1] = formatFloat(u"#,##0."_s, numero(valores.value(1)));
        c.numeros[2] = valores.value(2);
        c.numeros[3] = valores.value(3);
    } else if (modo == u"PCP"_s) {
        c.numeros[0] = formatFloat(u"#,##0.000"_s, numero(valores.value(0)));
        c.numeros[1] = formatFloat(u"#,##0.000"_s, numero(valores.value(1)));
        c.numeros[2] = valores.value(2);
        c.numeros[3] = formatFloat(u"#,##0."_s, numero(valores.value(3)));
    }
    return c;
}

QList<LinhaDash> MontaGrupoKnobs(const QList<LinhaDash> &linhas)
{
    QList<LinhaDash> knobs;
    // Without this return the index below would be -1 and the group would hold five blank dials.
    if (linhas.isEmpty())
        return knobs;
    for (int i = 0; i < 5; ++i)
        knobs.append(linhas.value(std::min<qsizetype>(i, linhas.size() - 1)));
    return knobs;
}

} // namespace tarvo::reports
