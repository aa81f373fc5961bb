#pragma once

// TfrmGridAnalisesLogisticas: the loads of a period in the pivot grid over
// PRC_ERP_ANALISE_LOGISTICA, the saved analyses granted to the user (their layout and filters),
// and for a user with the management right starting, updating and inactivating them
// (logistics/regras/analises_logistica_centro.h).

#include "framework/ui/frm_temp_new_form.h"
#include "logistics/regras/analise_logistica_dados.h"
#include "logistics/regras/analises_logistica_centro.h"

#include <QPointer>

#include <functional>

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

class TfrmAdicionarAnaliseLogistica;
class TfrmDetalhesAnalisesLogistica;
class TfrmEnvGridLogisticaEmail;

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
    void cxbtnAdicionarAnaliseClick();
    void cxbtnDetalhesAnalisesClick();
    void cxbtnExportarClick();
    void cxbtnEnviarEmailClick();
    // A field changed area or place: the sort lists follow (row fields in "Ordenar", data
    // fields in "Por").
    void cxdbpvgrdAnaliseLogisticaFieldPosChanged(const QString &id);
    // Both sort lists chosen: the row field by the data field's summary.
    void cxcbbOrdemPropertiesChange();
    // The grid field of the caption (case-insensitive); null when none.
    const report::PivotField *StrToPivotGridField(const QString &caption) const;

    // The filters on the window: "Todos" counts as the four situations.
    FiltroAnaliseLogistica Filtro() const;
    FiltrosSituacao Situacoes() const;
    report::PivotGrid *grid() const { return cxdbpvgrdAnaliseLogistica; }
    bool gerencia() const { return gerencia_; }
    bool AnaliseNova = true;
    // Test seams: the dialogs run modally by default.
    std::function<bool(TfrmAdicionarAnaliseLogistica &)> executaAdicionar;
    std::function<void(TfrmDetalhesAnalisesLogistica &)> executaDetalhes;
    std::function<void(TfrmEnvGridLogisticaEmail &)> executaEmail;
    std::function<QString()> escolheArquivoExportacao;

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
