#pragma once

// "::Tipo de Movimentação Venda ::": the sales movement types register on the maintenance
// template, in batch mode. The detail page holds the type's movement and parameter groups; the
// fiscal page its fiscal treatments, basic (two treatments) or advanced (one row per branch,
// edited in the grid's cells). Salvar writes the type and its branch rows together; the rules
// are in commercial/frm_tipo_mov_venda_rules.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QTableView;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::commercial {

class TfrmTipoMovVenda : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTipoMovVenda(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTipoMovVenda() override;

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    void ckbPorSemelhancaClick();
    void ckbTodosRegistrosClick();
    // "+" and "-" of the branch grid.
    void btnAdicionaFilialClick();
    void btnExcluiFilialClick();

    db::Dataset adodtsTipoMovVenda;
    db::Dataset adodtsMovto_NF;
    db::Dataset adodtsTratFisc;
    db::Dataset adodtsTipoMovDesc; // "Referente à"

    QWidget *tbsFiscal = nullptr;
    QGroupBox *grbMovimento = nullptr;
    QGroupBox *grbParametros = nullptr;
    QGroupBox *grbIntegracao = nullptr;
    QGroupBox *grbAlteracao = nullptr;
    QGroupBox *grbDetalheFiscal = nullptr;
    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QLineEdit *edtApelido = nullptr;
    QRadioButton *rdbSaida = nullptr;
    QRadioButton *rdbEntrada = nullptr;
    QCheckBox *chkAtivo = nullptr;
    QCheckBox *chkHabVenda = nullptr;
    QCheckBox *chkHabEstoque = nullptr;
    QCheckBox *chkHabFinanceiro = nullptr;
    QCheckBox *chkDevolucao = nullptr;
    QCheckBox *chkDesconto = nullptr;
    QCheckBox *chkExigeLibFat = nullptr;
    QCheckBox *chkConsignacao = nullptr;
    QLabel *lblReferente = nullptr;
    QComboBox *dblckReferente = nullptr;
    QLabel *lblPercDesc = nullptr;
    QLineEdit *edtPercDesc = nullptr;
    QLineEdit *edtBonificacaoDori = nullptr;
    QLineEdit *edtNaturezaDori = nullptr;
    QLineEdit *edtUsuario = nullptr;
    QLineEdit *edtDataHora = nullptr;
    QRadioButton *rdbBasico = nullptr;
    QRadioButton *rdbAvancado = nullptr;
    QComboBox *dblckTratEstado = nullptr;
    QComboBox *dblckTratFora = nullptr;
    QTableView *dbgFiliais = nullptr;
    QToolButton *btnAdicionaFilial = nullptr;
    QToolButton *btnExcluiFilial = nullptr;

protected:
    void Pesquisar() override;
    QWidget *controlForField(const QString &fieldName) const override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildDetail();
    void buildFiscal();
    void rebindActions();
    void paginaMudou();
    void abreLista(const QString &texto, bool todos, int codigoPosicionar);
    void rotulaLista();
    void carregaReferente();
    void carregaFiliais();
    void rotulaFiliais();
    void mostraDesconto();
    void aplicaModoFiscal();
    void layoutNavegacao();
    bool editando() const;
    int empresa() const;

    db::Database &db_;
    db::DatasetModel *filiaisModel_ = nullptr;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::commercial
