#pragma once

// ":: Geração EFD Contribuições ::": the branches, accountant, document type, period,
// bookkeeping type, generation mode and record selection of one month's EFD Contribuições
// file, its checks and the run as a job. The rules live in taxbooks/efd_contribuicoes/.

#include "framework/ui/frm_temp_new_form.h"
#include "taxbooks/efd_contribuicoes/geracao_contribuicoes.h"

class QAction;
class QButtonGroup;
class QComboBox;
class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace tarvo::db {
class Database;
}

namespace tarvo::taxbooks {

class TfrmGeracaoEFDPISCOFINS : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGeracaoEFDPISCOFINS(QWidget *parent = nullptr);
    explicit TfrmGeracaoEFDPISCOFINS(db::Database &db, QWidget *parent = nullptr);

    static QString Caption(); // ":: Geração EFD Contribuições ::"

    void FormActivate();
    void cbbContabilistaChange();
    void cbbTipoEscrituracaoClick();
    void rdgGeracaoClick();
    void chklstRegistrosClickCheck();
    void actGerarExecute();

    // The branch list text: "(10, 2)" for the checked items in list order.
    QString listaFiliais() const;
    QList<bool> selecao() const;

    QListWidget *chklstFilial = nullptr;
    QComboBox *cbbContabilista = nullptr;
    QButtonGroup *rdgTipo = nullptr;
    QLineEdit *mskDtIni = nullptr;
    QLineEdit *mskDtFim = nullptr;
    QComboBox *cbbTipoEscrituracao = nullptr;
    QLineEdit *edtRecAnt = nullptr;
    QLineEdit *edtPathArqSaida = nullptr;
    QButtonGroup *rdgGeracao = nullptr;
    QListWidget *chklstRegistros = nullptr;
    // the run's progress and cancel are the job's dialog
    QAction *actGerar = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void CarregaFiliais();
    void CarregaContabilistas();
    bool ValidaGeracao(const QString &lista);
    efd_contribuicoes::TParamGeracao MontaParametrosGeracao(const QString &lista) const;
    void fechamento(const efd_contribuicoes::DesfechoContribuicoes &d,
                    const efd_contribuicoes::TParamGeracao &p);
    void mostraSelecao(const QList<bool> &selecao);
    efd_contribuicoes::ModoGeracao modo() const;
    QString usuario() const;

    db::Database &db_;
    bool mostrada_ = false;
    bool aplicando_ = false;
};

} // namespace tarvo::taxbooks
