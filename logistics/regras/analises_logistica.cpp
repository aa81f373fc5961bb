#include "logistics/regras/analises_logistica.h"

#include "framework/app/ry_db_statements.h"
#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"
#include "framework/db/routines.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"

#include <QSqlQuery>
#include <QStringList>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

QString sn(bool v)
{
    return v ? u"S"_s : u"N"_s;
}

void insereAnalise(db::RoutineContext &ctx)
{
    ctx.db().exec(
        u"INSERT INTO LG_ANALISES (COD_EMP, COD_ANALISE, DESCRICAO, ATIVO, DATA_CRIACAO,"
        " USUARIO_CRIACAO, FILTRO_FILIAL, FILTRO_ABERTO, FILTRO_ANDAMENTO, FILTRO_FECHADO,"
        " FILTRO_BXLOTE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
        {ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PCOD_ANALISE"_s), ctx.param(u"@PDESCRICAO"_s),
         ctx.param(u"@PATIVO"_s), ctx.param(u"@PDATA_CRIACAO"_s),
         ctx.param(u"@PUSUARIO_CRIACAO"_s), ctx.param(u"@PFILTRO_FILIAL"_s),
         ctx.param(u"@PFILTRO_ABERTO"_s), ctx.param(u"@PFILTRO_ANDAMENTO"_s),
         ctx.param(u"@PFILTRO_FECHADO"_s), ctx.param(u"@PFILTRO_BXLOTE"_s)});
}

void insereItem(db::RoutineContext &ctx)
{
    ctx.db().exec(u"INSERT INTO LG_ANALISES_ITENS (COD_EMP, COD_ANALISE, ITEM_INDEX, CAMPO, AREA,"
                  " AREA_INDEX) VALUES (?, ?, ?, ?, ?, ?)"_s,
                  {ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PCOD_ANALISE"_s),
                   ctx.param(u"@PITEM_INDEX"_s), ctx.param(u"@PCAMPO"_s),
                   ctx.param(u"@PAREA"_s).toString().toInt(), ctx.param(u"@PAREA_INDEX"_s)});
}

void insereUsuario(db::RoutineContext &ctx)
{
    ctx.db().exec(u"INSERT INTO LG_ANALISES_USUARIOS (COD_EMP, COD_ANALISE, COD_USER)"
                  " VALUES (?, ?, ?)"_s,
                  {ctx.param(u"@PCOD_EMP"_s), ctx.param(u"@PCOD_ANALISE"_s),
                   ctx.param(u"@PCOD_USER"_s)});
}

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
            db::callRoutine(db, u"PRC_ERP_INSERE_LG_ANALISES_USUARIOS"_s,
                            {{u"@PCOD_EMP"_s, company},
                             {u"@PCOD_ANALISE"_s, codAnalise},
                             {u"@PCOD_USER"_s, user},
                             {u"@PDESCRICAO_ANALISE"_s, descricao.left(30)}});
    });
}

QList<UsuarioAnalise> usuarios(QSqlQuery q)
{
    QList<UsuarioAnalise> out;
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString()});
    return out;
}

} // namespace

void registerAnalisesLogisticaRoutines()
{
    db::registerRoutine({u"PRC_ERP_INSERE_LG_ANALISES"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_ANALISE"_s, QMetaType::Int},
                          {u"@PDESCRICAO"_s, QMetaType::QString},
                          {u"@PATIVO"_s, QMetaType::QString},
                          {u"@PDATA_CRIACAO"_s, QMetaType::QDateTime},
                          {u"@PUSUARIO_CRIACAO"_s, QMetaType::QString},
                          {u"@PFILTRO_FILIAL"_s, QMetaType::Int},
                          {u"@PFILTRO_ABERTO"_s, QMetaType::QString},
                          {u"@PFILTRO_ANDAMENTO"_s, QMetaType::QString},
                          {u"@PFILTRO_FECHADO"_s, QMetaType::QString},
                          {u"@PFILTRO_BXLOTE"_s, QMetaType::QString}},
                         insereAnalise});
    db::registerRoutine({u"PRC_ERP_INSERE_LG_ANALISES_ITENS"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_ANALISE"_s, QMetaType::Int},
                          {u"@PITEM_INDEX"_s, QMetaType::Int},
                          {u"@PCAMPO"_s, QMetaType::QString},
                          {u"@PAREA"_s, QMetaType::QString},
                          {u"@PAREA_INDEX"_s, QMetaType::Int}},
                         insereItem});
    db::registerRoutine({u"PRC_ERP_INSERE_LG_ANALISES_USUARIOS"_s,
                         {{u"@PCOD_EMP"_s, QMetaType::Int},
                          {u"@PCOD_ANALISE"_s, QMetaType::Int},
                          {u"@PCOD_USER"_s, QMetaType::Int},
                          {u"@PDESCRICAO_ANALISE"_s, QMetaType::QString}},
                         insereUsuario});
}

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
        db::callRoutine(db, u"PRC_ERP_INSERE_LG_ANALISES"_s,
                        {{u"@PCOD_EMP"_s, company},
                         {u"@PCOD_ANALISE"_s, codigo},
                         {u"@PDESCRICAO"_s, descricao},
                         {u"@PATIVO"_s, u"S"_s},
                         {u"@PDATA_CRIACAO"_s, db::DataHoraServidor(db)},
                         {u"@PUSUARIO_CRIACAO"_s, usuario},
                         {u"@PFILTRO_FILIAL"_s, a.filtroFilial},
                         {u"@PFILTRO_ABERTO"_s, sn(a.filtros.aberto)},
                         {u"@PFILTRO_ANDAMENTO"_s, sn(a.filtros.andamento)},
                         {u"@PFILTRO_FECHADO"_s, sn(a.filtros.fechado)},
                         {u"@PFILTRO_BXLOTE"_s, sn(a.filtros.bxLote)}});
    });
    passo(u"Erro ao tentar gravar itens da análise! Msg.Original: "_s, [&] {
        for (const ItemAnalise &i : a.itens)
            db::callRoutine(db, u"PRC_ERP_INSERE_LG_ANALISES_ITENS"_s,
                            {{u"@PCOD_EMP"_s, company},
                             {u"@PCOD_ANALISE"_s, codigo},
                             {u"@PITEM_INDEX"_s, i.itemIndex},
                             {u"@PCAMPO"_s, i.campo},
                             {u"@PAREA"_s, QString::number(i.area)},
                             {u"@PAREA_INDEX"_s, i.areaIndex}});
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

QList<UsuarioAnalise> UsuariosDisponiveisAnalise(db::Database &db, int company, int codAnalise)
{
    return usuarios(db.exec(
        u"SELECT U.COD_USER, U.NOME FROM TUSUARIOS U WHERE U.COD_EMPRESA = ? AND U.ATIVO = 'S'"
        " AND NOT EXISTS (SELECT 1 FROM LG_ANALISES_USUARIOS G WHERE G.COD_EMP = U.COD_EMPRESA"
        " AND G.COD_ANALISE = ? AND G.COD_USER = U.COD_USER) ORDER BY U.NOME, U.COD_USER"_s,
        {company, codAnalise}));
}

QList<UsuarioAnalise> UsuariosSelecionadosAnalise(db::Database &db, int company, int codAnalise)
{
    return usuarios(db.exec(u"SELECT U.COD_USER, U.NOME FROM LG_ANALISES_USUARIOS G"
                            " JOIN TUSUARIOS U ON U.COD_EMPRESA = G.COD_EMP"
                            " AND U.COD_USER = G.COD_USER"
                            " WHERE G.COD_EMP = ? AND G.COD_ANALISE = ?"
                            " ORDER BY U.NOME, U.COD_USER"_s,
                            {company, codAnalise}));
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
        db.exec(u"DELETE FROM LG_ANALISES_USUARIOS WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                {company, codAnalise});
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
            sql += u" AND UPPER(DESCRICAO) LIKE ?"_s;
            params << u"%"_s + t + u"%"_s;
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
