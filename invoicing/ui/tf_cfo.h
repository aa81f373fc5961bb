#pragma once

// ":: CFO ::": the register of the company's fiscal operation codes (TCFO), a grid of codes and
// descriptions above the fields of the current row. Its checks and writes are
// invoicing/cfo_register.h.

#include "invoicing/cfo_register.h"

#include <QWidget>

#include <vector>

class QAction;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::invoicing {

class TF_cfo : public QWidget {
    Q_OBJECT
public:
    explicit TF_cfo(db::Database &db, QWidget *parent = nullptr);
    static QString Caption(); // ":: CFO ::"

    void FormShow();
    void novoExecute();
    void alterarExecute();
    void salvarExecute();
    void cancelarExecute();
    void excluirExecute();
    bool editando() const { return inserindo_ || alterando_; }

    QAction *actNovo = nullptr, *actAlterar = nullptr, *actSalvar = nullptr,
            *actCancelar = nullptr, *actExcluir = nullptr, *actFechar = nullptr;
    QTableWidget *dbgCFO = nullptr;
    QLineEdit *edtCodigo = nullptr, *edtDescricao = nullptr, *edtCodFiscal = nullptr,
              *edtCodFiscalCpTransf = nullptr;
    QRadioButton *rbEntrada = nullptr, *rbSaida = nullptr, *rbForaSim = nullptr,
                 *rbForaNao = nullptr, *rbDevolucaoSim = nullptr, *rbDevolucaoNao = nullptr;
    QCheckBox *chkContas = nullptr, *chkEstorno = nullptr, *chkTransferencia = nullptr;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void montaCampos();
    void recarrega(int codigo);
    void mostraLinha();
    RegistroCFO lidoDosCampos() const;
    void habilitaComponentes();

    db::Database &db_;
    std::vector<RegistroCFO> linhas_;
    bool inserindo_ = false, alterando_ = false;
};

} // namespace tarvo::invoicing
