#pragma once

// ":: ZodeZev - Restrições de Validade ::": the current company's customers' validity
// restrictions on the maintenance template. The items are held in the window until the save,
// which goes through the restriction rules with them in one transaction; the delete takes the
// items along.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmCodeBarRestricoesValidade : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCodeBarRestricoesValidade(QWidget *parent = nullptr);
    ~TfrmCodeBarRestricoesValidade() override;

    static QString Caption(); // ":: ZodeZev - Restrições de Validade ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnPesqClienteClick();
    void btnPesqItemClick();
    void btnAdicionarClick();
    void btnEditarClick();
    void btnSalvarItemClick();
    void btnCancelarItemClick();
    void btnRemoverClick();

    // The lookups, modal dialogs; tests replace them. The customer's code, or an item's code
    // of the given type (0 product, 1 manufacturer, 2 class); nothing when none was chosen.
    std::function<std::optional<int>()> escolheCliente;
    std::function<std::optional<int>(int tipo)> escolheItem;

    QRadioButton *rdbFiltroProduto = nullptr;
    QRadioButton *rdbFiltroFabricante = nullptr;
    QRadioButton *rdbFiltroClasse = nullptr;
    QGroupBox *grbFiltroTipo = nullptr;

    QLineEdit *dbeCodCli = nullptr;
    QLineEdit *dbeCliNome = nullptr;
    QPushButton *btnPesqCliente = nullptr;
    QRadioButton *rdbTipoProduto = nullptr;
    QRadioButton *rdbTipoFabricante = nullptr;
    QRadioButton *rdbTipoClasse = nullptr;
    QRadioButton *rdbAtivoSim = nullptr;
    QRadioButton *rdbAtivoNao = nullptr;
    QLabel *lblItem = nullptr;
    QLineEdit *edtCodItem = nullptr;
    QLineEdit *edtDescItem = nullptr;
    QPushButton *btnPesqItem = nullptr;
    QLineEdit *edtPercMin = nullptr;
    QPushButton *btnAdicionar = nullptr;
    QPushButton *btnEditar = nullptr;
    QPushButton *btnSalvarItem = nullptr;
    QPushButton *btnCancelarItem = nullptr;
    QPushButton *btnRemover = nullptr;
    QTableWidget *grdItens = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaPesquisa();
    void montaDetalhe();
    QGroupBox *montaItens();
    void abreLista(bool todos);
    void titulaLista();
    int tipoExibicao() const;
    int tipoAtual() const;
    void carregaItens();
    void acrescentaItem(int codigo, double percMin);
    // Resting: add, edit and remove; editing an item: save and cancel.
    void editandoItem(bool editando);
    void mostraItemAberto(int codigo, double percMin);
    void tipoEditado();
    void mostraRotuloItem();
    bool restricaoAberta() const;

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::optional<int> itemAberto_; // the grid row being edited; -1 for a new one
    int tipoGuardado_ = 0;
};

} // namespace tarvo::barcode
