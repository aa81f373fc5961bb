#pragma once

// The rules of the register of saved sales analyses: its search, its two user lists and the
// checks and access rows of a save. The current company's rows only. Nothing here shows a
// message: a refusal is answered, a failed write is thrown with its step's message.

#include "reports/analises_vendas.h"

#include <QList>
#include <QString>

#include <optional>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::reports {

// The company's analyses, active and inactive, by description: all of them, or those whose
// description contains (`semelhanca`) or equals the text (bound, compared in upper case).
void PesquisaAnalises(db::Dataset &analises, int empresa, const QString &texto, bool semelhanca,
                      bool todos);

struct UsuariosAnaliseVendas {
    QList<UsuarioAnaliseVendas> disponiveis;  // active users without access, by name
    QList<UsuarioAnaliseVendas> selecionados; // users with access, by name
};
// Both lists of an analysis; an analysis without a number has none selected.
UsuariosAnaliseVendas CarregaUsuariosAnalise(db::Database &db, int empresa, int codigo);

// "Informe uma descrição para a análise!" or "Atribua acesso a pelo menos um usuário!" (an
// active analysis without users); an inactive analysis may have none.
std::optional<QString> ValidaAnalise(const QString &descricao, bool ativo,
                                     const QList<int> &usuarios);

// Inside the caller's transaction: refuses without the management right, then deletes the
// analysis's access rows and grants it to `usuarios` in their order, each failure thrown with
// its step's message ("Erro ao apagar registros antigos dos usuários! Msg.Original: …" or
// "Erro ao gravar acesso de usuários! Msg.Original: …").
void GravaUsuariosAnalise(db::Database &db, int empresa, int usuario, int codigo,
                          const QString &descricao, const QList<int> &usuarios);

} // namespace tarvo::reports
