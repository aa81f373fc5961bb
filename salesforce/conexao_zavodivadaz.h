#pragma once

// The test of the ZavOdivadaz database connection of the handheld configuration, through Qt's
// ODBC driver over FreeTDS. The values go into the connection string each in braces with "}"
// doubled, so none can add a keyword of its own; the connection is named, opened once and
// removed at once, and touches no stored data.

#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::salesforce {

struct ConexaoZavOdivadaz {
    QString dataSource; // server, "server\instance" or "server,port"
    QString usuario;
    QString senha;
    QString banco;
};

// The ODBC connection string. Throws Error for a value holding a NUL character.
QString TextoConexaoOdbc(const ConexaoZavOdivadaz &conexao);

enum class ResultadoTesteConexao { Sucesso, Falha, Indisponivel };

// Whether this workstation has the ODBC driver and FreeTDS.
bool TesteConexaoDisponivel();
// Opens and closes a connection; `erro` gets the driver's text on a failure.
ResultadoTesteConexao TestaConexaoZavOdivadaz(const ConexaoZavOdivadaz &conexao,
                                              QString *erro = nullptr);
// The message of a result, and its kind ("I" or "E").
QString MensagemTesteConexao(ResultadoTesteConexao resultado);
QString TipoMensagemTesteConexao(ResultadoTesteConexao resultado);

// The company's stored connection, opened only for a test; parts not stored come back empty.
ConexaoZavOdivadaz ConexaoGuardada(db::Database &db, int company);

} // namespace tarvo::salesforce
