#pragma once

// The GPS tracking parameters of a company: the sales force's (TPARAMETROS_ZARERODUD) and the
// deliveries' (TPARAMETROS_ROVIDUROZIV) weekdays, hours and web services, with the capture
// interval and client id kept in the company's handheld configuration. Each table holds one row
// per company; every read and write is of the current company's row.

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

enum class ServicoGps { ZarErodud, RovIduroziv };

struct DiaMonitoramento {
    bool marcado = false;
    QString horaInicial; // "hh:mm"
    QString horaFinal;
};

struct ParametrosServicoGps {
    // Monday first, Sunday last.
    std::array<DiaMonitoramento, 7> dias;
    QString URL_WEBSERVICE1;
    QString URL_WEBSERVICE2;
    QString URL_WEBSERVICE3;
    // Edited for deliveries only; the sales force's id is the handheld configuration's.
    QString ID_AUTENTICACAO_CLI;
};

struct ParametrosGeraisGps {
    // Absent when the table is not installed: its page is not shown.
    std::optional<ParametrosServicoGps> zarErodud;
    std::optional<ParametrosServicoGps> rovIduroziv;
    int INTERVALO_CAP_GPSTRACKER = 0;
    QString ID_AUTENTICACAO_CLI; // PDAS_CONFIG's
};

// Which edit a refused hour names.
enum class CampoHora { Inicial, Final };

struct FalhaHorario {
    ServicoGps servico = ServicoGps::ZarErodud;
    int dia = 0; // 0 Monday .. 6 Sunday
    CampoHora campo = CampoHora::Inicial;
    QString mensagem;
};

// "Informe a hora inicial", "Informe a hora final", "Hora <text> é inválida", "A hora inicial
// deve ser menor que a hora final"; nothing when the interval may be saved.
std::optional<std::pair<CampoHora, QString>> ValidaIntervaloHorario(const QString &inicio,
                                                                    const QString &fim);
// The first refused ticked day, the sales force's page before the deliveries'.
std::optional<FalhaHorario> ValidaHorariosGeo(const ParametrosGeraisGps &parametros);

// The company's rows; a table installed but without the company's row reads as empty.
ParametrosGeraisGps LeParametrosGeraisGps(db::Database &db, int company);

// Checks the user's right to alter "Parâmetros Gerais" and the hours (tarvo::Error with the
// first refusal) and writes the company's rows of both
// tables and of the handheld configuration in one transaction. Without the sales force's table
// nothing is written: every action of the window follows that table's row.
void GravaParametrosGeraisGps(db::Database &db, int company, int user,
                              const ParametrosGeraisGps &p);

QString RotinaParametrosGerais(); // "Parâmetros Gerais"

} // namespace tarvo::salesforce
