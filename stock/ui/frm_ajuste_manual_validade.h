#pragma once

// The manual validity adjustment window (":: Ajuste Manual de Validade ::"): the current
// company's batches with validity on the maintenance template. It changes only the batch rows;
// the rules live in stock/validity_adjustment.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "stock/validity_adjustment.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::stock {

class TfrmAjusteManualValidade : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmAjusteManualValidade(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAjusteManualValidade() override;

    db::Dataset &lista() { return lista_; }
    bool inserindo() const { return modo_ == Modo::Inserindo; }
    bool alterando() const { return modo_ == Modo::Alterando; }
    PesquisaLote opcao() const;
    // The date the checks compare with (the workstation's today unless set).
    void setHoje(const QDate &hoje) { hoje_ = hoje; }

    // --- Handlers.
    void FormShow() override;
    void FormClose() override;
    void PesquisaLotes();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // false: no product of the company has the code (its message shown).
    bool ConsultaProdutoLote();
    void RecalculaSaldosLote();
    void HabilitaCamposLote();
    void rdbOpcaoClick();

    // --- Search controls beyond the template's.
    QRadioButton *rdbOpc4 = nullptr; // "Produto"
    QLabel *lblDataBase = nullptr;
    QDateEdit *edtDataBase = nullptr;
    QPushButton *btnPesqData = nullptr;

    // --- Detail controls.
    QComboBox *cbbFilial = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtLanc = nullptr;
    QLineEdit *edtNumLote = nullptr;
    QLineEdit *edtCodProd = nullptr;
    QPushButton *btnConsultaProd = nullptr;
    QLineEdit *edtDescProd = nullptr;
    QLineEdit *edtDtFabricacao = nullptr;
    QLineEdit *edtDtValidade = nullptr;
    QLineEdit *edtSldInicial = nullptr;
    QLineEdit *edtSaidas = nullptr;
    QLineEdit *edtSldFinal = nullptr;
    QLineEdit *edtObs = nullptr;
    QLineEdit *edtLoteFornecedor = nullptr;
    QLineEdit *edtClassifProd = nullptr;
    QGroupBox *grbRegistros = nullptr;
    QLineEdit *edtDtCadastro = nullptr;
    QLineEdit *edtUsrCadastro = nullptr;
    QLineEdit *edtDtAlteracao = nullptr;
    QLineEdit *edtUsrAlteracao = nullptr;
    QComboBox *cbbTipoInclusao = nullptr;

protected:
    void Pesquisar() override;

private:
    enum class Modo { Navegando, Inserindo, Alterando };
    void buildDetail();
    void rebindActions();
    int empresa() const;
    QString apelido() const;
    int idAtual() const;
    void carregaBranches();
    void mostraLote(const LoteValidade &lote);
    void limpaDetalhe();
    void sairDaEdicao(const QString &status);
    QDate hoje() const { return hoje_.isValid() ? hoje_ : QDate::currentDate(); }

    db::Database &db_;
    db::Dataset lista_;
    LoteValidade atual_;
    Modo modo_ = Modo::Navegando;
    QDate hoje_;
};

} // namespace tarvo::stock
