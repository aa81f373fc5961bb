#include "logistics/regras/funcionarios_separacao.h"

#include "framework/app/rights.h"
#include "framework/app/ry_db_statements.h"
#include "framework/core/password_hash.h"
#include "framework/db/database.h"
#include "framework/db/db_error.h"
#include "framework/db/ry_application_context.h"
#include "framework/db/server_clock.h"
#include "framework/db/transaction.h"
#include "logistics/regras/cadastros_logistica.h"

#include <QSqlQuery>

namespace tarvo::logistics {

using namespace Qt::StringLiterals;

namespace {

// The name of another employee of the company with this collector user; empty for none.
QString outroComUsuario(db::Database &db, const FuncionarioSeparacao &f)
{
    QSqlQuery q = db.exec(u"SELECT NOME FROM LG_FUNCIONARIO_SEPARACAO WHERE COD_EMP = ?"
                          " AND USUARIO_CODEBAR = ? AND COD_FUNC <> ?"_s,
                          {f.codEmp, f.usuarioCodebar, f.codFunc});
    return q.next() ? q.value(0).toString() : QString();
}

commercial::Recusa recusaUsuario(const QString &nome)
{
    return {u"Já existe funcionário cadastrado("_s + nome +
                u") com mesmo Usuário informado para acesso no Coletor de Dados - ZodeZev."_s,
            u"USUARIO_CODEBAR"_s, u"I"_s};
}

void grava(db::Database &db, FuncionarioSeparacao &f, bool novo)
{
    const QDateTime agora = db::DataHoraServidor(db);
    const QString apelido = db::currentNickname();
    const QVariant usuario =
        f.usuarioCodebar.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : f.usuarioCodebar;
    if (novo) {
        f.codFunc = app::ProximoCodigo(db, u"COD_FUNC"_s, u"LG_FUNCIONARIO_SEPARACAO"_s);
        db.exec(u"INSERT INTO LG_FUNCIONARIO_SEPARACAO (COD_EMP, COD_FUNC, NOME, FUNCAO,"
                " FUNCIONARIO_EMP, ATIVO, USUARIO_CODEBAR, USUARIO_CAD, DT_HR_CAD)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"_s,
                {f.codEmp, f.codFunc, f.nome, f.funcao, f.funcionarioEmp, f.ativo, usuario,
                 apelido, agora});
    } else {
        db.exec(u"UPDATE LG_FUNCIONARIO_SEPARACAO SET NOME = ?, FUNCAO = ?, FUNCIONARIO_EMP = ?,"
                " ATIVO = ?, USUARIO_CODEBAR = ?, USUARIO_ALT = ?, DT_HR_ALT = ?"
                " WHERE COD_EMP = ? AND COD_FUNC = ?"_s,
                {f.nome, f.funcao, f.funcionarioEmp, f.ativo, usuario, apelido, agora, f.codEmp,
                 f.codFunc});
    }
    if (!f.senhaCodebar.isEmpty())
        db.exec(u"UPDATE LG_FUNCIONARIO_SEPARACAO SET SENHA_CODEBAR = ?"
                " WHERE COD_EMP = ? AND COD_FUNC = ?"_s,
                {hashPassword(f.senhaCodebar), f.codEmp, f.codFunc});
}

} // namespace

commercial::Recusa GravaFuncionarioSeparacao(db::Database &db, FuncionarioSeparacao &f)
{
    const bool novo = f.codFunc == 0;
    db::TRyApplicationContextUserData user;
    db::TRyApplicationContext::GetUserData(user);
    app::exigeDireito(db, f.codEmp, user.userCode, u"Logística"_s, CadastroFuncSeparacao().menu,
                      CadastroFuncSeparacao().item,
                      novo ? app::Direito::Incluir : app::Direito::Alterar);
    f.nome = f.nome.trimmed().toUpper();
    f.usuarioCodebar = f.usuarioCodebar.trimmed();
    if (f.nome.isEmpty())
        return {u"Funcionário deve ser preenchido(a) !"_s, u"NOME"_s, u"I"_s};
    db::Transaction tx(db);
    if (!f.usuarioCodebar.isEmpty()) {
        const QString outro = outroComUsuario(db, f);
        if (!outro.isEmpty())
            return recusaUsuario(outro);
    }
    const int codigoAntes = f.codFunc;
    try {
        db::Savepoint sp(db);
        grava(db, f, novo);
        sp.release();
    } catch (const db::DbError &) {
        f.codFunc = codigoAntes;
        // The unique index stopped a user another workstation gave at the same moment: it has
        // committed by now, so it is named.
        const QString outro = f.usuarioCodebar.isEmpty() ? QString() : outroComUsuario(db, f);
        if (!outro.isEmpty())
            return recusaUsuario(outro);
        throw;
    }
    tx.commit();
    return {};
}

int VerificaAcessoColetor(db::Database &db, int company, const QString &usuario,
                          const QString &senha)
{
    if (usuario.trimmed().isEmpty())
        return 0;
    QSqlQuery q = db.exec(u"SELECT COD_FUNC, SENHA_CODEBAR FROM LG_FUNCIONARIO_SEPARACAO"
                          " WHERE COD_EMP = ? AND USUARIO_CODEBAR = ? AND ATIVO = 'S'"_s,
                          {company, usuario.trimmed()});
    if (!q.next())
        return 0;
    return verifyPassword(q.value(1).toString(), senha) ? q.value(0).toInt() : 0;
}

} // namespace tarvo::logistics
