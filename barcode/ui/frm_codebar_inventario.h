#pragma once

// ":: ZodeZev - Inventário ::": the branches' counts by label on the maintenance template. The
// header is saved through the inventory rules (one open per branch); the products show their
// stock against what was counted, their storage units are moved to typed addresses, and the
// chosen products are processed in one transaction.

#include "framework/db/dataset.h"
#include "framework/db/row_set.h"
#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_manut.h"

#include <functional>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::barcode {

class TfrmCodeBarInventario : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCodeBarInventario(QWidget *parent = nullptr);
    ~TfrmCodeBarInventario() override;
    static QString Caption(); // ":: ZodeZev - Inventário ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void Atualizar();
    void MarcaTodos();
    void Enderecar();
    void ProcessarInventario();
    void ProcessarEndereco();
    void Imprimir();

    // Where the report goes (tests keep it); the preview by default.
    std::function<void(const report::Document &)> mostraRelatorio;

    // "Data": the period searched, both ends included, by its own button.
    QDateEdit *dtPesqDe = nullptr;
    QDateEdit *dtPesqAte = nullptr;
    QPushButton *btnPesqData = nullptr;

    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeNome = nullptr;
    QDateEdit *dtpData = nullptr;
    QLineEdit *dbeResponsavel = nullptr;
    QComboBox *dbcSituacao = nullptr;
    QComboBox *dbcFilial = nullptr;
    QTableWidget *grdProdutos = nullptr;
    QPushButton *btnMarcaTodos = nullptr;
    QPushButton *btnAtualizar = nullptr;
    QPushButton *btnEnderecar = nullptr;
    QGroupBox *pnlUa = nullptr;
    QTableWidget *grdUas = nullptr;
    QPushButton *btnProcessarInventario = nullptr;
    QPushButton *btnProcessarEndereco = nullptr;
    QPushButton *btnImprimir = nullptr;
    // "...Mais Dados...": who created and last changed it.
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);
    void titulosLista();
    int codigoAtual() const;
    int filialAtual() const;
    bool editando() const;
    void produtoMudou();
    void paraDigitado(int linha);

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    db::RowSet produtos_;
    db::RowSet uas_;
};

} // namespace tarvo::barcode
