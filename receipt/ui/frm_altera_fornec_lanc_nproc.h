#pragma once

// " :: Alteração do Destinatário :: ": the supplier and receipt date an unprocessed entry takes
// just before it is processed or moved. The window only takes the clerk's choice; the caller
// writes it inside the entry's own transaction (AplicaAlteracaoLancamento), so that the window
// never stands open over locked rows and a failed processing undoes the change with the rest.

#include "receipt/entrada/processamento_nproc.h"

#include <QDialog>

#include <optional>

class QAction;
class QDateEdit;
class QLineEdit;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::receipt {

class TfrmAlteraFornecLancNProc : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAlteraFornecLancNProc(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAlteraFornecLancNProc() override;

    static QString Caption(); // " :: Alteração do Destinatário :: "

    // Set by the caller before the window is shown.
    int EmpresaLanc = 0;
    int LancAlterado = 0;
    int DocLanc = 0;
    QDate DataLanc;

    // After "Salvar": the change (a supplier only when both its code and name are filled).
    const std::optional<AlteracaoLancamento> &alteracao() const { return alteracao_; }

    // Reads the typed supplier; with a blank code and `consulta`, opens the supplier lookup.
    void LocalizaFornecedor(bool consulta);
    void actSalvarExecute();

    QLineEdit *edtCodForn = nullptr;
    QLineEdit *edtFornecedor = nullptr;
    QLineEdit *edtRSocial = nullptr;
    QDateEdit *dtpData = nullptr;
    QAction *actSalvar = nullptr;
    QAction *actLocalizar = nullptr;
    QAction *actFechar = nullptr;
    QToolButton *tlbFechar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    db::Database &db_;
    std::optional<AlteracaoLancamento> alteracao_;
};

// "Deseja alterar as características … nº <DOC> ?" (No preselected) and, on Yes, the change
// window: the change chosen, or none. Asked before any transaction begins.
std::optional<AlteracaoLancamento> PerguntaAlteracaoLancamento(db::Database &db, QWidget *parent,
                                                               const LancamentoNaoProcessado &l);

} // namespace tarvo::receipt
