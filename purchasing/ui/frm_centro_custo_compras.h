#pragma once

// The purchase cost centre register (":: Centro de Custo ::") on the maintenance template. The
// detail page chooses the branch and, cascading, the department, section and location (each a
// trio of lists on the same id: description, abbreviation and code); the composed code follows
// each choice. Saving and deleting go through purchasing/centro_custo_compras.h.

#include "framework/report/page_model.h"
#include "framework/ui/frm_temp_manut.h"
#include "receipt/tdm_compras2.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::purchasing {

struct CentroCusto;
struct RecusaCentroCusto;

class TfrmCentroCustoCompras : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCentroCustoCompras(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCentroCustoCompras() override;

    db::Dataset &centros() { return dm_.adodtsCentroCusto; }

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    void actExcluirExecute();
    report::Document actImprimirExecute(bool preview = true);
    void ckbTodosRegistrosClick();
    bool edtTxtPesquisaKeyPress(QChar key) const;

    // The cascade, as leaving each field runs it.
    void FilialExit();
    void DepartamentoExit();
    void SecaoExit();
    void LocalExit();
    void CodReduzidoExit();

    QRadioButton *rdbOpc4 = nullptr;
    QComboBox *dblckFilial = nullptr;
    // [0] description, [1] abbreviation, [2] code, each item's data the level's id.
    QComboBox *dblckDepto[3] = {};
    QComboBox *dblckSecao[3] = {};
    QComboBox *dblckLocal[3] = {};
    QLineEdit *edtCodReduzido = nullptr;
    QLineEdit *edtCentroCusto = nullptr;
    QCheckBox *ckbAtivo = nullptr;
    QLineEdit *edtAbrev = nullptr;
    QAction *actImprimir = nullptr;

protected:
    void Pesquisar() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QGroupBox *grupoNivel(const QString &titulo, const char *nome, QComboBox *(&listas)[3]);
    void preencheNivel(QComboBox *(&listas)[3], db::Dataset *origem, const char *colunaId,
                       const char *colunaCodigo);
    void escolheNivel(QComboBox *(&listas)[3], int id);
    static int nivel(QComboBox *const (&listas)[3]);
    void abreNiveisDaEmpresa();
    void abreNiveisDoRegistro();
    void mostraRegistro();
    void remontaCodigo();
    CentroCusto lido() const;
    void mostraRecusa(const RecusaCentroCusto &recusa);
    bool editando() const;

    db::Database &db_;
    receipt::Tdm_compras2 dm_;
    db::Dataset filiais_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    int filialEntrada_ = 0, deptoEntrada_ = 0, secaoEntrada_ = 0;
};

} // namespace tarvo::purchasing
