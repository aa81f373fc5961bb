#pragma once

// The GPS configuration distribution: each active Windows handheld with GPS settings gets a
// pack with its GPS configuration record, kept locally and sent as "XMLPACKTOTAL_GPS.XML" so
// that it never replaces the handheld's total pack.

#include "framework/db/row_set.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

inline QString NomePacoteGps()
{
    return QStringLiteral("XMLPACKTOTAL_GPS.XML");
}
QString RotinaDistribuirGps(); // "Distribuir"

// The handheld's GPS row joined with the company's parameter row of its monitoring type ('V'
// the sales force's, 'E' the deliveries'); URL_WEBSERVICE2/3 that of 1 when null. Error "Não
// foi encontrada nenhuma configuração adicional para o PDA selecionado." without a GPS row;
// an empty set for another type or without the parameter row.
db::RowSet ConsultaParametrosGPS(db::Database &db, int empresa, const QString &idPda);

// "<Config>" CAMPO_1 to CAMPO_27 "</Config>"; an unticked day's hours are empty. Error when
// the set has no row.
QByteArray MontaConfigGPS(const db::RowSet &parametros);

struct ResultadoDistribuicaoGps {
    bool semIdAutenticacao = false; // nothing was written
    QStringList log;
    int progressoMaximo = 0; // three steps a handheld
    int erros = 0;           // refused deliveries, and the failure that ended the run
    QString mensagemErro;    // "Erro ao autorizar GPS. Msg Orig: …" when a failure ended it
};

// Refused (Error) without the right of "Distribuir". A refused delivery is logged and counted
// and the run goes on; any other failure ends it.
ResultadoDistribuicaoGps DistribuiConfigGps(db::Database &db, int empresa, int usuario);

} // namespace tarvo::salesforce
