/*
 * Saves the rows in a fixed order, all for branch 1 of the user's company, each through its retail
 * save. A refusal becomes an Error carrying its message, so a later save runs only after the
 * earlier ones were accepted.
 */
#include "shell/demo_cadastros_pdv.h"

#include "framework/core/errors.h"
#include "retail/cadastros_pdv.h"

namespace tarvo::shell {

using namespace Qt::StringLiterals;

void PreencheCadastrosPdvDemonstracao(db::Database &db, const UsuarioDemo &who)
{
    retail::CredenciadoraEdicao rede;
    rede.empresa = who.company;
    rede.descricao = u"REDE DEMONSTRAÇÃO"_s;
    rede.filiais = {1};
    if (const auto r = retail::SalvaCredenciadora(db, rede, who.nickname); r.recusa)
        throw Error(r.recusa->mensagem);
    if (const auto recusa = retail::SalvaControleSangria(
            db, {who.company, 1, true, 500, 1000, 30, u"S"_s}, who.nickname))
        throw Error(*recusa);
    retail::FilialPdvEdicao filial{who.company, 1, true, {}};
    for (const auto &[nome, tipo] : {std::pair{u"OPERADOR"_s, u"C"_s}, {u"GERENTE"_s, u"G"_s}}) {
        // NovoUsuarioPdv receives the branch with the operators added so far, so each is appended
        // before the next is made.
        retail::UsuarioPdv u = retail::NovoUsuarioPdv(filial);
        u.nome = nome;
        u.tipo = tipo;
        // The name's first three letters, then the operator's code: OPERADOR with code 1 would
        // give OPE1.
        u.senhas[u"SENHA"_s] = u"%1%2"_s.arg(nome.left(3)).arg(u.codigo);
        filial.usuarios << u;
    }
    if (const auto r = retail::SalvaFilialPdv(db, filial, who.nickname); r.recusa)
        throw Error(r.recusa->mensagem);
}

} // namespace tarvo::shell
