#pragma once

// ":: Tratamento Fiscal ::": the fiscal treatments register of the invoice menu's "Tratamento
// Fiscal" (one instance). Its defaults, checks and writes are invoicing/trat_fisc_register.h.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::invoicing {

class TfrmTratFiscal : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmTratFiscal(db::Database &db, QWidget *parent = nullptr);
    ~TfrmTratFiscal() override;
    static QString Caption(); // ":: Tratamento Fiscal ::"

    void FormShow() override;
    void PesquisaTratamentos(bool todos);
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // The PIS/COFINS situations show only while "Tributa PIS/COFINS" is unchecked.
    void dbcboxTribPIS_COFINSClick();

    QLineEdit *edtCodigo = nullptr;
    QLineEdit *edtDescricao = nullptr;
    QComboBox *dblckCFOP = nullptr;
    QTabWidget *pgcTributos = nullptr;
    QWidget *tbsICMS = nullptr;
    QWidget *tbsPISCOFINS = nullptr;
    QCheckBox *dbcboxTribPIS_COFINS = nullptr;
    QComboBox *dblckCSTPis = nullptr;
    QComboBox *dblckCSTCofins = nullptr;
    QLabel *lblCSTPis = nullptr;
    QLabel *lblCSTCofins = nullptr;

    db::Dataset adodtsTratFisc;

protected:
    void Pesquisar() override { PesquisaTratamentos(false); }

private:
    void montaDetalhe();
    QWidget *montaPagina(const QString &name, const QString &caption);
    QVariantMap linhaAtual() const;
    void voltaLista(int codigo);

    ui::DatasetEditorBinder *binder_ = nullptr;
};

} // namespace tarvo::invoicing
