#pragma once

// ":: PCP - Sequência de Fabricação X Produto ::": a product's ordered posts in a branch on the
// maintenance template. The lines are edited in memory (add, remove, up, down) and saved with
// the header through the sequence rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/sequencia_fabricacao.h"

class QAction;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace tarvo::production {

class TfrmPCPSeqFabric : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPSeqFabric(QWidget *parent = nullptr);
    ~TfrmPCPSeqFabric() override;

    static QString Caption(); // ":: PCP - Sequência de Fabricação X Produto ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void actImprimirExecute();
    // The typed product looked up ("Produto não cadastrado!").
    void dbeCodProdExit();
    void btnPesqProdClick();
    // The typed post of the branch, or the post search without one.
    void PesquisaPosto();
    void actAdicionarExecute();
    void actRemoverExecute();
    void actCimaExecute();
    void actBaixoExecute();

    const SequenciaFabricacao &sequencia() const { return seq_; }

    QAction *actImprimir = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtUnid = nullptr;
    QLineEdit *edtCodPosto = nullptr;
    QToolButton *btnPesqPosto = nullptr;
    QLineEdit *edtDescPosto = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnCima = nullptr;
    QPushButton *btnBaixo = nullptr;
    QTableWidget *grdPostos = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);
    bool editando() const;
    void CarregaPostosSequencia();
    void mostraProduto();
    void mostraLinhas(int postoAtual = 0);
    void LimpaPosto();
    int postoAtual() const;

    db::Dataset dados_;
    SequenciaFabricacao seq_;
};

} // namespace tarvo::production
