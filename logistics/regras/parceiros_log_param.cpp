#include "logistics/regras/parceiros_log_param.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/db/database.h"
#include "framework/db/installation_secrets.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

const QString kColunas =
    u"COD_INT, COD_EMP, COD_DIV, COD_DIV_STORE, CONT_INT_PRD_STORE, CONT_INT_PS_STORE,"
    " CONT_INT_PE_STORE, COD_AGRUPADOR_ENT, INTEGRACAO_VIA, DIR_ENVIO, DIR_CONF, FTP_ENDERECO,"
    " FTP_USUARIO, FTP_SENHA, FTP_ENVIO, FTP_CONF"_s;

ParametrosParceiroLog daLinha(const QSqlQuery &q)
{
    ParametrosParceiroLog p;
    p.codInt = q.value(0).toInt();
    p.codEmp = q.value(1).toInt();
    p.codDiv = q.value(2).toInt();
    p.codDivStore = q.value(3).toString();
    p.contIntPrd = q.value(4).toLongLong();
    p.contIntPs = q.value(5).toLongLong();
    p.contIntPe = q.value(6).toLongLong();
    p.codAgrupadorEnt = q.value(7).toInt();
    p.integracaoVia = q.value(8).toInt();
    p.dirEnvio = q.value(9).toString();
    p.dirConf = q.value(10).toString();
    p.ftpEndereco = q.value(11).toString();
    p.ftpUsuario = q.value(12).toString();
    p.ftpSenhaSelada = q.value(13).toString();
    p.ftpEnvio = q.value(14).toString();
    p.ftpConf = q.value(15).toString();
    return p;
}

QVariant textoOuNulo(const QString &texto)
{
    const QString t = texto.trimmed();
    return t.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : QVariant(t);
}

} // namespace

std::optional<ParametrosParceiroLog> LeParametrosParceiro(db::Database &db, int company,
                                                          int branch)
{
    QSqlQuery q = db.exec(u"SELECT "_s + kColunas +
                              u" FROM LG_PARCEIROS_PARAM WHERE COD_EMP = ? AND COD_DIV = ?"
                              " ORDER BY COD_INT LIMIT 1"_s,
                          {company, branch});
    if (!q.next())
        return std::nullopt;
    return daLinha(q);
}

commercial::Recusa ValidaCamposParceiroLog(const EdicaoParceiroLog &e, bool temSenhaGravada)
{
    if (e.dirEnvio.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento do diretório local para envio!"_s,
                u"DIR_ENVIO"_s, u"I"_s};
    if (e.dirConf.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento do diretório local para confirmação!"_s,
                u"DIR_CONF"_s, u"I"_s};
    if (e.integracaoVia != 1)
        return {};
    if (e.ftpEndereco.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento do endereço FTP!"_s, u"FTP_ENDERECO"_s, u"I"_s};
    if (e.ftpUsuario.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento do usuário FTP!"_s, u"FTP_USUARIO"_s, u"I"_s};
    if (e.senhaDigitada.isEmpty() && !temSenhaGravada)
        return {u"É obrigatório o preenchimento da senha FTP!"_s, u"FTP_SENHA"_s, u"I"_s};
    if (e.ftpEnvio.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento da pasta para envio do FTP!"_s, u"FTP_ENVIO"_s,
                u"I"_s};
    if (e.ftpConf.trimmed().isEmpty())
        return {u"É obrigatório o preenchimento da pasta para confirmação do FTP!"_s,
                u"FTP_CONF"_s, u"I"_s};
    return {};
}

commercial::Recusa GravaParametrosParceiroLog(db::Database &db, EdicaoParceiroLog &e)
{
    const bool novo = e.codInt == 0;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, e.codEmp, user.userCode, u"Logística"_s, kMenuParceirosLog,
                      kItemParceirosLog, novo ? app::Direito::Incluir : app::Direito::Alterar);
    bool temSenha = false;
    if (!novo) {
        QSqlQuery q = db.exec(u"SELECT FTP_SENHA FROM LG_PARCEIROS_PARAM WHERE COD_INT = ?"
                              " AND COD_EMP = ?"_s,
                              {e.codInt, e.codEmp});
        temSenha = q.next() && !q.value(0).toString().isEmpty();
    }
    const commercial::Recusa recusa = ValidaCamposParceiroLog(e, temSenha);
    if (!recusa.aceita())
        return recusa;
    // Sealed before the transaction: a workstation without the installation's key is told so
    // and nothing is written.
    const QString selada = e.senhaDigitada.isEmpty() ? QString() : db::sealCredential(db, e.senhaDigitada);
    db::Transaction tx(db);
    QSqlQuery outra = db.exec(u"SELECT COD_INT FROM LG_PARCEIROS_PARAM WHERE COD_EMP = ?"
                              " AND COD_DIV = ? AND COD_INT <> ?"_s,
                              {e.codEmp, e.codDiv, e.codInt});
    if (outra.next())
        return {u"Já existe parametrização para esta filial (Integração %1)."_s.arg(
                    outra.value(0).toInt()),
                u"COD_DIV"_s, u"I"_s};
    const QDateTime agora = db::DataHoraServidor(db);
    const QString apelido = db::currentNickname();
    const QVariantList campos{e.codDiv,
                              textoOuNulo(e.codDivStore),
                              e.integracaoVia,
                              textoOuNulo(e.dirEnvio),
                              textoOuNulo(e.dirConf),
                              textoOuNulo(e.ftpEndereco),
                              textoOuNulo(e.ftpUsuario),
                              textoOuNulo(e.ftpEnvio),
                              textoOuNulo(e.ftpConf)};
    if (novo) {
        e.codInt = app::ProximoCodigo(db, u"COD_INT"_s, u"LG_PARCEIROS_PARAM"_s);
        db.exec(u"INSERT INTO LG_PARCEIROS_PARAM (COD_DIV, COD_DIV_STORE, INTEGRACAO_VIA,"
                " DIR_ENVIO, DIR_CONF, FTP_ENDERECO, FTP_USUARIO, FTP_ENVIO, FTP_CONF, COD_INT,"
                " COD_EMP, CONT_INT_PRD_STORE, CONT_INT_PS_STORE, CONT_INT_PE_STORE,"
                " COD_AGRUPADOR_ENT, COD_USER_CADASTRO, USUARIO_CADASTRO, DT_HR_CADASTRO)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 1, 1, 0, ?, ?, ?)"_s,
                campos + QVariantList{e.codInt, e.codEmp, user.userCode, apelido, agora});
    } else {
        db.exec(u"UPDATE LG_PARCEIROS_PARAM SET COD_DIV = ?, COD_DIV_STORE = ?,"
                " INTEGRACAO_VIA = ?, DIR_ENVIO = ?, DIR_CONF = ?, FTP_ENDERECO = ?,"
                " FTP_USUARIO = ?, FTP_ENVIO = ?, FTP_CONF = ?, COD_USER_ALT = ?,"
                " USUARIO_ALT = ?, DT_HR_ALT = ? WHERE COD_INT = ? AND COD_EMP = ?"_s,
                campos + QVariantList{user.userCode, apelido, agora, e.codInt, e.codEmp});
    }
    if (!selada.isEmpty())
        db.exec(u"UPDATE LG_PARCEIROS_PARAM SET FTP_SENHA = ? WHERE COD_INT = ?"_s,
                {selada, e.codInt});
    tx.commit();
    return {};
}

QString SenhaFtpParceiro(db::Database &db, const ParametrosParceiroLog &p)
{
    if (p.ftpSenhaSelada.isEmpty())
        return {};
    return db::revealCredential(db, p.ftpSenhaSelada, [&db, &p](const QString &selada) {
        db.exec(u"UPDATE LG_PARCEIROS_PARAM SET FTP_SENHA = ? WHERE COD_INT = ?"_s,
                {selada, p.codInt});
    });
}

} // namespace tarvo::logistics
