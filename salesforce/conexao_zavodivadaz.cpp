/*
 * Builds a FreeTDS connection string from the configured values and tries it once through Qt's
 * QODBC driver. The test first looks for the driver and the FreeTDS library and reports
 * Indisponivel without connecting if either is absent; otherwise the outcome of one open decides
 * between Sucesso and Falha. ConexaoGuardada supplies the stored values for such a test, and the
 * two message functions turn its result into what the user sees.
 */
#include "salesforce/conexao_zavodivadaz.h"

#include "framework/core/errors.h"
#include "framework/core/secret_store.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QUuid>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

// ODBC reads a braced value up to its single closing brace, so ";" and "=" inside it stay data.
// The value a}b becomes {a}}b}.
QString entreChaves(const QString &valor)
{
    if (valor.contains(QChar(u'\0')))
        throw Error(u"Valor inválido na conexão com o banco de dados."_s);
    return u"{"_s + QString(valor).replace(u"}"_s, u"}}"_s) + u"}"_s;
}

// The FreeTDS driver as Debian's tdsodbc installs it.
const QStringList &bibliotecasFreeTds()
{
    static const QStringList l{u"/usr/lib/x86_64-linux-gnu/odbc/libtdsodbc.so"_s,
                               u"/usr/lib/aarch64-linux-gnu/odbc/libtdsodbc.so"_s};
    return l;
}

// Returns the first listed path that exists. An empty result means that neither was found, which
// callers test with isEmpty().
QString bibliotecaFreeTds()
{
    for (const QString &b : bibliotecasFreeTds())
        if (QFile::exists(b))
            return b;
    return {};
}

} // namespace

QString TextoConexaoOdbc(const ConexaoZavOdivadaz &c)
{
    // Without a library file the name "FreeTDS" is used, which the ODBC driver manager has to
    // resolve from its own registered drivers.
    const QString driver = bibliotecaFreeTds().isEmpty() ? u"FreeTDS"_s : bibliotecaFreeTds();
    // "server,port" as the SQL Server tools write it; FreeTDS takes the port on its own.
    QString servidor = c.dataSource.trimmed();
    QString porta;
    const qsizetype virgula = servidor.lastIndexOf(u',');
    // "db01,1444" gives server "db01" and port "1444". A comma in first place is not split off, as
    // that would leave the server empty, and without a comma no PORT keyword is written.
    if (virgula > 0) {
        porta = servidor.mid(virgula + 1).trimmed();
        servidor = servidor.left(virgula).trimmed();
    }
    QString texto = u"DRIVER="_s + entreChaves(driver) + u";SERVER="_s + entreChaves(servidor);
    if (!porta.isEmpty())
        texto += u";PORT="_s + entreChaves(porta);
    return texto + u";DATABASE="_s + entreChaves(c.banco.trimmed()) + u";UID="_s +
           entreChaves(c.usuario.trimmed()) + u";PWD="_s + entreChaves(c.senha.trimmed()) +
           u";TDS_Version=7.4;"_s;
}

bool TesteConexaoDisponivel()
{
    return QSqlDatabase::isDriverAvailable(u"QODBC"_s) && !bibliotecaFreeTds().isEmpty();
}

ResultadoTesteConexao TestaConexaoZavOdivadaz(const ConexaoZavOdivadaz &conexao, QString *erro)
{
    if (!TesteConexaoDisponivel())
        return ResultadoTesteConexao::Indisponivel;
    const QString texto = TextoConexaoOdbc(conexao);
    // Qt keeps connections in a registry by name, and adding a name already there replaces that
    // connection; the UUID keeps this test apart from the others.
    const QString nome = u"teste-zavodivadaz-"_s + QUuid::createUuid().toString(QUuid::Id128);
    bool aberta = false;
    {
        // The inner block destroys this handle before removeDatabase runs, since Qt warns that a
        // connection is still in use while a QSqlDatabase refers to it. The outcome is therefore
        // kept in a variable outside the block.
        QSqlDatabase teste = QSqlDatabase::addDatabase(u"QODBC"_s, nome);
        teste.setDatabaseName(texto);
        teste.setConnectOptions(u"SQL_ATTR_LOGIN_TIMEOUT=10"_s);
        aberta = teste.open();
        if (!aberta && erro)
            *erro = teste.lastError().text();
        teste.close();
    }
    QSqlDatabase::removeDatabase(nome);
    return aberta ? ResultadoTesteConexao::Sucesso : ResultadoTesteConexao::Falha;
}

QString MensagemTesteConexao(ResultadoTesteConexao resultado)
{
    switch (resultado) {
    case ResultadoTesteConexao::Sucesso:
        return u"Conexão com banco de dados efetuada com sucesso!"_s;
    case ResultadoTesteConexao::Falha:
        return u"Erro ao conectar com banco de dados!"_s;
    case ResultadoTesteConexao::Indisponivel:
        // Leaves the switch for the final return, which also gives a message to a value outside
        // the enumeration.
        break;
    }
    return u"Validação de conexão indisponível nesta plataforma."_s;
}

QString TipoMensagemTesteConexao(ResultadoTesteConexao resultado)
{
    return resultado == ResultadoTesteConexao::Falha ? u"E"_s : u"I"_s;
}

ConexaoZavOdivadaz ConexaoGuardada(db::Database &db, int company)
{
    ConexaoZavOdivadaz c;
    const QVariant ds =
        db.scalar(u"SELECT BD_DATASOURCE FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company});
    c.dataSource = ds.toString().trimmed();
    const QStringList partes =
        db.scalar(u"SELECT BD_STRINGCONEXAO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company})
            .toString()
            .split(u';');
    // The stored text is read by position as user;password;database. Missing or blank parts leave
    // their field empty, and parts after the third are ignored.
    QString *destinos[] = {&c.usuario, &c.senha, &c.banco};
    for (int i = 0; i < 3 && i < partes.size(); ++i) {
        const QString p = partes[i].trimmed();
        // A part may be stored sealed or plain: only a sealed one is opened with the
        // installation's secrets, and a plain one is taken as it stands.
        if (!p.isEmpty())
            *destinos[i] = SecretStore::isSealed(p) ? db::installationSecrets(db).open(p) : p;
    }
    return c;
}

} // namespace tarvo::salesforce
