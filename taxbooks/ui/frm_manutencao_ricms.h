#pragma once

// "::Manutenção de Movimentos::": the company's ICMS-ST refund rows, listed by one search
// option and corrected in place (nine values); rows are never inserted or deleted here. The
// search is taxbooks/ressarcimento_st.h's.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "taxbooks/ressarcimento_st.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::taxbooks {

class TfrmManutencaoRICMS : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmManutencaoRICMS(QWidget *parent = nullptr);
    explicit TfrmManutencaoRICMS(db::Database &db, QWidget *parent = nullptr);
    ~TfrmManutencaoRICMS() override;
    static QString Caption(); // "::Manutenção de Movimentos::"

    void FormShow() override;
    void Pesquisar(bool filtrado);
    void AjustaOpcaoPesquisa();
    void actSalvarExecute();
    // The option checked: "NF", "UF", "Cidade", "Produto", "Cliente", "Fornecedor", "Mês/Ano".
    QString opcaoPesquisa() const;

    QRadioButton *rdbNF = nullptr;
    QRadioButton *rdbUF = nullptr;
    QRadioButton *rdbCidade = nullptr;
    QRadioButton *rdbProduto = nullptr;
    QRadioButton *rdbCliente = nullptr;
    QRadioButton *rdbFornecedor = nullptr;
    QRadioButton *rdbMesAno = nullptr;
    QLabel *lblDtInicial = nullptr;
    QLabel *lblDtFinal = nullptr;
    QLineEdit *mskDtInicial = nullptr;
    QLineEdit *mskDtFinal = nullptr;
    QPushButton *btnPesquisaData = nullptr;

    db::Dataset adodtsManutencao;

protected:
    void Pesquisar() override { Pesquisar(true); }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montaOpcoes();
    void montaDetalhe();

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::taxbooks
