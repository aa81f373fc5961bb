#pragma once

// Small questions the handheld screens share with the rest of the program: where the Palm
// tables go, how many captured orders wait at the handheld web service, whether the service
// answers, whether the user may capture handheld orders, whether a geolocation parameter table
// exists, and a text without accents. None shows a message. Each runs on the connection it is
// given, so the handheld-order counter thread passes its own.

#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
} // namespace tarvo::db

namespace tarvo::salesforce {

// What the client needs of the company's handheld configuration to reach the service.
struct AcessoWebServicePda {
    QString url;            // URL_WEBService1
    QString idAutenticacao; // ID_AUTENTICACAO_CLI, opened from the secret store
};
// The company's row; both empty when it has none.
AcessoWebServicePda LeAcessoWebServicePda(db::Database &db, int company);

// The folder of the Palm tables: the company's ORIGEM_ARQUIVO as a folder of this system ("" when
// it is empty). Throws Error naming the setting for a folder of another system ("C:\…").
QString DefineDiretorioPdbDistribuicao(db::Database &db, int company);

// Order documents ("PED") waiting at the service for the company's active handhelds that have
// a seller. Any failure ends the count and answers the total reached so far.
int ContaPedidosWebServicePda(db::Database &db, int company);

// The service's status answer ("OK", "NOTOK") for the company, or the text of the error that
// prevented the call.
QString ConsultaStatusWebServicePda(db::Database &db, int company);

// The named field of the first row of the statement (values bound); "" when there is no row
// or on any error.
QString ConsultaValorCampo(db::Database &db, const QString &sql, const QString &campo,
                           const QVariantList &valores = {});

// The text without accents; apostrophes and everything else kept.
QString RetiraAcentosPda(const QString &texto);

// Whether the geolocation parameter table of the kind exists: "V" (trimmed, case kept)
// TPARAMETROS_ZARERODUD, "E" TPARAMETROS_ROVIDUROZIV; false for any other kind.
bool ExisteTabelaParametrosGeo(db::Database &db, const QString &tipo);

// The user holds the capture routine ('Principal', visible, product 1, menu 9, item 2).
bool VerificaDireitoCapturaPda(db::Database &db, int company, int user);

// The logged-in user holds the capture routine and, when asked, the service answers "OK".
bool VerificaUsoCapturaPda(db::Database &db, bool consultaWebService);

} // namespace tarvo::salesforce
