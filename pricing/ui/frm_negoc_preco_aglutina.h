#pragma once

// " :: Aglutina Negociações :: ": gives all open negotiations of one customer a single new
// code (SP_ERP_AGLUTINA_SENHAS_NEGOCPRECO), announced once so the seller quotes one code for
// the whole order.

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace tarvo::db {
class Database;
}

namespace tarvo::pricing {

class TfrmNegocPrecoAglutina : public QDialog {
    Q_OBJECT
public:
    TfrmNegocPrecoAglutina(db::Database &db, QWidget *parent = nullptr);
    ~TfrmNegocPrecoAglutina() override;

    void edtCodCliExit();
    void actPesquisarExecute();
    void EnomeEnter();
    void actSalvarExecute();
    void actFecharExecute();

    // The customer lookup; unset: TF_conCliente shown modally. 0: nothing chosen.
    std::function<int()> pesquisaCliente;
    // Run by "Fechar" before closing (the register searches its list again).
    std::function<void()> aoFechar;

    QLineEdit *edtCodCli = nullptr;
    QToolButton *btnPesquisar = nullptr;
    QLineEdit *Enome = nullptr;
    QLabel *lblQuantidade = nullptr;
    QPushButton *btnSalvar = nullptr;
    QPushButton *btnFechar = nullptr;

private:
    void mostraCliente(int codigo, const QString &nome);

    db::Database &db_;
    int quantidade_ = 0;
};

} // namespace tarvo::pricing
