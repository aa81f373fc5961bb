/*
 * Saves the commercial rules one after another while the session context carries the demo user,
 * and stops at the first refusal by throwing. Product, branch, payment form and payment term are
 * taken from rows already in the database, lowest code first, so those registers must be filled
 * before. The saves that return a result object are checked through its refusal, the others
 * through the value they return, both by the same helper.
 */
#include "shell/demo_comercial_afv_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/config_comercial.h"
#include "salesforce/parametros_comerciais.h"
#include "salesforce/regras_produto_afv.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// The rules check the signed-in user's rights and company again: the demo saves as its user.
class ComoUsuario {
public:
    // Both contexts are read before either is changed, and the new ones start as copies, so fields
    // not set here keep the session's values.
    explicit ComoUsuario(const UsuarioDemo &who)
    {
        db::TRyApplicationContext::GetUserData(usuario_);
        db::TRyApplicationContext::GetCompanyData(empresa_);
        db::TRyApplicationContextUserData u = usuario_;
        u.userCode = who.user;
        u.companyCode = who.company;
        u.name = who.name;
        u.nickname = who.nickname;
        db::TRyApplicationContext::SetUserData(u);
        db::TRyApplicationContextCompanyData e = empresa_;
        e.companyCode = who.company;
        db::TRyApplicationContext::SetCompanyData(e);
    }
    // Runs on a normal return and also when a refused save throws, so the previous user and
    // company come back either way.
    ~ComoUsuario()
    {
        db::TRyApplicationContext::SetUserData(usuario_);
        db::TRyApplicationContext::SetCompanyData(empresa_);
    }
    // A copy would put the saved contexts back a second time, when it was destroyed.
    ComoUsuario(const ComoUsuario &) = delete;
    ComoUsuario &operator=(const ComoUsuario &) = delete;

private:
    db::TRyApplicationContextUserData usuario_;
    db::TRyApplicationContextCompanyData empresa_;
};

// An empty optional means the save was accepted.
void exigeGravado(const std::optional<salesforce::RecusaComercial> &recusa)
{
    if (recusa)
        throw Error(recusa->mensagem);
}

// The first row of the company's table by its key, as text.
QString primeiro(db::Database &db, const QString &sql, int company)
{
    // A NULL result, as MIN gives for a company without rows, becomes empty text, which the
    // callers' toInt turns into 0.
    return db.scalar(sql, {company}).toString().trimmed();
}

} // namespace

void PreencheComercialAfvDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // Must stay a named variable: an unnamed temporary would restore the old context at the end of
    // this statement, before any save.
    ComoUsuario como(who);
    const int produto =
        primeiro(db, u"SELECT MIN(COD_PROD) FROM CE_PRODUTOS WHERE COD_EMP = ?"_s, who.company)
            .toInt();
    using salesforce::TipoRegraProduto;
    // Two bonus steps on one product: a multiple of 12 with 5 percent and a multiple of 6 with 2.
    for (const auto &[multiplo, percentual] : {std::pair{12.0, 5.0}, std::pair{6.0, 2.0}})
        exigeGravado(salesforce::GravaRegraProduto(db, TipoRegraProduto::Bonificacao,
                                                   {produto, multiplo, percentual}, std::nullopt));
    // A fixed discount has no multiple, so that place stays empty.
    for (const double desconto : {3.0, 5.0})
        exigeGravado(salesforce::GravaRegraProduto(
            db, TipoRegraProduto::Desconto, {produto, std::nullopt, desconto}, std::nullopt));
    exigeGravado(salesforce::GravaConfigVerba(db, {0, u"A"_s, 1}).recusa);
    const int filial =
        primeiro(db, u"SELECT MIN(COD_DIV) FROM TDIVISAO WHERE COD_EMP = ?"_s, who.company).toInt();
    exigeGravado(salesforce::GravaConfigFilial(db, {filial, u"S"_s}, true));
    exigeGravado(
        salesforce::GravaBloqueioCliente(db, {0, u"BLQ01"_s, u"Inadimplente"_s, u"C"_s}).recusa);
    salesforce::PrazoPagamento prazo;
    QSqlQuery forma = db.exec(u"SELECT COD_FPG, DESCRICAO FROM PV_FPG WHERE COD_EMP = ?"
                              " ORDER BY COD_FPG"_s,
                              {who.company});
    // The payment form is optional: without a row both fields stay unset. The payment term below
    // is required and its absence throws.
    if (forma.next()) {
        prazo.COD_TIPODOCTO_INTEGRACAO = forma.value(0).toString();
        prazo.TIPODOCTO = forma.value(1).toString();
    }
    forma.finish();
    QSqlQuery condicao = db.exec(u"SELECT COD_PAGTO, DESCRICAO FROM TCPG WHERE COD_EMP = ?"
                                 " ORDER BY COD_PAGTO"_s,
                                 {who.company});
    if (!condicao.next())
        throw Error(u"Nenhuma condição de pagamento na demonstração."_s);
    prazo.COD_PRAZOPAGAMENTO_INTEGRACAO = condicao.value(0).toString();
    prazo.PRAZOPAGAMENTO = condicao.value(1).toString();
    condicao.finish();
    // The amounts are text in Brazilian notation, with a dot for thousands and a comma for
    // decimals: 5.000,00 is five thousand.
    prazo.VALORINICIAL = u"0,00"_s;
    prazo.VALORFINAL = u"5.000,00"_s;
    prazo.PERCDESCONTO = u"2,00"_s;
    exigeGravado(salesforce::GravaPrazoPagamento(db, prazo).recusa);
}

} // namespace tarvo::shell
