#pragma once

// The demo company's rows of the master registers that the registers' own rules save: the
// second branch, a supplier with a sales contact and the first seller's additional price list.

namespace tarvo::db {
class Database;
}

namespace tarvo::shell {

struct UsuarioDemo;

// The supplier's trade name and its contact.
inline constexpr char16_t DemoFornecedorContato[] = u"FRIOS SERRA AZUL";
inline constexpr char16_t DemoContatoFornecedor[] = u"MARCOS REPRESENTANTE";

// Saved by `who`, who must hold the registers' rights. Throws on the refusal.
void PreencheCadastrosAdministracaoDemonstracao(db::Database &db, const UsuarioDemo &who);

// "Filial Norte", the demo's branch 2 beside the head office, with its fiscal identity and its
// default CFOP 5102 (which must exist); saved by `who`.
void SalvaSegundaFilialDemonstracao(db::Database &db, const UsuarioDemo &who);

} // namespace tarvo::shell
