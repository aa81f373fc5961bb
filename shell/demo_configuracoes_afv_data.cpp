/*
 * Reads the company's products and branches once, in code order, and saves a series of settings
 * that use them while the session context carries the demo user. Nearly all of the settings are
 * independent of each other, but the mixes come first because their check on the product list also
 * covers the service saved at the end. A refused save throws, which skips the rest and still
 * restores the session context.
 */
#include "shell/demo_configuracoes_afv_data.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/ry_application_context.h"
#include "salesforce/config_hist_venda.h"
#include "salesforce/indice_reaj_afv.h"
#include "salesforce/mix_ideal.h"
#include "salesforce/servicos_agregados.h"
#include "salesforce/susp_integra_sap.h"

#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

namespace {

// The rules check the signed-in user's rights and company again: the demo saves as its user.
class ComoUsuario {
public:
    // The current contexts are kept first; the changed ones are copies of them, so only the user
    // and company fields named here differ.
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
    // Puts back what the constructor found, also when an exception leaves the function that holds
    // the object.
    ~ComoUsuario()
    {
        db::TRyApplicationContext::SetUserData(usuario_);
        db::TRyApplicationContext::SetCompanyData(empresa_);
    }
    // Copying is barred because each copy would restore the contexts again on its own destruction.
    ComoUsuario(const ComoUsuario &) = delete;
    ComoUsuario &operator=(const ComoUsuario &) = delete;

private:
    db::TRyApplicationContextUserData usuario_;
    db::TRyApplicationContextCompanyData empresa_;
};

// Turns a refusal into an exception; an optional without a value lets the caller go on.
void exigeGravado(const std::optional<salesforce::RecusaComercial> &recusa)
{
    if (recusa)
        throw Error(recusa->mensagem);
}

// The first column of every row, in the query's order; a company without rows gives an empty list,
// so callers must check before using first().
QList<int> codigos(db::Database &db, const QString &sql, int company)
{
    QList<int> r;
    QSqlQuery q = db.exec(sql, {company});
    while (q.next())
        r << q.value(0).toInt();
    return r;
}

// Needs one customer and two products. The customer's mix takes the two lowest product codes, the
// free one the highest, so with exactly two products the second is in both.
void salvaMixes(db::Database &db, int company, const QList<int> &produtos)
{
    const QList<int> clientes =
        codigos(db, u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? ORDER BY COD_CLI"_s, company);
    if (clientes.isEmpty() || produtos.size() < 2)
        throw Error(u"A demonstração não tem clientes e produtos para o mix ideal."_s);
    salesforce::MixIdeal cliente;
    cliente.chave = clientes.first();
    cliente.MIX_ATIVO = 0;
    cliente.produtos = produtos.mid(0, 2);
    exigeGravado(salesforce::GravaMixIdeal(db, salesforce::TipoMixIdeal::Cliente, cliente).recusa);
    salesforce::MixIdeal livre;
    // The month is taken from the database server's clock, not this computer's.
    const QDate hoje = db.serverDateTime().date();
    livre.DESCRICAO_MIX_LIVRE = u"PROMOÇÃO DO MÊS"_s;
    livre.DATA_INI_VIGENCIA = QDate(hoje.year(), hoje.month(), 1);
    // The first of the next month less one day is the last day of this one, whatever its length:
    // from 1 February it gives the 28th, or the 29th in a leap year.
    livre.DATA_FIM_VIGENCIA = livre.DATA_INI_VIGENCIA.addMonths(1).addDays(-1);
    livre.produtos = {produtos.last()};
    exigeGravado(salesforce::GravaMixIdeal(db, salesforce::TipoMixIdeal::Livre, livre).recusa);
}

void salvaRegraHistorico(db::Database &db)
{
    salesforce::RegraHistVenda regra;
    regra.NOME = u"IDADE DAS COMPRAS"_s;
    // Each band starts one after the previous end, so no value falls in two bands or between them:
    // 30 belongs to the first, 31 to the second.
    for (const auto &[de, ate, cor] :
         {std::tuple{0, 30, u"#81C784"_s}, std::tuple{31, 60, u"#FFD600"_s},
          std::tuple{61, 90, u"#F44336"_s}}) {
        salesforce::FaixaHistVenda f;
        f.TMP_INI = de;
        f.TMP_FIM = ate;
        f.COR = cor;
        regra.faixas << f;
    }
    exigeGravado(salesforce::GravaRegraHistVenda(db, regra).recusa);
}

} // namespace

void PreencheConfiguracoesAfvDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    ComoUsuario como(who);
    const QList<int> produtos = codigos(
        db, u"SELECT COD_PROD FROM CE_PRODUTOS WHERE COD_EMP = ? ORDER BY COD_PROD"_s, who.company);
    // This throws when there are fewer than two products, so the calls to produtos.first() below
    // rely on it having run.
    salvaMixes(db, who.company, produtos);

    const QList<int> filiais = codigos(
        db, u"SELECT COD_DIV FROM TDIVISAO WHERE COD_EMP = ? ORDER BY COD_DIV"_s, who.company);
    // The head office's: the handheld orders of the clerk's day come in meanwhile.
    salesforce::SuspensaoSap suspensao;
    // value(0) gives 0 for an empty list, where first() would need an element.
    suspensao.COD_DIV = filiais.value(0);
    suspensao.ACAO_DESATIVAR = 1;
    exigeGravado(salesforce::GravaSuspensaoSap(db, suspensao).recusa);

    salesforce::IndiceReajAfv indice;
    indice.DESCRICAO = u"REAJUSTE LISTA A"_s;
    indice.COD_LSTPRC = u"A"_s;
    indice.COD_TIPO = 1;
    indice.INDICE_LIVRE = 2.5;
    exigeGravado(salesforce::GravaIndiceReajAfv(db, indice).recusa);

    salvaRegraHistorico(db);

    salesforce::ServicoAgregado servico;
    servico.DESCRICAO = u"MONTAGEM NO CLIENTE"_s;
    servico.TIPO_COBRANCA = 0;
    servico.VLR_COBRANCA = 15.0;
    // A product without a description is added with an empty one instead of stopping the demo.
    salesforce::AdicionaProdutoServico(
        servico.produtos, produtos.first(),
        salesforce::DescricaoProdutoEmpresa(db, produtos.first()).value_or(QString()));
    exigeGravado(salesforce::GravaServicoAgregado(db, servico).recusa);
}

} // namespace tarvo::shell
