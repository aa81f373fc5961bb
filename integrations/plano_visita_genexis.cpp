/*
 * Builds the records of a monthly visit plan in memory and leaves writing them to the caller. Each
 * customer's rules are applied to one string of day letters, which becomes the last field of that
 * customer's line. The month comes from the year and month of the date given, so its day does not
 * matter.
 */
#include "integrations/plano_visita_genexis.h"

#include "framework/core/cp1252.h"
#include "framework/records/text_record.h"

namespace tarvo::integrations {

namespace {

int paridadeIso(const QDate &d)
{
    return d.weekNumber() % 2 == 1 ? 1 : 0;
}

// Rules add up: a letter is set to "S" and never back, so overlapping rules are harmless and their
// order is irrelevant. An unknown type marks nothing.
void marca(QString &letras, const QDate &mes, const RegraVisitaGenexis &regra)
{
    QList<QDate> dias;
    for (int d = 1; d <= mes.daysInMonth(); ++d) {
        const QDate dia(mes.year(), mes.month(), d);
        if (NomeDiaSemanaGenexis(dia.dayOfWeek()) == regra.diaSemana)
            dias << dia;
    }
    switch (regra.tipo) {
    case 0:
        for (const QDate &d : dias)
            letras[d.day() - 1] = u'S';
        break;
    case 1:
        // In March 2026 the Mondays 2, 9, 16, 23 and 30 fall in ISO weeks 10 to 14. Parity 1 skips
        // the 2nd, then marks the 9th and 23rd; parity 0 marks the 2nd, 16th and 30th.
        for (qsizetype i = 0; i < dias.size(); i += 2) {
            if (paridadeIso(dias.at(i)) != regra.paridade && ++i >= dias.size())
                break;
            letras[dias.at(i).day() - 1] = u'S';
        }
        break;
    case 2:
        for (const QDate &d : dias)
            if (SemanaDoMesGenexis(d) == regra.semana)
                letras[d.day() - 1] = u'S';
        break;
    default:
        break;
    }
}

} // namespace

QString NomeDiaSemanaGenexis(int diaSemana)
{
    static const char16_t *const nomes[] = {u"SEGUNDA-FEIRA", u"TERÇA-FEIRA", u"QUARTA-FEIRA",
                                            u"QUINTA-FEIRA",  u"SEXTA-FEIRA", u"SÁBADO",
                                            u"DOMINGO"};
    if (diaSemana < 1 || diaSemana > 7)
        return {};
    return QString::fromUtf16(nomes[diaSemana - 1]);
}

int SemanaDoMesGenexis(const QDate &dia)
{
    // Sunday 1 March 2026 moves back to Thursday 26 February, and (26 - 1) / 7 + 1 gives week 4.
    const QDate quinta = dia.addDays(4 - dia.dayOfWeek());
    return (quinta.day() - 1) / 7 + 1;
}

QString DiasVisitaGenexis(const QDate &mes, const QList<RegraVisitaGenexis> &regras)
{
    QString letras(31, u'N');
    for (const RegraVisitaGenexis &r : regras)
        marca(letras, mes, r);
    return letras;
}

QList<QByteArray> RegistrosPlanoVisitaGenexis(const QString &cnpjFabricante,
                                              const QString &cnpjDist, const QDate &mes,
                                              const QList<ClientePlanoGenexis> &clientes)
{
    using records::TextKind;
    if (clientes.isEmpty())
        return {};
    // Positions count from 1 and leave no gap: 1 + 14 + 20 + 31 = 66.
    static const records::TextRecordLayout layout(QStringLiteral("Genexis Plano de Visitação"),
                                                  66,
                                                  {{"TIPO", 1, 1, TextKind::Text, "D"},
                                                   {"CNPJ_CLI", 2, 14},
                                                   {"ROTA", 16, 20},
                                                   {"DIAS", 36, 31}});
    QList<QByteArray> out{toCp1252(
        QStringLiteral("HPLANVIS") +
        records::formatTextField(TextKind::Text, 14, cnpjFabricante,
                                 QStringLiteral("CNPJ do fabricante")) +
        records::formatTextField(TextKind::Text, 14, cnpjDist, QStringLiteral("CNPJ_DIST")) +
        mes.toString(QStringLiteral("yyyyMM")))};
    for (const ClientePlanoGenexis &c : clientes)
        out << layout.writeNamed({{"CNPJ_CLI", c.cnpjCli},
                                  {"ROTA", c.rota},
                                  {"DIAS", DiasVisitaGenexis(mes, c.regras)}});
    return out;
}

} // namespace tarvo::integrations
