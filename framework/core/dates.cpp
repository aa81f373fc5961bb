#include "framework/core/dates.h"

#include "framework/core/errors.h"
#include "framework/core/messages.h"

#include <QStringList>
#include <QTime>

namespace tarvo {

namespace {

bool readInt(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

// Brazil abolished daylight saving by the decree of April 2019; the last season ended on
// 17/02/2019.
const QDate lastDaylightSavingEnd(2019, 2, 17);

} // namespace

std::optional<QDate> lerDataBR(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    int day, month, year;
    if (!readInt(parts[0], day) || !readInt(parts[1], month) || !readInt(parts[2], year))
        return std::nullopt;
    if (parts[2].trimmed().size() <= 2) {
        const int centuryBase = QDate::currentDate().year() - 50;
        year += centuryBase / 100 * 100;
        if (year < centuryBase)
            year += 100;
    }
    const QDate date(year, month, day);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QString> DataParaSQL(const QString &text)
{
    const std::optional<QDate> date = lerDataBR(text);
    if (!date) {
        MensagemSistema(QStringLiteral("Data Inválida !"), QStringLiteral("E"));
        return std::nullopt;
    }
    return date->toString(QStringLiteral("yyyy-MM-dd"));
}

QString DataSQLParaBR(const QString &text)
{
    return text.mid(8, 2) + QLatin1Char('/') + text.mid(5, 2) + QLatin1Char('/') + text.left(4);
}

bool EhDataValida(const QString &text) { return lerDataBR(text).has_value(); }

QString MilissegundosParaHora(qint64 milliseconds)
{
    constexpr qint64 day = 86400000;
    qint64 within = milliseconds % day;
    if (within < 0)
        within += day;
    return QTime(0, 0).addMSecs(int(within)).toString(QStringLiteral("HH:mm:ss"));
}

QDate PrimeiroDiaMes(const QString &monthYear)
{
    int month, year;
    if (!readInt(monthYear.section(QLatin1Char('/'), 0, 0), month)
        || !readInt(monthYear.section(QLatin1Char('/'), 1), year))
        return QDate();
    if (month < 1 || month > 12)
        throw ConversionError(QStringLiteral("Mês inválido: %1").arg(monthYear));
    return QDate(year, month, 1);
}

QDate UltimoDiaMes(const QString &monthYear)
{
    const QDate first = PrimeiroDiaMes(monthYear);
    return first.isValid() ? first.addMonths(1).addDays(-1) : QDate();
}

QString MesAnterior(int month)
{
    const int previous = month <= 1 ? 12 : month - 1;
    return QStringLiteral("%1").arg(previous, 2, 10, QLatin1Char('0'));
}

QString AnoMesAnterior(int month, int year) { return QString::number(month == 1 ? year - 1 : year); }

QString NomeMes(const QString &twoDigitMonth)
{
    static const char *const names[] = {"Janeiro", "Fevereiro", "Março",    "Abril",
                                        "Maio",    "Junho",     "Julho",    "Agosto",
                                        "Setembro", "Outubro",  "Novembro", "Dezembro"};
    for (int i = 0; i < 12; ++i) {
        if (twoDigitMonth == QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')))
            return QString::fromUtf8(names[i]);
    }
    return QString();
}

QString MesAnoAbreviado(const QDate &date)
{
    static const char *const names[] = {"Jan", "Fev", "Mar", "Abr", "Mai", "Jun",
                                        "Jul", "Ago", "Set", "Out", "Nov", "Dez"};
    if (!date.isValid())
        return QString();
    return QString::fromLatin1(names[date.month() - 1]) + QLatin1Char('/')
           + QString::number(date.year());
}

QString DiaSemanaExtenso(const QDate &date)
{
    // Qt numbers Monday 1 … Sunday 7.
    static const char *const names[] = {"SEGUNDA-FEIRA", "TERÇA-FEIRA", "QUARTA-FEIRA",
                                        "QUINTA-FEIRA",  "SEXTA-FEIRA", "SÁBADO", "DOMINGO"};
    if (!date.isValid())
        return QString();
    return QString::fromUtf8(names[date.dayOfWeek() - 1]);
}

QString FusoHorarioUF(const QString &uf, const QDateTime &when)
{
    QString state = uf.trimmed().toUpper();
    if (state.isEmpty() || state == QLatin1String("90") || state == QLatin1String("91"))
        state = QStringLiteral("DF");
    static const QStringList minus4 = {QStringLiteral("AM"), QStringLiteral("RR"),
                                       QStringLiteral("RO"), QStringLiteral("MT"),
                                       QStringLiteral("MS")};
    static const QStringList minus3 = {
        QStringLiteral("AP"), QStringLiteral("PA"), QStringLiteral("MA"), QStringLiteral("PI"),
        QStringLiteral("TO"), QStringLiteral("GO"), QStringLiteral("CE"), QStringLiteral("RN"),
        QStringLiteral("PB"), QStringLiteral("PE"), QStringLiteral("AL"), QStringLiteral("SE"),
        QStringLiteral("BA"), QStringLiteral("MG"), QStringLiteral("ES"), QStringLiteral("RJ"),
        QStringLiteral("SP"), QStringLiteral("PR"), QStringLiteral("SC"), QStringLiteral("RS"),
        QStringLiteral("DF")};
    const bool summer = EmHorarioVerao(state, when);
    if (state == QLatin1String("AC")) {
        // Acre moved back to UTC−5 on 10/11/2013; it never had daylight saving.
        return when.date() >= QDate(2013, 11, 10) ? QStringLiteral("-05:00")
                                                  : QStringLiteral("-04:00");
    }
    if (minus4.contains(state))
        return summer ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (minus3.contains(state))
        return summer ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    return QString();
}

QDateTime HoraNaUF(const QDateTime &moment, const QString &uf)
{
    const QDateTime utc = moment.toUTC();
    QString fuso = FusoHorarioUF(uf, utc);
    if (fuso.size() != 6)
        fuso = QStringLiteral("-03:00");
    const int sinal = fuso.at(0) == QLatin1Char('-') ? -1 : 1;
    const int segundos = sinal * (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60);
    return utc.toOffsetFromUtc(segundos);
}

bool EmHorarioVerao(const QString &uf, const QDateTime &when)
{
    if (!when.isValid() || when.date() > lastDaylightSavingEnd)
        return false;
    const QString state = uf.trimmed().toUpper();
    if (state.size() != 2
        || !QStringLiteral(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.").contains(QLatin1Char('.') + state + QLatin1Char('.')))
        return false;
    const int y = when.date().month() < 10 ? when.date().year() - 1 : when.date().year();
    const QDateTime start = InicioHorarioVerao(y).startOfDay();
    const QDateTime end = FimHorarioVerao(y + 1).startOfDay();
    return when >= start && when <= end;
}

QDate InicioHorarioVerao(int year)
{
    // The 2018 season started on 04/11/2018 (decree of December 2017), not in October.
    if (year == 2018)
        return QDate(2018, 11, 4);
    return TerceiroDomingo(year, 10);
}

QDate FimHorarioVerao(int year)
{
    const QDate third = TerceiroDomingo(year, 2);
    return third == DataCarnaval(year).addDays(-2) ? third.addDays(7) : third;
}

QDate TerceiroDomingo(int year, int month)
{
    QDate d(year, month, 1);
    while (d.dayOfWeek() != 7)
        d = d.addDays(1);
    return d.addDays(14);
}

QDate DataCarnaval(int year) { return DataPascoa(year).addDays(-47); }

QDate DataPascoa(int year)
{
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    QDate easter = d + e < 10 ? QDate(year, 3, 22 + d + e) : QDate(year, 4, d + e - 9);
    if (easter == QDate(year, 4, 26))
        easter = QDate(year, 4, 19);
    else if (easter == QDate(year, 4, 25) && d == 28 && e == 6 && a > 10)
        easter = QDate(year, 4, 18);
    return easter;
}

} // namespace tarvo
