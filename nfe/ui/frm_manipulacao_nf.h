#pragma once

// ":: Manipulação de NF ::": an issued NF-e invoice of the current company not yet authorised,
// its transport, volumes, observation and NF-e state corrected, and per item the goods' origin
// with the ICMS, PIS and COFINS situations. The item edits are held in the window and saved with
// the header in one audited save (SalvaManipulacaoNF).

#include "framework/db/row_set.h"
#include "framework/ui/frm_temp_new_form.h"
#include "nfe/manipulacao_nf.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TfrmManipulacaoNF : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmManipulacaoNF(db::Database &db, QWidget *parent = nullptr);
    ~TfrmManipulacaoNF() override;

    static QString Caption(); // ":: Manipulação de NF ::"

    void FormShow();
    // The list by the chosen option; a period with an invalid date is refused.
    void Pesquisar();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void tlbAlterarItemClick();
    void tlbSalvarItemClick();
    void tlbCancelarItemClick();
    void rdbOpcClick();
    bool editando() const { return editando_; }

    QTabWidget *pgcPrincipal = nullptr;
    QRadioButton *rdbOpc[5] = {};
    QLineEdit *edtTxtPesquisa = nullptr;
    QCheckBox *ckbPorSemelhanca = nullptr;
    QDateEdit *mskDtIni = nullptr;
    QDateEdit *mskDtFim = nullptr;
    QLabel *lblDtIni = nullptr;
    QLabel *lblDtFim = nullptr;
    QPushButton *spbPesq = nullptr;
    QTableWidget *dbGridMain = nullptr;

    QLineEdit *edtNFComplementar = nullptr;
    QLineEdit *dbeObs = nullptr;
    QComboBox *cbxTransp = nullptr;
    QComboBox *cbxFreteConta = nullptr;
    QLineEdit *dbeQtd = nullptr;
    QLineEdit *dbeNumero = nullptr;
    QLineEdit *dbeMarca = nullptr;
    QLineEdit *dbeEspecie = nullptr;
    QComboBox *cbxSituacao = nullptr;
    QComboBox *cbxStatus = nullptr;
    QLineEdit *dbeProtocoloNFe = nullptr;
    QComboBox *cbxDanfeImpresso = nullptr;

    QTableWidget *grdItens = nullptr;
    QComboBox *cbxOrigem = nullptr;
    QComboBox *cbxCstIcms = nullptr;
    QComboBox *cbxCstPis = nullptr;
    QComboBox *cbxCstCofins = nullptr;
    QPushButton *tlbAlterarItem = nullptr;
    QPushButton *tlbSalvarItem = nullptr;
    QPushButton *tlbCancelarItem = nullptr;

private:
    QWidget *montaPesquisa();
    QWidget *montaDetalhe();
    void carregaListas();
    void mostraItens();
    void modoEdicao(bool editando);
    void editoresItem(bool habilitados);
    int valorLista(const char *coluna) const;

    db::Database &db_;
    db::RowSet lista_;
    QList<ItemManipulacaoNF> itens_;
    bool editando_ = false;
    int itemEditado_ = -1;
};

} // namespace tarvo::nfe
