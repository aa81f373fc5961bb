#pragma once

// ":: PCP - Produto/Material por Posto de Trabalho ::": what each post of a branch makes, on the
// maintenance template. The product and the post are looked up as their codes are left (or
// through the product lookup and the post/machine search); the save and the delete go through
// the products-per-post rules.

#include "framework/db/dataset.h"
#include "framework/ui/frm_temp_manut.h"
#include "production/postos_trabalho.h"

#include <optional>

class QAction;
class QComboBox;
class QLineEdit;
class QToolButton;

namespace tarvo::ui {
class DatasetEditorBinder;
}

namespace tarvo::production {

class TfrmPCPProdPostotrab : public ui::TfrmTempManut {
    Q_OBJECT
public:
    explicit TfrmPCPProdPostotrab(QWidget *parent = nullptr);
    ~TfrmPCPProdPostotrab() override;

    static QString Caption(); // ":: PCP - Produto/Material por Posto de Trabalho ::"

    void FormShow() override;
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actExcluirExecute();
    // The list's rows by branch, previewed.
    void actImprimirExecute();
    // Leaving the codes: the product of any type, the post of the row's branch.
    void EscolheProduto();
    void EscolhePosto();

    QAction *actImprimir = nullptr;
    QComboBox *dblcbFilial = nullptr;
    QLineEdit *dbeCodProd = nullptr;
    QToolButton *btnPesqProd = nullptr;
    QLineEdit *dbeDescProd = nullptr;
    QLineEdit *dbeUnid = nullptr;
    QLineEdit *dbeTipoItem = nullptr;
    QLineEdit *dbeCodPosto = nullptr;
    QToolButton *btnPesqPosto = nullptr;
    QLineEdit *dbeDescPosto = nullptr;
    QLineEdit *dbeLoteMin = nullptr;
    QLineEdit *dbeCapacidade = nullptr;
    QLineEdit *dbeSetup = nullptr;
    QComboBox *dbcEstagioFinal = nullptr;
    QComboBox *dbcExigeApontamento = nullptr;
    QLineEdit *dbeUsuarioCad = nullptr;
    QLineEdit *dbeDataCad = nullptr;
    QLineEdit *dbeUsuarioAlt = nullptr;
    QLineEdit *dbeDataAlt = nullptr;

protected:
    void Pesquisar() override;

private:
    void montaDetalhe();
    void abreLista(bool todos);
    void mostraTextos();
    void abreBuscaProduto();
    void abreBuscaPosto();

    db::Dataset dados_;
    ui::DatasetEditorBinder *binder_ = nullptr;
    std::optional<ChaveProdPosto> original_;
};

} // namespace tarvo::production
