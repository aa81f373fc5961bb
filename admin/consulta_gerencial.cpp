/*
 * Runs one administrator statement read-only and logs it. ExecutaConsultaGerencial checks the
 * right, has the text parsed as a single SELECT, runs it under the row and time limits and then
 * writes the log row. Each stage that fails leaves its own trace in the result: refused, server
 * error, or a run that stands without its log.
 */
#include "admin/consulta_gerencial.h"

#include "framework/app/rights.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/schema.h"
#include "framework/db/server_clock.h"
#include "framework/db/stored_select.h"

namespace tarvo::admin {

QString ComandoDaExecucao(const QString &texto, const QString &selecao)
{
    // A selection of blanks alone counts as none. Only the selection is trimmed; the whole text
    // goes on unchanged.
    const QString escolhido = selecao.trimmed();
    return escolhido.isEmpty() ? texto : escolhido;
}

void PRC_ERP_INSERE_LOG_RYQUERY(db::Database &db, const LogConsulta &log)
{
    db.exec(QStringLiteral("INSERT INTO TLOG_RYQUERY (COD_EMP, COD_USER, DT_HR_EXEC, COMANDO,"
                           " ESTACAO, USUARIO_WIN) VALUES (?, ?, ?, ?, ?, ?)"),
            {log.PCOD_EMP, log.PCOD_USER, log.PDT_HR_EXEC, log.PCOMANDO, log.PESTACAO,
             log.PUSUARIO_WIN});
}

QString mensagemComandoRecusado(const QString &nomeUsuario)
{
    return nomeUsuario +
           QStringLiteral(", não é possível executar o comando solicitado diretamente no banco"
                          " de dados.\rPor favor, realize o procedimento pelo caminho usual.");
}

ExecucaoConsulta ExecutaConsultaGerencial(db::Database &db, const OrigemConsulta &origem,
                                          const QString &comando)
{
    app::exigeAdministrador(db, origem.empresa, origem.usuario);
    ExecucaoConsulta r;
    try {
        // Parsed only for its exception. The result starts as Recusada, so returning from the
        // handler needs no state set, and nothing has been run or logged.
        db::parseStoredSelect(comando);
    } catch (const Error &) {
        r.mensagem = mensagemComandoRecusado(origem.nomeUsuario);
        return r;
    }
    try {
        // One row more than the limit is requested so that an overflow can be seen: 10001 rows
        // back means the last is dropped and limiteAtingido set, while exactly 10000 is a complete
        // result.
        r.linhas = db::runStoredSelect(db, comando, {}, kLimiteLinhasConsulta + 1,
                                       kTempoLimiteConsulta);
        r.estado = ExecucaoConsulta::Estado::Executada;
        if (r.linhas.rows.size() > kLimiteLinhasConsulta) {
            r.linhas.rows.removeLast();
            r.limiteAtingido = true;
        }
    } catch (const db::DbError &e) {
        // No return here: the server did receive the statement, so the error continues to the log
        // like a successful run.
        r.estado = ExecucaoConsulta::Estado::Erro;
        r.mensagem = e.message();
    } catch (const Error &e) {
        // a named parameter without a value: the server never saw it
        r.mensagem = e.message();
        return r;
    }
    try {
        // The server's clock is read after the run, inside this try, so a failure there also ends
        // in erroLog and the rows already fetched are still returned.
        PRC_ERP_INSERE_LOG_RYQUERY(db, {.PCOD_EMP = origem.empresa,
                                        .PCOD_USER = origem.usuario,
                                        .PDT_HR_EXEC = db::DataHoraServidor(db),
                                        .PCOMANDO = comando,
                                        .PESTACAO = origem.estacao,
                                        .PUSUARIO_WIN = origem.usuarioSistema});
    } catch (const Error &e) {
        r.erroLog = QStringLiteral("Erro ao gravar LOG de execução. Msg Orig.:") + e.message();
    }
    return r;
}

// Built from the declared schema without a query, so an object that exists only in the database
// does not appear.
db::RowSet ObjetosDoBanco()
{
    db::RowSet r;
    r.columns = {QStringLiteral("NAME"), QStringLiteral("OBJECT_TYPE")};
    for (const QString &v : db::declaredViewNames())
        r.rows << QVariantList{v, QStringLiteral("VIEW")};
    for (const QString &t : db::declaredTableNames())
        r.rows << QVariantList{t, QStringLiteral("USER_TABLE")};
    return r;
}

} // namespace tarvo::admin
