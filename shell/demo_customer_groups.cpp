/*
 * Two independent steps, one for customer groupings and one for the Genexis files. The first
 * creates a network and an economic group and attaches the same customers to both, by a direct
 * update for the network and through the integration call for the group. The second writes the
 * parameter row with SQL, then adds a manufacturer through the register's dataset, where a refusal
 * is thrown as an Error.
 */
#include "shell/demo_customer_groups.h"

#include "catalogue/side_registers.h"
#include "catalogue/tdm_est2.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "integrations/customer_groups.h"
#include "shell/demo_data.h"

#include <QSqlQuery>

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheGruposClientesDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    QList<int> clientes;
    QSqlQuery q = db.exec(u"SELECT COD_CLI FROM TCLIENTES WHERE COD_EMP = ? ORDER BY COD_CLI"_s,
                          {who.company});
    // Stops after the two lowest customer codes. With fewer customers it takes those there are and
    // raises no error.
    while (q.next() && clientes.size() < 2)
        clientes << q.value(0).toInt();
    q.finish();
    const integrations::Operador op{who.user, who.name};
    const int rede =
        integrations::GravaRede(db, who.company, op, {.descricao = u"REDE DEMONSTRAÇÃO"_s});
    // The customer register keeps REDE with the customer's row; the demo's rows are set here.
    for (int c : clientes)
        db.exec(u"UPDATE TCLIENTES SET REDE = ? WHERE COD_EMP = ? AND COD_CLI = ?"_s,
                {rede, who.company, c});
    const int grupo = integrations::GravaGrupoEconomico(
        db, who.company, op, {.descricao = u"GRUPO DEMONSTRAÇÃO"_s});
    // The group must exist first, since its code is what the customers are linked to.
    integrations::VinculaClientesGrupo(db, who.company, op, grupo, clientes);
}

void PreencheParametrosGenexisDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    // A plain INSERT, for a company that has no parameter row yet.
    db.exec(u"INSERT INTO VD_PARAM_GENEXIS (COD_EMP, COD_TIPO_MOVTO_VENDA, COD_TIPO_MOVTO_BONIF,"
            " COD_TIPO_MOVTO_TROCA, INF_PED_CANC, GER_PERIODO, DESC_ARQ_DANONE,"
            " OCULTA_DADOS_CLIENTE, ENV_CLI_ATI_INAT, PARAM_INT_CLI, VERSAO_LAYOUT_VENDAS,"
            " VERSAO_LAYOUT_ESTOQUES, VERSAO_LAYOUT_CLIENTES, VERSAO_LAYOUT_FORCA_VENDAS)"
            " VALUES (?, '1', NULL, NULL, '1', 'N', 'N', 'N', '0', '0', '10', '10', '10',"
            " '10')"_s,
            {who.company});
    // The manufacturer the Genexis files are made for, through the makers' register.
    catalogue::Tdm_est2 dm(db);
    // A reference to a dataset reached through dm, so dm has to stay alive until the save is done.
    db::Dataset &rows = catalogue::datasetCadastro(dm, catalogue::Cadastro::Fabricantes);
    catalogue::AbreTodosCadastro(rows, catalogue::Cadastro::Fabricantes, who.company);
    rows.Append();
    // The register's new-row values are applied after Append and before the fields below, so they
    // cannot overwrite the description, CNPJ and Genexis flag.
    catalogue::NovoRegistroCadastro(rows, catalogue::Cadastro::Fabricantes, who.company);
    rows.FieldByName(u"DESCRICAO"_s).SetValue(u"LATICÍNIOS DEMONSTRAÇÃO"_s);
    rows.FieldByName(u"CNPJ"_s).SetValue(u"60409075000152"_s);
    rows.FieldByName(u"HAB_PARA_INTG_GENEXIS"_s).SetValue(u"S"_s);
    const catalogue::Recusa r = catalogue::SalvaCadastro(
        rows, catalogue::Cadastro::Fabricantes, who.company, who.user, who.name, who.nickname);
    if (!r.aceita())
        throw Error(r.mensagem);
}

} // namespace tarvo::shell
