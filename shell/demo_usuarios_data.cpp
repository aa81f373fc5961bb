#include "shell/demo_usuarios_data.h"

#include "admin/cadastro_usuario.h"
#include "framework/db/database.h"
#include "shell/demo_data.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheUsuariosDemonstracao(db::Database &db, const UsuarioDemo &who, const QString &senha)
{
    admin::CadastroUsuario u = admin::NovoCadastroUsuario(who.company);
    u.nome = QString::fromUtf16(DemoSecondUserName);
    u.apelido = u"VENDAS"_s;
    u.senhaInicial = senha;
    u.confirmacaoSenha = senha;
    u.emailHost = u"smtp.demonstracao.local"_s;
    u.emailEndereco = QString::fromUtf16(DemoSecondUserEmail);
    u.emailPorta = 587;
    u.emailCriptografia = u"TLS"_s;
    // Sealed by the rules with the installation's key; never stored in the clear.
    u.emailSenhaDigitada = u"vendas-demo"_s;
    admin::GravaUsuario(db, u, {who.user, who.name});
    // The product every catalogue row belongs to, so the rights page lists its modules.
    db.exec(u"INSERT INTO TSISTEMAS (COD_EMP, COD_SISTEMA, DESCRICAO) SELECT ?, 1, ? WHERE NOT"
            " EXISTS (SELECT 1 FROM TSISTEMAS WHERE COD_EMP = ? AND COD_SISTEMA = 1)"_s,
            {who.company, u"TARVO ERP"_s, who.company});
}

} // namespace tarvo::shell
