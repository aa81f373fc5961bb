#pragma once

// ":: Parâmetros - Status ::": the single NFE_STATUS row (default branch, NF-e and MDF-e
// environment and mode), saved by SalvaParametrosStatusNFe. Novo acts only while the table has
// no row.

#include "framework/ui/frm_temp_new_form.h"

class QCheckBox;
class QComboBox;
class QTableWidget;

namespace tarvo::db {
class Database;
}

namespace tarvo::nfe {

class TfrmParametrosStatus : public TfrmTempNewForm {
    Q_OBJECT
public:
    explicit TfrmParametrosStatus(db::Database &db, QWidget *parent = nullptr);
    ~TfrmParametrosStatus() override;

    static QString Caption(); // ":: Parâmetros - Status ::"

    void FormShow();
    void actNovoExecute();
    void actAlterarExecute();
    void actSalvarExecute();
    void actCancelarExecute();
    // The check box of the recipient's real data shows unless "Produção" is chosen.
    void AjustaEnviaDadosOrig();

    QTableWidget *dbGridMain = nullptr;
    QComboBox *dblckFilialPadrao = nullptr;
    QComboBox *wwcbbAmbiente = nullptr;
    QComboBox *wwcbbTipoOperacao = nullptr;
    QCheckBox *ckbEnviaDadosOrigDest = nullptr;
    QComboBox *wwcbbAmbienteMDFe = nullptr;
    QComboBox *wwcbbTipoOperacaoMDFe = nullptr;

private:
    void modoEdicao(bool editando);
    void mostra();

    db::Database &db_;
    bool editando_ = false;
};

} // namespace tarvo::nfe
