#pragma once

// ":: Parâmetros - ZodeZev ::": the current company's bar-code parameters per branch, on the
// maintenance template, with seven detail pages and the branch's pallet and forklift tares held
// in the window until the save. The save and the delete go through the parameter rules, which
// write the row, its passwords and both tare lists in one transaction.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmParamCodeBar : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmParamCodeBar(QWidget *parent = nullptr);
    ~TfrmParamCodeBar() override;

    static QString Caption(); // ":: Parâmetros - ZodeZev ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void btnPesqFornClick();
    void btnAjudaSeqProcClick();
    void btnNovoPalletClick();
    void btnExcluiPalletClick();
    void btnNovaEmpilhadeiraClick();
    void btnExcluiEmpilhadeiraClick();

    // The supplier lookup for a code of 0 or less; false when nothing was chosen. Tests replace
    // it, since the lookup is a modal dialog.
    std::function<bool(int &codigo, QString &fantasia)> escolheFornecedor;

    QTabWidget *pgcDetalhe = nullptr;
    QWidget *tbsRegistro = nullptr;
    QWidget *tbsExpedicao = nullptr;
    QWidget *tbsWms = nullptr;
    QWidget *tbsEtiquetas = nullptr;
    QWidget *tbsPcp = nullptr;
    QWidget *tbsColetor = nullptr;
    QWidget *tbsEstoquePcp = nullptr;

    QComboBox *cbbFilial = nullptr;
    QTableWidget *grdPallet = nullptr;
    QTableWidget *grdEmpilhadeira = nullptr;
    QPushButton *btnNovoPallet = nullptr;
    QPushButton *btnExcluiPallet = nullptr;
    QPushButton *btnNovaEmpilhadeira = nullptr;
    QPushButton *btnExcluiEmpilhadeira = nullptr;
    QLineEdit *edtSenhaLibItemConfLote = nullptr;
    QLineEdit *edtSenhaLimparProdPed = nullptr;
    QCheckBox *ckbExigeSenhaLimpar = nullptr;
    QComboBox *cbbConsideraEst = nullptr;
    QLabel *lblMovEst = nullptr;
    QComboBox *cbbMovEst = nullptr;
    QLineEdit *dbeCodForn = nullptr;
    QLineEdit *dbeFantasia = nullptr;
    QPushButton *btnPesqForn = nullptr;
    QPushButton *btnAjudaSeqProc = nullptr;
    QCheckBox *ckbMovEstQtdPcp = nullptr;
    QCheckBox *ckbMovEstInsumoPcp = nullptr;

protected:
    void Pesquisar() override {}

private:
    void montaRegistro();
    void montaExpedicao();
    void montaWms();
    void montaEtiquetas();
    void montaPcp();
    void montaColetor();
    void montaEstoquePcp();
    QGroupBox *montaTaras(const QString &titulo, const QString &colunaNome, QTableWidget *&grade,
                          QPushButton *&novo, QPushButton *&exclui, const QString &nome);
    void abreLista();
    // Fills both tare grids with the branch's rows (none for an empty branch).
    void carregaTaras(int filial);
    void editandoTaras(bool editando);
    void atualizaMovEst();
    void campoEditado(const QString &campo);
    void recusa(QWidget *pagina, QWidget *foco, const QString &mensagem);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::barcode
