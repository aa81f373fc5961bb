#pragma once

// The authorisation run: each chosen seller's handheld gets its configuration document,
// written into its download folder and delivered to the central handheld web service.

#include "framework/db/row_set.h"

#include <QByteArray>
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

// The fields of the datasets available to the application (flags as above).
db::RowSet PRC_AFVC_CONS_DATASETXML_CAMPOS(db::Database &db, const QString &PHAB_ORBELO,
                                           const QString &PHAB_SARVIK);
// The supervisor application's spreadsheets, as stored (installation-wide), by their keys;
// ID_DETALHE and COD_DETALHE are not kept and read 0.
db::RowSet PRC_AFVC_CONS_SUPD_PLANILHAS(db::Database &db);
db::RowSet PRC_AFVC_CONS_PLAN_DATASET(db::Database &db);
db::RowSet PRC_AFVC_CONS_PLAN_DATASET_CAMPOS(db::Database &db);
db::RowSet PRC_AFVC_CONS_SUPD_PERIODOS(db::Database &db);
db::RowSet PRC_AFVC_CONS_SUPD_LINHAS(db::Database &db);

// The supervisor handheld's configuration row, of the company's handheld and configuration:
// SUP the handheld's description, LG/PW its login (PW sealed as stored), FLD its FTP_SINCRON,
// ID the client id, UWS1-3 the company's service addresses (2 and 3 that of 1 when null),
// TKTMED/VLRCMP the handheld's average-ticket and purchase months; the rankings 0 and C01-C20
// null, as nothing registers them yet. No row for another company's handheld.
db::RowSet PRC_DISTRIB_SUPD_CONFIG_SUPERVISOR(db::Database &db, int PCOD_EMP,
                                              const QString &PID_PDA);

// The folder of the configuration documents at the service.
inline QString PastaConfigWebServicePda()
{
    return QStringLiteral("\\config_files\\");
}

// The central handheld web service: the workstation setting "AfvUrlWebServiceCentral"
// (its path is /roravarevid/roravarevid.asmx).
QString UrlWebServiceCentralPda();

// Writes the document into the handheld's folder (`caminho`) and delivers it into the
// service's configuration folder; Error when the service answers anything but success.
void EntregaDocumentoConfigPda(const QString &url, const QString &id, const QString &caminho,
                               const QString &nome, const QByteArray &documento);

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

QString RotinaAutorizacaoSupervisor(); // "Autorização de Supervisor"

// The supervisor's run over the company's active handhelds with HAB_SUPERVISOR 'S', as the
// seller's.
ResultadoAutorizacao AutorizaPdasSupervisor(db::Database &db, const OpcoesAutorizacao &opcoes);

// "Processo de autorização finalizado!" when at least one handheld was processed.
QString MensagemFinalAutorizacao(const ResultadoAutorizacao &r);

} // namespace tarvo::salesforce
