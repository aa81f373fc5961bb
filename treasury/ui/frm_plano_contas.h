/*
 * Joins the list and edit cycle of ui::TfrmTempManut to a dataset, a field binder and a grid of
 * cost links. The dataset's state says whether an account is being inserted or edited, and
 * editandoVinculo_ adds whether the link rows are open. Both the account and its links reach the
 * database through actSalvarExecute.
 */
#pragma once

// ":: Contas de Resultado ::": the company's chart of result accounts (TS_CONTARESULTADO) with
// the code typed level by level, and on its own page the account's link to one cost.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

struct ContaResultado;

class TfrmPlanoContas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPlanoContas(QWidget *parent = nullptr);
    explicit TfrmPlanoContas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmPlanoContas() override;

    static QString Caption(); // ":: Contas de Resultado ::"

    void FormShow() override;
    // The constructor's rebindAction calls are what connect the form's actions to these four
    // methods.
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaContas();
    // The appropriation page's actions.
    void actAdicionarExecute();
    void actEditarExecute();
    void ActRemoverExecute();
    void actSalvarApropExecute();

    // Destroyed before the base class part, which is why the destructor detaches it first.
    db::Dataset adodtsPlanoContas;

    QRadioButton *rdbOpc4 = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QCheckBox *dbchkContEFD = nullptr;
    QLineEdit *dbeCodContaEFD = nullptr;
    QLineEdit *dbeApelido = nullptr;
    QLineEdit *dbeDtCadastro = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbeCodReduzido = nullptr;
    QComboBox *wwcbbSintAnalit = nullptr;
    QComboBox *wwcbbNatContas = nullptr;
    QCheckBox *dbchkValoresApropCusto = nullptr;
    QWidget *tbsApropriacao = nullptr;
    QTableWidget *dbGridCustoXContasResultado = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnRemover = nullptr;
    QPushButton *btnSalvarAprop = nullptr;

protected:
    void Pesquisar() override { PesquisaContas(); }
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaDetalhe();
    void montaApropriacao();
    void carregaVinculos();
    void linhaVinculo(int codCusto, const QVariant &perc);
    void atualizaBotoesAprop();
    ContaResultado contaDosControles() const;
    void voltaLista(int reduzido);

    ui::DatasetEditorBinder *binder_ = nullptr;
    // EFD account as it stood when actAlterarExecute began the edit; validation and writing
    // compare against a stored value that the control may no longer show.
    QString efdAnterior_;
    // True between Adicionar or Editar and the page's Salvar; removing a row or reloading the
    // links also clears it.
    bool editandoVinculo_ = false;
};

} // namespace tarvo::treasury
