#pragma once

// The authorisation run: each chosen seller's handheld gets its configuration document,
// written into its download folder and delivered to the central handheld web service.

#include "framework/db/row_set.h"

#include <QString>
#include <QStringList>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

// The catalogue routines: the segments and datasets available to the seller application
// (`PHAB_ORBELO` 'S') or the supervisor application (`PHAB_SARVIK` 'S'), active segments only.
db::RowSet PRC_AFVC_CONS_DATASETXML(db::Database &db, const QString &PHAB_ORBELO,
                                    const QString &PHAB_SARVIK);
db::RowSet PRC_AFVC_CONS_SEGMENTOS(db::Database &db, const QString &PHAB_ORBELO,
                                   const QString &PHAB_SARVIK);
db::RowSet PRC_AFVC_CONS_SEGMENTOSDISTRIB(db::Database &db, const QString &PHAB_ORBELO,
                                          const QString &PHAB_SARVIK);

// The folder of the configuration documents at the service.
inline QString PastaConfigWebServicePda()
{
    return QStringLiteral("\\config_files\\");
}

// The central handheld web service: the workstation setting "AfvUrlWebServiceCentral"
// (its path is /roravarevid/roravarevid.asmx).
QString UrlWebServiceCentralPda();

struct OpcoesAutorizacao {
    int empresa = 0;
    int codUsuario = 0;
    QString idPda;      // blank: every handheld of the list
    QString urlCentral; // blank: UrlWebServiceCentralPda()
};

struct ResultadoAutorizacao {
    bool semIdAutenticacao = false; // nothing was written
    QStringList memo;
    int processados = 0;
    int erros = 0; // handhelds whose document failed or whose delivery was refused
};

// The routine whose right (Incluir) the seller's run asks.
QString RotinaAutorizacaoVendedor(); // "Autorização de Vendedor"

// The seller's run over PesquisaPdas, refused (Error) without the routine's right: a failure of one
// handheld (its rows, a value that is no number, the folder, the service or its error answer) goes
// to the memo and the run goes on.
ResultadoAutorizacao AutorizaPdasVendedor(db::Database &db, const OpcoesAutorizacao &opcoes);

// "Processo de autorização finalizado!" when at least one handheld was processed.
QString MensagemFinalAutorizacao(const ResultadoAutorizacao &r);

} // namespace tarvo::salesforce
