#pragma once

// ":: Segmentos de Distribuição ::", which XML datasets make up each segment, on the
// maintenance template, with the tree of every segment's datasets beside the pages. The
// reserved segments (1, 2, RASCUNHOPED, STATUSPEDIDO) take no datasets here.

#include "salesforce/ui/frm_cadastro_afv.h"

#include <memory>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QTreeWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::salesforce {

class TfrmSegmentoDistrib : public TfrmCadastroAfv {
    Q_OBJECT
public:
    explicit TfrmSegmentoDistrib(DadosSegmentacao *dados = nullptr, QWidget *parent = nullptr);
    ~TfrmSegmentoDistrib() override;

    static QString Caption(); // ":: Segmentos de Distribuição ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    // The tree again from the saved rows.
    void MontaArvore();

    QLineEdit *dbeID = nullptr;
    QLineEdit *dbeDtCriacao = nullptr;
    QLineEdit *dbeDtAlteracao = nullptr;
    QGroupBox *grbSegmento = nullptr;
    QComboBox *lckIdSegmento = nullptr;
    QComboBox *lckNomeSegmento = nullptr;
    QGroupBox *grbDataSet = nullptr;
    QComboBox *lckIdDataSet = nullptr;
    QComboBox *lckNomeDataSet = nullptr;
    QTreeWidget *trvSegmentos = nullptr;

protected:
    void pesquisaCom(const Pesquisa &p) override;
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    void montaArvoreAoLado();
    void preencheListas();
    void ajustaGrupos();
    bool recusaReservado(bool exclusao);

    std::unique_ptr<DadosSegmentacao> proprios_;
    DadosSegmentacao *dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::salesforce
