#pragma once

// ":: Relação Produto x Fornecedor - Cadastro ::": the register of the product x supplier
// relation on the maintenance template. A new row chooses branch, supplier and product; an
// altered one changes only the supplier's product code and the two units. Saving goes through
// purchasing/relacionamento_prod_forn.h; the prints by product or by supplier follow the
// search option.

#include "framework/db/dataset.h"
#include "framework/report/band_report.h"
#include "framework/ui/frm_temp_manut.h"

#include <QMap>

#include <memory>

class QComboBox;
class QLineEdit;
class QToolButton;
class QGroupBox;

namespace tarvo::stock {
class Tdm_est;
}

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

class TfrmCadRelProdxForn : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCadRelProdxForn(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCadRelProdxForn() override;

    static QString Caption(); // ":: Relação Produto x Fornecedor - Cadastro ::"

    db::Dataset &adodtsCadRelProdForn() { return relacoes_; }

    void FormShow() override;
    void FormClose() override;
    void rdbOpc1Click();
    void ckbTodosRegistrosClick();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void pgcPrincipalChange();
    void dbeCodFornExit();
    void btnPesquisaFornClick();
    void dbeCodProdExit();
    void btnPesquisaProdClick();
    // The print the search option calls for; an empty document when the list has no rows.
    report::Document actImprimirExecute(bool preview = true);
    // Whether the search line takes this character (the supplier code takes digits and "%").
    bool edtTxtPesquisaKeyPress(QChar key) const;

    QRadioButton *rdbOpc4 = nullptr; // "Razão Social"
    QRadioButton *rdbOpc5 = nullptr; // "Nome Fantasia"
    QGroupBox *grbFilial = nullptr;
    QComboBox *dblckFilial = nullptr;
    QGroupBox *grbFornecedor = nullptr;
    QLineEdit *dbeCodForn = nullptr;
    QToolButton *btnPesquisaForn = nullptr;
    QMap<QString, QLineEdit *> forn; // the supplier's displays by caption
    QGroupBox *grbProduto = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QToolButton *btnPesquisaProd = nullptr;
    QMap<QString, QLineEdit *> prod; // the product's displays by caption
    QLineEdit *dbeCodProdForn = nullptr;
    QLineEdit *dbeUnidForn = nullptr;
    QComboBox *dblckUnidProd = nullptr;
    QAction *actImprimir = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PesquisaRelacionamentos();
    bool ValidaRelacionamento();
    bool CarregaFornecedor();
    bool CarregaProduto();
    void LimpaCampos();
    void montaDetalhe();
    void preencheListas();
    void mostraLinha();
    void habilitaChaves(bool habilita);
    void concluiGravacao(const QVariantList &chave);
    int filialEscolhida() const;
    bool editando() const;
    db::Database &db_;
    db::Dataset relacoes_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::unique_ptr<stock::Tdm_est> estoque_;
};

} // namespace tarvo::purchasing
