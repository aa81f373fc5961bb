#pragma once

// The rules of the commitment-by-branch register: per company and branch of orders and
// invoices, one header (CE_EMPENHO) and the branches whose stock is searched for it
// (CE_EMPENHO_FILIAL, each once). The header and its branches are written in one transaction
// and deleted together; a failure at any step rolls everything back.

#include <QList>
#include <QString>
#include <QVariantList>

namespace tarvo::db {
class Database;
}

namespace tarvo::purchasing {

struct EmpenhoFilial {
    int empresa = 0;
    int filial = 0;       // COD_DIV, the branch of the orders and invoices; the key
    QList<int> origens;   // COD_DIV_ORIGEM, in the list's order
};

// The list row at `linha` of `origens`: "Informe a filial!" for branch 0, "Filial já
// cadastrada!" when another row has its branch, or empty.
QString ValidaFilialOrigem(const QList<int> &origens, int linha);

enum class CampoEmpenho { Nenhum, Filial, Origens };

struct RecusaEmpenho {
    QString mensagem;
    CampoEmpenho campo = CampoEmpenho::Nenhum;
    bool recusado() const { return !mensagem.isEmpty(); }
};

// "Informe a filial!", "Cadastro de Empenho por Filial já existente para a filial
// selecionada!" (a new header for a branch that has one), "Informe ao menos uma filial para
// origem da pesquisa de estoque!", or accepted.
RecusaEmpenho ValidaEmpenho(db::Database &db, const EmpenhoFilial &empenho, bool inserindo);

// Checks and writes the header (with the user's name and the server's date and time of the
// insert or the change) and replaces its branch list, in one transaction. The header's branch
// is its key and does not change on an alteration.
RecusaEmpenho SalvaEmpenho(db::Database &db, const EmpenhoFilial &empenho, bool inserindo,
                           const QString &usuario);

// The header's stock branches as stored, in branch order.
QList<int> CarregaFiliais(db::Database &db, int empresa, int filial);

// Deletes the header and its branch list in one transaction.
void ExcluiEmpenho(db::Database &db, int empresa, int filial);

struct ComandoEmpenho {
    QString sql;
    QVariantList params;
};
// The company's headers with the branch name as FILIAL_DESC, ordered by it; unless `todos`,
// those whose branch name equals the text or, with `semelhanca`, contains it.
ComandoEmpenho PesquisaEmpenhos(db::Database &db, int empresa, const QString &texto,
                                bool semelhanca, bool todos);

} // namespace tarvo::purchasing
