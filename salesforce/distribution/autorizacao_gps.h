#pragma once

// The GPS authorisation: each chosen handheld gets its GPS configuration document (the scripts
// of its GPS_CONFIG table), written into its download folder and delivered to the central
// handheld web service.

#include "framework/db/row_set.h"
#include "salesforce/distribution/autorizacao_envio.h"
#include "salesforce/distribution/escritor_script_pda.h"

#include <QList>
#include <QString>

namespace tarvo::salesforce {

QString RotinaAutorizacaoGps(); // "Autorização"

struct PdaDistribuicao;

// The window's list: the company's active Windows handhelds with a seller the user may see and
// a GPS row, by ID_PDA.
QList<PdaDistribuicao> CarregaPdasGps(db::Database &db, int empresa, int usuario);

// Scripts 0001–0003 of the GPS_CONFIG table from the row of ConsultaParametrosGPS; the read
// and transmission minutes as numbers (0 when empty), everything else as text.
// ErroLiteralScript for a value that cannot be written as its kind.
QList<ScriptPda> MontaScriptsConfigGps(const db::RowSet &parametros);

// The run over PesquisaPdas, refused (Error) without the routine's right (Incluir): a failure
// of one handheld (no GPS or parameter row, no seller, a value that is no number, the folder,
// the service or its error answer) goes to the memo and is counted, and the run goes on.
ResultadoAutorizacao AutorizaPdasGps(db::Database &db, const OpcoesAutorizacao &opcoes);

// "GPS autorizado com sucesso!" and the summary when every handheld went through; otherwise
// how many failed.
QString MensagemFinalAutorizacaoGps(const ResultadoAutorizacao &r);

} // namespace tarvo::salesforce
