/*
 * Declares the fiscal operation code window, a TfrmCadastroAdmin that supplies its own save and
 * delete steps. The base owns the dataset and the Salvar and Excluir actions and reaches this
 * class through gravaRegistro() and excluiRegistro(); this class adds the editors, a new record's
 * defaults and the account list.
 */
#pragma once

// ":: CFO ::": the company's fiscal operation codes with the flags the invoices, stock and
// purchasing read. Saving and deleting are admin/cadastro_cfo.h's rules.

#include "admin/cadastro_cfo.h"
#include "admin/ui/frm_cadastro_admin.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace tarvo::admin::ui {

class TfrmCFO : public TfrmCadastroAdmin {
    Q_OBJECT
public:
    explicit TfrmCFO(QWidget *parent = nullptr);
    explicit TfrmCFO(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: CFO ::"

    void FormShow() override;
    // Reached through the Novo action, which the constructor rebinds to it.
    void actNovoExecute();
    void cxbtnLimparContaContabilClick();

    // The editors are created once, by montaDetalhe() during construction, as children of the
    // detail tab, which owns them.
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeCodFis = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dbcbEst = nullptr;
    QCheckBox *dbckContas = nullptr;
    QCheckBox *dbckEstorno = nullptr;
    QComboBox *dbcbForaEstado = nullptr;
    QComboBox *dbcbDevolucaoPedVda = nullptr;
    QCheckBox *dbckTransferencia = nullptr;
    QLineEdit *dbeCodFiscalCpTransf = nullptr;
    QLineEdit *dbeCodFiscalDevol = nullptr;
    QCheckBox *dbckMovEstoque = nullptr;
    QCheckBox *dbckDevTotalNf = nullptr;
    QComboBox *dbcbPrecificacao = nullptr;
    QComboBox *dbcbCompras = nullptr;
    QComboBox *dbcbImportacao = nullptr;
    QComboBox *dbcbExportacao = nullptr;
    QComboBox *dbcbLancamentoFiscal = nullptr;
    QComboBox *dbcbApuracaoCredito = nullptr;
    QComboBox *dblcbContaContabil = nullptr;
    QPushButton *cxbtnLimparContaContabil = nullptr;

protected:
    QVariant gravaRegistro() override;
    void excluiRegistro() override;

private:
    void montaDetalhe();
    // Built from the dataset's current fields; it writes nothing.
    CadastroCFO cadastro() const;
};

} // namespace tarvo::admin::ui
