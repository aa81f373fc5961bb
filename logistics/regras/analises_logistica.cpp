#include "logistics/regras/analises_logistica.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/like_pattern.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "framework/report/analysis_store.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString sn(bool v)
{
    return v ? u"S"_s : u"N"_s;
}

} // namespace

void PRC_ERP_INSERE_LG_ANALISES(db::Database &db, const PRC_ERP_INSERE_LG_ANALISES_Args &args)
{
    db::Transaction tx(db);
    db.exec(
        u"INSERT INTO LG_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO,"
        " USUARIO_CRIACAO, FILTRO_FILIAL, FILTRO_ABERTO, FILTRO_ANDAMENTO, FILTRO_FECHADO,"
        " FILTRO_BXLOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {args.PCOD_EMP, args.PCOD_ANALISE, args.PDESCRICAO, args.PATIVO, args.PDATA_CRIACAO,
         args.PUSUARIO_CRIACAO, args.PFILTRO_FILIAL, args.PFILTRO_ABERTO, args.PFILTRO_ANDAMENTO,
         args.PFILTRO_FECHADO, args.PFILTRO_BXLOTE});
    tx.commit();
}

void PRC_ERP_INSERE_LG_ANALISES_ITENS(db::Database &db,
                                      const PRC_ERP_INSERE_LG_ANALISES_ITENS_Args &args)
{
    db::Transaction tx(db);
    report::InsertAnalysisItem(db, report::AnalysisFamily::Logistics, args.PCOD_EMP,
                               args.PCOD_ANALISE,
                               {args.PITEM_INDEX, args.PCAMPO, args.PAREA.toInt(),
                                args.PAREA_INDEX});
    tx.commit();
}

void PRC_ERP_INSERE_LG_ANALISES_USUARIOS(db::Database &db, int PCOD_EMP, int PCOD_ANALISE,
                                         int PCOD_USER, const QString &PDESCRICAO_ANALISE)
{
    Q_UNUSED(PDESCRICAO_ANALISE); // the grant row keeps no description
    db::Transaction tx(db);
    report::InsertAnalysisGrant(db, report::AnalysisFamily::Logistics, PCOD_EMP, PCOD_ANALISE,
                                PCOD_USER);
    tx.commit();
}

namespace {

// The step's message before the engine's, as the save reports a failure.
template <typename F> void passo(const QString &mensagem, F &&f)
{
    try {
        f();
    } catch (const std::exception &e) {
        throw Error(mensagem + QString::fromUtf8(e.what()));
    }
}

void gravaUsuarios(db::Database &db, int company, int codAnalise, const QString &descricao,
                   const QList<int> &usuarios, const QString &mensagem)
{
    passo(mensagem, [&] {
        for (int user : usuarios)
            PRC_ERP_INSERE_LG_ANALISES_USUARIOS(db, company, codAnalise, user,
                                                descricao.left(30));
    });
}

} // namespace

FiltrosSituacao FiltrosSituacao::dos(bool todos, bool aberto, bool andamento, bool fechado,
                                     bool bxLote)
{
    return {todos || aberto, todos || andamento, todos || fechado, todos || bxLote};
}

QStringList FiltrosSituacao::situacoes() const
{
    QStringList out;
    const bool kept[] = {aberto, andamento, fechado, bxLote};
    for (int i = 0; i < 4; ++i)
        if (kept[i])
            out << QString::number(i);
    return out;
}

int GravaNovaAnalise(db::Database &db, int company, const QString &usuario,
                     const NovaAnalise &a)
{
    db::Transaction t(db);
    const int codigo = app::ProximoCodigo(db, u"COD_ANALISE"_s, u"LG_ANALISES"_s);
    const QString descricao = a.descricao.trimmed();
    passo(u"Erro ao tentar gravar análise! Msg.Original: "_s, [&] {
        PRC_ERP_INSERE_LG_ANALISES(db, {.PCOD_EMP = company,
                                        .PCOD_ANALISE = codigo,
                                        .PDESCRICAO = descricao,
                                        .PATIVO = u"S"_s,
                                        .PDATA_CRIACAO = db::DataHoraServidor(db),
                                        .PUSUARIO_CRIACAO = usuario,
                                        .PFILTRO_FILIAL = a.filtroFilial,
                                        .PFILTRO_ABERTO = sn(a.filtros.aberto),
                                        .PFILTRO_ANDAMENTO = sn(a.filtros.andamento),
                                        .PFILTRO_FECHADO = sn(a.filtros.fechado),
                                        .PFILTRO_BXLOTE = sn(a.filtros.bxLote)});
    });
    passo(u"Erro ao tentar gravar itens da análise! Msg.Original: "_s, [&] {
        for (const ItemAnalise &i : a.itens)
            PRC_ERP_INSERE_LG_ANALISES_ITENS(db, {.PCOD_EMP = company,
                                                  .PCOD_ANALISE = codigo,
                                                  .PITEM_INDEX = i.itemIndex,
                                                  .PCAMPO = i.campo,
                                                  .PAREA = QString::number(i.area),
                                                  .PAREA_INDEX = i.areaIndex});
    });
    gravaUsuarios(db, company, codigo, descricao, a.usuarios,
                  u"Erro ao tentar gravar usuários da análise! Msg.Original: "_s);
    t.commit();
    return codigo;
}

QList<AnaliseOferecida> AnalisesDoUsuario(db::Database &db, int company, int user)
{
    QSqlQuery q = db.exec(u"SELECT A.COD_ANALISE, A.DESCRICAO FROM LG_ANALISES A"
                          " JOIN LG_ANALISES_USUARIOS U ON U.COD_EMP = A.COD_EMP"
                          " AND U.COD_ANALISE = A.COD_ANALISE"
                          " WHERE A.COD_EMP = ? AND U.COD_USER = ? AND A.ATIVO = 'S'"
                          " ORDER BY A.DESCRICAO"_s,
                          {company, user});
    QList<AnaliseOferecida> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

namespace {

QList<UsuarioAnalise> deLoja(const QList<report::AnalysisUser> &us)
{
    QList<UsuarioAnalise> out;
    for (const report::AnalysisUser &u : us)
        out.append({u.code, u.name});
    return out;
}

} // namespace

QList<UsuarioAnalise> UsuariosDisponiveisAnalise(db::Database &db, int company, int codAnalise)
{
    return deLoja(report::AvailableAnalysisUsers(db, report::AnalysisFamily::Logistics, company,
                                                 codAnalise));
}

QList<UsuarioAnalise> UsuariosSelecionadosAnalise(db::Database &db, int company, int codAnalise)
{
    return deLoja(report::GrantedAnalysisUsers(db, report::AnalysisFamily::Logistics, company,
                                               codAnalise));
}

std::optional<QString> RecusaDetalhesAnalise(const DetalhesAnalise &d)
{
    if (d.descricao.trimmed().isEmpty())
        return u"Informe uma descrição para a análise!"_s;
    if (d.ativo && d.usuarios.isEmpty())
        return u"Atribua acesso a pelo menos um usuário!"_s;
    return std::nullopt;
}

void GravaDetalhesAnalise(db::Database &db, int company, const QString &usuario,
                          const DetalhesAnalise &d)
{
    if (const std::optional<QString> recusa = RecusaDetalhesAnalise(d))
        throw Error(*recusa);
    db::Transaction t(db);
    const QDateTime agora = db::DataHoraServidor(db);
    const QVariant nulo;
    const int n = db.write(
        u"UPDATE LG_ANALISES SET DESCRICAO = ?, ATIVO = ?, DATA_ALTERACAO = ?,"
        " USUARIO_ALTERACAO = ?, USUARIO_INATIVACAO = ?, DATA_INATIVACAO = ?"
        " WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
        {d.descricao.trimmed().toUpper(), sn(d.ativo), agora, usuario,
         d.ativo ? nulo : QVariant(usuario), d.ativo ? nulo : QVariant(agora), company,
         d.codAnalise});
    if (n == 0)
        throw Error(u"Registro não encontrado."_s);
    RegravaUsuariosAnalise(db, company, d.codAnalise, d.descricao.trimmed(), d.usuarios);
    t.commit();
}

void RegravaUsuariosAnalise(db::Database &db, int company, int codAnalise,
                            const QString &descricao, const QList<int> &usuarios)
{
    passo(u"Erro ao apagar registros antigos dos usuários! Msg.Original: "_s, [&] {
        report::DeleteAnalysisGrants(db, report::AnalysisFamily::Logistics, company, codAnalise);
    });
    gravaUsuarios(db, company, codAnalise, descricao.trimmed(), usuarios,
                  u"Erro ao gravar acesso de usuários! Msg.Original: "_s);
}

void PesquisaAnalisesLogistica(db::Dataset &analises, int company, const QString &texto,
                               bool semelhanca, bool todos)
{
    QString sql = u"SELECT COD_EMP, COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO, USUARIO_CRIACAO,"
                  " DATA_ALTERACAO, USUARIO_ALTERACAO, DATA_INATIVACAO, USUARIO_INATIVACAO"
                  " FROM LG_ANALISES WHERE COD_EMP = ?"_s;
    QVariantList params{company};
    if (!todos) {
        const QString t = texto.trimmed().toUpper();
        if (semelhanca) {
            sql += u" AND UPPER(DESCRICAO)"_s + db::likeOperator();
            params << db::likeContains(t);
        } else {
            sql += u" AND UPPER(DESCRICAO) = ?"_s;
            params << t;
        }
    }
    analises.Close();
    analises.setSql(sql + u" ORDER BY DESCRICAO, COD_ANALISE"_s);
    analises.setParams(params);
    analises.Open();
}

} // namespace tarvo::logistics
