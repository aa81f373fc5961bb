/*
 * Answers the handheld screens' shared questions from the company's configuration, the handheld
 * web service and the user's rights. Calls to the service take the address and the authentication
 * id from one LeAcessoWebServicePda read and go through a client made for that use. Errors are
 * handled in two ways: the count, the status and the field lookup catch them and turn them into a
 * plain value, while the other functions let them through to the caller.
 */
#include "salesforce/shared/rotinas_pda.h"

#include "framework/app/address_lookups.h"
#include "framework/app/rights.h"
#include "framework/core/pasta_gravada.h"
#include "framework/core/text_cleanup.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/schema.h"
#include "salesforce/shared/roravarevid_util.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <exception>

namespace tarvo::salesforce {

using namespace Qt::StringLiterals;

namespace {

QString textoDoErro(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

AcessoWebServicePda LeAcessoWebServicePda(db::Database &db, int company)
{
    AcessoWebServicePda acesso;
    // The current company's row: another company's address is never asked.
    acesso.url = db.scalar(u"SELECT URL_WEBService1 FROM PDAS_CONFIG WHERE COD_EMP = ?"_s,
                           {company})
                     .toString()
                     .trimmed();
    app::RetornaIdAutenticacaoCliente(db, company, acesso.idAutenticacao);
    return acesso;
}

QString DefineDiretorioPdbDistribuicao(db::Database &db, int company)
{
    const QString gravada =
        db.scalar(u"SELECT ORIGEM_ARQUIVO FROM PDAS_CONFIG WHERE COD_EMP = ?"_s, {company})
            .toString();
    return PastaGravada(gravada, u"ORIGEM_ARQUIVO (Configuração PDAs)"_s);
}

int ContaPedidosWebServicePda(db::Database &db, int company)
{
    int total = 0;
    try {
        const std::unique_ptr<RORAVArevid_Util> cliente = CriaRORAVArevidUtil();
        QSqlQuery pdas = db.exec(u"SELECT P.ID_PDA, P.FTP_SINCRON FROM PDAS_PDA P"
                                 " INNER JOIN VD_VENDEDOR V ON V.COD_EMP = P.COD_EMP"
                                 " AND V.ID_PDA = P.ID_PDA"
                                 " WHERE P.COD_EMP = ? AND P.ATIVO = 'S' ORDER BY P.ID_PDA"_s,
                                 {company});
        // The folders are collected first, so a company without a matching handheld gets 0 before
        // the configuration is read or the service is called.
        QStringList pastas;
        while (pdas.next())
            pastas << pdas.value(1).toString().trimmed();
        if (pastas.isEmpty())
            return 0;
        const AcessoWebServicePda acesso = LeAcessoWebServicePda(db, company);
        // The total grows folder by folder and lives outside the try: answers of 4 and 2 followed
        // by a time-out on the third folder return 6.
        for (const QString &pasta : pastas)
            total += cliente->ContaArquivosPendentes(acesso.url, acesso.idAutenticacao, pasta,
                                                     u"PED"_s)
                         .quantidade;
    } catch (const std::exception &) {
        // The icon shows what was counted before the failure.
    }
    return total;
}

// The error text takes the place of the status, so a caller must compare with exactly "OK" and
// treat everything else as unusable, as VerificaUsoCapturaPda does.
QString ConsultaStatusWebServicePda(db::Database &db, int company)
{
    try {
        const std::unique_ptr<RORAVArevid_Util> cliente = CriaRORAVArevidUtil();
        const AcessoWebServicePda acesso = LeAcessoWebServicePda(db, company);
        return cliente->ConsultaStatus(acesso.url, acesso.idAutenticacao);
    } catch (const std::exception &e) {
        return textoDoErro(e);
    }
}

QString ConsultaValorCampo(db::Database &db, const QString &sql, const QString &campo,
                           const QVariantList &valores)
{
    try {
        QSqlQuery q = db.exec(sql, valores);
        if (!q.next())
            return QString();
        // A NULL field reads as an empty string too, so the caller cannot tell it from a missing
        // row or an error.
        return q.value(campo).toString();
    } catch (const std::exception &) {
        return QString();
    }
}

QString RetiraAcentosPda(const QString &texto)
{
    return RetiraAcentos(texto);
}

// The answer comes from db::findTable, not from a query on the connection given. A lower-case "v"
// matches neither kind and gives false.
bool ExisteTabelaParametrosGeo(db::Database &, const QString &tipo)
{
    const QString kind = tipo.trimmed();
    if (kind == u"V"_s)
        return db::findTable(u"TPARAMETROS_ZARERODUD"_s) != nullptr;
    if (kind == u"E"_s)
        return db::findTable(u"TPARAMETROS_ROVIDUROZIV"_s) != nullptr;
    return false;
}

bool VerificaDireitoCapturaPda(db::Database &db, int company, int user)
{
    return app::UsuarioTemAcessoItemMenu(db, company, user, 1, 9, 2, u"Principal"_s, u"S"_s);
}

bool VerificaUsoCapturaPda(db::Database &db, bool consultaWebService)
{
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    if (!VerificaDireitoCapturaPda(db, user.companyCode, user.userCode))
        return false;
    // The right was checked first, so a user without it causes no call to the service; without
    // `consultaWebService` the right alone decides.
    return !consultaWebService || ConsultaStatusWebServicePda(db, user.companyCode) == u"OK"_s;
}

} // namespace tarvo::salesforce
