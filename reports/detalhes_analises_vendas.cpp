#include "reports/detalhes_analises_vendas.h"

#include "framework/core/errors.h"
#include "framework/db/database.h"
#include "framework/db/dataset.h"

#include <QSqlQuery>

namespace tarvo::reports {

using namespace Qt::StringLiterals;

namespace {

QList<UsuarioAnaliseVendas> usuarios(db::Database &db, const QString &sql,
                                     const QVariantList &params)
{
    QList<UsuarioAnaliseVendas> out;
    QSqlQuery q = db.exec(sql, params);
    while (q.next())
        out.append({q.value(0).toInt(), q.value(1).toString().trimmed()});
    return out;
}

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
        sql += semelhanca ? u" AND UPPER(DESCRICAO) LIKE ?"_s : u" AND UPPER(DESCRICAO) = ?"_s;
        params << (semelhanca ? u"%"_s + t + u"%"_s : t);
    }
    analises.Close();
    analises.setSql(sql + u" ORDER BY DESCRICAO, COD_ANALISE"_s);
    analises.setParams(params);
    analises.Open();
}

UsuariosAnaliseVendas CarregaUsuariosAnalise(db::Database &db, int empresa, int codigo)
{
    UsuariosAnaliseVendas out;
    out.disponiveis = usuarios(
        db,
        u"SELECT U.COD_USER, U.NOME FROM TUSUARIOS U WHERE U.COD_EMPRESA = ? AND U.ATIVO = 'S'"
        " AND NOT EXISTS (SELECT 1 FROM VD_ANALISES_USUARIOS A WHERE A.COD_EMP = U.COD_EMPRESA"
        " AND A.COD_ANALISE = ? AND A.COD_USER = U.COD_USER) ORDER BY U.NOME, U.COD_USER"_s,
        {empresa, codigo});
    if (codigo > 0)
        out.selecionados = usuarios(
            db,
            u"SELECT A.COD_USER, U.NOME FROM VD_ANALISES_USUARIOS A JOIN TUSUARIOS U ON"
            " U.COD_EMPRESA = A.COD_EMP AND U.COD_USER = A.COD_USER WHERE A.COD_EMP = ? AND"
            " A.COD_ANALISE = ? ORDER BY U.NOME, A.COD_USER"_s,
            {empresa, codigo});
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
    if (!VerificaPermissaoAnalises(db, empresa, usuario))
        throw Error(u"Você não possui permissão para gerenciar as análises de vendas!"_s);
    passo(u"Erro ao apagar registros antigos dos usuários! Msg.Original: "_s, [&] {
        db.exec(u"DELETE FROM VD_ANALISES_USUARIOS WHERE COD_EMP = ? AND COD_ANALISE = ?"_s,
                {empresa, codigo});
    });
    passo(u"Erro ao gravar acesso de usuários! Msg.Original: "_s, [&] {
        for (int user : usuarios)
            PRC_ERP_INSERE_VD_ANALISES_USUARIOS(db, empresa, codigo, user, descricao.trimmed());
    });
}

} // namespace tarvo::reports
