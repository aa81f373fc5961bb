/*
 * Reads and stores the connection values of a branch's own database in its TDIVISAO row, and turns
 * them into settings. ConexaoDaFilial opens the stored login and password through revelaColuna,
 * which may write a newly sealed value back, so reading can also update the row.
 * GravaConexaoDaFilial seals before it stores. ConexaoDosValores takes typed values as they are
 * and touches no row. Both ways of making settings share preencheServidor, so the server text is
 * split alike.
 */
#include "framework/app/conexao_filial.h"

#include "framework/core/errors.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::app {

using namespace Qt::StringLiterals;

namespace {

// "host:port" or "host,port" (as the SQL Server tools write it); a host alone keeps the
// driver's default port.
void preencheServidor(db::ConnectionSettings &s, const QString &servidor)
{
    // The last separator counts: "srv,1433" gives host "srv" and port 1433. When what follows is
    // no number from 1 to 65535, as in "srv:abc", the whole text stays the host.
    const qsizetype sep = std::max(servidor.lastIndexOf(u':'), servidor.lastIndexOf(u','));
    bool numero = false;
    const int porta = sep > 0 ? servidor.mid(sep + 1).trimmed().toInt(&numero) : 0;
    if (numero && porta > 0 && porta < 65536) {
        s.host = servidor.left(sep).trimmed();
        s.port = porta;
    } else {
        s.host = servidor;
    }
}

QString revelaColuna(db::Database &db, int empresa, int filial, const QString &coluna,
                     const QString &guardado)
{
    // A blank column means no credential, so there is nothing to open or to seal again.
    if (guardado.trimmed().isEmpty())
        return {};
    return db::revealCredential(db, guardado, [&](const QString &selado) {
        // Only over the value read: the register may have stored a new one meanwhile.
        db::Transaction tx(db);
        // A column name cannot be bound as a parameter, so it is joined into the text. Pass only
        // fixed names here, as ConexaoDaFilial does, and never text a user typed.
        db.exec(u"UPDATE TDIVISAO SET "_s + coluna +
                    u" = ? WHERE COD_EMP = ? AND COD_DIV = ? AND "_s + coluna + u" = ?"_s,
                {selado, empresa, filial, guardado});
        tx.commit();
    });
}

void exigeCabe(const QString &valor, int largura, const QString &campo)
{
    if (valor.size() > largura)
        throw Error(u"O campo %1 da filial não cabe no cadastro (até %2 caracteres)."_s.arg(
            campo, QString::number(largura)));
}

} // namespace

std::optional<db::ConnectionSettings> ConexaoDaFilial(db::Database &db, int empresa, int filial)
{
    // A missing row and a blank server both end as "no connection of its own", so callers cannot
    // tell them apart.
    QSqlQuery q = db.exec(u"SELECT BD_DATASOURCE, BD_BASE, BD_USUARIO, BD_SENHA FROM TDIVISAO"
                          " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, filial});
    if (!q.next())
        return std::nullopt;
    const QString servidor = q.value(0).toString().trimmed();
    const QString base = q.value(1).toString().trimmed();
    // Kept untrimmed, unlike server and database name, because revelaColuna's update compares the
    // column with exactly the value read.
    const QString usuarioGuardado = q.value(2).toString();
    const QString senhaGuardada = q.value(3).toString();
    // Frees the result before revelaColuna may update the same row on this connection.
    q.finish();
    if (servidor.isEmpty())
        return std::nullopt;

    db::ConnectionSettings s;
    s.engine = db.engine();
    // On SQLite the server column holds the file, and login and password are not opened.
    if (s.engine == db::Engine::Sqlite) {
        s.sqliteFile = servidor;
        return s;
    }
    preencheServidor(s, servidor);
    s.database = base;
    // Each column is opened by itself, and a write-back commits in its own transaction, so one can
    // be sealed anew even if the other then fails.
    s.user = revelaColuna(db, empresa, filial, u"BD_USUARIO"_s, usuarioGuardado);
    s.password = revelaColuna(db, empresa, filial, u"BD_SENHA"_s, senhaGuardada);
    s.connectTimeoutSeconds = db.settings().connectTimeoutSeconds;
    return s;
}

void GravaConexaoDaFilial(db::Database &db, int empresa, int filial,
                          const ValoresConexaoFilial &v)
{
    const QString servidor = v.servidor.trimmed();
    const QString base = v.base.trimmed();
    // All widths are checked before the transaction starts, so a value that is too long changes
    // nothing.
    exigeCabe(servidor, 200, u"Servidor"_s);
    exigeCabe(base, 100, u"Banco de dados"_s);
    const QString usuario = v.usuario.isEmpty() ? QString() : db::sealCredential(db, v.usuario);
    const QString senha = v.senha.isEmpty() ? QString() : db::sealCredential(db, v.senha);
    // Measured on the sealed text, since that is what the column holds, not the login or password
    // as typed.
    exigeCabe(usuario, 400, u"Usuário"_s);
    exigeCabe(senha, 400, u"Senha"_s);
    db::Transaction tx(db);
    // All four columns are overwritten, and empty values become NULL. A caller that leaves the
    // password empty therefore clears the stored one.
    const int n = db.write(u"UPDATE TDIVISAO SET BD_DATASOURCE = ?, BD_BASE = ?,"
                                  " BD_USUARIO = ?, BD_SENHA = ? WHERE COD_EMP = ? AND"
                                  " COD_DIV = ?"_s,
                                  {servidor.isEmpty() ? QVariant() : QVariant(servidor),
                                   base.isEmpty() ? QVariant() : QVariant(base),
                                   usuario.isEmpty() ? QVariant() : QVariant(usuario),
                                   senha.isEmpty() ? QVariant() : QVariant(senha), empresa,
                                   filial});
    // No row matched, so this throws before the commit.
    if (n == 0)
        throw Error(u"Filial %1 não cadastrada."_s.arg(filial));
    tx.commit();
}

} // namespace tarvo::app

namespace tarvo::app {

// Login and password are plain typed text here, so they are copied without being opened; only the
// engine and the timeout come from the connection.
db::ConnectionSettings ConexaoDosValores(const db::Database &db, const ValoresConexaoFilial &v)
{
    db::ConnectionSettings s;
    s.engine = db.engine();
    const QString servidor = v.servidor.trimmed();
    if (s.engine == db::Engine::Sqlite) {
        s.sqliteFile = servidor;
        return s;
    }
    preencheServidor(s, servidor);
    s.database = v.base.trimmed();
    s.user = v.usuario;
    s.password = v.senha;
    s.connectTimeoutSeconds = db.settings().connectTimeoutSeconds;
    return s;
}

} // namespace tarvo::app
