#include "logistics/regras/param_wms_via_express.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"

#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace tarvo::logistics {

namespace {

const QString kAcesse = u"\rAcesse a rotina de parâmetros em Comercial - Logística - Parceiros"
                        " Logísticos - Parâmetros - WMS ViaExpress"_s;

} // namespace

commercial::Recusa VerificaParametrosWMSViaExpress(const ParametrosWMSViaExpress &p)
{
    if (p.codDiv.isNull() || p.codDiv.toString().trimmed().isEmpty())
        return {u"Informe a filial!"_s, u"COD_DIV"_s};
    if (!p.pedidoAberto && !p.pedidoSeparacao && !p.pedidoEmProcesso)
        return {u"Informe ao menos uma situação de pedido para integração!"_s,
                u"PEDIDO_ABERTO"_s};
    if (p.host.trimmed().isEmpty())
        return {u"Informe o Host!"_s, u"WMS_VIA_EXP_HOST_BD"_s};
    if (p.usuario.trimmed().isEmpty())
        return {u"Informe o Usuário!"_s, u"WMS_VIA_EXP_USUARIO_BD"_s};
    if (p.senha.trimmed().isEmpty() && !p.senhaGuardada)
        return {u"Informe a Senha!"_s, u"WMS_VIA_EXP_SENHA_BD"_s};
    if (p.banco.trimmed().isEmpty())
        return {u"Informe o nome do Banco de Dados!"_s, u"WMS_VIA_EXP_NOME_BD"_s};
    return {};
}

void GravaSenhaWMSViaExpress(db::Database &db, int empresa, int codDiv, const QString &senha)
{
    const QString digitada = senha.trimmed();
    if (digitada.isEmpty())
        return;
    db.write(u"UPDATE LG_PARAM_WMS_VIA_EXPRESS SET WMS_VIA_EXP_SENHA_BD = ?"
             " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
             {db::sealCredential(db, digitada), empresa, codDiv});
}

QString SenhaGuardadaWMSViaExpress(db::Database &db, int codDiv)
{
    return SenhaGuardadaWMSViaExpress(db, db::currentCompany(), codDiv);
}

QString SenhaGuardadaWMSViaExpress(db::Database &db, int empresa, int codDiv)
{
    const QString guardada =
        db.scalar(u"SELECT WMS_VIA_EXP_SENHA_BD FROM LG_PARAM_WMS_VIA_EXPRESS WHERE COD_EMP = ?"
                  " AND COD_DIV = ?"_s,
                  {empresa, codDiv})
            .toString()
            .trimmed();
    if (guardada.isEmpty())
        return {};
    return db::revealCredential(db, guardada, [&](const QString &selada) {
        db.write(u"UPDATE LG_PARAM_WMS_VIA_EXPRESS SET WMS_VIA_EXP_SENHA_BD = ? WHERE COD_EMP = ?"
                 " AND COD_DIV = ?"_s,
                 {selada, empresa, codDiv});
    });
}

LeituraConexaoWMS LeConexaoWMSViaExpress(db::Database &db, int codDiv)
{
    return LeConexaoWMSViaExpress(db, db::currentCompany(), codDiv);
}

LeituraConexaoWMS LeConexaoWMSViaExpress(db::Database &db, int empresa, int codDiv)
{
    LeituraConexaoWMS l;
    QSqlQuery q = db.exec(u"SELECT WMS_VIA_EXP_USUARIO_BD, WMS_VIA_EXP_SENHA_BD,"
                          " WMS_VIA_EXP_HOST_BD, WMS_VIA_EXP_NOME_BD FROM LG_PARAM_WMS_VIA_EXPRESS"
                          " WHERE COD_EMP = ? AND COD_DIV = ?"_s,
                          {empresa, codDiv});
    if (!q.next()) {
        l.recusa = u"Necessário realizar a configuração para conexão com o banco de dados"
                   " externo WMS ViaExpress para a filial selecionada!"_s +
                   kAcesse;
        return l;
    }
    for (int i = 0; i < 4; ++i)
        if (q.value(i).toString().trimmed().isEmpty()) {
            l.recusa = u"Configuração para conexão com o banco de dados externo WMS ViaExpress"
                       " está incompleta! Impossível continuar!"_s +
                       kAcesse;
            return l;
        }
    DadosConexaoWMSViaExpress c;
    c.usuario = q.value(0).toString().trimmed();
    c.host = q.value(2).toString().trimmed();
    c.banco = q.value(3).toString().trimmed();
    q.finish();
    c.senha = SenhaGuardadaWMSViaExpress(db, empresa, codDiv);
    l.conexao = c;
    return l;
}

std::unique_ptr<db::Database> ConectaWMSViaExpress(const DadosConexaoWMSViaExpress &c)
{
    db::ConnectionSettings s;
    s.engine = db::Engine::Postgres;
    QString host = c.host.trimmed();
    // A port may follow the host after a colon.
    const qsizetype dois = host.lastIndexOf(u':');
    if (dois > 0) {
        bool ok = false;
        const int porta = host.mid(dois + 1).toInt(&ok);
        if (ok && porta > 0) {
            s.port = porta;
            host = host.left(dois);
        }
    }
    s.host = host;
    s.user = c.usuario.trimmed();
    s.password = c.senha.trimmed();
    s.database = c.banco.trimmed();
    s.searchPath = u"integraitec"_s;
    return db::Database::open(s, u"WMS Via Express"_s);
}

std::pair<QString, QString> TestaConexaoWMSViaExpress(const DadosConexaoWMSViaExpress &c)
{
    try {
        ConectaWMSViaExpress(c).reset();
    } catch (const db::DbError &e) {
        return {u"Erro ao conectar com banco de dados!\rMsg.Original: "_s + e.originalMessage(),
                u"E"_s};
    } catch (const Error &e) {
        return {u"Erro ao conectar com banco de dados!\rMsg.Original: "_s + e.message(), u"E"_s};
    }
    return {u"Conexão com banco de dados efetuada com sucesso!"_s, u"I"_s};
}

} // namespace tarvo::logistics
