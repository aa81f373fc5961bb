#include "salesforce/parametros_gps.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/transaction.h"
#include "salesforce/pdas_config.h"
#include "salesforce/shared/rotinas_pda.h"

#include <QSqlQuery>
#include <QTime>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

const char *const kFlags[7] = {"SEGUNDA", "TERCA",  "QUARTA", "QUINTA",
                               "SEXTA",   "SABADO", "DOMINGO"};
const char *const kSufixos[7] = {"SEG", "TER", "QUA", "QUI", "SEX", "SAB", "DOM"};

QString tabela(ServicoGps s)
{
    return s == ServicoGps::ZarErodud ? u"TPARAMETROS_ZARERODUD"_s : u"TPARAMETROS_ROVIDUROZIV"_s;
}

QStringList colunasDias()
{
    QStringList c;
    for (int d = 0; d < 7; ++d)
        c << QLatin1StringView(kFlags[d]) << u"DT_INI_"_s + QLatin1StringView(kSufixos[d])
          << u"DT_FIM_"_s + QLatin1StringView(kSufixos[d]);
    return c;
}

QStringList colunas(ServicoGps s)
{
    QStringList c = colunasDias();
    c << u"URL_WEBSERVICE1"_s << u"URL_WEBSERVICE2"_s << u"URL_WEBSERVICE3"_s;
    if (s == ServicoGps::RovIduroziv)
        c << u"ID_AUTENTICACAO_CLI"_s;
    return c;
}

QVariantList valores(ServicoGps s, const ParametrosServicoGps &p)
{
    QVariantList v;
    for (const DiaMonitoramento &d : p.dias)
        v << (d.marcado ? u"S"_s : u"N"_s) << d.horaInicial << d.horaFinal;
    v << p.URL_WEBSERVICE1 << p.URL_WEBSERVICE2 << p.URL_WEBSERVICE3;
    if (s == ServicoGps::RovIduroziv)
        v << p.ID_AUTENTICACAO_CLI;
    return v;
}

std::optional<ParametrosServicoGps> le(db::Database &db, int company, ServicoGps s)
{
    if (!ExisteTabelaParametrosGeo(db, s == ServicoGps::ZarErodud ? u"V"_s : u"E"_s))
        return std::nullopt;
    ParametrosServicoGps p;
    QSqlQuery q =
        db.exec(u"SELECT %1 FROM %2 WHERE COD_EMP = ?"_s.arg(colunas(s).join(u", "_s), tabela(s)),
                {company});
    if (!q.next())
        return p;
    for (int d = 0; d < 7; ++d) {
        p.dias[d].marcado = q.value(d * 3).toString().trimmed() == u"S"_s;
        p.dias[d].horaInicial = q.value(d * 3 + 1).toString();
        p.dias[d].horaFinal = q.value(d * 3 + 2).toString();
    }
    p.URL_WEBSERVICE1 = q.value(21).toString();
    p.URL_WEBSERVICE2 = q.value(22).toString();
    p.URL_WEBSERVICE3 = q.value(23).toString();
    if (s == ServicoGps::RovIduroziv)
        p.ID_AUTENTICACAO_CLI = q.value(24).toString();
    return p;
}

void cabe(const char *campo, const QString &valor, int max)
{
    if (valor.size() > max)
        throw Error(
            u"%1: o texto tem %2 caracteres; o campo aceita %3."_s.arg(QLatin1StringView(campo))
                .arg(valor.size())
                .arg(max));
}

void confereTamanhos(const ParametrosServicoGps &p)
{
    cabe("URL_WEBSERVICE1", p.URL_WEBSERVICE1, 180);
    cabe("URL_WEBSERVICE2", p.URL_WEBSERVICE2, 180);
    cabe("URL_WEBSERVICE3", p.URL_WEBSERVICE3, 180);
    cabe("ID_AUTENTICACAO_CLI", p.ID_AUTENTICACAO_CLI, 8);
    for (const DiaMonitoramento &d : p.dias) {
        cabe("Hora Inicial", d.horaInicial, 5);
        cabe("Hora Final", d.horaFinal, 5);
    }
}

// The company's row of one table, written whole; inserted when the company has none yet.
void grava(db::Database &db, int company, ServicoGps s, const ParametrosServicoGps &p)
{
    const QStringList cols = colunas(s);
    QVariantList v = valores(s, p);
    const bool existe =
        db.exec(u"SELECT 1 FROM %1 WHERE COD_EMP = ?"_s.arg(tabela(s)), {company}).next();
    if (existe) {
        QStringList sets;
        for (const QString &c : cols)
            sets << c + u" = ?"_s;
        v << company;
        db.exec(u"UPDATE %1 SET %2 WHERE COD_EMP = ?"_s.arg(tabela(s), sets.join(u", "_s)), v);
        return;
    }
    v.prepend(company);
    db.exec(u"INSERT INTO %1 (COD_EMP, %2) VALUES (?%3)"_s.arg(tabela(s), cols.join(u", "_s),
                                                               u", ?"_s.repeated(cols.size())),
            v);
}

std::optional<FalhaHorario> validaServico(ServicoGps s, const ParametrosServicoGps &p)
{
    for (int d = 0; d < 7; ++d) {
        if (!p.dias[d].marcado)
            continue;
        if (const auto f = ValidaIntervaloHorario(p.dias[d].horaInicial, p.dias[d].horaFinal))
            return FalhaHorario{s, d, f->first, f->second};
    }
    return std::nullopt;
}

QTime hora(const QString &texto)
{
    const QString t = texto.trimmed();
    QTime h = QTime::fromString(t, u"hh:mm"_s);
    if (!h.isValid())
        h = QTime::fromString(t, u"h:mm"_s);
    return h;
}

} // namespace

std::optional<std::pair<CampoHora, QString>> ValidaIntervaloHorario(const QString &inicio,
                                                                    const QString &fim)
{
    if (inicio.trimmed().isEmpty())
        return std::pair{CampoHora::Inicial, u"Informe a hora inicial"_s};
    if (fim.trimmed().isEmpty())
        return std::pair{CampoHora::Final, u"Informe a hora final"_s};
    const QTime i = hora(inicio), f = hora(fim);
    if (!i.isValid())
        return std::pair{CampoHora::Inicial, u"Hora "_s + inicio + u" é inválida"_s};
    if (!f.isValid())
        return std::pair{CampoHora::Final, u"Hora "_s + fim + u" é inválida"_s};
    if (f <= i)
        return std::pair{CampoHora::Inicial, u"A hora inicial deve ser menor que a hora final"_s};
    return std::nullopt;
}

std::optional<FalhaHorario> ValidaHorariosGeo(const ParametrosGeraisGps &p)
{
    if (p.zarErodud)
        if (auto f = validaServico(ServicoGps::ZarErodud, *p.zarErodud))
            return f;
    if (p.rovIduroziv)
        return validaServico(ServicoGps::RovIduroziv, *p.rovIduroziv);
    return std::nullopt;
}

ParametrosGeraisGps LeParametrosGeraisGps(db::Database &db, int company)
{
    ParametrosGeraisGps p;
    p.zarErodud = le(db, company, ServicoGps::ZarErodud);
    p.rovIduroziv = le(db, company, ServicoGps::RovIduroziv);
    QSqlQuery q = db.exec(u"SELECT INTERVALO_CAP_GPSTRACKER, ID_AUTENTICACAO_CLI FROM PDAS_CONFIG"
                          " WHERE COD_EMP = ?"_s,
                          {company});
    if (q.next()) {
        p.INTERVALO_CAP_GPSTRACKER = q.value(0).toInt();
        p.ID_AUTENTICACAO_CLI = q.value(1).toString();
    }
    return p;
}

QString RotinaParametrosGerais()
{
    return u"Parâmetros Gerais"_s;
}

void GravaParametrosGeraisGps(db::Database &db, int company, int user, const ParametrosGeraisGps &p)
{
    app::exigeDireitoRotina(db, company, user, SistemaAdmAfv(), RotinaParametrosGerais(),
                            app::Direito::Alterar);
    if (!p.zarErodud)
        return;
    if (const auto f = ValidaHorariosGeo(p))
        throw Error(f->mensagem);
    confereTamanhos(*p.zarErodud);
    if (p.rovIduroziv)
        confereTamanhos(*p.rovIduroziv);
    cabe("ID_AUTENTICACAO_CLI", p.ID_AUTENTICACAO_CLI, 8);
    if (p.INTERVALO_CAP_GPSTRACKER < 0)
        throw Error(u"Intervalo de Captura do GPSTracker: o valor não pode ser negativo."_s);
    db::Transaction tx(db);
    grava(db, company, ServicoGps::ZarErodud, *p.zarErodud);
    if (p.rovIduroziv)
        grava(db, company, ServicoGps::RovIduroziv, *p.rovIduroziv);
    db.exec(u"UPDATE PDAS_CONFIG SET INTERVALO_CAP_GPSTRACKER = ?, ID_AUTENTICACAO_CLI = ?"
            " WHERE COD_EMP = ?"_s,
            {p.INTERVALO_CAP_GPSTRACKER, p.ID_AUTENTICACAO_CLI, company});
    tx.commit();
}

} // namespace tarvo::salesforce
