#pragma once

// ":: Plano de Produção ::": a production plan built from a sales plan, its quantities to
// produce adjusted by hand and saved whole through the plan rules; a generated plan is
// read-only.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/plano_producao.h"

class QAction;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tarvo::production {

class TfrmPCPPlanoProducao : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPPlanoProducao(QWidget *parent = nullptr);
    ~TfrmPCPPlanoProducao() override;

    static QString Caption(); // ":: Plano de Produção ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The sales plan search; a chosen plan builds the items.
    void EscolhePlanoVendas();
    // Builds the plan from that sales plan (the search's choice).
    void MontaDoPlanoVendas(int codPlanoVendas);
    // The current plan's report in its synthetic layout; refused while the plan is edited.
    void actImprimirExecute();

    const PlanoProducao &plano() const { return plano_; }

    QAction *actImprimir = nullptr;
    QDateEdit *dtpIni = nullptr; // "Período"
    QDateEdit *dtpFim = nullptr;
    QPushButton *btnPesquisar = nullptr;
    QWidget *tbsAuditoria = nullptr; // "...Auditoria..."
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;
    QLineEdit *dbeFilial = nullptr;
    QLineEdit *dbeCodPlanoVendas = nullptr;
    QPushButton *btnPesqPlanoVendas = nullptr;
    QLineEdit *dbeDescPlanoVendas = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QLineEdit *dbePeriodo = nullptr;
    QLineEdit *dbePedVdaNFat = nullptr;
    QLineEdit *dbePedCompNReceb = nullptr;
    QComboBox *cbxFiltro = nullptr;
    QTableWidget *grdItens = nullptr;
    QLabel *lblSemiacabados = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaPesquisa();
    void montaAuditoria();
    void montaDetalhe();
    void abreLista();
    void mostraAuditoria();
    void carregaPlano();
    void mostraCabecalho();
    void mostraItens();
    bool editando() const;

    db::Dataset dados_;
    PlanoProducao plano_;
    QHash<int, QString> descricoes_;
    bool mostrando_ = false;
    bool pesquisado_ = false; // the search button was pressed: the list follows its option
};

} // namespace tarvo::production
