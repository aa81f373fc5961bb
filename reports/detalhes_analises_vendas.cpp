/*
 * Searches one company's saved analyses, loads the two user lists of an analysis and rewrites its
 * access rows. A save takes two calls: ValidaAnalise answers with a refusal text or nothing, and
 * GravaUsuariosAnalise then writes. The second does not repeat the first's checks, so the caller
 * has to keep that order.
 */
#include "reports/detalhes_analises_vendas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/report/analysis_store.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

// Runs one step and puts the step's message before the text of a std::exception it throws, so the
// user can tell which write failed.
template <class Step> void passo(const QString &mensagem, Step &&step)
{
    try {
        step();
    } catch (const std::exception &e) {
        throw Error(mensagem + QString::fromUtf8(e.what()));
    }
}

} // namespace

void PesquisaAnalises(db::Dataset &analises, int empresa, const QString &texto, bool semelhanca,
                      bool todos)
{
    QString sql = u"SELECT COD_EMP, COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO, USUARIO_CRIACAO,"
                  " DATA_ALTERACAO, USUARIO_ALTERACAO, DATA_INATIVACAO, USUARIO_INATIVACAO"
                  " FROM VD_ANALISES WHERE COD_EMP = ?"_s;
    QVariantList params{empresa};
    if (!todos) {
        const QString t = texto.trimmed().toUpper();
        sql += semelhanca ? u" AND UPPER(DESCRICAO)"_s + db::likeOperator()
                          : u" AND UPPER(DESCRICAO) = ?"_s;
        params << (semelhanca ? db::likeContains(t) : t);
    }
    analises.Close();
    // The code breaks ties, so analyses with equal descriptions keep a stable order.
    analises.setSql(sql + u" ORDER BY DESCRICAO, COD_ANALISE"_s);
    analises.setParams(params);
    analises.Open();
}

UsuariosAnaliseVendas CarregaUsuariosAnalise(db::Database &db, int empresa, int codigo)
{
    using report::AnalysisFamily;
    UsuariosAnaliseVendas out;
    for (const report::AnalysisUser &u :
         report::AvailableAnalysisUsers(db, AnalysisFamily::Sales, empresa, codigo))
        out.disponiveis.append({u.code, u.name});
    for (const report::AnalysisUser &u :
         report::GrantedAnalysisUsers(db, AnalysisFamily::Sales, empresa, codigo))
        out.selecionados.append({u.code, u.name});
    return out;
}

std::optional<QString> ValidaAnalise(const QString &descricao, bool ativo,
                                     const QList<int> &usuarios)
{
    if (descricao.trimmed().isEmpty())
        return u"Informe uma descrição para a análise!"_s;
    if (ativo && usuarios.isEmpty())
        return u"Atribua acesso a pelo menos um usuário!"_s;
    return std::nullopt;
}

void GravaUsuariosAnalise(db::Database &db, int empresa, int usuario, int codigo,
                          const QString &descricao, const QList<int> &usuarios)
{
    // Checked before the first step, so a refusal deletes nothing and carries no step prefix.
    if (!VerificaPermissaoAnalises(db, empresa, usuario))
        throw Error(u"Você não possui permissão para gerenciar as análises de vendas!"_s);
    // Deleting first takes access from users no longer listed. A failed insert afterwards would
    // leave the analysis with part of its users, hence the need for the caller's transaction.
    passo(u"Erro ao apagar registros antigos dos usuários! Msg.Original: "_s, [&] {
        report::DeleteAnalysisGrants(db, report::AnalysisFamily::Sales, empresa, codigo);
    });
    passo(u"Erro ao gravar acesso de usuários! Msg.Original: "_s, [&] {
        for (int user : usuarios)
            PRC_ERP_INSERE_VD_ANALISES_USUARIOS(db, empresa, codigo, user, descricao.trimmed());
    });
}

} // namespace tarvo::reports
