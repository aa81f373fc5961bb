#pragma once

// The sales movement types register without its window: the checks before saving, the in-use
// checks before deleting, the list's statement, and the writes. A type and its branch fiscal
// rows (VD_TIPOMOVTOXNF) are written and deleted together, in one transaction.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace tarvo::db {
class Database;
class Dataset;
} // namespace tarvo::db

namespace tarvo::commercial {

// The register's place in the rights catalogue.
QString sistemaTipoMovVenda(); // "Vendas"
inline constexpr int kMenuTipoMovVenda = 1;
inline constexpr int kItemTipoMovVenda = 12;

// Types 1, 2 and 3 belong to the system: only their fiscal settings change, never deleted.
bool TipoMovimentoSistema(int codigo);
// A type holding a reserved description or short name ("RECARGA PRONTA ENTREGA" /
// "RECARGA PE", "PEDIDO RASCUNHO AFV" / "PED RASCUNHO AFV") is the system's own.
bool TipoMovimentoReservado(const QString &descricao, const QString &apelido);

QString msgTipoReservadoAlteracao();
QString msgTipoPadraoExclusao(int codigo, const QString &descricao);

// One branch row as the save checks it: the branch and the five in-state treatments.
struct FilialTipoMovimento {
    QVariant filial;
    QVariantList tratamentosEstado; // PF, PJ, SNEPP, ISENTO, MEI
};

struct TipoMovimentoEditado {
    int empresa = 0;
    int codigo = 0; // 0 for a new type
    QString descricao;
    QString apelido;
    QString ativo;
    QString desconto;
    QVariant percDesc;
    int tipoFisc = 0; // 0 basic, 1 advanced
    QList<FilialTipoMovimento> filiais;
};

enum class PaginaTipoMov { Nenhuma, Detalhe, Fiscal };
enum class CampoTipoMov { Nenhum, Descricao, Apelido, Filiais, Ativo, PercDesc };

struct RecusaTipoMov {
    QString mensagem;
    PaginaTipoMov pagina = PaginaTipoMov::Nenhuma;
    CampoTipoMov campo = CampoTipoMov::Nenhum;
    bool recusado() const { return !mensagem.isEmpty(); }
};

// The checks before saving, in their order; the first failure is returned.
RecusaTipoMov ValidaTipoMovimento(db::Database &db, const TipoMovimentoEditado &tipo);

// Why the type of the company cannot be deleted (orders or allowance deductions use it); empty
// when nothing does.
QString VerificaUsoTipoMovimento(db::Database &db, int empresa, int codigo);

// The list: the company's types whose code (opcao 0) or description (opcao 1) equals the text
// or, with semelhanca, contains it; every type of the company with todos. Ordered by code for
// opcao 0, by description otherwise.
struct ComandoTiposMovimento {
    QString sql;
    QVariantList params;
};
ComandoTiposMovimento PesquisaTiposMovimento(int empresa, int opcao, const QString &texto,
                                             bool semelhanca, bool todos);

// Sets the statement of the branch rows of a type (ordered by branch) and opens them, cached.
void AbreFiliaisTipoMovimento(db::Dataset &filiais, int empresa, int codigo);

// Who saves or deletes.
struct SessaoTipoMov {
    int empresa = 0;
    int usuario = 0;
    QString apelidoUsuario;
};

// Saves the type being inserted or edited in `tipos` and, when open, the cached branch rows,
// in one transaction: a new type gets the next code of the whole table and the company; every
// type gets the user's nickname and the server time. The right is checked first. On a failure
// nothing is written, both datasets are put back as they were (the type still being edited) and
// the error is thrown.
void GravaTipoMovimento(db::Database &db, db::Dataset &tipos, db::Dataset *filiais,
                        const SessaoTipoMov &sessao);

// Deletes the type and its branch rows in one transaction, after checking the right.
void ExcluiTipoMovimento(db::Database &db, const SessaoTipoMov &sessao, int codigo);

} // namespace tarvo::commercial
