#pragma once

// TfrmGridAnalisesLogisticas: the loads of a period in the pivot grid over
// PRC_ERP_ANALISE_LOGISTICA, the saved analyses granted to the user (their layout and filters),
// and for a user with the management right starting, updating and inactivating them
// (logistics/regras/analises_logistica_centro.h).

#include "framework/ui/frm_temp_new_form.h"
#include "logistics/regras/analise_logistica_dados.h"
#include "logistics/regras/analises_logistica_centro.h"

#include <QPointer>

class QComboBox;
class QDateEdit;
class QListWidget;
class QPushButton;

namespace tarvo::db {
class Database;
}
namespace tarvo::report {
class PivotFieldChooser;
class PivotGrid;
} // namespace tarvo::report

namespace tarvo::logistics {

class TfrmGridAnalisesLogisticas : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmGridAnalisesLogisticas(QWidget *parent = nullptr);
    TfrmGridAnalisesLogisticas(db::Database &db, QWidget *parent);
    ~TfrmGridAnalisesLogisticas() override;

    void FormShow();
    void dxdbtreevwAnalisesSalvasClick();
    void cxbtnAtualizarClick();
    void cxbtnControleCamposClick();
    void cxbtnNovaAnaliseClick();
    void cxbtnAtualizarAnaliseClick();
    void cxbtnInativarAnaliseClick();

    // The filters on the window: "Todos" counts as the four situations.
    FiltroAnaliseLogistica Filtro() const;
    FiltrosSituacao Situacoes() const;
    report::PivotGrid *grid() const { return cxdbpvgrdAnaliseLogistica; }
    bool gerencia() const { return gerencia_; }
    bool AnaliseNova = true;

    QListWidget *dxdbtreevwAnalisesSalvas = nullptr;
    QPushButton *cxbtnNovaAnalise = nullptr;
    QPushButton *cxbtnAdicionarAnalise = nullptr;
    QPushButton *cxbtnInativarAnalise = nullptr;
    QPushButton *cxbtnAtualizarAnalise = nullptr;
    QPushButton *cxbtnDetalhesAnalises = nullptr;
    QComboBox *cxcbbFilial = nullptr;
    QDateEdit *cxdtedtDataInicial = nullptr;
    QDateEdit *cxdtedtDataFinal = nullptr;
    QListWidget *cxchklstSituacao = nullptr; // "Abertos" … "Baixado em Lote", "Todos"
    QPushButton *cxbtnAtualizar = nullptr;
    QPushButton *cxbtnControleCampos = nullptr;
    QComboBox *cxcbbOrdem = nullptr;
    QComboBox *cxcbbCampo = nullptr;
    report::PivotGrid *cxdbpvgrdAnaliseLogistica = nullptr;
    QPushButton *cxbtnExportar = nullptr;
    QPushButton *cxbtnEnviarEmail = nullptr;
    QPointer<report::PivotFieldChooser> chooser;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void carregaAnalises();
    const AnaliseOferecida *atual() const;
    void mostraEscolhaCampos(bool mostra);
    void situacaoInicial();
    AnaliseLogistica analiseDaTela(const AnaliseOferecida &a) const;
    QString statusPadrao() const;

    db::Database &db_;
    int empresa_ = 0, usuario_ = 0;
    QString usuarioNome_, empresaNome_;
    bool gerencia_ = false;
    bool shown_ = false;
    QList<AnaliseOferecida> analises_;
};

} // namespace tarvo::logistics
