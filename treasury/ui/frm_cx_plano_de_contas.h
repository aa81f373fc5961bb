#pragma once

// " :: Eventos ::": the company's cash events (CX_CONTAS) with their group, per branch. The
// group list follows the branch chosen on the row.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "treasury/evento_caixa.h"

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::treasury {

class TfrmCXPlanodeContas : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmCXPlanodeContas(QWidget *parent = nullptr);
    explicit TfrmCXPlanodeContas(db::Database &db, QWidget *parent = nullptr);
    ~TfrmCXPlanodeContas() override;

    static QString Caption(); // " :: Eventos ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    void PesquisaEventos(bool todos);
    // The groups of the company, of the row's branch when one is chosen.
    void dblFilialExit();

    db::Dataset adodtsCXPlanoContas;

    QComboBox *dblFilial = nullptr;
    QLineEdit *dbeCodigo = nullptr;
    QLineEdit *dbeDescricao = nullptr;
    QComboBox *dblGrupo = nullptr;
    QLineEdit *dbeHistorico = nullptr;
    QRadioButton *rdgDebito = nullptr;
    QRadioButton *rdgCredito = nullptr;

protected:
    void Pesquisar() override { PesquisaEventos(false); }
    QWidget *controlForField(const QString &fieldName) const override;

private:
    void montaDetalhe();
    bool emEdicao() const;
    EventoCaixa evento() const;
    void voltaLista(int codFil, const QString &codCta);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::treasury
