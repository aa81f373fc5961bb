#pragma once

// ":: Ajuste Lançamentos de Entradas ::": the entry book of posted entries per entry, and for
// one entry its header dates, species, series, model and CFOP and each item's book values,
// changed together and saved in one transaction (purchasing/ajuste_fiscal_entradas.h). No new
// entries and no deletions.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "purchasing/ajuste_fiscal_entradas.h"

class QDateEdit;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tarvo::purchasing {

class TfrmAjustaFiscalEntradas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmAjustaFiscalEntradas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmAjustaFiscalEntradas() override;

    void FormShow() override;
    void PesquisaLancamentos(bool filtro, bool somenteSemData);
    void AbreLancamento();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    // After an item is changed in the grid: its values read back and the header totals redone.
    bool TotalizaItens();

    const LancamentoAjusteFiscal &lancamento() const { return atual_; }

    QRadioButton *rdbOpc4 = nullptr; // CNPJ
    QRadioButton *rdbOpc5 = nullptr; // Data
    QDateEdit *dtpDataBase = nullptr;
    QPushButton *btnPesquisarData = nullptr;
    QLineEdit *edtDtEmissao = nullptr;
    QLineEdit *edtDtSaida = nullptr;
    QLineEdit *edtDtEntrada = nullptr;
    QLineEdit *edtEspecie = nullptr;
    QLineEdit *edtSerie = nullptr;
    QLineEdit *edtModelo = nullptr;
    QLineEdit *edtCFOP = nullptr;
    QLineEdit *edtNotaFiscal = nullptr;
    QLineEdit *edtParte = nullptr;
    QLineEdit *edtTotais[5] = {};
    QTableWidget *wwdbgrdItens = nullptr;

    db::Dataset adoqryFiscalEntradas;

protected:
    void Pesquisar() override { PesquisaLancamentos(true, false); }

private:
    void montaDetalhe();
    void mostraLancamento();
    void leTela();
    void mostraTotais();
    void opcaoData(bool data);
    void voltaLista(const QString &status);

    db::Database &db_;
    LancamentoAjusteFiscal atual_;
    bool editando_ = false;
    bool mostrando_ = false;
};

} // namespace tarvo::purchasing
