#pragma once

// The parameters the EFD Contribuições and SPED Fiscal generators read: the current company's
// row of NF_PARAM_EFDPISCOFINS and its branches' rows of NF_PARAM_SPED_FILIAL, with the rules
// that decide what may be saved. The company row is written through its dataset; the branch
// rows are a batch of cached changes written in the same transaction as the company row.

#include "framework/db/dataset.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

// What a save refuses, with the message shown to the user.
enum class Recusa { Nenhuma, MetodoApropriacao, VersaoLayout, EmpresaJaCadastrada };

struct Validacao {
    Recusa recusa = Recusa::Nenhuma;
    QString mensagem;
    // The column whose control takes the focus.
    QString campo;
    bool aceita() const { return recusa == Recusa::Nenhuma; }
};

// The code a list item stands for: the text before " - ", empty when it has none.
QString codigoDoItem(const QString &itemText);

// Whether the company already has its parameter row.
bool empresaTemParametros(db::Database &db, int company);

// Values of a new company row.
void AtribuiPadroesEmpresa(db::Dataset &empresa);
// Values of a new branch row of the company.
void AtribuiPadroesFilial(db::Dataset &filial, int company);

// The save rules of the company row being edited: field 6 is forced to "0" under the
// cumulative regime ("2"); otherwise it must be chosen; the EFD Contribuições layout version
// has exactly 3 characters; a company has one row.
Validacao ValidaParametrosEmpresa(db::Database &db, db::Dataset &empresa, int company);

class TaxFileParameters {
public:
    explicit TaxFileParameters(db::Database &db);
    TaxFileParameters(const TaxFileParameters &) = delete;
    TaxFileParameters &operator=(const TaxFileParameters &) = delete;

    // Opens the company row, its branch rows and the company's branch list.
    void Abre(int company);
    int company() const { return company_; }
    db::Database &database() const { return db_; }

    bool EmpresaTemParametros() const;
    // The company row is being inserted or altered.
    bool EmEdicao() const;

    // A new company row with its defaults (the window's "Novo" does the same on the template).
    void Novo();
    void Altera();
    Validacao Valida();
    // Validates, then writes the company row and the branch batch in one transaction. On a
    // failure the row is back in edit with the values typed and the batch is still pending.
    Validacao Salva();
    // Discards the company row's changes and the branch batch.
    void Cancela();
    void CancelaFiliais();

    // Only while the company row is in edit; false when nothing was done.
    bool AdicionaFilial();
    bool RemoveFilial();

    // Branch as shown: code, "-" and name.
    QString nomeFilial(int codDiv) const;

    // What the user typed into the company row, to put it back after a failed write.
    struct Rascunho {
        bool inserindo = false;
        QList<QPair<QString, QVariant>> valores;
    };
    Rascunho capturaEdicao() const;
    // Reads the row again from the database and puts the typed values back in edit.
    void restauraEdicao(const Rascunho &rascunho);

    db::Dataset adotblParam_EFDPISCOFINS;
    db::Dataset adodtsParamSPEDFiliais;
    db::Dataset adodtsDivisao;

private:
    void loadBranchNames();

    db::Database &db_;
    int company_ = 0;
    QHash<int, QString> branchNames_;
};

} // namespace tarvo::taxbooks
